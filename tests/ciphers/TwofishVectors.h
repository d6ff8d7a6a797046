#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Known-answer triples read from tests/data/twofish/twofish_vectors.txt.
struct TwofishVector {
    std::vector<std::uint8_t> key;
    std::vector<std::uint8_t> plaintext;
    std::vector<std::uint8_t> ciphertext;
};

inline std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

inline std::vector<TwofishVector> LoadTwofishVectors() {
    std::ifstream file(std::string(ZWEIFISCH_TEST_DATA) + "/twofish/twofish_vectors.txt");
    if (!file)
        throw std::runtime_error("twofish_vectors.txt not found");
    std::vector<TwofishVector> vectors;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string key, plain, cipher;
        fields >> key >> plain >> cipher;
        vectors.push_back({FromHex(key), FromHex(plain), FromHex(cipher)});
    }
    return vectors;
}
