#pragma once

#include "station/station_settings.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <string>
#include <string_view>
#include <variant>

namespace ventorel {

// A form post for the server, as a value: whoever holds the browser pane
// sends it. Method POST, exactly `body`'s bytes, and FormContentType.
struct ServerRequest {
    // The address in QUrl's encoded form: a character outside ASCII goes as
    // UTF-8 percent-escapes in the path ("é" as "%C3%A9") and as punycode in
    // the host; escapes already written in the settings stay as they are.
    QUrl url;
    QByteArray body;
    // The SHA-256 digest of the one certificate the owner trusts for this
    // server even though nobody vouches for it; empty when none is named.
    QByteArray trustedCertificate;
};

inline constexpr char FormContentType[] = "application/x-www-form-urlencoded";

// Why nothing is sent.
struct NoRequest {
    enum class Reason {
        NoAddress,             // "adresse" is empty
        NotAnHttpAddress,      // it does not make an absolute http:// or https:// address
        SettingsUnreadable,    // the settings file is there but cannot be read
        CertificateUnreadable  // "certificat" is not a SHA-256 fingerprint: trusting nothing, nothing is sent
    };
    Reason reason;
    QString url;  // the address that would have been used, as the settings make it
};

using PlannedRequest = std::variant<ServerRequest, NoRequest>;

// Whether `address`, as "adresse" holds it, makes pages that can be posted
// to: an absolute http:// or https:// address with a host.
bool IsServerAddress(const QString& address);

// The post of `body` to the page at `pagePath` under the settings' server
// address, which is joined to it unchanged; or why there is none.
PlannedRequest RequestToServer(const StationSettings& settings, std::string_view pagePath, const std::string& body);

}  // namespace ventorel
