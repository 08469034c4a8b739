/*
 * Turns the station's ini file into a StationSettings and tells two such readings apart.
 * ReadStationSettings makes one attempt at loading the file, then takes the values through the
 * same lookups whether or not it worked, so a failure gives the defaults with its reason beside
 * them. ChangedKeys compares two results and names keys only, not their values.
 */
#include "station/station_settings.h"

#include "base/file_error.h"
#include "base/profile_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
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

// Plain concatenation: without its final "/", "/opt/station" would give
// "/opt/stationventorel.ini".
std::string SettingsPath(const std::string& stationFolder) { return stationFolder + "ventorel.ini"; }

StationSettings ReadStationSettings(const std::string& stationFolder)
{
    StationSettings settings;
    settings.settingsPath = SettingsPath(stationFolder);
    // Empty to begin with, so that the lookups below have something to ask when Load throws.
    ProfileFile file({});
    try {
        file = ProfileFile::Load(settings.settingsPath);
    } catch (const FileError& error) {
        settings.readError = error.what();
    }
    // Only looked for when no error was caught: a file that is there but unreadable is not also
    // called missing.
    settings.fileMissing =
        settings.readError.empty() && !QFileInfo::exists(QFile::decodeName(settings.settingsPath.c_str()));
    settings.serverAddress = file.value("serveur", "adresse", "");
    settings.historyName = WithForwardSlashes(file.value("serveur", "fichier", "history.dat"));
    settings.historyPath = stationFolder + settings.historyName;
    settings.importCode = file.value("serveur", "codeimport", "");
    settings.trustedCertificate = file.value("serveur", "certificat", "");
    settings.healthCheck = file.value("surveillance", "controle", "");
    settings.alertTargets = file.value("surveillance", "alerte", "");
    return settings;
}

std::vector<std::string> ChangedKeys(const StationSettings& before, const StationSettings& after)
{
    // The order here is the order of the result. The paths, readError and fileMissing are not
    // compared, so the same values read from two folders give an empty list.
    const std::pair<const char*, bool> keys[] = {
        {"adresse", before.serverAddress != after.serverAddress},
        {"fichier", before.historyName != after.historyName},
        {"codeimport", before.importCode != after.importCode},
        {"certificat", before.trustedCertificate != after.trustedCertificate},
        {"controle", before.healthCheck != after.healthCheck},
        {"alerte", before.alertTargets != after.alertTargets},
    };
    std::vector<std::string> changed;
    for (const auto& [key, differs] : keys)
        if (differs)
            changed.emplace_back(key);
    return changed;
}

}  // namespace ventorel
