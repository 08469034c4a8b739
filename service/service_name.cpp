/*
 * Names this process after its systemd unit when its control group shows one, otherwise after its
 * process number.
 */
#include "service/service_name.h"

#include <QCoreApplication>
#include <QFile>

namespace ventorel {

QString ServiceName(const QByteArray& cgroupFile, bool startedBySystemd, qint64 processId)
{
    QString unit;
    // cgroup v2's line "0::/…/app.slice/x.service" ends the file.
    for (const QByteArray& line : cgroupFile.split('\n')) {
        // Without a "/" lastIndexOf() gives -1, so the whole line is kept. A later line that
        // matches replaces an earlier one.
        const QByteArray leaf = line.mid(line.lastIndexOf('/') + 1);
        if (leaf.endsWith(".service"))
            unit = QString::fromUtf8(leaf);
    }
    return startedBySystemd && !unit.isEmpty() ? unit : QStringLiteral("processus %1").arg(processId);
}

QString OwnServiceName()
{
    QFile cgroups(QStringLiteral("/proc/self/cgroup"));
    // A file that cannot be opened counts as empty, which leads to the process number.
    const QByteArray groups = cgroups.open(QIODevice::ReadOnly) ? cgroups.readAll() : QByteArray();
    return ServiceName(groups, qEnvironmentVariableIsSet("INVOCATION_ID"), QCoreApplication::applicationPid());
}

}  // namespace ventorel
