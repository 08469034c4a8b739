/*
 * Joins the reading message to its page path; the message is built before RequestToServer checks
 * whether the settings allow a request.
 */
#include "upload/latest_reading_upload.h"

#include "upload/reading_message.h"

namespace ventorel {

namespace {

constexpr std::string_view ReadingPagePath = "/import/index.php";

}  // namespace

PlannedRequest LatestReadingRequest(const ObservationTable& table, const StationSettings& settings)
{
    return RequestToServer(settings, ReadingPagePath, BuildReadingMessage(table));
}

}  // namespace ventorel
