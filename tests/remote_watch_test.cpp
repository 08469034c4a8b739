// How the owner is told afar: the dead man's switch check's pings against a
// server that takes them as a monitor does, and alerts through the real
// Apprise command to its JSON target on a local server.
#include "relay/reading_status.h"
#include "relay/relay.h"
#include "relay/shown_url.h"
#include "support/demo_server.h"
#include "support/record_at.h"
#include "support/test_files.h"
#include "support/wait_for.h"
#include "tools/history_writer.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace ventorel {
namespace {

using Ending = PostOutcome::Ending;
using test::Patience;
using namespace std::chrono_literals;

// Ticks only when the test says; silent after two hours without a record.
const UploadSchedule TestSchedule{1h, 1h, 1s, 1s, 10s};

// What a reading's post came to, and whether the station still wrote it.
enum class Step { Received, Refused, ReceivedFromSilentStation };

class RemoteWatchTest : public testing::Test {
protected:
    // A relay for the station in `station`, with its [surveillance] section.
    std::unique_ptr<Relay> make(const std::string& surveillance)
    {
        writeSettings(surveillance);
        auto relay =
            std::make_unique<Relay>(station.path() + "/", TestSchedule, JournalPlace{journal.stream(), QString()});
        posts = std::make_unique<QSignalSpy>(relay.get(), &Relay::postRequested);
        statuses = std::make_unique<QSignalSpy>(relay.get(), &Relay::readingStatusChanged);
        return relay;
    }
    void writeSettings(const std::string& surveillance)
    {
        test::WriteFileBytes(station.file("ventorel.ini"),
                             "[serveur]\nadresse=http://127.0.0.1:9\n[surveillance]\n" + surveillance + "\n");
    }
    void take(Relay& relay, Step step)
    {
        const QDateTime recorded =
            QDateTime::currentDateTime().addSecs(step == Step::ReceivedFromSilentStation ? -3 * 3600 : 0);
        WriteHistoryFile(station.file("history.dat"), {test::ExampleRecordAt(recorded)});
        relay.tick();
        const PostOutcome outcome =
            step == Step::Refused ? PostOutcome{Ending::RefusedByServer, 500} : PostOutcome{Ending::Accepted, 200};
        relay.postEnded(posts->back().front().value<quint64>(), outcome);
    }
    QString statusLine() const
    {
        return StatusLineText(statuses->back().front().value<ReadingStatus>(), QDateTime::currentDateTime());
    }
    // The journal's lines since `journalFrom` that hold `containing`, after the program's name.
    std::vector<std::string> journalLines(const char* containing) const
    {
        std::vector<std::string> lines;
        std::istringstream said(journal.text().substr(journalFrom));
        for (std::string line; std::getline(said, line);)
            if (line.find(containing) != std::string::npos)
                lines.push_back(line.substr(line.find(" : ") + 3));
        return lines;
    }

    test::TempFolder station;
    test::CapturedStream journal;
    std::size_t journalFrom = 0;
    std::unique_ptr<QSignalSpy> posts, statuses;
};

// The command lines of the processes this one started that still run.
std::vector<std::string> ChildCommandLines()
{
    std::vector<std::string> lines;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string fields;
        std::getline(stat, fields);
        // "PID (NAME) STATE PARENT …", where NAME may hold anything
        const std::size_t nameEnd = fields.rfind(')');
        if (nameEnd == std::string::npos)
            continue;
        std::istringstream rest(fields.substr(nameEnd + 1));
        char state = 0;
        pid_t parent = 0;
        if (!(rest >> state >> parent) || parent != ::getpid())
            continue;
        std::ifstream cmdline(entry.path() / "cmdline", std::ios::binary);
        std::string arguments(std::istreambuf_iterator<char>(cmdline), {});
        std::ranges::replace(arguments, '\0', ' ');
        lines.push_back(arguments);
    }
    return lines;
}

TEST_F(RemoteWatchTest, TheCheckIsUpWhileReadingsArriveFromAStationThatWritesAndFailedOnceWhenEitherStops)
{
    using enum Step;
    struct Case {
        const char* name;
        bool started;
        std::vector<Step> steps;
        std::vector<std::string> pings;  // after the check's own path
    };
    // Each ends with a reading received from a station that writes: the check comes up again, and every ping
    // before it has been made.
    const Case cases[] = {
        {"start, then readings", true, {Received, Received}, {"/start", "", "", ""}},
        {"an outage", false, {Received, Refused, Refused, Refused}, {"", "/fail", ""}},
        {"a silent station", false, {ReceivedFromSilentStation, ReceivedFromSilentStation}, {"/fail", ""}},
        {"a silent station that writes again into an outage",
         false,
         {ReceivedFromSilentStation, Refused},
         {"/fail", "/fail", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::DemoServer monitor;
        const auto relay = make("controle=" + monitor.address() + "/ping/3f2a/");
        if (c.started)
            relay->start();
        for (const Step step : c.steps)
            take(*relay, step);
        take(*relay, Received);
        ASSERT_TRUE(monitor.waitForRequests(c.pings.size(), Patience));
        std::vector<std::string> pings;
        for (const auto& request : monitor.requests())
            pings.push_back(request.path.substr(std::string("/ping/3f2a").size()));
        EXPECT_EQ(pings, c.pings);

        for (const auto& request : monitor.requests()) {
            if (request.path.ends_with("/fail")) {
                EXPECT_TRUE(request.body.find("relev\xC3\xA9s interrompus : le serveur a r\xC3\xA9pondu 500") !=
                                std::string::npos ||
                            request.body.find("la station n'\xC3\xA9"
                                              "crit plus depuis") != std::string::npos)
                    << "a fail carries the journal's line: " << request.body;
            } else if (!request.path.ends_with("/start")) {
                EXPECT_NE(request.body.find("re\xC3\xA7u par le serveur (200)."), std::string::npos)
                    << "a success carries the status line: " << request.body;
            }
        }
    }
}

TEST_F(RemoteWatchTest, ACheckThatCannotBeReachedIsSaidOnceShownWithoutItsSecretAndNeverHoldsUpAPost)
{
    struct Case {
        const char* name;
        QStringList monitorOptions;  // none: an address that is not a check's
        std::string failure;
    };
    const Case cases[] = {
        {"refused", {"--status", "404"}, "le moniteur a r\xC3\xA9pondu 404"},
        {"hanging", {"--stall"}, "pas de r\xC3\xA9ponse en 1 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::DemoServer failing(c.monitorOptions), working;
        journalFrom = journal.text().size();
        const auto relay = make("controle=" + failing.address() + "/ping/s3cr3t-uuid");
        for (int reading = 0; reading < 3; ++reading) {
            const auto postsBefore = posts->size();
            take(*relay, Step::Received);
            EXPECT_EQ(posts->size(), postsBefore + 1) << "the post waited for the check";
            ASSERT_TRUE(failing.waitForRequests(reading + 1, Patience));
        }
        const std::string said =
            "contr\xC3\xB4le injoignable (" + failing.address() + "/\xE2\x80\xA6) : " + c.failure + ".";
        ASSERT_TRUE(test::WaitFor([&] { return !journalLines("injoignable").empty(); }, Patience));
        ASSERT_TRUE(test::WaitFor([&] { return statusLine().contains(u"Contr\u00F4le injoignable"_qs); }, Patience));
        EXPECT_TRUE(statusLine().endsWith(u". Contr\u00F4le injoignable ("_qs +
                                          QString::fromStdString(failing.address()) + u"/\u2026) : "_qs +
                                          QString::fromStdString(c.failure) + u'.'))
            << statusLine().toStdString();

        writeSettings("controle=" + working.address() + "/ping/s3cr3t-uuid");
        take(*relay, Step::Received);
        ASSERT_TRUE(test::WaitFor([&] { return !journalLines("de nouveau joignable").empty(); }, 3 * Patience));
        EXPECT_EQ(journalLines("contr\xC3\xB4le"),
                  std::vector<std::string>({said, "contr\xC3\xB4le de nouveau joignable."}))
            << "each said once";
        EXPECT_FALSE(statusLine().contains(u"Contr\u00F4le"_qs)) << statusLine().toStdString();
        EXPECT_EQ(journal.text().find("s3cr3t"), std::string::npos) << journal.text();
    }
}

TEST_F(RemoteWatchTest, ACheckAddressThatIsNotOneIsSaidOnceWithoutItsSecret)
{
    const auto relay = make("controle=hc-ping.com/s3cr3t-uuid");
    take(*relay, Step::Received);
    take(*relay, Step::Received);
    const std::string said = "controle= de ventorel.ini non valide (\xE2\x80\xA6 : adresse http:// ou https:// "
                             "attendue).";
    EXPECT_EQ(journalLines("controle="), std::vector<std::string>{said});
    EXPECT_TRUE(statusLine().endsWith(u"Controle= de ventorel.ini non valide (\u2026 : adresse http:// ou "
                                      "https:// attendue)."_qs))
        << statusLine().toStdString();
    EXPECT_EQ(journal.text().find("s3cr3t"), std::string::npos) << journal.text();
}

TEST_F(RemoteWatchTest, AnOutageReachesApprisesTargetsTitledWithTheStationAndNoArgumentHoldsASecret)
{
    test::DemoServer target({"--delay", "1"});  // each alert's command waits a second for its answer
    const std::string url = "json://ventorel:s3cr3t@" + target.address().substr(std::string("http://").size());
    const auto relay = make("alerte=" + url + "/alerte");
    take(*relay, Step::Received);
    take(*relay, Step::Refused);
    ASSERT_TRUE(target.waitForRequests(1, Patience));
    std::vector<std::string> alerting;
    for (const std::string& running : ChildCommandLines()) {
        EXPECT_EQ(running.find("s3cr3t"), std::string::npos) << running;
        if (running.find("apprise --title=") != std::string::npos)
            alerting.push_back(running);
    }
    EXPECT_EQ(alerting.size(), 1u) << "the alert's command, waiting for its answer";
    take(*relay, Step::Received);
    ASSERT_TRUE(target.waitForRequests(2, Patience));

    const std::string name = std::filesystem::path(station.path()).filename().string();
    std::vector<std::string> titles, bodies;
    for (const auto& request : target.requests()) {
        EXPECT_EQ(request.path, "/alerte");
        const QJsonObject message = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        titles.push_back(message.value("title").toString().toStdString());
        bodies.push_back(message.value("message").toString().toStdString());
    }
    EXPECT_EQ(titles, std::vector<std::string>({"Ventorel (" + name + ") : relev\xC3\xA9s interrompus",
                                                "Ventorel (" + name + ") : relev\xC3\xA9s r\xC3\xA9tablis"}));
    std::vector<std::string> lines;
    std::istringstream said(journal.text());
    for (std::string line; std::getline(said, line);)
        lines.push_back(line);
    EXPECT_EQ(bodies, lines) << "each alert is the journal's line, and the journal says nothing else";
}

TEST_F(RemoteWatchTest, AlertsWithNoAppriseCommandAreSaidOnceWithHowToInstallIt)
{
    const test::TempFolder noCommands;
    const test::ScopedVariable path("PATH", noCommands.path().c_str());
    const auto relay = make("alerte=mailtos://marie:s3cr3t@example.org ntfys://ntfy.sh/s3cr3t");
    for (const Step step : {Step::Refused, Step::Received, Step::Refused})
        take(*relay, step);
    const std::string said = "alerte non envoy\xC3\xA9"
                             "e (mailtos://\xE2\x80\xA6, ntfys://\xE2\x80\xA6) : "
                             "la commande apprise est introuvable (sudo apt install apprise).";
    ASSERT_TRUE(test::WaitFor([&] { return !journalLines("apprise").empty(); }, Patience));
    EXPECT_EQ(journalLines("alerte"), std::vector<std::string>{said}) << "said once for three alerts";
    EXPECT_TRUE(statusLine().endsWith(QString::fromStdString(said).replace(0, 1, u'A'))) << statusLine().toStdString();
    EXPECT_EQ(journal.text().find("s3cr3t"), std::string::npos) << journal.text();
}

TEST(ShownUrl, ShowsNoMoreOfASecretUrlThanItsSchemeAndACheckHost)
{
    const std::pair<QString, QString> checks[] = {
        {"https://hc-ping.com/0a1b2c3d", u"https://hc-ping.com/\u2026"_qs},
        {"http://marie:s3cr3t@127.0.0.1:8000/ping/x?rid=1", u"http://127.0.0.1:8000/\u2026"_qs},
        {"HTTPS://HC-PING.COM/0a1b2c3d#x", u"https://hc-ping.com/\u2026"_qs},
        {"https://[::1]:8000/s3cr3t", u"https://[::1]:8000/\u2026"_qs},
        {"https://marie:p@ss@hc-ping.com/s3cr3t", u"https://\u2026"_qs},
        {"https://hc-ping.com:s3cr3t/", u"https://\u2026"_qs},
        {"hc-ping.com/0a1b2c3d", u"\u2026"_qs},
        {u"\u00FFreps://marie:s3cr3t]"_qs, u"\u2026"_qs},
        {"https://", u"https://\u2026"_qs},
        {"", u"\u2026"_qs},
    };
    for (const auto& [url, shown] : checks)
        EXPECT_EQ(CheckUrlShown(url), shown) << url.toStdString();
    EXPECT_EQ(AlertUrlsShown(
                  u"mailtos://marie:s3cr3t@gmail.com  tgram://123456:ABC/789 s3cr3t ://s3cr3t s\u00E9cr\u00E8t://x"_qs),
              u"mailtos://\u2026, tgram://\u2026, \u2026, \u2026, \u2026"_qs);
}

}  // namespace
}  // namespace ventorel
