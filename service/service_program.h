#pragma once

#include "relay/post_queue.h"
#include "relay/reading_journal.h"
#include "relay/relay.h"
#include "relay/relay_lock.h"
#include "service/network_channel.h"
#include "service/relay_turn.h"
#include "service/systemd_notifier.h"

#include <QObject>
#include <optional>
#include <string>

namespace ventorel {

// The program with no window as it runs for the station in `stationFolder`:
// it waits for its turn while another copy relays there, then relays,
// posting with Qt Network, its status told to systemd and its journal
// written where `journal` says. Its main(), its tests and its long run make
// it alike.
class ServiceProgram : public QObject {
    Q_OBJECT
public:
    // `serviceName` is how it names itself to a later copy (OwnServiceName()).
    ServiceProgram(std::string stationFolder, const UploadSchedule& schedule, const JournalPlace& journal,
                   const QString& serviceName);

    // Takes the turn now, or starts waiting for it. False, said in the
    // journal, when the lock cannot be made.
    bool start();
    // Tells systemd it stops, with the status `systemctl status` keeps.
    void stop();
    // Once its turn has come; null before.
    Relay* relay() { return relay_ ? &*relay_ : nullptr; }

signals:
    // The lock could not be made once its turn came: an exit for systemd to restart.
    void failed();

private:
    void relayNow();
    void say(LinePriority priority, const QString& line);

    std::string stationFolder_;
    UploadSchedule schedule_;
    JournalPlace journal_;
    SystemdNotifier systemd_;
    RelayLock lock_;
    RelayTurn turn_;
    NetworkChannel channel_;
    PostQueue posts_;
    std::optional<Relay> relay_;
    QDateTime lastReceived_;
};

}  // namespace ventorel
