#pragma once

#include "cryptography/BlockChaining.h"

#include <string>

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
