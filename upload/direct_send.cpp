#include "upload/direct_send.h"

#include "upload/csv_export.h"
#include "upload/form_encoding.h"

namespace ventorel {

namespace {

// The button and the save dialog say "_donnees.csv"; the server side has
// always fetched this spelling, so the two differ on purpose.
constexpr std::string_view DirectSendFileName = "_donnes.csv";

constexpr std::string_view ImportPagePath = "/import/import.php";

}  // namespace

PlannedRequest WriteImportFileAndRequest(const ObservationTable& table, const StationSettings& settings)
{
    SaveGridAsCsv(table, std::string(DirectSendFileName), 1);
    return RequestToServer(settings, ImportPagePath, "code=" + FormEncode(settings.importCode));
}

}  // namespace ventorel
