#include "app/browser_engine.h"
#include "app/main_window.h"
#include "app/windows1252.h"
#include "app/web_browser.h"
#include "scripts/history_generator.h"
#include "support/records.h"
#include "support/test_files.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

namespace ventorel {
namespace {

class MainWindowTest : public testing::Test {
protected:
    std::unique_ptr<TForm1> startWith(const std::string& ini)
    {
        if (!ini.empty())
            test::WriteFileBytes(folder.file("ventorel.ini"), ini);
        auto form = std::make_unique<TForm1>(folder.path() + "/");
        form->Timer1->stop();  // these tests look at the window, not at its uploads
        form->show();
        return form;
    }
    test::TempFolder folder;
};

TEST_F(MainWindowTest, PlacesEveryControlWithItsCaption)
{
    const auto form = startWith("");
    EXPECT_EQ(form->windowTitle(), "Form1");
    EXPECT_EQ(form->geometry(), QRect(265, 180, 896, 466)) << "the client area";
    struct Control {
        QWidget* widget;
        QRect geometry;
    };
    for (const auto& [widget, geometry] : {Control{form->Button1, {136, 40, 233, 25}},
                                           Control{form->Button2, {128, 80, 241, 25}},
                                           Control{form->WebBrowser1, {432, 8, 401, 233}},
                                           Control{form->StringGrid1, {0, 248, 896, 218}}}) {
        EXPECT_EQ(widget->geometry(), geometry) << widget->metaObject()->className();
    }
    for (const QLabel* label : {form->Label2, form->Label1}) {
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        EXPECT_GE(label->height(), 13);
    }
    EXPECT_EQ(form->Label2->pos(), QPoint(120, 136));
    EXPECT_EQ(form->Label1->pos(), QPoint(160, 136));
    EXPECT_EQ(form->Label2->text(), "Fichier");
    EXPECT_EQ(form->Button1->text(), "Sauvegarde fichier csv sur le disque dur ");
    EXPECT_EQ(form->Button2->text(), "Envoi direct fichier _donnees.csv vers Serveur");
    EXPECT_TRUE(form->WebBrowser1->url().isEmpty());
}

TEST_F(MainWindowTest, GridKeepsItsHeightAndFollowsTheWidth)
{
    const auto form = startWith("");
    form->resize(1200, 700);
    EXPECT_EQ(form->StringGrid1->geometry(), QRect(0, 700 - 218, 1200, 218));
}

TEST_F(MainWindowTest, TabOrderRunsFromThePaneToTheGridAndTheButtons)
{
    const auto form = startWith("");
    const QList<QWidget*> controls{form->WebBrowser1, form->StringGrid1, form->Button1, form->Button2};
    QList<QWidget*> order;
    for (QWidget* w = form->WebBrowser1; order.size() < controls.size(); w = w->nextInFocusChain()) {
        if (controls.contains(w) && !order.contains(w))
            order.append(w);
    }
    EXPECT_EQ(order, controls);
}

TEST_F(MainWindowTest, Label1ShowsTheHistoryPathAsItIs)
{
    EXPECT_EQ(startWith("")->Label1->text().toStdString(), folder.path() + "/history.dat");
    const auto form = startWith("[serveur]\nfichier=Relev\xC3\xA9s & co\\station.dat\n");
    EXPECT_EQ(form->Label1->text(), QString::fromStdString(folder.path() + "/Relev\xC3\xA9s & co/station.dat"));
    EXPECT_EQ(form->Label1->textFormat(), Qt::PlainText);
}

TEST(BrowserEngine, AsRootItMustBeToldToRunWithoutItsSandbox)
{
    const QByteArray disabled = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    EXPECT_EQ(BrowserEngineStartProblem().isEmpty(), ::geteuid() != 0);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    EXPECT_TRUE(BrowserEngineStartProblem().isEmpty());
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    EXPECT_TRUE(BrowserEngineStartProblem().isEmpty());
    if (disabled.isNull())
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    else
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", disabled);
}

TEST_F(MainWindowTest, UploadTimerStartsAtOneSecond)
{
    auto form = std::make_unique<TForm1>(folder.path() + "/");
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 1000);
}

TEST_F(MainWindowTest, ATickLoadsTheHistoryIntoTheGrid)
{
    WriteHistoryFile(folder.file("history.dat"), RealisticHistory(300));
    const auto form = startWith("");
    form->Timer1Timer();
    const QAbstractItemModel& model = *form->StringGrid1->model();
    ASSERT_EQ(model.rowCount(), 300);
    const ObservationTable& table = form->observations().table();
    for (const int row : {0, 150, 299}) {
        for (int column = 0; column < 10; ++column) {
            EXPECT_EQ(model.data(model.index(row, column)).toString().toStdString(),
                      FromWindows1252(table.cell(column + 1, row + 1)).toStdString());
        }
    }
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Pression");
    EXPECT_EQ(form->StringGrid1->columnWidth(0), 171) << "the date column keeps its width after a load";
}

TEST_F(MainWindowTest, SaveWritesTheChosenFileAndMovesTheCurrentFolder)
{
    const QString startFolder = QDir::currentPath();
    WriteHistoryFile(folder.file("history.dat"), {test::ExampleRecord()});
    const auto form = startWith("");
    form->Timer1Timer();
    test::TempFolder target;
    form->askSaveFileName = [&] { return QString::fromStdString(target.file("relev\xC3\xA9s")); };
    form->Button1->click();
    const std::string expected = "Date;Pression;Vitesse Vent;Direction;Pluviom\xE9trie;Temp Interieur;"
                                 "Temp exterieur;Humidit\xE9 Interieure;Humidit\xE9 exterieure;;\r\n"
                                 "2004/05/17 \xE0  14h05 ;1013";
    EXPECT_TRUE(test::ReadFileBytes(target.file("relev\xC3\xA9s")).starts_with(expected));
    EXPECT_EQ(QDir::currentPath().toStdString(), target.path());

    form->askSaveFileName = [] { return QString(); };  // the user cancels
    QDir::setCurrent(startFolder);
    form->Button1->click();
    EXPECT_EQ(QDir::currentPath(), startFolder);
}

}  // namespace
}  // namespace ventorel
