#pragma once

#include "algorithms/HashInterfaces.h"

#include <memory>

namespace zweifisch {

// A new hash engine set to SHA-1: what the codec hashes long passwords with.
// It is made directly, never looked up in a registry, so that registering
// another "SHA-1" cannot change which files a password opens.
std::unique_ptr<IHash> MakePasswordHasher();

} // namespace zweifisch
