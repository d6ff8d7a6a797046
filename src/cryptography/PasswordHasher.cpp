/*
 * Builds, on each call, a new simple-hash engine wired directly to a new SHA-1 object.
 */
#include "cryptography/PasswordHasher.h"

#include "hashes/SHA1.h"
#include "hashes/SimpleHash.h"

namespace zweifisch {

std::unique_ptr<IHash> MakePasswordHasher() {
    auto hasher = std::make_unique<TSimpleHash>();
    hasher->SetHash(std::make_shared<TSHA1>());
    return hasher;
}

} // namespace zweifisch
