/*
 * Counter mode: each block call encrypts the counter block FCV into the output and then advances
 * the counter. Encryption and decryption are therefore the same operation.
 */
#include "cryptography/CTR.h"

#include <cstdint>

namespace zweifisch {

namespace {

// Adds 1 to the first 8 bytes read as a little-endian 64-bit number.
void CountOn(std::uint8_t* counter) {
    // The carry runs byte by byte: FF 00 becomes 00 01. If all eight bytes are FF they wrap to
    // zero, and bytes after the eighth are never touched.
    for (int i = 0; i < 8; ++i) {
        if (++counter[i] != 0)
            break;
    }
}

} // namespace

TCTR::TCTR()
    : TLinkingChainingModel(u"CTR", u"native.CTR", {afOpenSourceSoftware}, u"6.5",
                            u"Block_cipher_modes_of_operation#Counter_.28CTR.29",
                            {chKeyStreaming, chAdapterXor}) {}

TCTRLink::TCTRLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher)
    : TClonableChainLink(Key, IV, std::move(Cipher)) {}

void TCTRLink::Encrypt_Block(TMemoryStream& /*Plaintext*/, TMemoryStream& Ciphertext) {
    FCipher->EncryptBlockBytes(FCV.Memory(), Ciphertext.Memory());
    CountOn(FCV.Memory());
}

void TCTRLink::Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& /*Ciphertext*/) {
    FCipher->EncryptBlockBytes(FCV.Memory(), Plaintext.Memory());
    CountOn(FCV.Memory());
}

} // namespace zweifisch
