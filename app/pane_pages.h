#pragma once

#include "station/station_settings.h"
#include "upload/server_request.h"

#include <QDateTime>
#include <QString>

namespace ventorel {

// The pages the browser pane shows when it has no reply of the server to show.

// Nothing is sent, and why (the status line's words): with the address it
// would have used and the settings file to edit.
QString NoRequestPage(const NoRequest& none, const StationSettings& settings);

// The page process ended; `nextTick` is when the next reading goes (invalid:
// in a second), told as of `now`.
QString EngineStoppedPage(const QDateTime& nextTick, const QDateTime& now);

}  // namespace ventorel
