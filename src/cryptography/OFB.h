#pragma once

#include "cryptography/ChainingModel.h"

// Output feedback "native.OFB": the link outputs O = E(CV) and sets CV := O; the
// adapter XORs O with the source block in both directions.
class TOFB : public TChainingModel {
public:
    TOFB();
    std::unique_ptr<TBlockChainLink>
    Chain_EncryptBlock(TSymetricKey& Key, const TMemoryStream& IV,
                       std::shared_ptr<IBlockCodec> Cipher) override;
    std::unique_ptr<TBlockChainLink>
    Chain_DecryptBlock(TSymetricKey& Key, const TMemoryStream& IV,
                       std::shared_ptr<IBlockCodec> Cipher) override;
};

class TOFBLink : public TBlockChainLink {
public:
    TOFBLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher);

    std::unique_ptr<TBlockChainLink> Clone() const override;
    void Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
    void Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
};
