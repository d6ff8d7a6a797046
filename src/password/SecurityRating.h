#pragma once

#include <string>
#include <string_view>

namespace zweifisch {

// Scores a password from 0 to 100 by how many character classes it mixes and
// how long it is once runs of one repeated character are collapsed.
int CheckSecurity(std::u16string_view password);

// The German rating word for a score; the empty text for 0 and for any value
// outside 1..100.
std::u16string GetSecurityText(int score);

} // namespace zweifisch
