/*
 * Checks the user and the environment before the engine starts: only root with the sandbox still
 * on gets a French message, and any other case gives an empty string.
 */
#include "app/browser_engine.h"

#include "base/runs_as_root.h"

#include <QProcessEnvironment>

namespace ventorel {

namespace {

bool SandboxTurnedOff()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The first variable counts whatever its value; an unset flags variable reads as empty and so
    // matches nothing.
    return environment.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")) ||
           environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")).contains(QStringLiteral("--no-sandbox"));
}

}  // namespace

QString BrowserEngineStartProblem()
{
    if (RunsAsRoot() && !SandboxTurnedOff())
        return QStringLiteral("Le navigateur int\u00E9gr\u00E9 ne peut pas d\u00E9marrer en tant que root "
                              "avec son bac \u00E0 sable : lancez le programme sous un compte ordinaire, "
                              "ou d\u00E9finissez QTWEBENGINE_DISABLE_SANDBOX=1 en connaissance de cause.");
    return {};
}

}  // namespace ventorel
