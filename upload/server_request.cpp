#include "upload/server_request.h"

#include "base/windows1252.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace ventorel {

namespace {

bool IsPostable(const QUrl& url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

// What an owner pastes of `openssl x509 -noout -fingerprint -sha256`: the
// whole line or what follows its "=", with or without the colons, in either
// case. Nothing when that is not exactly a SHA-256 digest's 64 digits.
std::optional<QByteArray> CertificateDigest(const std::string& fingerprint)
{
    QByteArray hex = QByteArray::fromStdString(fingerprint);
    hex = hex.mid(hex.lastIndexOf('=') + 1);
    hex.replace(':', QByteArray());
    hex = hex.simplified().replace(' ', QByteArray());
    const bool allHex = std::ranges::all_of(hex, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (hex.size() != 64 || !allHex)
        return std::nullopt;
    return QByteArray::fromHex(hex);
}

}  // namespace

bool IsServerAddress(const QString& address) { return IsPostable(QUrl(address)); }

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
    if (settings.trustedCertificate.empty())
        return ServerRequest{address, QByteArray::fromStdString(body), {}};
    const std::optional<QByteArray> trusted = CertificateDigest(settings.trustedCertificate);
    if (!trusted)
        return NoRequest{NoRequest::Reason::CertificateUnreadable, url};
    return ServerRequest{address, QByteArray::fromStdString(body), *trusted};
}

}  // namespace ventorel
