// What goes wrong in months of running: a history file that changes under us,
// a server that refuses, fails, stalls or redirects. Nothing may crash, hang
// the window thread, lose rows already shown or report a failure as success.
#include "app/main_window.h"
#include "support/demo_server.h"
#include "support/error_box_watcher.h"
#include "support/failing_reads.h"
#include "support/pane_text.h"
#include "support/records.h"
#include "support/test_files.h"
#include "support/window_under_test.h"
#include "tools/history_generator.h"
#include "tools/history_writer.h"

#include <QSignalSpy>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>

namespace ventorel {
namespace {

constexpr int Patience = 20000;

class FaultsTest : public testing::Test {
protected:
    std::unique_ptr<MainWindow> start(const std::string& address)
    {
        return test::OpenWindowWithoutTimer(program, "[serveur]\nadresse=" + address + "\nfichier=history.dat\n");
    }
    void writeHistory(std::size_t records) { WriteHistoryFile(history(), RealisticHistory(records)); }
    std::string history() const { return program.file("history.dat"); }
    static int shownRows(const MainWindow& window)
    {
        return test::PartsOf(window).observationGrid->model()->rowCount();
    }

    test::TempFolder program;
};

TEST_F(FaultsTest, HistoryFileChangingBetweenTicks)
{
    test::DemoServer server;
    writeHistory(500);
    const auto window = start(server.address());
    const test::WindowParts parts = test::PartsOf(*window);
    test::ErrorBoxWatcher user(test::ErrorBoxWatcher::NobodyThere);

    // Ticks come 20 minutes apart: let each post reach the server before the next.
    const auto tick = [&](std::size_t postsAfter) {
        parts.relay->tick();
        EXPECT_TRUE(server.waitForRequests(postsAfter, Patience));
    };
    tick(1);
    EXPECT_EQ(shownRows(*window), 500);
    EXPECT_EQ(parts.uploadTimer->interval(), 1'200'000);

    WriteHistoryFile(history(), RealisticHistory(20, 3), /*append=*/true);
    tick(2);
    EXPECT_EQ(shownRows(*window), 520) << "grown";

    writeHistory(100);
    tick(3);
    EXPECT_EQ(shownRows(*window), 100) << "replaced by a shorter one";

    std::filesystem::resize_file(history(), 20);
    parts.relay->tick();
    EXPECT_EQ(shownRows(*window), 100) << "truncated below one record: the rows shown stay";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !user.texts.empty(); }, Patience));

    std::filesystem::remove(history());
    parts.relay->tick();
    EXPECT_EQ(shownRows(*window), 100) << "deleted: the rows shown stay";
    QTest::qWait(200);
    EXPECT_EQ(user.texts, std::vector<QString>{QString::fromUtf8("Lecture au-del\xC3\xA0 de la fin de fichier.")})
        << "a tick that fails while the box is open changes nothing on screen";
    EXPECT_EQ(user.mostOpenAtOnce, 1);
    EXPECT_EQ(parts.uploadTimer->interval(), 1'200'000) << "a failed tick keeps the period";
    EXPECT_EQ(server.requests().size(), 3u) << "failed ticks post nothing";

    writeHistory(120);
    tick(4);
    EXPECT_EQ(shownRows(*window), 120) << "back, with nobody there to press a key";
    EXPECT_EQ(test::ErrorBoxWatcher::openNow(), 0);
}

TEST_F(FaultsTest, AReadFailingMidFileShowsItsErrorAndChangesNothing)
{
    test::DemoServer server;
    writeHistory(3000);
    const auto window = start(server.address());
    const test::WindowParts parts = test::PartsOf(*window);
    test::ErrorBoxWatcher user(test::ErrorBoxWatcher::NobodyThere);
    parts.relay->tick();
    ASSERT_TRUE(server.waitForRequests(1, Patience));
    const QAbstractItemModel& model = *parts.observationGrid->model();
    const QString lastShown = model.data(model.index(2999, 0)).toString();

    WriteHistoryFile(history(), RealisticHistory(50, 3), /*append=*/true);
    {
        const test::FailingReads disk(history(), 2000 * HistoryRecordSize, EIO);
        parts.relay->tick();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !user.texts.empty(); }, Patience));
    EXPECT_EQ(user.texts.front(), "Erreur E/S 1117.");
    EXPECT_EQ(shownRows(*window), 3000);
    EXPECT_EQ(model.data(model.index(2999, 0)).toString(), lastShown);
    QTest::qWait(1000);
    EXPECT_EQ(server.requests().size(), 1u) << "nothing posted for the failed tick";

    parts.relay->tick();
    ASSERT_TRUE(server.waitForRequests(2, Patience));
    EXPECT_EQ(shownRows(*window), 3050);
    EXPECT_EQ(test::ErrorBoxWatcher::openNow(), 0);
}

TEST_F(FaultsTest, ServerRefusingConnectionsShowsOnlyInThePane)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const std::string closedPort = "http://127.0.0.1:" + std::to_string(probe.serverPort());
    probe.close();

    writeHistory(10);
    const auto window = start(closedPort);
    const test::WindowParts parts = test::PartsOf(*window);
    test::ErrorBoxWatcher user(50);
    QSignalSpy loads(parts.browserPane, &QWebEngineView::loadFinished);
    parts.relay->tick();
    ASSERT_TRUE(loads.wait(Patience));
    EXPECT_FALSE(loads.front().front().toBool());
    EXPECT_TRUE(test::PlainTextOf(*parts.browserPane).startsWith("Ce site est inaccessible"))
        << "the engine's own page, in the user's language";
    EXPECT_TRUE(user.texts.empty());
    EXPECT_EQ(parts.uploadTimer->interval(), 1'200'000);
    EXPECT_EQ(shownRows(*window), 10);
}

TEST_F(FaultsTest, ServerErrorPageIsShownAndTheTickSucceeds)
{
    test::DemoServer server({"--status", "500"});
    writeHistory(10);
    const auto window = start(server.address());
    const test::WindowParts parts = test::PartsOf(*window);
    parts.relay->tick();
    ASSERT_TRUE(server.waitForRequests(1, Patience));
    EXPECT_TRUE(QTest::qWaitFor([&] { return parts.browserPane->title() == "Erreur du serveur"; }, Patience));
    EXPECT_EQ(parts.uploadTimer->interval(), 1'200'000);
}

TEST_F(FaultsTest, SlowServerNeverHoldsUpTheWindow)
{
    test::DemoServer server({"--delay", "30"});
    writeHistory(10);
    const auto window = start(server.address());
    const test::WindowParts parts = test::PartsOf(*window);
    QSignalSpy loads(parts.browserPane, &QWebEngineView::loadFinished);
    parts.relay->tick();
    EXPECT_EQ(parts.uploadTimer->interval(), 1'200'000);
    ASSERT_TRUE(server.waitForRequests(1, Patience));

    // The reply is 30 s away; meanwhile the window keeps handling its events.
    bool handled = false;
    QTimer::singleShot(100, [&] { handled = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return handled; }, 5000));
    EXPECT_TRUE(loads.isEmpty());
    writeHistory(30);
    parts.relay->tick();
    EXPECT_EQ(shownRows(*window), 30) << "the next tick runs while the last post is pending";
}

TEST_F(FaultsTest, RedirectedPostIsFollowedWithTheSameBody)
{
    test::DemoServer server({"--redirect"});
    writeHistory(10);
    const auto window = start(server.address());
    const test::WindowParts parts = test::PartsOf(*window);
    parts.relay->tick();
    ASSERT_TRUE(server.waitForRequests(2, Patience));
    const auto requests = server.requests();
    EXPECT_EQ(requests[0].path, "/import/index.php");
    EXPECT_EQ(requests[1].path, "/moved/import/index.php");
    EXPECT_EQ(requests[1].body, requests[0].body);
    EXPECT_TRUE(QTest::qWaitFor([&] { return parts.browserPane->title() == u"Relev\u00E9 re\u00E7u"; }, Patience));
}

}  // namespace
}  // namespace ventorel
