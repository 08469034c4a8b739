/*
 * Writes the program's lines to a stream, each flushed at once and, where systemd's journal reads
 * the stream, marked with its priority.
 */
#include "relay/standard_error.h"

#include "base/file.h"

#include <QCoreApplication>

namespace ventorel {

LineStream LinesOn(std::FILE* stream, const QByteArray& journalStream)
{
    return {stream, !journalStream.isEmpty() && journalStream.toStdString() == OpenFileIdentity(fileno(stream))};
}

void WriteLine(const LineStream& out, LinePriority priority, const QString& line)
{
    // A Warning goes out as "<4>" and then the line; elsewhere the line goes out bare.
    if (out.readByJournal)
        std::fprintf(out.file, "<%d>", static_cast<int>(priority));
    std::fprintf(out.file, "%s\n", line.toUtf8().constData());
    std::fflush(out.file);
}

void Say(const LineStream& out, LinePriority priority, const QString& line)
{
    WriteLine(out, priority, QCoreApplication::applicationName() + u" : "_qs + line);
}

}  // namespace ventorel
