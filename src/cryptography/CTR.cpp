#include "cryptography/CTR.h"

#include <cstdint>

namespace {

// Adds 1 to the first 8 bytes read as a little-endian 64-bit number.
void CountOn(std::uint8_t* counter) {
    for (int i = 0; i < 8; ++i) {
        if (++counter[i] != 0)
            break;
    }
}

} // namespace

TCTR::TCTR()
    : TChainingModel(u"CTR", u"native.CTR", {afOpenSourceSoftware}, u"6.5",
                     u"Block_cipher_modes_of_operation#Counter_.28CTR.29",
                     {chKeyStreaming, chAdapterXor}) {}

std::unique_ptr<TBlockChainLink> TCTR::Chain_EncryptBlock(TSymetricKey& Key,
                                                          const TMemoryStream& IV,
                                                          std::shared_ptr<IBlockCodec> Cipher) {
    return std::make_unique<TCTRLink>(&Key, IV, std::move(Cipher));
}

std::unique_ptr<TBlockChainLink> TCTR::Chain_DecryptBlock(TSymetricKey& Key,
                                                          const TMemoryStream& IV,
                                                          std::shared_ptr<IBlockCodec> Cipher) {
    return std::make_unique<TCTRLink>(&Key, IV, std::move(Cipher));
}

TCTRLink::TCTRLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher)
    : TBlockChainLink(Key, IV, std::move(Cipher)) {}

std::unique_ptr<TBlockChainLink> TCTRLink::Clone() const {
    return std::make_unique<TCTRLink>(FKey, FCV, FCipher);
}

void TCTRLink::Encrypt_Block(TMemoryStream& /*Plaintext*/, TMemoryStream& Ciphertext) {
    FCipher->EncryptBlockBytes(FCV.Memory(), Ciphertext.Memory());
    CountOn(FCV.Memory());
}

void TCTRLink::Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& /*Ciphertext*/) {
    FCipher->EncryptBlockBytes(FCV.Memory(), Plaintext.Memory());
    CountOn(FCV.Memory());
}
