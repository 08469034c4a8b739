/*
 * Turns the command line into a station folder to relay for, or into an answer already printed and
 * an exit code. ReadStationCommand only decides; ReadCommandLine decodes the arguments for it and
 * does the printing.
 */
#include "relay/station_command.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace ventorel {

std::optional<StationCommand> ReadStationCommand(const QStringList& arguments)
{
    using Asks = StationCommand::Asks;
    if (arguments.isEmpty())
        return StationCommand{};
    const QString& first = arguments.front();
    if (arguments.size() == 1 && (first == u"--help" || first == u"-h"))
        return StationCommand{Asks::Help, {}};
    if (arguments.size() == 1 && first == u"--version")
        return StationCommand{Asks::Version, {}};
    // An empty argument is refused because QDir would take it for the current folder. A folder
    // whose name begins with "-" has to be given as "./-nord".
    if (arguments.size() > 1 || first.isEmpty() || first.startsWith(u'-'))
        return std::nullopt;
    // Made absolute, so a later change of current folder does not matter: "nord" given in "/srv"
    // becomes "/srv/nord/".
    return StationCommand{Asks::Relay, QFile::encodeName(QDir(first).absolutePath() + u'/').toStdString()};
}

CommandLine ReadCommandLine(int argc, char** argv, const char* program)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    const auto usageOn = [program](std::FILE* out) { std::fprintf(out, "usage : %s [DOSSIER]\n", program); };
    const std::optional<StationCommand> command = ReadStationCommand(arguments);
    if (!command) {
        usageOn(stderr);
        return {{}, 2};
    }
    switch (command->asks) {
    case StationCommand::Asks::Help: usageOn(stdout); return {{}, 0};
    case StationCommand::Asks::Version: std::printf("%s %s\n", program, VENTOREL_VERSION); return {{}, 0};
    case StationCommand::Asks::Relay: break;
    }
    return {command->stationFolder, std::nullopt};
}

}  // namespace ventorel
