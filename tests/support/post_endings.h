#pragma once

#include "relay/post_channel.h"
#include "relay/post_queue.h"
#include "upload/server_request.h"

#include <string>
#include <utility>
#include <vector>

namespace ventorel::test {

// Where HTTP leaves a channel a choice, how it chose.
struct ChannelManners {
    bool followsRedirects;      // the browser engine does: a 307 posts again, a 301 fetches
    bool tellsNoContentStatus;  // the engine stops a 204's load and tells no status
};

// A reading's request to the server at `address`, trusting `trustedCertificate`'s fingerprint if given.
ServerRequest ReadingRequestTo(const std::string& address, const std::string& trustedCertificate = {});

// Posts queued through a channel as the relay queues them, with a short
// answer patience, and how each ended.
struct QueuedPosts {
    explicit QueuedPosts(PostChannel& channel);
    // Posts `request` and waits for its end; throws if it never comes.
    PostOutcome postAndWait(const ServerRequest& request);

    PostQueue queue;
    std::vector<std::pair<quint64, PostOutcome>> ended;
};

// The relay's side of a post, the same whichever channel sends it: each
// check queues posts through `channel` as the relay does, against the
// receiving server on 127.0.0.1.

// One reading posted to a server answering each way a server can (200, 204,
// 500, 301, 307, late, headers then nothing, with a certificate nobody
// vouches for) and to a closed port: how each ended.
void CheckHowEachPostEnds(PostChannel& channel, const ChannelManners& manners);

// A post that ended is not ended again by its answer deadline, and the next goes.
void CheckAnEndedPostOutlivesItsDeadline(PostChannel& channel);

// A post waits for the one under way, and each ends under its own id.
void CheckAPostWaitsForTheOneUnderWay(PostChannel& channel);

}  // namespace ventorel::test
