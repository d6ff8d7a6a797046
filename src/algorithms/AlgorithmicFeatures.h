#pragma once

#include "algorithms/EnumSet.h"

#include <cstdint>

namespace zweifisch {

// The feature flags that every algorithm reports; the ordinals are fixed.
enum TAlgorithmicFeature : std::uint8_t {
    afStar = 0,                  // display name gets " *"
    afCryptographicallyWeak = 1, // descriptive
    afNotImplementedYet = 2,     // must not be used; display name gets " (not implemented yet!)"
    afForTestOnly = 3,           // descriptive
    afForRunTimeOnly = 4,        // not offered in the cipher choices
    afEncumberedByPatent = 5,    // descriptive
    afEncumberedByCopyRight = 6, // descriptive
    afOpenSourceSoftware = 7,    // descriptive
    afCommercial = 8,            // descriptive
    afCompressor = 9,            // the codec adds no salt
    afConverter = 10,            // the codec adds no salt
    afBlockAdapter = 11,         // a stream cipher that needs a block cipher and a chaining mode
    afDisplayNameOnKeySize = 12, // display name formatted with the key size
    afDoesNotNeedSalt = 13,      // the codec adds no salt
    afAsymetric = 14,            // asymmetric; no password keys
};

// A set of features in a 16-bit word: bit n set means ordinal n is a member.
using TAlgorithmicFeatureSet = TEnumSet<TAlgorithmicFeature, std::uint16_t>;

} // namespace zweifisch
