#pragma once

#include "cryptography/ChainingModel.h"

// Full-block cipher feedback "native.CFB": C = E(CV) XOR P, then CV := C. A
// partial last block needs no stealing: only its bytes are written.
class TCFB : public TChainingModel {
public:
    TCFB();
    std::unique_ptr<TBlockChainLink>
    Chain_EncryptBlock(TSymetricKey& Key, const TMemoryStream& IV,
                       std::shared_ptr<IBlockCodec> Cipher) override;
    std::unique_ptr<TBlockChainLink>
    Chain_DecryptBlock(TSymetricKey& Key, const TMemoryStream& IV,
                       std::shared_ptr<IBlockCodec> Cipher) override;
};

class TCFBLink : public TBlockChainLink {
public:
    TCFBLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher);

    std::unique_ptr<TBlockChainLink> Clone() const override;
    void Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
    void Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
};
