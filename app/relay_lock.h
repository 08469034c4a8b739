#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace ventorel {

// One relay per station: the first copy of the program started with a given
// settings file holds a lock named after the identity of that file's folder
// (moved or reached by another path, it is the same station), in the user's
// runtime folder, and answers the copies started after it. A copy
// that crashed or was killed leaves no lock behind that counts; copies with
// other settings files (other stations) have locks of their own.
class RelayLock : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Held,              // this copy is the relay
        RunningCopyShown,  // another copy is, and came to the front
        RunningCopySilent  // another copy holds the lock but did not answer in time
    };

    // Takes the lock, or asks the copy that holds it to come to the front,
    // waiting at most `patienceMs` for its answer. Throws std::runtime_error
    // with a French text when the lock file cannot be made, or when the
    // holder cannot listen for later copies.
    RelayLock(const QString& settingsPath, int patienceMs);

    Outcome outcome() const { return outcome_; }

signals:
    // A later copy asked: the relay's window should come to the front.
    void showRequested();

private:
    bool askRunningCopy(int patienceMs) const;
    void answerLaterCopies();

    QString name_;
    QLockFile lock_;
    QLocalServer server_;
    Outcome outcome_;
};

}  // namespace ventorel
