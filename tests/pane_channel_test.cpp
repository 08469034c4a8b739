// The window's posts, queued and loaded into the browser pane against the
// receiving server on 127.0.0.1: they end as the service's do.
#include "app/browser_pane.h"
#include "app/pane_channel.h"
#include "app/pane_pages.h"
#include "support/post_endings.h"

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

}  // namespace
}  // namespace ventorel
