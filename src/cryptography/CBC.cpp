/*
 * Cipher block chaining: TCBC describes the mode and creates a TCBCLink for each direction. The
 * link carries the chaining value FCV from one block to the next. Single blocks go through
 * Encrypt_Block and Decrypt_Block. Runs of blocks go through Encrypt_Blocks and Decrypt_Blocks,
 * which hand the whole run to the codec's CBC routine when FFast is set. Both decrypt paths leave
 * FNextCV holding the last ciphertext block, so Clone and Burn see the same state whichever path
 * ran.
 */
#include "cryptography/CBC.h"

#include "platform/Wipe.h"
#include "utilities/StreamUtils.h"

#include <cstring>
#include <vector>

namespace zweifisch {

TCBC::TCBC()
    : TChainingModel(u"CBC", u"native.CBC", {afStar, afOpenSourceSoftware}, u"6.2",
                     u"Cipher_block_chaining#Cipher-block_chaining_.28CBC.29", {}) {}

std::unique_ptr<TBlockChainLink> TCBC::Chain_EncryptBlock(TSymetricKey& Key,
                                                          const TMemoryStream& IV,
                                                          std::shared_ptr<IBlockCodec> Cipher) {
    return std::make_unique<TCBCLink>(&Key, IV, std::move(Cipher), false);
}

std::unique_ptr<TBlockChainLink> TCBC::Chain_DecryptBlock(TSymetricKey& Key,
                                                          const TMemoryStream& IV,
                                                          std::shared_ptr<IBlockCodec> Cipher) {
    return std::make_unique<TCBCLink>(&Key, IV, std::move(Cipher), true);
}

// The base class is built first, so FCV already holds the IV here. FFast is kept only when the
// block is 16 bytes and the codec is an IBlockCodecCbc.
TCBCLink::TCBCLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher,
                   bool Decrypting)
    : TBlockChainLink(Key, IV, std::move(Cipher)),
      FNextCV(Decrypting ? std::make_unique<TMemoryStream>() : nullptr),
      FFast(FCV.Size() == 16 ? dynamic_cast<IBlockCodecCbc*>(FCipher.get()) : nullptr) {}

void TCBCLink::Burn() {
    TBlockChainLink::Burn();
    if (FNextCV)
        Wipe(*FNextCV);
}

std::unique_ptr<TBlockChainLink> TCBCLink::Clone() const {
    // Whether FNextCV exists is passed on as the decrypting flag. Its contents are copied so the
    // clone resumes exactly where this link stands.
    auto clone = std::make_unique<TCBCLink>(FKey, FCV, FCipher, FNextCV != nullptr);
    if (FNextCV)
        CopyMemoryStream(*FNextCV, *clone->FNextCV);
    return clone;
}

void TCBCLink::Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
    // CV becomes CV XOR P, is encrypted into the ciphertext, and the ciphertext becomes the next
    // CV. Starting from CV = IV, P1 gives C1 = E(IV XOR P1), and then CV = C1.
    XOR_Streams2(&FCV, &Plaintext);
    FCipher->EncryptBlockBytes(FCV.Memory(), Ciphertext.Memory());
    CopyMemoryStream(Ciphertext, FCV);
}

void TCBCLink::Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
    if (!FNextCV)
        FNextCV = std::make_unique<TMemoryStream>();
    // The block is staged first because FCV is still needed for the XOR, and because the decrypt
    // overwrites the ciphertext if Plaintext and Ciphertext share memory.
    CopyMemoryStream(Ciphertext, *FNextCV);
    FCipher->DecryptBlockBytes(Plaintext.Memory(), Ciphertext.Memory());
    XOR_Streams2(&Plaintext, &FCV);
    CopyMemoryStream(*FNextCV, FCV);
}

void TCBCLink::Encrypt_Blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
    if (FFast) {
        FFast->EncryptCbc(FCV.Memory(), in, out, blocks);
        return;
    }
    const auto size = static_cast<std::size_t>(FCV.Size());
    std::uint8_t* cv = FCV.Memory();
    // in and out may be one buffer, since each input block is XORed into cv before its output
    // block is written.
    for (std::size_t i = 0; i < blocks; ++i, in += size, out += size) {
        for (std::size_t j = 0; j < size; ++j)
            cv[j] ^= in[j];
        FCipher->EncryptBlockBytes(cv, out);
        std::memcpy(cv, out, size);
    }
}

void TCBCLink::Decrypt_Blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
    if (blocks == 0)
        return;
    const auto size = static_cast<std::size_t>(FCV.Size());
    if (FFast) {
        FFast->DecryptCbc(FCV.Memory(), in, out, blocks);
    } else {
        std::uint8_t* cv = FCV.Memory();
        // incoming holds each ciphertext block so the next chaining value survives when out
        // overlaps in; it is zeroed after the loop.
        std::vector<std::uint8_t> incoming(size);
        for (std::size_t i = 0; i < blocks; ++i, in += size, out += size) {
            std::memcpy(incoming.data(), in, size);
            FCipher->DecryptBlockBytes(out, incoming.data());
            for (std::size_t j = 0; j < size; ++j)
                out[j] ^= cv[j];
            std::memcpy(cv, incoming.data(), size);
        }
        SecureZero(incoming.data(), size);
    }
    // Leave the scratch block as the last single-block step would.
    if (FNextCV)
        CopyMemoryStream(FCV, *FNextCV);
}

} // namespace zweifisch
