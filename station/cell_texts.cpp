#include "station/cell_texts.h"

#include "station/extended_float.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace ventorel {

namespace {

constexpr std::array<std::string_view, 16> DirectionNames = {
    "N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE", "S", "SSO", "SO", "OSO", "O", "ONO", "NO", "NNO",
};

constexpr std::int64_t MaxSoundTenths = 1'000'000'000'000'000;

// Whole figures below this are computed in double first: its error there is
// far below the distance that decides, except near a pressure's tie or at a
// rain figure's whole number, which go to the exact extended computation.
constexpr double FastRange = 1e9;
constexpr double UndecidedTie = 1e-6;

bool IsSound(double tenths) { return std::fabs(tenths) < static_cast<double>(MaxSoundTenths); }  // false for NaN

// `tenths` toward zero, for a double that holds it exactly; nothing past a sound reading.
std::optional<std::int64_t> SoundTenths(double tenths)
{
    if (!IsSound(tenths))
        return std::nullopt;
    return static_cast<std::int64_t>(tenths);
}

// The whole number nearest, ties to even, below 2^52: adding and taking away
// 2^52 leaves the rounding to the hardware's default mode. (rint and its kin
// are library calls on a plain x86-64 build, and a row has several.)
double NearestWhole(double value)
{
    const double shift = std::copysign(4503599627370496.0, value);
    return (value + shift) - shift;
}

// A single times 10 needs 28 bits: exact in a double, as in extended precision.
std::optional<std::int64_t> TenthsTowardZero(float value) { return SoundTenths(static_cast<double>(value) * 10); }

constexpr char DigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

char* WriteTwoDigits(char* out, unsigned value)
{
    std::memcpy(out, DigitPairs + std::size_t{2} * value, 2);
    return out + 2;
}

char* WriteText(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* WriteWhole(char* out, std::uint64_t value)
{
    if (value < 10) {
        *out = static_cast<char>('0' + value);
        return out + 1;
    }
    if (value < 100)
        return WriteTwoDigits(out, static_cast<unsigned>(value));
    if (value < 1000) {
        *out++ = static_cast<char>('0' + value / 100);
        return WriteTwoDigits(out, static_cast<unsigned>(value % 100));
    }
    if (value < 10000)
        return WriteTwoDigits(WriteTwoDigits(out, static_cast<unsigned>(value / 100)),
                              static_cast<unsigned>(value % 100));
    return std::to_chars(out, out + 20, value).ptr;
}

char* WriteTenths(char* out, std::int64_t tenths, char decimalSeparator)
{
    if (tenths < 0)
        *out++ = '-';
    const std::uint64_t magnitude =
        tenths < 0 ? 0 - static_cast<std::uint64_t>(tenths) : static_cast<std::uint64_t>(tenths);
    out = WriteWhole(out, magnitude / 10);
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

char* WriteDirection(char* out, std::int32_t code)
{
    const bool known = code >= 0 && code < 16;
    return WriteText(out, known ? DirectionNames[static_cast<std::size_t>(code)] : UnreadableCellText);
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
constexpr std::size_t DayTextBytes = 14;  // "2004/05/17 à  "

// "2004/05/17 à  ": the day of a time stamp, seconds since 1900-01-01, no time zone.
void WriteDay(char* out, std::uint32_t day, char dateSeparator)
{
    const CivilDate date = CivilFromDays(std::int64_t(day) - DaysFrom1900To1970);
    out = WriteTwoDigits(out, date.year / 100);
    out = WriteTwoDigits(out, date.year % 100);
    *out++ = dateSeparator;
    out = WriteTwoDigits(out, date.month);
    *out++ = dateSeparator;
    out = WriteTwoDigits(out, date.day);
    WriteText(out, " \xE0  ");
}

// "14h05 ": seconds are dropped, never rounded into the minute.
char* WriteTimeOfDay(char* out, std::uint32_t seconds)
{
    const unsigned secondOfDay = seconds % 86400;
    out = WriteTwoDigits(out, secondOfDay / 3600);
    *out++ = 'h';
    out = WriteTwoDigits(out, secondOfDay / 60 % 60);
    *out++ = ' ';
    return out;
}

char* WriteHumidity(char* out, std::uint16_t humidity) { return WriteWhole(out, humidity); }

// The extended value nearest to 21.2, added to every pressure.
ExtendedFloat PressureOffset()
{
    // 21.2 × 2^59 rounded to the nearest whole number: 106 × 2^59 / 5 leaves 3.
    constexpr std::uint64_t Scaled = 12'220'967'948'832'577'946U;
    static_assert(Uint128(Scaled) * 5 == (Uint128(106) << 59) + 2);
    return ExtendedFloat::FromParts(false, Scaled, -59);
}

// The figures of the columns, in tenths; nothing for a damaged figure.

// round((p + 21.2) × 10)
std::optional<std::int64_t> PressureTenths(float pressure)
{
    const double approximate = (static_cast<double>(pressure) + 21.2) * 10;
    if (std::fabs(approximate) < FastRange) {
        const double nearest = NearestWhole(approximate);
        if (std::fabs(std::fabs(approximate - nearest) - 0.5) > UndecidedTie)
            return static_cast<std::int64_t>(nearest);
    }
    static const ExtendedFloat offset = PressureOffset();
    return (ExtendedFloat::FromFloat(pressure) + offset).timesTen().roundedHalfToEven(MaxSoundTenths);
}

// trunc(w × 10)
std::optional<std::int64_t> WindTenths(float speed) { return TenthsTowardZero(speed); }

// round(t × 10)
std::optional<std::int64_t> TemperatureTenths(float temperature)
{
    const double tenths = static_cast<double>(temperature) * 10;  // exact, as for the wind
    if (!IsSound(tenths))
        return std::nullopt;
    return static_cast<std::int64_t>(NearestWhole(tenths));
}

// trunc((r - previous) × 10). The double result truncates as the x87's does
// unless it is a whole number: the x87's may then lie just below it (1.0
// after 0.1 gives 8 tenths, where the double gives exactly 9). Against the
// x87, 1.2 billion random pairs and 480 million within 1e-6 of a whole
// number found no other pair that differs, so no window of doubt is needed.
std::optional<std::int64_t> RainTenths(float total, double previousTotal)
{
    const double approximate = (static_cast<double>(total) - previousTotal) * 10;
    if (std::fabs(approximate) < FastRange && approximate != NearestWhole(approximate))
        return static_cast<std::int64_t>(approximate);
    const ExtendedFloat rain = ExtendedFloat::FromFloat(total) - ExtendedFloat::FromDouble(previousTotal);
    return rain.timesTen().truncated(MaxSoundTenths);
}

// Cell `column` (1 to 9) of a record, each kind of text written by the given
// writer: the one place that says which figure goes in which column.
template <typename WriteDate, typename WriteTenthsOf, typename WriteDirectionOf>
char* WriteColumn(char* out, int column, const HistoryRecord& r, double previousTotal, const WriteDate& date,
                  const WriteTenthsOf& tenths, const WriteDirectionOf& direction)
{
    switch (column) {
    case 1: return date(out, r.timeStamp);
    case 2: return tenths(out, PressureTenths(r.pressure));
    case 3: return tenths(out, WindTenths(r.windSpeed));
    case 4: return direction(out, r.windDirection);
    case 5: return tenths(out, RainTenths(r.rainTotal, previousTotal));
    case 6: return tenths(out, TemperatureTenths(r.indoorTemperature));
    case 7: return tenths(out, TemperatureTenths(r.outdoorTemperature));
    case 8: return WriteHumidity(out, r.indoorHumidity);
    case 9: return WriteHumidity(out, r.outdoorHumidity);
    default: return out;
    }
}

}  // namespace

double PreviousRainAfter(float total, double previousTotal)
{
    const auto tenths = TenthsTowardZero(total);
    // The x87 divides in extended precision and stores a double. For a whole
    // number below 2^53 this is the double division's result: the repeating
    // binary digits of a tenth never make the double rounding a tie.
    return tenths ? static_cast<double>(*tenths) / 10 : previousTotal;
}

char* WriteCell(char* out, int column, const HistoryRecord& r, double previousTotal, RegionalSeparators separators)
{
    const auto date = [&](char* into, std::uint32_t seconds) {
        char day[DayTextBytes];
        WriteDay(day, seconds / 86400, separators.date);
        return WriteTimeOfDay(WriteText(into, {day, DayTextBytes}), seconds);
    };
    const auto tenths = [&](char* into, std::optional<std::int64_t> figure) {
        return WriteTenthsOrUnreadable(into, figure, separators.decimal);
    };
    return WriteColumn(out, column, r, previousTotal, date, tenths, WriteDirection);
}

RowWriter::PackedText RowWriter::Packed(std::string_view text)
{
    PackedText packed{};
    std::memcpy(packed.bytes.data(), text.data(), text.size());
    packed.length = static_cast<std::uint8_t>(text.size());
    return packed;
}

char* RowWriter::WritePacked(char* out, const PackedText& text)
{
    std::memcpy(out, &text, sizeof text);
    return out + text.length;
}

const std::array<RowWriter::PackedText, 1440>& RowWriter::MinuteTexts()
{
    static const auto texts = [] {
        std::array<PackedText, 1440> minutes{};
        for (unsigned minute = 0; minute < minutes.size(); ++minute) {
            char text[8];
            minutes[minute] = Packed({text, WriteTimeOfDay(text, minute * 60)});
        }
        return minutes;
    }();
    return texts;
}

const std::array<RowWriter::PackedText, 17>& RowWriter::DirectionTexts()
{
    static const auto texts = [] {
        std::array<PackedText, 17> directions{};
        for (std::size_t code = 0; code < DirectionNames.size(); ++code)
            directions[code] = Packed(DirectionNames[code]);
        directions.back() = Packed(UnreadableCellText);
        return directions;
    }();
    return texts;
}

RowWriter::RowWriter(RegionalSeparators separators) : separators_(separators)
{
    tenthsTexts_.reserve(2 * TableTenths);
    for (std::int64_t tenths = -TableTenths; tenths < TableTenths; ++tenths) {
        char text[MaxCellBytes];
        tenthsTexts_.push_back(Packed({text, WriteTenths(text, tenths, separators.decimal)}));
    }
}

char* RowWriter::writeDate(char* out, std::uint32_t seconds)
{
    if (const std::uint32_t day = seconds / 86400; day != day_) {
        WriteDay(dayText_.data(), day, separators_.date);
        day_ = day;
    }
    std::memcpy(out, dayText_.data(), DayTextBytes);
    return WritePacked(out + DayTextBytes, MinuteTexts()[seconds % 86400 / 60]);
}

char* RowWriter::writeTenths(char* out, std::optional<std::int64_t> tenths) const
{
    if (tenths && *tenths > -TableTenths && *tenths < TableTenths)
        return WritePacked(out, tenthsTexts_[static_cast<std::size_t>(*tenths + TableTenths)]);
    return WriteTenthsOrUnreadable(out, tenths, separators_.decimal);
}

char* RowWriter::write(char* out, const HistoryRecord& r, double previousTotal)
{
    const auto date = [this](char* into, std::uint32_t seconds) { return writeDate(into, seconds); };
    const auto tenths = [this](char* into, std::optional<std::int64_t> figure) { return writeTenths(into, figure); };
    const auto direction = [](char* into, std::int32_t code) {
        const auto index = std::min<std::uint32_t>(static_cast<std::uint32_t>(code), 16);  // 16: damaged
        return WritePacked(into, DirectionTexts()[index]);
    };
    for (int column = 1; column <= DataColumnCount; ++column) {
        out = WriteColumn(out, column, r, previousTotal, date, tenths, direction);
        *out++ = ';';
    }
    return out;
}

}  // namespace ventorel
