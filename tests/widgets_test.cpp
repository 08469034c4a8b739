// Widgets without the browser engine: they also run under the sanitizers.
#include "app/error_box.h"
#include "app/observation_grid.h"
#include "app/upload_timer.h"
#include "base/file_error.h"
#include "station/load_history.h"
#include "station/observation_model.h"
#include "support/error_box_watcher.h"
#include "support/test_files.h"
#include "tools/history_generator.h"
#include "tools/history_writer.h"

#include <QHeaderView>
#include <QMessageBox>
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

TEST(ErrorBox, AnEventThatThrowsEndsThereAndShowsTheMessage)
{
    test::ErrorBoxWatcher user(50);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QTimer::singleShot(20, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            icon = box->icon();
            buttons = box->standardButtons();
        }
    });
    std::vector<std::string> done;
    RunShowingErrors(nullptr, [&] {
        done.push_back("opened");
        throw FileError(FileErrorCode::AccessDenied);
        done.push_back("written");
    });
    EXPECT_EQ(done, std::vector<std::string>{"opened"});
    ASSERT_EQ(user.texts.size(), 1u);
    EXPECT_EQ(user.texts.front(), u"Acc\u00E8s au fichier refus\u00E9.");
    EXPECT_EQ(user.titles.front(), "ventorel_widget_tests");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::Ok);

    RunShowingErrors(nullptr, [] { throw HistoryTooLargeError(); });
    ASSERT_EQ(user.texts.size(), 2u) << "every error of an event is shown, not only file errors";
    EXPECT_EQ(user.texts.back(), "Fichier d'historique trop volumineux : plus de 20000000 enregistrements.");
}

TEST(UploadTimer, SettingTheSameIntervalKeepsThePeriodRunning)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);  // counts in milliseconds, so a restart shows
    timer.start(RunningUploadInterval);
    QTest::qWait(100);
    const int remaining = timer.remainingTime();
    ASSERT_LT(remaining, RunningUploadInterval - 50);
    SetIntervalKeepingPeriod(timer, RunningUploadInterval);
    EXPECT_LE(timer.remainingTime(), remaining) << "the period restarted";

    SetIntervalKeepingPeriod(timer, StartingUploadInterval);
    EXPECT_EQ(timer.interval(), StartingUploadInterval);
    EXPECT_LE(timer.remainingTime(), StartingUploadInterval) << "the new interval was not applied";
    EXPECT_TRUE(timer.isActive());
}

}  // namespace
}  // namespace ventorel
