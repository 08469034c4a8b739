#pragma once

class QCoreApplication;

namespace ventorel {

// Before the application exists: the browser engine keeps its diagnostics off
// the terminal, unless the user asks for them in QTWEBENGINE_CHROMIUM_FLAGS
// (--log-level, --enable-logging) or QT_LOGGING_RULES.
void QuietBrowserEngine();

// Once it exists: Qt's own texts (the buttons of the save dialog and of the
// message boxes) in the user's language, where Qt has a translation. The
// program's own texts are French whatever the language.
void InstallQtTranslations(QCoreApplication& application);

}  // namespace ventorel
