#pragma once

#include "relay/relay_lock.h"

#include <QObject>
#include <QTimer>
#include <chrono>

namespace ventorel {

// The service's turn to relay for its folder: at once when no other copy
// relays there; otherwise once that copy (the window program, or another
// service) has ended, trying again every `retry`.
class RelayTurn : public QObject {
    Q_OBJECT
public:
    RelayTurn(RelayLock& lock, std::chrono::milliseconds retry);

    // Takes the turn now, or starts waiting for it. False, with `failed`
    // emitted, when the lock cannot be made.
    bool take();

signals:
    void taken();
    void waiting(const ventorel::RelayLock::Holder& holder);  // once, when another copy relays
    void failed(const QString& why);

private:
    bool tryNow();

    RelayLock& lock_;
    QTimer retry_;
};

}  // namespace ventorel
