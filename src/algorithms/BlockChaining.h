#pragma once

#include "algorithms/BlockCipher.h"
#include "algorithms/CryptoGraphicAlgorithm.h"
#include "algorithms/EnumSet.h"
#include "algorithms/SymetricKey.h"
#include "platform/MemoryStream.h"

#include <cstdint>
#include <memory>

namespace zweifisch {

// How a chaining mode wants the stream-to-block adapter to drive it.
enum TChainModeFlag : std::uint8_t {
    chNoIV = 0,         // no IV: zero IV, no nonce written
    chKeyStreaming = 1, // transforms a partial last block by itself
    chAdapterXor = 2,   // with chKeyStreaming: the adapter XORs the key-stream block in
    chByteWise = 3,     // with chKeyStreaming, without chNoIV: byte by byte (Encrypt_8bit)
};
// In one byte: chNoIV = 1, chKeyStreaming = 2, chAdapterXor = 4, chByteWise = 8.
using TChainModeFlags = TEnumSet<TChainModeFlag, std::uint8_t>;

// The chaining value of one message and the transforms that advance it.
// An ordinary class: whoever makes or clones a link owns it (std::unique_ptr).
// The key is borrowed, the block codec shared, the chaining value owned.
// Destruction zeroes the chaining value (TMemoryStream always does); Burn
// also forgets the key.
class TBlockChainLink {
public:
    TBlockChainLink(const TBlockChainLink&) = delete;
    TBlockChainLink& operator=(const TBlockChainLink&) = delete;
    virtual ~TBlockChainLink() = default;

    // Zeroes and empties the chaining value and forgets the key. Derived
    // links also burn their own buffers.
    virtual void Burn();
    // Copies IV into the chaining value: the chain starts anew.
    virtual void Reset(const TMemoryStream& IV);
    // An independent link of the same class: same key and codec, own copy of
    // the chaining value and of any further state.
    virtual std::unique_ptr<TBlockChainLink> Clone() const = 0;
    // One block in the encrypting / decrypting direction; advances the chain.
    virtual void Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) = 0;
    virtual void Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) = 0;
    // One byte; only links of modes flagged chByteWise replace these. The base
    // gives the byte back unchanged.
    virtual void Encrypt_8bit(std::uint8_t Plaintext, std::uint8_t& Ciphertext);
    virtual void Decrypt_8bit(std::uint8_t& Plaintext, std::uint8_t Ciphertext);

    const TMemoryStream& CV() const { return FCV; }

protected:
    // The common construction: borrows Key, copies IV (bytes and position),
    // shares Cipher.
    TBlockChainLink(TSymetricKey* Key, const TMemoryStream& IV,
                    std::shared_ptr<IBlockCodec> Cipher);

    TSymetricKey* FKey;
    TMemoryStream FCV;
    std::shared_ptr<IBlockCodec> FCipher;
};

// A block chaining mode. Stateless and shared through the registry.
class IBlockChainingModel : public virtual ICryptoGraphicAlgorithm {
public:
    // A new link for one message; the caller owns it. Key is borrowed, IV copied.
    virtual std::unique_ptr<TBlockChainLink>
    Chain_EncryptBlock(TSymetricKey& Key, const TMemoryStream& IV,
                       std::shared_ptr<IBlockCodec> Cipher) = 0;
    virtual std::unique_ptr<TBlockChainLink>
    Chain_DecryptBlock(TSymetricKey& Key, const TMemoryStream& IV,
                       std::shared_ptr<IBlockCodec> Cipher) = 0;
    virtual TChainModeFlags ChainingFeatures() const = 0;
};

} // namespace zweifisch
