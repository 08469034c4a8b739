// Widgets without the browser engine: they also run under the sanitizers.
#include "app/error_box.h"
#include "app/observation_grid.h"
#include "base/file_error.h"
#include "station/observation_model.h"
#include "station/observation_table.h"
#include "support/error_box_watcher.h"
#include "support/failing_disk.h"
#include "support/records.h"
#include "support/test_files.h"
#include "support/wait_for.h"
#include "support/window_focus.h"
#include "tools/history_generator.h"
#include "tools/history_writer.h"

#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace ventorel {
namespace {

TEST(ObservationGrid, LooksLikeTheStationGridBeforeAndAfterALoad)
{
    ObservationModel model;
    QTableView grid;
    grid.setModel(&model);
    SetUpObservationGrid(grid);
    grid.resize(896, 218);
    grid.show();

    test::TempFolder folder;
    // The order matters: the unloaded state comes first, and SetUpObservationGrid is not called
    // again after the load, so the sizes it set have to survive the reload.
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "after a load" : "before the first load");
        if (loaded) {
            WriteHistoryFile(folder.file("history.dat"), RealisticHistory(2000));
            model.reload(folder.file("history.dat"), {',', '/'});
        }
        EXPECT_EQ(grid.model()->rowCount(), loaded ? 2000 : 4);  // the first row is the headings
        EXPECT_EQ(grid.model()->columnCount(), 10);
        EXPECT_EQ(grid.verticalHeader()->width(), 64);
        EXPECT_EQ(grid.horizontalHeader()->height(), 24);
        EXPECT_EQ(grid.columnWidth(0), 171);
        // Row header 64, first column 171 and nine columns of 64 add up to 811 pixels, which fits
        // in the width of 896.
        for (int column = 1; column < 10; ++column)
            EXPECT_EQ(grid.columnWidth(column), 64);
        EXPECT_EQ(grid.rowHeight(0), 24);
        EXPECT_EQ(grid.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    }
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid.selectionMode(), QAbstractItemView::ContiguousSelection);
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectItems);
    EXPECT_TRUE(grid.showGrid());
}

// The grid as the window sets it up, on a model of its own.
class GridTest : public testing::Test {
protected:
    // The model goes in before the set-up because setModel gives the view its columns and its
    // selection model; a later call would replace that selection model.
    GridTest()
    {
        grid.setModel(&model);
        SetUpObservationGrid(grid);
        grid.resize(896, 218);
        grid.show();
    }
    // Throws FileError if the reload fails. The decimal comma chosen here is the one the copied
    // text shows.
    void load(const std::vector<HistoryRecord>& records)
    {
        WriteHistoryFile(folder.file("history.dat"), records);
        model.reload(folder.file("history.dat"), {',', '/'});
    }
    // A point just inside the viewport's corner, so a row that is partly scrolled out still counts
    // as the top one.
    QModelIndex topLeftShown() const { return grid.indexAt(QPoint(1, 1)); }
    QString copied()
    {
        // Cleared first, so a copy that does nothing gives empty text and not the result of the
        // copy before.
        QApplication::clipboard()->clear();
        QTest::keySequence(&grid, QKeySequence::Copy);
        return QApplication::clipboard()->text();
    }

    // The order counts: members are destroyed from last to first, so the grid goes before the
    // model it shows.
    test::TempFolder folder;
    ObservationModel model;
    QTableView grid;
};

TEST_F(GridTest, EveryReloadGoesBackToTheFirstRowInTheSameColumn)
{
    load(RealisticHistory(2000));
    grid.scrollToBottom();  // scrolled, no cell chosen
    // Shows that the scroll took effect; otherwise row 0 after the reload would prove nothing.
    // About eight rows of 24 pixels fit, so the top row is near 1992.
    ASSERT_GT(topLeftShown().row(), 1980);
    load(RealisticHistory(2010, 5));
    EXPECT_EQ(topLeftShown().row(), 0);
    // With no cell chosen before, the reload must not choose one.
    EXPECT_FALSE(grid.currentIndex().isValid());

    // The station appended records: the rows are only added, and the view goes back all the same.
    auto grown = RealisticHistory(2010, 5);
    const auto appended = RealisticHistory(10, 6);
    grown.insert(grown.end(), appended.begin(), appended.end());
    grid.scrollToBottom();
    grid.setCurrentIndex(model.index(2005, 2));
    ASSERT_GT(topLeftShown().row(), 1980);
    load(grown);
    EXPECT_EQ(topLeftShown().row(), 0);
    EXPECT_EQ(grid.currentIndex(), model.index(0, 2));
    EXPECT_EQ(grid.selectionModel()->selectedIndexes(), QModelIndexList{model.index(0, 2)});

    grid.scrollToBottom();
    grid.setCurrentIndex(model.index(1990, 3));
    // Adds a block of six rows by two columns to the selection, to show that a reload leaves only
    // the current cell selected.
    grid.selectionModel()->select(QItemSelection(model.index(1985, 2), model.index(1990, 3)),
                                  QItemSelectionModel::Select);
    ASSERT_GT(topLeftShown().row(), 1980);

    // This time the table shrinks, from 2020 rows to 2010.
    load(RealisticHistory(2010, 5));
    EXPECT_EQ(topLeftShown().row(), 0);
    EXPECT_EQ(grid.currentIndex(), model.index(0, 3));
    EXPECT_EQ(grid.selectionModel()->selectedIndexes(), QModelIndexList{model.index(0, 3)});

    // The arrow key starts from the current cell, not from the rows in view, so scrolling alone
    // would not be enough: with the current cell still at 1990 it would go to 1991.
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.currentIndex(), model.index(1, 3)) << "the first arrow key moves one row";
}

TEST_F(GridTest, AFailedReloadLeavesTheViewAsItIs)
{
    load(RealisticHistory(2000));
    grid.scrollToBottom();
    grid.setCurrentIndex(model.index(1990, 3));
    const QModelIndex shown = topLeftShown();
    for (const std::string& bytes : {std::string(), std::string(20, 'x')}) {  // empty, then cut below a record
        test::WriteFileBytes(folder.file("history.dat"), bytes);
        EXPECT_THROW(model.reload(folder.file("history.dat"), {',', '/'}), FileError);
        EXPECT_EQ(topLeftShown(), shown);
        EXPECT_EQ(grid.currentIndex(), model.index(1990, 3));
    }
    // Records appended, then the disk fails among them: no row changed, so the view stays too.
    auto grown = RealisticHistory(2000);
    const auto appended = RealisticHistory(50, 3);
    grown.insert(grown.end(), appended.begin(), appended.end());
    // The file was last left cut short, so a good one is loaded again. That load sends the view to
    // the top, hence the second scroll and choice.
    load(RealisticHistory(2000));
    grid.scrollToBottom();
    grid.setCurrentIndex(model.index(1990, 3));
    const QModelIndex shownBeforeTheFailure = topLeftShown();
    WriteHistoryFile(folder.file("history.dat"), grown);
    {
        // Reads fail from record 2020 on: the 2000 known records and 20 of the 50 new ones come
        // before the error, and none of those 20 may show. The block limits the failure to this
        // one reload.
        const test::FailingReads disk(folder.file("history.dat"), 2020 * HistoryRecordSize, EIO);
        EXPECT_THROW(model.reload(folder.file("history.dat"), {',', '/'}), FileError);
    }
    EXPECT_EQ(topLeftShown(), shownBeforeTheFailure);
    EXPECT_EQ(grid.currentIndex(), model.index(1990, 3));
}

TEST_F(GridTest, CopyGivesTheSelectedBlockAsTabSeparatedLines)
{
    load({test::ExampleRecord(), test::WithRain(0.5f), test::WithRain(0.8f)});
    grid.setCurrentIndex(model.index(0, 3));
    grid.selectionModel()->select(QItemSelection(model.index(0, 3), model.index(2, 5)),
                                  QItemSelectionModel::ClearAndSelect);
    // Tabs stand between cells and line breaks between rows, with none after the last row. The
    // rain column shows the rises: 0,3 for the first total, then 0.5 - 0.3 and 0.8 - 0.5.
    EXPECT_EQ(copied(), "NNE\t0,3\t21,5\nNNE\t0,2\t21,5\nNNE\t0,3\t21,5");

    grid.setCurrentIndex(model.index(0, 0));  // one cell, as a click leaves it
    // The trailing space belongs to the cell and is copied with it.
    EXPECT_EQ(copied(), u"2004/05/17 \u00E0  14h05 ");

    grid.setCurrentIndex(model.index(1, 1));
    grid.selectionModel()->clearSelection();  // a current cell alone, as Tab into a fresh grid may leave it
    // With nothing selected, the copy falls back to the current cell.
    EXPECT_EQ(copied(), "1013,2");
}

// The grid in a window beside a button, as the window sets them, with ten rows.
class GridInAWindowTest : public GridTest {
protected:
    void SetUp() override
    {
        // Changing the parent hides a widget, so this comes before window.show(), which shows the
        // grid along with the window.
        grid.setParent(&window);
        button = new QPushButton(QStringLiteral("suivant"), &window);
        window.show();
        // A widget only has the focus in an active window, and the tests below wait for
        // hasFocus().
        ASSERT_TRUE(test::Activate(window));
        load(RealisticHistory(10));
    }
    // The grid is a member of the base class and outlives `window`. Left as a child, it would be
    // deleted by the window's destructor although it is not on the heap. The button is on the heap
    // and is left to the window.
    void TearDown() override { grid.setParent(nullptr); }

    QWidget window;
    QPushButton* button = nullptr;
};

TEST_F(GridInAWindowTest, TheCurrentCellIsMarkedWhileTheGridHasTheFocus)
{
    grid.setCurrentIndex(model.index(2, 1));
    grid.selectionModel()->clearSelection();  // as Tab into a freshly loaded grid leaves it
    const auto currentCell = [&] { return grid.viewport()->grab(grid.visualRect(model.index(2, 1))).toImage(); };

    grid.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(test::WaitFor([&] { return grid.hasFocus(); }));
    const QImage focused = currentCell();
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(test::WaitFor([&] { return !grid.hasFocus(); }));
    const QImage unfocused = currentCell();
    // A frame in the selection's colour, as bold as the grid's lines or more.
    const auto framePixels = [&](const QImage& cell) {
        const QRgb highlight = grid.palette().color(QPalette::Active, QPalette::Highlight).rgb();
        int count = 0;
        for (int y = 0; y < cell.height(); ++y) {
            for (int x = 0; x < cell.width(); ++x)
                count += cell.pixel(x, y) == highlight;
        }
        return count;
    };
    // A frame one pixel wide has 2 * (width + height) - 4 pixels, so this bound asks for slightly
    // more than that. At 60 by 20 it is 160 against 156.
    EXPECT_GE(framePixels(focused), 2 * (focused.width() + focused.height()));
    EXPECT_EQ(framePixels(unfocused), 0);
}

TEST_F(GridInAWindowTest, AClickedCellLooksDifferentWithAndWithoutTheFocus)
{
    const QRect cell = grid.visualRect(model.index(3, 2));
    // Sent to the viewport because visualRect gives viewport coordinates and the cells receive
    // their mouse events there.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(test::WaitFor([&] { return grid.hasFocus(); }));
    ASSERT_TRUE(grid.selectionModel()->isSelected(model.index(3, 2)));
    const auto look = [&] {
        test::RunEventsFor(50);  // the repaint
        return grid.viewport()->grab(cell).toImage();
    };
    const QImage focused = look();
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(test::WaitFor([&] { return !grid.hasFocus(); }));
    const QImage unfocused = look();
    EXPECT_NE(focused, unfocused) << "the focus does not show on a selected cell";
    // Taken two pixels below the top edge, where the background is expected and not the text. The
    // window is still active here; only the focus has moved to the button.
    const QColor middle = unfocused.pixelColor(unfocused.width() / 2, 2);
    EXPECT_EQ(middle, grid.palette().color(QPalette::Inactive, QPalette::Highlight)) << "the inactive selection";
    grid.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(test::WaitFor([&] { return grid.hasFocus(); }));
    EXPECT_EQ(look(), focused) << "and back";
}

TEST_F(GridInAWindowTest, TabLeavesTheGridInsteadOfMovingBetweenCells)
{
    grid.setFocus();
    grid.setCurrentIndex(model.index(0, 0));
    // By default a QTableView uses Tab to step through its cells, which would keep keyboard users
    // inside the grid.
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), button);
    EXPECT_EQ(grid.currentIndex(), model.index(0, 0));
}

TEST(ErrorBox, ShowsTheMessageWithTheStopIconAndWaitsForOk)
{
    // The watcher has to exist before ShowErrorBox, which does not return until the box is closed.
    test::ErrorBoxWatcher user(50);
    ShowErrorBox(nullptr, FileError(FileErrorCode::AccessDenied).what());
    ASSERT_EQ(user.texts.size(), 1u);
    EXPECT_EQ(user.texts.front(), u"Acc\u00E8s au fichier refus\u00E9.");
    EXPECT_EQ(user.titles.front(), "ventorel_widget_tests");
    EXPECT_EQ(user.icons.front(), QMessageBox::Critical);
    EXPECT_EQ(user.buttons.front(), QMessageBox::Ok);

    ShowErrorBox(nullptr, HistoryTooLargeError().what());
    ASSERT_EQ(user.texts.size(), 2u);
    EXPECT_EQ(user.texts.back(), "Fichier d'historique trop volumineux : plus de 20000000 enregistrements.");
}

}  // namespace
}  // namespace ventorel
