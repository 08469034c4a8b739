#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace ventorel {

// One relay per station, whichever program runs it: the copy that relays
// for a settings file holds a lock named after the identity of that file's
// folder (moved or reached by another path, it is the same station), in the
// user's runtime folder, and answers the copies started after it. A copy
// that crashed or was killed leaves no lock behind that counts; copies with
// other settings files (other stations) have locks of their own.
class RelayLock : public QObject {
    Q_OBJECT
public:
    enum class Program { Window, Service };
    struct Holder {
        enum class Kind {
            Window,   // the window program relays, and came to the front
            Service,  // the program with no window relays
            Silent    // a copy holds the lock but did not answer in time
        };
        Kind kind = Kind::Silent;
        QString name;  // a service's, as it gave it; empty for a window
    };

    // `serviceName` is how a service names itself to later copies: its
    // systemd unit, or its process.
    RelayLock(const QString& settingsPath, Program program, const QString& serviceName = {});

    // Takes the lock when no copy holds it, and from then on answers later
    // copies. Throws std::runtime_error with a French text (Windows-1252) when the lock file
    // cannot be made, or when the holder cannot listen for later copies.
    bool tryHold();
    // Asks the copy that holds the lock which program it is; a window comes
    // to the front. Waits at most `patienceMs` for the answer.
    Holder askHolder(int patienceMs) const;

signals:
    // A later copy asked: the relay's window should come to the front.
    void showRequested();

private:
    void answerLaterCopies();

    QString name_;
    QByteArray answer_;
    QLockFile lock_;
    QLocalServer server_;
};

}  // namespace ventorel
