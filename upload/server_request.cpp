#include "upload/server_request.h"

#include "base/windows1252.h"

namespace ventorel {

namespace {

bool IsPostable(const QUrl& url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

// As `openssl x509 -fingerprint -sha256` prints it, or without the colons, in either case.
QByteArray CertificateDigest(const std::string& fingerprint)
{
    QByteArray hex = QByteArray::fromStdString(fingerprint).trimmed();
    hex.replace(':', QByteArray());
    return QByteArray::fromHex(hex);
}

}  // namespace

PlannedRequest RequestToServer(const StationSettings& settings, std::string_view pagePath, const std::string& body)
{
    const QString url = FromWindows1252(settings.serverAddress + std::string(pagePath));
    if (!settings.readError.empty())
        return NoRequest{NoRequest::Reason::SettingsUnreadable, url};
    if (settings.serverAddress.empty())
        return NoRequest{NoRequest::Reason::NoAddress, url};
    const QUrl address(url);
    if (!IsPostable(address))
        return NoRequest{NoRequest::Reason::NotAnHttpAddress, url};
    return ServerRequest{address, QByteArray::fromStdString(body), CertificateDigest(settings.trustedCertificate)};
}

}  // namespace ventorel
