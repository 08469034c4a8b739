#pragma once

// Straightforward formatters of the cell texts, written apart from the
// program's own, to compare its texts with.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace ventorel::test {

// "2004/05/17 à  14h05 ", by the standard library's calendar.
inline std::string ReferenceStationTime(std::uint32_t seconds, char dateSeparator)
{
    using namespace std::chrono;
    const sys_seconds time = sys_days(year(1900) / January / 1) + std::chrono::seconds(seconds);
    const sys_days day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss clock(time - day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%c%02u%c%02u \xE0  %02ldh%02ld ", static_cast<int>(date.year()), dateSeparator,
                  static_cast<unsigned>(date.month()), dateSeparator, static_cast<unsigned>(date.day()),
                  static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()));
    return text;
}

}  // namespace ventorel::test
