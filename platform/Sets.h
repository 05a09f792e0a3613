// Sets of enumeration values ("set of" types of the class library).
#pragma once

#include <cstdint>
#include <initializer_list>

// A set of enumeration values with ordinals 0..63.
template <typename E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items)
    {
        for (E e : items) bits_ |= bit(e);
    }
    constexpr bool Contains(E e) const { return (bits_ & bit(e)) != 0; }
    constexpr TSet& Include(E e)
    {
        bits_ |= bit(e);
        return *this;
    }
    constexpr TSet& Exclude(E e)
    {
        bits_ &= ~bit(e);
        return *this;
    }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr std::uint64_t Bits() const { return bits_; }
    // Takes the bits unchecked; those matching no enumerator still count in Empty and in
    // comparisons.
    static constexpr TSet FromBits(std::uint64_t b)
    {
        TSet s;
        s.bits_ = b;
        return s;
    }
    constexpr TSet operator+(TSet o) const { return FromBits(bits_ | o.bits_); }
    // Clears the members of o and ignores those not present: ordinals {0, 1, 3} are bits 11, and
    // taking away {1, 2}, bits 6, leaves 9, which is {0, 3}.
    constexpr TSet operator-(TSet o) const { return FromBits(bits_ & ~o.bits_); }
    constexpr TSet operator*(TSet o) const { return FromBits(bits_ & o.bits_); }
    constexpr TSet& operator+=(TSet o)
    {
        bits_ |= o.bits_;
        return *this;
    }
    constexpr TSet& operator-=(TSet o)
    {
        bits_ &= ~o.bits_;
        return *this;
    }
    constexpr bool operator==(const TSet&) const = default;

private:
    // Shifting by 64 or more is undefined, so an ordinal out of range gives an empty mask: Include
    // and Exclude then change nothing and Contains answers false.
    static constexpr std::uint64_t bit(E e)
    {
        const auto n = static_cast<unsigned>(e);
        return n < 64 ? (std::uint64_t{1} << n) : 0;
    }
    std::uint64_t bits_ = 0;
};
