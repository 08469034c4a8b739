// The integer emulation of the x87's extended arithmetic against the x87
// itself, on millions of values.
#include "station/cell_texts.h"
#include "station/extended_float.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace ventorel {
namespace {

#if defined(__x86_64__) && LDBL_MANT_DIG == 64

// The hardware's extended value, taken apart into the emulation's terms.
ExtendedFloat FromHardware(long double value)
{
    // Infinities and NaNs have no fraction and exponent to take apart, so they go through double,
    // which can hold them.
    if (std::isnan(value) || std::isinf(value))
        return ExtendedFloat::FromDouble(static_cast<double>(value));
    int exponent = 0;
    // The fraction lies from 0.5 up to but not including 1, so scaling it by 2^64 gives a whole
    // number with its top bit set. Nothing is lost, since the type has exactly 64 mantissa bits.
    // For 1.0 the parts are 2^63 and an exponent of 1 - 64 = -63.
    const long double fraction = std::frexp(std::fabs(value), &exponent);
    // Zero takes exponent 0, where the formula would give -64.
    return ExtendedFloat::FromParts(std::signbit(value), static_cast<std::uint64_t>(std::ldexp(fraction, 64)),
                                    value == 0 ? 0 : exponent - 64);
}

::testing::AssertionResult SameBits(const ExtendedFloat& emulated, long double hardware)
{
    // A NaN of either sign: the x87's own NaN is negative, a float's may be either.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const bool same = std::isnan(hardware)
                          ? emulated == ExtendedFloat::FromDouble(nan) || emulated == ExtendedFloat::FromDouble(-nan)
                          : emulated == FromHardware(hardware);
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << "the emulation differs from the hardware's " << hardware;
}

std::vector<float> AdversarialFloats()
{
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 0.7f,
                                 12.7f,
                                 992.1f,
                                 1000.75f,
                                 20.25f,
                                 20.75f,
                                 -0.25f,
                                 std::numeric_limits<float>::denorm_min(),
                                 -std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::max(),
                                 -std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    // Every tenth from -100 to 2000, exact and the floats just around it, and quarter ties.
    for (int tenths = -1000; tenths <= 20000; ++tenths) {
        // Twentieths less 21.2 are there for the pressure test: adding the offset back lands on or
        // beside a half tenth, where one wrong bit changes the printed figure.
        const float near = static_cast<float>(tenths) / 10;
        for (const float value : {near, std::nextafter(near, -INFINITY), std::nextafter(near, INFINITY),
                                  static_cast<float>(tenths) / 4, static_cast<float>(tenths) / 20 - 21.2f})
            values.push_back(value);
    }
    // Random bit patterns: every exponent, subnormals, infinities and NaNs.
    std::mt19937 random(2026);
    for (int i = 0; i < 3'000'000; ++i)
        values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
    return values;
}

TEST(ExtendedFloat, PressureIsTheX87sToTheBit)
{
    // The L suffix matters: the offset is the extended value nearest to 21.2, and a double
    // constant would differ in its low bits.
    const ExtendedFloat offset = FromHardware(21.2L);
    for (const float pressure : AdversarialFloats()) {
        const ExtendedFloat sum = ExtendedFloat::FromFloat(pressure) + offset;
        const long double hardwareSum = static_cast<long double>(pressure) + 21.2L;
        ASSERT_TRUE(SameBits(sum, hardwareSum)) << std::hexfloat << pressure;
        // The sum is rounded to 64 bits once and the product is rounded again, so both steps are
        // compared separately. The asserts stop at the first mismatch instead of reporting
        // thousands.
        ASSERT_TRUE(SameBits(sum.timesTen(), hardwareSum * 10)) << std::hexfloat << pressure;
    }
}

TEST(ExtendedFloat, RainDifferenceIsTheX87sToTheBit)
{
    const std::vector<float> totals = AdversarialFloats();
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int64_t> tenths(-20000, 20000);
    for (std::size_t i = 0; i < totals.size(); ++i) {
        // A previous total as the rain rule stores it, and now and then any double at all.
        const double previous = i % 8 == 0 ? std::bit_cast<double>(std::uint64_t(random()) << 32 | random())
                                           : static_cast<double>(static_cast<long double>(tenths(random)) / 10);
        const ExtendedFloat difference = ExtendedFloat::FromFloat(totals[i]) - ExtendedFloat::FromDouble(previous);
        const long double hardware = static_cast<long double>(totals[i]) - static_cast<long double>(previous);
        ASSERT_TRUE(SameBits(difference, hardware)) << std::hexfloat << totals[i] << " - " << previous;
        ASSERT_TRUE(SameBits(difference.timesTen(), hardware * 10)) << std::hexfloat << totals[i] << " - " << previous;
    }
}

TEST(ExtendedFloat, WholeNumbersAreTheX87sToTheBit)
{
    // Whole numbers whose size reaches this limit yield no value, in the emulation as in the
    // expected result.
    constexpr std::int64_t Limit = 1'000'000'000'000'000;
    std::mt19937_64 random(11);
    for (int i = 0; i < 2'000'000; ++i) {
        // Quarters, halves and random bits around every magnitude.
        const long double hardware =
            i % 2 == 0 ? std::ldexp(static_cast<long double>(static_cast<std::int64_t>(random())), -(i % 70))
                       : static_cast<long double>(static_cast<std::int64_t>(random() % 4001) - 2000) / 4;
        const ExtendedFloat parts = FromHardware(hardware);
        // nearbyint follows the current rounding mode, by default half to even: 2.5 becomes 2 and
        // 3.5 becomes 4. The limit is applied after rounding, not before.
        const long double rounded = std::nearbyint(hardware), truncated = std::trunc(hardware);
        const auto expected = [&](long double whole) {
            return std::fabs(whole) < Limit ? std::optional(static_cast<std::int64_t>(whole)) : std::nullopt;
        };
        ASSERT_EQ(parts.roundedHalfToEven(Limit), expected(rounded)) << std::hexfloat << hardware;
        ASSERT_EQ(parts.truncated(Limit), expected(truncated)) << std::hexfloat << hardware;
    }
}

TEST(ExtendedFloat, PreviousRainTotalIsTheX87sToTheBit)
{
    // The x87 divides the tenths by 10 in extended precision and stores a double.
    const auto x87 = [](float total) {
        // The product is cut to whole tenths before the division: the float 12.7 gives 126.99999
        // and so 126, which is stored as 12.6.
        return static_cast<double>(
            static_cast<long double>(static_cast<std::int64_t>(static_cast<double>(total) * 10)) / 10);
    };
    for (const float total : AdversarialFloats()) {
        // The comparison is negated so that a NaN, which fails every comparison, is skipped along
        // with the totals that are too large.
        if (!(std::fabs(static_cast<double>(total) * 10) < 1e15))
            continue;  // a damaged total leaves the previous one
        // The -1 stands in as the previous total and would come back if a sound total were taken
        // for a damaged one.
        ASSERT_EQ(PreviousRainAfter(total, -1), x87(total)) << std::hexfloat << total;
    }
    std::mt19937_64 random(3);
    for (int i = 0; i < 2'000'000; ++i) {
        // Rounding first to extended and then to double could in principle differ from rounding
        // once. These tenths, of either sign and below 10^15, check that a plain double division
        // gives the same result.
        const auto tenths = static_cast<std::int64_t>(random() % 1'000'000'000'000'000) * (i % 2 ? -1 : 1);
        ASSERT_EQ(static_cast<double>(tenths) / 10, static_cast<double>(static_cast<long double>(tenths) / 10))
            << tenths;
    }
}

TEST(ExtendedFloat, DifferencesOfDoublesAreTheX87sToTheBit)
{
    std::mt19937_64 random(5);
    const double specials[] = {0.0,      -0.0,     0.15,      0.25,
                               0.3,      1e-300,   5e-324,    DBL_MAX,
                               -DBL_MAX, HUGE_VAL, -HUGE_VAL, std::numeric_limits<double>::quiet_NaN()};
    // The pairs include infinity less infinity, which gives a NaN, and DBL_MAX less -DBL_MAX,
    // which overflows a double but fits the extended exponent range.
    for (const double a : specials) {
        for (const double b : specials)
            ASSERT_TRUE(SameBits(ExtendedFloat::FromDouble(a) - ExtendedFloat::FromDouble(b),
                                 static_cast<long double>(a) - static_cast<long double>(b)))
                << a << " - " << b;
    }
    for (int i = 0; i < 2'000'000; ++i) {
        // In even rounds b lies very close to a, so the leading bits cancel and the result must be
        // shifted up again; in odd rounds the two are unrelated.
        const double a = std::bit_cast<double>(random()), b = i % 2 ? std::bit_cast<double>(random()) : a * 1.0000001;
        ASSERT_TRUE(SameBits(ExtendedFloat::FromDouble(a) - ExtendedFloat::FromDouble(b),
                             static_cast<long double>(a) - static_cast<long double>(b)))
            << std::hexfloat << a << " - " << b;
    }
}

#endif

// Needs no x87 to compare with, so unlike the tests above it is built on every platform.
TEST(ExtendedFloat, HundredthsAreExactOnTheBinaryValue)
{
    // Hundredths are cut, not rounded, and lose their sign: 0.15 as a double lies just below 0.15
    // and gives 14, and -0.35 gives 34. The double nearest to 99999999999999.99 ends in .984375,
    // hence the final 98. That count exceeds the 10^15 passed in, so the limit does not apply to
    // the hundredths themselves.
    const std::pair<double, std::optional<std::uint64_t>> cases[] = {
        {0.25, 25},
        {0.15, 14},
        {-0.35, 34},
        {12.0, 1200},
        {0.0, 0},
        {1e-30, 0},
        {99999999999999.99, 9999999999999998},
        {1e15, std::nullopt},
        {HUGE_VAL, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& [value, hundredths] : cases)
        EXPECT_EQ(ExtendedFloat::FromDouble(value).wholeHundredths(1'000'000'000'000'000), hundredths) << value;
}

}  // namespace
}  // namespace ventorel
