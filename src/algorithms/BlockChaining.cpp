/*
 * Implements the part every chain link shares: construction and Reset copy an IV into the owned
 * chaining value, Burn wipes it and drops the key, and the byte-wise transforms pass each byte
 * through unchanged.
 */
#include "algorithms/BlockChaining.h"

#include "platform/Wipe.h"

#include <cstring>
#include <utility>

namespace zweifisch {

namespace {

// Target ends with exactly the source's size and position; the copy is skipped for an empty
// source.
void CopyInto(TMemoryStream& target, const TMemoryStream& source) {
    target.SetSize(source.Size());
    if (source.Size() > 0) {
        std::memcpy(target.Memory(), source.Memory(), static_cast<std::size_t>(source.Size()));
    }
    target.SetPosition(source.Position());
}

} // namespace

TBlockChainLink::TBlockChainLink(TSymetricKey* Key, const TMemoryStream& IV,
                                 std::shared_ptr<IBlockCodec> Cipher)
    : FKey(Key), FCipher(std::move(Cipher)) {
    CopyInto(FCV, IV);
}

void TBlockChainLink::Burn() {
    // Zeroes while the bytes still lie within the stream's size, before SetSize(0) empties it.
    SecureZero(FCV.Memory(), static_cast<std::size_t>(FCV.Size()));
    FCV.SetSize(0);
    FKey = nullptr;
}

void TBlockChainLink::Reset(const TMemoryStream& IV) {
    CopyInto(FCV, IV);
}

void TBlockChainLink::Encrypt_8bit(std::uint8_t Plaintext, std::uint8_t& Ciphertext) {
    Ciphertext = Plaintext;
}

void TBlockChainLink::Decrypt_8bit(std::uint8_t& Plaintext, std::uint8_t Ciphertext) {
    Plaintext = Ciphertext;
}

} // namespace zweifisch
