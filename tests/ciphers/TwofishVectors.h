/*
 * Loads the Twofish known-answer triples (key, plaintext and ciphertext, each as bytes) through
 * the shared vector-file loader, one triple for each row, in file order.
 */
#pragma once

#include "support/Vectors.h"

#include <cstdint>
#include <vector>

namespace zweifisch {

// Known-answer triples from tests/data/twofish/twofish_vectors.txt.
struct TwofishVector {
    std::vector<std::uint8_t> key;
    std::vector<std::uint8_t> plaintext;
    std::vector<std::uint8_t> ciphertext;
};

inline std::vector<TwofishVector> LoadTwofishVectors() {
    std::vector<TwofishVector> vectors;
    for (const TVectorRow& row : LoadVectors("twofish/twofish_vectors.txt")) {
        vectors.push_back({row.Bytes("key"), row.Bytes("plaintext"), row.Bytes("ciphertext")});
    }
    return vectors;
}

} // namespace zweifisch
