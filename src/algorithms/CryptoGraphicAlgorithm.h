#pragma once

#include "algorithms/AlgorithmicFeatures.h"
#include "algorithms/Interface.h"

#include <string>

namespace zweifisch {

// The root of all algorithm interfaces: what every stream cipher, block
// cipher, chaining mode and hash tells about itself. Algorithm objects are
// shared through std::shared_ptr and are read-only after creation.
class ICryptoGraphicAlgorithm : public virtual IInterface {
public:
    // The name shown to people ("Twofish", "CBC").
    virtual std::u16string DisplayName() const = 0;
    // The identifier the registry finds the algorithm by ("native.Twofish").
    virtual std::u16string ProgId() const = 0;
    virtual TAlgorithmicFeatureSet Features() const = 0;
    // A reference to the algorithm's definition; may be empty.
    virtual std::u16string DefinitionURL() const = 0;
    // An encyclopedia article's name; may be empty.
    virtual std::u16string WikipediaReference() const = 0;
};

} // namespace zweifisch
