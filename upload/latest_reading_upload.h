#pragma once

#include "station/observation_table.h"
#include "station/station_settings.h"

class QWebEngineView;

namespace ventorel {

// The page of the server that receives each new reading.
inline constexpr std::string_view ReadingPagePath = "/import/index.php";

// Posts the table's newest reading to the server's reading page through the
// pane, and returns without waiting for the reply.
void SendLatestReading(QWebEngineView& pane, const ObservationTable& table, const StationSettings& settings,
                       char decimalSeparator);

}  // namespace ventorel
