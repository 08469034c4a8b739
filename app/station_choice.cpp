#include "app/station_choice.h"

#include "app/browser_engine.h"
#include "base/windows1252.h"
#include "station/station_settings.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QSaveFile>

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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<QString> AskAddress(const QString& folder)
{
    QInputDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Adresse du serveur"));
    dialog.setLabelText(
        QStringLiteral("Le dossier %1 n'a pas encore de ventorel.ini.\nIl sera \u00E9crit avec l'adresse du serveur "
                       "qui re\u00E7oit les relev\u00E9s,\npar exemple https://meteo.example.org.\n\nAdresse :")
            .arg(QDir::toNativeSeparators(folder)));
    dialog.setOkButtonText(QStringLiteral("\u00C9crire ventorel.ini"));
    dialog.setCancelButtonText(QStringLiteral("Annuler"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue().trimmed();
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

bool WriteSettings(const QString& path, const QString& address)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(SettingsFromExample(address)) < 0 ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !file.commit()) {
        ReportStartFailure(QStringLiteral("%1 ne peut pas \u00EAtre \u00E9crit : %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool AtEveryLogin()
{
    return QMessageBox::question(nullptr, QStringLiteral("ventorel"),
                                 QStringLiteral("Le relais de cette station a maintenant son entr\u00E9e dans le menu. "
                                                "Le d\u00E9marrer aussi \u00E0 chaque ouverture de session ?")) ==
           QMessageBox::Yes;
}

// Writes the station's menu entry, and its start at login when asked.
void Enable(const QString& enableCommand, const QString& folder, bool atLogin)
{
    QStringList arguments;
    if (atLogin)
        arguments << QStringLiteral("--autostart");
    arguments << folder;
    QProcess enable;
    enable.start(enableCommand, arguments);
    if (!enable.waitForFinished() || enable.exitStatus() != QProcess::NormalExit || enable.exitCode() != 0)
        ReportStartFailure(QStringLiteral("L'entr\u00E9e de menu de %1 n'a pas pu \u00EAtre \u00E9crite : %2")
                               .arg(folder, QString::fromUtf8(enable.readAllStandardError()).trimmed()));
}

}  // namespace

std::optional<std::string> ChooseStation(const QString& enableCommand)
{
    const std::optional<QString> folder = AskFolder();
    if (!folder)
        return std::nullopt;
    const std::string station = QFile::encodeName(QDir(*folder).absolutePath() + u'/').toStdString();
    const QString settings = QFile::decodeName(SettingsPath(station).c_str());
    if (!QFile::exists(settings)) {
        const std::optional<QString> address = AskAddress(*folder);
        if (!address || !WriteSettings(settings, *address))
            return std::nullopt;
    }
    Enable(enableCommand, *folder, AtEveryLogin());
    return station;
}

}  // namespace ventorel
