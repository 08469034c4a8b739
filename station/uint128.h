#pragma once

#include <bit>
#include <compare>
#include <cstdint>

namespace ventorel {

// An unsigned 128-bit whole number for the exact arithmetic of the cell
// texts: the compilers' own type is missing on 32-bit ARM.
class Uint128 {
public:
    constexpr Uint128() = default;
    // Implicit, as any widening of a whole number.
    constexpr Uint128(std::uint64_t low) : low_(low) {}

    constexpr std::uint64_t low() const { return low_; }
    constexpr bool operator==(const Uint128&) const = default;
    constexpr auto operator<=>(const Uint128& other) const
    {
        return high_ != other.high_ ? high_ <=> other.high_ : low_ <=> other.low_;
    }

    // The index of the highest bit set; -1 for 0.
    constexpr int highestBit() const
    {
        return high_ != 0 ? 127 - std::countl_zero(high_) : 63 - std::countl_zero(low_);
    }

    // For `count` from 0 to 127.
    constexpr Uint128 operator<<(int count) const
    {
        if (count == 0)
            return *this;
        if (count >= 64)
            return {low_ << (count - 64), 0};
        return {high_ << count | low_ >> (64 - count), low_ << count};
    }
    constexpr Uint128 operator>>(int count) const
    {
        if (count == 0)
            return *this;
        if (count >= 64)
            return {0, high_ >> (count - 64)};
        return {high_ >> count, low_ >> count | high_ << (64 - count)};
    }
    constexpr Uint128 operator&(const Uint128& other) const { return {high_ & other.high_, low_ & other.low_}; }
    constexpr Uint128 operator+(const Uint128& other) const
    {
        const std::uint64_t low = low_ + other.low_;
        return {high_ + other.high_ + (low < low_ ? 1 : 0), low};
    }
    constexpr Uint128 operator-(const Uint128& other) const
    {
        return {high_ - other.high_ - (low_ < other.low_ ? 1 : 0), low_ - other.low_};
    }
    // Exact while the product fits.
    constexpr Uint128 operator*(std::uint32_t factor) const
    {
        const std::uint64_t lowHalf = (low_ & 0xFFFF'FFFF) * factor;
        const std::uint64_t highHalf = (low_ >> 32) * factor + (lowHalf >> 32);
        return {high_ * factor + (highHalf >> 32), highHalf << 32 | (lowHalf & 0xFFFF'FFFF)};
    }

private:
    constexpr Uint128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

}  // namespace ventorel
