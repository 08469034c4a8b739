#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>

namespace ventorel {

// What systemd's journal makes of a line by the "<N>" before it (syslog's
// levels).
enum class LinePriority { Error = 3, Warning = 4, Notice = 5, Info = 6 };

// A stream the program writes its lines on, and whether systemd's journal
// reads it, which takes each line's priority from the "<N>" before it; a
// terminal shows no such prefix.
struct LineStream {
    LineStream(std::FILE* stream, bool isReadByJournal = false) : file(stream), readByJournal(isReadByJournal) {}

    std::FILE* file;
    bool readByJournal;
};

// `stream`, read by systemd's journal when `journalStream`, what systemd
// put in JOURNAL_STREAM ("device:inode"), names it: not merely because the
// program inherited the variable.
LineStream LinesOn(std::FILE* stream, const QByteArray& journalStream);

// `line` in UTF-8 on a line of its own, flushed at once, with its priority
// where the journal reads it.
void WriteLine(const LineStream& out, LinePriority priority, const QString& line);

// A line of the program's own on `out` after its name ("ventorel : ",
// "ventorel-service : "): where an owner with no screen reads it.
void Say(const LineStream& out, LinePriority priority, const QString& line);

}  // namespace ventorel
