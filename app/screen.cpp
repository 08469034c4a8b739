/*
 * Tells from Qt's platform name, set once QGuiApplication exists, whether windows show.
 */
#include "app/screen.h"

#include <QGuiApplication>

namespace ventorel {

bool HasScreen()
{
    const QString platform = QGuiApplication::platformName();
    return platform != u"offscreen" && platform != u"minimal";
}

}  // namespace ventorel
