#pragma once

#include "relay/post_channel.h"

#include <QNetworkAccessManager>
#include <QPointer>

class QNetworkReply;

namespace ventorel {

// The service's channel for posts: it sends each request with Qt Network and
// reads how its reply ended. A certificate nobody vouches for is refused,
// unless it is the very one the request names; a redirect is not followed.
class NetworkChannel : public PostChannel {
    Q_OBJECT
public:
    using PostChannel::PostChannel;

    void send(const ServerRequest& request) override;
    void abandon() override;

private:
    void onFinished();

    QNetworkAccessManager network_;
    QPointer<QNetworkReply> underWay_;
};

}  // namespace ventorel
