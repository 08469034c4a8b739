#include "relay/relay_lock.h"

#include "base/file.h"
#include "base/file_error.h"
#include "base/windows1252.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <stdexcept>

namespace ventorel {

namespace {

// What the holder answers a later copy; older windows answered "ok" too.
// A service follows its answer with a space and its name.
constexpr char WindowAnswer[] = "ok";
constexpr char ServiceAnswer[] = "service";

// The unit systemd started this process for, from the leaf of its control
// group: only when systemd started it (INVOCATION_ID), since a program run
// from a terminal sits in the terminal's group.
QString OwnUnit()
{
    if (!qEnvironmentVariableIsSet("INVOCATION_ID"))
        return {};
    QFile groups(QStringLiteral("/proc/self/cgroup"));
    if (!groups.open(QIODevice::ReadOnly))
        return {};
    // cgroup v2's line "0::/…/app.slice/x.service" ends the file.
    QString unit;
    for (const QByteArray& line : groups.readAll().split('\n')) {
        const QByteArray leaf = line.mid(line.lastIndexOf('/') + 1);
        if (leaf.endsWith(".service"))
            unit = QString::fromUtf8(leaf);
    }
    return unit;
}

QByteArray ServiceAnswerWithName()
{
    const QString unit = OwnUnit();
    const QString name = unit.isEmpty() ? QStringLiteral("processus %1").arg(QCoreApplication::applicationPid()) : unit;
    return QByteArray(ServiceAnswer) + ' ' + name.toUtf8();
}

// The same for every path that reaches the settings file, and for its folder
// moved while the relay runs; a copied folder is another station. The
// folder, not the file: an editor that saves by replacing the file gives it
// a new identity.
QByteArray StationIdentity(const QString& settingsPath)
{
    const QFileInfo file(settingsPath);
    try {
        return QByteArray::fromStdString(FileIdentity(QFile::encodeName(file.absolutePath()).toStdString())) + '/' +
               QFile::encodeName(file.fileName());
    } catch (const FileError&) {
        return QFileInfo(file.absolutePath()).canonicalFilePath().toUtf8() + '/' + QFile::encodeName(file.fileName());
    }
}

QString RuntimeFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

QString NameFor(const QString& settingsPath)
{
    const QByteArray digest = QCryptographicHash::hash(StationIdentity(settingsPath), QCryptographicHash::Sha256);
    return RuntimeFolder() + QStringLiteral("/ventorel-") + QString::fromLatin1(digest.toHex().left(32));
}

std::runtime_error LockError(const QString& path)
{
    return std::runtime_error(
        ToWindows1252(QStringLiteral("Impossible de v\u00E9rifier qu'aucune autre copie du relais ne tourne avec ces "
                                     "r\u00E9glages : le verrou %1 ne peut pas \u00EAtre cr\u00E9\u00E9.")
                          .arg(path)));
}

}  // namespace

RelayLock::RelayLock(const QString& settingsPath, Program program)
    : name_(NameFor(settingsPath)),
      answer_(program == Program::Window ? QByteArray(WindowAnswer) : ServiceAnswerWithName()),
      lock_(name_ + QStringLiteral(".lock"))
{
    // Held for as long as the relay runs: only a holder that is gone leaves a stale lock.
    lock_.setStaleLockTime(0);
}

bool RelayLock::tryHold()
{
    if (lock_.tryLock(0)) {
        answerLaterCopies();
        return true;
    }
    if (lock_.error() != QLockFile::LockFailedError)
        throw LockError(lock_.fileName());
    return false;
}

void RelayLock::answerLaterCopies()
{
    const QString socket = name_ + QStringLiteral(".socket");
    QLocalServer::removeServer(socket);  // a crashed holder's: the lock is ours now
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socket))
        throw LockError(socket);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* later = server_.nextPendingConnection()) {
            connect(later, &QLocalSocket::disconnected, later, &QObject::deleteLater);
            emit showRequested();
            later->write(answer_);
            later->disconnectFromServer();
        }
    });
}

RelayLock::Holder RelayLock::askHolder(int patienceMs) const
{
    const QDeadlineTimer deadline(patienceMs);
    QLocalSocket socket;
    // The holder may have just taken the lock and not be listening yet.
    while (!deadline.hasExpired()) {
        socket.connectToServer(name_ + QStringLiteral(".socket"));
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
            break;
        QThread::msleep(50);
    }
    if (socket.state() != QLocalSocket::ConnectedState)
        return {};
    QByteArray answer;
    // Until the holder hangs up: the answer is whole then.
    while (socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())) || socket.bytesAvailable() > 0)
        answer += socket.readAll();
    if (answer == WindowAnswer)
        return {Holder::Kind::Window, {}};
    const qsizetype space = answer.indexOf(' ');
    if (answer.left(space) != ServiceAnswer)
        return {};
    return {Holder::Kind::Service, space < 0 ? QString() : QString::fromUtf8(answer.mid(space + 1))};
}

}  // namespace ventorel
