/*
 * Binds the adapter to Twofish and a chaining mode (CBC unless another is given), makes a key from
 * seed bytes through GenerateKey, and sets the random stream's seed so a test knows the coming
 * nonce. Encrypt and Decrypt call Start, then make one call per piece, then End, and return
 * everything written to the output stream. Piece sizes come from a generator that FeedPieces clips
 * to the bytes left.
 */
#pragma once

// Helpers for driving the stream-to-block adapter in tests: binding it,
// feeding messages in pieces and fixing the nonce through the random stream.

#include "algorithms/Selectors.h"
#include "ciphers/Twofish.h"
#include "cryptography/CBC.h"
#include "cryptography/StreamToBlockAdapter.h"
#include "utilities/RandomStream.h"

#include "support/FormatReference.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace zweifisch {

namespace adapter_test {

using reference::Bytes;
using Nonce = std::array<std::uint8_t, 8>;

// What the codec offers to Parameterize.
class Selector : public IBlockCipherSelectorEx2 {
public:
    Selector(std::shared_ptr<IBlockCipher> cipher, std::shared_ptr<IBlockChainingModel> mode,
             TSetMemStreamProc onSetIV = {})
        : cipher_(std::move(cipher)), mode_(std::move(mode)), onSetIV_(std::move(onSetIV)) {}
    std::shared_ptr<IBlockCipher> GetBlockCipher() override { return cipher_; }
    std::shared_ptr<IBlockChainingModel> GetChainMode() override { return mode_; }
    TSymetricEncryptionOptionSet GetAdvancedOptions2() override { return {}; }
    // Hands out the stored IV handler and reports whether one was given; by default it is empty,
    // so the result is false.
    bool hasOnSetIVHandler(TSetMemStreamProc& Proc) override {
        Proc = onSetIV_;
        return static_cast<bool>(onSetIV_);
    }

private:
    std::shared_ptr<IBlockCipher> cipher_;
    std::shared_ptr<IBlockChainingModel> mode_;
    TSetMemStreamProc onSetIV_;
};

inline std::shared_ptr<IStreamCipher>
BoundAdapter(std::shared_ptr<IBlockChainingModel> mode = std::make_shared<TCBC>()) {
    // The unbound adapter and the selector exist only for Parameterize, which returns the bound
    // cipher.
    TStreamToBlock_Adapter unbound;
    Selector selector(std::make_shared<TTwoFish>(), std::move(mode));
    return unbound.Parameterize(&selector);
}

// An empty seed writes nothing, so GenerateKey gets an empty stream.
inline std::unique_ptr<TSymetricKey> KeyFor(IStreamCipher& cipher, const Bytes& seed) {
    TMemoryStream stream;
    if (!seed.empty())
        stream.WriteBuffer(seed.data(), static_cast<std::int64_t>(seed.size()));
    return cipher.GenerateKey(stream);
}

// The next nonce the random stream hands out is value's little-endian bytes.
inline Nonce FixNonce(std::uint64_t value) {
    TRandomStream::Instance().SetSeed(value);
    Nonce nonce;
    // Byte i is bits 8i to 8i+7 of value, so 0x0102 gives 02 01 00 00 00 00 00 00.
    for (int i = 0; i < 8; ++i)
        nonce[i] = static_cast<std::uint8_t>(value >> (8 * i));
    return nonce;
}

// Cuts n bytes into pieces: sizes drawn by next (any positive numbers).
using PieceSizes = std::function<std::size_t()>;

inline PieceSizes WholePieces() {
    // FeedPieces clips SIZE_MAX to the bytes left, so the whole message goes in one piece.
    return [] { return SIZE_MAX; };
}

inline PieceSizes FixedPieces(std::size_t size) {
    return [size] { return size; };
}

inline PieceSizes RandomPieces(std::mt19937& random, std::size_t maxPiece) {
    // The generator is captured by reference and must outlive the returned function. One draw in
    // four lies in 1..8*maxPiece and the rest in 1..maxPiece; with maxPiece 16 that is 1..128 or
    // 1..16.
    return [&random, maxPiece] {
        // Mostly small pieces, now and then a large one.
        if (random() % 4 == 0)
            return std::size_t{1} + random() % (8 * maxPiece);
        return std::size_t{1} + random() % maxPiece;
    };
}

template <typename Feed> void FeedPieces(const Bytes& data, const PieceSizes& sizes, Feed feed) {
    std::size_t offset = 0;
    while (offset < data.size()) {
        // Empty data feeds no piece at all. A generator that returns 0 leaves offset unchanged, so
        // the loop never ends.
        const std::size_t n = std::min(sizes(), data.size() - offset);
        TMemoryStream piece;
        piece.WriteBuffer(data.data() + offset, static_cast<std::int64_t>(n));
        // The engine reads the whole piece from its start, wherever its position.
        piece.SetPosition(static_cast<std::int64_t>(n / 2));
        feed(piece);
        offset += n;
    }
}

inline Bytes Contents(const TMemoryStream& stream) {
    // Copies the whole memory from its start, whatever the stream's position.
    return Bytes(stream.Memory(), stream.Memory() + stream.Size());
}

inline Bytes Encrypt(IStreamCipher& cipher, TSymetricKey& key, const Bytes& plain,
                     const PieceSizes& sizes) {
    TMemoryStream out;
    auto encryptor = cipher.Start_Encrypt(key, out);
    FeedPieces(plain, sizes, [&](TMemoryStream& piece) { encryptor->Encrypt(piece); });
    // End_Encrypt comes after the last piece, and the output is read only after it returns;
    // Decrypt follows the same order.
    encryptor->End_Encrypt();
    return Contents(out);
}

inline Bytes Decrypt(IStreamCipher& cipher, TSymetricKey& key, const Bytes& cipherText,
                     const PieceSizes& sizes) {
    TMemoryStream out;
    auto decryptor = cipher.Start_Decrypt(key, out);
    FeedPieces(cipherText, sizes, [&](TMemoryStream& piece) { decryptor->Decrypt(piece); });
    decryptor->End_Decrypt();
    return Contents(out);
}

inline Bytes RandomBytes(std::mt19937& random, std::size_t n) {
    Bytes bytes(n);
    // Keeps only the low 8 bits of each draw.
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    return bytes;
}

} // namespace adapter_test

} // namespace zweifisch
