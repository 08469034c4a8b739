/*
 * Compares the SHA-256 digest of the server's own certificate, as raw bytes, with the one in the
 * request.
 */
#include "relay/trusted_certificate.h"

#include <QCryptographicHash>

namespace ventorel {

bool IsTrustedByOwner(const ServerRequest& request, const QList<QSslCertificate>& chain)
{
    // A request that names no certificate matches none.
    return !request.trustedCertificate.isEmpty() && !chain.isEmpty() &&
           chain.front().digest(QCryptographicHash::Sha256) == request.trustedCertificate;
}

}  // namespace ventorel
