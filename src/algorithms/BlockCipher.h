#pragma once

#include "algorithms/CryptoGraphicAlgorithm.h"
#include "algorithms/SymetricKey.h"
#include "platform/Bytes.h"
#include "platform/MemoryStream.h"
#include "platform/Stream.h"

#include <cstdint>
#include <memory>

namespace zweifisch {

// The keyed single-block transform that a block cipher makes for one key.
// It borrows the key, which must outlive it. Nothing here checks sizes.
class IBlockCodec : public virtual IInterface {
public:
    // One block from plaintext into ciphertext; the two may be the same memory.
    virtual void EncryptBlockBytes(const std::uint8_t* plaintext, std::uint8_t* ciphertext) = 0;
    virtual void DecryptBlockBytes(std::uint8_t* plaintext, const std::uint8_t* ciphertext) = 0;
    // Forgets any per-message state.
    virtual void Reset() = 0;
    // Overwrites secret state held by the codec itself (not the key's).
    virtual void Burn() = 0;

    // The block at the start of Plaintext's memory into the start of
    // Ciphertext's memory; positions and sizes are neither used nor changed.
    void Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
        EncryptBlockBytes(Plaintext.Memory(), Ciphertext.Memory());
    }
    void Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
        DecryptBlockBytes(Plaintext.Memory(), Ciphertext.Memory());
    }
};

// A block cipher. Stateless and shared through the registry.
class IBlockCipher : public virtual ICryptoGraphicAlgorithm {
public:
    // A new key from Seed's bytes, read from its start. The caller owns it.
    virtual std::unique_ptr<TSymetricKey> GenerateKey(TStream& Seed) = 0;
    // A key that TSymetricKey::SaveToStream wrote. The caller owns it.
    virtual std::unique_ptr<TSymetricKey> LoadKeyFromStream(TStream& Store) = 0;
    // Block length in bits.
    virtual int BlockSize() const = 0;
    // Key length in bits as the cipher reports it.
    virtual int KeySize() const = 0;
    // The seed length GenerateKey expects; a range may be declared through
    // IControlObject (see ControlObject.h).
    virtual int SeedByteSize() const = 0;
    // A block codec for Key, which must be of this cipher's own key class
    // (else RaiseInvalidCast) and must outlive the codec.
    virtual std::shared_ptr<IBlockCodec> MakeBlockCodec(TSymetricKey& Key) = 0;
    // A known-answer triple.
    virtual TBytes SelfTest_Key() const = 0;
    virtual TBytes SelfTest_Plaintext() const = 0;
    virtual TBytes SelfTest_Ciphertext() const = 0;
};

} // namespace zweifisch
