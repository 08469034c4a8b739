#pragma once

#include <QString>
#include <cstdio>

namespace ventorel {

// What systemd's journal makes of a line by the "<N>" before it (syslog's
// levels); a terminal shows no such prefix.
enum class LinePriority { Error = 3, Warning = 4, Notice = 5, Info = 6 };

// Whether `out` is the stream systemd's journal reads: the one that
// JOURNAL_STREAM names, not merely any stream of a program that inherited
// the variable.
bool IsSystemdJournal(std::FILE* out);

// `line` in UTF-8 on a line of its own, with its priority where the journal
// reads it, flushed at once.
void WriteLine(std::FILE* out, LinePriority priority, const QString& line);

}  // namespace ventorel
