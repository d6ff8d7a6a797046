#pragma once

#include <cstddef>
#include <cstdint>

namespace zweifisch {

// Optional fast paths for long runs of whole blocks. The stream-to-block
// engines hand a run of blocks to a chain link in one call when the link
// offers this, instead of one call (and one output write) per block; the
// bytes produced are exactly those of the block-by-block path. Found at run
// time with a dynamic cast, like any other optional interface.

// A block codec that can run CBC itself over many blocks, with the chaining
// value kept in registers. chain holds the chaining value on entry and the
// last ciphertext block on return; in and out may be the same memory.
class IBlockCodecCbc {
public:
    virtual void EncryptCbc(std::uint8_t* chain, const std::uint8_t* in, std::uint8_t* out,
                            std::size_t blocks) = 0;
    virtual void DecryptCbc(std::uint8_t* chain, const std::uint8_t* in, std::uint8_t* out,
                            std::size_t blocks) = 0;

protected:
    ~IBlockCodecCbc() = default;
};

// A chain link that transforms a run of whole blocks in one call, advancing
// its chaining value as the same number of Encrypt_Block or Decrypt_Block
// calls would. in and out may be the same memory.
class IBulkChainLink {
public:
    virtual void Encrypt_Blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) = 0;
    virtual void Decrypt_Blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) = 0;

protected:
    ~IBulkChainLink() = default;
};

} // namespace zweifisch
