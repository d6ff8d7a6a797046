/*
 * Tests the Twofish cipher object through its public face: how it describes itself, how keys are
 * made from seed streams, saved, loaded and burnt, and how its block codec works on raw bytes and
 * on memory streams. Small helpers turn byte vectors into seed streams and make recognisable byte
 * runs. Each key the cipher makes is checked by comparing its schedule byte for byte with one that
 * ExpandKey builds straight from the padded key bytes. Keys come from GenerateKey or
 * TTwofishKey::GenerateFromSeed and are then handed to MakeBlockCodec.
 */
#include "ciphers/Twofish.h"

#include "TwofishVectors.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace zweifisch {

namespace {

// Wraps the bytes in a fresh memory stream; an empty vector gives an empty stream with no write at
// all.
std::unique_ptr<TMemoryStream> StreamOf(const std::vector<std::uint8_t>& bytes) {
    auto stream = std::make_unique<TMemoryStream>();
    if (!bytes.empty())
        stream->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return stream;
}

// Bytes 0xA0, 0xA1 and so on, so no byte is zero and none can pass for padding while n is at most
// 96; at i = 96 the cast wraps to 0x00.
std::vector<std::uint8_t> Counting(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
    return bytes;
}

// Compares every byte of both objects, so a difference anywhere in the schedule counts.
bool SameSchedule(const twofish::KeySchedule& a, const twofish::KeySchedule& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Expands the raw key bytes directly; this is the reference that the cipher's own keys must equal.
twofish::KeySchedule RawSchedule(std::vector<std::uint8_t> key) {
    twofish::KeySchedule schedule;
    twofish::ExpandKey(schedule, key.data(), key.size());
    return schedule;
}

TEST(TwoFish, DescribesItself) {
    TTwoFish cipher;
    EXPECT_EQ(cipher.DisplayName(), u"Twofish");
    EXPECT_EQ(cipher.ProgId(), u"native.Twofish");
    EXPECT_EQ(cipher.Features().Bits(), 0x0080);
    EXPECT_FALSE(cipher.DefinitionURL().empty());
    EXPECT_EQ(cipher.WikipediaReference(), u"Twofish");
    EXPECT_EQ(cipher.BlockSize(), 128);
    EXPECT_EQ(cipher.KeySize(), 256);
    EXPECT_EQ(cipher.SeedByteSize(), 32);
    EXPECT_EQ(cipher.ControlObject(), static_cast<IInterface*>(&cipher));
    // The declared seed range is 1 to 32 bytes, although SeedByteSize is 32 and shorter seeds are
    // padded.
    const auto range = DeclaredSeedRange(&cipher);
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(*range, (IntegerRange{1, 32}));
}

// The self-test triple is hexadecimal text; the bytes it denotes must be a
// true known answer for a 192-bit key.
TEST(TwoFish, SelfTestTripleIsAValidKnownAnswer) {
    TTwoFish cipher;
    const TBytes keyText = cipher.SelfTest_Key();
    const TBytes plainText = cipher.SelfTest_Plaintext();
    const TBytes cipherText = cipher.SelfTest_Ciphertext();
    // 48 hexadecimal characters are 24 bytes, a 192-bit key; 32 characters are one 16-byte block.
    ASSERT_EQ(keyText.size(), 48u);
    ASSERT_EQ(plainText.size(), 32u);
    ASSERT_EQ(cipherText.size(), 32u);
    const auto text = [](const TBytes& b) { return std::string(b.begin(), b.end()); };
    for (const auto& t : {keyText, plainText, cipherText})
        EXPECT_EQ(text(t).find_first_not_of("0123456789ABCDEF"), std::string::npos);

    auto seed = StreamOf(FromHex(text(keyText)));
    auto key = cipher.GenerateKey(*seed);
    auto codec = cipher.MakeBlockCodec(*key);
    const auto plain = FromHex(text(plainText));
    std::uint8_t out[16];
    codec->EncryptBlockBytes(plain.data(), out);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 16), FromHex(text(cipherText)));
}

// Seeds of every length class give the key that the padding rule names.
TEST(TwoFish, SeedLengthsMapToPaddedKeys) {
    struct Case {
        std::size_t seedBytes;
        std::size_t keyBytes;
    };
    // Up to 16 seed bytes give a 16-byte key, 17 to 24 give 24, and anything longer gives 32 with
    // the rest dropped.
    const Case cases[] = {{0, 16},  {1, 16},  {2, 16},  {16, 16}, {17, 24}, {20, 24},
                          {24, 24}, {25, 32}, {32, 32}, {40, 32}, {100, 32}};
    for (const Case& c : cases) {
        const auto seedBytes = Counting(c.seedBytes);
        auto seed = StreamOf(seedBytes);
        const auto key = TTwofishKey::GenerateFromSeed(*seed);
        std::vector<std::uint8_t> padded(c.keyBytes, 0);
        // The expected key is the seed copied into zeros and cut at the key length: a 20-byte seed
        // gives those 20 bytes and then 4 zeros.
        std::copy_n(seedBytes.begin(), std::min(c.seedBytes, c.keyBytes), padded.begin());
        EXPECT_TRUE(SameSchedule(key->Schedule(), RawSchedule(padded)))
            << c.seedBytes << "-byte seed";
        // The seed is kept whole even past the key length, so a 100-byte seed stays 100 bytes.
        EXPECT_EQ(key->Seed().size(), c.seedBytes);
    }
}

TEST(TwoFish, EmptySeedIsTheAllZero128BitKey) {
    TMemoryStream empty;
    TTwoFish cipher;
    auto key = cipher.GenerateKey(empty);
    auto codec = cipher.MakeBlockCodec(*key);
    std::uint8_t block[16] = {};
    codec->EncryptBlockBytes(block, block);
    EXPECT_EQ(std::vector<std::uint8_t>(block, block + 16),
              FromHex("9F589F5CF6122C32B6BFEC2F2AE8C35A"));
}

TEST(TwoFish, SaveWritesTheWholeSeedAndLoadRoundTrips) {
    const auto seedBytes = Counting(40);
    auto seed = StreamOf(seedBytes);
    TTwoFish cipher;
    auto key = cipher.GenerateKey(*seed);

    TMemoryStream store;
    store.WriteBuffer("xy", 2); // saving writes at the current position
    key->SaveToStream(store);
    // The 2 prefix bytes plus all 40 seed bytes, not only the 32 that the key uses.
    ASSERT_EQ(store.Size(), 42);
    EXPECT_EQ(std::memcmp(store.Memory() + 2, seedBytes.data(), 40), 0);

    auto saved = StreamOf(seedBytes);
    saved->SetPosition(17); // loading reads from the first byte regardless
    auto loaded = cipher.LoadKeyFromStream(*saved);
    EXPECT_TRUE(SameSchedule(dynamic_cast<TTwofishKey&>(*loaded).Schedule(),
                             dynamic_cast<TTwofishKey&>(*key).Schedule()));
}

TEST(TwoFish, BurnZeroesEverything) {
    auto seed = StreamOf(Counting(24));
    auto key = TTwofishKey::GenerateFromSeed(*seed);
    key->Burn();
    EXPECT_TRUE(key->Seed().empty());
    twofish::KeySchedule zero;
    std::memset(&zero, 0, sizeof zero);
    EXPECT_TRUE(SameSchedule(key->Schedule(), zero));
}

TEST(TwoFish, BlockCodecRefusesForeignKeys) {
    // A key of some type other than TTwofishKey, which MakeBlockCodec must reject by throwing.
    struct OtherKey : TSymetricKey {
        void SaveToStream(TStream&) override {}
        void Burn() override {}
    } other;
    TTwoFish cipher;
    EXPECT_THROW(cipher.MakeBlockCodec(other), Exception);
}

// The codec transforms the start of memory streams and leaves their
// positions and sizes alone.
TEST(TwoFish, BlockCodecWorksOnStreamMemory) {
    const auto vectors = LoadTwofishVectors();
    TTwoFish cipher;
    // Every 37th vector (indices 0, 37, 74 and so on) keeps the loop short.
    for (std::size_t i = 0; i < vectors.size(); i += 37) {
        const auto& v = vectors[i];
        auto seed = StreamOf(v.key);
        auto key = cipher.GenerateKey(*seed);
        auto codec = cipher.MakeBlockCodec(*key);
        auto plainStream = StreamOf(v.plaintext);
        TMemoryStream& plain = *plainStream;
        // Four more bytes give a 20-byte stream; only its first 16 are the block.
        plain.WriteBuffer("tail", 4);
        TMemoryStream out;
        // A size of 20 and a position of 3 show that the codec writes at the start of memory and
        // changes neither value.
        out.SetSize(20);
        out.SetPosition(3);
        codec->Encrypt_Block(plain, out);
        EXPECT_EQ(std::vector<std::uint8_t>(out.Memory(), out.Memory() + 16), v.ciphertext);
        EXPECT_EQ(out.Size(), 20);
        EXPECT_EQ(out.Position(), 3);
        EXPECT_EQ(plain.Position(), 20);
        TMemoryStream back;
        back.SetSize(16);
        // Decrypt_Block takes the destination first and the source second, the reverse of how
        // Encrypt_Block is called above.
        codec->Decrypt_Block(back, out);
        EXPECT_EQ(std::vector<std::uint8_t>(back.Memory(), back.Memory() + 16), v.plaintext);
    }
}

} // namespace

} // namespace zweifisch
