#pragma once

#include <QStringList>
#include <optional>
#include <string>

namespace ventorel {

// What `PROGRAM [DOSSIER]` was asked, both programs alike: help, the
// version, or to relay for the station's folder, ending with "/", or for
// none named (empty). Nothing when it is not understood: an option neither
// knows, or more than one folder.
struct StationCommand {
    enum class Asks { Relay, Help, Version };
    Asks asks = Asks::Relay;
    std::string stationFolder;
};
std::optional<StationCommand> ReadStationCommand(const QStringList& arguments);

// The command line of `program` as main() gets it, in the system's encoding.
// Help, the version, and the usage for a line it does not understand are
// answered here, on standard output or error, with the code to exit with.
struct CommandLine {
    std::string stationFolder;    // to relay for; empty when none is named
    std::optional<int> exitCode;  // once answered: 0, or 2 for a line not understood
};
CommandLine ReadCommandLine(int argc, char** argv, const char* program);

}  // namespace ventorel
