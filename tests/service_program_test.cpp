// The program with no window as systemd runs it: started from its folder,
// posting to the receiving server on 127.0.0.1, telling systemd through the
// notification socket, stopped by SIGTERM.
#include "relay/relay_lock.h"
#include "relay/station_key.h"
#include "service/service_program.h"
#include "support/demo_server.h"
#include "support/file_opens.h"
#include "support/private_namespace.h"
#include "support/records.h"
#include "support/service_under_test.h"
#include "support/test_files.h"
#include "support/wait_for.h"
#include "tools/history_writer.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ventorel {
namespace {

using namespace std::chrono_literals;

constexpr auto Patience = 20s;

// A French user's settings, as the expected form body has them.
const std::map<std::string, std::string> French = {
    {"LANG", "fr_FR.UTF-8"}, {"LC_ALL", ""}, {"LC_NUMERIC", ""}, {"LC_TIME", ""}, {"LANGUAGE", ""}};

std::map<std::string, std::string> With(std::map<std::string, std::string> changes)
{
    changes.insert(French.begin(), French.end());
    return changes;
}

std::string SettingsFor(const std::string& address) { return "[serveur]\nadresse=" + address + "\n"; }

bool Holds(const std::vector<std::string>& messages, const std::string& message)
{
    return std::ranges::find(messages, message) != messages.end();
}

// The status line of the example reading received now: named by its own
// time, long ago, from a station said silent since; the next post's in
// either day's wording, so that no hour makes it fail.
const QRegularExpression ReceivedStatus(
    u"^STATUS=Relev\u00E9 du 17/05/2004 \u00E0 14h05 \\(envoi \u00E0 \\d\\dh\\d\\d\\) re\u00E7u par le serveur \\(200\\)\\. "
    u"La station n'a rien \u00E9crit depuis le 17/05/2004 \u00E0 14h05\\. "
    u"Prochain envoi (\u00E0|le \\d\\d/\\d\\d \u00E0) \\d\\dh\\d\\d\\.$"_qs);

std::string LineWith(const std::string& lines, const std::string& part)
{
    const std::size_t at = lines.find(part);
    if (at == std::string::npos)
        return {};
    const std::size_t start = lines.rfind('\n', at);
    const std::size_t begin = start == std::string::npos ? 0 : start + 1;
    return lines.substr(begin, lines.find('\n', at) - begin);
}

bool WaitForText(const test::ServiceUnderTest& service, const std::string& text)
{
    return test::WaitFor([&] { return service.standardError().find(text) != std::string::npos; },
                         static_cast<int>(std::chrono::milliseconds(Patience).count()));
}

class ServiceProgramTest : public testing::Test {
protected:
    test::DemoServer server;
    test::ServiceUnderTest service{SettingsFor(server.address())};
    test::NotifySocket systemd;
};

// The program as built, copied into its folder; and as its package installs
// it, told its folder (the test command unpacks each package and names its
// program in VENTOREL_PACKAGED_SERVICE).
class FirstReadingTest : public testing::TestWithParam<bool> {
protected:
    static std::string PackagedProgram()
    {
        const char* program = std::getenv("VENTOREL_PACKAGED_SERVICE");
        return program != nullptr ? program : "";
    }
};

TEST_P(FirstReadingTest, PostsTheReadingAndTellsSystemdUntilItIsStopped)
{
    const bool packaged = GetParam();
    if (packaged && PackagedProgram().empty())
        GTEST_SKIP() << "no unpacked package named in VENTOREL_PACKAGED_SERVICE";
    test::DemoServer server;
    test::ServiceUnderTest service(SettingsFor(server.address()), packaged ? PackagedProgram() : std::string());
    test::NotifySocket systemd;
    WriteHistoryFile(service.folder().file("history.dat"), {test::ExampleRecord()});
    service.start(With({{"NOTIFY_SOCKET", systemd.path()}}));
    const std::vector<std::string> started = systemd.receiveUntil("STATUS=Relev", Patience);
    ASSERT_FALSE(started.empty());
    EXPECT_TRUE(Holds(started, "READY=1"));
    EXPECT_TRUE(ReceivedStatus.match(QString::fromStdString(started.back())).hasMatch()) << started.back();

    ASSERT_TRUE(server.waitForRequests(1, 1000));
    const auto request = server.requests().front();
    EXPECT_EQ(request.path, "/import/index.php");
    EXPECT_EQ(request.headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.body, test::ExampleBody) << "not the window's bytes";

    service.signal(SIGTERM);
    const std::vector<std::string> stopping = systemd.receiveUntil("STOPPING=1", Patience);
    ASSERT_FALSE(stopping.empty());
    EXPECT_TRUE(QRegularExpression(u"^STOPPING=1\nSTATUS=Arr\u00EAt\u00E9 \u00E0 \\d\\dh\\d\\d ; dernier relev\u00E9 "
                                   u"re\u00E7u le 17/05/2004 \u00E0 14h05\\.$"_qs)
                    .match(QString::fromStdString(stopping.back()))
                    .hasMatch())
        << stopping.back() << ": systemctl status would keep the last reading's status";
    EXPECT_EQ(service.exitCode(Patience), 0);
}

INSTANTIATE_TEST_SUITE_P(Installed, FirstReadingTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& installed) {
                             return installed.param ? "FromItsPackage" : "InItsFolder";
                         });

TEST(ServiceProgram, SaysWhenTheFirstPostGoesAsItsScheduleHasIt)
{
    test::TempFolder station;
    test::WriteFileBytes(station.file("ventorel.ini"), SettingsFor("http://127.0.0.1:9"));
    test::NotifySocket systemd;
    const test::ScopedVariable notify("NOTIFY_SOCKET", systemd.path().c_str());
    const test::CapturedStream journal;
    const UploadSchedule slowStart{5s, 20min, 1min};
    ServiceProgram program(station.path() + "/", slowStart,
                           {journal.stream(), QString::fromStdString(station.file("state"))}, u"test"_qs);
    ASSERT_TRUE(program.start()) << journal.text();
    const std::vector<std::string> said = systemd.receiveUntil("STATUS=Premier", Patience);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "STATUS=Premier envoi dans 5 secondes.");
}

TEST_F(ServiceProgramTest, AFolderMovedWhileItRelaysIsRelayedFromItsNewPlace)
{
    service.start(With({{"NOTIFY_SOCKET", systemd.path()}, {"JOURNAL_STREAM", service.journalStream()}}));
    ASSERT_TRUE(WaitForText(service, "Fichier introuvable"));
    const std::string moved = service.folder().path() + "-moved";
    std::filesystem::rename(service.folder().path(), moved);
    WriteHistoryFile(moved + "/history.dat", {test::ExampleRecord()});
    const bool posted = server.waitForRequests(1, static_cast<int>(std::chrono::milliseconds(Patience).count()));
    std::filesystem::rename(moved, service.folder().path());
    ASSERT_TRUE(posted) << service.standardError();
    EXPECT_EQ(server.requests().front().body, test::ExampleBody);
    EXPECT_EQ(LineWith(service.standardError(), "maintenant"),
              "<4>ventorel-service : le dossier de la station est maintenant " + moved +
                  " ; pour que le service l'y retrouve apr\xC3\xA8s un red\xC3\xA9marrage : ventorel-service-enable " +
                  moved)
        << "once, as a warning, with the command that moves its unit";
}

TEST_F(ServiceProgramTest, ASettingsFileWrittenAfterTheStartIsReadAtTheNextTick)
{
    const std::string settings = service.folder().file("ventorel.ini");
    std::filesystem::remove(settings);
    WriteHistoryFile(service.folder().file("history.dat"), {test::ExampleRecord()});
    service.start(With({{"NOTIFY_SOCKET", systemd.path()}}));
    const std::vector<std::string> waiting = systemd.receiveUntil("STATUS=Relev", Patience);
    ASSERT_FALSE(waiting.empty());
    EXPECT_TRUE(waiting.back().ends_with("non envoy\xC3\xA9 : aucun fichier de r\xC3\xA9glages " + settings +
                                         ". La station n'a rien \xC3\xA9"
                                         "crit depuis le 17/05/2004 \xC3\xA0 14h05. "
                                         "Aucun relev\xC3\xA9 re\xC3\xA7u depuis le d\xC3\xA9marrage. "
                                         "Prochain essai dans une seconde."))
        << waiting.back();

    test::WriteFileBytes(settings, SettingsFor(server.address()));
    ASSERT_TRUE(server.waitForRequests(1, static_cast<int>(std::chrono::milliseconds(Patience).count())))
        << service.standardError();
    EXPECT_EQ(server.requests().front().body, test::ExampleBody);
    EXPECT_EQ(LineWith(service.standardError(), "modifi"),
              "ventorel-service : r\xC3\xA9glages modifi\xC3\xA9s dans " + settings + " : adresse.");
}

TEST_F(ServiceProgramTest, PingsTheWatchdogFromItsEventLoop)
{
    // Every half of its period, as systemd asks: one late ping is no restart.
    service.start(With({{"NOTIFY_SOCKET", systemd.path()}, {"WATCHDOG_USEC", "1000000"}}));
    ASSERT_TRUE(Holds(systemd.receiveUntil("WATCHDOG=1", Patience), "WATCHDOG=1"));
    const auto first = std::chrono::steady_clock::now();
    for (int ping = 1; ping <= 3; ++ping)
        ASSERT_TRUE(Holds(systemd.receiveUntil("WATCHDOG=1", Patience), "WATCHDOG=1")) << "ping " << ping;
    EXPECT_LT(std::chrono::steady_clock::now() - first, std::chrono::milliseconds(2400))
        << "three pings took three periods";
    service.signal(SIGINT);
    EXPECT_EQ(service.exitCode(Patience), 0);
}

TEST_F(ServiceProgramTest, TheJournalReadsTheStopAsAWarningAndTheReturnAsANotice)
{
    service.start(With({{"JOURNAL_STREAM", service.journalStream()}}));
    ASSERT_TRUE(WaitForText(service, "relev\xC3\xA9s interrompus : Fichier introuvable"));
    WriteHistoryFile(service.folder().file("history.dat"), {test::ExampleRecord()});
    ASSERT_TRUE(WaitForText(service, "relev\xC3\xA9s r\xC3\xA9tablis"));
    const std::string lines = service.standardError();
    EXPECT_EQ(LineWith(lines, "ventorel-service : "), "<6>ventorel-service : dossier " + service.folder().path() +
                                                          "/, serveur " + server.address() +
                                                          ", d\xC3\xA9"
                                                          "cimale \xC2\xAB , \xC2\xBB, dates \xC2\xAB / \xC2\xBB.")
        << "the start line, with the separators a French user posts";
    EXPECT_TRUE(LineWith(lines, "interrompus").starts_with("<4>")) << lines;
    EXPECT_TRUE(LineWith(lines, "r\xC3\xA9tablis").starts_with("<5>")) << lines;
}

TEST_F(ServiceProgramTest, AStartItCannotMakeEndsAtOnceSayingWhyAsAnError)
{
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string line;
    } cases[] = {
        {{"/nulle-part"},
         3,
         "<3>ventorel-service : le dossier /nulle-part est introuvable. Si la station a \xC3\xA9t\xC3\xA9 "
         "d\xC3\xA9plac\xC3\xA9\x65 : ventorel-service-enable NOUVEAU_DOSSIER\n"},
        {{"un", "deux"}, 2, "usage : ventorel-service [DOSSIER]\n"},
        {{"--verbose"}, 2, "usage : ventorel-service [DOSSIER]\n"},
        {{""}, 2, "usage : ventorel-service [DOSSIER]\n"},
    };
    for (const auto& [arguments, exitCode, line] : cases) {
        test::ServiceUnderTest refused(SettingsFor(server.address()));
        refused.start(With({{"JOURNAL_STREAM", refused.journalStream()}}), {}, arguments);
        EXPECT_EQ(refused.exitCode(Patience), exitCode) << arguments.front();
        EXPECT_EQ(refused.standardError(), line);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ServiceProgramTest, ACertificateSettingItCannotReadTrustsNothingAndIsSaid)
{
    WriteHistoryFile(service.folder().file("history.dat"), {test::ExampleRecord()});
    test::WriteFileBytes(service.folder().file("ventorel.ini"), SettingsFor(server.address()) + "certificat=9A:18\n");
    service.start(With({{"NOTIFY_SOCKET", systemd.path()}}));
    const std::vector<std::string> said = systemd.receiveUntil("STATUS=Relev", Patience);
    ASSERT_FALSE(said.empty());
    EXPECT_NE(said.back().find(" non envoy\xC3\xA9 : certificat= de ventorel.ini illisible (64 chiffres "
                               "hexad\xC3\xA9"
                               "cimaux attendus)."),
              std::string::npos)
        << said.back();
    EXPECT_TRUE(WaitForText(service, "relev\xC3\xA9s interrompus : certificat= de ventorel.ini illisible"));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ServiceProgramTest, WaitsWhileTheWindowRelaysForItsFolderAndRelaysOnceItCloses)
{
    WriteHistoryFile(service.folder().file("history.dat"), {test::ExampleRecord()});
    auto window = std::make_unique<RelayLock>(QString::fromStdString(service.folder().file("ventorel.ini")),
                                              RelayLock::Program::Window);
    ASSERT_TRUE(window->tryHold());
    service.start(With({{"NOTIFY_SOCKET", systemd.path()}}));
    // The window answers from its event loop, which waiting for the text runs.
    EXPECT_TRUE(WaitForText(service, "ventorel-service : Le relais de ce dossier tourne d\xC3\xA9j\xC3\xA0 dans la "
                                     "fen\xC3\xAAtre de ventorel ; ce service relaiera d\xC3\xA8s qu'elle sera "
                                     "ferm\xC3\xA9"
                                     "e.\n"))
        << service.standardError();
    EXPECT_TRUE(Holds(systemd.receiveUntil("READY=1", Patience), "READY=1"));

    window.reset();  // the window closes
    EXPECT_TRUE(server.waitForRequests(1, static_cast<int>(std::chrono::milliseconds(Patience).count())));
    EXPECT_EQ(server.requests().front().body, test::ExampleBody);

    // And a window started now hears that the service relays.
    RelayLock later(QString::fromStdString(service.folder().file("ventorel.ini")), RelayLock::Program::Window);
    EXPECT_FALSE(later.tryHold());
    EXPECT_EQ(later.askHolder(10000).kind, RelayLock::Holder::Kind::Service);
}

TEST_F(ServiceProgramTest, ALockItCannotTakeOnceItsTurnComesIsAnExitForSystemdToRestart)
{
    WriteHistoryFile(service.folder().file("history.dat"), {test::ExampleRecord()});
    const test::TempFolder runtime;  // the service's and this window's alone
    auto window = [&] {
        const test::ScopedVariable serviceRuntime("XDG_RUNTIME_DIR", runtime.path().c_str());
        return std::make_unique<RelayLock>(QString::fromStdString(service.folder().file("ventorel.ini")),
                                           RelayLock::Program::Window);
    }();
    ASSERT_TRUE(window->tryHold());
    service.start(With({{"XDG_RUNTIME_DIR", runtime.path()}}));
    ASSERT_TRUE(WaitForText(service, "dans la fen\xC3\xAAtre de ventorel")) << service.standardError();

    // The window closes, and something takes the place where the relay answers later copies.
    std::string socket;
    for (const auto& entry : std::filesystem::directory_iterator(runtime.path())) {
        if (entry.path().extension() == ".socket")
            socket = entry.path();
    }
    ASSERT_FALSE(socket.empty());
    window.reset();
    std::filesystem::create_directory(socket);
    EXPECT_EQ(service.exitCode(Patience), 1) << service.standardError();
    EXPECT_NE(service.standardError().find("Impossible de v\xC3\xA9rifier"), std::string::npos)
        << service.standardError();
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ServiceProgramTest, ASecondServiceOfTheFolderWaitsNamingTheFirst)
{
    WriteHistoryFile(service.folder().file("history.dat"), {test::ExampleRecord()});
    service.start(With({{"NOTIFY_SOCKET", systemd.path()}}));
    ASSERT_TRUE(server.waitForRequests(1, static_cast<int>(std::chrono::milliseconds(Patience).count())));

    test::ServiceUnderTest second(SettingsFor(server.address()));
    test::NotifySocket secondSystemd;
    second.start(With({{"NOTIFY_SOCKET", secondSystemd.path()}}), {}, {service.folder().path()});
    const std::string waiting = "Le relais de ce dossier tourne d\xC3\xA9j\xC3\xA0 dans un autre ventorel-service "
                                "(processus " +
                                std::to_string(service.process()) +
                                ") ; ce service relaiera d\xC3\xA8s qu'il sera arr\xC3\xAAt\xC3\xA9.";
    const std::vector<std::string> said = secondSystemd.receiveUntil("STATUS=", Patience);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "STATUS=" + waiting);
    EXPECT_TRUE(WaitForText(second, "ventorel-service : " + waiting + "\n")) << second.standardError();
    // It tries again every second, reading who holds the lock from its file each time.
    const QString lock = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u"/ventorel-"_qs +
                         StationKey(QString::fromStdString(service.folder().file("ventorel.ini"))) + u".lock"_qs;
    test::FileOpens tries(QFile::encodeName(lock).toStdString());
    EXPECT_TRUE(tries.waitFor(2, static_cast<int>(std::chrono::milliseconds(Patience).count())))
        << "it did not try again";
    const std::string all = second.standardError();
    EXPECT_EQ(all.find(waiting), all.rfind(waiting)) << "said again at each try: " << all;
    EXPECT_EQ(server.requests().size(), 1U) << "the second posted too";
}

// The service in a private mount namespace, where files seen by it alone can be replaced.
class ServiceInItsOwnNamespaceTest : public ServiceProgramTest {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "a private mount namespace needs root";
    }
};

TEST_F(ServiceInItsOwnNamespaceTest, ANameThatDoesNotResolveIsAnUnknownServer)
{
    const test::TempFolder resolver;
    test::WriteFileBytes(service.folder().file("ventorel.ini"), SettingsFor("http://station-meteo.invalid"));
    WriteHistoryFile(service.folder().file("history.dat"), {test::ExampleRecord()});
    service.start(French, test::InPrivateMountNamespace(test::NamesAskedOfLoopbackOnly(resolver)));
    EXPECT_TRUE(WaitForText(service, "relev\xC3\xA9s interrompus : adresse du serveur inconnue"))
        << service.standardError();
}

TEST_F(ServiceInItsOwnNamespaceTest, AStartFailureIsOneLineAndAnExitForSystemdToRestart)
{
    // A runtime folder that nobody may write, root included.
    const test::TempFolder runtime;
    ::chmod(runtime.path().c_str(), 0700);
    service.start(With({{"XDG_RUNTIME_DIR", runtime.path()}}),
                  test::InPrivateMountNamespace("mount -o bind,ro \"$XDG_RUNTIME_DIR\" \"$XDG_RUNTIME_DIR\""));
    EXPECT_EQ(service.exitCode(Patience), 1);
    const std::string said = service.standardError();
    EXPECT_TRUE(said.starts_with("ventorel-service : Impossible de v\xC3\xA9rifier")) << said;
    EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace ventorel
