// The service's posts, queued and sent with Qt Network to the receiving
// server on 127.0.0.1, and how each of them ended.
#include "relay/post_queue.h"
#include "service/network_channel.h"
#include "support/demo_server.h"
#include "support/post_endings.h"
#include "support/wait_for.h"
#include "upload/server_request.h"

#include <gtest/gtest.h>
#include <variant>
#include <vector>

namespace ventorel {
namespace {

using namespace std::chrono_literals;
using Ending = PostOutcome::Ending;

constexpr int Patience = 20000;
constexpr auto ShortAnswerPatience = 1500ms;
constexpr char Body[] = "da=2004%2F05%2F17+%E0++14h05+&he=";

ServerRequest ReadingRequestTo(const std::string& address, const std::string& trustedCertificate = {})
{
    StationSettings settings;
    settings.serverAddress = address;
    settings.trustedCertificate = trustedCertificate;
    return std::get<ServerRequest>(RequestToServer(settings, "/import/index.php", Body));
}

class NetworkPostsTest : public testing::Test {
protected:
    NetworkPostsTest()
    {
        QObject::connect(&posts, &PostQueue::ended, [this](quint64 id, const PostOutcome& outcome) {
            ended.push_back({id, outcome});
        });
    }
    PostOutcome postAndWait(const ServerRequest& request)
    {
        const std::size_t before = ended.size();
        posts.post(before + 1, request);
        if (!test::WaitFor([&] { return ended.size() > before; }, Patience))
            throw std::runtime_error("the post never ended");
        return ended.back().second;
    }

    NetworkChannel channel;
    PostQueue posts{channel, ShortAnswerPatience};
    std::vector<std::pair<quint64, PostOutcome>> ended;
};

TEST(NetworkPosts, EndAsThePanesDo)
{
    NetworkChannel channel;
    // It follows no redirect: the form would go where the owner did not send it.
    test::CheckHowEachPostEnds(channel, {.followsRedirects = false, .tellsNoContentStatus = true});
    test::CheckAnEndedPostOutlivesItsDeadline(channel);
    test::CheckAPostWaitsForTheOneUnderWay(channel);
}

TEST_F(NetworkPostsTest, TrustsTheServersOwnCertificateTheOwnerNamesForThatPostOnly)
{
    const test::DemoServer server({"--https-chain"});
    const test::DemoServer other({"--https"});
    EXPECT_EQ(postAndWait(ReadingRequestTo(server.address(), other.certificateFingerprint())).ending,
              Ending::CertificateRefused);
    EXPECT_EQ(postAndWait(ReadingRequestTo(server.address(), server.authorityFingerprint())).ending,
              Ending::CertificateRefused)
        << "the pin trusted every certificate the authority signs";
    const PostOutcome pinned = postAndWait(ReadingRequestTo(server.address(), server.certificateFingerprint()));
    EXPECT_EQ(pinned.ending, Ending::Accepted);
    EXPECT_EQ(pinned.httpStatus, 200);
    EXPECT_EQ(postAndWait(ReadingRequestTo(server.address())).ending, Ending::CertificateRefused)
        << "the connection the owner vouched for served a post that names no certificate";
    EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
}  // namespace ventorel
