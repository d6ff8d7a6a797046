#pragma once

#include "cryptography/ChainingModel.h"

namespace zweifisch {

class TPCBCLink : public TClonableChainLink<TPCBCLink> {
public:
    TPCBCLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher);

    void Burn() override;
    void Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
    void Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;

private:
    TMemoryStream FIncoming;
};

// Propagating cipher block chaining "native.PCBC": C = E(CV XOR P), then
// CV := P XOR C. The link keeps a copy of the incoming block for the next CV.
class TPCBC : public TLinkingChainingModel<TPCBCLink> {
public:
    TPCBC();
};

} // namespace zweifisch
