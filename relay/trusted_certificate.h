#pragma once

#include "upload/server_request.h"

#include <QList>
#include <QSslCertificate>

namespace ventorel {

// Whether the owner vouches for the server of `request` although nobody else
// does: its own certificate, the first of `chain`, is exactly the one the
// request names.
bool IsTrustedByOwner(const ServerRequest& request, const QList<QSslCertificate>& chain);

}  // namespace ventorel
