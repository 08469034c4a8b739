// Prints the cell texts of a fixed set of adversarial records, built without
// Qt so that it runs on any CPU: the x86-64 and 64-bit ARM builds must print
// the same bytes.
#include "station/cell_texts.h"
#include "station/extended_float.h"
#include "tests/support/records.h"

#include <bit>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using namespace ventorel;

std::vector<float> Figures()
{
    // The known edge figures come first, followed by a dense sweep around the values where
    // rounding and truncation change their result.
    std::vector<float> figures(test::EdgeFigures.begin(), test::EdgeFigures.end());
    for (int tenths = -300; tenths <= 300; ++tenths) {
        const float near = static_cast<float>(tenths) / 10;
        // For each tenth from -30 to 30 this adds the nearest float and the next one above it,
        // then a quarter step between 925 and 1075. Quarters matter for the pressure column, where
        // adding 21.2 can land on a half tenth.
        figures.push_back(near);
        figures.push_back(std::nextafter(near, 1e9f));
        figures.push_back(static_cast<float>(tenths) / 4 + 1000);
    }
    std::mt19937 random(1);  // the same sequence on every platform
    // The raw 32-bit output is used without a distribution, whose results the standard leaves to
    // each library. Reading the bits as a float also brings in infinities, NaNs and subnormals.
    for (int i = 0; i < 20000; ++i)
        figures.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
    return figures;
}

void Print(const char* begin, const char* end)
{
    // Bytes from 0x80 up are printed as escapes to keep the output plain ASCII. The cast comes
    // before the comparison because plain char is signed on some CPUs and unsigned on others.
    for (const char* c = begin; c < end; ++c)
        std::printf(static_cast<unsigned char>(*c) < 0x80 ? "%c" : "\\x%02X", static_cast<unsigned char>(*c));
    std::putchar('\n');
}

}  // namespace

int main()
{
    const std::vector<float> figures = Figures();
    for (const RegionalSeparators separators : {RegionalSeparators{'.', '/'}, RegionalSeparators{',', '.'}}) {
        RowWriter rows(separators);
        // Each pass over the separators starts again from a rain total of zero, so the two passes
        // differ only in their separators.
        double previous = 0;
        for (std::size_t i = 0; i < figures.size(); ++i) {
            HistoryRecord r;
            // The product is cut to its low 32 bits, which scatters the stamps over the whole
            // range.
            r.timeStamp = static_cast<std::uint32_t>(i * 2654435761u);
            r.pressure = figures[i];
            // Different strides through the same list pair unlike figures within one record.
            r.windSpeed = figures[(i * 7) % figures.size()];
            // The codes run from -1 to 17 and so pass both ends of the valid range 0 to 15.
            r.windDirection = static_cast<std::int32_t>(i % 19) - 1;
            r.rainTotal = figures[(i * 13) % figures.size()];
            r.indoorTemperature = figures[(i * 3) % figures.size()];
            r.outdoorTemperature = -figures[i];
            r.indoorHumidity = static_cast<std::uint16_t>(i * 31);
            char line[MaxRowBytes + 8];
            Print(line, rows.write(line, r, previous));
            for (int column = 1; column <= DataColumnCount; ++column) {
                char cell[MaxCellBytes];
                Print(cell, WriteCell(cell, column, r, previous, separators));
            }
            // The total moves on only after the row and its single cells are written, since both
            // must be measured from the same previous one.
            previous = PreviousRainAfter(r.rainTotal, previous);
            const ExtendedFloat change = ExtendedFloat::FromFloat(figures[i]) - ExtendedFloat::FromDouble(previous);
            // A change too large for hundredths prints no line, so the builds must also agree on
            // which changes those are.
            if (const auto hundredths = change.wholeHundredths(1'000'000'000'000'000))
                std::printf("%llu\n", static_cast<unsigned long long>(*hundredths));
        }
    }
}
