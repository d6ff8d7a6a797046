#pragma once

#include "algorithms/BlockChaining.h"

#include <memory>
#include <string>
#include <utility>

namespace zweifisch {

// What every chaining mode tells about itself, held as data so that each mode
// only adds the links it makes.
class TChainingModel : public IBlockChainingModel {
public:
    std::u16string DisplayName() const override { return FDisplayName; }
    std::u16string ProgId() const override { return FProgId; }
    TAlgorithmicFeatureSet Features() const override { return FFeatures; }
    // NIST SP 800-38A and the section that defines the mode, or empty.
    std::u16string DefinitionURL() const override;
    std::u16string WikipediaReference() const override { return FWikipediaReference; }
    TChainModeFlags ChainingFeatures() const override { return FFlags; }

protected:
    TChainingModel(std::u16string DisplayName, std::u16string ProgId,
                   TAlgorithmicFeatureSet Features, std::u16string Section,
                   std::u16string WikipediaReference, TChainModeFlags Flags);

private:
    std::u16string FDisplayName;
    std::u16string FProgId;
    TAlgorithmicFeatureSet FFeatures;
    std::u16string FSection;
    std::u16string FWikipediaReference;
    TChainModeFlags FFlags;
};

// A mode whose links are made the same way for both directions: from the key,
// the IV and the block codec.
template <typename Link> class TLinkingChainingModel : public TChainingModel {
public:
    std::unique_ptr<TBlockChainLink>
    Chain_EncryptBlock(TSymetricKey& Key, const TMemoryStream& IV,
                       std::shared_ptr<IBlockCodec> Cipher) override {
        return std::make_unique<Link>(&Key, IV, std::move(Cipher));
    }
    std::unique_ptr<TBlockChainLink>
    Chain_DecryptBlock(TSymetricKey& Key, const TMemoryStream& IV,
                       std::shared_ptr<IBlockCodec> Cipher) override {
        return std::make_unique<Link>(&Key, IV, std::move(Cipher));
    }

protected:
    using TChainingModel::TChainingModel;
};

// A link whose whole state is the chaining value: a clone starts from the
// same key, chaining value and block codec.
template <typename Derived> class TClonableChainLink : public TBlockChainLink {
public:
    std::unique_ptr<TBlockChainLink> Clone() const override {
        return std::make_unique<Derived>(FKey, FCV, FCipher);
    }

protected:
    using TBlockChainLink::TBlockChainLink;
};

} // namespace zweifisch
