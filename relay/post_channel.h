#pragma once

#include "relay/post_outcome.h"
#include "upload/server_request.h"

#include <QObject>

namespace ventorel {

// How a post goes out and how its end is read: the window's browser pane, or
// Qt Network in the program with no window. A PostQueue sends through it one
// post at a time.
class PostChannel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts sending `request`; `ended` follows once, unless abandon() comes first.
    virtual void send(const ServerRequest& request) = 0;
    // Gives up the post under way: nothing more is said of it.
    virtual void abandon() = 0;

signals:
    // Heard at once, in the emitting call: by the time `emit ended` returns,
    // the queue has sent the next post (send() was called again) or run the
    // steps that waited (which may show pages), so the channel can tell what
    // came after the post it ended by looking at its own state.
    void ended(const ventorel::PostOutcome& outcome);
};

}  // namespace ventorel
