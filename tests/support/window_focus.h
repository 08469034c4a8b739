#pragma once

#include <QTest>
#include <QWidget>

namespace ventorel::test {

// Makes `window` the active window, as a user's click would: keys go to it.
[[nodiscard]] inline bool Activate(QWidget& window)
{
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

}  // namespace ventorel::test
