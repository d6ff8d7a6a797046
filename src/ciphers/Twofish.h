#pragma once

#include "algorithms/BlockCipher.h"
#include "algorithms/BulkBlocks.h"
#include "algorithms/ControlObject.h"
#include "ciphers/TwofishAlgorithm.h"
#include "platform/Bytes.h"

#include <memory>

namespace zweifisch {

// A Twofish key made from a seed: the first 32 seed bytes at most,
// zero-padded to 16, 24 or 32 bytes. The whole seed is kept so that
// SaveToStream and LoadFromStream round-trip to the same key.
class TTwofishKey : public TSymetricKey {
public:
    // Reads the whole of Seed from its first byte, whatever its position.
    static std::unique_ptr<TTwofishKey> GenerateFromSeed(TStream& Seed);
    // What SaveToStream wrote; the same rule as GenerateFromSeed.
    static std::unique_ptr<TTwofishKey> LoadFromStream(TStream& Store);
    ~TTwofishKey() override;

    // Writes the seed bytes, all of them and unchanged, at Stream's position.
    void SaveToStream(TStream& Stream) override;
    // Zeroes and releases the seed, then zeroes the subkeys and tables.
    void Burn() override;

    const twofish::KeySchedule& Schedule() const { return FSchedule; }
    const TBytes& Seed() const { return FKeySeed; }

private:
    explicit TTwofishKey(TStream& Seed);

    TBytes FKeySeed;
    twofish::KeySchedule FSchedule;
};

class TTwoFish;

// Encrypts and decrypts single blocks under a borrowed key, which must
// outlive the codec. Holds no secrets of its own.
class TTwofishBlockCodec : public IBlockCodec, public IBlockCodecCbc {
public:
    TTwofishBlockCodec(const TTwoFish* Owner, const TTwofishKey& Key) : FOwner(Owner), FKey(Key) {}

    void EncryptBlockBytes(const std::uint8_t* plaintext, std::uint8_t* ciphertext) override {
        twofish::EncryptBlock(FKey.Schedule(), plaintext, ciphertext);
    }
    void DecryptBlockBytes(std::uint8_t* plaintext, const std::uint8_t* ciphertext) override {
        twofish::DecryptBlock(FKey.Schedule(), ciphertext, plaintext);
    }
    void Reset() override {}
    void Burn() override {}

    void EncryptCbc(std::uint8_t* chain, const std::uint8_t* in, std::uint8_t* out,
                    std::size_t blocks) override {
        twofish::EncryptCbc(FKey.Schedule(), chain, in, out, blocks);
    }
    void DecryptCbc(std::uint8_t* chain, const std::uint8_t* in, std::uint8_t* out,
                    std::size_t blocks) override {
        twofish::DecryptCbc(FKey.Schedule(), chain, in, out, blocks);
    }

    const TTwoFish* Owner() const { return FOwner; }

private:
    const TTwoFish* FOwner;
    const TTwofishKey& FKey;
};

// The Twofish block cipher "native.Twofish": 128-bit blocks, seeds of 1 to 32
// bytes. Stateless; it is its own control object and declares the seed range.
class TTwoFish : public IBlockCipher, public IControlObject, public ISeedRangeDeclaration {
public:
    std::u16string DisplayName() const override;
    std::u16string ProgId() const override;
    TAlgorithmicFeatureSet Features() const override;
    std::u16string DefinitionURL() const override;
    std::u16string WikipediaReference() const override;

    std::unique_ptr<TSymetricKey> GenerateKey(TStream& Seed) override;
    std::unique_ptr<TSymetricKey> LoadKeyFromStream(TStream& Store) override;
    int BlockSize() const override { return 128; }
    int KeySize() const override { return 256; }
    int SeedByteSize() const override { return 32; }
    std::shared_ptr<IBlockCodec> MakeBlockCodec(TSymetricKey& Key) override;
    TBytes SelfTest_Key() const override;
    TBytes SelfTest_Plaintext() const override;
    TBytes SelfTest_Ciphertext() const override;

    IInterface* ControlObject() override { return this; }
    IntegerRange SeedByteSizeRange() const override { return {1, 32}; }
};

} // namespace zweifisch
