// The program as the desktop starts it, by hand or at every login: one relay
// per station, whatever the number of starts.
#include "relay/relay_lock.h"
#include "support/demo_server.h"
#include "support/file_opens.h"
#include "support/installed_program.h"
#include "support/private_namespace.h"
#include "support/records.h"
#include "support/spawn.h"
#include "support/test_files.h"
#include "support/wait_for.h"
#include "support/window_focus.h"
#include "tools/history_writer.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QWidget>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ventorel {
namespace {

using test::Patience;

// "2026-12-16 14:40 relevés interrompus : …", "2004-05-17 14:05 (envoi du 2026-12-16 14:40) relevés …",
// "2026-12-16 14:40 la station n'écrit plus …"
const QRegularExpression
    JournalLine(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d (\\(envoi du [-0-9: ]+\\) )?(relev\u00E9s|la station) "_qs);

// Each line is matched on its own, so the pattern's ^ means the start of a line. Text read so far
// may end in the middle of a line, and that last piece is tested like the others.
QStringList journalLinesOf(const QString& said) { return said.split(u'\n', Qt::SkipEmptyParts).filter(JournalLine); }

// The complement of journalLinesOf(): what is left came from Qt, the browser engine or a page's
// console. Tests that expect quiet check this remainder, so a new kind of journal line must match
// JournalLine or it will be taken for noise.
QStringList withoutJournal(const QString& said)
{
    QStringList lines = said.split(u'\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return JournalLine.match(line).hasMatch(); });
    return lines;
}

// Tests start copies through this fixture, which shares one runtime folder and one server among
// all the copies of a test. Copies of one station can therefore find each other's lock, while
// copies of two tests never meet. Requests are counted on the server from the start of the test,
// so each expected count includes the posts of the copies before.
class ProgramStartTest : public testing::Test {
protected:
    // Ends every copy still running, so that none outlives its folder.
    void TearDown() override
    {
        // GoogleTest runs this after a failed ASSERT or a skip too, so a copy left hung or stopped
        // halfway through a test is still ended. The list also holds copies that have already
        // exited by themselves.
        for (const auto& copy : copies)
            test::Kill(*copy);
    }
    // The user's environment, with a runtime folder of the test's own for
    // the locks, which the copies killed here leave behind.
    QProcessEnvironment environment() const
    {
        // A copy of the test's own environment: the insert below replaces the user's runtime
        // folder in that copy alone, and the test process keeps its own.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.path()));
        return environment;
    }
    // The same with no screen, as on a board run as a service.
    QProcessEnvironment offscreen() const
    {
        QProcessEnvironment offscreen = environment();
        // With the display variables gone and the platform forced below, the program cannot open a
        // window on the screen of whoever runs the tests. The logging rules go too, since a user's
        // own rules could add or hide lines in the output that these tests compare.
        for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QUICK_BACKEND", "QT_LOGGING_RULES"})
            offscreen.remove(QString::fromLatin1(display));
        offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return offscreen;
    }
    QProcess& start(const test::InstalledProgram& program) { return start(program, environment()); }
    // The fixture keeps ownership, and the reference stays valid while more copies are added: the
    // vector may move its pointers when it grows, but not the processes they point to. Tests rely
    // on this when they hold the first copy and start a second.
    QProcess& start(const test::InstalledProgram& program, const QProcessEnvironment& environment)
    {
        return *copies.emplace_back(program.start(environment));
    }

    // Members are destroyed in reverse order, so the processes go first and the lock folder last.
    test::TempFolder runtime;  // made for its owner only, as a runtime folder must be
    test::DemoServer server;
    std::vector<std::unique_ptr<QProcess>> copies;
};

// As its package installs it, told a station's folder: the test command
// unpacks each package and names its program in VENTOREL_PACKAGED_WINDOW.
// Started with posix_spawn, which qemu-user runs, unlike QProcess.
TEST_F(ProgramStartTest, ThePackagedProgramToldAFolderPostsItsFirstReading)
{
    // Without the variable there is no package to try, so the test is skipped rather than failed.
    const char* packaged = std::getenv("VENTOREL_PACKAGED_WINDOW");
    if (packaged == nullptr)
        GTEST_SKIP() << "no unpacked package named in VENTOREL_PACKAGED_WINDOW";
    // The second folder takes the place of the user's state folder, so that nothing remembered
    // from an earlier run, or from the user's own program, plays a part.
    const test::TempFolder station, state;
    WriteHistoryFile(station.file("history.dat"), {test::ExampleRecord()});
    test::WriteFileBytes(station.file("ventorel.ini"), "[serveur]\nadresse=" + server.address() + "\n");
    // The station's folder is the only argument. When the build names an emulator it goes in
    // front, giving emulator, program, folder.
    std::vector<std::string> command = {packaged, station.path()};
    if (const std::string emulator = VENTOREL_WINDOW_EMULATOR; !emulator.empty())
        command.insert(command.begin(), emulator);
    // There is no QProcess here to collect the output, so standard error goes to a file, which is
    // read back if the test fails.
    const pid_t copy = test::Spawn(command, station.file("stderr"),
                                   {{"XDG_RUNTIME_DIR", runtime.path()}, {"XDG_STATE_HOME", state.path()}});
    // The result is kept instead of asserted at once: this child is not in the fixture's list, so
    // an ASSERT that returned here would leave it running. It is stopped and reaped first, and its
    // error file is complete when the message below reads it.
    const bool posted = server.waitForRequests(1, Patience);
    ::kill(copy, SIGTERM);
    ::waitpid(copy, nullptr, 0);
    ASSERT_TRUE(posted) << test::ReadFileBytes(station.file("stderr"));
    EXPECT_EQ(server.requests().front().body, test::ExampleBody) << "not the window's bytes";
}

TEST_F(ProgramStartTest, ASecondStartOfTheSameFolderPostsNothingAndRaisesTheFirst)
{
    // The first copy must have posted before the second starts. Started together, either could
    // take the lock, and the test could not say which one should give way.
    const test::InstalledProgram program(server.address(), 50);
    QProcess& first = start(program);
    ASSERT_TRUE(server.waitForRequests(1, Patience));
    // On X11 the test sees which window has the keyboard; a Wayland compositor tells no client.
    const bool x11 = QGuiApplication::platformName() == u"xcb";
    // A window of the test process itself, used to take the keyboard away from the program's
    // window.
    QWidget elsewhere;  // the user has moved on to another window
    elsewhere.setWindowTitle(QStringLiteral("ailleurs"));
    elsewhere.show();
    if (x11) {
        // The focus has to be seen leaving the first copy before the second starts. Otherwise the
        // check at the end would pass on a window that had simply never lost it.
        ASSERT_TRUE(test::Activate(elsewhere));
        ASSERT_TRUE(test::WaitFor([] { return test::FocusedWindowName() == "ailleurs"; }, 5000));
    }

    QProcess& second = start(program);
    // The second copy must end without help: no key is pressed and no signal is sent.
    ASSERT_TRUE(second.waitForFinished(Patience));
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // Reads standard output, the process's default read channel; standard error is read separately
    // on the next line.
    EXPECT_EQ(second.readAll(), "");
    EXPECT_EQ(second.readAllStandardError(), "") << "it prints nothing";
    if (x11) {
        // The window manager moves the focus some time after the second copy has asked and gone,
        // so the name is polled rather than read once.
        EXPECT_TRUE(test::WaitFor([] { return test::FocusedWindowName() == "Form1"; }, 5000))
            << "the running copy's window came to the front; focused: " << test::FocusedWindowName().toStdString();
    }

    // The second copy is gone, and the first posts again in 20 minutes.
    EXPECT_EQ(server.requests().size(), 1u) << "the reading was posted once";
    // Giving up the lock to the newcomer would also leave a single post on the server, so the
    // first copy must be seen still running.
    EXPECT_EQ(first.state(), QProcess::Running);
}

// A station has to be recognised by something that survives both a new settings file and a new
// path. Each step changes one of these under a running relay, then starts another copy, which must
// find that relay.
TEST_F(ProgramStartTest, ItsSettingsReplacedOrItsFolderMovedWhileItsRelayRunsItIsStillOneStation)
{
    const test::InstalledProgram program(server.address(), 50);
    start(program);
    ASSERT_TRUE(server.waitForRequests(1, Patience));
    // Runs the program found in the given folder to its end and returns its exit code: 0 when a
    // running relay answered. It uses the same environment as the first copy, hence the same lock
    // folder. The process is local because it must finish here; should it not, QProcess kills it
    // when it is destroyed.
    const auto startFrom = [&](const std::string& folder) {
        QProcess later;
        later.setProcessEnvironment(environment());
        // No argument names the station, so only the program's own path tells this copy which
        // folder is meant. This is why the moved folder is started through its new path.
        later.start(QString::fromStdString(folder + "/ventorel"), QStringList{});
        EXPECT_TRUE(later.waitForFinished(Patience));
        return later.exitCode();
    };
    // As an editor saves: a new file renamed over the old one.
    const std::string settings = program.folder().file("ventorel.ini");
    // The added comment line changes the file's bytes but no setting. The rename then gives the
    // path a new inode, so a lock tied to the identity of the settings file would take this for
    // another station.
    test::WriteFileBytes(settings + "~", test::ReadFileBytes(settings) + "; revu\n");
    std::filesystem::rename(settings + "~", settings);
    EXPECT_EQ(startFrom(program.folder().path()), 0) << "the running copy answered";

    const test::TempFolder elsewhere;
    // The accents are written as UTF-8 bytes, so the new path also has to survive the conversion
    // to a QString on its way to QProcess.
    const std::string moved = elsewhere.file("d\xC3\xA9plac\xC3\xA9");
    std::filesystem::rename(program.folder().path(), moved);
    EXPECT_EQ(startFrom(moved), 0) << "the running copy answered";
    // Put back before the locals are destroyed: the later folder goes first, with whatever it
    // still contains, and the installed program expects its files at the path it was given.
    std::filesystem::rename(moved, program.folder().path());
    // One post in all after three starts: the two later copies sent nothing.
    EXPECT_EQ(server.requests().size(), 1u) << "no second relay";
}

// A killed process has no chance to clean up, so its lock file stays in the runtime folder. The
// next start must see that nobody holds it any more.
TEST_F(ProgramStartTest, AKilledCopyDoesNotBlockTheNextStart)
{
    const test::InstalledProgram program(server.address(), 50);
    QProcess& killed = start(program);
    ASSERT_TRUE(server.waitForRequests(1, Patience)) << "it holds the lock once it posts";
    test::Kill(killed);
    start(program);
    // The count is cumulative: the killed copy made the first request and can make no other, so
    // the second one proves that the new copy took over.
    ASSERT_TRUE(server.waitForRequests(2, Patience)) << "the copy started after a killed one is the relay";
}

// Both copies share one runtime folder and one server, so the lock must depend on the station and
// not on the user. A single lock per user would stop the second copy from ever posting.
TEST_F(ProgramStartTest, CopiesOfTwoFoldersBothRelay)
{
    const test::InstalledProgram station(server.address(), 50), otherStation(server.address(), 60);
    QProcess& first = start(station);
    QProcess& second = start(otherStation);
    // Waits for two posts in all. One relay would not make both in that time, since its next post
    // comes a whole running period after its first.
    ASSERT_TRUE(server.waitForRequests(2, Patience));
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(second.state(), QProcess::Running);
}

// A stopped process still exists and still holds its lock, but cannot answer. The newcomer may
// neither take it for dead and relay beside it, nor wait for it for ever: it has to say so and
// leave.
TEST_F(ProgramStartTest, ACopyThatDoesNotAnswerIsNeverJoinedByASecondRelay)
{
    const test::InstalledProgram program(server.address(), 50);
    QProcess& first = start(program);
    ASSERT_TRUE(server.waitForRequests(1, Patience));
    // QProcess gives the identifier as a 64-bit number, while kill() takes a pid_t.
    const auto firstPid = static_cast<pid_t>(first.processId());
    ::kill(firstPid, SIGSTOP);  // hung

    QProcess& second = start(program);
    QString said;
    // Each read empties the process's buffer, so the pieces are gathered in one string: the
    // sentence may arrive in several parts.
    EXPECT_TRUE(test::WaitFor(
        [&] {
            said += QString::fromLocal8Bit(second.readAllStandardError());
            return said.contains(u"ne r\u00E9pond pas");
        },
        Patience))
        << said.toStdString();
    // The box that says so. A key that reaches it before it can take keys is
    // lost, as on a loaded machine: press until it closes.
    ASSERT_TRUE(test::WaitFor(
        [&] {
            // Pressed again on each round of the wait. The call below gives the box up to a second
            // to close before the next key.
            test::PressReturnIn(QStringLiteral("ventorel"));
            return second.waitForFinished(1000);
        },
        Patience));
    // 1 tells the caller that no relay answered, where a start that finds a live one returns 0.
    EXPECT_EQ(second.exitCode(), 1);
    ::kill(firstPid, SIGCONT);
    // The first copy is woken before the count is read, and the total is still its own single
    // post.
    EXPECT_EQ(server.requests().size(), 1u) << "the second copy posted before it ended";
}

TEST_F(ProgramStartTest, KeepsTheReplyPagesConsoleOffTheTerminalUnlessAskedFor)
{
    // Its reply page warns "bonjour" on its console, then logs the error "fin".
    const test::DemoServer logging({"--console-message", "bonjour"});
    // Each call installs the program in a new folder, so the copy started by an earlier call,
    // which may still be running, counts as another station and does not turn this one away. The
    // text returned ends with the read in which the awaited line came, so later output is not part
    // of it.
    const auto terminalUntil = [&](const QString& loggingRules, const QString& line) {
        const test::InstalledProgram program(logging.address(), 50);
        QProcessEnvironment withRules = environment();
        // Replaces any rules the user has set, so that only the ones under test decide what
        // reaches the terminal.
        withRules.insert(QStringLiteral("QT_LOGGING_RULES"), loggingRules);
        QProcess& copy = start(program, withRules);
        QString said;
        EXPECT_TRUE(test::WaitFor(
            [&] {
                said += QString::fromLocal8Bit(copy.readAllStandardError() + copy.readAllStandardOutput());
                return said.contains(line);
            },
            Patience))
            << said.toStdString();
        return said;
    };
    // The control for what follows: it shows that the warning does reach the terminal when
    // allowed. Without it, its absence below could merely mean that the page never spoke.
    EXPECT_TRUE(terminalUntil(QStringLiteral("js=true"), QStringLiteral("js: bonjour")).contains("js: bonjour"))
        << "asked for, the console shows";
    // Errors let through, as a mark that the page has spoken: the console's
    // lines come in order.
    QStringList quiet = withoutJournal(terminalUntil(QStringLiteral("js.critical=true"), QStringLiteral("js: fin")));
    // The mark itself is expected. Had the warning slipped through, the text would read "js:
    // bonjour" then "js: fin", and the first would remain here and fail the loop.
    quiet.removeAll(QStringLiteral("js: fin"));
    for (const QString& line : quiet)
        EXPECT_EQ(line.toStdString(), "Sandboxing disabled by user.")
            << "only the engine's word that root turned its sandbox off, and the journal's";
}

TEST_F(ProgramStartTest, WithNoScreenItPrintsOnlyTheJournalAndNoWarning)
{
    const test::InstalledProgram program(server.address(), 50);
    // The history is moved away before the start, so the first ticks are sure to fail and the
    // program has something to report with no screen to show it on.
    const std::string history = program.folder().file("history.dat");
    std::filesystem::rename(history, history + ".away");  // a failing tick would have shown a box
    QProcess& copy = start(program, offscreen());
    QString said;
    // True once the part appears anywhere in all the output so far. The text is never cleared:
    // lines that arrive during one wait are kept for the next, and for the check of every line at
    // the end.
    const auto saidSoFar = [&](const QString& part) {
        return test::WaitFor(
            [&] {
                said += QString::fromUtf8(copy.readAllStandardError() + copy.readAllStandardOutput());
                return said.contains(part);
            },
            Patience);
    };
    ASSERT_TRUE(saidSoFar(u"relev\u00E9s interrompus : Fichier introuvable"_qs)) << said.toStdString();
    // Puts the file back under its name in a single step, so a tick finds either no file or the
    // whole of it.
    std::filesystem::rename(history + ".away", history);
    ASSERT_TRUE(server.waitForRequests(1, Patience));
    EXPECT_EQ(server.requests().front().path, "/import/index.php");
    ASSERT_TRUE(saidSoFar(u"relev\u00E9s r\u00E9tablis"_qs)) << said.toStdString();  // the reply came
    // Read only after the reply was journaled, so a warning printed while posting or while showing
    // the reply page would already be in the text.
    for (const QString& line : withoutJournal(said))
        EXPECT_EQ(line.toStdString(), "Sandboxing disabled by user.");
    EXPECT_EQ(copy.state(), QProcess::Running);
}

// Nobody listens at the address, so the post fails and the engine goes through its error page with
// its sandbox on. That path must add nothing to the journal's line.
TEST_F(ProgramStartTest, WithItsSandboxAFailedPostPrintsOnlyTheJournal)
{
    const test::InstalledProgram program(test::ClosedAddress(), 50);
    // The engine's sandbox is for ordinary users: root hands the program to nobody.
    const test::TempFolder home, ownRuntime;
    std::vector<std::string> launcher;
    // An ordinary user runs the program directly and the launcher stays empty. For root, every
    // folder the program uses must belong to the new user before the start, or it could not write
    // there.
    if (::geteuid() == 0) {
        // The same number is spelled out in the setpriv arguments below; the two must stay equal.
        constexpr uid_t Nobody = 65534;
        for (const std::string& folder : {program.folder().path(), home.path(), ownRuntime.path()}) {
            ASSERT_EQ(::chown(folder.c_str(), Nobody, Nobody), 0);
            // Visits the direct entries only, so files in a subfolder would keep root as their
            // owner.
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                ASSERT_EQ(::chown(entry.path().c_str(), Nobody, Nobody), 0);
        }
        // Root's supplementary groups are dropped as well, since changing the user and the main
        // group leaves them in place.
        launcher = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    QProcessEnvironment sandboxed = offscreen();
    // The offscreen environment inherits this variable from the tests' own. As long as it is set
    // the sandbox stays off, and the test would prove nothing.
    sandboxed.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    sandboxed.insert(QStringLiteral("HOME"), QString::fromStdString(home.path()));
    sandboxed.insert(QStringLiteral("XDG_STATE_HOME"), QString::fromStdString(home.file("state")));
    // Replaces the fixture's runtime folder, which belongs to the user running the tests: a
    // runtime folder must belong to the user who runs the program.
    sandboxed.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(ownRuntime.path()));
    // Added to the list by hand because start() takes no launcher; TearDown() still ends it.
    QProcess& copy = *copies.emplace_back(program.start(sandboxed, launcher));

    QString said;
    const QString failureTold = u"relev\u00E9s interrompus : serveur injoignable"_qs;
    // The engine's own error page was drawn before the load was said to have failed.
    ASSERT_TRUE(test::WaitFor(
        [&] {
            // The wait also ends when the process does. On a kernel that refuses the sandbox the
            // engine quits early, and the test should find out at once instead of using up its
            // patience.
            said += QString::fromUtf8(copy.readAllStandardError() + copy.readAllStandardOutput());
            return said.contains(failureTold) || copy.state() == QProcess::NotRunning;
        },
        Patience))
        << said.toStdString();
    if (said.contains("No usable sandbox"))
        GTEST_SKIP() << "the engine's sandbox cannot run on this kernel: " << said.toStdString();
    // Needed after the wait, which also succeeds when the process merely ended.
    ASSERT_TRUE(said.contains(failureTold)) << said.toStdString();
    // Stricter than the other quiet tests: with the sandbox on, even the engine's line about a
    // disabled sandbox may not appear.
    EXPECT_TRUE(withoutJournal(said).isEmpty()) << said.toStdString();
}

TEST_F(ProgramStartTest, WithNoScreenASecondStartLeavesTheRelayRunning)
{
    const test::InstalledProgram program(server.address(), 50);
    QProcess& first = start(program, offscreen());
    ASSERT_TRUE(server.waitForRequests(1, Patience));
    // Two later starts, one after the other: a newcomer that answered correctly but spoiled the
    // lock on its way out would be caught by the next one.
    for (int later = 0; later < 2; ++later) {
        QProcess& second = start(program, offscreen());
        ASSERT_TRUE(second.waitForFinished(Patience)) << "start " << later << " waits on a box nobody sees";
        EXPECT_EQ(second.exitCode(), 0) << "start " << later << " found no relay answering";
    }
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(ProgramStartTest, AStartWhileTheServiceRelaysSaysSoAndExits)
{
    const test::InstalledProgram program(server.address(), 50);
    // The lock is built in a lambda so that the changed variable lasts just for its construction;
    // the test's own runtime folder is back before tryHold() runs. The lock must therefore fix its
    // place when it is constructed. The test process plays the service, under the name given here.
    const auto service = [&] {
        const test::ScopedVariable copiesRuntime("XDG_RUNTIME_DIR", runtime.path().c_str());  // where they look
        return std::make_unique<RelayLock>(QString::fromStdString(program.folder().file("ventorel.ini")),
                                           RelayLock::Program::Service, u"processus 42"_qs);
    }();
    // Held before the program starts, so the copy meets a relay from its very first look.
    ASSERT_TRUE(service->tryHold());
    QProcess& copy = start(program, offscreen());
    // The service answers from this event loop.
    ASSERT_TRUE(test::WaitFor([&] { return copy.state() == QProcess::NotRunning; }, Patience));
    // Not the 0 of a start that hands over to a running window: here no window can come to the
    // front, so the user has to be told.
    EXPECT_EQ(copy.exitCode(), 1);
    const QString said = QString::fromUtf8(copy.readAllStandardError());
    // The comparison stops after the word "processus" and leaves the number that follows
    // unchecked.
    EXPECT_TRUE(said.startsWith(u"ventorel : Le relais de ce dossier tourne d\u00E9j\u00E0 sans fen\u00EAtre "
                                u"(ventorel-service, processus "_qs))
        << said.toStdString();
    EXPECT_TRUE(server.requests().empty());
}

// The engine refuses to run as root with its sandbox on, which gives a start failure that can be
// had at will. With no screen, the program must write the reason and exit instead of opening a box
// that nobody could close.
TEST_F(ProgramStartTest, WithNoScreenAStartFailureExitsAtOnce)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the start failure at hand is root's with the engine's sandbox on";
    const test::InstalledProgram program(server.address(), 50);
    QProcessEnvironment sandboxed = offscreen();
    sandboxed.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    QProcess& copy = start(program, sandboxed);
    ASSERT_TRUE(copy.waitForFinished(Patience)) << "it waits on a box nobody sees";
    EXPECT_EQ(copy.exitCode(), 1);
    const QString said = QString::fromUtf8(copy.readAllStandardError());
    // Only the beginning is compared, so that the details which follow may vary.
    EXPECT_TRUE(said.startsWith(u"ventorel : Le navigateur int\u00E9gr\u00E9 ne peut pas d\u00E9marrer"_qs))
        << said.toStdString();
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ProgramStartTest, ANameThatDoesNotResolveIsAnUnknownServer)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a private mount namespace needs root";
    // The .invalid domain is reserved and never registered, so no real server can ever answer to
    // this name.
    const test::InstalledProgram program("http://station-meteo.invalid", 50);
    const test::TempFolder resolver;
    // The namespace changes what the resolver sees for this copy alone; the rest of the machine
    // keeps its settings. The folder it uses is a local of the test, so it lasts as long as the
    // wait below.
    QProcess& copy = *copies.emplace_back(
        program.start(environment(), test::InPrivateMountNamespace(test::NamesAskedOfLoopbackOnly(resolver))));
    QString said;
    const bool journal = test::WaitFor(
        [&] {
            said += QString::fromUtf8(copy.readAllStandardError());
            return said.contains(u"relev\u00E9s interrompus : adresse du serveur inconnue"_qs);
        },
        Patience);
    EXPECT_TRUE(journal) << said.toStdString();
}

TEST_F(ProgramStartTest, TheJournalSaysOnceWhenReadingsStopAndOnceWhenTheyReturn)
{
    const test::InstalledProgram program(server.address(), 50);
    const std::string history = program.folder().file("history.dat");
    std::filesystem::rename(history, history + ".away");
    QProcess& copy = start(program);
    QString said;
    const auto saidSoFar = [&](const QString& part) {
        return test::WaitFor(
            [&] {
                said += QString::fromUtf8(copy.readAllStandardError());
                return said.contains(part);
            },
            Patience);
    };
    // Each tick reads the settings file again: three ticks a second apart find no history, each said nowhere.
    test::FileOpens ticks(program.folder().file("ventorel.ini"));
    ASSERT_TRUE(saidSoFar(u"relev\u00E9s interrompus : Fichier introuvable"_qs)) << said.toStdString();
    ASSERT_TRUE(ticks.waitFor(3, Patience));
    std::filesystem::rename(history + ".away", history);
    ASSERT_TRUE(saidSoFar(u"relev\u00E9s r\u00E9tablis"_qs)) << said.toStdString();
    const QStringList journal = journalLinesOf(said).filter(u"relev\u00E9s "_qs);
    ASSERT_EQ(journal.size(), 2) << said.toStdString();
    EXPECT_TRUE(journal[0].endsWith(u" relev\u00E9s interrompus : Fichier introuvable"_qs)) << said.toStdString();
    // Three tries or more, a second apart, and one reading lost.
    const QRegularExpressionMatch back =
        QRegularExpression(u" relev\u00E9s r\u00E9tablis apr\u00E8s (\\d+) s \\(1 relev\u00E9 non re\u00E7u\\)$"_qs)
            .match(journal[1]);
    ASSERT_TRUE(back.hasMatch()) << said.toStdString();
    EXPECT_GE(back.captured(1).toInt(), 3);
}

}  // namespace
}  // namespace ventorel
