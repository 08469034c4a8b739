// The real window, the real browser engine and the receiving server on 127.0.0.1.
#include "app/main_window.h"
#include "app/web_browser.h"
#include "scripts/history_generator.h"
#include "support/demo_server.h"
#include "support/error_box_watcher.h"
#include "support/records.h"
#include "support/test_files.h"
#include "upload/post_form.h"

#include <QDir>
#include <filesystem>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace ventorel {
namespace {

constexpr int Patience = 20000;  // ms; the browser engine's first start is slow
const std::string ExampleBody = "da=2004%2F05%2F17+%E0++14h05+&he=&pr=1013%2C2&t=12%2C4&hu=65&v=3%2C2&di=NNE&pl=0%2C3";
const std::string ExampleLine = "2004/05/17 \xE0  14h05 ;1013,2;3,2;NNE;0,3;21,5;12,4;45;65;;\r\n";

TEST(FormPostRequest, PostsTheExactBytesWithTheFormHeader)
{
    const std::string body = "code=s%E9same\xE9";
    const QWebEngineHttpRequest request = FormPostRequest("http://127.0.0.1:9/import/import.php", body);
    EXPECT_EQ(request.method(), QWebEngineHttpRequest::Post);
    EXPECT_EQ(request.url(), QUrl("http://127.0.0.1:9/import/import.php"));
    EXPECT_EQ(request.postData().toStdString(), body);
    EXPECT_EQ(request.headers(), QList<QByteArray>{"Content-Type"});
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
}

class UploadEndToEndTest : public testing::Test {
protected:
    void SetUp() override { startFolder = QDir::currentPath(); }
    void TearDown() override { QDir::setCurrent(startFolder); }

    std::unique_ptr<TForm1> start(const std::string& importCode = "")
    {
        test::WriteFileBytes(program.file("ventorel.ini"), "[serveur]\r\nadresse=" + server.address() +
                                                               "\r\nfichier=history.dat\r\ncodeimport=" +
                                                               importCode + "\r\n");
        auto form = std::make_unique<TForm1>(program.path() + "/");
        form->show();
        return form;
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
    const auto form = start();
    ASSERT_TRUE(server.waitForRequests(1, Patience));
    EXPECT_GE(clock.elapsed(), 900);

    const auto request = server.requests().front();
    EXPECT_EQ(request.path, "/import/index.php");
    EXPECT_EQ(request.headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.body, ExampleBody);
    EXPECT_EQ(form->Timer1->interval(), 1'200'000);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->WebBrowser1->title() == u"Relev\u00E9 re\u00E7u"; }, Patience))
        << "the pane shows the server's reply";
}

TEST_F(UploadEndToEndTest, DirectSendWritesTheDataRowsThenPostsTheAccessWord)
{
    writeHistory();
    const auto form = start("s\xE9same & co");
    ASSERT_TRUE(server.waitForRequests(1, Patience));
    test::TempFolder current;
    QDir::setCurrent(QString::fromStdString(current.path()));

    form->Button2->click();
    EXPECT_EQ(test::ReadFileBytes(current.file("_donnes.csv")), ExampleLine);
    ASSERT_TRUE(server.waitForRequests(2, Patience));
    const auto request = server.requests().back();
    EXPECT_EQ(request.path, "/import/import.php");
    EXPECT_EQ(request.headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.body, "code=s%E9same+%26+co");
}

TEST_F(UploadEndToEndTest, DirectSendAfterASaveWritesIntoTheSavedFolder)
{
    writeHistory();
    const auto form = start();
    ASSERT_TRUE(server.waitForRequests(1, Patience));
    test::TempFolder chosen;
    form->askSaveFileName = [&] { return QString::fromStdString(chosen.file("releves.csv")); };
    form->Button1->click();
    form->Button2->click();
    EXPECT_EQ(test::ReadFileBytes(chosen.file("_donnes.csv")), ExampleLine);
    ASSERT_TRUE(server.waitForRequests(2, Patience));
    EXPECT_EQ(server.requests().back().body, "code=");
}

TEST_F(UploadEndToEndTest, FailedDirectSendPostsNothing)
{
    writeHistory();
    const auto form = start();
    ASSERT_TRUE(server.waitForRequests(1, Patience));
    test::TempFolder current;
    QDir::setCurrent(QString::fromStdString(current.path()));
    std::filesystem::create_directory(current.file("_donnes.csv"));  // a folder of that name blocks the file

    test::ErrorBoxWatcher user(100);
    form->Button2->click();
    ASSERT_EQ(user.texts.size(), 1u);
    EXPECT_EQ(user.texts.front(), u"Acc\u00E8s au fichier refus\u00E9.");
    QTest::qWait(1000);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(UploadEndToEndTest, MissingHistoryShowsOneBoxAtATimeUntilTheFileAppears)
{
    test::ErrorBoxWatcher user(1500);  // ticks fall due while each box is open
    const auto form = start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return user.texts.size() >= 3; }, Patience));
    for (const QString& text : user.texts)
        EXPECT_EQ(text, "Fichier introuvable.");
    EXPECT_EQ(user.titles.front(), QFileInfo(QCoreApplication::applicationFilePath()).fileName().section('.', 0, 0));
    EXPECT_EQ(user.mostOpenAtOnce, 1);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(form->Timer1->interval(), 1000);

    writeHistory();
    ASSERT_TRUE(server.waitForRequests(1, Patience));
    EXPECT_EQ(server.requests().front().body, ExampleBody);
    EXPECT_EQ(form->Timer1->interval(), 1'200'000);
}

}  // namespace
}  // namespace ventorel
