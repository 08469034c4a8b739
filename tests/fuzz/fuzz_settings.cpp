// Arbitrary bytes as "ventorel.ini": lookups never fail, values stay within
// their limits and come from the file or the defaults.
#include "base/profile_file.h"
#include "base/windows1252.h"
#include "fuzz_support.h"
#include "relay/shown_url.h"
#include "station/station_settings.h"

#include <QRegularExpression>
#include <QUrl>
#include <string>

using namespace ventorel;

namespace {

void CheckValue(const std::string& file, const std::string& value, std::string_view defaultValue)
{
    // The limit on a value's length, in bytes.
    FUZZ_CHECK(value.size() <= 2047);
    FUZZ_CHECK(value.find('\n') == std::string::npos);
    // An empty value or the default need not occur in the file. Anything else must be there as one
    // unbroken run of bytes, with the blanks around it trimmed off.
    if (!value.empty() && value != defaultValue) {
        FUZZ_CHECK(file.find(value) != std::string::npos);
        FUZZ_CHECK(value.front() != ' ' && value.back() != ' ' && value.back() != '\r');
    }
}

// Of a URL that is a secret, no more than its scheme and, for a check, its host and port are shown.
void CheckShownUrls(const StationSettings& settings)
{
    const QString check = FromWindows1252(settings.healthCheck);
    // The host goes into a pattern, so its dots and brackets must match as plain characters. Text
    // that is not a strict URL gives an empty host.
    const QString host = QRegularExpression::escape(QUrl(check, QUrl::StrictMode).host(QUrl::FullyEncoded));
    // The part before the ellipsis is optional as a whole, and so is the host after the scheme.
    // The optional brackets let an IPv6 host through.
    const QRegularExpression checkShown(u"^([A-Za-z0-9+.-]+://(\\[?%1\\]?(:[0-9]+)?/)?)?\u2026$"_qs.arg(host));
    FUZZ_CHECK(checkShown.match(CheckUrlShown(check)).hasMatch());
    const QRegularExpression alertShown(u"^([A-Za-z0-9+.-]+://)?\u2026$"_qs);
    const QString alerts = AlertUrlsShown(FromWindows1252(settings.alertTargets));
    for (const QString& shown : alerts.split(u", "_qs, Qt::SkipEmptyParts))
        FUZZ_CHECK(alertShown.match(shown).hasMatch());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ProfileFile file(text);
    // Section and key are tried in other cases and empty. The default is split after \xE9 because
    // a hex escape would go on to swallow the "fa" of "faut".
    for (const auto& [section, key] : {std::pair{"serveur", "adresse"}, std::pair{"SERVEUR", "Fichier"},
                                       std::pair{"serveur", "codeimport"}, std::pair{"", ""}})
        CheckValue(text,
                   file.value(section, key,
                              "d\xE9"
                              "faut"),
                   "d\xE9"
                   "faut");

    // The same bytes once more, now read from disk by the settings reader.
    test::WriteFileBytes(fuzz::ScratchFolder() + "ventorel.ini", text);
    const StationSettings settings = ReadStationSettings(fuzz::ScratchFolder());
    // Whatever path the file names, the history stays under the folder given, written with forward
    // slashes.
    FUZZ_CHECK(settings.historyPath.starts_with(fuzz::ScratchFolder()));
    FUZZ_CHECK(settings.historyPath.find('\\') == std::string::npos);
    CheckValue(text, settings.serverAddress, "");
    CheckValue(text, settings.importCode, "");
    CheckValue(text, settings.healthCheck, "");
    CheckValue(text, settings.alertTargets, "");
    CheckShownUrls(settings);
    return 0;
}
