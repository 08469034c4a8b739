// The real window, the real browser engine and the receiving server on 127.0.0.1.
#include "app/main_window.h"
#include "support/demo_server.h"
#include "support/error_box_watcher.h"
#include "support/file_dialog_user.h"
#include "support/records.h"
#include "support/test_files.h"
#include "support/wait_for.h"
#include "support/window_under_test.h"
#include "tools/history_generator.h"
#include "tools/history_writer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEngineView>
#include <filesystem>
#include <gtest/gtest.h>

namespace ventorel {
namespace {

using test::Patience;

// A test keeps the window that start() returns in a local variable, so the window is destroyed
// before TearDown runs and before the fixture's server and folder go. Each test has its own
// fixture, and so a history.dat only once it calls writeHistory().
class UploadEndToEndTest : public testing::Test {
protected:
    void SetUp() override { startFolder = QDir::currentPath(); }
    // The current folder belongs to the whole process, so a test that moves it would pass it on to
    // the next one.
    void TearDown() override { QDir::setCurrent(startFolder); }

    // `more`: further sections of ventorel.ini.
    std::unique_ptr<WindowProgram> start(const std::string& importCode = "", const std::string& more = "")
    {
        // Written before OpenWindow, which is handed the same folder. `importCode` goes in as raw
        // bytes, and `more` lands after the last [serveur] line, so it has to begin with its own
        // section heading.
        test::WriteFileBytes(program.file("ventorel.ini"), "[serveur]\r\nadresse=" + server.address() +
                                                               "\r\nfichier=history.dat\r\ncodeimport=" + importCode +
                                                               "\r\n" + more);
        auto window = test::OpenWindow(program, "");
        window->relay().start();
        return window;
    }
    void writeHistory() { WriteHistoryFile(program.file("history.dat"), {test::ExampleRecord()}); }

    QString startFolder;
    test::TempFolder program;
    test::DemoServer server;
};

TEST_F(UploadEndToEndTest, FirstReadingIsPostedAboutASecondAfterStart)
{
    writeHistory();
    QElapsedTimer clock;
    clock.start();
    const auto window = start();
    const test::WindowParts parts = test::PartsOf(*window);
    ASSERT_TRUE(server.waitForRequests(1, Patience));
    EXPECT_GE(clock.elapsed(), 900);

    const auto request = server.requests().front();
    EXPECT_EQ(request.path, "/import/index.php");
    EXPECT_EQ(request.headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.body, test::ExampleBody);
    // value_or(0) turns a missing next tick into a failure, as 0 lies outside 1190 to 1210
    // seconds; the period itself is twenty minutes.
    EXPECT_NEAR(test::SecondsToNextTick(*parts.relay).value_or(0), 1200, 10) << "not the running period";
    EXPECT_TRUE(test::WaitFor([&] { return parts.browserPane->title() == u"Relev\u00E9 re\u00E7u"; }, Patience))
        << "the pane shows the server's reply";
    // Named by the reading's own time, and the station that wrote it long ago said silent.
    const QRegularExpression received(
        u"^Relev\u00E9 du 17/05/2004 \u00E0 14h05 \\(envoi \u00E0 \\d\\dh\\d\\d\\) re\u00E7u par le serveur \\(200\\)\\. "
        u"La station n'a rien \u00E9crit depuis le 17/05/2004 \u00E0 14h05\\. "
        u"Prochain envoi (\u00E0|le \\d\\d/\\d\\d \u00E0) \\d\\dh\\d\\d\\.$"_qs);
    EXPECT_TRUE(test::WaitFor([&] { return received.match(parts.readingStatusLabel->text()).hasMatch(); }, Patience))
        << parts.readingStatusLabel->text().toStdString();
    const QRect status = parts.readingStatusLabel->geometry();
    // QRect edges are inclusive: the label has to stay within x 8 to 423 and y 160 to 239.
    EXPECT_TRUE(QRect(8, 160, 416, 80).contains(status)) << "left of the pane, under the history path";
}

TEST_F(UploadEndToEndTest, TheWindowTellsTheOwnersCheckAsTheServiceDoes)
{
    writeHistory();  // written long ago: the station is silent
    test::DemoServer monitor;
    const auto window = start("", "[surveillance]\r\ncontrole=" + monitor.address() + "/ping/fenetre\r\n");
    ASSERT_TRUE(monitor.waitForRequests(2, Patience));
    const auto pings = monitor.requests();
    EXPECT_EQ(pings[0].path, "/ping/fenetre/start");
    EXPECT_EQ(pings[1].path, "/ping/fenetre/fail");
    // The literal is split because a hex escape takes every hex digit after it: unsplit, the c of
    // "crit" would be read as part of \xA9. The body is UTF-8, two bytes for the accented letter,
    // unlike the one-byte form data.
    EXPECT_NE(pings[1].body.find("la station n'\xC3\xA9"
                                 "crit plus depuis le relev\xC3\xA9 du 2004-05-17 14:05"),
              std::string::npos)
        << pings[1].body;
}

TEST_F(UploadEndToEndTest, DirectSendWritesTheDataRowsThenPostsTheAccessWord)
{
    writeHistory();
    const auto window = start("s\xE9same & co");
    ASSERT_TRUE(server.waitForRequests(1, Patience));
    test::TempFolder current;
    // No save has been made in this window, so the file goes to the process's current folder. The
    // first post was awaited above, which makes the click's post the second request.
    QDir::setCurrent(QString::fromStdString(current.path()));

    test::PartsOf(*window).directSendButton->click();
    // No wait here: the file has to be complete when click() returns.
    EXPECT_EQ(test::ReadFileBytes(current.file("_donnes.csv")), test::ExampleCsvLine);
    ASSERT_TRUE(server.waitForRequests(2, Patience));
    const auto request = server.requests().back();
    EXPECT_EQ(request.path, "/import/import.php");
    EXPECT_EQ(request.headers.at("content-type"), "application/x-www-form-urlencoded");
    // Left unescaped, the & would end the field `code` and start another. The accented letter
    // stays the single byte E9 of the ini file.
    EXPECT_EQ(request.body, "code=s%E9same+%26+co");
}

TEST_F(UploadEndToEndTest, DirectSendAfterASaveWritesIntoTheSavedFolder)
{
    writeHistory();
    const auto window = start();
    const test::WindowParts parts = test::PartsOf(*window);
    ASSERT_TRUE(server.waitForRequests(1, Patience));
    test::TempFolder chosen;
    {
        const test::FileDialogUser user(
            test::FileDialogUser::Choose(QString::fromStdString(chosen.file("releves.csv"))));
        parts.saveCsvButton->click();
    }
    parts.directSendButton->click();
    EXPECT_EQ(test::ReadFileBytes(chosen.file("_donnes.csv")), test::ExampleCsvLine);
    ASSERT_TRUE(server.waitForRequests(2, Patience));
    EXPECT_EQ(server.requests().back().body, "code=");
}

TEST_F(UploadEndToEndTest, FailedDirectSendPostsNothingAndItsBoxWaitsForOk)
{
    writeHistory();
    const auto window = start();
    const test::WindowParts parts = test::PartsOf(*window);
    ASSERT_TRUE(server.waitForRequests(1, Patience));
    test::TempFolder current;
    QDir::setCurrent(QString::fromStdString(current.path()));
    std::filesystem::create_directory(current.file("_donnes.csv"));  // a folder of that name blocks the file

    test::ErrorBoxWatcher user(test::ErrorBoxWatcher::NobodyThere);
    bool openAfterATick = false;
    // Set up before the click, because click() does not return while the box is open; the timer
    // fires inside the box's own event loop. The lambda must press OK itself, since the
    // NobodyThere watcher leaves the box open and the test would hang.
    QTimer::singleShot(100, [&] {
        parts.relay->tick();  // a tick that succeeds while the button's box is open
        openAfterATick = server.waitForRequests(2, Patience) && test::ErrorBoxWatcher::openNow() == 1;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
    parts.directSendButton->click();
    EXPECT_TRUE(openAfterATick) << "a button's box stays until OK";
    ASSERT_EQ(user.texts.size(), 1u);
    EXPECT_EQ(user.texts.front(), u"Acc\u00E8s au fichier refus\u00E9.");
    parts.relay->tick();  // its post comes after any the click would have made
    // The three are the reading after start, the tick behind the box and this last tick; a post by
    // the button would show up as /import/import.php.
    ASSERT_TRUE(server.waitForRequests(3, Patience));
    for (const auto& request : server.requests())
        EXPECT_EQ(request.path, "/import/index.php") << "the failed direct send posted";
}

TEST_F(UploadEndToEndTest, MissingHistoryAtStartIsRelayedOnceTheFileAppearsWithNobodyThere)
{
    test::ErrorBoxWatcher user(test::ErrorBoxWatcher::NobodyThere);
    const auto window = start();
    const test::WindowParts parts = test::PartsOf(*window);
    QSignalSpy ticks(parts.relay, &Relay::readingStatusChanged);
    ASSERT_TRUE(test::WaitFor([&] { return !user.texts.empty(); }, Patience));
    EXPECT_FALSE(window->window().isEnabled()) << "the box holds the window while it is open";
    ASSERT_TRUE(test::WaitFor([&] { return ticks.size() >= 4; }, Patience)) << "three more ticks fail behind it";
    // One text after at least four status changes: later failures do not add a box to the one
    // already open.
    EXPECT_EQ(user.texts, std::vector<QString>{"Fichier introuvable."});
    EXPECT_EQ(user.titles.front(), QFileInfo(QCoreApplication::applicationFilePath()).fileName().section('.', 0, 0));
    EXPECT_EQ(user.mostOpenAtOnce, 1);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(test::SecondsToNextTick(*parts.relay), std::nullopt);

    // The test calls no tick() from here on: the relay's own retry has to find the file.
    writeHistory();
    ASSERT_TRUE(server.waitForRequests(1, Patience));
    EXPECT_EQ(server.requests().front().body, test::ExampleBody);
    EXPECT_EQ(test::ErrorBoxWatcher::openNow(), 0) << "the tick that succeeded closed the box";
    EXPECT_TRUE(window->window().isEnabled());
    EXPECT_NEAR(test::SecondsToNextTick(*parts.relay).value_or(0), 1200, 10) << "not the running period";
}

}  // namespace
}  // namespace ventorel
