#pragma once

#include "algorithms/HashInterfaces.h"

#include <array>
#include <cstdint>

namespace zweifisch {

// SHA-1 as published in FIPS 180-1 (unchanged in FIPS 180-4): the descriptor
// that the registry lists and the hash engine uses.
class TSHA1 final : public IHashDsc {
public:
    std::u16string DisplayName() const override { return u"SHA-1"; }
    std::u16string ProgId() const override { return u"native.hash.SHA-1"; }
    TAlgorithmicFeatureSet Features() const override {
        return {afCryptographicallyWeak, afOpenSourceSoftware};
    }
    std::u16string DefinitionURL() const override {
        return u"http://www.itl.nist.gov/fipspubs/fip180-1.htm";
    }
    std::u16string WikipediaReference() const override { return u"SHA1"; }
    int DigestSize() const override { return 160; }
    int UpdateSize() const override { return 512; }
    // Params is ignored.
    std::shared_ptr<IHasher> MakeHasher(IInterface* Params) override;
};

// The running state of one SHA-1 message.
class TSHA1_Hasher final : public IHasher {
public:
    TSHA1_Hasher();
    ~TSHA1_Hasher() override;

    // Exactly one 64-byte block (the stream's size); else
    // "TSHA1_Hasher.Update - Wrong block size.".
    void Update(TMemoryStream& Source) override;
    // Pads the first PartBlock.Position() bytes (0 to 64), processes the last
    // one or two blocks and writes the 20-byte digest at the start of Digest.
    void End_Hash(TMemoryStream& PartBlock, TStream& Digest) override;
    void Burn() override;
    // The FIPS 180 two-block example and its digest as text in five groups
    // of eight upper-case hexadecimal digits.
    TBytes SelfTest_Source() const override;
    TBytes SelfTest_ReferenceHashValue() const override;

private:
    void Compress(const std::uint8_t* block);

    // H0 to H4; the sixth word is only ever cleared.
    std::array<std::uint32_t, 6> H{};
    // Message bits processed.
    std::int64_t FCount = 0;
};

} // namespace zweifisch
