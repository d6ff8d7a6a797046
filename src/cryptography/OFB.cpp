/*
 * Provides output feedback mode. Each link call encrypts the chaining value in place to make the
 * next key-stream block and copies that block to the call's target, whichever direction it is; the
 * adapter does the XOR with the data.
 */
#include "cryptography/OFB.h"

#include <cstring>

namespace zweifisch {

TOFB::TOFB()
    : TLinkingChainingModel(u"OFB", u"native.OFB", {afCryptographicallyWeak, afOpenSourceSoftware},
                            u"6.4", u"Block_cipher_modes_of_operation#Output_feedback_.28OFB.29",
                            {chKeyStreaming, chAdapterXor}) {}

TOFBLink::TOFBLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher)
    : TClonableChainLink(Key, IV, std::move(Cipher)) {}

// The key-stream block goes to the target of either direction.
void TOFBLink::Encrypt_Block(TMemoryStream& /*Plaintext*/, TMemoryStream& Ciphertext) {
    // Encrypting in place performs CV := E(CV) with no second buffer, so FCV is both the new
    // chaining value and the output.
    FCipher->EncryptBlockBytes(FCV.Memory(), FCV.Memory());
    std::memcpy(Ciphertext.Memory(), FCV.Memory(), static_cast<std::size_t>(FCV.Size()));
}

void TOFBLink::Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& /*Ciphertext*/) {
    // Decryption makes the same key stream as encryption, so it also calls EncryptBlockBytes.
    FCipher->EncryptBlockBytes(FCV.Memory(), FCV.Memory());
    std::memcpy(Plaintext.Memory(), FCV.Memory(), static_cast<std::size_t>(FCV.Size()));
}

} // namespace zweifisch
