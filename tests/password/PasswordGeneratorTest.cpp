#include "password/PasswordGenerator.h"
#include "password/CharClasses.h"
#include "password/RandomSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace zweifisch {

namespace {

char16_t Upper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
}

std::string Printable(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        out += c < 128 ? static_cast<char>(c) : '?';
    }
    return out;
}

struct Switches {
    bool special, upper, lower, digits;

    [[nodiscard]] bool On(TCharClass c) const {
        return std::array<bool, 4>{special, upper, lower, digits}[static_cast<std::size_t>(c)];
    }
    [[nodiscard]] int Count() const { return special + upper + lower + digits; }
};

// Checks every rule a generated password must keep.
void ExpectWellFormed(const std::u16string& password, int length, const Switches& on) {
    SCOPED_TRACE(Printable(password));
    ASSERT_EQ(password.size(), static_cast<std::size_t>(length));

    std::array<int, 4> perClass{};
    std::map<char16_t, int> perChar; // letters folded to upper case
    for (std::size_t i = 0; i < password.size(); ++i) {
        const auto charClass = CharClassOf(password[i]);
        ASSERT_TRUE(charClass.has_value());
        EXPECT_TRUE(on.On(*charClass));
        ++perClass[static_cast<std::size_t>(*charClass)];
        ++perChar[Upper(password[i])];
        if (i > 0) {
            EXPECT_NE(password[i], password[i - 1]);
        }
    }
    const int limit = length / 8 + 1;
    for (const auto& [c, count] : perChar) {
        EXPECT_LE(count, limit) << "character " << static_cast<int>(c);
    }
    if (length >= on.Count()) {
        for (TCharClass c : CharClassOrder) {
            if (on.On(c)) {
                EXPECT_GT(perClass[static_cast<std::size_t>(c)], 0);
            }
        }
    }
}

TEST(GenPasswordTest, KeepsItsRulesForEveryClassMixAndLength) {
    for (int mask = 1; mask < 16; ++mask) {
        const Switches on{(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0};
        for (int length = 1; length <= 32; ++length) {
            for (int run = 0; run < 8; ++run) {
                ExpectWellFormed(GenPassword(length, on.special, on.upper, on.lower, on.digits),
                                 length, on);
            }
        }
    }
}

TEST(GenPasswordTest, NoClassOrNoLengthGivesEmptyText) {
    EXPECT_EQ(GenPassword(6, false, false, false, false), u"");
    EXPECT_EQ(GenPassword(32, false, false, false, false), u"");
    EXPECT_EQ(GenPassword(0, true, true, true, true), u"");
    EXPECT_EQ(GenPassword(-5, false, true, false, true), u"");
}

TEST(GenPasswordTest, ForcesClassesInOrderForShortLengths) {
    for (int length = 1; length <= 4; ++length) {
        for (int run = 0; run < 50; ++run) {
            const std::u16string password = GenPassword(length, true, true, true, true);
            ASSERT_EQ(password.size(), static_cast<std::size_t>(length));
            for (int i = 0; i < length; ++i) {
                EXPECT_EQ(CharClassOf(password[static_cast<std::size_t>(i)]),
                          CharClassOrder[static_cast<std::size_t>(i)])
                    << Printable(password);
            }
        }
    }
}

TEST(GenPasswordTest, MixesLongPasswordsBeyondTheForcedTail) {
    // Only the tail is forced: with room to spare the classes appear in all orders.
    std::set<std::optional<TCharClass>> firstClasses;
    for (int run = 0; run < 200; ++run) {
        firstClasses.insert(CharClassOf(GenPassword(12, true, true, true, true)[0]));
    }
    EXPECT_EQ(firstClasses.size(), 4U);
}

TEST(GenPasswordTest, ReachesTheTopMemberOfEveryClass) {
    for (TCharClass charClass : CharClassOrder) {
        const Switches on{charClass == ccSpecial, charClass == ccUpper, charClass == ccLower,
                          charClass == ccDigits};
        bool seen = false;
        for (int run = 0; run < 500 && !seen; ++run) {
            seen = GenPassword(6, on.special, on.upper, on.lower, on.digits)
                       .find(CharClassTop(charClass)) != std::u16string::npos;
        }
        EXPECT_TRUE(seen) << "class " << charClass;
    }
}

TEST(GenPasswordTest, DoesNotRepeatItself) {
    std::set<std::u16string> seen;
    for (int run = 0; run < 200; ++run) {
        seen.insert(GenPassword(6, false, true, false, true));
    }
    EXPECT_EQ(seen.size(), 200U);
}

TEST(GenCharTest, StaysWithinTheHighestTopOfTheSwitchedOnClasses) {
    struct Case {
        Switches on;
        char16_t bound;
    };
    const Case cases[] = {
        {{false, false, false, true}, u'9'},  {{false, true, false, true}, u'Z'},
        {{false, false, true, false}, u'z'},  {{true, false, false, true}, u'~'},
        {{false, false, false, false}, u'~'},
    };
    for (const Case& c : cases) {
        TCharClassSwitches switches;
        switches.Enabled = {c.on.special, c.on.upper, c.on.lower, c.on.digits};
        char16_t highest = 0;
        for (int run = 0; run < 3000; ++run) {
            const char16_t drawn = GenChar(switches);
            ASSERT_LE(drawn, c.bound);
            highest = std::max(highest, drawn);
        }
        EXPECT_EQ(highest, c.bound);
    }
}

TEST(RandomUpToTest, DrawsEveryValueEquallyOften) {
    constexpr int draws = 60000;
    std::array<int, 3> counts{};
    for (int i = 0; i < draws; ++i) {
        const auto value = RandomUpTo(2);
        ASSERT_LE(value, 2U);
        ++counts[value];
    }
    // Expected 20000 each with a standard deviation of about 115.
    for (int count : counts) {
        EXPECT_NEAR(count, draws / 3, 800);
    }
    EXPECT_EQ(RandomUpTo(0), 0U);
}

TEST(OccursTest, CountsNonOverlappingCaseInsensitively) {
    struct Case {
        std::u16string sub, text;
        int count;
    };
    const Case cases[] = {
        {u"a", u"AbaA", 3}, {u"aa", u"aaaa", 2},  {u"aa", u"aaa", 1},
        {u"", u"abc", 0},   {u"a", u"", 0},       {u"AB", u"xabyAbzaB", 3},
        {u"b", u"aaa", 0},  {u"abcd", u"abc", 0}, {u"1", u"1!1", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Occurs(c.sub, c.text), c.count)
            << Printable(c.sub) << " in " << Printable(c.text);
    }
}

TEST(CharClassesTest, HaveTheirMembersAndAreDisjoint) {
    EXPECT_EQ(CharClassSet(ccSpecial).count(), 31U);
    EXPECT_EQ(CharClassSet(ccUpper).count(), 26U);
    EXPECT_EQ(CharClassSet(ccLower).count(), 26U);
    EXPECT_EQ(CharClassSet(ccDigits).count(), 10U);
    EXPECT_EQ((CharClassSet(ccSpecial) | CharClassSet(ccUpper) | CharClassSet(ccLower) |
               CharClassSet(ccDigits))
                  .count(),
              93U);
    for (char16_t none : {u'\'', u' ', u'\x7F', u'\0', u'ä', u'\u0141'}) {
        EXPECT_FALSE(CharClassOf(none).has_value()) << static_cast<int>(none);
    }
}

} // namespace

namespace {

// How many bits of chance the generator put into Password: at each step the
// generator draws uniformly among the characters its rules admit there
// (repetition limit, no direct repeat, the forced class near the end), so a
// password's surprisal is the sum of log2 of those counts. Its mean over many
// draws is the entropy of the generator's output.
double SurprisalBits(const std::u16string& password, const Switches& on) {
    const int length = static_cast<int>(password.size());
    const int limit = length / 8 + 1;
    std::array<int, CharClassCount> counters{};
    double bits = 0;
    for (int at = 0; at < length; ++at) {
        const std::u16string_view prefix(password.data(), static_cast<std::size_t>(at));
        std::optional<TCharClass> forced;
        if (at >= length - 4) {
            for (TCharClass c : CharClassOrder) {
                if (on.On(c) && counters[static_cast<std::size_t>(c)] == 0) {
                    forced = c;
                    break;
                }
            }
        }
        int admitted = 0;
        for (char16_t code = 0; code < 256; ++code) {
            const std::optional<TCharClass> c = CharClassOf(code);
            const bool inPool = c && (forced ? *c == *forced : on.On(*c));
            const std::u16string single(1, code);
            if (inPool && Occurs(single, prefix) < limit && (at == 0 || prefix.back() != code)) {
                ++admitted;
            }
        }
        EXPECT_GT(admitted, 0);
        bits += std::log2(admitted);
        ++counters[static_cast<std::size_t>(*CharClassOf(password[static_cast<std::size_t>(at)]))];
    }
    return bits;
}

} // namespace

// The password the window proposes (and the generator dialog starts with):
// over many draws its length and classes hold, and its entropy under the
// generator's real rules is at least 80 bits.
TEST(GenPasswordTest, TheProposedPasswordCarriesAtLeast80Bits) {
    const Switches on{false, true, false, true};
    constexpr int Draws = 20000;
    double total = 0;
    double least = 1e9;
    for (int i = 0; i < Draws; ++i) {
        const std::u16string password =
            GenPassword(ProposedPasswordLength, false, true, false, true);
        ExpectWellFormed(password, ProposedPasswordLength, on);
        const double bits = SurprisalBits(password, on);
        total += bits;
        least = std::min(least, bits);
    }
    const double mean = total / Draws;
    std::printf("proposed password: length %d, %.2f bits on average, least %.2f\n",
                ProposedPasswordLength, mean, least);
    EXPECT_GE(mean, 80.0);
    // No draw can fall below 77.2 bits: 36 choices first, at least 30 at every
    // later step (the last character and at most five used up three times are
    // out), 10 at the one step that may be forced to a digit.
    EXPECT_GE(least, 77.0);
    // The old preset of six characters, measured the same way, for the record.
    EXPECT_LT(SurprisalBits(GenPassword(6, false, true, false, true), on), 31.0);
}

} // namespace zweifisch
