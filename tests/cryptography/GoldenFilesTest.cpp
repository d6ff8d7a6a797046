// Committed encrypted files (tests/data/golden, written by make_golden.sh with
// the command-line tool) must keep opening, and the program must keep writing
// them byte for byte: a change of the format cannot pass unnoticed. The
// independent implementation on nettle confirms each file, so that the
// golden files do not merely agree with whatever the program did then.
#include "cryptography/Codec.h"
#include "cryptography/CryptographicLibrary.h"
#include "operations/CodecSession.h"
#include "operations/DecryptedContentCheck.h"
#include "platform/MemoryStream.h"
#include "platform/TextEncoding.h"
#include "utilities/RandomStream.h"

#include "support/FormatReference.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace zweifisch {

namespace {

using reference::Bytes;

std::string GoldenPath(const std::string& name) {
    return std::string(ZWEIFISCH_TEST_DATA) + "/golden/" + name;
}

Bytes BytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// How the password becomes the cipher's seed.
enum class TSeedRule { OwnUtf16Bytes, Sha1OfAscii };

Bytes SeedOf(const std::u16string& password, TSeedRule rule) {
    if (rule == TSeedRule::OwnUtf16Bytes) {
        return reference::Utf16Seed(password);
    }
    Bytes ascii;
    for (const char16_t unit : password) {
        ascii.push_back(static_cast<std::uint8_t>(unit));
    }
    return reference::Sha1Seed(ascii);
}

// The nonce at the head of a file, and the random stream's seed that makes
// the program choose it again.
std::array<std::uint8_t, 8> NonceOf(const std::string& encrypted) {
    std::array<std::uint8_t, 8> nonce{};
    for (std::size_t i = 0; i < nonce.size() && i < encrypted.size(); ++i) {
        nonce[i] = static_cast<std::uint8_t>(encrypted[i]);
    }
    return nonce;
}

std::uint64_t RandomSeedFor(const std::array<std::uint8_t, 8>& nonce) {
    std::uint64_t seed = 0;
    for (std::size_t i = nonce.size(); i-- > 0;) {
        seed = (seed << 8) | nonce[i];
    }
    return seed;
}

struct TProgram {
    TCryptographicLibrary Library;
    TCodec Codec;

    explicit TProgram(const std::u16string& password) {
        Codec.SetCryptoLibrary(&Library);
        Codec.SetStreamCipherId(u"native.StreamToBlock");
        Codec.SetBlockCipherId(u"native.Twofish");
        Codec.SetChainModeId(u"native.CBC");
        Codec.Reset();
        Codec.SetPassword(password);
    }
};

// Input through a codec session shaped as given, from memory to memory.
std::string ThroughSession(TDirection direction, const std::u16string& password,
                           const std::string& input, const TPipelineShape& shape) {
    TCodecSession session(password);
    session.SetPipelineShape(shape);
    TMemoryStream source;
    source.WriteBuffer(input.data(), static_cast<std::int64_t>(input.size()));
    source.SetPosition(0);
    TMemoryStream output;
    session.Transform(direction, source, output);
    return {reinterpret_cast<const char*>(output.Memory()),
            static_cast<std::size_t>(output.Size())};
}

struct TGolden {
    const char* name;
    std::size_t plainSize;
    TSeedRule rule;
};

const TGolden GoldenFiles[] = {
    {"empty", 0, TSeedRule::OwnUtf16Bytes},
    {"1-byte", 1, TSeedRule::OwnUtf16Bytes},
    {"15-bytes", 15, TSeedRule::OwnUtf16Bytes},
    {"16-bytes", 16, TSeedRule::OwnUtf16Bytes},
    {"17-bytes", 17, TSeedRule::OwnUtf16Bytes},
    {"1025-bytes", 1025, TSeedRule::OwnUtf16Bytes},
    // 17 code units: one more than the cipher takes as its own seed.
    {"sha1-password", 100, TSeedRule::Sha1OfAscii},
    // 16 code units with umlauts and a sharp s: their UTF-16 bytes are the seed.
    {"umlaut-password", 48, TSeedRule::OwnUtf16Bytes},
};

} // namespace

TEST(GoldenFiles, OpenToTheirPlaintextAndAreWrittenAgainByteForByte) {
    ScratchFolder folder;
    for (const TGolden& golden : GoldenFiles) {
        SCOPED_TRACE(golden.name);
        const std::string base = GoldenPath(golden.name);
        const std::string plain = ReadFile(base + ".plain");
        const std::string encrypted = ReadFile(base + ".enc");
        const std::u16string password = FromUtf8(ReadFile(base + ".password"));
        ASSERT_EQ(plain.size(), golden.plainSize);
        ASSERT_EQ(encrypted.size(), plain.empty() ? 0 : plain.size() + 8);

        TProgram program(password);
        program.Codec.DecryptFile(Text(folder / "opened"), Text(base + ".enc"));
        EXPECT_EQ(ReadFile(folder / "opened"), plain);

        const std::array<std::uint8_t, 8> nonce = NonceOf(encrypted);
        TRandomStream::Instance().SetSeed(RandomSeedFor(nonce));
        program.Codec.EncryptFile(Text(base + ".plain"), Text(folder / "again"));
        EXPECT_EQ(ReadFile(folder / "again"), encrypted);

        const Bytes seed = SeedOf(password, golden.rule);
        EXPECT_EQ(reference::Decrypt(seed, BytesOf(encrypted)), BytesOf(plain));
        EXPECT_EQ(reference::Encrypt(seed, nonce, BytesOf(plain)), BytesOf(encrypted));
    }
}

// The session streams every file through the pipeline; with buffers of a few
// blocks, each golden file crosses buffer boundaries and still opens and is
// written again byte for byte, like through the codec.
TEST(GoldenFiles, PassThroughTheSessionWithSmallBuffers) {
    for (const TPipelineShape shape : {TPipelineShape{64, 2}, TPipelineShape{48, 3}}) {
        for (const TGolden& golden : GoldenFiles) {
            SCOPED_TRACE(testing::Message() << golden.name << ", " << shape.BufferBytes);
            const std::string base = GoldenPath(golden.name);
            const std::string plain = ReadFile(base + ".plain");
            const std::string encrypted = ReadFile(base + ".enc");
            const std::u16string password = FromUtf8(ReadFile(base + ".password"));
            EXPECT_EQ(ThroughSession(TDirection::Decrypt, password, encrypted, shape), plain);
            TRandomStream::Instance().SetSeed(RandomSeedFor(NonceOf(encrypted)));
            EXPECT_EQ(ThroughSession(TDirection::Encrypt, password, plain, shape), encrypted);
        }
    }
}

// A file larger than the pipeline's buffers, made here rather than committed:
// the session's bulk path writes what the independent implementation writes
// for the same nonce, and opens it again.
TEST(GoldenFiles, ALargeFileMatchesTheIndependentImplementation) {
    const std::size_t length = std::size_t{3} * 1024 * 1024 + 5;
    std::string plain(length, '\0');
    std::uint32_t state = 2463534242U; // xorshift32: the same bytes on every run
    for (char& byte : plain) {
        state ^= state << 13U;
        state ^= state >> 17U;
        state ^= state << 5U;
        byte = static_cast<char>(state & 0xFFU);
    }
    const std::u16string password = u"Großer Kennwort!"; // 16 units: its own seed
    const std::array<std::uint8_t, 8> nonce = {0x5A, 0x77, 0x65, 0x69, 0x66, 0x69, 0x73, 0x68};
    TRandomStream::Instance().SetSeed(RandomSeedFor(nonce));
    const std::string encrypted = ThroughSession(TDirection::Encrypt, password, plain, {});
    const Bytes seed = SeedOf(password, TSeedRule::OwnUtf16Bytes);
    ASSERT_EQ(encrypted.size(), length + 8);
    EXPECT_TRUE(BytesOf(encrypted) == reference::Encrypt(seed, nonce, BytesOf(plain)));
    EXPECT_TRUE(reference::Decrypt(seed, BytesOf(encrypted)) == BytesOf(plain));
    EXPECT_TRUE(ThroughSession(TDirection::Decrypt, password, encrypted, {}) == plain);
}

// What goes wrong when a golden file is damaged or opened with the wrong
// password, each case named by what the user gets.
TEST(GoldenFiles, DamageAndAWrongPasswordShowAsTheirOutcome) {
    // Cut by one byte, 1025 bytes lose their stolen block pair: the file
    // opens one byte shorter, whole but for its last block.
    const std::string plain = ReadFile(GoldenPath("1025-bytes.plain"));
    std::string cut = ReadFile(GoldenPath("1025-bytes.enc"));
    cut.pop_back();
    const std::u16string password = FromUtf8(ReadFile(GoldenPath("1025-bytes.password")));
    const std::string opened = ThroughSession(TDirection::Decrypt, password, cut, {64, 2});
    ASSERT_EQ(opened.size(), plain.size() - 1);
    EXPECT_EQ(opened.substr(0, 1008), plain.substr(0, 1008));
    EXPECT_NE(opened.substr(1008), plain.substr(1008, 16));

    // The right password gives text that the content check accepts as text;
    // a wrong one gives bytes it says are no text: the question before
    // writing.
    const std::string text = ReadFile(GoldenPath("umlaut-password.enc"));
    const auto* head = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::u16string right = FromUtf8(ReadFile(GoldenPath("umlaut-password.password")));
    EXPECT_EQ(JudgeDecryptedHead(u".txt", head, text.size(), true, right), TContentVerdict::cvFits);
    EXPECT_EQ(JudgeDecryptedHead(u".txt", head, text.size(), true, u"Grüße, Öl & Kase"),
              TContentVerdict::cvDoesNotFit);
}

TEST(GoldenFiles, PasswordsAreTheOnesTheirNamesPromise) {
    EXPECT_EQ(FromUtf8(ReadFile(GoldenPath("sha1-password.password"))).size(), 17U);
    const std::u16string umlauts = FromUtf8(ReadFile(GoldenPath("umlaut-password.password")));
    EXPECT_EQ(umlauts, u"Grüße, Öl & Käse");
}

} // namespace zweifisch
