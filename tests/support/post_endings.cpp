/*
 * Sends posts through a PostChannel to a demo server and checks with gtest how they ended. A
 * QueuedPosts puts them in its PostQueue, and the queue's ended signal adds the id and outcome to
 * `ended`, the list that the checks read. The waits go through WaitFor or RunEventsFor, which run
 * the Qt event loop meanwhile. An id is chosen by whoever posts: postAndWait derives it from the
 * length of `ended`, the last check gives its own.
 */
#include "post_endings.h"

#include "demo_server.h"
#include "wait_for.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <variant>
#include <vector>

namespace ventorel::test {

namespace {

using namespace std::chrono_literals;
using Ending = PostOutcome::Ending;

// Longer than the 1 s delay of the waiting check, yet far below Patience (20 s), so that a post
// left without an answer has time to end before postAndWait gives up.
constexpr auto ShortAnswerPatience = 1500ms;
constexpr char Body[] = "da=2004%2F05%2F17+%E0++14h05+&he=";

}  // namespace

ServerRequest ReadingRequestTo(const std::string& address, const std::string& trustedCertificate)
{
    StationSettings settings;
    settings.serverAddress = address;
    settings.trustedCertificate = trustedCertificate;
    // std::get throws std::bad_variant_access when RequestToServer gives back anything but a
    // request, so unusable settings stop the test here.
    return std::get<ServerRequest>(RequestToServer(settings, "/import/index.php", Body));
}

QueuedPosts::QueuedPosts(PostChannel& channel) : queue(channel, ShortAnswerPatience)
{
    // The lambda keeps `this`, so the object must stay at the address where it was built.
    QObject::connect(&queue, &PostQueue::ended, [this](quint64 id, const PostOutcome& outcome) {
        ended.push_back({id, outcome});
    });
}

PostOutcome QueuedPosts::postAndWait(const ServerRequest& request)
{
    const std::size_t before = ended.size();
    // With nothing ended yet the id is 1, after one ending 2. Call this with no earlier post still
    // pending: the wait takes the next ending to arrive, whatever its id.
    queue.post(before + 1, request);
    if (!WaitFor([&] { return ended.size() > before; }, Patience))
        throw std::runtime_error("the post never ended");
    return ended.back().second;
}

void CheckHowEachPostEnds(PostChannel& channel, const ChannelManners& manners)
{
    struct Case {
        const char* what;
        QStringList serverOptions;
        Ending ending;
        int status;
        const char* redirectedPath;
    };
    // A channel that tells no status for a 204 is expected to report 0, as for a post with no
    // answer.
    const int noContent = manners.tellsNoContentStatus ? 204 : 0;
    const Case cases[] = {
        {"accepted", {}, Ending::Accepted, 200, ""},
        {"accepted with no content", {"--status", "204"}, Ending::Accepted, noContent, ""},
        {"refused", {"--status", "500"}, Ending::RefusedByServer, 500, ""},
        {"moved for good", {"--redirect", "301"}, Ending::Redirected, 0, "/moved/import/index.php"},
        {"moved for now", {"--redirect", "307"}, Ending::Redirected, 0, "/moved/import/index.php"},
        {"moved for now, answered there with no content",
         {"--redirect", "307", "--status", "204"},
         Ending::Redirected,
         0,
         "/moved/import/index.php"},
        {"no answer in time", {"--delay", "30"}, Ending::NoAnswer, 0, ""},
        {"stalled after its headers", {"--stall"}, Ending::NoAnswer, 0, ""},
        {"certificate nobody vouches for", {"--https"}, Ending::CertificateRefused, 0, ""},
    };
    // One queue serves all the cases, so a post also has to work after one that was refused,
    // redirected or left unanswered.
    QueuedPosts posts(channel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server for each case, so that its list of requests holds this case's alone.
        const DemoServer server(c.serverOptions);
        const PostOutcome outcome = posts.postAndWait(ReadingRequestTo(server.address()));
        EXPECT_EQ(outcome.ending, c.ending);
        EXPECT_EQ(outcome.httpStatus, c.status);
        EXPECT_EQ(outcome.redirectedTo.toString().toStdString(),
                  *c.redirectedPath ? server.address() + c.redirectedPath : "");
        // The TLS handshake fails before a request is sent, so there is none to count or compare.
        if (c.ending == Ending::CertificateRefused)
            continue;
        const auto requests = server.requests();
        // The second request is the one to the moved path. The assertion also guards front()
        // below, which needs a list that is not empty.
        ASSERT_EQ(requests.size(), c.ending == Ending::Redirected && manners.followsRedirects ? 2u : 1u);
        EXPECT_EQ(requests.front().body, Body);
    }
    EXPECT_EQ(posts.postAndWait(ReadingRequestTo(ClosedAddress())).ending, Ending::ServerUnreachable);
}

void CheckAnEndedPostOutlivesItsDeadline(PostChannel& channel)
{
    const DemoServer server;
    QueuedPosts posts(channel);
    EXPECT_EQ(posts.postAndWait(ReadingRequestTo(server.address())).ending, Ending::Accepted);
    // 1500 + 300 = 1800 ms: a deadline still running from the first post would fire within this
    // time and add a second entry to `ended`.
    RunEventsFor(static_cast<int>(ShortAnswerPatience.count()) + 300);
    EXPECT_EQ(posts.ended.size(), 1u) << "its deadline ended it again";
    EXPECT_EQ(posts.postAndWait(ReadingRequestTo(server.address())).ending, Ending::Accepted);
}

void CheckAPostWaitsForTheOneUnderWay(PostChannel& channel)
{
    // Two answers in turn take about 2 s, more than the 1.5 s patience. The second post is
    // accepted only if its patience starts when it is sent, not when it is queued.
    constexpr double Delay = 1.0;  // s before the server answers
    const DemoServer server({"--delay", QString::number(Delay)});
    QueuedPosts posts(channel);
    // Both are queued before the event loop runs again, so the second finds the first unanswered.
    posts.queue.post(1, ReadingRequestTo(server.address()));
    posts.queue.post(2, ReadingRequestTo(server.address()));
    ASSERT_TRUE(WaitFor([&] { return posts.ended.size() == 2; }, Patience));
    EXPECT_EQ(posts.ended[0].first, 1u);
    EXPECT_EQ(posts.ended[0].second.ending, Ending::Accepted) << "the second post cut the first short";
    EXPECT_EQ(posts.ended[1].first, 2u);
    EXPECT_EQ(posts.ended[1].second.ending, Ending::Accepted);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_GE(requests[1].time - requests[0].time, Delay) << "the second post went before the first had its answer";
}

}  // namespace ventorel::test
