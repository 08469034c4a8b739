/*
 * Runs the `apprise` program for queued messages and says how each run ended. send() only queues,
 * and starts a run when none is under way; sendNext() starts the front message with a timer beside
 * it; the process's signals lead to finish(), which frees the slot, emits ended() and goes on to
 * the next. underWay_ is both the running process and the sign that one is running.
 */
#include "relay/alert_command.h"

#include <QProcess>
#include <QTimer>

namespace ventorel {

namespace {

qint64 Seconds(std::chrono::milliseconds duration)
{
    return std::chrono::duration_cast<std::chrono::seconds>(duration).count();
}

QString ExitFailure(const QProcess& command)
{
    // A crashed program has no meaningful exit code, so this comes first. A normal exit with 0
    // gives an empty text, one with 3 "apprise a échoué (code 3)".
    if (command.exitStatus() == QProcess::CrashExit)
        return QStringLiteral("apprise s'est arr\u00EAt\u00E9 brutalement");
    return command.exitCode() == 0
               ? QString()
               : u"apprise a \u00E9chou\u00E9 (code "_qs + QString::number(command.exitCode()) + u')';
}

}  // namespace

AlertCommand::AlertCommand(std::chrono::milliseconds patience, QObject* parent) : QObject(parent), patience_(patience)
{
}

AlertCommand::~AlertCommand()
{
    // A program that stops ends the message under way, as it would be ended at its patience.
    if (underWay_) {
        // waitForFinished() can emit finished(): still connected, it would call finish() and start
        // the next message from inside the destructor.
        underWay_->disconnect(this);
        underWay_->kill();
        underWay_->waitForFinished();
    }
}

void AlertCommand::send(const Message& message)
{
    waiting_.push_back(message);
    if (!underWay_)
        sendNext();
}

void AlertCommand::sendNext()
{
    if (waiting_.empty())
        return;
    const Message message = waiting_.front();
    waiting_.pop_front();
    underWay_ = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"APPRISE_URLS"_qs, message.targets);
    underWay_->setProcessEnvironment(environment);
    // What it prints may name the URLs.
    underWay_->setStandardOutputFile(QProcess::nullDevice());
    underWay_->setStandardErrorFile(QProcess::nullDevice());
    auto* const patience = new QTimer(underWay_);
    patience->setSingleShot(true);
    connect(patience, &QTimer::timeout, underWay_, &QProcess::kill);
    // A single-shot timer is inactive once it has fired, so an inactive one here means that its
    // kill ended the program, and the exit status is not read.
    connect(underWay_, &QProcess::finished, this, [this, patience] {
        finish(patience->isActive() ? ExitFailure(*underWay_)
                                    : QStringLiteral("apprise n'a pas fini en %1 s").arg(Seconds(patience_)));
    });
    // A program that could not start never emits finished(), so it is ended here. Other errors are
    // left alone: a crash emits finished() too, and would end the message twice.
    connect(underWay_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(QStringLiteral("la commande apprise est introuvable (sudo apt install apprise)"));
    });
    // "=" joins each value to its option, so that a text that begins with "-" stays a text.
    underWay_->start(u"apprise"_qs,
                     {u"--title="_qs + message.title, u"--body="_qs + message.body,
                      message.failure ? u"--notification-type=failure"_qs : u"--notification-type=success"_qs});
    patience->start(patience_);
}

void AlertCommand::finish(const QString& failure)
{
    // finish() runs inside a signal of this very process, so the deletion waits for the event
    // loop.
    underWay_->deleteLater();
    underWay_ = nullptr;
    emit ended(failure);
    sendNext();
}

}  // namespace ventorel
