#pragma once

#include "station/observation_table.h"
#include "station/station_settings.h"
#include "upload/server_request.h"

namespace ventorel {

// The post of the table's newest reading to the server's reading page
// ("/import/index.php"), or why there is none.
PlannedRequest LatestReadingRequest(const ObservationTable& table, const StationSettings& settings);

}  // namespace ventorel
