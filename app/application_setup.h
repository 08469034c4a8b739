#pragma once

#include <functional>

class QApplication;

namespace ventorel {

// Starts the application as the program runs it, and runs `body` in it:
// the browser engine quiet on the terminal unless the user asks for its
// logging (QTWEBENGINE_CHROMIUM_FLAGS with --enable-logging or a --log-level
// other than the program's own 3, or QT_LOGGING_RULES); the attributes the engine needs; Qt's and the
// engine's own texts in the user's language where they have a translation
// (the program's own texts are French whatever the language). As root with
// the engine's sandbox on, it says why the engine cannot start and returns 1
// without running `body`: the program never turns the sandbox off by itself.
// Returns what `body` returns.
int RunApplication(int argc, char** argv, const std::function<int(QApplication&)>& body);

}  // namespace ventorel
