/*
 * Translates a finished QNetworkReply into a PostOutcome: the HTTP status decides when one
 * arrived, and Qt's network error only when none did.
 */
#include "service/network_outcome.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace ventorel {

namespace {

using Ending = PostOutcome::Ending;

PostOutcome FailureOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::HostNotFoundError: return {Ending::UnknownServer};
    case QNetworkReply::SslHandshakeFailedError: return {Ending::CertificateRefused};
    default: return {Ending::ServerUnreachable};  // refused, reset, timed out, no route
    }
}

}  // namespace

PostOutcome OutcomeOf(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return FailureOf(reply.error());
    const int code = status.toInt();
    // A relative Location such as "/new" keeps the scheme and host of the reply's own URL.
    if (code >= 300 && code < 400)
        return {Ending::Redirected, 0, reply.url().resolved(QUrl::fromEncoded(reply.rawHeader("Location")))};
    // Redirects have returned above, so 200 gives Accepted and 404 RefusedByServer, each with its
    // code.
    return {code < 400 ? Ending::Accepted : Ending::RefusedByServer, code, {}};
}

}  // namespace ventorel
