#pragma once

#include "station/uint128.h"

#include <cstdint>
#include <optional>

namespace ventorel {

// A number as the x87 80-bit extended format holds it, with the x87's own
// arithmetic done in integers: every operation rounds its exact result to a
// 64-bit significand, to nearest with ties to even, as the x87 does under its
// default control word. The station software computed its figures this way,
// so the same bytes come out on any CPU, with or without such a unit.
//
// A finite value is significand × 2^exponent, the significand's top bit set
// (or all zero for zero). The exponent is not bounded as the x87's is, which
// no figure of a history file comes near.
class ExtendedFloat {
public:
    static ExtendedFloat FromFloat(float value);
    static ExtendedFloat FromDouble(double value);
    // The significand and exponent as given, rounded to 64 bits.
    static ExtendedFloat FromParts(bool negative, std::uint64_t significand, int exponent);

    friend ExtendedFloat operator+(const ExtendedFloat& a, const ExtendedFloat& b);
    friend ExtendedFloat operator-(const ExtendedFloat& a, const ExtendedFloat& b);
    ExtendedFloat timesTen() const;

    // The whole number nearest, ties to even / toward zero; nothing when it
    // is not finite or the whole number reaches `limit` in magnitude.
    std::optional<std::int64_t> roundedHalfToEven(std::int64_t limit) const;
    std::optional<std::int64_t> truncated(std::int64_t limit) const;

    // floor(|value| × 100), for a magnitude below `limit`; nothing otherwise.
    std::optional<std::uint64_t> wholeHundredths(std::uint64_t limit) const;

    bool operator==(const ExtendedFloat&) const = default;

private:
    enum class Kind : std::uint8_t { Finite, Infinite, NaN };

    // The value magnitude × 2^exponent, plus a nonzero amount below its last
    // bit when `sticky`, rounded to 64 bits.
    static ExtendedFloat Rounded(bool negative, Uint128 magnitude, int exponent, bool sticky);
    static ExtendedFloat Special(Kind kind, bool negative);
    // An IEEE 754 binary number's bits.
    template <int FractionBits, int ExponentBits, typename Bits>
    static ExtendedFloat FromBinary(Bits bits);
    // The whole part of the magnitude and whether the rest is 0, below, at or above a half.
    struct WholeAndRest;
    std::optional<WholeAndRest> split() const;

    Kind kind_ = Kind::Finite;
    bool negative_ = false;
    std::uint64_t significand_ = 0;
    int exponent_ = 0;
};

}  // namespace ventorel
