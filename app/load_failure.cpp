#include "app/load_failure.h"

namespace ventorel {

namespace {

// The engine's network errors for a name it could not resolve, which it
// reports in its connection domain rather than its DNS domain: no such name,
// and a resolver that failed to answer (SERVFAIL).
constexpr int NameNotResolved = -105;
constexpr int NameResolutionFailed = -137;

}  // namespace

PostOutcome LoadFailureOf(int errorCode, QWebEngineLoadingInfo::ErrorDomain domain)
{
    using Ending = PostOutcome::Ending;
    if (errorCode == NameNotResolved || errorCode == NameResolutionFailed)
        return {Ending::UnknownServer};
    switch (domain) {
    case QWebEngineLoadingInfo::HttpStatusCodeDomain: return {Ending::RefusedByServer, errorCode, {}};
    case QWebEngineLoadingInfo::CertificateErrorDomain: return {Ending::CertificateRefused};
    case QWebEngineLoadingInfo::DnsErrorDomain: return {Ending::UnknownServer};
    default: return {Ending::ServerUnreachable};
    }
}

}  // namespace ventorel
