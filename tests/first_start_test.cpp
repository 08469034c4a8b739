// The packaged window program's first start, with no station yet: the
// owner's answers to its dialogs, given here, write the station's
// ventorel.ini and its menu entry; that entry then starts the program for
// that station, which relays it.
#include "app/station_choice.h"
#include "support/demo_server.h"
#include "support/failing_disk.h"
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
#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace ventorel {
namespace {

// Plays the user in front of the modal dialogs of type T: each time one
// shows, the next of `answers` answers it, until there are none left.
template <typename T>
class DialogUser : public QObject {
public:
    using Answer = std::function<void(T&)>;
    // A modal dialog holds the test's thread in an event loop of its own until it closes, so the
    // answers come from a timer, which that loop still serves. The user must therefore exist
    // before the call that opens the dialog.
    explicit DialogUser(std::initializer_list<Answer> answers) : answers_(answers)
    {
        connect(&poll_, &QTimer::timeout, this, [this] {
            // The cast gives null for a dialog of another type, which is left to its own user: a
            // DialogUser for input dialogs and one for message boxes can wait side by side.
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || answers_.empty())
                return;
            // Copied and taken off the queue before it runs: popping destroys the stored function,
            // and an answer that runs an event loop itself would let the timer fire again and give
            // the same answer twice.
            const Answer answer = answers_.front();
            answers_.pop_front();
            answer(*dialog);
        });
        poll_.start(10);
    }
    bool answeredAll() const { return answers_.empty(); }

private:
    std::deque<Answer> answers_;
    // Declared after the answers, so destroyed before them: no tick can find the queue gone.
    QTimer poll_;
};

// The answer that types `text` in an input dialog and confirms it, noting the question it was asked.
std::function<void(QInputDialog&)> Typing(const QString& text, QStringList& questions)
{
    // The text is copied into the answer, but the list is held by reference: it must be declared
    // before the DialogUser that uses it, so as to outlive it.
    return [text, &questions](QInputDialog& dialog) {
        questions << dialog.labelText();
        dialog.setTextValue(text);
        dialog.accept();
    };
}

// The answer that clicks the button of a box whose text begins with `label`, noting the box's text.
std::function<void(QMessageBox&)> Clicking(const QString& label, QStringList& texts)
{
    return [label, &texts](QMessageBox& box) {
        texts << box.text();
        // The first button that matches wins. Matching only the beginning lets a label be followed
        // by more text, such as a folder's name.
        for (QAbstractButton* button : box.buttons())
            if (button->text().startsWith(label)) {
                button->click();
                return;
            }
        // The box is closed even so: left open, it would block the call under test for good, and
        // the failure would never be reported.
        ADD_FAILURE() << "no button " << label.toStdString() << " in " << box.text().toStdString();
        box.reject();
    };
}

// The answer that presses a box's standard `button`, noting the box's text.
std::function<void(QMessageBox&)> Pressing(QMessageBox::StandardButton button, QStringList& texts)
{
    return [button, &texts](QMessageBox& box) {
        texts << box.text();
        // button() gives null when the box was not made with that standard button, which ends as a
        // failure and a closed box, as in Clicking.
        if (QAbstractButton* const pressed = box.button(button))
            return pressed->click();
        ADD_FAILURE() << "no such button in " << box.text().toStdString();
        box.reject();
    };
}

// The processes running `program` with `variable` in their environment,
// by their PIDs: this test's, not those another test runs beside it.
std::vector<pid_t> ProcessesOf(const std::string& program, const std::string& variable)
{
    std::vector<pid_t> running;
    // The "exe" link in /proc names the real file, so symbolic links in `program` are resolved
    // before comparing. This is also what finds a program started through a link.
    const std::filesystem::path wanted = std::filesystem::canonical(program);
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::error_code unreadable;
        // Entries that are not processes, and processes whose link may not be read, give an empty
        // path rather than an exception; it differs from `wanted`, so they are passed over.
        if (std::filesystem::read_symlink(entry.path() / "exe", unreadable) != wanted)
            continue;
        std::ifstream environment(entry.path() / "environ", std::ios::binary);
        // The file holds "NAME=value" texts, each ended by a zero byte. The whole text is
        // compared, so a longer value that merely begins the same does not match.
        for (std::string set; std::getline(environment, set, '\0');)
            if (set == variable)
                running.push_back(std::stoi(entry.path().filename().string()));
    }
    return running;
}

// The folder the process `pid` runs in.
std::string CurrentFolderOf(pid_t pid)
{
    // A process that has ended has no link to read: the result is then an empty string, not an
    // exception.
    std::error_code gone;
    return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/cwd", gone).string();
}

// Gives each test its own station folder and home. The two variables take their paths from `home`,
// which must stay declared before them. They point the menu and login entries into that folder,
// where the tests look for them.
class FirstStartTest : public testing::Test {
protected:
    test::TempFolder station, home;
    const test::ScopedVariable menus{"XDG_DATA_HOME", home.file("share").c_str()};
    const test::ScopedVariable logins{"XDG_CONFIG_HOME", home.file("config").c_str()};
    const QString enable = QStringLiteral(VENTOREL_ENABLE_COMMAND);
};

// Follows one station from the dialogs to a posted request: first the answers, then the files they
// left, then the menu entry launched as a process of its own.
TEST_F(FirstStartTest, TheOwnersAnswersWriteTheSettingsAndAMenuEntryThatRelaysTheStation)
{
    test::DemoServer server;
    WriteHistoryFile(station.file("history.dat"), {test::ExampleRecord()});
    const test::FileDialogUser folder(test::FileDialogUser::ChooseFolder(QString::fromStdString(station.path())));
    // Each dialog shows once the one before has gone.
    QStringList questions, boxes;
    const DialogUser<QInputDialog> address{Typing(QString::fromStdString(server.address()), questions)};
    const DialogUser<QMessageBox> everyLogin{Pressing(QMessageBox::Yes, boxes)};

    // Returns only once the dialogs have been answered, so the server and the three users are set
    // up before it.
    const StationChoice chosen = ChooseStation(enable);
    ASSERT_EQ(chosen.folder, station.path() + "/");
    EXPECT_FALSE(chosen.failed);
    EXPECT_EQ(boxes, QStringList{u"Le relais de cette station va avoir son entr\u00E9e dans le menu. Le d\u00E9marrer "
                                 "aussi \u00E0 chaque ouverture de session ?"_qs})
        << "the entry is said written before it is";
    const std::string settings = test::ReadFileBytes(station.file("ventorel.ini"));
    // The line feeds on both sides ask for a whole line that begins with the key; the commented
    // example, which begins with ";", cannot pass for it.
    EXPECT_NE(settings.find("\nadresse=" + server.address() + "\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find(";   adresse=https://meteo.example.org\n"), std::string::npos) << "not the example";
    struct stat mode {};
    ASSERT_EQ(::stat(station.file("ventorel.ini").c_str(), &mode), 0);
    // The mask keeps the permission bits and drops the file type. 0600 is read and write for the
    // owner and nothing for the group or others.
    EXPECT_EQ(mode.st_mode & 0777, 0600u) << "the access word's file is readable by others";

    const QStringList entries = QDir(QString::fromStdString(home.file("share/applications"))).entryList({"*.desktop"});
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(home.file("config/autostart/")) + entries.front()));
    const QString entry = QString::fromStdString(home.file("share/applications/")) + entries.front();
    // execute() returns the exit code, or a negative number when the command cannot start or
    // crashes, so a missing validator fails here too.
    EXPECT_EQ(QProcess::execute(u"desktop-file-validate"_qs, {entry}), 0);

    // The entry names the program by name: here, the one just built.
    test::TempFolder bin;
    std::filesystem::create_symlink(VENTOREL_PROGRAM, bin.file("ventorel"));
    QProcess launch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Put in front of the existing PATH, so that the link is found before any installed program of
    // the same name.
    environment.insert(u"PATH"_qs, QString::fromStdString(bin.path()) + u':' + environment.value(u"PATH"_qs));
    // Lies in this test's own temporary home, so its value is unlike that of any other run: it is
    // the mark by which ProcessesOf finds the relay below.
    const std::string ownState = home.file("state");
    environment.insert(u"XDG_STATE_HOME"_qs, QString::fromStdString(ownState));
    launch.setProcessEnvironment(environment);
    launch.setProcessChannelMode(QProcess::ForwardedChannels);
    // gtk-launch takes the entry's name without ".desktop". completeBaseName() cuts only the last
    // suffix: "a.b.desktop" gives "a.b".
    launch.start(u"gtk-launch"_qs, {QFileInfo(entries.front()).completeBaseName()});
    // Kept in a variable rather than asserted at once: a failed ASSERT leaves the test here, and
    // the relay would go on running after it.
    const bool posted = server.waitForRequests(1, test::Patience);
    launch.waitForFinished();  // the program it started is nobody's child now: ended by its PID
    const std::vector<pid_t> relays = ProcessesOf(VENTOREL_PROGRAM, "XDG_STATE_HOME=" + ownState);
    std::vector<std::string> folders;
    for (const pid_t relay : relays) {
        // Read before the signal is sent, since the link goes when the process does.
        folders.push_back(CurrentFolderOf(relay));
        ::kill(relay, SIGTERM);
    }
    ASSERT_TRUE(posted) << "the entry did not start the station's relay";
    EXPECT_EQ(server.requests().front().path, "/import/index.php");
    // Where the direct send writes its file.
    EXPECT_EQ(folders, std::vector<std::string>{std::filesystem::canonical(station.path()).string()})
        << "not started in the station's folder";
}

// Two loops in one run: a folder without a history file is given up for another, then four
// addresses are refused before the fifth is taken.
TEST_F(FirstStartTest, EachAnswerThatCannotServeIsAskedAgainWithItsReason)
{
    test::TempFolder empty;
    WriteHistoryFile(station.file("history.dat"), {test::ExampleRecord()});
    // Filled by the first box's answer below. It outlives `user`, whose answer refers to it.
    std::unique_ptr<test::FileDialogUser> secondFolder;
    const test::FileDialogUser firstFolder(test::FileDialogUser::ChooseFolder(QString::fromStdString(empty.path())));
    QStringList boxes, questions;
    const DialogUser<QMessageBox> user{
        [&](QMessageBox& box) {
            // Created only now, so that the first folder dialog has a single user to answer it;
            // this one waits for the dialog that follows the click.
            secondFolder = std::make_unique<test::FileDialogUser>(
                test::FileDialogUser::ChooseFolder(QString::fromStdString(station.path())));
            Clicking(u"Choisir un autre dossier"_qs, boxes)(box);
        },
        Pressing(QMessageBox::No, boxes)};
    // In turn: no scheme, a misspelt scheme, a scheme without a host, nothing at all, then an
    // address that serves.
    const DialogUser<QInputDialog> address{Typing(u"127.0.0.1:44645"_qs, questions),
                                           Typing(u"htpp://127.0.0.1:44645"_qs, questions),
                                           Typing(u"https://"_qs, questions), Typing(u""_qs, questions),
                                           Typing(u"https://m\u00E9t\u00E9o.example.org"_qs, questions)};

    const StationChoice chosen = ChooseStation(enable);
    EXPECT_EQ(chosen.folder, station.path() + "/");
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].contains(QString::fromStdString(empty.file("history.dat")) + u" est introuvable"_qs))
        << boxes[0].toStdString();
    ASSERT_EQ(questions.size(), 5);
    const QStringList refused = {u"127.0.0.1:44645 n'est pas une adresse http:// ou https://"_qs,
                                 u"htpp://127.0.0.1:44645 n'est pas une adresse"_qs,
                                 u"https:// n'est pas une adresse"_qs, u"Aucune adresse."_qs};
    EXPECT_FALSE(questions[0].contains(u"adresse http"_qs)) << "the first question has no reason";
    // The reason for refusing an answer opens the next question: answer 0 is explained in question
    // 1 and answer 3 in question 4, hence five questions for four reasons.
    for (int answer = 0; answer < refused.size(); ++answer)
        EXPECT_TRUE(questions[answer + 1].startsWith(refused[answer])) << questions[answer + 1].toStdString();
    // In Windows-1252 the accented letter is the single byte E9; in UTF-8 it would be the two
    // bytes C3 A9, and this search would fail.
    EXPECT_NE(test::ReadFileBytes(station.file("ventorel.ini")).find("\nadresse=https://m\xE9t\xE9o.example.org\n"),
              std::string::npos)
        << "not in the settings file's Windows-1252";
    EXPECT_TRUE(QDir(QString::fromStdString(empty.path())).isEmpty()) << "written in the folder given up";
}

// Three things must hold after the failure: the caller can tell it from a cancel, the folder holds
// no half-written file, and no menu entry points to a station without settings.
TEST_F(FirstStartTest, ASettingsFileThatCannotBeWrittenFailsAndSaysWhatToDo)
{
    const test::FailingWrites fullDisk(station.path(), ENOSPC);
    const test::FileDialogUser folder(test::FileDialogUser::ChooseFolder(QString::fromStdString(station.path())));
    QStringList boxes, questions;
    // No history file here: the owner keeps the folder all the same.
    const DialogUser<QMessageBox> user{Clicking(u"Garder ce dossier"_qs, boxes), Pressing(QMessageBox::Ok, boxes)};
    const DialogUser<QInputDialog> address{Typing(u"https://meteo.example.org"_qs, questions)};

    const StationChoice chosen = ChooseStation(enable);
    // The folder is empty after a cancel as well, so this flag alone tells the two apart.
    EXPECT_TRUE(chosen.failed) << "a failure taken for a cancel: the program would exit 0";
    EXPECT_EQ(chosen.folder, "");
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].endsWith(u"Rien n'a \u00E9t\u00E9 \u00E9crit. Rendez le dossier modifiable, ou "
                                  "choisissez-en un autre, puis relancez ventorel."_qs))
        << boxes[1].toStdString();
    EXPECT_TRUE(QDir(QString::fromStdString(station.path())).isEmpty());
    EXPECT_FALSE(std::filesystem::exists(home.file("share/applications")));
}

// The station here already has its settings, so the only thing that can go wrong is the enabling
// command, and the folder must be returned all the same.
TEST_F(FirstStartTest, AnEnablingCommandThatCannotStartIsSaidAndTheStationStillRelays)
{
    WriteHistoryFile(station.file("history.dat"), {test::ExampleRecord()});
    test::WriteFileBytes(station.file("ventorel.ini"), "[serveur]\nadresse=https://meteo.example.org\n");
    const test::FileDialogUser folder(test::FileDialogUser::ChooseFolder(QString::fromStdString(station.path())));
    QStringList boxes, questions;
    const DialogUser<QMessageBox> user{Pressing(QMessageBox::No, boxes), Pressing(QMessageBox::Ok, boxes)};
    // Not expected to be used. Its address differs from the one in the file, so a needless
    // question would show both in `questions` and in the file's bytes.
    const DialogUser<QInputDialog> address{Typing(u"https://autre.example.org"_qs, questions)};

    // Nothing was created at this path in the temporary home, so the command cannot start.
    const StationChoice chosen = ChooseStation(QString::fromStdString(home.file("ventorel-enable")));
    EXPECT_EQ(chosen.folder, station.path() + "/");
    EXPECT_EQ(questions, QStringList()) << "asked for an address the folder's settings have";
    EXPECT_EQ(test::ReadFileBytes(station.file("ventorel.ini")), "[serveur]\nadresse=https://meteo.example.org\n");
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].contains(QString::fromStdString(home.file("ventorel-enable")) + u" ne d\u00E9marre pas ("_qs))
        << boxes[1].toStdString();
}

// Cancels first at the folder, then at the address. Each block ends its dialog users before the
// next begins, so none is left to answer a later dialog.
TEST_F(FirstStartTest, CancellingAtAnyQuestionWritesNothing)
{
    {
        const test::FileDialogUser folder(test::FileDialogUser::Cancel());
        EXPECT_EQ(ChooseStation(enable).folder, "");
    }
    WriteHistoryFile(station.file("history.dat"), {test::ExampleRecord()});
    {
        const test::FileDialogUser folder(test::FileDialogUser::ChooseFolder(QString::fromStdString(station.path())));
        const DialogUser<QInputDialog> address{[](QInputDialog& dialog) { dialog.reject(); }};
        const StationChoice chosen = ChooseStation(enable);
        EXPECT_EQ(chosen.folder, "");
        // A cancel is the user's choice, not an error, though the folder is empty in both cases.
        EXPECT_FALSE(chosen.failed);
    }

    // Checked after both cancels: neither may have left a file behind, not even the one made after
    // a valid folder was chosen.
    EXPECT_FALSE(std::filesystem::exists(station.file("ventorel.ini")));
    EXPECT_FALSE(std::filesystem::exists(home.file("share/applications")));
}

}  // namespace
}  // namespace ventorel
