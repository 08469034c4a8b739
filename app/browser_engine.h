#pragma once

#include <QString>

namespace ventorel {

// Why the browser engine cannot start here, or empty when it can. As root the
// engine refuses to run with its sandbox, and the program never turns the
// sandbox off by itself: whoever starts it as root must say so.
QString BrowserEngineStartProblem();

// Tells the user on standard error, and in a box where there is a screen.
void ReportStartFailure(const QString& why);

}  // namespace ventorel
