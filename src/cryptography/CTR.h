#pragma once

#include "cryptography/ChainingModel.h"

// Counter mode "native.CTR": the link outputs O = E(CV), then counts the first
// 8 bytes of CV on as a little-endian 64-bit number; the adapter XORs O in.
class TCTR : public TChainingModel {
public:
    TCTR();
    std::unique_ptr<TBlockChainLink>
    Chain_EncryptBlock(TSymetricKey& Key, const TMemoryStream& IV,
                       std::shared_ptr<IBlockCodec> Cipher) override;
    std::unique_ptr<TBlockChainLink>
    Chain_DecryptBlock(TSymetricKey& Key, const TMemoryStream& IV,
                       std::shared_ptr<IBlockCodec> Cipher) override;
};

class TCTRLink : public TBlockChainLink {
public:
    TCTRLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher);

    std::unique_ptr<TBlockChainLink> Clone() const override;
    void Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
    void Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
};
