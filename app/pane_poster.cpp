#include "app/pane_poster.h"

#include "relay/trusted_certificate.h"

#include <QWebEngineCertificateError>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace ventorel {

namespace {

using Ending = PostOutcome::Ending;

// The engine drops a default port and may write the path in another form.
bool SameAddress(const QUrl& a, const QUrl& b)
{
    const auto port = [](const QUrl& url) { return url.port(url.scheme() == u"https" ? 443 : 80); };
    const auto path = [](const QUrl& url) { return url.adjusted(QUrl::NormalizePathSegments).path(); };
    return a.scheme() == b.scheme() && a.host() == b.host() && port(a) == port(b) && path(a) == path(b) &&
           a.query() == b.query();
}

PostOutcome FailureOf(const QWebEngineLoadingInfo& loading)
{
    switch (loading.errorDomain()) {
    case QWebEngineLoadingInfo::HttpStatusCodeDomain: return {Ending::RefusedByServer, loading.errorCode(), {}};
    case QWebEngineLoadingInfo::CertificateErrorDomain: return {Ending::CertificateRefused};
    case QWebEngineLoadingInfo::DnsErrorDomain: return {Ending::UnknownServer};
    default: return {Ending::ServerUnreachable};
    }
}

PostOutcome OutcomeOf(const QWebEngineLoadingInfo& loading, const QUrl& posted)
{
    if (loading.status() == QWebEngineLoadingInfo::LoadStoppedStatus)
        return {Ending::NoAnswer};
    if (!SameAddress(loading.url(), posted))
        return {Ending::Redirected, 0, loading.url()};
    if (loading.status() == QWebEngineLoadingInfo::LoadFailedStatus)
        return FailureOf(loading);
    const bool withStatus = loading.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
    return {Ending::Accepted, withStatus ? loading.errorCode() : 0, {}};
}

}  // namespace

PanePoster::PanePoster(QWebEngineView& pane, std::function<QString()> engineStoppedPage)
    : QObject(&pane), pane_(pane), engineStoppedPage_(std::move(engineStoppedPage))
{
    QWebEnginePage* const page = pane.page();
    connect(page, &QWebEnginePage::loadingChanged, this, &PanePoster::onLoadingChanged);
    connect(page, &QWebEnginePage::certificateError, this, &PanePoster::onCertificateError);
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status) {
                switch (status) {
                case QWebEnginePage::NormalTerminationStatus: return;
                case QWebEnginePage::AbnormalTerminationStatus:
                case QWebEnginePage::CrashedTerminationStatus:
                case QWebEnginePage::KilledTerminationStatus: onPageProcessEnded(); return;
                }
                // Out of the enumeration: the engine failed to launch a page
                // process at all, as once its own helper processes are gone.
                end({Ending::EngineCannotStart});
            });
}

void PanePoster::post(quint64 id, const ServerRequest& request)
{
    end({Ending::NoAnswer});
    shownPage_.clear();
    pending_ = Pending{id, request};
    QWebEngineHttpRequest load(request.url, QWebEngineHttpRequest::Post);
    load.setHeader("Content-Type", FormContentType);
    load.setPostData(request.body);
    pane_.load(load);
}

void PanePoster::showPage(const QString& html)
{
    end({Ending::NoAnswer});
    // Shown again only when it changed: a relay with nothing to send says so every second at start.
    if (html == shownPage_)
        return;
    shownPage_ = html;
    pane_.setHtml(html);
}

void PanePoster::onLoadingChanged(const QWebEngineLoadingInfo& loading)
{
    // The pages of showPage are data: addresses, and never a post's end.
    if (!pending_ || loading.status() == QWebEngineLoadingInfo::LoadStartedStatus || loading.url().scheme() == u"data")
        return;
    end(OutcomeOf(loading, pending_->request.url));
}

void PanePoster::onCertificateError(QWebEngineCertificateError error) const
{
    // Anything else is refused, as the engine does by itself.
    if (pending_ && IsTrustedByOwner(pending_->request, error.certificateChain()))
        error.acceptCertificate();
}

void PanePoster::onPageProcessEnded()
{
    const bool duringPost = pending_.has_value();
    end({Ending::EngineStopped});
    if (!duringPost)
        emit engineStoppedBetweenPosts();
    // Not again if that page's own process ended too (showPage skips the
    // page shown): the pane stays as it is until the next post.
    showPage(engineStoppedPage_());
}

void PanePoster::end(const PostOutcome& outcome)
{
    if (!pending_)
        return;
    const quint64 id = pending_->id;
    pending_.reset();
    emit ended(id, outcome);
}

}  // namespace ventorel
