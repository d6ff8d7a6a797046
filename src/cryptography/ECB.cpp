#include "cryptography/ECB.h"

TECB::TECB()
    : TChainingModel(u"ECB (with block padding)", u"native.ECB",
                     {afCryptographicallyWeak, afOpenSourceSoftware}, u"6.1",
                     u"Block_cipher_modes_of_operation#Electronic_codebook_.28ECB.29", {chNoIV}) {}

std::unique_ptr<TBlockChainLink> TECB::Chain_EncryptBlock(TSymetricKey& Key,
                                                          const TMemoryStream& IV,
                                                          std::shared_ptr<IBlockCodec> Cipher) {
    return std::make_unique<TECBLink>(&Key, IV, std::move(Cipher));
}

std::unique_ptr<TBlockChainLink> TECB::Chain_DecryptBlock(TSymetricKey& Key,
                                                          const TMemoryStream& IV,
                                                          std::shared_ptr<IBlockCodec> Cipher) {
    return std::make_unique<TECBLink>(&Key, IV, std::move(Cipher));
}

TECBLink::TECBLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher)
    : TBlockChainLink(Key, IV, std::move(Cipher)) {}

std::unique_ptr<TBlockChainLink> TECBLink::Clone() const {
    return std::make_unique<TECBLink>(FKey, FCV, FCipher);
}

void TECBLink::Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
    FCipher->EncryptBlockBytes(Plaintext.Memory(), Ciphertext.Memory());
}

void TECBLink::Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
    FCipher->DecryptBlockBytes(Plaintext.Memory(), Ciphertext.Memory());
}
