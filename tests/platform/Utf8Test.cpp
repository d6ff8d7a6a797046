/*
 * Tests AppendUtf8AsUtf16 under both policies. Lenient turns each byte of an invalid sequence into
 * U+FFFD and always reports success; Strict returns false and keeps only what came before the
 * first bad sequence.
 */
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zweifisch {

namespace {

// The text starts as "<" so each check shows that decoding appends, and that a refused Strict
// decoding leaves the earlier text in place.
std::u16string Decode(const std::string& bytes, TUtf8Policy policy, bool& accepted) {
    std::u16string text = u"<";
    accepted = AppendUtf8AsUtf16(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, text, policy);
    return text;
}

} // namespace

TEST(Utf8, StrictRefusesWhatLenientReplaces) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string lenient; // after the "<" that was there before
        bool strictAccepts;
        std::u16string strictPrefix; // what a refusing strict decoding left behind
    };
    const Case cases[] = {
        {"ASCII", "abc", u"abc", true, u"abc"},
        {"two-byte", "\xC3\xA4x", u"\u00e4x", true, u"\u00e4x"},
        {"three-byte", "\xE2\x82\xAC", u"\u20ac", true, u"\u20ac"},
        {"four-byte", "\xF0\x9F\x98\x80", u"\U0001F600", true, u"\U0001F600"},
        {"lone continuation",
         "a\x80"
         "b",
         u"a\ufffdb", false, u"a"},
        {"overlong slash", "\xC0\xAF", u"\ufffd\ufffd", false, u""},
        {"surrogate", "\xED\xA0\x80", u"\ufffd\ufffd\ufffd", false, u""},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd", false, u""},
        {"cut short", "ok\xE2\x82", u"ok\ufffd\ufffd", false, u"ok"},
        {"invalid lead", "\xFF", u"\ufffd", false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool accepted = false;
        EXPECT_EQ(Decode(c.bytes, TUtf8Policy::Lenient, accepted), u"<" + c.lenient);
        EXPECT_TRUE(accepted);
        // For "cut short", "ok\xE2\x82" leaves "<ok" and sets accepted to false.
        EXPECT_EQ(Decode(c.bytes, TUtf8Policy::Strict, accepted), u"<" + c.strictPrefix);
        EXPECT_EQ(accepted, c.strictAccepts);
    }
}

} // namespace zweifisch
