#include "platform/VisibleText.h"

#include <gtest/gtest.h>

namespace zweifisch {

// Characters that would steer a terminal or reorder a line are shown
// escaped; everything else, umlauts and characters beyond the BMP included,
// stays as it is.
TEST(VisibleText, HiddenCharactersAreEscapedOnTheTerminalAndInTheWindow) {
    struct Case {
        std::string Bytes; // UTF-8, or not
        std::string Shown;
    };
    const std::vector<Case> cases = {
        {"plain Größe \xF0\x9F\x98\x80", "plain Größe \xF0\x9F\x98\x80"},
        {"a\x1b[31mb", "a\\x1b[31mb"},
        {"two\nlines\r\t", "two\\nlines\\r\\t"},
        {"del\x7f", "del\\x7f"},
        {"c1\xc2\x9b"
         "x",
         "c1\\u009bx"},
        {"raw\x9b"
         "x",
         "raw\\x9bx"},                                     // 8-bit CSI, no UTF-8
        {"bad\xc3", "bad\\xc3"},                           // cut sequence
        {"evil\xe2\x80\xaetxt.exe", "evil\\u202etxt.exe"}, // right-to-left override
        {"\xe2\x80\xaa\xe2\x80\xac\xe2\x81\xa6\xe2\x81\xa9", "\\u202a\\u202c\\u2066\\u2069"},
        {"\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", "\\u200e\\u200f\\u061c"}, // marks
        {"\xe2\x80\xaf\xe2\x81\xaa", "\xe2\x80\xaf\xe2\x81\xaa"},      // neighbours stay
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VisibleUtf8(c.Bytes), c.Shown) << c.Shown;
    }
    struct TextCase {
        std::u16string Text;
        bool KeepLineBreaks;
        std::u16string Shown;
    };
    const std::vector<TextCase> texts = {
        {u"Datei a\u202Eb\u009B!", false, u"Datei a\\u202eb\\u009b!"},
        {u"Zeile\r\nzwei\u2067", true, u"Zeile\r\nzwei\\u2067"},
        {u"Zeile\r\nzwei", false, u"Zeile\\r\\nzwei"},
        {u"lone \xD800 pair \U0001F600", false, u"lone \\ud800 pair \U0001F600"},
    };
    for (const TextCase& c : texts) {
        EXPECT_EQ(VisibleText(c.Text, c.KeepLineBreaks), c.Shown);
    }
}

} // namespace zweifisch
