// Decrypts a file with the independent computation of the format on nettle
// (tests/support/FormatReference.h), sharing no code with the program:
// the end-to-end runs of the Windows window check what it wrote with this.
//
//   reference_decrypt PASSWORD INPUT OUTPUT
//
// PASSWORD: ASCII, at most 16 characters (its UTF-16LE bytes are the seed).

#include "support/FormatReference.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: reference_decrypt PASSWORD INPUT OUTPUT\n");
        return 2;
    }
    const std::string password = argv[1];
    zweifisch::reference::Bytes seed;
    for (const char c : password) {
        if (static_cast<unsigned char>(c) >= 0x80 || password.size() > 16) {
            std::fprintf(stderr, "reference_decrypt: ASCII passwords of up to 16 characters\n");
            return 2;
        }
        seed.push_back(static_cast<std::uint8_t>(c));
        seed.push_back(0);
    }
    std::ifstream in(argv[2], std::ios::binary);
    const zweifisch::reference::Bytes cipherText{std::istreambuf_iterator<char>(in),
                                                 std::istreambuf_iterator<char>()};
    const zweifisch::reference::Bytes plain = zweifisch::reference::Decrypt(seed, cipherText);
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(plain.data()),
              static_cast<std::streamsize>(plain.size()));
    return in.good() || in.eof() ? (out.good() ? 0 : 1) : 1;
}
