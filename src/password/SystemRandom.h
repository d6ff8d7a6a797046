#pragma once

#include <cstddef>

// Fills the buffer with bytes from the operating system's cryptographic
// generator. Throws Exception when the generator fails.
void SystemRandomBytes(void* buffer, std::size_t length);
