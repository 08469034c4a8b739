/*
 * Turns the journal's pairing state into a small text file and back, with one set of keys for both
 * directions. Reading is all or nothing: a file that cannot be read, or whose count makes no
 * sense, gives an empty memory and no error. Writing lets its exceptions reach the caller.
 */
#include "relay/journal_memory.h"

#include "base/file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace ventorel {

namespace {

// A small file of "key=value" lines, times in UTC, so that a change of the
// time zone or of daylight saving in between changes no length.
constexpr char InterruptedAt[] = "interrompus";
constexpr char Missed[] = "non_recus";
constexpr char MissedAtStart[] = "non_recus_au_demarrage";
constexpr char SilentSince[] = "station_muette_depuis";
constexpr char ReceivedBefore[] = "dernier_recu";
constexpr char LastMissed[] = "dernier_non_recu";
constexpr std::size_t MaxBytes = 4096;

QString TimeText(const QDateTime& time)
{
    // An invalid time becomes an empty value, which TimeOf reads back as an invalid time, so
    // "nothing to pair" survives the round trip.
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QDateTime TimeOf(const QString& text) { return QDateTime::fromString(text, Qt::ISODateWithMs).toLocalTime(); }

}  // namespace

JournalMemory RecallJournalMemory(const std::string& path)
{
    std::optional<std::string> bytes;
    try {
        bytes = ReadFileStart(path, MaxBytes);
    } catch (const std::exception&) {
        return {};
    }
    if (!bytes)
        return {};
    JournalMemory memory;
    for (const QString& line : QString::fromUtf8(*bytes).split(u'\n', Qt::SkipEmptyParts)) {
        // Without a "=", indexOf gives -1 and both key and value become the whole line. A key that
        // matches none of the names below is passed over.
        const qsizetype equals = line.indexOf(u'=');
        const QString key = line.left(equals), value = line.mid(equals + 1);
        bool number = true;
        if (key == QLatin1String(InterruptedAt))
            memory.interruptedAt = TimeOf(value);
        else if (key == QLatin1String(Missed))
            memory.missed = value.toInt(&number);
        else if (key == QLatin1String(MissedAtStart))
            memory.missedAtStart = value == u"1";
        else if (key == QLatin1String(SilentSince))
            memory.silentSince = TimeOf(value);
        else if (key == QLatin1String(ReceivedBefore))
            memory.receivedBefore = TimeOf(value);
        else if (key == QLatin1String(LastMissed))
            memory.lastMissed = TimeOf(value);
        // "non_recus=abc" clears `number` and "non_recus=-2" is negative: either one drops the
        // whole memory, times already read included.
        if (!number || memory.missed < 0)
            return {};
    }
    // ReadingJournal sets the outage's start before it counts a loss, so a count without a valid
    // start means a damaged file.
    if (memory.lost() > 0 && !memory.interruptedAt.isValid())
        return {};
    return memory;
}

void KeepJournalMemory(const std::string& path, const JournalMemory& memory)
{
    QDir().mkpath(QFileInfo(QFile::decodeName(path.c_str())).absolutePath());
    QByteArray bytes;
    const auto line = [&bytes](const char* key, const QString& value) { bytes += key + ('=' + value.toUtf8()) + '\n'; };
    line(InterruptedAt, TimeText(memory.interruptedAt));
    line(Missed, QString::number(memory.missed));
    line(MissedAtStart, memory.missedAtStart ? u"1"_qs : u"0"_qs);
    line(SilentSince, TimeText(memory.silentSince));
    line(ReceivedBefore, TimeText(memory.receivedBefore));
    line(LastMissed, TimeText(memory.lastMissed));
    ReplacementFile file(path);
    file.writeAll(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    file.commit();
}

}  // namespace ventorel
