#include "station/station_settings.h"

#include "base/profile_file.h"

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

StationSettings ReadStationSettings(const std::string& programDirectory)
{
    StationSettings settings;
    settings.settingsPath = programDirectory + "ventorel.ini";
    const ProfileFile file = ProfileFile::Load(settings.settingsPath);
    settings.serverAddress = file.value("serveur", "adresse", "");
    settings.historyPath =
        programDirectory + WithForwardSlashes(file.value("serveur", "fichier", "history.dat"));
    settings.importCode = file.value("serveur", "codeimport", "");
    return settings;
}

}  // namespace ventorel
