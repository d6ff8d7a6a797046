#include "algorithms/Interfaces.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// One object, two interfaces: the shape every algorithm takes.
class TFakeCipher final : public IBlockCipher, public IControlObject, public ISeedRangeDeclaration {
public:
    std::u16string DisplayName() const override { return u"Fake"; }
    std::u16string ProgId() const override { return u"test.Fake"; }
    TAlgorithmicFeatureSet Features() const override {
        return {afCryptographicallyWeak, afOpenSourceSoftware};
    }
    std::u16string DefinitionURL() const override { return {}; }
    std::u16string WikipediaReference() const override { return {}; }
    std::unique_ptr<TSymetricKey> GenerateKey(TStream&) override { return nullptr; }
    std::unique_ptr<TSymetricKey> LoadKeyFromStream(TStream&) override { return nullptr; }
    int BlockSize() const override { return 128; }
    int KeySize() const override { return 256; }
    int SeedByteSize() const override { return 32; }
    std::shared_ptr<IBlockCodec> MakeBlockCodec(TSymetricKey&) override { return nullptr; }
    TBytes SelfTest_Key() const override { return {}; }
    TBytes SelfTest_Plaintext() const override { return {}; }
    TBytes SelfTest_Ciphertext() const override { return {}; }
    IInterface* ControlObject() override { return this; }
    IntegerRange SeedByteSizeRange() const override { return {1, 32}; }
};

class TXorCodec final : public IBlockCodec {
public:
    void EncryptBlockBytes(const std::uint8_t* p, std::uint8_t* c) override {
        for (int i = 0; i < 16; ++i) {
            c[i] = p[i] ^ 0x5A;
        }
    }
    void DecryptBlockBytes(std::uint8_t* p, const std::uint8_t* c) override {
        EncryptBlockBytes(c, p);
    }
    void Reset() override {}
    void Burn() override {}
};

class TPlainLink final : public TBlockChainLink {
public:
    TPlainLink(TSymetricKey* key, const TMemoryStream& iv, std::shared_ptr<IBlockCodec> codec)
        : TBlockChainLink(key, iv, std::move(codec)) {}
    std::unique_ptr<TBlockChainLink> Clone() const override {
        return std::make_unique<TPlainLink>(FKey, FCV, FCipher);
    }
    void Encrypt_Block(TMemoryStream& p, TMemoryStream& c) override {
        FCipher->Encrypt_Block(p, c);
    }
    void Decrypt_Block(TMemoryStream& p, TMemoryStream& c) override {
        FCipher->Decrypt_Block(p, c);
    }
};

} // namespace

TEST(Interfaces, OneObjectSupportsSeveralInterfaces) {
    std::shared_ptr<ICryptoGraphicAlgorithm> algorithm = std::make_shared<TFakeCipher>();
    EXPECT_NE(Supports<IBlockCipher>(algorithm), nullptr);
    EXPECT_NE(Supports<IControlObject>(algorithm), nullptr);
    EXPECT_EQ(Supports<IStreamCipher>(algorithm), nullptr);
    EXPECT_EQ(DeclaredSeedRange(algorithm.get()), (IntegerRange{1, 32}));
    EXPECT_EQ(DeclaredSeedRange(nullptr), std::nullopt);
}

TEST(Interfaces, FeatureSetsAndChainFlagsUseTheFixedBits) {
    EXPECT_EQ(TAlgorithmicFeatureSet({afCryptographicallyWeak, afOpenSourceSoftware}).Bits(), 130);
    EXPECT_EQ(TAlgorithmicFeatureSet({afAsymetric}).Bits(), 0x4000);
    EXPECT_EQ(TChainModeFlags({chKeyStreaming, chByteWise}).Bits(), 10);
    EXPECT_TRUE(TChainModeFlags::FromBits(1).Contains(chNoIV));
    TSymetricEncryptionOptionSet options;
    EXPECT_TRUE(options.Empty());
}

TEST(Interfaces, ChainLinkCopiesItsIvAndBurnsIt) {
    auto codec = std::make_shared<TXorCodec>();
    TMemoryStream iv;
    iv.Write("0123456789abcdef", 16);
    iv.SetPosition(3);
    TPlainLink link(nullptr, iv, codec);
    EXPECT_EQ(std::memcmp(link.CV().Memory(), iv.Memory(), 16), 0);
    EXPECT_EQ(link.CV().Position(), 3);
    auto clone = link.Clone();
    link.Burn();
    EXPECT_EQ(link.CV().Size(), 0);
    EXPECT_EQ(clone->CV().Size(), 16);
    std::uint8_t byte = 0;
    clone->Encrypt_8bit(0x42, byte);
    EXPECT_EQ(byte, 0x42);
}
