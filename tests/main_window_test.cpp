/*
 * Drives the program's window from outside: its layout, keyboard order, grid, error box and CSV
 * save. A test writes its files first, opens the window with the text of an ini file, and reaches
 * the widgets through test::PartsOf. The history is loaded by relay->tick(), so the file has to be
 * there before that call. SaveCommandTest does this once in SetUp and then answers the save dialog
 * from a helper. The tests share the process's current folder, its environment and the display's
 * keyboard focus, so those that change the first two put them back.
 */
#include "app/browser_engine.h"
#include "app/main_window.h"
#include "base/file_error.h"
#include "base/windows1252.h"
#include "station/observation_table.h"
#include "support/demo_server.h"
#include "support/error_box_watcher.h"
#include "support/file_dialog_user.h"
#include "support/installed_program.h"
#include "support/records.h"
#include "support/test_files.h"
#include "support/wait_for.h"
#include "support/window_focus.h"
#include "support/window_under_test.h"
#include "tools/history_generator.h"
#include "tools/history_writer.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

namespace ventorel {
namespace {

class MainWindowTest : public testing::Test {
protected:
    std::unique_ptr<WindowProgram> startWith(const std::string& ini) { return test::OpenWindow(folder, ini); }
    // Outlives the window in each test: a window local to a test body, or held by a derived
    // fixture, is destroyed before this member.
    test::TempFolder folder;
};

TEST_F(MainWindowTest, PlacesEveryControlWithItsCaption)
{
    const auto window = startWith("");
    const test::WindowParts parts = test::PartsOf(*window);
    EXPECT_EQ(window->window().windowTitle(), "Form1");
    // geometry() leaves out the frame. The height of 466 is the grid's top at 248 plus its 218, so
    // the grid ends at the bottom edge.
    EXPECT_EQ(window->window().geometry(), QRect(265, 180, 896, 466)) << "the client area";
    struct Control {
        QWidget* widget;
        QRect geometry;
    };
    for (const auto& [widget, geometry] :
         {Control{parts.saveCsvButton, {136, 40, 233, 25}}, Control{parts.directSendButton, {128, 80, 241, 25}},
          Control{parts.browserPane, {432, 8, 401, 233}}, Control{parts.observationGrid, {0, 248, 896, 218}}}) {
        EXPECT_EQ(widget->geometry(), geometry) << widget->metaObject()->className();
    }
    for (const QLabel* label : {parts.fileCaptionLabel, parts.historyPathLabel}) {
        // The labels' size depends on the font, so it is checked against the text's own width.
        // Their positions below are exact.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        EXPECT_GE(label->height(), 13);
    }
    EXPECT_EQ(parts.fileCaptionLabel->pos(), QPoint(120, 136));
    EXPECT_EQ(parts.historyPathLabel->pos(), QPoint(160, 136));
    EXPECT_EQ(parts.fileCaptionLabel->text(), "Fichier");
    // The space at the end belongs to the caption.
    EXPECT_EQ(parts.saveCsvButton->text(), "Sauvegarde fichier csv sur le disque dur ");
    EXPECT_EQ(parts.directSendButton->text(), "Envoi direct fichier _donnees.csv vers Serveur");
    // The pane stays blank until something is sent to the server.
    EXPECT_TRUE(parts.browserPane->url().isEmpty());
}

TEST_F(MainWindowTest, GridKeepsItsHeightAndFollowsTheWidth)
{
    const auto window = startWith("");
    window->window().resize(1200, 700);
    // The grid holds to the bottom edge: its top moves from 248 to 700 - 218 = 482.
    EXPECT_EQ(test::PartsOf(*window).observationGrid->geometry(), QRect(0, 700 - 218, 1200, 218));
}

TEST_F(MainWindowTest, TabMovesThroughTheControlsOnceThePaneShowsAPage)
{
    test::DemoServer server;
    // The tick needs a record to send; the server's answer is then the page shown in the pane.
    WriteHistoryFile(folder.file("history.dat"), {test::ExampleRecord()});
    const auto window = startWith("[serveur]\nadresse=" + server.address() + "\n");
    const test::WindowParts parts = test::PartsOf(*window);
    ASSERT_TRUE(test::Activate(window->window()));
    parts.relay->tick();
    // The title tells that the answer has arrived. Tab can reach the pane only through the
    // engine's widget, checked next.
    ASSERT_TRUE(test::WaitFor([&] { return parts.browserPane->title() == u"Relev\u00E9 re\u00E7u"_qs; }, 20000));
    ASSERT_NE(parts.browserPane->focusProxy(), nullptr) << "the engine's own widget is in the window";

    const QList<QWidget*> controls{parts.browserPane, parts.observationGrid, parts.saveCsvButton,
                                   parts.directSendButton};
    // Focus may sit on a widget inside a control, as with the engine's own in the browser pane.
    // This gives the control around it, or the focused widget itself when it belongs to none of
    // the four.
    const auto focusedControl = [&]() -> QWidget* {
        QWidget* focused = QApplication::focusWidget();
        for (QWidget* control : controls) {
            if (control == focused || control->isAncestorOf(focused))
                return control;
        }
        return focused;
    };
    parts.observationGrid->setFocus();
    struct Step {
        Qt::KeyboardModifiers modifiers;
        QWidget* lands;
    };
    // One chain: each step starts where the one before it landed. Four Tabs go once round from the
    // grid and four Shift+Tabs go back the same way, so one wrong landing upsets the steps after
    // it.
    const Step steps[] = {
        {Qt::NoModifier, parts.saveCsvButton},    {Qt::NoModifier, parts.directSendButton},
        {Qt::NoModifier, parts.browserPane},      {Qt::NoModifier, parts.observationGrid},
        {Qt::ShiftModifier, parts.browserPane},   {Qt::ShiftModifier, parts.directSendButton},
        {Qt::ShiftModifier, parts.saveCsvButton}, {Qt::ShiftModifier, parts.observationGrid},
    };
    for (const Step& step : steps) {
        const QWidget* from = focusedControl();
        // The key goes to the widget that has the focus, which for the pane is not the control
        // itself. The engine may pass a Tab on later, hence the wait.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, step.modifiers);
        EXPECT_TRUE(test::WaitFor([&] { return focusedControl() == step.lands; }, 5000))
            << (step.modifiers ? "Shift+Tab" : "Tab") << " from " << from->metaObject()->className() << " went to "
            << (focusedControl() ? focusedControl()->metaObject()->className() : "nothing");
    }
}

TEST_F(MainWindowTest, HistoryPathLabelShowsThePathAsItIs)
{
    // The window is a temporary that lives until the end of this statement, long enough for its
    // label to be read.
    EXPECT_EQ(test::PartsOf(*startWith("")).historyPathLabel->text().toStdString(), folder.path() + "/history.dat");
    // A relative name goes under the station's folder, and its backslash becomes a slash. The
    // accent, the spaces and the "&" must come through unchanged.
    const auto window = startWith("[serveur]\nfichier=Relev\xC3\xA9s & co\\station.dat\n");
    const test::WindowParts parts = test::PartsOf(*window);
    EXPECT_EQ(parts.historyPathLabel->text(),
              QString::fromStdString(folder.path() + "/Relev\xC3\xA9s & co/station.dat"));
    // By default a QLabel guesses whether its text is markup, so a path that looked like some
    // would be shown altered.
    EXPECT_EQ(parts.historyPathLabel->textFormat(), Qt::PlainText);
}

TEST(BrowserEngine, AsRootItMustBeToldToRunWithoutItsSandbox)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the engine refuses its sandbox as root only";
    // qgetenv gives a null array for a variable that is not set, as opposed to one set to nothing,
    // so each goes back to exactly what it was.
    const auto restore = [](const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    const QByteArray disabled = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Later tests in this process start the engine with the same variables, so they are put back
    // even if a check throws.
    const auto restoreBoth = qScopeGuard([&] {
        restore("QTWEBENGINE_DISABLE_SANDBOX", disabled);
        restore("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    });
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    EXPECT_FALSE(BrowserEngineStartProblem().isEmpty());
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    EXPECT_TRUE(BrowserEngineStartProblem().isEmpty());
    // Cleared before the other is set, to show that either variable is enough by itself.
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    EXPECT_TRUE(BrowserEngineStartProblem().isEmpty());
}

TEST_F(MainWindowTest, ATickLoadsTheHistoryIntoTheGrid)
{
    WriteHistoryFile(folder.file("history.dat"), RealisticHistory(300));
    const auto window = startWith("");
    const test::WindowParts parts = test::PartsOf(*window);
    parts.relay->tick();
    const QAbstractItemModel& model = *parts.observationGrid->model();
    ASSERT_EQ(model.rowCount(), 300);
    ObservationTable table;  // what the file holds, loaded apart from the window
    // The separators change the text of the cells, so they must be the ones the window uses.
    table.load(folder.file("history.dat"), {',', '/'});
    for (const int row : {0, 150, 299}) {
        for (int column = 0; column < 10; ++column) {
            // The model has neither the table's heading row nor its blank first column: its cell
            // (0, 0) is the table's (1, 1), and row 299 is the last of the 300.
            EXPECT_EQ(model.data(model.index(row, column)).toString().toStdString(),
                      FromWindows1252(table.cell(column + 1, row + 1)).toStdString());
        }
    }
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Pression");
    EXPECT_EQ(parts.observationGrid->columnWidth(0), 171) << "the date column keeps its width after a load";
}

TEST_F(MainWindowTest, ATicksErrorBoxLeavesTheKeyboardWithTheProgramInUse)
{
    const auto window = startWith("");
    // The window takes the focus first, so the other program has to win it from a window that
    // really had it.
    ASSERT_TRUE(test::Activate(window->window()));
    QProcess elsewhere;  // another program, which the person is typing in
    elsewhere.start(QStringLiteral("xmessage"), {"-title", "ailleurs", "Texte en cours"});
    ASSERT_TRUE(elsewhere.waitForStarted());
    // Ends the other program on the early returns of the ASSERT lines too; its window would
    // otherwise keep the focus in later tests.
    const auto killElsewhere = qScopeGuard([&] {
        elsewhere.kill();
        elsewhere.waitForFinished();
    });
    // Waits for the window to appear and then gives it the focus. The check after it confirms the
    // result, as the command's own exit code is not looked at.
    QProcess::execute(QStringLiteral("xdotool"), {"search", "--sync", "--name", "^ailleurs$", "windowfocus", "--sync"});
    ASSERT_TRUE(test::WaitFor([] { return test::FocusedWindowName() == "ailleurs"; }, 5000));

    // Leaves the box unanswered, so that it is still on the display when the focus is read.
    test::ErrorBoxWatcher user(test::ErrorBoxWatcher::NobodyThere);
    test::PartsOf(*window).relay->tick();  // no history file
    ASSERT_TRUE(test::WaitFor([&] { return !user.texts.empty(); }, 5000));
    // On the display: whatever it asked of the keyboard was asked by then.
    const QWidgetList shown = QApplication::topLevelWidgets();
    const auto box = std::ranges::find_if(shown, [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; });
    ASSERT_NE(box, shown.end());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(*box));
    EXPECT_EQ(test::FocusedWindowName(), "ailleurs") << "the box took the keyboard";
    // Shows that the focus was read while the box was open, and that the tick opened no second
    // one.
    EXPECT_EQ(test::ErrorBoxWatcher::openNow(), 1);
}

class SaveCommandTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // A save moves the process's current folder, so the one in use before the test is kept for
        // TearDown.
        startFolder = QDir::currentPath();
        WriteHistoryFile(folder.file("history.dat"), {test::ExampleRecord()});
        window = startWith("");
        test::PartsOf(*window).relay->tick();
    }
    // Runs after a failed ASSERT as well. By then a test's own temporary folders are gone, and the
    // next test would start in a folder that no longer exists.
    void TearDown() override { QDir::setCurrent(startFolder); }

    // Clicks the save button and answers the dialog it opens.
    void saveAnswering(const test::FileDialogUser::Answer& answer)
    {
        // Made before the click, so that it is already waiting when the dialog opens.
        const test::FileDialogUser user(answer);
        test::PartsOf(*window).saveCsvButton->click();
        // Inside a helper an ASSERT leaves the helper alone; the calling test goes on with its
        // next line.
        ASSERT_TRUE(user.answered()) << "no save dialog opened";
    }

    // The whole expected export: the heading line and the one example record.
    const std::string Csv = std::string(test::CsvHeaderLine) + std::string(test::ExampleCsvLine);
    QString startFolder;
    std::unique_ptr<WindowProgram> window;
};

TEST_F(SaveCommandTest, DialogProposesTheNameAndOverwritesWithoutAsking)
{
    test::TempFolder current;
    // The proposed name is built on the current folder, so the test moves there first. The older
    // file in it makes the save an overwrite.
    QDir::setCurrent(QString::fromStdString(current.path()));
    test::WriteFileBytes(current.file("_donnees.csv"), "an older export");
    test::ErrorBoxWatcher user(50);  // answers "No" to any question
    QStringList proposed, filters, buttons;
    // confirmsOverwrite starts at the value that fails, so a dialog that never opened cannot pass
    // that check.
    bool confirmsOverwrite = true, stillOpen = false;
    saveAnswering([&](QFileDialog& dialog) {
        // The "&" that marks a button's shortcut key is taken out, to compare the words alone.
        for (const QPushButton* button : dialog.findChildren<QPushButton*>())
            buttons.append(button->text().remove(u'&'));
        proposed = dialog.selectedFiles();
        filters = dialog.nameFilters();
        confirmsOverwrite = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
        test::FileDialogUser::Confirm(dialog);  // a question before overwriting would open here
        stillOpen = dialog.isVisible();
        // A dialog that a confirmation did not close is dismissed here, so the test fails on
        // stillOpen instead of waiting on it.
        if (stillOpen)
            dialog.reject();
    });
    EXPECT_EQ(proposed, QStringList{QString::fromStdString(current.file("_donnees.csv"))});
    EXPECT_EQ(filters, QStringList{"*.csv"});
    EXPECT_TRUE(buttons.contains("Enregistrer") && buttons.contains("Annuler"))
        << "Qt's own texts follow the user's language: " << buttons.join(", ").toStdString();
    EXPECT_FALSE(confirmsOverwrite);
    EXPECT_FALSE(stillOpen);
    // The message is built only when the check fails, that is, when there is a first text to show.
    EXPECT_TRUE(user.texts.empty()) << user.texts.front().toStdString();
    EXPECT_EQ(test::ReadFileBytes(current.file("_donnees.csv")), Csv);
}

TEST_F(SaveCommandTest, SpaceOrEnterOnTheFocusedButtonOpensTheDialog)
{
    ASSERT_TRUE(test::Activate(window->window()));
    // Space and the two Enter keys reach a button as three different keys. Each round sets the
    // focus again, since a dialog has opened and closed in between.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        test::PartsOf(*window).saveCsvButton->setFocus(Qt::TabFocusReason);
        const test::FileDialogUser user(test::FileDialogUser::Cancel());
        QTest::keyClick(test::PartsOf(*window).saveCsvButton, key);
        EXPECT_TRUE(user.answered()) << "key " << key;
    }
}

TEST_F(SaveCommandTest, WritesTheChosenFileAndMovesTheCurrentFolder)
{
    test::TempFolder target;
    // A name with an accent and no extension, to show that it reaches the disk byte for byte.
    saveAnswering(test::FileDialogUser::Choose(QString::fromStdString(target.file("relev\xC3\xA9s"))));
    EXPECT_EQ(test::ReadFileBytes(target.file("relev\xC3\xA9s")), Csv) << "no extension is added";
    EXPECT_EQ(QDir::currentPath().toStdString(), target.path());

    // Moved back first: after the save above, a cancelled dialog that changed the folder to the
    // same place would go unseen.
    QDir::setCurrent(startFolder);
    saveAnswering(test::FileDialogUser::Cancel());
    EXPECT_EQ(QDir::currentPath(), startFolder);

    // A folder gone by the time the file is written: the save says so, and
    // the direct send keeps writing where it did.
    const test::ErrorBoxWatcher user(50);
    // Calls the save directly, without a dialog, with a folder that was never made.
    test::PartsOf(*window).relay->saveCsv(QString::fromStdString(target.file("gone/_donnees.csv")));
    // Comparing the whole list also demands that exactly one box was shown.
    EXPECT_EQ(user.texts, std::vector<QString>{"Nom de fichier incorrect."}) << "a missing folder is a bad path";
    EXPECT_EQ(QDir::currentPath(), startFolder);
}

}  // namespace
}  // namespace ventorel
