#include "app/screen.h"

#include <QGuiApplication>
#include <cstdio>

namespace ventorel {

bool HasScreen()
{
    const QString platform = QGuiApplication::platformName();
    return platform != u"offscreen" && platform != u"minimal";
}

void SayOnStandardError(const QString& text) { std::fprintf(stderr, "ventorel: %s\n", text.toUtf8().constData()); }

}  // namespace ventorel
