/*
 * These tests pin CheckSecurity's score and GetSecurityText's word for a table of passwords, then
 * pin the word bands alone at their edges. Each table row names its case, and gtest appends that
 * name to the test's name, so a name must be unique and made of letters, digits or underscores.
 * Because every row's word comes from GetSecurityText(score), a wrong score shows up twice: once
 * as the number and once as the word of its band.
 */
#include "password/SecurityRating.h"

#include <gtest/gtest.h>

#include <string>

namespace zweifisch {

namespace {

struct RatingCase {
    const char* name;
    std::u16string password;
    int score;
    std::u16string word;
};

class SecurityRatingTest : public testing::TestWithParam<RatingCase> {};

// The score is checked first and then fed back into GetSecurityText, so this test ties the two
// functions together rather than testing the word independently.
TEST_P(SecurityRatingTest, ScoresAndWords) {
    const RatingCase& c = GetParam();
    const int score = CheckSecurity(c.password);
    EXPECT_EQ(score, c.score);
    EXPECT_EQ(GetSecurityText(score), c.word);
}

// The last argument turns each case's name into the suffix of its test, so a failure names the
// row.
INSTANTIATE_TEST_SUITE_P(
    Table, SecurityRatingTest,
    testing::Values(RatingCase{"Empty", u"", 0, u""}, RatingCase{"OnlyBlanks", u"    ", 0, u""},
                    RatingCase{"OnlyControls", u"\t\r\n", 0, u""},
                    RatingCase{"BlanksAroundThreeLetters", u"  abc  ", 5, u"Sehr unsicher"},
                    RatingCase{"RunCollapses", u"aaaa", 1, u"Sehr unsicher"},
                    RatingCase{"SixLowerLetters", u"abcdef", 11, u"Sehr unsicher"},
                    RatingCase{"SixDigits", u"123456", 11, u"Sehr unsicher"},
                    RatingCase{"LowerAndDigits", u"abc123", 33, u"Mittelmäßig"},
                    RatingCase{"ThreeClasses", u"Abc123", 39, u"Mittelmäßig"},
                    RatingCase{"FourClassesOneEach", u"!Aa1", 30, u"Unsicher"},
                    RatingCase{"AlternatingCaseCountsEveryTime", u"aAaA", 22, u"Unsicher"},
                    RatingCase{"TwentyMixedCaseLettersCapped", u"AbCdEfGhIjKlMnOpQrSt", 100,
                               u"Sehr sicher"},
                    RatingCase{"ApostropheCountsInLength", u"a'b", 5, u"Sehr unsicher"},
                    RatingCase{"ControlInsideCountsInLength", u"a\tb", 5, u"Sehr unsicher"},
                    RatingCase{"OnlyUmlauts", u"äöüß", 0, u""},
                    RatingCase{"OnlyApostrophes", u"'''", 0, u""},
                    RatingCase{"OneSpaceInside", u"a b", 5, u"Sehr unsicher"},
                    RatingCase{"TwoSpacesInsideCollapse", u"a  b", 5, u"Sehr unsicher"},
                    RatingCase{"NonClassIgnoredWithTwoClasses", u"ab 12 äö", 22, u"Unsicher"},
                    RatingCase{"ApostropheIsNoSpecial", u"ab'12", 22, u"Unsicher"},
                    RatingCase{"FourClassesLong", u"!Aa1\"Bb2#Cc3$Dd4", 100, u"Sehr sicher"},
                    RatingCase{"AboveLatin1NoClass", u"a\u20ACb", 5, u"Sehr unsicher"}),
    [](const testing::TestParamInfo<RatingCase>& info) { return info.param.name; });

struct WordCase {
    int score;
    std::u16string word;
};

// The bands are 1–20, 21–30, 31–50, 51–80 and 81–100, each probed at both ends; 0, negative scores
// and scores above 100 give the empty word.
TEST(SecurityTextTest, WordBoundaries) {
    const WordCase cases[] = {
        {-1, u""},         {0, u""},          {1, u"Sehr unsicher"}, {20, u"Sehr unsicher"},
        {21, u"Unsicher"}, {30, u"Unsicher"}, {31, u"Mittelmäßig"},  {50, u"Mittelmäßig"},
        {51, u"Sicher"},   {80, u"Sicher"},   {81, u"Sehr sicher"},  {100, u"Sehr sicher"},
        {101, u""},        {-1000, u""},
    };
    for (const WordCase& c : cases) {
        EXPECT_EQ(GetSecurityText(c.score), c.word) << "score " << c.score;
    }
}

} // namespace

} // namespace zweifisch
