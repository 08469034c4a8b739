/*
 * Feeds a channel from one queue that holds both posts and steps to run between them. sendNext()
 * runs steps until a post goes out; end(), reached from the channel or from the deadline, reports
 * that post and resumes the queue. underWay_ holds the id of the post in the channel, and nothing
 * leaves the queue while it is set.
 */
#include "relay/post_queue.h"

#include "relay/relay.h"

namespace ventorel {

PostQueue::PostQueue(PostChannel& channel, std::chrono::milliseconds answerPatience, QObject* parent)
    : QObject(parent), channel_(channel)
{
    answerDeadline_.setSingleShot(true);
    answerDeadline_.setInterval(answerPatience);
    connect(&answerDeadline_, &QTimer::timeout, this, [this] {
        // An abandoned channel says nothing more of its post, so the post is ended here.
        channel_.abandon();
        end({PostOutcome::Ending::NoAnswer});
    });
    connect(&channel_, &PostChannel::ended, this, &PostQueue::end);
}

void PostQueue::post(quint64 id, const ServerRequest& request)
{
    waiting_.emplace_back(Post{id, request});
    sendNext();
}

void PostQueue::afterPosts(std::function<void()> step)
{
    waiting_.emplace_back(std::move(step));
    sendNext();
}

void PostQueue::sendNext()
{
    while (!underWay_ && !waiting_.empty()) {
        // The entry leaves the queue before it runs, because a step may call post() or
        // afterPosts() and so re-enter this method.
        auto next = std::move(waiting_.front());
        waiting_.pop_front();
        if (auto* step = std::get_if<std::function<void()>>(&next)) {
            (*step)();
            continue;
        }
        const Post& post = std::get<Post>(next);
        // The id and the deadline are set before send(), so that a channel that ends the post
        // inside send() finds both and the deadline is stopped.
        underWay_ = post.id;
        answerDeadline_.start();
        channel_.send(post.request);
    }
}

void PostQueue::end(const PostOutcome& outcome)
{
    // What a channel says after its post was given up belongs to nobody.
    if (!underWay_)
        return;
    answerDeadline_.stop();
    const quint64 id = *underWay_;
    // Cleared before the signal, so that a listener may post again at once; the sendNext() below
    // then finds a post under way and does nothing.
    underWay_.reset();
    emit ended(id, outcome);
    sendNext();
}

void SendPostsThrough(Relay& relay, PostQueue& posts)
{
    QObject::connect(&relay, &Relay::postRequested, &posts, &PostQueue::post);
    QObject::connect(&posts, &PostQueue::ended, &relay, &Relay::postEnded);
}

}  // namespace ventorel
