/*
 * Eight-bit cipher feedback: for each byte, the link encrypts the whole register into FTemp and
 * uses the first output byte as the pad. The resulting ciphertext byte is then shifted onto the
 * end of the register.
 */
#include "cryptography/CFB8Bit.h"

#include "utilities/StreamUtils.h"

#include <cstring>

namespace zweifisch {

TCFB_8Bit::TCFB_8Bit()
    : TLinkingChainingModel(u"CFB 8-bit", u"native.CFB-8bit", {afOpenSourceSoftware}, u"6.3",
                            u"Block_cipher_modes_of_operation#Cipher_feedback_.28CFB.29",
                            {chKeyStreaming, chByteWise}) {}

TCFB_8BitLink::TCFB_8BitLink(TSymetricKey* Key, const TMemoryStream& IV,
                             std::shared_ptr<IBlockCodec> Cipher)
    : TClonableChainLink(Key, IV, std::move(Cipher)),
      FBlockSize_Minus1(static_cast<std::size_t>(IV.Size()) - 1) {
    // FTemp is sized to the IV so that a full block can be encrypted into it; a 16-byte IV gives
    // FBlockSize_Minus1 = 15.
    FTemp.SetSize(IV.Size());
}

void TCFB_8BitLink::Burn() {
    TBlockChainLink::Burn();
    ZeroFillStream(FTemp);
}

void TCFB_8BitLink::Encrypt_Block(TMemoryStream& /*Plaintext*/, TMemoryStream& /*Ciphertext*/) {}

void TCFB_8BitLink::Decrypt_Block(TMemoryStream& /*Plaintext*/, TMemoryStream& /*Ciphertext*/) {}

std::uint8_t TCFB_8BitLink::NextPad() {
    // The block codec's encryption serves both directions.
    FCipher->EncryptBlockBytes(FCV.Memory(), FTemp.Memory());
    return FTemp.Memory()[0];
}

void TCFB_8BitLink::ShiftIn(std::uint8_t c) {
    std::uint8_t* reg = FCV.Memory();
    // memmove is used because source and target overlap: with a 16-byte register, bytes 1..15 move
    // to 0..14 and c lands at 15.
    std::memmove(reg, reg + 1, FBlockSize_Minus1);
    reg[FBlockSize_Minus1] = c;
}

void TCFB_8BitLink::Encrypt_8bit(std::uint8_t Plaintext, std::uint8_t& Ciphertext) {
    Ciphertext = NextPad() ^ Plaintext;
    ShiftIn(Ciphertext);
}

void TCFB_8BitLink::Decrypt_8bit(std::uint8_t& Plaintext, std::uint8_t Ciphertext) {
    Plaintext = NextPad() ^ Ciphertext;
    // Decryption also shifts in the ciphertext, so the registers on both sides stay equal.
    ShiftIn(Ciphertext);
}

} // namespace zweifisch
