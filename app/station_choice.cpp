#include "app/station_choice.h"

#include "app/error_box.h"
#include "base/windows1252.h"
#include "station/station_settings.h"
#include "upload/server_request.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <optional>

namespace ventorel {

namespace {

std::optional<QString> AskFolder()
{
    QFileDialog dialog(nullptr, QStringLiteral("Dossier de la station m\u00E9t\u00E9o"), QDir::homePath());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Choisir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Dossier :"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Dans :"));
    // An accepted dialog with nothing selected counts as a cancel, so front() below is not called
    // on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

enum class NoHistoryAnswer { ChooseAgain, GoOn, Cancel };

// The station's program may not have written its history file yet: the
// owner says whether this is the folder all the same.
NoHistoryAnswer AskAboutNoHistory(const QString& historyFile)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Pas de fichier d'historique"),
                    QStringLiteral("Ce dossier n'a pas le fichier d'historique de la station :\n%1 est "
                                   "introuvable.\n\nLe relais l'attendra et enverra ses relev\u00E9s d\u00E8s qu'il "
                                   "sera l\u00E0.")
                        .arg(QDir::toNativeSeparators(historyFile)));
    QPushButton* again = box.addButton(QStringLiteral("Choisir un autre dossier"), QMessageBox::AcceptRole);
    QPushButton* goOn = box.addButton(QStringLiteral("Garder ce dossier"), QMessageBox::ActionRole);
    box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
    // Enter leads back to the folder dialog; keeping a folder without history takes a deliberate
    // choice.
    box.setDefaultButton(again);
    box.exec();
    if (box.clickedButton() == again)
        return NoHistoryAnswer::ChooseAgain;
    // Whatever is not one of the two buttons above, Escape included, counts as Cancel.
    return box.clickedButton() == goOn ? NoHistoryAnswer::GoOn : NoHistoryAnswer::Cancel;
}

// The station's folder, ending with "/"; nothing when the owner cancels.
std::optional<std::string> AskStation()
{
    for (;;) {
        const std::optional<QString> folder = AskFolder();
        if (!folder)
            return std::nullopt;
        // absolutePath() gives no "/" at the end of a folder such as /home/a/meteo, so it is added
        // here: the station code receives /home/a/meteo/.
        const std::string station = QFile::encodeName(QDir(*folder).absolutePath() + u'/').toStdString();
        // The place of the history file comes from the station's own settings, so it is worked out
        // afresh for each folder chosen.
        const QString history = QFile::decodeName(ReadStationSettings(station).historyPath.c_str());
        if (QFile::exists(history))
            return station;
        switch (AskAboutNoHistory(history)) {
        // This continues the for loop around the switch, so the folder dialog opens again.
        case NoHistoryAnswer::ChooseAgain: continue;
        case NoHistoryAnswer::GoOn: return station;
        case NoHistoryAnswer::Cancel: return std::nullopt;
        }
    }
}

// Why `address` cannot be the server's, in French; empty when it can.
QString AddressProblem(const QString& address)
{
    // Tested first, because the message below would otherwise begin with a blank where the address
    // belongs.
    if (address.isEmpty())
        return QStringLiteral("Aucune adresse.");
    if (!IsServerAddress(address))
        return QStringLiteral("%1 n'est pas une adresse http:// ou https:// avec un nom de serveur.").arg(address);
    return {};
}

// One dialog object serves every round, so the text typed last is still there to be corrected. The
// label is rebuilt from `question` each time, which leaves only the latest problem above it
// instead of a growing pile.
std::optional<QString> AskAddress(const QString& folder)
{
    QInputDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Adresse du serveur"));
    dialog.setOkButtonText(QStringLiteral("\u00C9crire ventorel.ini"));
    dialog.setCancelButtonText(QStringLiteral("Annuler"));
    const QString question =
        QStringLiteral("Le dossier %1 n'a pas encore de ventorel.ini.\nIl sera \u00E9crit avec l'adresse du serveur "
                       "qui re\u00E7oit les relev\u00E9s,\npar exemple https://meteo.example.org.\n\nAdresse :")
            .arg(QDir::toNativeSeparators(folder));
    dialog.setLabelText(question);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // Spaces around a pasted address are dropped before the check, and the trimmed text is
        // what gets returned and written.
        const QString address = dialog.textValue().trimmed();
        const QString problem = AddressProblem(address);
        if (problem.isEmpty())
            return address;
        dialog.setLabelText(problem + u"\n\n"_qs + question);
    }
}

// ventorel.ini from the example, its `adresse=` set to `address`
// (Windows-1252 bytes, as the file holds them).
QByteArray SettingsFromExample(const QString& address)
{
    QFile example(QStringLiteral(":/ventorel.ini"));
    example.open(QIODevice::ReadOnly);
    QByteArray settings = example.readAll();
    settings.replace("\nadresse=\n", "\nadresse=" + QByteArray::fromStdString(ToWindows1252(address)) + '\n');
    return settings;
}

// The steps run in order and stop at the first that fails: open, write, permissions, commit.
// QSaveFile works on a temporary file until commit() renames it, so the permissions are already
// narrowed when the file appears under its own name, and a failure before that leaves nothing at
// `path`.
bool WriteSettings(const QString& path, const QString& address)
{
    QSaveFile file(path);
    // Unbuffered, so that a failed write is seen: commit() does not see one at its flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(SettingsFromExample(address)) < 0 ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !file.commit()) {
        // Reported here, while `file` still holds the reason; ChooseStation then only passes the
        // failure on.
        ReportStartFailure(QStringLiteral("%1 ne peut pas \u00EAtre \u00E9crit : %2.\nRien n'a \u00E9t\u00E9 "
                                          "\u00E9crit. Rendez le dossier modifiable, ou choisissez-en un autre, "
                                          "puis relancez ventorel.")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}

// Any answer but Yes, closing the box included, means no start at login.
bool AtEveryLogin()
{
    return QMessageBox::question(nullptr, QStringLiteral("ventorel"),
                                 QStringLiteral("Le relais de cette station va avoir son entr\u00E9e dans le menu. "
                                                "Le d\u00E9marrer aussi \u00E0 chaque ouverture de session ?")) ==
           QMessageBox::Yes;
}

// Writes the station's menu entry, and its start at login when asked.
void Enable(const QString& enableCommand, const QString& folder, bool atLogin)
{
    QStringList arguments;
    if (atLogin)
        arguments << QStringLiteral("--autostart");
    // The folder is an argument of its own and no shell is involved, so spaces or quotes in it
    // need no escaping.
    arguments << folder;
    QProcess enable;
    enable.start(enableCommand, arguments);
    if (!enable.waitForStarted()) {
        ReportStartFailure(QStringLiteral("L'entr\u00E9e de menu de %1 n'a pas pu \u00EAtre \u00E9crite : %2 ne "
                                          "d\u00E9marre pas (%3). Le relais tourne sans elle.")
                               .arg(folder, enableCommand, enable.errorString()));
        return;
    }
    // The exit code means something only after a normal exit, hence the order of the tests. A bad
    // end is reported but not returned: ChooseStation hands back the station all the same.
    if (!enable.waitForFinished() || enable.exitStatus() != QProcess::NormalExit || enable.exitCode() != 0)
        ReportStartFailure(QStringLiteral("L'entr\u00E9e de menu de %1 n'a pas pu \u00EAtre \u00E9crite : %2")
                               .arg(folder, QString::fromUtf8(enable.readAllStandardError()).trimmed()));
}

}  // namespace

StationChoice ChooseStation(const QString& enableCommand)
{
    const std::optional<std::string> station = AskStation();
    if (!station)
        return {};
    // This loses the ending "/" that `station` carries: the dialogs and the enable command get the
    // folder without it, the returned StationChoice with it.
    const QString folder = QDir(QFile::decodeName(station->c_str())).absolutePath();
    const QString settings = QFile::decodeName(SettingsPath(*station).c_str());
    // A settings file already there is left untouched, and no address is asked for.
    if (!QFile::exists(settings)) {
        const std::optional<QString> address = AskAddress(folder);
        if (!address)
            return {};
        if (!WriteSettings(settings, *address))
            return {{}, true};
    }
    // The login question is answered before Enable starts, since it is one of its arguments, and
    // after the settings file is in place.
    Enable(enableCommand, folder, AtEveryLogin());
    return {*station};
}

}  // namespace ventorel
