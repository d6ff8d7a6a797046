#pragma once

namespace zweifisch {

// Which way data goes through the cipher and the format: plain to encrypted,
// or back.
enum class TDirection { Encrypt, Decrypt };

} // namespace zweifisch
