#pragma once

#include "station/station_settings.h"

#include <string>
#include <string_view>

class QWebEngineView;

namespace ventorel {

// Posts `body` through the pane to the page at `pagePath` under the server
// address of the settings. When that address is empty, or does not make an
// absolute http:// or https:// address, nothing is sent: the pane says why in
// French, with the address it would have used and the settings file to edit.
void PostToServer(QWebEngineView& pane, const StationSettings& settings, std::string_view pagePath,
                  const std::string& body);

}  // namespace ventorel
