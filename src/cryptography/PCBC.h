#pragma once

#include "cryptography/ChainingModel.h"

// Propagating cipher block chaining "native.PCBC": C = E(CV XOR P), then
// CV := P XOR C. The link keeps a copy of the incoming block for the next CV.
class TPCBC : public TChainingModel {
public:
    TPCBC();
    std::unique_ptr<TBlockChainLink>
    Chain_EncryptBlock(TSymetricKey& Key, const TMemoryStream& IV,
                       std::shared_ptr<IBlockCodec> Cipher) override;
    std::unique_ptr<TBlockChainLink>
    Chain_DecryptBlock(TSymetricKey& Key, const TMemoryStream& IV,
                       std::shared_ptr<IBlockCodec> Cipher) override;
};

class TPCBCLink : public TBlockChainLink {
public:
    TPCBCLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher);

    void Burn() override;
    std::unique_ptr<TBlockChainLink> Clone() const override;
    void Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
    void Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;

private:
    TMemoryStream FIncoming;
};
