#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

namespace ventorel::test {

// How long a test waits for what a working program does at once: the
// browser engine's first start is slow, and a loaded machine slower.
inline constexpr int Patience = 20000;  // ms

// Runs the event loop until `condition` holds, at most `timeoutMs`, and says
// whether it held; looks every 5 ms. Unlike QTest::qWaitFor, it never sleeps
// while events wait: the browser engine takes its steps on this thread, each
// as an event, and a post would take some two seconds instead of a few
// milliseconds.
template <typename Condition>
bool WaitFor(Condition condition, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (;;) {
        // As QTest::qWaitFor does: what was deleted later here goes now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
        look.start(5);
        loop.exec();
    }
}

}  // namespace ventorel::test

namespace ventorel::test {

// Runs the event loop for `ms`, with no sleep while events wait.
inline void RunEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace ventorel::test
