#include "relay/relay_lock.h"

#include "base/windows1252.h"
#include "relay/station_key.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <stdexcept>

namespace ventorel {

namespace {

// What the holder answers a later copy: a service follows its answer with a
// space and its name.
constexpr char WindowAnswer[] = "ok";
constexpr char ServiceAnswer[] = "service";

QString RuntimeFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

QString NameFor(const QString& settingsPath) { return RuntimeFolder() + u"/ventorel-"_qs + StationKey(settingsPath); }

std::runtime_error LockError(const QString& path)
{
    return std::runtime_error(
        ToWindows1252(QStringLiteral("Impossible de v\u00E9rifier qu'aucune autre copie du relais ne tourne avec ces "
                                     "r\u00E9glages : le verrou %1 ne peut pas \u00EAtre cr\u00E9\u00E9.")
                          .arg(path)));
}

}  // namespace

RelayLock::RelayLock(const QString& settingsPath, Program program, const QString& serviceName)
    : name_(NameFor(settingsPath)),
      answer_(program == Program::Window ? QByteArray(WindowAnswer)
                                         : QByteArray(ServiceAnswer) + ' ' + serviceName.toUtf8()),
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
    const QByteArray service = QByteArray(ServiceAnswer) + ' ';
    if (!answer.startsWith(service))
        return {};
    return {Holder::Kind::Service, QString::fromUtf8(answer.mid(service.size()))};
}

}  // namespace ventorel
