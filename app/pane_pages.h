#pragma once

#include "relay/post_outcome.h"
#include "station/station_settings.h"
#include "upload/server_request.h"

#include <QDateTime>
#include <QString>

namespace ventorel {

// The pages the browser pane shows when it has no reply of the server to show.

// Nothing is sent, and why (the status line's words): with the address it
// would have used and the settings file to edit.
QString NoRequestPage(const NoRequest& none, const StationSettings& settings);

// A post ended with no reply of the server to show: its page process ended,
// or the load failed before any reply. Why, and that the relay goes on;
// `nextTick` is when the next reading goes (invalid: in a second), told as of
// `now`.
QString FailedPostPage(const PostOutcome& outcome, const QDateTime& nextTick, const QDateTime& now);

}  // namespace ventorel
