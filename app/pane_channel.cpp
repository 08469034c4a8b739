#include "app/pane_channel.h"

#include "app/engine_failures.h"
#include "app/load_failure.h"
#include "relay/trusted_certificate.h"

#include <QWebEngineCertificateError>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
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

PostOutcome OutcomeOf(const QWebEngineLoadingInfo& loading, const QUrl& posted)
{
    // Whatever the new address answered: the form did not arrive where the
    // owner sends it, as the service, which follows no redirect, says too.
    if (!SameAddress(loading.url(), posted))
        return {Ending::Redirected, 0, loading.url()};
    // A reply with no page to show (204): the engine stops the load, and says
    // nothing of the status. Nothing else stops a post: a later one waits.
    if (loading.status() == QWebEngineLoadingInfo::LoadStoppedStatus)
        return {Ending::Accepted};
    if (loading.status() == QWebEngineLoadingInfo::LoadFailedStatus)
        return LoadFailureOf(loading.errorCode(), loading.errorDomain());
    const bool withStatus = loading.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
    return {Ending::Accepted, withStatus ? loading.errorCode() : 0, {}};
}

}  // namespace

PaneChannel::PaneChannel(QWebEngineView& pane, std::function<QString(const PostOutcome&)> failedPostPage)
    : pane_(pane), failedPostPage_(std::move(failedPostPage))
{
    QWebEnginePage* const page = pane.page();
    // A failed load shows a page of ours: the engine's own is drawn by a page
    // process whose sandbox cannot read the font configuration, which it then
    // says on standard error, where the owner reads the journal.
    page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    connect(page, &QWebEnginePage::loadingChanged, this, &PaneChannel::onLoadingChanged);
    connect(page, &QWebEnginePage::certificateError, this, &PaneChannel::onCertificateError);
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
                end(EngineCannotStart());
            });
}

void PaneChannel::send(const ServerRequest& request)
{
    shownPage_.clear();
    underWay_ = request;
    postLoaded_ = false;
    // The engine loses a load asked for while a page of ours is still loading.
    if (!ownPageLoading_)
        loadPost();
}

void PaneChannel::loadPost()
{
    QWebEngineHttpRequest load(underWay_->url, QWebEngineHttpRequest::Post);
    load.setHeader("Content-Type", FormContentType);
    load.setPostData(underWay_->body);
    pane_.load(load);
    postLoaded_ = true;
}

void PaneChannel::showPage(const QString& html)
{
    ++pagesAsked_;
    // Shown again only when it changed: a relay with nothing to send says so every second at start.
    if (html == shownPage_)
        return;
    shownPage_ = html;
    ownPageLoading_ = true;
    pane_.setHtml(html);
}

void PaneChannel::onLoadingChanged(const QWebEngineLoadingInfo& loading)
{
    // The pages of showPage are data: addresses, and never a post's end.
    if (loading.url().scheme() == u"data") {
        if (loading.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            return;
        ownPageLoading_ = false;
        if (underWay_ && !postLoaded_)
            loadPost();
        return;
    }
    if (!underWay_ || loading.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    const PostOutcome outcome = OutcomeOf(loading, underWay_->url);
    const bool noReply = loading.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
                         loading.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain;
    const int pagesAsked = pagesAsked_;
    end(outcome);
    // Not when a post or a page of ours came next: it is newer than this failure.
    if (noReply && !underWay_ && pagesAsked_ == pagesAsked)
        showPage(failedPostPage_(outcome));
}

void PaneChannel::onCertificateError(QWebEngineCertificateError error) const
{
    // Anything else is refused, as the engine does by itself.
    if (underWay_ && IsTrustedByOwner(*underWay_, error.certificateChain()))
        error.acceptCertificate();
}

void PaneChannel::onPageProcessEnded()
{
    if (underWay_) {
        end(EngineStopped());
        if (underWay_)
            return;  // the next post is on its way, in a new page process
    } else {
        emit engineStoppedBetweenPosts();
    }
    // Not again if that page's own process ended too (showPage skips the page
    // shown): the pane stays as it is until the next post.
    showPage(failedPostPage_(EngineStopped()));
}

void PaneChannel::end(const PostOutcome& outcome)
{
    if (!underWay_)
        return;
    underWay_.reset();
    emit ended(outcome);
}

}  // namespace ventorel
