#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <deque>

class QProcess;

namespace ventorel {

// One message to the owner through Apprise's command, `apprise`, which
// sends it to e-mail, a phone or a chat, each named by one URL. The URLs
// hold passwords and tokens: they reach the command in APPRISE_URLS of its
// environment alone, which no other user can read, never among its
// arguments. One message at a time, in order; a command that has not ended
// within `patience` is ended.
class AlertCommand : public QObject {
    Q_OBJECT
public:
    struct Message {
        QString targets;  // Apprise URLs separated by spaces
        QString title;
        QString body;
        bool failure;  // something stopped, rather than came back
    };

    explicit AlertCommand(std::chrono::milliseconds patience, QObject* parent = nullptr);
    ~AlertCommand() override;

    void send(const Message& message);

signals:
    // How the message ended: `failure` says why it was not sent, in French;
    // empty when Apprise sent it.
    void ended(const QString& failure);

private:
    void sendNext();
    void finish(const QString& failure);

    std::chrono::milliseconds patience_;
    std::deque<Message> waiting_;
    QProcess* underWay_ = nullptr;
};

}  // namespace ventorel
