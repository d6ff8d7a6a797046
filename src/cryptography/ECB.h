#pragma once

#include "cryptography/ChainingModel.h"

// Electronic codebook "native.ECB": C = E(P), no chaining value. It uses no IV,
// so the stream-to-block adapter pads it (0x80 then zeros) and writes no nonce.
class TECB : public TChainingModel {
public:
    TECB();
    std::unique_ptr<TBlockChainLink>
    Chain_EncryptBlock(TSymetricKey& Key, const TMemoryStream& IV,
                       std::shared_ptr<IBlockCodec> Cipher) override;
    std::unique_ptr<TBlockChainLink>
    Chain_DecryptBlock(TSymetricKey& Key, const TMemoryStream& IV,
                       std::shared_ptr<IBlockCodec> Cipher) override;
};

class TECBLink : public TBlockChainLink {
public:
    TECBLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher);

    std::unique_ptr<TBlockChainLink> Clone() const override;
    void Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
    void Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
};
