#include "upload/latest_reading_upload.h"

#include "upload/post_form.h"
#include "upload/reading_message.h"

namespace ventorel {

void SendLatestReading(QWebEngineView& pane, const ObservationTable& table, const StationSettings& settings,
                       char decimalSeparator)
{
    PostForm(pane, settings.serverAddress + std::string(ReadingPagePath),
             BuildReadingMessage(table, decimalSeparator));
}

}  // namespace ventorel
