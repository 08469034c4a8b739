// The relay's side of its posts against a channel of the test's own, which
// ends each post when the test says (or at once, inside send()), and keeps
// the order in which it was used.
#include "relay/post_queue.h"
#include "support/wait_for.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace ventorel {
namespace {

using namespace std::chrono_literals;
using Ending = PostOutcome::Ending;

// Keeps its word as PostChannel asks: after abandon(), nothing more of that post.
class ScriptedChannel : public PostChannel {
public:
    void send(const ServerRequest& request) override
    {
        const std::string name = request.body.toStdString();
        log.push_back("send " + name);
        underWay = name;
        if (endsAtOnce)
            finish({Ending::Accepted, 200});
    }
    void abandon() override
    {
        log.push_back("abandon " + underWay.value_or("nothing"));
        underWay.reset();
    }
    void finish(const PostOutcome& outcome)
    {
        if (underWay) {
            underWay.reset();
            emit ended(outcome);
        }
    }

    std::vector<std::string> log;
    std::optional<std::string> underWay;
    bool endsAtOnce = false;
};

ServerRequest Request(const char* name) { return {QUrl(u"http://127.0.0.1:9/import/index.php"_qs), name, {}}; }

class PostQueueTest : public testing::Test {
protected:
    void post(quint64 id, const char* name) { queue.post(id, Request(name)); }
    void step(const std::string& name)
    {
        queue.afterPosts([this, name] { channel.log.push_back("step " + name); });
    }
    // Each end as "id outcome", in the order they came.
    std::vector<std::string> ends() const
    {
        std::vector<std::string> ends;
        for (const auto& [id, ending] : ended)
            ends.push_back(std::to_string(id) + (ending == Ending::Accepted ? " accepted" : " no answer"));
        return ends;
    }

    static constexpr auto AnswerPatience = 100ms;
    ScriptedChannel channel;
    PostQueue queue{channel, AnswerPatience};
    std::vector<std::pair<quint64, Ending>> ended;
    QMetaObject::Connection record =
        QObject::connect(&queue, &PostQueue::ended,
                         [this](quint64 id, const PostOutcome& outcome) { ended.emplace_back(id, outcome.ending); });
};

TEST_F(PostQueueTest, PostsAndStepsGoOneAtATimeInTheOrderAsked)
{
    const struct {
        const char* what;
        bool endsAtOnce;
        std::vector<std::string> log;
    } cases[] = {
        {"ended later", false, {"send a", "send b", "step page", "send c"}},
        {"ended inside send()", true, {"send a", "send b", "step page", "send c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        channel.log.clear();
        ended.clear();
        channel.endsAtOnce = c.endsAtOnce;
        post(1, "a");
        post(2, "b");
        step("page");
        post(3, "c");
        if (!c.endsAtOnce) {
            EXPECT_EQ(channel.log, std::vector<std::string>{"send a"}) << "sent before the one under way ended";
            for (int end = 0; end < 3; ++end)
                channel.finish({Ending::Accepted, 200});
        }
        EXPECT_EQ(channel.log, c.log);
        EXPECT_EQ(ends(), std::vector<std::string>({"1 accepted", "2 accepted", "3 accepted"}));
    }
}

TEST_F(PostQueueTest, AStepAskedWhileAPostIsUnderWayWaitsForItsEnd)
{
    step("at once");
    post(1, "a");
    step("after a");
    EXPECT_EQ(channel.log, std::vector<std::string>({"step at once", "send a"}));
    channel.finish({Ending::Accepted, 200});
    EXPECT_EQ(channel.log, std::vector<std::string>({"step at once", "send a", "step after a"}));
}

TEST_F(PostQueueTest, APostWithNoAnswerInTimeIsGivenUpBeforeTheNextGoes)
{
    post(1, "a");
    post(2, "a");  // the same request again, as the next reading of an unchanged file
    ASSERT_TRUE(test::WaitFor([&] { return !ended.empty(); }, test::Patience));
    EXPECT_EQ(channel.log, std::vector<std::string>({"send a", "abandon a", "send a"}));
    channel.finish({Ending::Accepted, 200});
    EXPECT_EQ(ends(), std::vector<std::string>({"1 no answer", "2 accepted"})) << "the next one's end was lost";

    test::RunEventsFor(3 * AnswerPatience.count());
    EXPECT_EQ(ends().size(), 2u) << "an ended post's deadline ended it again";
    emit channel.ended({Ending::Accepted, 200});  // a channel speaking out of turn, nothing under way
    EXPECT_EQ(ends().size(), 2u);
}

}  // namespace
}  // namespace ventorel
