/*
 * Computes in integers what an extended-precision unit would give: a float or double is unpacked
 * into sign, significand and exponent, each operation forms its result in 128 bits, and Rounded
 * brings that back to 64. Rounded also shifts every nonzero result until its top bit is set; the
 * ordering in operator+ and the size tests in split and wholeHundredths rely on that. The figures
 * leave as whole numbers through the last three methods, which give nothing for a value that is
 * not finite or is too large.
 */
#include "station/extended_float.h"

#include <cmath>
#include <limits>

namespace ventorel {

namespace {

// From 128 up the mask would need a shift by the type's full width, so the value is returned
// whole.
Uint128 LowBits(Uint128 value, int count) { return count >= 128 ? value : value & ((Uint128(1) << count) - 1); }

}  // namespace

struct ExtendedFloat::WholeAndRest {
    enum class Rest { Zero, BelowHalf, Half, AboveHalf };
    std::uint64_t whole;
    Rest rest;
};

ExtendedFloat ExtendedFloat::Special(Kind kind, bool negative)
{
    // The significand stays zero, so code that tests it for zero must look at kind_ first.
    ExtendedFloat special;
    special.kind_ = kind;
    special.negative_ = negative;
    return special;
}

ExtendedFloat ExtendedFloat::Rounded(bool negative, Uint128 magnitude, int exponent, bool sticky)
{
    ExtendedFloat result;
    result.negative_ = negative;
    if (magnitude == 0)
        return result;
    const int top = magnitude.highestBit();
    if (top <= 63) {
        // Exact: callers that carry a sticky remainder keep guard bits above it.
        result.significand_ = (magnitude << (63 - top)).low();
        result.exponent_ = exponent - (63 - top);
        return result;
    }
    const int dropped = top - 63;
    Uint128 kept = magnitude >> dropped;
    const Uint128 rest = LowBits(magnitude, dropped);
    const Uint128 half = Uint128(1) << (dropped - 1);
    // A tie is a true tie only without sticky: with it the exact value lies just above half and
    // goes up. Otherwise an odd kept part goes up and an even one stays.
    if (rest > half || (rest == half && (sticky || (kept.low() & 1) != 0)))
        kept = kept + 1;
    exponent += dropped;
    // This happens only when all 64 kept bits were ones; the bit shifted out is then zero, so
    // nothing is lost.
    if ((kept >> 64) != 0) {  // rounded up to the next power of two
        kept = kept >> 1;
        ++exponent;
    }
    result.significand_ = kept.low();
    result.exponent_ = exponent;
    return result;
}

ExtendedFloat ExtendedFloat::FromParts(bool negative, std::uint64_t significand, int exponent)
{
    return Rounded(negative, significand, exponent, false);
}

template <int FractionBits, int ExponentBits, typename Bits>
ExtendedFloat ExtendedFloat::FromBinary(Bits bits)
{
    constexpr Bits ExponentMask = (Bits(1) << ExponentBits) - 1;
    // Adding FractionBits makes the significand a whole number: 1.0f has biased exponent 127,
    // giving 2^23 × 2^-23, which Rounded turns into 2^63 × 2^-63.
    constexpr int Bias = (1 << (ExponentBits - 1)) - 1 + FractionBits;  // of the whole significand
    const bool negative = bits >> (FractionBits + ExponentBits) != 0;
    const Bits biased = bits >> FractionBits & ExponentMask;
    const Bits fraction = bits & ((Bits(1) << FractionBits) - 1);
    if (biased == ExponentMask)
        return Special(fraction != 0 ? Kind::NaN : Kind::Infinite, negative);
    // No implicit top bit here, and the exponent is that of biased value 1.
    if (biased == 0)  // subnormal
        return Rounded(negative, fraction, 1 - Bias, false);
    return Rounded(negative, fraction | Bits(1) << FractionBits, static_cast<int>(biased) - Bias, false);
}

ExtendedFloat ExtendedFloat::FromFloat(float value) { return FromBinary<23, 8>(std::bit_cast<std::uint32_t>(value)); }

ExtendedFloat ExtendedFloat::FromDouble(double value)
{
    return FromBinary<52, 11>(std::bit_cast<std::uint64_t>(value));
}

ExtendedFloat operator+(const ExtendedFloat& a, const ExtendedFloat& b)
{
    using Kind = ExtendedFloat::Kind;
    if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN)
        return ExtendedFloat::Special(Kind::NaN, false);
    if (a.kind_ == Kind::Infinite || b.kind_ == Kind::Infinite) {
        if (a.kind_ == Kind::Infinite && b.kind_ == Kind::Infinite && a.negative_ != b.negative_)
            return ExtendedFloat::Special(Kind::NaN, true);  // the x87's default indefinite
        return a.kind_ == Kind::Infinite ? a : b;
    }
    // Zeros must leave before the ordering below: their exponent is 0, so zero would pass for
    // larger than 1.0, whose exponent is -63.
    if (b.significand_ == 0) {
        if (a.significand_ == 0 && a.negative_ != b.negative_)
            return ExtendedFloat();  // +0 when rounding to nearest
        return a;
    }
    if (a.significand_ == 0)
        return b;

    const bool aIsLarger = a.exponent_ != b.exponent_ ? a.exponent_ > b.exponent_ : a.significand_ >= b.significand_;
    const ExtendedFloat& large = aIsLarger ? a : b;
    const ExtendedFloat& small = aIsLarger ? b : a;
    // The larger one 62 bits up: room for the smaller one's bits below it,
    // and for guard bits once they part.
    const Uint128 x = Uint128(large.significand_) << 62;
    const int exponent = large.exponent_ - 62;
    const int shift = exponent - small.exponent_;
    Uint128 y;
    bool sticky = false;
    // Up to an exponent gap of 62 the smaller operand fits exactly; beyond it, its lowest bits may
    // fall off and only sticky remembers them.
    if (shift <= 0) {
        y = Uint128(small.significand_) << -shift;
    } else {
        y = shift >= 128 ? 0 : Uint128(small.significand_) >> shift;
        sticky = LowBits(small.significand_, shift) != 0;
    }
    if (large.negative_ == small.negative_)
        return ExtendedFloat::Rounded(large.negative_, x + y, exponent, sticky);
    // What was shifted out makes the smaller one a little larger than y.
    const Uint128 difference = x - y - Uint128(sticky ? 1 : 0);
    if (difference == 0 && !sticky)
        return ExtendedFloat();
    return ExtendedFloat::Rounded(large.negative_, difference, exponent, sticky);
}

ExtendedFloat operator-(const ExtendedFloat& a, const ExtendedFloat& b)
{
    ExtendedFloat negated = b;
    negated.negative_ = !b.negative_;
    return a + negated;
}

ExtendedFloat ExtendedFloat::timesTen() const
{
    if (kind_ != Kind::Finite)
        return *this;
    // The product stays below 2^68, so it is exact before its single rounding.
    return Rounded(negative_, Uint128(significand_) * 10, exponent_, false);
}

std::optional<ExtendedFloat::WholeAndRest> ExtendedFloat::split() const
{
    using Rest = WholeAndRest::Rest;
    if (kind_ != Kind::Finite)
        return std::nullopt;
    if (significand_ == 0)
        return WholeAndRest{0, Rest::Zero};
    if (exponent_ >= 0)
        return std::nullopt;  // at least 2^63
    const int fractionBits = -exponent_;
    // Below 2^64 × 2^-65, hence under a half. At exactly 64 bits the value can still be a half or
    // more, so that case goes through the comparison.
    if (fractionBits > 64)
        return WholeAndRest{0, Rest::BelowHalf};
    const Uint128 whole = Uint128(significand_) >> fractionBits;
    const Uint128 rest = LowBits(significand_, fractionBits);
    const Uint128 half = Uint128(1) << (fractionBits - 1);
    const Rest kind = rest == 0      ? Rest::Zero
                      : rest < half  ? Rest::BelowHalf
                      : rest == half ? Rest::Half
                                     : Rest::AboveHalf;
    return WholeAndRest{whole.low(), kind};
}

std::optional<std::int64_t> ExtendedFloat::roundedHalfToEven(std::int64_t limit) const
{
    using Rest = WholeAndRest::Rest;
    const auto parts = split();
    if (!parts)
        return std::nullopt;
    // 2.5 splits into 2 and Half and stays 2; 3.5 becomes 4.
    const bool up = parts->rest == Rest::AboveHalf || (parts->rest == Rest::Half && (parts->whole & 1) != 0);
    const std::uint64_t whole = parts->whole + (up ? 1 : 0);
    // Tested after rounding: with a limit of 10, 9.5 becomes 10 and gives nothing, while truncated
    // gives 9. The limit must not be negative, as the cast would make it huge.
    if (whole >= static_cast<std::uint64_t>(limit))
        return std::nullopt;
    return negative_ ? -static_cast<std::int64_t>(whole) : static_cast<std::int64_t>(whole);
}

std::optional<std::int64_t> ExtendedFloat::truncated(std::int64_t limit) const
{
    const auto parts = split();
    if (!parts || parts->whole >= static_cast<std::uint64_t>(limit))
        return std::nullopt;
    return negative_ ? -static_cast<std::int64_t>(parts->whole) : static_cast<std::int64_t>(parts->whole);
}

std::optional<std::uint64_t> ExtendedFloat::wholeHundredths(std::uint64_t limit) const
{
    if (kind_ != Kind::Finite)
        return std::nullopt;
    if (significand_ == 0)
        return 0;
    if (exponent_ >= 0)
        return std::nullopt;  // at least 2^63
    // Multiplied exactly, without going through Rounded, so a value just under a hundredth is
    // never rounded up to it. The sign is ignored.
    const Uint128 hundreds = Uint128(significand_) * 100;
    const int fractionBits = -exponent_;
    const Uint128 whole = fractionBits >= 128 ? 0 : hundreds >> fractionBits;
    if (whole >= Uint128(limit) * 100)
        return std::nullopt;
    return whole.low();
}

}  // namespace ventorel
