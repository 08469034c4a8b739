#pragma once

#include "relay/post_outcome.h"
#include "upload/server_request.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <variant>

class QWebEngineCertificateError;
class QWebEngineLoadingInfo;
class QWebEngineView;

namespace ventorel {

// The one place that talks to the browser engine about posts: it loads each
// request into the pane, which shows the reply, and reports once per request
// how it ended. One post at a time: a post, or a page to show, waits for the
// one under way to end; one without an answer within `answerPatience` ends
// as NoAnswer. A certificate nobody vouches for is refused, unless it is the
// very one the request names.
class PanePoster : public QObject {
    Q_OBJECT
public:
    // `failedPostPage` gives the page shown when a load fails before any
    // reply (instead of the engine's), and when the pane's page process ends
    // abnormally (the next load starts a new one). Set the pane's page first.
    PanePoster(QWebEngineView& pane, std::function<QString(const PostOutcome&)> failedPostPage,
               std::chrono::milliseconds answerPatience);

    void post(quint64 id, const ServerRequest& request);
    void showPage(const QString& html);

signals:
    void ended(quint64 id, const ventorel::PostOutcome& outcome);
    // The page process ended while no post was under way.
    void engineStoppedBetweenPosts();

private:
    struct Pending {
        quint64 id;
        ServerRequest request;
    };
    using Load = std::variant<Pending, QString>;  // a post, or a page of our own

    void loadNext();
    void load(const Pending& post);
    void show(const QString& html);
    void onLoadingChanged(const QWebEngineLoadingInfo& loading);
    void onCertificateError(QWebEngineCertificateError error) const;
    void onPageProcessEnded();
    void end(const PostOutcome& outcome);

    QWebEngineView& pane_;
    std::function<QString(const PostOutcome&)> failedPostPage_;
    std::optional<Pending> pending_;
    std::deque<Load> waiting_;
    QTimer answerDeadline_;
    QString shownPage_;  // the page last shown by showPage, until the next post
};

}  // namespace ventorel
