/*
 * Compares each reading status with what is remembered and writes a line when readings or the
 * station stop or come back. The station is looked at first, then the reading's arrival; both send
 * their lines through one method that prints them and gathers them for the caller. The memory is
 * saved after a status that changed it, so a restart resumes the same outage or silence.
 */
#include "relay/reading_journal.h"

#include "base/windows1252.h"
#include "relay/station_key.h"

#include <QFile>
#include <algorithm>

namespace ventorel {

namespace {

constexpr char StampFormat[] = "yyyy-MM-dd HH:mm";

// " (3 relevés non reçus)", or nothing when every reading arrived in the end.
QString MissedText(int missed)
{
    if (missed == 0)
        return {};
    return missed == 1 ? QStringLiteral(" (1 relev\u00E9 non re\u00E7u)")
                       : QStringLiteral(" (%1 relev\u00E9s non re\u00E7us)").arg(missed);
}

// "40 s", "12 min", "1 h 02", "2 j 3 h"
QString DurationText(qint64 seconds)
{
    constexpr qint64 Minute = 60, Hour = 60 * Minute, Day = 24 * Hour;
    // A negative length, as after the clock was set back, reads "0 s".
    if (seconds < Minute)
        return QStringLiteral("%1 s").arg(std::max<qint64>(seconds, 0));
    if (seconds < Hour)
        return QStringLiteral("%1 min").arg(seconds / Minute);
    // Units are cut, not rounded, and the minutes after an hour take two digits: 7,320 s is 2
    // hours and 120 s over, so "2 h 02".
    if (seconds < Day)
        return QStringLiteral("%1 h %2").arg(seconds / Hour).arg(seconds % Hour / Minute, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 j %2 h").arg(seconds / Day).arg(seconds % Day / Hour);
}

// Tick times carry milliseconds: 2,399.9 s is 40 minutes, not 39.
QString LengthText(const QDateTime& from, const QDateTime& to) { return DurationText((from.msecsTo(to) + 500) / 1000); }

QString Stamp(const QDateTime& time) { return time.toLocalTime().toString(QLatin1String(StampFormat)); }

// "2026-12-16 01:00 " or "2026-12-16 01:00 (envoi du 2026-12-16 01:25) ", before a line's words.
QString ReadingStamp(const ReadingStatus& status)
{
    // A tick that read no record has no station time, so its own time stands in.
    if (!status.recordedAt.isValid())
        return Stamp(status.time) + u' ';
    QString stamp = Stamp(status.recordedAt) + u' ';
    if (status.postedApart())
        stamp += u"(envoi du "_qs + Stamp(status.time) + u") "_qs;
    return stamp;
}

}  // namespace

// The memory is read through the member `memoryPath_`, since the parameter has been moved from by
// then; `memoryPath_` must stay declared before `memory_`.
ReadingJournal::ReadingJournal(LineStream out, std::string memoryPath)
    : out_(out), memoryPath_(std::move(memoryPath)), memory_(RecallJournalMemory(memoryPath_))
{
}

// No folder gives an empty path, with which keep() writes nothing: lines are then paired within
// this run alone.
ReadingJournal::ReadingJournal(const JournalPlace& place, const QString& settingsPath)
    : ReadingJournal(
          place.stream,
          place.memoryFolder.isEmpty()
              ? std::string()
              : QFile::encodeName(place.memoryFolder + u'/' + StationKey(settingsPath) + u".journal"_qs).toStdString())
{
}

std::vector<JournalEvent> ReadingJournal::record(const ReadingStatus& status)
{
    // Also puts the vector back in a known state after the previous call moved it out.
    written_.clear();
    if (status.fate == ReadingStatus::Fate::ChannelFailed)
        return {};  // no reading was lost: the next post starts the channel again
    // The copy shows whether the file needs rewriting: ordinary readings received one after
    // another leave the memory equal and write nothing.
    const JournalMemory before = memory_;
    recordStation(status);
    recordArrival(status);
    if (memory_ != before)
        keep();
    return std::move(written_);
}

void ReadingJournal::recordArrival(const ReadingStatus& status)
{
    // A reading posted again, by the next tick of a silent station or by the
    // starting period's tries a second apart, counts once, and not at all
    // once it arrives.
    const bool sameAsLastMissed = status.recordedAt.isValid() && status.recordedAt == memory_.lastMissed;
    if (status.fate == ReadingStatus::Fate::Received) {
        // With three readings lost in the running period and one in the starting period, lost() is
        // 4; if the reading now arriving is the last one missed, the line says 3.
        if (memory_.interruptedAt.isValid())
            write(JournalEvent::Kind::ReadingsBack, ReadingStamp(status) +
                                                        u"relev\u00E9s r\u00E9tablis apr\u00E8s "_qs +
                                                        LengthText(memory_.interruptedAt, status.time) +
                                                        MissedText(memory_.lost() - (sameAsLastMissed ? 1 : 0)));
        // Clears the outage, its count and the reading received before it. The silence is carried
        // over because recordStation() looks after it, and a post can succeed while the station
        // writes nothing.
        memory_ = JournalMemory{.silentSince = memory_.silentSince};
        return;
    }
    // The first loss alone sets these, so the length runs from there however many losses follow.
    if (!memory_.interruptedAt.isValid()) {
        write(JournalEvent::Kind::ReadingsStopped,
              ReadingStamp(status) + u"relev\u00E9s interrompus : "_qs + status.detail);
        memory_.interruptedAt = status.time;
        memory_.receivedBefore = status.lastReceived;
    }
    if (!sameAsLastMissed) {
        // An invalid next tick means the starting period, whose tries share one flag: ten failed
        // tries, then two different readings lost in the running period, make lost() 3.
        if (status.nextTick.isValid())
            ++memory_.missed;
        else
            memory_.missedAtStart = true;
    }
    // Invalid when the tick read no record; the next loss then matches nothing and is counted
    // anew.
    memory_.lastMissed = status.recordedAt;
}

void ReadingJournal::recordStation(const ReadingStatus& status)
{
    if (!status.recordedAt.isValid() || status.silentSince == memory_.silentSince)
        return;  // no record read, or nothing new
    // Both lines can come from one status: a station that wrote again and has since fallen silent
    // ends the old silence first, then begins a new one.
    if (memory_.silentSince.isValid() && status.wroteAgainAt.isValid())
        write(JournalEvent::Kind::StationWritesAgain,
              Stamp(status.recordedAt) + u" la station \u00E9crit de nouveau, apr\u00E8s "_qs +
                  LengthText(memory_.silentSince, status.wroteAgainAt) + u" sans relev\u00E9"_qs);
    if (status.silentSince.isValid())
        write(JournalEvent::Kind::StationSilent, Stamp(status.time) +
                                                     u" la station n'\u00E9crit plus depuis le relev\u00E9 du "_qs +
                                                     Stamp(status.silentSince));
    memory_.silentSince = status.silentSince;
}

QString ClockAheadLine(const QDateTime& recordedAt, const QDateTime& now)
{
    return QStringLiteral("l'horloge de la station avance : son dernier relev\u00E9 est dat\u00E9 du %1, il est %2 "
                          "ici ; r\u00E9glez-la.")
        .arg(Stamp(recordedAt), Stamp(now));
}

void ReadingJournal::write(JournalEvent::Kind kind, const QString& line)
{
    JournalEvent event{kind, line};
    WriteLine(out_, event.isWarning() ? LinePriority::Warning : LinePriority::Notice, line);
    written_.push_back(std::move(event));
}

void ReadingJournal::keep()
{
    // An empty path means that nothing outlives the process.
    if (memoryPath_.empty())
        return;
    try {
        KeepJournalMemory(memoryPath_, memory_);
        keepFailed_ = false;
    } catch (const std::exception& error) {
        // Said once per run of failures, as a successful save lowers the flag; the memory in use
        // is unaffected. Path and cause go in by one arg call, so a "%2" within the path stays as
        // it is.
        if (!keepFailed_)
            Say(out_, LinePriority::Warning,
                QStringLiteral("impossible de garder %1 (%2) : apr\u00E8s un red\u00E9marrage, "
                               "le journal ne dira pas quand les relev\u00E9s ont cess\u00E9.")
                    .arg(QFile::decodeName(memoryPath_.c_str()), FromWindows1252(error.what())));
        keepFailed_ = true;
    }
}

}  // namespace ventorel
