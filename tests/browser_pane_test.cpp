// The pane as a user meets it: what it says when no server is set, and that
// nothing in it sends a reading again.
#include "app/main_window.h"
#include "support/demo_server.h"
#include "support/pane_text.h"
#include "support/records.h"
#include "support/test_files.h"
#include "support/wait_for.h"
#include "support/window_under_test.h"
#include "tools/history_writer.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <filesystem>
#include <gtest/gtest.h>

namespace ventorel {
namespace {

using test::Patience;

// Each test has a folder of its own, where it puts the history and settings files that the window
// works from. start() prepares the ordinary case: one record and a given server address.
class BrowserPaneTest : public testing::Test {
protected:
    std::unique_ptr<WindowProgram> start(const std::string& address)
    {
        WriteHistoryFile(program.file("history.dat"), {test::ExampleRecord()});
        // The access word is a text that could not appear on a page by chance, so that a test can
        // search for it.
        return test::OpenWindow(program, "[serveur]\nadresse=" + address + "\ncodeimport=mot-de-passe-secret\n");
    }
    // Pages load asynchronously, so the title is polled. False means that it did not come within
    // Patience.
    static bool waitForTitle(WindowProgram& window, const QString& title)
    {
        return test::WaitFor([&] { return test::PartsOf(window).browserPane->title() == title; }, Patience);
    }

    static inline const QString NothingSent = u"Relev\u00E9s non envoy\u00E9s"_qs;
    test::TempFolder program;
};

TEST_F(BrowserPaneTest, SaysWhyNoReadingIsSentWhenTheAddressIsMissingOrInvalid)
{
    struct Case {
        std::string address;
        QString cause;
    };
    // The two causes name the file differently: a missing address gives its full path, an invalid
    // one its bare name.
    const QString missing =
        u"aucune adresse de serveur dans "_qs + QString::fromStdString(program.file("ventorel.ini")) + u'.';
    const QString invalid = QStringLiteral("adresse de serveur non valide dans ventorel.ini.");
    // One case for each way to fail: no address, no scheme, a scheme other than HTTP, and a scheme
    // without a host.
    const Case cases[] = {
        {"", missing},
        {"meteo.example.org", invalid},
        {"ftp://meteo.example.org", invalid},
        {"http://", invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Each pass writes the settings again in the same folder and opens a new window, as the
        // previous one went at the end of its pass.
        const auto window = start(c.address);
        const test::WindowParts parts = test::PartsOf(*window);
        parts.relay->tick();
        // Fatal, because the texts checked below mean nothing until this page is the one loaded.
        ASSERT_TRUE(waitForTitle(*window, NothingSent));
        const QString text = test::PlainTextOf(*parts.browserPane);
        EXPECT_TRUE(text.contains(u"Rien n\u2019est envoy\u00E9 au serveur : "_qs + c.cause)) << text.toStdString();
        // The address is shown as configured, even when unusable: the empty one leaves just
        // "/import/index.php".
        EXPECT_TRUE(text.contains(QString::fromStdString(c.address + "/import/index.php"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromStdString(program.file("ventorel.ini")))) << text.toStdString();
        EXPECT_FALSE(text.contains("mot-de-passe-secret"));
    }
}

TEST_F(BrowserPaneTest, SaysWhenTheSettingsCannotBeReadAndReadsThemAgainOnceMended)
{
    WriteHistoryFile(program.file("history.dat"), {test::ExampleRecord()});
    // A folder under the settings file's name exists but cannot be read as a file, which makes the
    // read fail without touching access rights.
    std::filesystem::create_directory(program.file("ventorel.ini"));
    const auto window = test::OpenWindow(program, "");
    const test::WindowParts parts = test::PartsOf(*window);
    parts.relay->tick();
    ASSERT_TRUE(waitForTitle(*window, NothingSent));
    EXPECT_TRUE(test::PlainTextOf(*parts.browserPane)
                    .contains(u"ventorel.ini illisible (Acc\u00E8s au fichier refus\u00E9)."_qs));

    test::DemoServer server;
    // The folder has to go first, or no file could be written under its name.
    std::filesystem::remove(program.file("ventorel.ini"));
    // The new "fichier" value matters as much as the address: the label checked at the end can
    // show this path only if the settings were read again.
    test::WriteFileBytes(program.file("ventorel.ini"),
                         "[serveur]\nadresse=" + server.address() + "\nfichier=station.dat\n");
    WriteHistoryFile(program.file("station.dat"), {test::ExampleRecord()});
    // The same window and relay go on: the mended file must take effect at a tick, without a
    // restart.
    parts.relay->tick();
    EXPECT_TRUE(server.waitForRequests(1, Patience));
    EXPECT_EQ(parts.historyPathLabel->text().toStdString(), program.file("station.dat"));
}

TEST_F(BrowserPaneTest, NothingInItSendsAReadingAgain)
{
    test::DemoServer server;
    const auto window = start(server.address());
    const test::WindowParts parts = test::PartsOf(*window);
    // Two replies loaded, one after the other: the engine's history could go back.
    QSignalSpy loads(parts.browserPane, &QWebEngineView::loadFinished);
    parts.relay->tick();
    // Each load is waited for before the next tick, so that the count tells which reply the pane
    // holds.
    ASSERT_TRUE(test::WaitFor([&] { return loads.size() == 1; }, Patience));
    WriteHistoryFile(program.file("history.dat"), {test::ExampleRecord(), test::WithRain(0.5f)});
    parts.relay->tick();
    ASSERT_TRUE(test::WaitFor([&] { return loads.size() == 2; }, Patience));
    ASSERT_EQ(server.requests().size(), 2u);
    // The same title is the reference for the checks after each page action.
    ASSERT_EQ(parts.browserPane->title(), u"Relev\u00E9 re\u00E7u"_qs);

    // The context menu: reading actions only, in the program's language.
    QList<QAction*> offered;
    // The menu opens while events are being processed, out of reach of the code that clicked. The
    // timer finds it from inside the event loop, notes its actions while it is open, then closes
    // it so that the test can go on.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            offered = menu->actions();
            menu->close();
        }
    });
    poll.start(10);
    // The engine takes clicks once it has drawn the page it just loaded.
    for (int click = 0; click < 20 && offered.isEmpty(); ++click) {
        // The engine takes its input in a child widget, the view's focus proxy; a click sent to
        // the view itself would not reach the page.
        QWidget* content = parts.browserPane->focusProxy();
        ASSERT_NE(content, nullptr);
        QTest::mouseClick(content, Qt::RightButton, {}, QPoint(100, 100));
        test::WaitFor([&] { return !offered.isEmpty(); }, 1000);
    }
    ASSERT_FALSE(offered.isEmpty()) << "no context menu";
    const QWebEngineView& pane = *parts.browserPane;
    // Compares the action objects and their order, so one more entry, such as a reload, fails the
    // test.
    EXPECT_EQ(offered,
              (QList<QAction*>{pane.pageAction(QWebEnginePage::Copy), pane.pageAction(QWebEnginePage::SelectAll)}));
    QStringList texts;
    for (const QAction* action : offered)
        texts.append(action->text());
    // The objects being the right ones says nothing of their language, hence this check of the
    // labels.
    EXPECT_EQ(texts, (QStringList{"Copier", u"Tout s\u00E9lectionner"_qs}));

    // The engine's own ways back, forward and again: none goes through.
    for (const auto action : {QWebEnginePage::Reload, QWebEnginePage::Back, QWebEnginePage::Forward,
                              QWebEnginePage::ReloadAndBypassCache}) {
        parts.browserPane->triggerPageAction(action);
        // Read at once after the trigger, so it catches only an immediate change. A post that an
        // action starts later shows in the request count at the end.
        EXPECT_EQ(parts.browserPane->title(), u"Relev\u00E9 re\u00E7u"_qs) << "the pane left the reply";
    }
    // The next reading's post comes after any the actions would have made.
    parts.relay->tick();
    ASSERT_TRUE(server.waitForRequests(3, Patience));
    EXPECT_TRUE(test::WaitFor([&] { return parts.browserPane->title() == u"Relev\u00E9 re\u00E7u"_qs; }, Patience));
    // Two ticks before the actions and one after make three requests; a single repeated post would
    // make four.
    EXPECT_EQ(server.requests().size(), 3u) << "a reading was posted again";
}

}  // namespace
}  // namespace ventorel
