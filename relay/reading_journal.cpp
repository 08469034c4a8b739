#include "relay/reading_journal.h"

#include "base/file.h"

namespace ventorel {

namespace {

QString MissedText(int missed)
{
    return missed == 1 ? QStringLiteral("1 relev\u00E9 non re\u00E7u")
                       : QString::number(missed) + QStringLiteral(" relev\u00E9s non re\u00E7us");
}

}  // namespace

// systemd names the stream it reads in JOURNAL_STREAM, and programs started
// from there may have inherited the variable with another standard error.
ReadingJournal::ReadingJournal(std::FILE* out)
    : out_(out),
      toSystemdJournal_(qEnvironmentVariableIsSet("JOURNAL_STREAM") &&
                        qgetenv("JOURNAL_STREAM").toStdString() == OpenFileIdentity(fileno(out)))
{
}

void ReadingJournal::record(const ReadingStatus& status)
{
    using Fate = ReadingStatus::Fate;
    if (status.fate == Fate::EngineStopped)
        return;  // no reading was lost: the next post starts the engine again
    if (status.fate == Fate::Received) {
        if (interrupted_)
            write(Priority::Notice, u"relev\u00E9s r\u00E9tablis apr\u00E8s "_qs + MissedText(missed_));
        interrupted_ = false;
        missed_ = 0;
        return;
    }
    if (!interrupted_)
        write(Priority::Warning, u"relev\u00E9s interrompus : "_qs + status.detail);
    interrupted_ = true;
    ++missed_;
}

void ReadingJournal::write(Priority priority, const QString& line)
{
    const QString stamped = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm ")) + line;
    if (toSystemdJournal_)
        std::fprintf(out_, "<%d>", static_cast<int>(priority));
    std::fprintf(out_, "%s\n", stamped.toUtf8().constData());
    std::fflush(out_);
}

}  // namespace ventorel
