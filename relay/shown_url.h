#pragma once

#include <QString>

namespace ventorel {

// What may be shown of URLs that are secrets. A dead man's switch check's
// URL is itself the key to its check: its scheme and host alone,
// "https://hc-ping.com/…". An Apprise URL may hold a password or a token
// anywhere, its host included: its scheme alone, "mailtos://…".
QString CheckUrlShown(const QString& url);
// Each of the space-separated Apprise URLs so shown: "mailtos://…, ntfys://…".
QString AlertUrlsShown(const QString& urls);

}  // namespace ventorel
