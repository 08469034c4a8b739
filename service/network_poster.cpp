/*
 * Queues posts and sends them in the order they came. post() appends and starts sending only when
 * idle; sendNext() takes the front post, makes its reply and starts the deadline; onFinished()
 * reports the outcome and moves on. A non-null underWay_ marks a post on its way, which is what
 * keeps them to one at a time.
 */
#include "service/network_poster.h"

#include "relay/trusted_certificate.h"
#include "service/network_outcome.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace ventorel {

NetworkPoster::NetworkPoster(std::chrono::milliseconds answerPatience, QObject* parent) : QObject(parent)
{
    answerDeadline_.setSingleShot(true);
    answerDeadline_.setInterval(answerPatience);
    // abort() makes the reply emit finished, so a timeout also ends in onFinished(). The timer
    // runs only from sendNext() to onFinished(), so underWay_ is set here.
    connect(&answerDeadline_, &QTimer::timeout, this, [this] { underWay_->abort(); });
}

void NetworkPoster::post(quint64 id, const ServerRequest& request)
{
    waiting_.push_back({id, request});
    if (underWay_ == nullptr)
        sendNext();
}

void NetworkPoster::sendNext()
{
    // Both callers make sure that waiting_ is not empty.
    const Post next = std::move(waiting_.front());
    waiting_.pop_front();
    QNetworkRequest request(next.request.url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(FormContentType));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    underWayId_ = next.id;
    underWay_ = network_.post(request, next.request.body);
    connect(underWay_, &QNetworkReply::sslErrors, underWay_, [reply = underWay_, trusted = next.request] {
        if (IsTrustedByOwner(trusted, reply->sslConfiguration().peerCertificateChain()))
            reply->ignoreSslErrors();
    });
    connect(underWay_, &QNetworkReply::finished, this, &NetworkPoster::onFinished);
    answerDeadline_.start();
}

void NetworkPoster::onFinished()
{
    answerDeadline_.stop();
    const PostOutcome outcome = OutcomeOf(*underWay_);
    underWay_->deleteLater();
    underWay_ = nullptr;
    // A connection whose certificate the owner vouched for serves that post only.
    network_.clearConnectionCache();
    emit ended(underWayId_, outcome);
    // A slot of ended may have called post(), which finds underWay_ null and sends at once;
    // without this second test, two posts would be under way.
    if (underWay_ == nullptr && !waiting_.empty())
        sendNext();
}

}  // namespace ventorel
