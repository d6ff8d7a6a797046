#pragma once

#include "algorithms/BulkBlocks.h"
#include "cryptography/ChainingModel.h"

namespace zweifisch {

// Cipher block chaining "native.CBC": C_i = E(C_(i-1) XOR P_i), C_0 = IV.
class TCBC : public TChainingModel {
public:
    TCBC();
    std::unique_ptr<TBlockChainLink>
    Chain_EncryptBlock(TSymetricKey& Key, const TMemoryStream& IV,
                       std::shared_ptr<IBlockCodec> Cipher) override;
    std::unique_ptr<TBlockChainLink>
    Chain_DecryptBlock(TSymetricKey& Key, const TMemoryStream& IV,
                       std::shared_ptr<IBlockCodec> Cipher) override;
};

// The chaining value is the IV at first, then the last ciphertext block.
// Links made for decryption keep the incoming block in FNextCV while it is
// decrypted. Runs of blocks go to the block codec's own CBC routine when it
// has one.
class TCBCLink : public TBlockChainLink, public IBulkChainLink {
public:
    TCBCLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher,
             bool Decrypting);

    void Burn() override;
    std::unique_ptr<TBlockChainLink> Clone() const override;
    void Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
    void Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;

    void Encrypt_Blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) override;
    void Decrypt_Blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) override;

    bool HasNextCV() const { return FNextCV != nullptr; }

private:
    std::unique_ptr<TMemoryStream> FNextCV;
    IBlockCodecCbc* FFast;
};

} // namespace zweifisch
