#pragma once

#include "station/observation_table.h"
#include "station/station_settings.h"

#include <string_view>

class QWebEngineView;

namespace ventorel {

// The file the direct send writes, in the current folder. The button and the
// save dialog say "_donnees.csv"; the server side has always fetched this
// spelling, so the two differ on purpose.
inline constexpr std::string_view DirectSendFileName = "_donnes.csv";

// The page of the server that imports that file on request.
inline constexpr std::string_view ImportPagePath = "/import/import.php";

// Writes the table's data rows to DirectSendFileName, then posts the import
// page's access word ("code="). Throws FileError when the file cannot be
// written, and then posts nothing.
void SendImportRequest(QWebEngineView& pane, const ObservationTable& table, const StationSettings& settings);

}  // namespace ventorel
