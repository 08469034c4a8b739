/*
 * Writes messages to a C stream one line at a time, putting systemd's priority prefix before the
 * text only when that stream is the journal's own.
 */
#include "relay/standard_error.h"

#include "base/file.h"

#include <QCoreApplication>

namespace ventorel {

namespace {

bool IsSystemdJournal(std::FILE* out)
{
    return qEnvironmentVariableIsSet("JOURNAL_STREAM") &&
           qgetenv("JOURNAL_STREAM").toStdString() == OpenFileIdentity(fileno(out));
}

}  // namespace

void WriteLine(std::FILE* out, LinePriority priority, const QString& line)
{
    if (IsSystemdJournal(out))
        std::fprintf(out, "<%d>", static_cast<int>(priority));
    // The temporary UTF-8 buffer lives until the call ends, so its pointer stays valid.
    std::fprintf(out, "%s\n", line.toUtf8().constData());
    std::fflush(out);
}

void Say(std::FILE* out, LinePriority priority, const QString& line)
{
    WriteLine(out, priority, QCoreApplication::applicationName() + u" : "_qs + line);
}

}  // namespace ventorel
