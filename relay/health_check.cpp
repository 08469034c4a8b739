/*
 * Posts queued pings to a monitor and words how each one ended. send() fixes the URL and the UTF-8
 * body at once, sendNext() posts the front entry, and onFinished() reads the reply, frees
 * underWay_, emits answered() and goes on to the next. A timeout takes the same path as an answer.
 */
#include "relay/health_check.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace ventorel {

namespace {

QUrl PingUrl(QUrl check, HealthCheck::Ping ping)
{
    const char* const suffix = ping == HealthCheck::Ping::Start  ? "/start"
                               : ping == HealthCheck::Ping::Fail ? "/fail"
                                                                 : "";
    // Trailing slashes go first, so that ".../abc" and ".../abc/" both give ".../abc/start". An
    // Alive ping has no suffix but loses them as well.
    QString path = check.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    check.setPath(path + QLatin1String(suffix));
    return check;
}

// Never the reply's own error text: it holds the URL, which is a secret.
QString FailureOf(const QNetworkReply& reply, std::chrono::milliseconds patience)
{
    // The order of the tests matters. A reply that stalls after a status of 200 must count as no
    // answer, so the timeout is tested before the status. Qt also reports a status such as 404 as
    // a network error, so the status is read before the switch: the owner is told "le moniteur a
    // répondu 404", not "connexion impossible".
    const QNetworkReply::NetworkError error = reply.error();
    // What the transfer timeout gives, even after the status line came.
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        return QStringLiteral("pas de r\u00E9ponse en %1 s")
            .arg(std::chrono::duration_cast<std::chrono::seconds>(patience).count());
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        return status.toInt() < 400 ? QString() : u"le moniteur a r\u00E9pondu "_qs + status.toString();
    switch (error) {
    case QNetworkReply::NoError: return {};
    case QNetworkReply::HostNotFoundError: return QStringLiteral("h\u00F4te inconnu");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("certificat refus\u00E9");
    default: return QStringLiteral("connexion impossible");
    }
}

}  // namespace

HealthCheck::HealthCheck(std::chrono::milliseconds patience, QObject* parent) : QObject(parent), patience_(patience) {}

void HealthCheck::send(const QUrl& check, Ping ping, const QString& body)
{
    waiting_.push_back({PingUrl(check, ping), body.toUtf8()});
    if (!underWay_)
        sendNext();
}

void HealthCheck::sendNext()
{
    if (waiting_.empty())
        return;
    const Queued next = waiting_.front();
    waiting_.pop_front();
    QNetworkRequest request(next.url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain; charset=utf-8"));
    // When this runs out Qt aborts the reply, which still emits finished(), so the queue needs no
    // timer of its own to move on.
    request.setTransferTimeout(static_cast<int>(patience_.count()));
    underWay_ = network_.post(request, next.body);
    connect(underWay_, &QNetworkReply::finished, this, &HealthCheck::onFinished);
}

void HealthCheck::onFinished()
{
    QNetworkReply* const reply = underWay_;
    underWay_ = nullptr;
    const QString failure = FailureOf(*reply, patience_);
    // The reply is the sender of the signal being handled, so it is deleted later; its failure has
    // already been read above.
    reply->deleteLater();
    emit answered(failure);
    sendNext();
}

}  // namespace ventorel
