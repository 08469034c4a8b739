#pragma once

#include "station/observation_table.h"
#include "station/station_settings.h"

class QWebEngineView;

namespace ventorel {

// Writes the table's data rows to "_donnes.csv" in the current folder, then
// posts the access word ("code=") to the server's import page, which fetches
// that file. Throws FileError when the file cannot be written, and then posts
// nothing.
void SendImportRequest(QWebEngineView& pane, const ObservationTable& table, const StationSettings& settings);

}  // namespace ventorel
