#pragma once

#include "station/observation_table.h"
#include "station/station_settings.h"
#include "upload/server_request.h"

namespace ventorel {

// Writes the table's data rows to "_donnes.csv" in the current folder, then
// gives the post of the access word ("code=") to the server's import page,
// which fetches that file (or why there is none). Throws FileError when the
// file cannot be written.
PlannedRequest WriteImportFileAndRequest(const ObservationTable& table, const StationSettings& settings);

}  // namespace ventorel
