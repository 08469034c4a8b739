#include "app/bring_to_front.h"

#include "app/screen.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <xcb/xcb.h>

namespace ventorel {

namespace {

constexpr int ActivationPatienceMs = 500;

}  // namespace

void BringToFront(QWidget& window)
{
    if (!HasScreen())
        return;  // nobody to show it to, and no window system to ask
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
    // On X11 Qt asks for the focus with the time of the last event this
    // program received, which the server refuses once another window has
    // taken the focus since; the request of a new start is newer than that.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() == u"xcb" && x11 != nullptr && x11->connection() != nullptr) {
        xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window.winId()),
                            XCB_CURRENT_TIME);
        xcb_flush(x11->connection());
    }
    // A Wayland compositor may refuse the activation of a window that asks
    // for it by itself: then it is at least marked as wanting attention.
    QTimer::singleShot(ActivationPatienceMs, &window, [&window] {
        if (!window.isActiveWindow())
            QApplication::alert(&window);
    });
}

}  // namespace ventorel
