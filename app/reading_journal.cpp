/*
 * Journals interruptions rather than single readings: record tracks whether one is open and how
 * many readings it cost, and write stamps each line with the local time.
 */
#include "app/reading_journal.h"

namespace ventorel {

namespace {

QString MissedText(int missed)
{
    return missed == 1 ? QStringLiteral("1 relev\u00E9 non re\u00E7u")
                       : QString::number(missed) + QStringLiteral(" relev\u00E9s non re\u00E7us");
}

}  // namespace

// Three failures, then a success, give two lines: the first failure's detail, then a count of 3. A
// success with no interruption open writes nothing.
void ReadingJournal::record(const ReadingStatus& status)
{
    using Fate = ReadingStatus::Fate;
    if (status.fate == Fate::EngineStopped)
        return;  // no reading was lost: the next post starts the engine again
    if (status.fate == Fate::Received) {
        if (interrupted_)
            write(u"relev\u00E9s r\u00E9tablis apr\u00E8s "_qs + MissedText(missed_));
        interrupted_ = false;
        missed_ = 0;
        return;
    }
    if (!interrupted_)
        write(u"relev\u00E9s interrompus : "_qs + status.detail);
    interrupted_ = true;
    ++missed_;
}

void ReadingJournal::write(const QString& line)
{
    const QString stamped = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm ")) + line;
    std::fprintf(out_, "%s\n", stamped.toUtf8().constData());
    // Without this, a buffered stream could hold the line back.
    std::fflush(out_);
}

}  // namespace ventorel
