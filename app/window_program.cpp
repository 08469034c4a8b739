/*
 * Builds the relay, its window, the channel through the window's pane and the post queue, then
 * connects their signals. Each member takes a reference to an earlier one, so the order of
 * declaration in the class matters.
 */
#include "app/window_program.h"

#include "app/engine_failures.h"
#include "app/pane_pages.h"

#include <QDateTime>

namespace ventorel {

WindowProgram::WindowProgram(std::string stationFolder, const UploadSchedule& schedule, const JournalPlace& journal)
    : relay_(std::move(stationFolder), schedule, journal),
      window_(relay_),
      channel_(window_.browserPane(),
               [this](const PostOutcome& outcome) {
                   return FailedPostPage(outcome, relay_.nextTick(), QDateTime::currentDateTime());
               }),
      posts_(channel_, schedule.answerPatience)
{
    SendPostsThrough(relay_, posts_);
    // The page is built now and captured by value, because `none` is a reference that the later
    // callback could outlive.
    QObject::connect(&relay_, &Relay::nothingSent, &posts_, [this](const NoRequest& none) {
        posts_.afterPosts([this, page = NoRequestPage(none, relay_.settings())] { channel_.showPage(page); });
    });
    QObject::connect(&channel_, &PaneChannel::engineStoppedBetweenPosts, &relay_,
                     [this] { relay_.channelFailed(EngineStopped().cause); });
}

}  // namespace ventorel
