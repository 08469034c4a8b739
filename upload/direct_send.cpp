#include "upload/direct_send.h"

#include "upload/csv_export.h"
#include "upload/form_encoding.h"
#include "upload/server_post.h"

namespace ventorel {

void SendImportRequest(QWebEngineView& pane, const ObservationTable& table, const StationSettings& settings)
{
    SaveGridAsCsv(table, std::string(DirectSendFileName), 1);
    PostToServer(pane, settings, ImportPagePath, "code=" + FormEncode(settings.importCode));
}

}  // namespace ventorel
