#pragma once

#include <QString>

namespace ventorel {

// Whether anybody can see the program's windows: not under Qt's offscreen or
// minimal platforms (a board run as a service), where a box would wait for
// ever for a click that cannot come.
bool HasScreen();

// One line on standard error, in UTF-8, named after the program: where an
// owner with no screen reads what a box would have said (the journal).
void SayOnStandardError(const QString& text);

}  // namespace ventorel
