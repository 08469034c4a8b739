#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace ventorel {

// What systemd hears from the service when it listens (NOTIFY_SOCKET set):
// that it is ready, its status line at each change, that it is stopping with
// the status that `systemctl status` keeps afterwards, and
// a watchdog ping from the event loop at half the period systemd asks for
// (WATCHDOG_USEC), so that a relay whose loop hangs is restarted. Says
// nothing when systemd does not listen.
class SystemdNotifier : public QObject {
    Q_OBJECT
public:
    explicit SystemdNotifier(QObject* parent = nullptr);

    void ready();
    void status(const QString& text);
    void stopping(const QString& lastStatus);

private:
    QTimer watchdog_;
};

}  // namespace ventorel
