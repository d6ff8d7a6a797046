#pragma once

#include "algorithms/EnumSet.h"

#include <cstdint>
#include <functional>

namespace zweifisch {

class TMemoryStream;

// Options carried through the cipher interfaces; the codec accepts only the
// empty set, so they never take effect in this program.
enum TSymetricEncryptionOption : std::uint8_t {
    optUseGivenIV = 0,
    optOpenSSL_CompatibilityMode = 1,
};
using TSymetricEncryptionOptionSet = TEnumSet<TSymetricEncryptionOption, std::uint8_t>;

// The hook through which an encryptor may hand out the initialisation vector
// it chose. An empty function means "unset".
using TSetMemStreamProc = std::function<void(TMemoryStream& Value)>;

} // namespace zweifisch
