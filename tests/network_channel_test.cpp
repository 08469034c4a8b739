// The service's posts, queued and sent with Qt Network to the receiving
// server on 127.0.0.1, and how each of them ended.
#include "relay/post_queue.h"
#include "service/network_channel.h"
#include "support/demo_server.h"
#include "support/wait_for.h"
#include "upload/server_request.h"

#include <QTcpServer>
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

// A port on which nothing listens.
std::string ClosedAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return "http://127.0.0.1:" + std::to_string(probe.serverPort());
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

TEST_F(NetworkPostsTest, TellsHowEachPostEnded)
{
    struct Case {
        const char* what;
        QStringList serverOptions;
        Ending ending;
        int status;
        const char* redirectedPath;
    };
    const Case cases[] = {
        {"accepted", {}, Ending::Accepted, 200, ""},
        {"accepted with no content", {"--status", "204"}, Ending::Accepted, 204, ""},
        {"refused", {"--status", "500"}, Ending::RefusedByServer, 500, ""},
        {"moved for good", {"--redirect", "301"}, Ending::Redirected, 0, "/moved/import/index.php"},
        {"moved for now", {"--redirect", "307"}, Ending::Redirected, 0, "/moved/import/index.php"},
        {"no answer in time", {"--delay", "30"}, Ending::NoAnswer, 0, ""},
        {"stalled after its headers", {"--stall"}, Ending::NoAnswer, 0, ""},
        {"certificate nobody vouches for", {"--https"}, Ending::CertificateRefused, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::DemoServer server(c.serverOptions);
        const PostOutcome outcome = postAndWait(ReadingRequestTo(server.address()));
        EXPECT_EQ(outcome.ending, c.ending);
        EXPECT_EQ(outcome.httpStatus, c.status);
        EXPECT_EQ(outcome.redirectedTo.toString().toStdString(),
                  *c.redirectedPath ? server.address() + c.redirectedPath : "");
        if (c.ending != Ending::CertificateRefused) {
            ASSERT_EQ(server.requests().size(), 1u);
            EXPECT_EQ(server.requests().front().body, Body);
        }
    }
    EXPECT_EQ(postAndWait(ReadingRequestTo(ClosedAddress())).ending, Ending::ServerUnreachable);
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

TEST_F(NetworkPostsTest, APostThatEndedOutlivesItsAnswerPatience)
{
    const test::DemoServer server;
    EXPECT_EQ(postAndWait(ReadingRequestTo(server.address())).ending, Ending::Accepted);
    test::RunEventsFor(static_cast<int>(ShortAnswerPatience.count()) + 300);
    EXPECT_EQ(ended.size(), 1u) << "its deadline ended it again";
    EXPECT_EQ(postAndWait(ReadingRequestTo(server.address())).ending, Ending::Accepted);
}

TEST_F(NetworkPostsTest, APostWaitsForTheOneUnderWay)
{
    constexpr double Delay = 1.0;  // s before the server answers
    const test::DemoServer server({"--delay", QString::number(Delay)});
    posts.post(1, ReadingRequestTo(server.address()));
    posts.post(2, ReadingRequestTo(server.address()));
    ASSERT_TRUE(test::WaitFor([&] { return ended.size() == 2; }, Patience));
    EXPECT_EQ(ended[0].first, 1u);
    EXPECT_EQ(ended[0].second.ending, Ending::Accepted) << "the second post cut the first short";
    EXPECT_EQ(ended[1].first, 2u);
    EXPECT_EQ(ended[1].second.ending, Ending::Accepted);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_GE(requests[1].time - requests[0].time, Delay) << "the second post went before the first had its answer";
}

}  // namespace
}  // namespace ventorel
