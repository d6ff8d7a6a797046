/*
 * Provides electronic codebook mode. The model's constructor registers its names, features and the
 * chNoIV trait, and each link call passes one block straight through the block codec with no
 * chaining value, so equal blocks give equal output.
 */
#include "cryptography/ECB.h"

namespace zweifisch {

TECB::TECB()
    : TLinkingChainingModel(u"ECB (with block padding)", u"native.ECB",
                            {afCryptographicallyWeak, afOpenSourceSoftware}, u"6.1",
                            u"Block_cipher_modes_of_operation#Electronic_codebook_.28ECB.29",
                            {chNoIV}) {}

TECBLink::TECBLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher)
    : TClonableChainLink(Key, IV, std::move(Cipher)) {}

void TECBLink::Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
    FCipher->EncryptBlockBytes(Plaintext.Memory(), Ciphertext.Memory());
}

void TECBLink::Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) {
    // Decryption names its destination first, Plaintext, and reads from Ciphertext, the reverse of
    // Encrypt_Block's argument order.
    FCipher->DecryptBlockBytes(Plaintext.Memory(), Ciphertext.Memory());
}

} // namespace zweifisch
