// The service's posts, queued and sent with Qt Network to the receiving
// server on 127.0.0.1, and how each of them ended.
#include "service/network_channel.h"
#include "support/demo_server.h"
#include "support/post_endings.h"

#include <gtest/gtest.h>

namespace ventorel {
namespace {

using Ending = PostOutcome::Ending;
using test::ReadingRequestTo;

TEST(NetworkPosts, EndAsThePanesDo)
{
    NetworkChannel channel;
    // It follows no redirect: the form would go where the owner did not send it.
    test::CheckHowEachPostEnds(channel, {.followsRedirects = false, .tellsNoContentStatus = true});
    test::CheckAnEndedPostOutlivesItsDeadline(channel);
    test::CheckAPostWaitsForTheOneUnderWay(channel);
}

TEST(NetworkPosts, TrustTheServersOwnCertificateTheOwnerNamesForThatPostOnly)
{
    NetworkChannel channel;
    test::QueuedPosts posts(channel);
    const test::DemoServer server({"--https-chain"});
    const test::DemoServer other({"--https"});
    EXPECT_EQ(posts.postAndWait(ReadingRequestTo(server.address(), other.certificateFingerprint())).ending,
              Ending::CertificateRefused);
    EXPECT_EQ(posts.postAndWait(ReadingRequestTo(server.address(), server.authorityFingerprint())).ending,
              Ending::CertificateRefused)
        << "the pin trusted every certificate the authority signs";
    const PostOutcome pinned = posts.postAndWait(ReadingRequestTo(server.address(), server.certificateFingerprint()));
    EXPECT_EQ(pinned.ending, Ending::Accepted);
    EXPECT_EQ(pinned.httpStatus, 200);
    EXPECT_EQ(posts.postAndWait(ReadingRequestTo(server.address())).ending, Ending::CertificateRefused)
        << "the connection the owner vouched for served a post that names no certificate";
    EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
}  // namespace ventorel
