#include "cryptography/CFB.h"

#include <cstddef>
#include <cstdint>

TCFB::TCFB()
    : TChainingModel(u"CFB", u"native.CFB", {afOpenSourceSoftware}, u"6.3",
                     u"Block_cipher_modes_of_operation#Cipher_feedback_.28CFB.29",
                     {chKeyStreaming}) {}

std::unique_ptr<TBlockChainLink> TCFB::Chain_EncryptBlock(TSymetricKey& Key,
                                                          const TMemoryStream& IV,
                                                          std::shared_ptr<IBlockCodec> Cipher) {
    return std::make_unique<TCFBLink>(&Key, IV, std::move(Cipher));
}

std::unique_ptr<TBlockChainLink> TCFB::Chain_DecryptBlock(TSymetricKey& Key,
                                                          const TMemoryStream& IV,
                                                          std::shared_ptr<IBlockCodec> Cipher) {
    return std::make_unique<TCFBLink>(&Key, IV, std::move(Cipher));
}

TCFBLink::TCFBLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher)
    : TBlockChainLink(Key, IV, std::move(Cipher)) {}

std::unique_ptr<TBlockChainLink> TCFBLink::Clone() const {
    return std::make_unique<TCFBLink>(FKey, FCV, FCipher);
}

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
        const std::uint8_t c = Ciphertext.Memory()[i];
        Plaintext.Memory()[i] = cv[i] ^ c;
        cv[i] = c;
    }
}
