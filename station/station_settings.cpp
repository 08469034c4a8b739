#include "station/station_settings.h"

#include "base/file_error.h"
#include "base/profile_file.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>

namespace ventorel {

namespace {

// Settings files written for the station's platform separate folders with "\".
std::string WithForwardSlashes(std::string path)
{
    std::ranges::replace(path, '\\', '/');
    return path;
}

}  // namespace

std::string ProgramDirectory()
{
    return QFile::encodeName(QCoreApplication::applicationDirPath() + u'/').toStdString();
}

std::string SettingsPath(const std::string& programDirectory) { return programDirectory + "ventorel.ini"; }

StationSettings ReadStationSettings(const std::string& programDirectory)
{
    StationSettings settings;
    settings.settingsPath = SettingsPath(programDirectory);
    ProfileFile file({});
    try {
        file = ProfileFile::Load(settings.settingsPath);
    } catch (const FileError& error) {
        settings.readError = error.what();
    }
    settings.serverAddress = file.value("serveur", "adresse", "");
    settings.historyPath = programDirectory + WithForwardSlashes(file.value("serveur", "fichier", "history.dat"));
    settings.importCode = file.value("serveur", "codeimport", "");
    settings.trustedCertificate = file.value("serveur", "certificat", "");
    return settings;
}

}  // namespace ventorel
