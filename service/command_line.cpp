/*
 * Sorts the service's arguments into help, a folder or nothing understood, without printing or
 * checking that the folder exists.
 */
#include "service/command_line.h"

#include <QDir>
#include <QFile>

namespace ventorel {

std::optional<ServiceCommand> ReadServiceCommand(const QStringList& arguments, const std::string& programFolder)
{
    if (arguments.isEmpty())
        return ServiceCommand{false, programFolder};
    const QString& first = arguments.front();
    if (arguments.size() == 1 && (first == u"--help" || first == u"-h"))
        return ServiceCommand{true, {}};
    if (arguments.size() > 1 || first.isEmpty() || first.startsWith(u'-'))
        return std::nullopt;
    // Made absolute against the current directory, with the final slash put back: "st" run from
    // /srv gives "/srv/st/".
    return ServiceCommand{false, QFile::encodeName(QDir(first).absolutePath() + u'/').toStdString()};
}

}  // namespace ventorel
