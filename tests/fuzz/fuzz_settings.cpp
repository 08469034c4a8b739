// Arbitrary bytes as "ventorel.ini": lookups never fail, values stay within
// their limits and come from the file or the defaults.
#include "base/profile_file.h"
#include "fuzz_support.h"
#include "station/station_settings.h"

#include <string>

using namespace ventorel;

namespace {

void CheckValue(const std::string& file, const std::string& value, std::string_view defaultValue)
{
    FUZZ_CHECK(value.size() <= 2047);
    FUZZ_CHECK(value.find('\n') == std::string::npos);
    if (!value.empty() && value != defaultValue) {
        FUZZ_CHECK(file.find(value) != std::string::npos);
        FUZZ_CHECK(value.front() != ' ' && value.back() != ' ' && value.back() != '\r');
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ProfileFile file(text);
    for (const auto& [section, key] : {std::pair{"serveur", "adresse"}, std::pair{"SERVEUR", "Fichier"},
                                       std::pair{"serveur", "codeimport"}, std::pair{"", ""}})
        CheckValue(text,
                   file.value(section, key,
                              "d\xE9"
                              "faut"),
                   "d\xE9"
                   "faut");

    test::WriteFileBytes(fuzz::ScratchFolder() + "ventorel.ini", text);
    const StationSettings settings = ReadStationSettings(fuzz::ScratchFolder());
    FUZZ_CHECK(settings.historyPath.starts_with(fuzz::ScratchFolder()));
    FUZZ_CHECK(settings.historyPath.find('\\') == std::string::npos);
    CheckValue(text, settings.serverAddress, "");
    CheckValue(text, settings.importCode, "");
    return 0;
}
