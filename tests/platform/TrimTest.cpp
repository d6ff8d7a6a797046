/*
 * Checks that TrimControls removes spaces and control characters only from both ends, keeping
 * inner blanks, no-break spaces and punctuation; an all-blank text trims to empty.
 */
#include "platform/Trim.h"

#include <gtest/gtest.h>

namespace zweifisch {

TEST(Trim, OnlyBlanksAndControlCharactersAtTheEndsGo) {
    struct Case {
        std::u16string_view text;
        std::u16string_view kept;
    };
    const Case cases[] = {
        {u"", u""},
        {u" \t\r\n", u""},
        {u"  a b  ", u"a b"},
        {u"\x01x\x1f", u"x"},
        {u"\u00a0x\u00a0", u"\u00a0x\u00a0"}, // a no-break space is kept
        {u"!x!", u"!x!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimControls(c.text), c.kept);
    }
}

} // namespace zweifisch
