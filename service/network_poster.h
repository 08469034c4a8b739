#pragma once

#include "relay/post_outcome.h"
#include "upload/server_request.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <deque>

class QNetworkReply;

namespace ventorel {

// Sends the relay's posts with Qt Network, one at a time, and reports once
// per post how it ended. A post waits for the one under way to end; one
// without a complete answer within `answerPatience` ends as NoAnswer. A
// certificate nobody vouches for is refused, unless it is the very one the
// request names.
class NetworkPoster : public QObject {
    Q_OBJECT
public:
    explicit NetworkPoster(std::chrono::milliseconds answerPatience, QObject* parent = nullptr);

    void post(quint64 id, const ServerRequest& request);

signals:
    void ended(quint64 id, const ventorel::PostOutcome& outcome);

private:
    struct Post {
        quint64 id;
        ServerRequest request;
    };

    void sendNext();
    void onFinished();

    QNetworkAccessManager network_;
    QTimer answerDeadline_;
    std::deque<Post> waiting_;
    QNetworkReply* underWay_ = nullptr;
    quint64 underWayId_ = 0;
};

}  // namespace ventorel
