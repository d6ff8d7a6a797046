#pragma once

#include "cryptography/ChainingModel.h"

namespace zweifisch {

class TECBLink : public TClonableChainLink<TECBLink> {
public:
    TECBLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher);

    void Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
    void Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
};

// Electronic codebook "native.ECB": C = E(P), no chaining value. It uses no IV,
// so the stream-to-block adapter pads it (0x80 then zeros) and writes no nonce.
class TECB : public TLinkingChainingModel<TECBLink> {
public:
    TECB();
};

} // namespace zweifisch
