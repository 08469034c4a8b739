#pragma once

#include <QStringList>
#include <optional>
#include <string>

namespace ventorel {

// What `PROGRAM [DOSSIER]` was asked, both programs alike: help, or the
// station's folder, ending with "/", or none named (empty). Nothing when it
// is not understood: an option neither knows, or more than one folder.
struct StationCommand {
    bool help = false;
    std::string stationFolder;
};
std::optional<StationCommand> ReadStationCommand(const QStringList& arguments);

// The line that says how to call `program`: "usage : ventorel-service [DOSSIER]".
std::string StationUsage(const char* program);

}  // namespace ventorel
