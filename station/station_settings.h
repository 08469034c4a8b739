#pragma once

#include <string>

namespace ventorel {

// What "ventorel.ini" beside the program says. It is read at start, and read
// again only while it is there but cannot be read.
// Texts are bytes as the file holds them (Windows-1252).
struct StationSettings {
    std::string serverAddress;       // scheme and host, no trailing "/"
    std::string historyPath;         // program directory + the "fichier" value
    std::string importCode;          // access word of the import page: never shown
    std::string trustedCertificate;  // SHA-256 fingerprint of the server's own certificate, or empty
    std::string settingsPath;        // the file these came from, to tell the user where to edit them
    std::string readError;           // why that file is there but cannot be read; empty when it was read or is missing
};

// The folder of the running program's executable file itself, ending with
// "/": the station's folder, where its "ventorel.ini" lies.
std::string ProgramDirectory();
// The settings file of the station whose folder is `programDirectory`.
std::string SettingsPath(const std::string& programDirectory);

// `programDirectory` ends with "/". A missing file or key gives the defaults,
// as does a file that cannot be read, which readError then tells.
StationSettings ReadStationSettings(const std::string& programDirectory);

}  // namespace ventorel
