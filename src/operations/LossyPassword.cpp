/*
 * Finds the characters of a password that a code page cannot hold, and builds the German question
 * asked before encrypting with such a password. PasswordLosesCharacters decides from the length
 * and the code page alone. LostCharacters walks the password one character at a time, and
 * LossyPasswordQuestion lists what it finds.
 */
#include "operations/LossyPassword.h"

#include <algorithm>

namespace zweifisch {

bool PasswordLosesCharacters(std::u16string_view password, const TCodePageEncoding& codePage) {
    // A password of 16 units gives false whatever it contains, and the code page is not consulted.
    return password.size() >= ShortestHashedPassword && codePage.LosesCharacters(password);
}

std::vector<std::u16string> LostCharacters(std::u16string_view password,
                                           const TCodePageEncoding& codePage) {
    std::vector<std::u16string> lost;
    for (std::size_t at = 0; at < password.size();) {
        // A high surrogate followed by a low one is one character of two units; a lone surrogate
        // is taken as a single unit.
        const bool pair = at + 1 < password.size() && password[at] >= 0xD800 &&
                          password[at] <= 0xDBFF && password[at + 1] >= 0xDC00 &&
                          password[at + 1] <= 0xDFFF;
        const std::u16string character(password.substr(at, pair ? 2 : 1));
        at += character.size();
        // The linear find keeps the order of first appearance, so a repeated character is listed
        // once.
        if (codePage.LosesCharacters(character) &&
            std::find(lost.begin(), lost.end(), character) == lost.end()) {
            lost.push_back(character);
        }
    }
    return lost;
}

std::u16string LossyPasswordQuestion(std::u16string_view password,
                                     const TCodePageEncoding& codePage) {
    std::u16string listed;
    for (const std::u16string& character : LostCharacters(password, codePage)) {
        // The first entry is written „a“, and each later one gets a leading comma: „a“, „b“.
        listed += (listed.empty() ? u"„" : u", „") + character + u"“";
    }
    return u"Einige Zeichen dieses Kennworts lassen sich nicht so speichern, wie Windows "
           u"lange Kennwörter (ab 17 Zeichen) speichert: " +
           listed +
           u". Jedes davon zählt nur als Fragezeichen. Die Datei ließe sich dann auch mit "
           u"einem ähnlichen Kennwort öffnen, das an diesen Stellen andere solche Zeichen "
           u"hat.\r\n\r\nTrotzdem verschlüsseln?";
}

} // namespace zweifisch
