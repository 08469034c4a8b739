#include "upload/direct_send.h"

#include "upload/csv_export.h"
#include "upload/form_encoding.h"
#include "upload/post_form.h"

namespace ventorel {

void SendImportRequest(QWebEngineView& pane, const ObservationTable& table, const StationSettings& settings)
{
    SaveGridAsCsv(table, std::string(DirectSendFileName), 1);
    PostForm(pane, settings.serverAddress + std::string(ImportPagePath), "code=" + FormEncode(settings.importCode));
}

}  // namespace ventorel
