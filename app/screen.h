#pragma once

namespace ventorel {

// Whether anybody can see the program's windows: not under Qt's offscreen or
// minimal platforms (a board run as a service), where a box would wait for
// ever for a click that cannot come.
bool HasScreen();

}  // namespace ventorel
