/*
 * Builds Twofish key objects from a stream seed and gives the framework the cipher's names, key
 * factories, codec and known-answer test. A key reads its whole seed and expands at most the first
 * 32 bytes into a schedule held in locked memory. It keeps the seed so that it can be saved, and
 * codecs borrow the schedule. Burn and the destructor wipe both.
 */
#include "ciphers/Twofish.h"

#include "platform/Exception.h"
#include "platform/Wipe.h"

#include <algorithm>
#include <string_view>

namespace zweifisch {

namespace {

TBytes AsciiBytes(std::string_view text) {
    return TBytes(text.begin(), text.end());
}

} // namespace

TTwofishKey::TTwofishKey(TStream& Seed) {
    const std::int64_t size = Seed.Size();
    Seed.SetPosition(0);
    FKeySeed.resize(static_cast<std::size_t>(size));
    if (size > 0) {
        // ReadBuffer is called only for a non-empty seed.
        Seed.ReadBuffer(FKeySeed.data(), size);
    }

    twofish::CheckPreComp();
    const std::size_t used = std::min<std::size_t>(FKeySeed.size(), 32);
    // Rounds up to the next key size, and the rest of key stays zero. A 20-byte seed gives 24 key
    // bytes, the last 4 of them zero. A 40-byte seed uses only its first 32.
    const std::size_t keyBytes = used <= 16 ? 16 : used <= 24 ? 24 : 32;
    std::uint8_t key[32] = {};
    std::copy_n(FKeySeed.begin(), used, key);
    // The schedule is the key itself in another form: kept out of swap.
    LockSecretMemory(&FSchedule, sizeof FSchedule);
    twofish::ExpandKey(FSchedule, key, keyBytes);
    // The stack copy of the key is wiped as soon as the schedule holds it.
    SecureZero(key, sizeof key);
}

std::unique_ptr<TTwofishKey> TTwofishKey::GenerateFromSeed(TStream& Seed) {
    return std::unique_ptr<TTwofishKey>(new TTwofishKey(Seed));
}

std::unique_ptr<TTwofishKey> TTwofishKey::LoadFromStream(TStream& Store) {
    // The stored form is the seed itself, so loading is regenerating.
    return GenerateFromSeed(Store);
}

TTwofishKey::~TTwofishKey() {
    TTwofishKey::Burn();
    // Wiping comes first, so the schedule is zeroed while its pages are still locked.
    UnlockSecretMemory(&FSchedule, sizeof FSchedule);
}

void TTwofishKey::SaveToStream(TStream& Stream) {
    Stream.WriteBuffer(FKeySeed.data(), static_cast<std::int64_t>(FKeySeed.size()));
}

void TTwofishKey::Burn() {
    SecureZero(FKeySeed.data(), FKeySeed.size());
    FKeySeed.clear();
    FKeySeed.shrink_to_fit();
    twofish::Burn(FSchedule);
}

std::u16string TTwoFish::DisplayName() const {
    return u"Twofish";
}

std::u16string TTwoFish::ProgId() const {
    return u"native.Twofish";
}

TAlgorithmicFeatureSet TTwoFish::Features() const {
    return {afOpenSourceSoftware};
}

std::u16string TTwoFish::DefinitionURL() const {
    return u"https://www.schneier.com/academic/archives/1998/06/twofish_a_128-bit_bl.html";
}

std::u16string TTwoFish::WikipediaReference() const {
    return u"Twofish";
}

std::unique_ptr<TSymetricKey> TTwoFish::GenerateKey(TStream& Seed) {
    return TTwofishKey::GenerateFromSeed(Seed);
}

std::unique_ptr<TSymetricKey> TTwoFish::LoadKeyFromStream(TStream& Store) {
    return TTwofishKey::LoadFromStream(Store);
}

std::shared_ptr<IBlockCodec> TTwoFish::MakeBlockCodec(TSymetricKey& Key) {
    auto* key = dynamic_cast<TTwofishKey*>(&Key);
    if (key == nullptr) {
        RaiseInvalidCast();
    }
    twofish::CheckPreComp();
    // The codec keeps a reference to the key, not a copy.
    return std::make_shared<TTwofishBlockCodec>(this, *key);
}

// A published known answer for a 192-bit key, as the characters of its
// hexadecimal text.
TBytes TTwoFish::SelfTest_Key() const {
    return AsciiBytes("0123456789ABCDEFFEDCBA98765432100011223344556677");
}

TBytes TTwoFish::SelfTest_Plaintext() const {
    // 32 hex characters: one 16-byte block.
    return AsciiBytes("00000000000000000000000000000000");
}

TBytes TTwoFish::SelfTest_Ciphertext() const {
    return AsciiBytes("CFD1D2E5A9BE9CDF501F13B892BD2248");
}

} // namespace zweifisch
