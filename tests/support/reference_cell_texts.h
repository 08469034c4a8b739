/*
 * Turns history records into the nine texts of a row by plain arithmetic, as expected values for
 * tests. ReferenceRows walks the records in order, passes the time to ReferenceStationTime and the
 * measured figures, already brought to whole tenths, to ReferenceTenths. The rain total is the one
 * value carried from row to row. The figures rely on the x86 long double, so a test must look for
 * VENTOREL_HAS_X87 before using those two functions.
 */
#pragma once

// Straightforward formatters of the cell texts, written apart from the
// program's own, to compare its texts with: the standard library's calendar,
// and the figures in the x87's extended precision itself.

#include "station/history_file.h"
#include "station/regional_separators.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ventorel::test {

// "2004/05/17 à  14h05 ".
inline std::string ReferenceStationTime(std::uint32_t seconds, char dateSeparator)
{
    using namespace std::chrono;
    // Station seconds count from 1900-01-01 00:00. 3293740800 is 38122 whole days, which gives
    // 2004-05-17; the 50759 s left in ExampleTime are 14:05:59, shown as 14h05.
    const sys_seconds time = sys_days(year(1900) / January / 1) + std::chrono::seconds(seconds);
    const sys_days day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss clock(time - day);
    char text[32];
    // \xE0 is a single Latin-1 byte, not UTF-8, and the space after it also ends the hex escape.
    std::snprintf(text, sizeof text, "%04d%c%02u%c%02u \xE0  %02ldh%02ld ", static_cast<int>(date.year()),
                  dateSeparator, static_cast<unsigned>(date.month()), dateSeparator, static_cast<unsigned>(date.day()),
                  static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()));
    return text;
}

#if defined(__x86_64__) || defined(__i386__)
#define VENTOREL_HAS_X87 1

// k / 10 for a whole number of tenths k below 10^15, or "?".
inline std::string ReferenceTenths(long double tenths, char decimalSeparator)
{
    // Written as a negation so that NaN, which fails every comparison, gives "?" too. What passes
    // fits a long long.
    if (!(std::fabs(tenths) < 1e15L))
        return "?";
    const auto k = static_cast<long long>(tenths);
    const unsigned long long magnitude =
        k < 0 ? 0ULL - static_cast<unsigned long long>(k) : static_cast<unsigned long long>(k);
    // The sign comes from the whole number, so -0.0 gives "0". -213 gives "-21,3" with a comma as
    // separator, and 210 gives "21" with no decimal.
    std::string text = k < 0 ? "-" : "";
    text += std::to_string(magnitude / 10);
    if (magnitude % 10 != 0) {
        text += decimalSeparator;
        text += std::to_string(magnitude % 10);
    }
    return text;
}

// The nine texts of each record, oldest first, with the rain rule carried from row to row.
inline std::vector<std::array<std::string, 9>> ReferenceRows(const std::vector<HistoryRecord>& records,
                                                             RegionalSeparators separators)
{
    // Clockwise from north with the French O for west: 1 is NNE. A direction outside 0 to 15 gives
    // "?" below.
    static const char* const compassPoints[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                                "S", "SSO", "SO", "OSO", "O", "ONO", "NO", "NNO"};
    const char point = separators.decimal;
    std::vector<std::array<std::string, 9>> rows;
    // Starting from 0, the first row shows its whole rain total.
    double previous = 0;
    for (const HistoryRecord& r : records) {
        const long double rain = static_cast<long double>(r.rainTotal);
        // Pressure and temperatures round to the nearest tenth, wind and rain truncate. A pressure
        // of 992.0 gives 1013.2, so "1013,2". The extended precision matters when truncating: 0.7f
        // lies just under 0.7, so a wind of 0.7f gives 6.9999999 and "0,6", where a product
        // rounded to float would reach 7.
        rows.push_back({
            ReferenceStationTime(r.timeStamp, separators.date),
            ReferenceTenths(std::nearbyint((static_cast<long double>(r.pressure) + 21.2L) * 10), point),
            ReferenceTenths(std::trunc(static_cast<long double>(r.windSpeed) * 10), point),
            r.windDirection >= 0 && r.windDirection < 16 ? compassPoints[r.windDirection] : "?",
            ReferenceTenths(std::trunc((rain - previous) * 10), point),
            ReferenceTenths(std::nearbyint(static_cast<long double>(r.indoorTemperature) * 10), point),
            ReferenceTenths(std::nearbyint(static_cast<long double>(r.outdoorTemperature) * 10), point),
            std::to_string(r.indoorHumidity),
            std::to_string(r.outdoorHumidity),
        });
        // What is carried is the total cut to tenths, not the raw float: after 0.3f it is 0.3, so
        // a next total of 12.7f gives 123.99 tenths and "12,3". A total that is NaN, infinite or
        // too large leaves the earlier one in place.
        if (const long double total = std::trunc(rain * 10); std::fabs(total) < 1e15L)
            previous = static_cast<double>(total / 10);
    }
    return rows;
}
#endif

}  // namespace ventorel::test
