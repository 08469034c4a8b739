#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <chrono>
#include <deque>

class QNetworkReply;

namespace ventorel {

// The pings of a dead man's switch check, as healthchecks.io and the
// monitors that speak its protocol take them: a POST to the check's URL
// says alive, to URL/start that relaying starts, to URL/fail that it is
// down now; the monitor shows the owner the body. One goes at a time, in
// order, each given up after `patience` and never tried again: the
// monitor's own grace time covers a ping lost.
class HealthCheck : public QObject {
    Q_OBJECT
public:
    enum class Ping { Start, Alive, Fail };

    explicit HealthCheck(std::chrono::milliseconds patience, QObject* parent = nullptr);

    // `check` is an http or https URL with a host (IsServerAddress).
    void send(const QUrl& check, Ping ping, const QString& body);

signals:
    // How the ping ended: `failure` says why the monitor did not take it,
    // in French; empty when it did.
    void answered(const QString& failure);

private:
    struct Queued {
        QUrl url;
        QByteArray body;
    };
    void sendNext();
    void onFinished();

    std::chrono::milliseconds patience_;
    QNetworkAccessManager network_;
    std::deque<Queued> waiting_;
    QNetworkReply* underWay_ = nullptr;
};

}  // namespace ventorel
