#pragma once

#include "hashes/SHA1.h"
#include "hashes/SimpleHash.h"
#include "support/Hex.h"

#include <nettle/sha1.h>

#include <string>
#include <vector>

namespace zweifisch {

// The engine's current digest in hexadecimal.
inline std::string OutputHex(TSimpleHash& hash) {
    const TMemoryStream& out = hash.GetHashOutput();
    return Hex(out.Memory(), static_cast<std::size_t>(out.Size()));
}

// nettle's SHA-1 of the bytes, as a second opinion.
inline std::string NettleSha1(const std::vector<std::uint8_t>& message) {
    sha1_ctx context;
    sha1_init(&context);
    sha1_update(&context, message.size(), message.data());
    std::uint8_t digest[SHA1_DIGEST_SIZE];
    sha1_digest(&context, sizeof digest, digest);
    return Hex(digest, sizeof digest);
}

// An engine already holding the SHA-1 descriptor.
inline std::unique_ptr<TSimpleHash> Sha1Engine() {
    auto hash = std::make_unique<TSimpleHash>();
    hash->SetHash(std::make_shared<TSHA1>());
    return hash;
}

} // namespace zweifisch
