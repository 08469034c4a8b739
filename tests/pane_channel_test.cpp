// The window's posts, queued and loaded into the browser pane against the
// receiving server on 127.0.0.1: they end as the service's do.
#include "app/browser_pane.h"
#include "app/load_failure.h"
#include "app/pane_channel.h"
#include "app/pane_pages.h"
#include "support/demo_server.h"
#include "support/post_endings.h"
#include "support/wait_for.h"

#include <QDateTime>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace ventorel {
namespace {

TEST(PanePosts, EndAsTheServicesDo)
{
    QWebEngineView pane;
    SetUpBrowserPane(pane);
    PaneChannel channel(
        pane, [](const PostOutcome& outcome) { return FailedPostPage(outcome, {}, QDateTime::currentDateTime()); });
    pane.show();
    // The engine follows a redirect; a 204 stops its load, with no status told.
    test::CheckHowEachPostEnds(channel, {.followsRedirects = true, .tellsNoContentStatus = false});
    test::CheckAnEndedPostOutlivesItsDeadline(channel);
    test::CheckAPostWaitsForTheOneUnderWay(channel);
}

TEST(PanePosts, ALoadThatFailsEndsByItsErrorAndDomain)
{
    using Ending = PostOutcome::Ending;
    const struct {
        int code;
        QWebEngineLoadingInfo::ErrorDomain domain;
        Ending ending;
        int status;
    } cases[] = {
        {-105, QWebEngineLoadingInfo::ConnectionErrorDomain, Ending::UnknownServer, 0},  // no such name
        {-137, QWebEngineLoadingInfo::ConnectionErrorDomain, Ending::UnknownServer, 0},  // the resolver failed
        {-3, QWebEngineLoadingInfo::DnsErrorDomain, Ending::UnknownServer, 0},
        {-102, QWebEngineLoadingInfo::ConnectionErrorDomain, Ending::ServerUnreachable, 0},  // refused
        {-118, QWebEngineLoadingInfo::ConnectionErrorDomain, Ending::ServerUnreachable, 0},  // timed out
        {503, QWebEngineLoadingInfo::HttpStatusCodeDomain, Ending::RefusedByServer, 503},
        {-202, QWebEngineLoadingInfo::CertificateErrorDomain, Ending::CertificateRefused, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const PostOutcome outcome = LoadFailureOf(c.code, c.domain);
        EXPECT_EQ(outcome.ending, c.ending);
        EXPECT_EQ(outcome.httpStatus, c.status);
    }
}

// The pane as the window has it, its posts queued as the relay queues them,
// and pages of our own titled as they are asked for.
class PanePagesTest : public testing::Test {
protected:
    PanePagesTest() { pane.show(); }
    void showOwnPage(const QString& title)
    {
        posts.queue.afterPosts([this, title] {
            channel.showPage(u"<html><head><title>"_qs + title + u"</title></head><body>"_qs + title +
                             u"</body></html>"_qs);
        });
    }
    // The title the pane settles on: the one awaited, and no page the
    // channel asked for after it. The engine starts its loads in the order
    // they are asked for: any such page starts before a page of the test's
    // own, loaded past the channel, has.
    bool settlesOn(const QString& title)
    {
        const auto shows = [&](const QString& awaited) { return pane.title() == awaited && !loading; };
        if (!test::WaitFor([&] { return shows(title); }, test::Patience))
            return false;
        const int startedBefore = loadsStarted;
        pane.setHtml(u"<html><head><title>"_qs + Marker + u"</title></head></html>"_qs);
        return test::WaitFor([&] { return shows(Marker); }, test::Patience) && loadsStarted == startedBefore + 1;
    }

    QWebEngineView pane;
    const bool paneSetUp = (SetUpBrowserPane(pane), true);  // before the channel, as the window does
    PaneChannel channel{
        pane, [](const PostOutcome& outcome) { return FailedPostPage(outcome, {}, QDateTime::currentDateTime()); }};
    test::QueuedPosts posts{channel};
    bool loading = false;
    int loadsStarted = 0;
    QMetaObject::Connection watch[2] = {
        QObject::connect(&pane, &QWebEngineView::loadStarted,
                         [this] {
                             loading = true;
                             ++loadsStarted;
                         }),
        QObject::connect(&pane, &QWebEngineView::loadFinished, [this] { loading = false; })};
    const QString Marker = u"marque du test"_qs;
    test::DemoServer server;
};

const QString FailureTitle = u"Rien n\u2019est arriv\u00E9 au serveur"_qs;
const QString ReplyTitle = u"Relev\u00E9 re\u00E7u"_qs;

TEST_F(PanePagesTest, APostAskedWhileAPageOfOursLoadsGoesOnceItHasLoaded)
{
    for (int delay : {0, 1, 3, 10}) {
        SCOPED_TRACE(delay);
        posts.ended.clear();
        // The failed post's page is asked for just after the engine said the load failed.
        posts.queue.post(1, test::ReadingRequestTo(test::ClosedAddress()));
        ASSERT_TRUE(test::WaitFor([&] { return posts.ended.size() == 1; }, test::Patience));
        test::RunEventsFor(delay);
        posts.queue.post(2, test::ReadingRequestTo(server.address()));
        ASSERT_TRUE(test::WaitFor([&] { return posts.ended.size() == 2; }, test::Patience));
        EXPECT_EQ(posts.ended.back().second.ending, PostOutcome::Ending::Accepted);
        EXPECT_TRUE(settlesOn(ReplyTitle)) << pane.title().toStdString();
    }
    EXPECT_EQ(server.requests().size(), 4u);
}

TEST_F(PanePagesTest, AFailedPostsPageNeverCoversWhatCameAfterIt)
{
    // A page of ours asked for after the failed post.
    posts.queue.post(1, test::ReadingRequestTo(test::ClosedAddress()));
    showOwnPage(u"Rien \u00E0 envoyer"_qs);
    EXPECT_TRUE(settlesOn(u"Rien \u00E0 envoyer"_qs)) << pane.title().toStdString();

    // A post sent after the failed one: its reply stays.
    posts.queue.post(2, test::ReadingRequestTo(test::ClosedAddress()));
    posts.queue.post(3, test::ReadingRequestTo(server.address()));
    ASSERT_TRUE(test::WaitFor([&] { return posts.ended.size() == 3; }, test::Patience));
    EXPECT_EQ(posts.ended.back().second.ending, PostOutcome::Ending::Accepted);
    EXPECT_TRUE(settlesOn(ReplyTitle)) << pane.title().toStdString();

    // Alone, a failed post shows why.
    EXPECT_EQ(posts.postAndWait(test::ReadingRequestTo(test::ClosedAddress())).ending,
              PostOutcome::Ending::ServerUnreachable);
    EXPECT_TRUE(settlesOn(FailureTitle)) << pane.title().toStdString();
}

TEST_F(PanePagesTest, TheSamePageOfOursIsShownAgainAfterAPost)
{
    showOwnPage(u"Rien \u00E0 envoyer"_qs);
    ASSERT_TRUE(settlesOn(u"Rien \u00E0 envoyer"_qs));
    showOwnPage(u"Rien \u00E0 envoyer"_qs);  // every second at start: shown once
    EXPECT_EQ(posts.postAndWait(test::ReadingRequestTo(server.address())).ending, PostOutcome::Ending::Accepted);
    ASSERT_TRUE(settlesOn(ReplyTitle));
    showOwnPage(u"Rien \u00E0 envoyer"_qs);
    EXPECT_TRUE(settlesOn(u"Rien \u00E0 envoyer"_qs)) << "the reply stayed: " << pane.title().toStdString();
}

}  // namespace
}  // namespace ventorel
