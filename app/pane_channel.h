#pragma once

#include "relay/post_channel.h"

#include <QString>
#include <functional>
#include <optional>

class QWebEngineCertificateError;
class QWebEngineLoadingInfo;
class QWebEngineView;

namespace ventorel {

// The window's channel for posts: it loads each request into the browser
// pane, which shows the reply, and reads from the engine how the load ended.
// A certificate nobody vouches for is refused, unless it is the very one the
// request names. Pages of our own are shown in the same pane.
class PaneChannel : public PostChannel {
    Q_OBJECT
public:
    // `failedPostPage` gives the page shown when a load fails before any
    // reply (instead of the engine's), and when the pane's page process ends
    // abnormally (the next load starts a new one). Set the pane's page first.
    PaneChannel(QWebEngineView& pane, std::function<QString(const PostOutcome&)> failedPostPage);

    void send(const ServerRequest& request) override;
    void abandon() override { underWay_.reset(); }
    void showPage(const QString& html);

signals:
    // The page process ended while no post was under way.
    void engineStoppedBetweenPosts();

private:
    void loadPost();
    void onLoadingChanged(const QWebEngineLoadingInfo& loading);
    void onCertificateError(QWebEngineCertificateError error) const;
    void onPageProcessEnded();
    void end(const PostOutcome& outcome);

    QWebEngineView& pane_;
    std::function<QString(const PostOutcome&)> failedPostPage_;
    std::optional<ServerRequest> underWay_;
    QString shownPage_;            // the page last shown by showPage, until the next post
    int pagesAsked_ = 0;           // calls of showPage, shown or not
    bool ownPageLoading_ = false;  // a page of showPage, until the engine says it ended
    bool postLoaded_ = false;      // the post under way is loading, not waiting for our page
};

}  // namespace ventorel
