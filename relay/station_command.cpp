#include "relay/station_command.h"

#include <QDir>
#include <QFile>

namespace ventorel {

std::optional<StationCommand> ReadStationCommand(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return StationCommand{};
    const QString& first = arguments.front();
    if (arguments.size() == 1 && (first == u"--help" || first == u"-h"))
        return StationCommand{true, {}};
    if (arguments.size() > 1 || first.isEmpty() || first.startsWith(u'-'))
        return std::nullopt;
    return StationCommand{false, QFile::encodeName(QDir(first).absolutePath() + u'/').toStdString()};
}

std::string StationUsage(const char* program) { return std::string("usage : ") + program + " [DOSSIER]\n"; }

}  // namespace ventorel
