/*
 * Each fake reports the name pair and feature set it was built with and returns empty or null for
 * anything it does not model. Keys from any of them are TSeedKey objects that hold the seed bytes
 * as read. TFakeStreamCipher gives each encryption or decryption its own TXorEngine, but all
 * engines share one TFeedLog with the cipher and with any cipher that Parameterize derives from
 * it. A test can therefore read the piece sizes, ends and resets afterwards through Log().
 */
#pragma once

// Small stand-ins for registered algorithms: named, flagged, and (for the
// stream side) a transparent XOR cipher that records how it is fed.

#include "algorithms/HashInterfaces.h"
#include "algorithms/Interfaces.h"
#include "platform/Bytes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zweifisch {

namespace fakes {

// One bundle per fake, returned unchanged by DisplayName, ProgId and Features. The bound stream
// cipher is the exception: it takes its display name from its block cipher.
struct Named {
    std::u16string displayName;
    std::u16string progId;
    TAlgorithmicFeatureSet features;
};

// A key that keeps the seed it was made from.
class TSeedKey final : public TSymetricKey {
public:
    explicit TSeedKey(TBytes seed) : FSeed(std::move(seed)) {}
    void SaveToStream(TStream& Stream) override {
        Stream.WriteBuffer(FSeed.data(), static_cast<std::int64_t>(FSeed.size()));
    }
    // Zeroes the bytes before clearing them, so Seed() is empty after a burn.
    void Burn() override {
        std::fill(FSeed.begin(), FSeed.end(), 0);
        FSeed.clear();
    }
    const TBytes& Seed() const { return FSeed; }

private:
    TBytes FSeed;
};

// Rewinds to position 0 first, so the caller's current position is ignored and exactly Size()
// bytes are read. For example, a 5-byte stream left at position 3 still yields all 5 bytes.
inline TBytes ReadAll(TStream& stream) {
    stream.SetPosition(0);
    TBytes bytes(static_cast<std::size_t>(stream.Size()));
    stream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return bytes;
}

class TFakeBlockCipher final : public IBlockCipher,
                               public IControlObject,
                               public ISeedRangeDeclaration {
public:
    explicit TFakeBlockCipher(Named n, int blockBits = 128, int keyBits = 256,
                              IntegerRange seedRange = {1, 32})
        : FNamed(std::move(n)), FBlockBits(blockBits), FKeyBits(keyBits), FRange(seedRange) {}
    std::u16string DisplayName() const override { return FNamed.displayName; }
    std::u16string ProgId() const override { return FNamed.progId; }
    TAlgorithmicFeatureSet Features() const override { return FNamed.features; }
    std::u16string DefinitionURL() const override { return {}; }
    std::u16string WikipediaReference() const override { return {}; }
    // Keeps the seed bytes as they are. Their length is not checked against FRange or
    // SeedByteSize().
    std::unique_ptr<TSymetricKey> GenerateKey(TStream& Seed) override {
        return std::make_unique<TSeedKey>(ReadAll(Seed));
    }
    // Loads through GenerateKey. Because SaveToStream writes only the seed, saving a key and
    // loading it back gives a key with the same seed.
    std::unique_ptr<TSymetricKey> LoadKeyFromStream(TStream& Store) override {
        return GenerateKey(Store);
    }
    int BlockSize() const override { return FBlockBits; }
    int KeySize() const override { return FKeyBits; }
    // Fixed at 32 whatever seedRange was passed, so the range and this size can disagree.
    int SeedByteSize() const override { return 32; }
    std::shared_ptr<IBlockCodec> MakeBlockCodec(TSymetricKey&) override { return nullptr; }
    TBytes SelfTest_Key() const override { return {}; }
    TBytes SelfTest_Plaintext() const override { return {}; }
    TBytes SelfTest_Ciphertext() const override { return {}; }
    // Returns this, which makes the ISeedRangeDeclaration reachable through the control object.
    IInterface* ControlObject() override { return this; }
    IntegerRange SeedByteSizeRange() const override { return FRange; }

private:
    Named FNamed;
    int FBlockBits;
    int FKeyBits;
    IntegerRange FRange;
};

class TFakeChainMode final : public IBlockChainingModel {
public:
    explicit TFakeChainMode(Named n) : FNamed(std::move(n)) {}
    std::u16string DisplayName() const override { return FNamed.displayName; }
    std::u16string ProgId() const override { return FNamed.progId; }
    TAlgorithmicFeatureSet Features() const override { return FNamed.features; }
    std::u16string DefinitionURL() const override { return {}; }
    std::u16string WikipediaReference() const override { return {}; }
    std::unique_ptr<TBlockChainLink> Chain_EncryptBlock(TSymetricKey&, const TMemoryStream&,
                                                        std::shared_ptr<IBlockCodec>) override {
        return nullptr;
    }
    std::unique_ptr<TBlockChainLink> Chain_DecryptBlock(TSymetricKey&, const TMemoryStream&,
                                                        std::shared_ptr<IBlockCodec>) override {
        return nullptr;
    }
    TChainModeFlags ChainingFeatures() const override { return {}; }

private:
    Named FNamed;
};

class TFakeHash final : public IHashDsc {
public:
    explicit TFakeHash(Named n, int updateBits = 512) : FNamed(std::move(n)), FUpdate(updateBits) {}
    std::u16string DisplayName() const override { return FNamed.displayName; }
    std::u16string ProgId() const override { return FNamed.progId; }
    TAlgorithmicFeatureSet Features() const override { return FNamed.features; }
    std::u16string DefinitionURL() const override { return {}; }
    std::u16string WikipediaReference() const override { return {}; }
    // Fixed at 160 bits; only the update size can be set.
    int DigestSize() const override { return 160; }
    int UpdateSize() const override { return FUpdate; }
    std::shared_ptr<IHasher> MakeHasher(IInterface*) override { return nullptr; }

private:
    Named FNamed;
    int FUpdate;
};

// What the XOR engines saw: the size of every piece, and how messages ended.
struct TFeedLog {
    // One entry per Encrypt or Decrypt call, in call order; an empty piece is logged as 0.
    std::vector<std::int64_t> pieces;
    int ends = 0;
    int resets = 0;
};

// Writes every byte XOR 0x5A at once; End writes the closing byte 0xEE so
// that a finished message can be told from an abandoned one.
class TXorEngine final : public IStreamEncryptor, public IStreamDecryptor {
public:
    // Holds only a raw pointer to the output stream, which must outlive the engine.
    TXorEngine(TStream& output, std::shared_ptr<TFeedLog> log)
        : FOutput(&output), FLog(std::move(log)) {}
    void Encrypt(TStream& Plaintext) override { Feed(Plaintext); }
    void End_Encrypt() override { Close(); }
    void Decrypt(TStream& CipherText) override { Feed(CipherText); }
    void End_Decrypt() override { Close(); }
    // Only counts the reset; it writes nothing and leaves the output as it was.
    void Reset() override { ++FLog->resets; }

private:
    // XOR with 0x5A is its own inverse: 0x41 becomes 0x1B, and 0x1B becomes 0x41 again. This is
    // why encryption and decryption share one routine. The output always has the same length as
    // the piece.
    void Feed(TStream& piece) {
        TBytes bytes = ReadAll(piece);
        FLog->pieces.push_back(static_cast<std::int64_t>(bytes.size()));
        for (auto& b : bytes) {
            b ^= 0x5A;
        }
        FOutput->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    }
    // Appends one closing byte per End call, so the output length is the total fed plus the number
    // of ends. For example, pieces of 3 and 4 bytes followed by one end write 8 bytes.
    void Close() {
        ++FLog->ends;
        const std::uint8_t closing = 0xEE;
        FOutput->WriteBuffer(&closing, 1);
    }
    TStream* FOutput;
    std::shared_ptr<TFeedLog> FLog;
};

// A stream cipher over the XOR engine. As a block adapter it binds itself to
// the selector's block cipher and chaining mode the way the real adapter does.
class TFakeStreamCipher final : public IStreamCipher, public IControlObject {
public:
    // Without a log a fresh one is made. Passing one log to several ciphers makes them record into
    // it together.
    explicit TFakeStreamCipher(Named n, std::shared_ptr<TFeedLog> log = nullptr,
                               std::shared_ptr<IBlockCipher> block = nullptr,
                               std::shared_ptr<IBlockChainingModel> chain = nullptr)
        : FNamed(std::move(n)), FLog(log ? std::move(log) : std::make_shared<TFeedLog>()),
          FBlock(std::move(block)), FChain(std::move(chain)) {}

    std::u16string DisplayName() const override {
        return FBlock ? FBlock->DisplayName() : FNamed.displayName;
    }
    std::u16string ProgId() const override { return FNamed.progId; }
    TAlgorithmicFeatureSet Features() const override { return FNamed.features; }
    std::u16string DefinitionURL() const override { return {}; }
    std::u16string WikipediaReference() const override { return {}; }

    std::unique_ptr<TSymetricKey> GenerateKey(TStream& Seed) override {
        return FBlock ? FBlock->GenerateKey(Seed) : std::make_unique<TSeedKey>(ReadAll(Seed));
    }
    std::unique_ptr<TSymetricKey> LoadKeyFromStream(TStream& Store) override {
        return GenerateKey(Store);
    }
    // An adapter takes its seed size from its bound block cipher and reports -1 while it has none;
    // a plain stream cipher reports 16.
    int SeedByteSize() const override {
        if (IsAdapter()) {
            return FBlock ? FBlock->SeedByteSize() : -1;
        }
        return 16;
    }
    // Counts every call, including refused ones, on the cipher it is called on; the returned
    // cipher starts at 0. It refuses non-adapters and adapters already bound to both parts. An
    // adapter bound to only one part can still be parameterized.
    std::shared_ptr<IStreamCipher> Parameterize(IInterface* Params) override {
        ++parameterizeCalls;
        if (!IsAdapter() || (FBlock && FChain)) {
            return nullptr;
        }
        auto* selector = dynamic_cast<IBlockCipherSelector*>(Params);
        if (selector == nullptr) {
            return nullptr;
        }
        auto block = selector->GetBlockCipher();
        auto chain = selector->GetChainMode();
        // A selector that offers only one of the two still yields a cipher. The missing part stays
        // null.
        if (!block && !chain) {
            return nullptr;
        }
        // Passes FLog on, so engines of the bound cipher record into the same log as this one.
        return std::make_shared<TFakeStreamCipher>(FNamed, FLog, block, chain);
    }
    // The key is ignored; the engine writes straight into the given stream.
    std::shared_ptr<IStreamEncryptor> Start_Encrypt(TSymetricKey&, TStream& CipherText) override {
        return std::make_shared<TXorEngine>(CipherText, FLog);
    }
    std::shared_ptr<IStreamDecryptor> Start_Decrypt(TSymetricKey&, TStream& PlainText) override {
        return std::make_shared<TXorEngine>(PlainText, FLog);
    }
    // If the bound block cipher is itself a control object, its answer is used. For FakeTwofish
    // that answer is the block cipher, which declares the seed range.
    IInterface* ControlObject() override {
        auto* control = dynamic_cast<IControlObject*>(FBlock.get());
        return control != nullptr ? control->ControlObject() : this;
    }

    const std::shared_ptr<TFeedLog>& Log() const { return FLog; }
    int parameterizeCalls = 0;

private:
    bool IsAdapter() const { return FNamed.features.Contains(afBlockAdapter); }
    Named FNamed;
    std::shared_ptr<TFeedLog> FLog;
    std::shared_ptr<IBlockCipher> FBlock;
    std::shared_ptr<IBlockChainingModel> FChain;
};

// The afBlockAdapter flag is what lets Parameterize bind this cipher.
inline std::shared_ptr<TFakeStreamCipher> FakeAdapter(std::shared_ptr<TFeedLog> log = nullptr) {
    return std::make_shared<TFakeStreamCipher>(
        Named{u"Block mode",
              u"native.StreamToBlock",
              {afStar, afOpenSourceSoftware, afBlockAdapter, afDoesNotNeedSalt}},
        std::move(log));
}

// Uses the defaults: 128-bit block, 256-bit key, seed range 1 to 32.
inline std::shared_ptr<TFakeBlockCipher> FakeTwofish() {
    return std::make_shared<TFakeBlockCipher>(
        Named{u"Twofish", u"native.Twofish", {afOpenSourceSoftware}});
}

inline std::shared_ptr<TFakeChainMode> FakeCbc() {
    return std::make_shared<TFakeChainMode>(
        Named{u"CBC", u"native.CBC", {afStar, afOpenSourceSoftware}});
}

} // namespace fakes

} // namespace zweifisch
