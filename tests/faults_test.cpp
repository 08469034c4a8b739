// What goes wrong in months of running: a history file that changes under us,
// a server that refuses, fails, stalls or redirects. Nothing may crash, hang
// the window thread, lose rows already shown or report a failure as success.
#include "app/main_window.h"
#include "relay/reading_status.h"
#include "support/demo_server.h"
#include "support/error_box_watcher.h"
#include "support/failing_disk.h"
#include "support/pane_text.h"
#include "support/record_at.h"
#include "support/test_files.h"
#include "support/wait_for.h"
#include "support/window_under_test.h"
#include "tools/history_generator.h"
#include "tools/history_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

namespace ventorel {
namespace {

using test::Patience;

// Every test gets its own folder, with the settings and the history file side by side in it. The
// folder belongs to the fixture, so it outlives the windows and servers, which are locals of the
// tests: a window never sees its folder vanish while it is still open.
class FaultsTest : public testing::Test {
protected:
    // Opens the window on the settings given but writes no history file, so a test can start the
    // program before that file exists. The patience for an answer is the program's own unless a
    // test shortens it.
    std::unique_ptr<WindowProgram> start(const std::string& address,
                                         std::chrono::milliseconds answerPatience = UploadSchedule{}.answerPatience)
    {
        return test::OpenWindow(program, "[serveur]\nadresse=" + address + "\nfichier=history.dat\n",
                                test::WithAnswerPatience(answerPatience));
    }
    // Replaces the whole file. Tests that want the station to have written more call
    // WriteHistoryFile with append instead.
    void writeHistory(std::size_t records) { WriteHistoryFile(history(), RealisticHistory(records)); }
    std::string history() const { return program.file("history.dat"); }
    // Counts the model's rows, not those scrolled into view, so the size of the window does not
    // matter.
    static int shownRows(WindowProgram& window) { return test::PartsOf(window).observationGrid->model()->rowCount(); }
    // A window whose first reading the server has received.
    std::unique_ptr<WindowProgram> startReceived(const test::DemoServer& server)
    {
        writeHistory(10);
        auto window = start(server.address());
        // The tick is called by hand: waiting for the relay's own period would take minutes.
        test::PartsOf(*window).relay->tick();
        // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and
        // cannot stand in a function that returns one. The caller gets the window even when this
        // fails.
        EXPECT_TRUE(waitForStatus(test::PartsOf(*window), u"re\u00E7u par le serveur (200)"_qs));
        return window;
    }
    // Looks for a part of the line, since the rest may hold times that change from run to run. The
    // result is returned so that a caller can stop with ASSERT_TRUE when its later steps depend on
    // it.
    static bool waitForStatus(const test::WindowParts& parts, const QString& part)
    {
        const bool said = test::WaitFor([&] { return parts.readingStatusLabel->text().contains(part); }, Patience);
        // A timeout alone would not tell what went wrong, so the failure quotes what the line said
        // instead.
        if (!said)
            ADD_FAILURE() << "the status line says: " << parts.readingStatusLabel->text().toStdString();
        return said;
    }

    test::TempFolder program;
};

// One window lives through the whole story, so each step starts from the rows, the box and the
// post count that the step before left. The order of the steps matters: the failures only prove
// that rows stay because 100 of them were shown just before.
TEST_F(FaultsTest, HistoryFileChangingBetweenTicks)
{
    test::DemoServer server;
    writeHistory(500);
    const auto window = start(server.address());
    const test::WindowParts parts = test::PartsOf(*window);
    test::ErrorBoxWatcher user(test::ErrorBoxWatcher::NobodyThere);

    // Ticks come 20 minutes apart: let each post reach the server before the next.
    const auto tick = [&](std::size_t postsAfter) {
        // `postsAfter` counts all posts since the server started, not those of this tick. Ticks
        // expected to fail call the relay directly, as they have no post to wait for.
        parts.relay->tick();
        EXPECT_TRUE(server.waitForRequests(postsAfter, Patience));
    };
    tick(1);
    EXPECT_EQ(shownRows(*window), 500);
    EXPECT_TRUE(parts.relay->nextTick().isValid());

    // The 20 records are added to the 500 already there, so the grid must show 500 + 20 = 520
    // rows.
    WriteHistoryFile(history(), RealisticHistory(20, 3), /*append=*/true);
    tick(2);
    EXPECT_EQ(shownRows(*window), 520) << "grown";

    writeHistory(100);
    tick(3);
    EXPECT_EQ(shownRows(*window), 100) << "replaced by a shorter one";

    // 20 bytes do not make up one record, so the read runs past the end of the file on its very
    // first record.
    std::filesystem::resize_file(history(), 20);
    parts.relay->tick();
    EXPECT_EQ(shownRows(*window), 100) << "truncated below one record: the rows shown stay";
    // The box must be on screen before the file is deleted, because the next step checks a failure
    // that happens while it is open.
    ASSERT_TRUE(test::WaitFor([&] { return !user.texts.empty(); }, Patience));

    std::filesystem::remove(history());
    parts.relay->tick();
    EXPECT_EQ(shownRows(*window), 100) << "deleted: the rows shown stay";
    // Nothing can be waited for when the point is that no second box appears, so the watcher is
    // made to look once more before its list is compared.
    ASSERT_TRUE(user.lookAgain());
    // The list holds the first error alone. The deleted file fails for another reason, yet neither
    // opens a box nor changes the text of the open one.
    EXPECT_EQ(user.texts, std::vector<QString>{QString::fromUtf8("Lecture au-del\xC3\xA0 de la fin de fichier.")})
        << "a tick that fails while the box is open changes nothing on screen";
    EXPECT_EQ(user.mostOpenAtOnce, 1);
    EXPECT_TRUE(parts.relay->nextTick().isValid()) << "a failed tick keeps the period";
    // Three posts for the ticks that read 500, 520 and 100 rows, and none for the two that failed.
    EXPECT_EQ(server.requests().size(), 3u) << "failed ticks post nothing";

    writeHistory(120);
    // The good read brings the fourth post and also closes the box by itself, which the count of
    // open boxes checks below.
    tick(4);
    EXPECT_EQ(shownRows(*window), 120) << "back, with nobody there to press a key";
    EXPECT_EQ(test::ErrorBoxWatcher::openNow(), 0);

    // The same watcher has followed both outages, so its highest count covers the first box, its
    // closing and the three ticks here.
    std::filesystem::remove(history());  // a second outage, of three ticks
    for (int i = 0; i < 3; ++i) {
        parts.relay->tick();
        ASSERT_TRUE(user.lookAgain());
    }
    EXPECT_EQ(test::ErrorBoxWatcher::openNow(), 1);
    EXPECT_EQ(user.mostOpenAtOnce, 1) << "never two boxes at once, outage after outage";
}

// The read fails after 2000 of 3050 records. Rows put on screen as they are read would leave a
// mixed or shortened grid, so the test compares both the row count and the content of the last
// row.
TEST_F(FaultsTest, AReadFailingMidFileShowsItsErrorAndChangesNothing)
{
    test::DemoServer server;
    writeHistory(3000);
    const auto window = start(server.address());
    const test::WindowParts parts = test::PartsOf(*window);
    test::ErrorBoxWatcher user(test::ErrorBoxWatcher::NobodyThere);
    parts.relay->tick();
    ASSERT_TRUE(server.waitForRequests(1, Patience));
    // The reference is used again after the later ticks, so the grid has to keep the same model
    // object when it reloads.
    const QAbstractItemModel& model = *parts.observationGrid->model();
    const QString lastShown = model.data(model.index(2999, 0)).toString();

    // With 50 more records in the file, a read that wrongly succeeded would show 3050 rows and one
    // cut short 2000, both different from the 3000 expected.
    WriteHistoryFile(history(), RealisticHistory(50, 3), /*append=*/true);
    {
        // The reads fail only inside these braces, from the byte where record 2000 begins. The
        // next tick finds a sound disk again and must recover without a restart.
        const test::FailingReads disk(history(), 2000 * HistoryRecordSize, EIO);
        parts.relay->tick();
    }
    ASSERT_TRUE(test::WaitFor([&] { return !user.texts.empty(); }, Patience));
    // EIO becomes code 1117, which has no wording of its own and so shows its number.
    EXPECT_EQ(user.texts.front(), "Erreur E/S 1117.");
    EXPECT_EQ(shownRows(*window), 3000);
    EXPECT_EQ(model.data(model.index(2999, 0)).toString(), lastShown);

    parts.relay->tick();
    ASSERT_TRUE(server.waitForRequests(2, Patience));
    // The first and the last tick post, the failed one between them does not: 1 + 0 + 1 = 2.
    ASSERT_EQ(server.requests().size(), 2u) << "the failed tick posted";
    EXPECT_EQ(shownRows(*window), 3050);
    EXPECT_EQ(test::ErrorBoxWatcher::openNow(), 0);
}

TEST_F(FaultsTest, ServerRefusingConnectionsIsSaidOnTheStatusLine)
{
    writeHistory(10);
    const auto window = start(test::ClosedAddress());
    const test::WindowParts parts = test::PartsOf(*window);
    test::ErrorBoxWatcher user(50);
    parts.relay->tick();
    // "Prochain envoi à 14h40", or "le 18/12 à 00h00" late in the evening.
    ASSERT_TRUE(waitForStatus(parts, u"non re\u00E7u : serveur injoignable. "_qs));
    // The time that follows depends on the clock, so the match ends just before it.
    EXPECT_TRUE(waitForStatus(parts, u" Aucun relev\u00E9 re\u00E7u depuis le d\u00E9marrage. Prochain envoi "_qs));
    // The pane loads its page after the status line has changed. Waiting for the title keeps the
    // text read below from being that of the page before.
    ASSERT_TRUE(test::WaitFor(
        [&] { return parts.browserPane->title() == u"Rien n\u2019est arriv\u00E9 au serveur"_qs; }, Patience));
    const QString page = test::PlainTextOf(*parts.browserPane);
    EXPECT_TRUE(page.contains(u"L\u2019envoi n\u2019a pas abouti : serveur injoignable."_qs)) << page.toStdString();
    EXPECT_TRUE(page.contains(u"Le relais continue : le prochain relev\u00E9 part "_qs)) << page.toStdString();
    // Checked after the status line and the page have both spoken, when the failure has been
    // handled in full.
    EXPECT_TRUE(user.texts.empty()) << "the network's failures never open a box";
    EXPECT_TRUE(parts.relay->nextTick().isValid());
    // The rows come from the file, so a server out of reach must not keep them from being shown.
    EXPECT_EQ(shownRows(*window), 10);
}

TEST_F(FaultsTest, ServerErrorIsSaidInRedAndItsPageShown)
{
    test::DemoServer server({"--status", "500"});
    writeHistory(10);
    const auto window = start(server.address());
    const test::WindowParts parts = test::PartsOf(*window);
    parts.relay->tick();
    ASSERT_TRUE(waitForStatus(parts, u"non re\u00E7u : le serveur a r\u00E9pondu 500."_qs));
    // An error answer is not followed by a second try: the next reading goes with the next tick.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(test::WaitFor([&] { return parts.browserPane->title() == "Erreur du serveur"; }, Patience));
    const QColor drawn = parts.readingStatusLabel->palette().color(QPalette::WindowText);
    // Bounds rather than an exact shade: (160, 0, 0) passes, while (255, 40, 40) fails because its
    // green and blue add up to 80.
    EXPECT_GT(drawn.red(), 120);
    EXPECT_LT(drawn.green() + drawn.blue(), 60) << "a dark red";
    // The accessible name repeats the text, so a screen reader tells the failure that others also
    // see by its colour.
    EXPECT_EQ(parts.readingStatusLabel->accessibleName(), parts.readingStatusLabel->text());
    EXPECT_TRUE(parts.relay->nextTick().isValid());
}

// Goes through three states in one window: nothing sent, an old reading received, a fresh reading
// received. Only the last may bring back the colour the line had at the start.
TEST_F(FaultsTest, TheStatusLineIsRedOnlyWhileReadingsDoNotArriveOrTheStationIsSilent)
{
    test::DemoServer server;
    const auto window = start(server.address());  // before the history file
    const test::WindowParts parts = test::PartsOf(*window);
    test::ErrorBoxWatcher user(test::ErrorBoxWatcher::NobodyThere);
    const auto statusColour = [&] { return parts.readingStatusLabel->palette().color(QPalette::WindowText); };
    // Taken before any tick and compared later, so the test does not depend on the desktop's
    // theme.
    const QColor normal = statusColour();

    parts.relay->tick();
    ASSERT_TRUE(waitForStatus(parts, u"non envoy\u00E9 : Fichier introuvable."_qs));
    EXPECT_NE(statusColour(), normal);
    writeHistory(10);  // written in 2004: the station has been silent since
    parts.relay->tick();
    ASSERT_TRUE(waitForStatus(parts, u"La station n'a rien \u00E9crit depuis"_qs));
    EXPECT_NE(statusColour(), normal) << "a silent station's old reading arrived, and all looked well";
    // The record appended is dated now, which makes the last reading of the file a fresh one.
    WriteHistoryFile(history(), {test::ExampleRecordAt(QDateTime::currentDateTime())}, /*append=*/true);
    parts.relay->tick();
    // The next sending time must follow the receipt directly, which proves that the sentence about
    // the silent station has gone from between them.
    ASSERT_TRUE(waitForStatus(parts, u"re\u00E7u par le serveur (200). Prochain"_qs));
    EXPECT_EQ(statusColour(), normal) << "still red after the reading arrived";
}

TEST_F(FaultsTest, AReplyThatNeverComesIsSaidOnceItsTimeIsUpAndTheNextPostWaitsForIt)
{
    test::DemoServer server({"--delay", "30"});
    writeHistory(10);
    // Two seconds of patience against an answer that takes 30: the post has to end by the
    // program's own limit and not by the reply.
    const auto window = start(server.address(), std::chrono::seconds(2));
    const test::WindowParts parts = test::PartsOf(*window);
    double firstEnded = 0;  // s since 1970, as the server's clock
    QObject::connect(parts.relay, &Relay::readingStatusChanged, [&](const ReadingStatus& status) {
        // Only the first failure is kept. The second post meets the same slow server, and its own
        // end must not overwrite the time compared below.
        if (firstEnded == 0 && status.fate == ReadingStatus::Fate::NotReceived)
            firstEnded = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    });
    parts.relay->tick();
    EXPECT_TRUE(parts.relay->nextTick().isValid());
    // The first post has to be at the server before the second tick, or the two requests could not
    // be told apart by their order.
    ASSERT_TRUE(server.waitForRequests(1, Patience));

    // The reply is 30 s away; meanwhile the window keeps handling its events.
    writeHistory(30);
    parts.relay->tick();
    // Checked right after the tick, with no waiting: reading the file does not depend on the post
    // still under way.
    EXPECT_EQ(shownRows(*window), 30) << "the next tick runs while the last post is pending";
    EXPECT_TRUE(waitForStatus(parts, u"non re\u00E7u : pas de r\u00E9ponse du serveur."_qs));
    ASSERT_TRUE(server.waitForRequests(2, Patience));
    // If the first post leaves at second 0 and is given up at second 2, the second may not arrive
    // before second 2.
    EXPECT_GE(server.requests()[1].time, firstEnded) << "the second post did not wait for the first to end";
}

TEST_F(FaultsTest, AReplyWithNoContentIsReceived)
{
    // 204 means success without a body, so a browser stays on the page it has and loads nothing
    // new. The relay must not take that for a failure.
    test::DemoServer server({"--status", "204"});
    writeHistory(10);
    const auto window = start(server.address());
    const test::WindowParts parts = test::PartsOf(*window);
    parts.relay->tick();
    // The engine does not tell the status of a reply it has no page for.
    EXPECT_TRUE(waitForStatus(parts, u"re\u00E7u par le serveur. "_qs));
}

TEST_F(FaultsTest, ADirectSendDuringAReadingsPostGoesOnceThatPostHasEnded)
{
    constexpr double Delay = 3.0;  // s before the server answers
    test::DemoServer server({"--delay", QString::number(Delay)});
    writeHistory(10);
    const auto window = start(server.address());
    const test::WindowParts parts = test::PartsOf(*window);
    parts.relay->tick();
    // Once the server holds the request, its answer is still up to three seconds away, so the
    // click below surely falls in the middle of the post.
    ASSERT_TRUE(server.waitForRequests(1, Patience));
    parts.directSendButton->click();
    ASSERT_TRUE(server.waitForRequests(2, Patience));
    EXPECT_TRUE(waitForStatus(parts, u"re\u00E7u par le serveur (200)"_qs)) << "the click cut the reading's post short";
    const auto requests = server.requests();
    EXPECT_EQ(requests[0].path, "/import/index.php");
    EXPECT_EQ(requests[1].path, "/import/import.php");
    // The server answers only after the delay, so a second request that waited arrives at least
    // that much later: 10.0 and 13.1 pass, 10.0 and 10.2 would mean the posts overlapped.
    EXPECT_GE(requests[1].time - requests[0].time, Delay);
    EXPECT_TRUE(
        test::WaitFor([&] { return parts.browserPane->title() == u"Demande d'import re\u00E7ue"_qs; }, Patience))
        << "the import's reply is shown last";
}

TEST_F(FaultsTest, ARedirectIsSaidWithTheAddressToWrite)
{
    for (const char* status : {"301", "307"}) {
        test::DemoServer server({"--redirect", status});
        writeHistory(10);
        const auto window = start(server.address());
        const test::WindowParts parts = test::PartsOf(*window);
        parts.relay->tick();
        // The address expected is the one the redirect leads to, so the owner can see what to put
        // in the settings.
        ASSERT_TRUE(waitForStatus(parts, QString::fromStdString("non re\xC3\xA7u : le serveur a redirig\xC3\xA9 vers " +
                                                                server.address() +
                                                                "/moved/import/index.php ("
                                                                "corrigez adresse dans ventorel.ini).")))
            << status;
        const auto requests = server.requests();
        // The post itself and the request the engine makes by following the redirect.
        ASSERT_EQ(requests.size(), 2u) << status;
        EXPECT_EQ(requests[1].path, "/moved/import/index.php");
        // A 301 turns the post into a bare GET: the reading is lost; a 307 posts it again.
        EXPECT_EQ(requests[1].body, status == std::string("307") ? requests[0].body : "") << status;
    }
}

// Adds one HTTPS server to the fixture. All windows of a test talk to it, so its request list
// shows whether any of them got through.
class CertificateTest : public FaultsTest {
protected:
    // The status line once the first reading's post has ended.
    QString statusWith(const std::string& certificate)
    {
        // Each call writes new settings and opens a new window, closed again on return. The
        // settings name no history file, so the program's default name has to be the one
        // writeHistory() uses.
        const auto window =
            test::OpenWindow(program, "[serveur]\nadresse=" + server.address() + "\ncertificat=" + certificate + "\n");
        const test::WindowParts parts = test::PartsOf(*window);
        parts.relay->tick();
        EXPECT_TRUE(test::WaitFor([&] { return !parts.readingStatusLabel->text().isEmpty(); }, Patience));
        return parts.readingStatusLabel->text();
    }

    // Signed by a private authority: the server's own certificate is the first of two.
    test::DemoServer server{{"--https-chain"}};
};

TEST_F(CertificateTest, OnlyTheOwnersOwnCertificateIsTrusted)
{
    writeHistory(10);
    // The engine remembers a certificate it was told to accept: the refusals come first.
    EXPECT_TRUE(statusWith("").contains(u"non re\u00E7u : certificat du serveur refus\u00E9."_qs));
    std::string other = server.certificateFingerprint();
    // Changes the last digit only, to one that is still valid: a final 7 becomes 0, a final 0
    // becomes 1. The fingerprint keeps its form and is refused for its value.
    other.back() = other.back() == '0' ? '1' : '0';
    EXPECT_TRUE(statusWith(other).contains(u"certificat du serveur refus\u00E9"_qs));
    EXPECT_TRUE(statusWith(server.authorityFingerprint()).contains(u"certificat du serveur refus\u00E9"_qs))
        << "the pin trusted every certificate the authority signs";
    // The three attempts above end while the secure connection is being set up, before any HTTP
    // request is sent.
    EXPECT_TRUE(server.requests().empty()) << "nothing reaches a server whose certificate is refused";

    std::string lowerCase = server.certificateFingerprint();
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char may hold.
    std::ranges::transform(lowerCase, lowerCase.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_TRUE(statusWith(lowerCase).contains(u"re\u00E7u par le serveur (200)"_qs));
    // Exactly one: the accepted post, and nothing arriving late from the refused ones.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests().front().path, "/import/index.php");
}

TEST_F(CertificateTest, TheDirectSendTrustsTheOwnersCertificateBeforeAnyReadingWent)
{
    writeHistory(10);
    test::TempFolder current;  // where the direct send writes its file
    // Declared after the folder and so undone before it, which means the process is not left
    // standing in a deleted directory.
    const test::ScopedCurrentFolder inCurrent(current.path());
    const auto window = test::OpenWindow(program, "[serveur]\nadresse=" + server.address() + "\ncertificat=" +
                                                      server.certificateFingerprint() + "\ncodeimport=sesame\n");
    // No tick comes first, so this click makes the first connection and the certificate check
    // cannot profit from one accepted earlier.
    test::PartsOf(*window).directSendButton->click();
    ASSERT_TRUE(server.waitForRequests(1, Patience)) << "the engine refused the owner's certificate";
    EXPECT_EQ(server.requests().front().path, "/import/import.php");
    EXPECT_EQ(server.requests().front().body, "code=sesame");
}

TEST_F(FaultsTest, AKilledPageProcessIsSaidAndTheNextPostsGoOn)
{
    test::DemoServer server;
    const auto window = startReceived(server);
    const test::WindowParts parts = test::PartsOf(*window);

    const qint64 pageProcess = parts.browserPane->page()->renderProcessPid();
    // Must hold before the kill: a PID of 0 would send the signal to the test's whole process
    // group, the test included.
    ASSERT_GT(pageProcess, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pageProcess), SIGKILL), 0);
    // The engine reports the death of its process through the event loop. The click below must
    // come after that, or it would test a pane that does not know yet.
    ASSERT_TRUE(waitForStatus(parts, u"Le moteur du navigateur s'est arr\u00EAt\u00E9"_qs));
    EXPECT_TRUE(test::WaitFor(
        [&] { return parts.browserPane->title() == u"Le moteur du navigateur s\u2019est arr\u00EAt\u00E9"; }, Patience))
        << "the pane says so instead of staying grey";

    parts.directSendButton->click();
    // The second request, as startReceived() has already made the first.
    ASSERT_TRUE(server.waitForRequests(2, Patience)) << "a direct send right after posts";
    EXPECT_EQ(server.requests().back().path, "/import/import.php");
    parts.relay->tick();
    ASSERT_TRUE(server.waitForRequests(3, Patience));
    // The message about the engine replaced the first receipt, so this one comes from a post made
    // after the kill.
    EXPECT_TRUE(waitForStatus(parts, u"re\u00E7u par le serveur (200)"_qs));
}

TEST_F(FaultsTest, WithTheEnginesHelpersGoneTheStatusAsksForARestartAndPostsGoOn)
{
    test::DemoServer server;
    const auto window = startReceived(server);
    const test::WindowParts parts = test::PartsOf(*window);

    // The page process, and the engine's zygotes that would start the next: children of this process,
    // which has no engine left after this (ctest runs each test in a process of its own).
    QSignalSpy pageProcessEnded(parts.browserPane->page(), &QWebEnginePage::renderProcessTerminated);
    ::kill(static_cast<pid_t>(parts.browserPane->page()->renderProcessPid()), SIGKILL);
    // Limited by -P to the children of this process, so the engines of tests running at the same
    // time are left alone. The call returns once pkill has finished.
    QProcess::execute(QStringLiteral("pkill"),
                      {"-KILL", "-P", QString::number(QCoreApplication::applicationPid()), "-f", "QtWebEngineProcess"});
    // The relay has to learn that its page process is gone before the tick, or the tick would
    // start from a page it still believes alive.
    ASSERT_TRUE(test::WaitFor([&] { return !pageProcessEnded.isEmpty(); }, Patience));
    parts.relay->tick();
    EXPECT_TRUE(waitForStatus(parts, u"non re\u00E7u : le moteur du navigateur ne red\u00E9marre plus, relancez le "
                                     u"programme."_qs));
    // The reply can no longer be shown or judged, but the reading itself still gets to the server.
    EXPECT_TRUE(server.waitForRequests(2, Patience)) << "the form still leaves";
    parts.relay->tick();
    EXPECT_TRUE(server.waitForRequests(3, Patience)) << "and the relay goes on posting";
}

}  // namespace
}  // namespace ventorel
