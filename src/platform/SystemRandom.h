#pragma once

#include <cstddef>

namespace zweifisch {

// Fills the buffer with bytes from the operating system's cryptographic
// generator. Throws Exception when the generator fails.
void SystemRandomBytes(void* buffer, std::size_t length);

} // namespace zweifisch
