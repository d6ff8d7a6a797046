/*
 * Feeds typed text to ReadPasswordLine through a fake console that hands it out in pieces of a
 * chosen size, and checks the line it leaves behind. A final CR LF or LF is dropped, while a lone
 * CR and surrounding spaces are kept. Empty input, a Ctrl+Z line and anything past
 * MaxPasswordUnits units make it throw TCliFailure.
 */
#include "cli/PasswordLine.h"
#include "cli/CliFailure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zweifisch {

namespace {

// A console that hands out the typed text in pieces of at most Step units,
// then reports the end of input.
class TTypedText {
public:
    TTypedText(std::u16string text, std::size_t step) : FText(std::move(text)), FStep(step) {}

    std::size_t operator()(char16_t* buffer, std::size_t capacity) {
        // Takes the smallest of the step, the room in the buffer and what is left. Once all text
        // is handed out this is 0, which the reader takes as the end of input.
        const std::size_t count = std::min({FStep, capacity, FText.size() - FAt});
        std::copy_n(FText.data() + FAt, count, buffer);
        FAt += count;
        return count;
    }

private:
    std::u16string FText;
    std::size_t FStep;
    std::size_t FAt = 0;
};

std::u16string Read(const std::u16string& typed, std::size_t step) {
    // The line starts out holding other text, so each result shows that the reader replaces the
    // line rather than appending to it.
    std::u16string line = u"älteres, längeres Passwort";
    TTypedText console(typed, step);
    ReadPasswordLine(std::ref(console), line);
    return line;
}

std::string Refusal(const std::u16string& typed) {
    try {
        // Step 7 splits every refused input over several reads. An input that is not refused
        // returns an empty string.
        Read(typed, 7);
    } catch (const TCliFailure& failure) {
        return failure.what();
    }
    return "";
}

TEST(PasswordLine, OneLineWithoutItsEndInAnyPieces) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"geheim\r\n", u"geheim"},
        {u"Gr\u00fc\u00dfe \u20ac \U0001F600\r\n", u"Gr\u00fc\u00dfe \u20ac \U0001F600"},
        {u"nur LF\n", u"nur LF"},
        {u"ohne Zeilenende", u"ohne Zeilenende"},
        {u"a\rb\r\n", u"a\rb"},
        {u"  Leerzeichen bleiben  \r\n", u"  Leerzeichen bleiben  "},
        {u"\r\n", u""},
    };
    for (const auto& [typed, expected] : cases) {
        for (const std::size_t step : {std::size_t{1}, std::size_t{3}, std::size_t{1000}}) {
            EXPECT_EQ(Read(typed, step), expected) << "step " << step;
        }
    }
}

TEST(PasswordLine, EndOfInputWithoutAPasswordAndOverlongLinesAreRefused) {
    EXPECT_EQ(Refusal(u""), "kein Passwort eingegeben");
    // Ctrl+Z and Enter: the console's end of input.
    EXPECT_EQ(Refusal(u"\x1a\r\n"), "kein Passwort eingegeben");
    const std::u16string longest(MaxPasswordUnits, u'x');
    // Exactly MaxPasswordUnits units plus CR LF is accepted; one more unit, with or without a line
    // end, is refused.
    EXPECT_EQ(Read(longest + u"\r\n", 256), longest);
    EXPECT_EQ(Refusal(longest + u"y\r\n"), "Passwort zu lang");
    EXPECT_EQ(Refusal(longest + u"yz"), "Passwort zu lang");
}

} // namespace

} // namespace zweifisch
