#include "service/systemd_notifier.h"

#include <chrono>
#include <systemd/sd-daemon.h>

namespace ventorel {

namespace {

void Notify(const QByteArray& state) { sd_notify(0, state.constData()); }

// One line, as systemd shows it: systemd takes a backslash as an escape, and
// would drop those of a unit's name ("\x20").
QByteArray StatusField(const QString& text)
{
    return "STATUS=" + QString(text).replace(u'\n', u' ').replace(u'\\', u"\\\\"_qs).toUtf8();
}

}  // namespace

SystemdNotifier::SystemdNotifier(QObject* parent) : QObject(parent)
{
    uint64_t period = 0;  // microseconds
    if (sd_watchdog_enabled(0, &period) <= 0)
        return;
    watchdog_.setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::microseconds(period / 2)));
    connect(&watchdog_, &QTimer::timeout, this, [] { Notify("WATCHDOG=1"); });
    watchdog_.start();
}

void SystemdNotifier::ready() { Notify("READY=1"); }

void SystemdNotifier::status(const QString& text) { Notify(StatusField(text)); }

void SystemdNotifier::stopping(const QString& lastStatus) { Notify("STOPPING=1\n" + StatusField(lastStatus)); }

}  // namespace ventorel
