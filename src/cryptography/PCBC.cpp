/*
 * Provides propagating cipher block chaining. Each link keeps a chaining value FCV and a one-block
 * scratch copy FIncoming. Encrypting computes C = E(CV XOR P), and decrypting P = D(C) XOR CV.
 * Both then set CV := P XOR C, so a changed block alters every block after it.
 */
#include "cryptography/PCBC.h"

#include "utilities/StreamUtils.h"

#include <cstring>

namespace zweifisch {

TPCBC::TPCBC()
    : TLinkingChainingModel(
          u"PCBC", u"native.PCBC", {afCryptographicallyWeak, afOpenSourceSoftware}, u"",
          u"Block_cipher_modes_of_operation#Propagating_cipher-block_chaining_.28PCBC.29", {}) {}

TPCBCLink::TPCBCLink(TSymetricKey* Key, const TMemoryStream& IV,
                     std::shared_ptr<IBlockCodec> Cipher)
    : TClonableChainLink(Key, IV, std::move(Cipher)) {
    // FIncoming is sized to one block, like the IV; both block methods copy FCV.Size() bytes into
    // it.
    FIncoming.SetSize(IV.Size());
}

void TPCBCLink::Burn() {
    TBlockChainLink::Burn();
    // The saved copy of the last block is chaining material too, so it is wiped along with the
    // base link's state.
    ZeroFillStream(FIncoming);
}

void TPCBCLink::Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
    const auto size = static_cast<std::size_t>(FCV.Size());
    std::uint8_t* cv = FCV.Memory();
    std::uint8_t* p = FIncoming.Memory();
    // P is saved because the next CV needs it after FCV has been overwritten by CV XOR P.
    std::memcpy(p, Plaintext.Memory(), size);
    for (std::size_t i = 0; i < size; ++i)
        cv[i] ^= p[i];
    FCipher->EncryptBlockBytes(cv, Ciphertext.Memory());
    // For example, with P byte 0x30 and C byte 0x5A, the new CV byte is 0x6A.
    for (std::size_t i = 0; i < size; ++i)
        cv[i] = p[i] ^ Ciphertext.Memory()[i];
}

void TPCBCLink::Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
    const auto size = static_cast<std::size_t>(FCV.Size());
    std::uint8_t* cv = FCV.Memory();
    std::uint8_t* c = FIncoming.Memory();
    // C is saved before Plaintext is written, so the next CV = P XOR C can still be formed.
    std::memcpy(c, Ciphertext.Memory(), size);
    FCipher->DecryptBlockBytes(Plaintext.Memory(), c);
    for (std::size_t i = 0; i < size; ++i) {
        Plaintext.Memory()[i] ^= cv[i];
        cv[i] = Plaintext.Memory()[i] ^ c[i];
    }
}

} // namespace zweifisch
