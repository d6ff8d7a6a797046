/*
 * Checks the shared interface layer: one fake algorithm answering several interface queries, the
 * fixed bit values of feature and chain-mode sets, and how a block chain link copies, clones and
 * burns its IV. Two small local classes supply a minimal codec and link for that last check.
 */
#include "FakeAlgorithms.h"

#include "algorithms/Interfaces.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zweifisch {

namespace {

// Block codec that XORs each of the 16 bytes with one constant; since XOR undoes itself,
// decrypting is encrypting with the two buffers swapped.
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
    // The clone is built from the same key, IV and codec pointer, so it goes through the base
    // constructor and gets its own IV copy, which the burn check below relies on.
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
    // One object, two interfaces: the shape every algorithm takes.
    std::shared_ptr<ICryptoGraphicAlgorithm> algorithm =
        std::make_shared<fakes::TFakeBlockCipher>(fakes::Named{u"Fake", u"test.Fake", {}});
    // Supports answers null for an interface the object lacks, and DeclaredSeedRange answers
    // nullopt for a null algorithm instead of failing.
    EXPECT_NE(Supports<IBlockCipher>(algorithm), nullptr);
    EXPECT_NE(Supports<IControlObject>(algorithm), nullptr);
    EXPECT_EQ(Supports<IStreamCipher>(algorithm), nullptr);
    EXPECT_EQ(DeclaredSeedRange(algorithm.get()), (IntegerRange{1, 32}));
    EXPECT_EQ(DeclaredSeedRange(nullptr), std::nullopt);
}

TEST(Interfaces, FeatureSetsAndChainFlagsUseTheFixedBits) {
    // 130 is 2 plus 128, so two single bits; 10 is 2 plus 8 likewise, and bit value 1 is chNoIV.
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
    // The copy keeps the source's read position, not just its bytes.
    EXPECT_EQ(link.CV().Position(), 3);
    auto clone = link.Clone();
    // Burning the original empties only its own IV; the clone's 16 bytes survive and it still
    // works.
    link.Burn();
    EXPECT_EQ(link.CV().Size(), 0);
    EXPECT_EQ(clone->CV().Size(), 16);
    std::uint8_t byte = 0;
    clone->Encrypt_8bit(0x42, byte);
    EXPECT_EQ(byte, 0x42);
}

} // namespace zweifisch
