/*
 * Builds the character classes' member sets as 256-bit tables and answers membership, class lookup
 * and each class's top member. Each set is made once from inclusive code ranges and indexed by the
 * class's enum value. InCharClass and CharClassOf go through CharClassSet, so all answers come
 * from the same tables.
 */
#include "password/CharClasses.h"

#include <initializer_list>
#include <utility>

namespace zweifisch {

namespace {

// Sets one bit per code in each inclusive pair, so {48, 57} sets ten bits.
TCharSet MakeSet(std::initializer_list<std::pair<int, int>> ranges) {
    TCharSet set;
    for (const auto& [first, last] : ranges) {
        for (int code = first; code <= last; ++code) {
            set.set(static_cast<std::size_t>(code));
        }
    }
    return set;
}

// A function-local static, built on first call only; the entries must stay in enum order because
// CharClassSet indexes by the class value.
const std::array<TCharSet, CharClassCount>& Sets() {
    // The apostrophe (39) is deliberately not a special character.
    static const std::array<TCharSet, CharClassCount> sets = {
        MakeSet({{33, 38}, {40, 47}, {58, 64}, {91, 96}, {123, 126}}),
        MakeSet({{65, 90}}),
        MakeSet({{97, 122}}),
        MakeSet({{48, 57}}),
    };
    return sets;
}

} // namespace

const TCharSet& CharClassSet(TCharClass charClass) {
    return Sets()[static_cast<std::size_t>(charClass)];
}

bool InCharClass(TCharClass charClass, char16_t code) {
    // The bound check runs first because bitset::test throws out_of_range for a position of 256 or
    // more; higher codes are simply in no class.
    return code <= 255 && CharClassSet(charClass).test(code);
}

std::optional<TCharClass> CharClassOf(char16_t code) {
    // Returns the first class in CharClassOrder that holds the code.
    for (TCharClass charClass : CharClassOrder) {
        if (InCharClass(charClass, code)) {
            return charClass;
        }
    }
    return std::nullopt;
}

char16_t CharClassTop(TCharClass charClass) {
    switch (charClass) {
    case ccSpecial:
        return u'~';
    case ccUpper:
        return u'Z';
    case ccLower:
        return u'z';
    case ccDigits:
        return u'9';
    }
    // Reached only for a value outside the four enumerators.
    return u'~';
}

} // namespace zweifisch
