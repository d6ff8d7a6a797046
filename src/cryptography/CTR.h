#pragma once

#include "cryptography/ChainingModel.h"

namespace zweifisch {

class TCTRLink : public TClonableChainLink<TCTRLink> {
public:
    TCTRLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher);

    void Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
    void Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
};

// Counter mode "native.CTR": the link outputs O = E(CV), then counts the first
// 8 bytes of CV on as a little-endian 64-bit number; the adapter XORs O in.
class TCTR : public TLinkingChainingModel<TCTRLink> {
public:
    TCTR();
};

} // namespace zweifisch
