#pragma once

#include <QByteArray>
#include <QString>

namespace ventorel {

// How this service names itself to a later copy of the relay: the systemd
// unit it runs as ("ventorel-service@….service"), read from the leaf of its
// control group in `cgroupFile` (/proc/self/cgroup), only when systemd
// started it (`startedBySystemd`: INVOCATION_ID is set), since a program run
// from a terminal sits in the terminal's group; otherwise its process,
// "processus 1234".
QString ServiceName(const QByteArray& cgroupFile, bool startedBySystemd, qint64 processId);

// The same for this process.
QString OwnServiceName();

}  // namespace ventorel
