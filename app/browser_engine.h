#pragma once

#include <QString>

namespace ventorel {

// Why the browser engine cannot start here, or empty when it can. As root the
// engine refuses to run with its sandbox, and the program never turns the
// sandbox off by itself: whoever starts it as root must say so.
QString BrowserEngineStartProblem();

}  // namespace ventorel
