#pragma once

#include "station/observation_table.h"
#include "station/station_settings.h"

class QWebEngineView;

namespace ventorel {

// Posts the table's newest reading to the server's reading page
// ("/import/index.php") through the pane, and returns without waiting for the reply.
void SendLatestReading(QWebEngineView& pane, const ObservationTable& table, const StationSettings& settings,
                       char decimalSeparator);

}  // namespace ventorel
