#pragma once

#include <QString>
#include <cstdio>

namespace ventorel {

// What systemd's journal makes of a line by the "<N>" before it (syslog's
// levels); a terminal shows no such prefix.
enum class LinePriority { Error = 3, Warning = 4, Notice = 5, Info = 6 };

// `line` in UTF-8 on a line of its own, flushed at once, with its priority
// when `out` is the stream systemd's journal reads: the one JOURNAL_STREAM
// names, not merely any stream of a program that inherited the variable.
void WriteLine(std::FILE* out, LinePriority priority, const QString& line);

// A line of the program's own on `out`, by default standard error, after its
// name ("ventorel : ", "ventorel-service : "): where an owner with no screen
// reads it.
void Say(std::FILE* out, LinePriority priority, const QString& line);
inline void Say(LinePriority priority, const QString& line) { Say(stderr, priority, line); }

}  // namespace ventorel
