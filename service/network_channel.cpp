/*
 * Posts one request at a time with Qt Network and emits ended when its reply finishes. underWay_
 * holds the current reply: send() sets it without looking at the old value, so the last post must
 * have ended or been abandoned first.
 */
#include "service/network_channel.h"

#include "relay/trusted_certificate.h"
#include "service/network_outcome.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace ventorel {

void NetworkChannel::send(const ServerRequest& request)
{
    QNetworkRequest post(request.url);
    post.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(FormContentType));
    post.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    underWay_ = network_.post(post, request.body);
    // The request is captured by value, since the errors arrive after send() has returned.
    // ignoreSslErrors() has to be called within this slot; otherwise the handshake fails.
    connect(underWay_, &QNetworkReply::sslErrors, underWay_, [reply = underWay_.data(), trusted = request] {
        if (IsTrustedByOwner(trusted, reply->sslConfiguration().peerCertificateChain()))
            reply->ignoreSslErrors();
    });
    connect(underWay_, &QNetworkReply::finished, this, &NetworkChannel::onFinished);
}

void NetworkChannel::abandon()
{
    if (!underWay_)
        return;
    // Aborted, it finishes at once: with nobody to tell.
    QNetworkReply* const reply = underWay_;
    underWay_ = nullptr;
    // Must come before abort(), which emits finished synchronously and would run onFinished() with
    // underWay_ already null.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    network_.clearConnectionCache();
}

void NetworkChannel::onFinished()
{
    QNetworkReply* const reply = underWay_;
    // Cleared before ended is emitted, so that a receiver may call send() from its slot.
    underWay_ = nullptr;
    const PostOutcome outcome = OutcomeOf(*reply);
    reply->deleteLater();
    // A connection whose certificate the owner vouched for serves that post only.
    network_.clearConnectionCache();
    emit ended(outcome);
}

}  // namespace ventorel
