#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace zweifisch {

// A set of the values of enumeration E held in the bits of Word: the value of
// ordinal n is a member when bit n is set.
template <typename E, typename Word> class TEnumSet {
public:
    static_assert(std::is_enum_v<E> && std::is_unsigned_v<Word>);

    constexpr TEnumSet() = default;
    constexpr TEnumSet(std::initializer_list<E> members) {
        for (const E member : members) {
            FBits = static_cast<Word>(FBits | Bit(member));
        }
    }
    static constexpr TEnumSet FromBits(Word bits) {
        TEnumSet set;
        set.FBits = bits;
        return set;
    }

    constexpr Word Bits() const { return FBits; }
    constexpr bool Contains(E member) const { return (FBits & Bit(member)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr void Include(E member) { FBits = static_cast<Word>(FBits | Bit(member)); }
    constexpr void Exclude(E member) { FBits = static_cast<Word>(FBits & ~Bit(member)); }

    constexpr TEnumSet operator+(TEnumSet other) const { return FromBits(FBits | other.FBits); }
    constexpr TEnumSet operator*(TEnumSet other) const { return FromBits(FBits & other.FBits); }
    constexpr TEnumSet operator-(TEnumSet other) const {
        return FromBits(static_cast<Word>(FBits & ~other.FBits));
    }
    constexpr bool operator==(const TEnumSet&) const = default;

private:
    static constexpr Word Bit(E member) {
        return static_cast<Word>(Word{1} << static_cast<unsigned>(member));
    }
    Word FBits = 0;
};

} // namespace zweifisch
