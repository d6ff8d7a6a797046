#pragma once

#include "cryptography/ChainingModel.h"

namespace zweifisch {

class TOFBLink : public TClonableChainLink<TOFBLink> {
public:
    TOFBLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher);

    void Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
    void Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
};

// Output feedback "native.OFB": the link outputs O = E(CV) and sets CV := O; the
// adapter XORs O with the source block in both directions.
class TOFB : public TLinkingChainingModel<TOFBLink> {
public:
    TOFB();
};

} // namespace zweifisch
