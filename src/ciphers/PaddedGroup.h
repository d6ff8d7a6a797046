#pragma once

#include "platform/Wipe.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace zweifisch {

namespace twofish {

// The vector kernels decrypt whole groups of blocks. The last whole sets of a
// run, fewer than a group, go through one group's zero-padded copy: made
// from the ciphertext (chain then takes the last ciphertext block, as after
// a whole run), decrypted in place by the kernel, copied out, and wiped.
template <std::size_t GroupBlocks> class TPaddedGroup {
public:
    TPaddedGroup(const std::uint8_t* in, std::size_t blocks, std::uint8_t* chain)
        : FBlocks(blocks) {
        std::copy_n(in, 16 * blocks, FBytes);
        std::copy_n(FBytes + 16 * (blocks - 1), 16, chain);
    }
    ~TPaddedGroup() { SecureZero(FBytes, sizeof FBytes); }
    TPaddedGroup(const TPaddedGroup&) = delete;
    TPaddedGroup& operator=(const TPaddedGroup&) = delete;

    std::uint8_t* Bytes() { return FBytes; }
    void CopyOut(std::uint8_t* out) const { std::copy_n(FBytes, 16 * FBlocks, out); }

private:
    alignas(64) std::uint8_t FBytes[16 * GroupBlocks] = {};
    std::size_t FBlocks;
};

} // namespace twofish

} // namespace zweifisch
