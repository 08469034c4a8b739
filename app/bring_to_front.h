#pragma once

class QWidget;

namespace ventorel {

// Shows `window` in front of the others with the keyboard focus, as the user
// who started the program again expects, even though the request comes from
// another process and not from a click in this one. Where the window system
// refuses (a Wayland compositor may), the window asks for attention instead.
void BringToFront(QWidget& window);

}  // namespace ventorel
