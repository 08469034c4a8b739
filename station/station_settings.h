#pragma once

#include <string>
#include <vector>

namespace ventorel {

// What "ventorel.ini" in the station's folder says. The relay reads it at
// start and again at every tick, so that an owner's edit takes effect then.
// Texts are bytes as the file holds them (Windows-1252).
struct StationSettings {
    std::string serverAddress;       // scheme and host, no trailing "/"
    std::string historyName;         // the "fichier" value, its "\" made "/"
    std::string historyPath;         // the station's folder + historyName
    std::string importCode;          // access word of the import page: never shown
    std::string trustedCertificate;  // SHA-256 fingerprint of the server's own certificate, or empty
    // [surveillance]: how the owner is told afar. Both are secrets: never shown whole.
    std::string healthCheck;   // "controle": a dead man's switch check's URL, or empty
    std::string alertTargets;  // "alerte": Apprise URLs separated by spaces, or empty
    std::string settingsPath;  // the file these came from, to tell the user where to edit them
    std::string readError;     // why that file is there but cannot be read; empty when it was read or is missing
    bool fileMissing = false;  // the defaults stand in for a file that is not there

    bool operator==(const StationSettings&) const = default;
};

// The folder of the running program's executable file itself, ending with
// "/": the station's folder, where its "ventorel.ini" lies.
std::string ProgramDirectory();
// The settings file of the station whose folder is `stationFolder`.
std::string SettingsPath(const std::string& stationFolder);

// `stationFolder` ends with "/". A missing file or key gives the defaults,
// as does a file that cannot be read, which readError then tells.
StationSettings ReadStationSettings(const std::string& stationFolder);

// The keys of the settings file whose values differ between `before` and
// `after`, in the file's order ("adresse", "fichier", "codeimport",
// "certificat", "controle", "alerte"), whichever folder each was read from.
std::vector<std::string> ChangedKeys(const StationSettings& before, const StationSettings& after);

}  // namespace ventorel
