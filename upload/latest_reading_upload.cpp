#include "upload/latest_reading_upload.h"

#include "upload/reading_message.h"
#include "upload/server_post.h"

namespace ventorel {

namespace {

constexpr std::string_view ReadingPagePath = "/import/index.php";

}  // namespace

void SendLatestReading(QWebEngineView& pane, const ObservationTable& table, const StationSettings& settings,
                       char decimalSeparator)
{
    PostToServer(pane, settings, ReadingPagePath, BuildReadingMessage(table, decimalSeparator));
}

}  // namespace ventorel
