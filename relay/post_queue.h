#pragma once

#include "relay/post_channel.h"

#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <variant>

namespace ventorel {

class Relay;

// The relay's side of its posts, whichever channel sends them: one at a time,
// in the order asked, each ending exactly once under the id it was asked
// with. A post with no complete answer within `answerPatience` is given up
// by the channel, then ends as NoAnswer. A channel's end is handled within
// its signal (see PostChannel::ended).
class PostQueue : public QObject {
    Q_OBJECT
public:
    PostQueue(PostChannel& channel, std::chrono::milliseconds answerPatience, QObject* parent = nullptr);

    void post(quint64 id, const ServerRequest& request);
    // Runs `step` once the posts asked for before it have ended: a page of
    // our own must not hide a reply still to come.
    void afterPosts(std::function<void()> step);

signals:
    void ended(quint64 id, const ventorel::PostOutcome& outcome);

private:
    struct Post {
        quint64 id;
        ServerRequest request;
    };

    void sendNext();
    void end(const PostOutcome& outcome);

    PostChannel& channel_;
    QTimer answerDeadline_;
    std::optional<quint64> underWay_;
    std::deque<std::variant<Post, std::function<void()>>> waiting_;
};

// The relay's posts go through `posts`, which tells it how each ended.
void SendPostsThrough(Relay& relay, PostQueue& posts);

}  // namespace ventorel
