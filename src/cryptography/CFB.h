#pragma once

#include "cryptography/ChainingModel.h"

namespace zweifisch {

class TCFBLink : public TClonableChainLink<TCFBLink> {
public:
    TCFBLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher);

    void Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
    void Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
};

// Full-block cipher feedback "native.CFB": C = E(CV) XOR P, then CV := C. A
// partial last block needs no stealing: only its bytes are written.
class TCFB : public TLinkingChainingModel<TCFBLink> {
public:
    TCFB();
};

} // namespace zweifisch
