/*
 * Full-block cipher feedback: each step encrypts the chaining value in place and XORs the result
 * with the data block. The ciphertext block is then left in FCV as the next register, and both
 * directions use only the codec's encryption.
 */
#include "cryptography/CFB.h"

#include <cstddef>
#include <cstdint>

namespace zweifisch {

TCFB::TCFB()
    : TLinkingChainingModel(u"CFB", u"native.CFB", {afOpenSourceSoftware}, u"6.3",
                            u"Block_cipher_modes_of_operation#Cipher_feedback_.28CFB.29",
                            {chKeyStreaming}) {}

TCFBLink::TCFBLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher)
    : TClonableChainLink(Key, IV, std::move(Cipher)) {}

// Both directions work byte by byte on the encrypted register, so the source
// and target blocks may even be the same memory.
void TCFBLink::Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
    std::uint8_t* cv = FCV.Memory();
    FCipher->EncryptBlockBytes(cv, cv);
    const auto size = static_cast<std::size_t>(FCV.Size());
    for (std::size_t i = 0; i < size; ++i) {
        cv[i] ^= Plaintext.Memory()[i];
        Ciphertext.Memory()[i] = cv[i];
    }
}

void TCFBLink::Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
    std::uint8_t* cv = FCV.Memory();
    FCipher->EncryptBlockBytes(cv, cv);
    const auto size = static_cast<std::size_t>(FCV.Size());
    for (std::size_t i = 0; i < size; ++i) {
        // The ciphertext byte, not the plaintext, goes back into the register, matching what
        // encryption leaves there.
        const std::uint8_t c = Ciphertext.Memory()[i];
        Plaintext.Memory()[i] = cv[i] ^ c;
        cv[i] = c;
    }
}

} // namespace zweifisch
