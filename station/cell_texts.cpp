#include "station/cell_texts.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace ventorel {

namespace {

constexpr long double MaxSoundTenths = 1e15L;
constexpr long double PressureOffset = 21.2L;

// `tenths` toward zero as an integer, or nothing past a sound reading.
template <typename Float>
std::optional<std::int64_t> SoundTenths(Float tenths)
{
    // Also refuses NaN: every comparison with it is false.
    if (!(std::fabs(tenths) < static_cast<Float>(MaxSoundTenths)))
        return std::nullopt;
    // Below 10^15 a whole extended value is exact as a double, and a double
    // converts toward zero without a change of the x87 control word (which
    // costs more than all the rest of a row).
    return static_cast<std::int64_t>(static_cast<double>(tenths));
}

char* WriteText(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* WriteTenths(char* out, std::int64_t tenths, char decimalSeparator)
{
    if (tenths < 0)
        *out++ = '-';
    const std::uint64_t magnitude = tenths < 0 ? 0 - static_cast<std::uint64_t>(tenths)
                                               : static_cast<std::uint64_t>(tenths);
    out = std::to_chars(out, out + 20, magnitude / 10).ptr;
    if (const auto digit = magnitude % 10; digit != 0) {
        *out++ = decimalSeparator;
        *out++ = static_cast<char>('0' + digit);
    }
    return out;
}

char* WriteTenthsOrUnreadable(char* out, std::optional<std::int64_t> tenths, char decimalSeparator)
{
    return tenths ? WriteTenths(out, *tenths, decimalSeparator) : WriteText(out, UnreadableCellText);
}

char* WriteTwoDigits(char* out, unsigned value)
{
    *out++ = static_cast<char>('0' + value / 10);
    *out++ = static_cast<char>('0' + value % 10);
    return out;
}

struct CivilDate {
    unsigned year, month, day;
};

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's algorithm).
CivilDate CivilFromDays(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const auto year = static_cast<unsigned>(yearOfEra + era * 400 + (month <= 2));
    return {year, month, day};
}

constexpr std::int64_t DaysFrom1900To1970 = 25567;

// "2004/05/17 à  14h05 ": seconds since 1900-01-01, no time zone, seconds dropped.
char* WriteStationTime(char* out, std::uint32_t seconds, char dateSeparator)
{
    const CivilDate date = CivilFromDays(seconds / 86400 - DaysFrom1900To1970);
    const unsigned secondOfDay = seconds % 86400;
    out = WriteTwoDigits(out, date.year / 100);
    out = WriteTwoDigits(out, date.year % 100);
    *out++ = dateSeparator;
    out = WriteTwoDigits(out, date.month);
    *out++ = dateSeparator;
    out = WriteTwoDigits(out, date.day);
    out = WriteText(out, " \xE0  ");
    out = WriteTwoDigits(out, secondOfDay / 3600);
    *out++ = 'h';
    out = WriteTwoDigits(out, secondOfDay / 60 % 60);
    *out++ = ' ';
    return out;
}

}  // namespace

std::optional<std::int64_t> RoundedTenths(long double value)
{
    // rint rounds half to even under the default rounding mode, like nearbyint,
    // but inlines to one instruction where glibc's nearbyintl costs ~200 ns.
    return SoundTenths(std::rint(value * 10));
}

std::optional<std::int64_t> TruncatedTenths(long double value)
{
    const long double tenths = value * 10;
    // Toward zero from the nearest whole number, for the same reason.
    long double whole = std::rint(tenths);
    if (std::fabs(whole) > std::fabs(tenths))
        whole -= std::copysign(1.0L, tenths);
    return SoundTenths(whole);
}

std::optional<std::int64_t> RoundedTenths(float value)
{
    const double tenths = static_cast<double>(value) * 10;
    return SoundTenths(std::rint(tenths));
}

std::optional<std::int64_t> TruncatedTenths(float value)
{
    return SoundTenths(static_cast<double>(value) * 10);
}

std::string TenthsText(std::int64_t tenths, char decimalSeparator)
{
    char text[MaxCellBytes];
    return {text, WriteTenths(text, tenths, decimalSeparator)};
}

char* RowFormatter::writeRain(float total, char* out)
{
    const long double widened = total;
    out = WriteTenthsOrUnreadable(out, TruncatedTenths(widened - previous_), separators_.decimal);
    // A damaged total leaves `previous` at the last sound one.
    if (const auto totalTenths = TruncatedTenths(total))
        previous_ = static_cast<double>(static_cast<long double>(*totalTenths) / 10);
    return out;
}

char* RowFormatter::write(const HistoryRecord& r, char* out, std::uint8_t* cellEnds)
{
    const char* const start = out;
    const char point = separators_.decimal;
    const auto endCell = [&](int cell) {
        cellEnds[cell] = static_cast<std::uint8_t>(out - start);
        *out++ = CellTerminator;
    };

    out = WriteStationTime(out, r.timeStamp, separators_.date);
    endCell(0);
    out = WriteTenthsOrUnreadable(out, RoundedTenths(r.pressure + PressureOffset), point);
    endCell(1);
    out = WriteTenthsOrUnreadable(out, TruncatedTenths(r.windSpeed), point);
    endCell(2);
    const bool knownDirection = r.windDirection >= 0 && r.windDirection < 16;
    out = WriteText(out, knownDirection ? DirectionNames[static_cast<std::size_t>(r.windDirection)]
                                        : UnreadableCellText);
    endCell(3);
    out = writeRain(r.rainTotal, out);
    endCell(4);
    out = WriteTenthsOrUnreadable(out, RoundedTenths(r.indoorTemperature), point);
    endCell(5);
    out = WriteTenthsOrUnreadable(out, RoundedTenths(r.outdoorTemperature), point);
    endCell(6);
    out = std::to_chars(out, out + 5, r.indoorHumidity).ptr;
    endCell(7);
    out = std::to_chars(out, out + 5, r.outdoorHumidity).ptr;
    endCell(8);
    return out;
}

}  // namespace ventorel
