// The packaged window program's first start, with no station yet: the
// owner's answers to its dialogs, given here, write the station's
// ventorel.ini and its menu entry; that entry then starts the program for
// that station, which relays it.
#include "app/station_choice.h"
#include "support/demo_server.h"
#include "support/file_dialog_user.h"
#include "support/records.h"
#include "support/test_files.h"
#include "support/wait_for.h"
#include "tools/history_writer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace ventorel {
namespace {

// Plays the user in front of the next modal dialog of type T that shows.
template <typename T>
class NextDialogUser : public QObject {
public:
    explicit NextDialogUser(std::function<void(T&)> answer) : answer_(std::move(answer))
    {
        connect(&poll_, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll_.stop();
            answer_(*dialog);
        });
        poll_.start(10);
    }

private:
    std::function<void(T&)> answer_;
    QTimer poll_;
};

class FirstStartTest : public testing::Test {
protected:
    test::TempFolder station, home;
    const test::ScopedVariable menus{"XDG_DATA_HOME", home.file("share").c_str()};
    const test::ScopedVariable logins{"XDG_CONFIG_HOME", home.file("config").c_str()};
    const QString enable = QStringLiteral(VENTOREL_SOURCE_DIR "/dist/package/ventorel-enable");
};

TEST_F(FirstStartTest, TheOwnersAnswersWriteTheSettingsAndAMenuEntryThatRelaysTheStation)
{
    test::DemoServer server;
    WriteHistoryFile(station.file("history.dat"), {test::ExampleRecord()});
    const test::FileDialogUser folder(test::FileDialogUser::Choose(QString::fromStdString(station.path())));
    // Each dialog shows once the one before has gone.
    NextDialogUser<QInputDialog> address([&](QInputDialog& dialog) {
        dialog.setTextValue(QString::fromStdString(server.address()));
        dialog.accept();
    });
    bool asked = false;
    NextDialogUser<QMessageBox> everyLogin([&](QMessageBox& box) {
        asked = true;
        box.button(QMessageBox::Yes)->click();
    });

    const std::optional<std::string> chosen = ChooseStation(enable);
    ASSERT_EQ(chosen, station.path() + "/");
    EXPECT_TRUE(asked);
    const std::string settings = test::ReadFileBytes(station.file("ventorel.ini"));
    EXPECT_NE(settings.find("\nadresse=" + server.address() + "\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find(";   adresse=https://meteo.example.org\n"), std::string::npos) << "not the example";
    struct stat mode {};
    ASSERT_EQ(::stat(station.file("ventorel.ini").c_str(), &mode), 0);
    EXPECT_EQ(mode.st_mode & 0777, 0600u) << "the access word's file is readable by others";

    const QStringList entries = QDir(QString::fromStdString(home.file("share/applications"))).entryList({"*.desktop"});
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(home.file("config/autostart/")) + entries.front()));
    const QString entry = QString::fromStdString(home.file("share/applications/")) + entries.front();
    EXPECT_EQ(QProcess::execute(u"desktop-file-validate"_qs, {entry}), 0);

    // The entry names the program by name: here, the one just built.
    test::TempFolder bin;
    std::filesystem::create_symlink(VENTOREL_PROGRAM, bin.file("ventorel"));
    QProcess launch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PATH"_qs, QString::fromStdString(bin.path()) + u':' + environment.value(u"PATH"_qs));
    environment.insert(u"XDG_STATE_HOME"_qs, QString::fromStdString(home.file("state")));
    launch.setProcessEnvironment(environment);
    launch.setProcessChannelMode(QProcess::ForwardedChannels);
    launch.start(u"gtk-launch"_qs, {QFileInfo(entries.front()).completeBaseName()});
    ASSERT_TRUE(server.waitForRequests(1, test::Patience)) << "the entry did not start the station's relay";
    EXPECT_EQ(server.requests().front().path, "/import/index.php");
    QProcess::execute(u"pkill"_qs, {u"-f"_qs, QString::fromStdString("ventorel " + station.path())});
    launch.waitForFinished();
}

TEST_F(FirstStartTest, CancellingAtAnyQuestionWritesNothing)
{
    {
        const test::FileDialogUser folder(test::FileDialogUser::Cancel());
        EXPECT_EQ(ChooseStation(enable), std::nullopt);
    }
    {
        const test::FileDialogUser folder(test::FileDialogUser::Choose(QString::fromStdString(station.path())));
        NextDialogUser<QInputDialog> address([](QInputDialog& dialog) { dialog.reject(); });
        EXPECT_EQ(ChooseStation(enable), std::nullopt);
    }
    EXPECT_FALSE(std::filesystem::exists(station.file("ventorel.ini")));
    EXPECT_FALSE(std::filesystem::exists(home.file("share/applications")));
}

}  // namespace
}  // namespace ventorel
