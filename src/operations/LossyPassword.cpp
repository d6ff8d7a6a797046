#include "operations/LossyPassword.h"

bool PasswordLosesCharacters(std::u16string_view password, const TCodePageEncoding& codePage) {
    return password.size() >= kShortestHashedPassword && codePage.LosesCharacters(password);
}

std::u16string LossyPasswordQuestion(const TCodePageEncoding& codePage) {
    return u"Das Kennwort enthält Zeichen, die in der Codepage " +
           FromUtf8(codePage.DisplayName()) +
           u" nicht darstellbar sind; sie werden wie „?“ behandelt.\r\n\r\nTrotzdem verschlüsseln?";
}
