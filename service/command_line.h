#pragma once

#include <QStringList>
#include <optional>
#include <string>

namespace ventorel {

// What `ventorel-service [DOSSIER]` was asked: help, or the station's folder
// to relay for, ending with "/" (`programFolder` when none is named).
// Nothing when it is not understood: an option it does not know, or more
// than one folder.
struct ServiceCommand {
    bool help = false;
    std::string stationFolder;
};
std::optional<ServiceCommand> ReadServiceCommand(const QStringList& arguments, const std::string& programFolder);

inline constexpr char ServiceUsage[] = "usage : ventorel-service [DOSSIER]\n";

}  // namespace ventorel
