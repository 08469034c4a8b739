#include "relay/reading_journal.h"

#include <algorithm>

namespace ventorel {

namespace {

QString MissedText(int missed)
{
    return missed == 1 ? QStringLiteral("1 relev\u00E9 non re\u00E7u")
                       : QString::number(missed) + QStringLiteral(" relev\u00E9s non re\u00E7us");
}

// "40 s", "12 min", "1 h 02", "2 j 3 h"
QString DurationText(qint64 seconds)
{
    constexpr qint64 Minute = 60, Hour = 60 * Minute, Day = 24 * Hour;
    if (seconds < Minute)
        return QStringLiteral("%1 s").arg(std::max<qint64>(seconds, 0));
    if (seconds < Hour)
        return QStringLiteral("%1 min").arg(seconds / Minute);
    if (seconds < Day)
        return QStringLiteral("%1 h %2").arg(seconds / Hour).arg(seconds % Hour / Minute, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 j %2 h").arg(seconds / Day).arg(seconds % Day / Hour);
}

// Tick times carry milliseconds: 2,399.9 s is 40 minutes, not 39.
qint64 RoundedSeconds(qint64 msecs) { return (msecs + 500) / 1000; }

}  // namespace

ReadingJournal::ReadingJournal(std::FILE* out) : out_(out) {}

void ReadingJournal::record(const ReadingStatus& status)
{
    using Fate = ReadingStatus::Fate;
    if (status.fate == Fate::EngineStopped)
        return;  // no reading was lost: the next post starts the engine again
    if (status.fate == Fate::Received) {
        if (interruptedAt_.isValid())
            write(LinePriority::Notice, status.time,
                  u"relev\u00E9s r\u00E9tablis apr\u00E8s "_qs +
                      DurationText(RoundedSeconds(interruptedAt_.msecsTo(status.time))) + u" ("_qs +
                      MissedText(missed_ + (missedAtStart_ ? 1 : 0)) + u')');
        interruptedAt_ = {};
        missed_ = 0;
        missedAtStart_ = false;
        return;
    }
    if (!interruptedAt_.isValid()) {
        write(LinePriority::Warning, status.time, u"relev\u00E9s interrompus : "_qs + status.detail);
        interruptedAt_ = status.time;
    }
    // The starting period tries every second for one reading.
    if (status.nextTick.isValid())
        ++missed_;
    else
        missedAtStart_ = true;
}

void ReadingJournal::write(LinePriority priority, const QDateTime& time, const QString& line)
{
    WriteLine(out_, priority, time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm ")) + line);
}

}  // namespace ventorel
