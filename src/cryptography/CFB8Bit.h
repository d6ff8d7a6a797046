#pragma once

#include "cryptography/ChainingModel.h"

namespace zweifisch {

// The chaining value is a shift register: each byte moves it left by one
// byte and appends that byte's ciphertext.
class TCFB_8BitLink : public TClonableChainLink<TCFB_8BitLink> {
public:
    TCFB_8BitLink(TSymetricKey* Key, const TMemoryStream& IV, std::shared_ptr<IBlockCodec> Cipher);

    void Burn() override;
    // Whole blocks are never sent through this mode.
    void Encrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
    void Decrypt_Block(TMemoryStream& Plaintext, TMemoryStream& Ciphertext) override;
    void Encrypt_8bit(std::uint8_t Plaintext, std::uint8_t& Ciphertext) override;
    void Decrypt_8bit(std::uint8_t& Plaintext, std::uint8_t Ciphertext) override;

private:
    // First byte of the encrypted register; then the register takes in c.
    std::uint8_t NextPad();
    void ShiftIn(std::uint8_t c);

    TMemoryStream FTemp;
    std::size_t FBlockSize_Minus1;
};

// 8-bit cipher feedback "native.CFB-8bit" (NIST SP 800-38A CFB with an 8-bit
// segment). The stream-to-block adapter uses it for messages shorter than one
// block. One block encryption per byte.
class TCFB_8Bit : public TLinkingChainingModel<TCFB_8BitLink> {
public:
    TCFB_8Bit();
};

} // namespace zweifisch
