/*
 * Stores each mode's descriptive fields and builds its definition link from the section number.
 */
#include "cryptography/ChainingModel.h"

#include <utility>

namespace zweifisch {

namespace {

constexpr char16_t NistModes[] =
    u"https://nvlpubs.nist.gov/nistpubs/Legacy/SP/nistspecialpublication800-38a.pdf";

} // namespace

TChainingModel::TChainingModel(std::u16string DisplayName, std::u16string ProgId,
                               TAlgorithmicFeatureSet Features, std::u16string Section,
                               std::u16string WikipediaReference, TChainModeFlags Flags)
    : FDisplayName(std::move(DisplayName)), FProgId(std::move(ProgId)), FFeatures(Features),
      FSection(std::move(Section)), FWikipediaReference(std::move(WikipediaReference)),
      FFlags(Flags) {}

std::u16string TChainingModel::DefinitionURL() const {
    if (FSection.empty())
        return {};
    // A section of "6.5" yields the SP 800-38A address followed by "|section 6.5"; an empty
    // section gives no link at all.
    return std::u16string(NistModes) + u"|section " + FSection;
}

} // namespace zweifisch
