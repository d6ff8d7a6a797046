#include "cryptography/SimpleCodec.h"

#include "FakeAlgorithms.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/MemoryStream.h"
#include "support/Errors.h"
#include "support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

namespace zweifisch {

namespace {

using testing::ElementsAre;

// An engine with the XOR stand-in as block adapter, bound to a fake block
// cipher (seed range 1 to 32, keys that keep their seed) and a fake mode.
struct EngineWithFakes {
    // Shared with the adapter, which records every piece it is fed and each closing call; the
    // tests read it back.
    std::shared_ptr<fakes::TFeedLog> log = std::make_shared<fakes::TFeedLog>();
    std::shared_ptr<fakes::TFakeStreamCipher> adapter = fakes::FakeAdapter(log);
    TSimpleCodec codec;

    EngineWithFakes() {
        codec.SetStreamCipher(adapter);
        codec.SetBlockCipher(fakes::FakeTwofish());
        codec.SetChainMode(fakes::FakeCbc());
    }
    // Returns the key's stored bytes; with the fake cipher these are the seed Init derived from
    // the password.
    TBytes Seed() {
        TMemoryStream store;
        codec.SaveKeyToStream(&store);
        return fakes::ReadAll(store);
    }
};

// Test input whose bytes count up from 1, so a lost or misordered chunk changes the content.
std::string Pattern(std::size_t n) {
    std::string s(n, '\0');
    std::iota(s.begin(), s.end(), '\x01');
    return s;
}

TMemoryStream StreamOf(const std::string& bytes) {
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    // Rewound so the codec reads from the first byte.
    s.SetPosition(0);
    return s;
}

std::string Contents(TMemoryStream& s) {
    // Copies the whole buffer whatever the stream position is.
    return {reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size())};
}

TEST(SimpleCodec, ShortPasswordsAreTheirOwnLittleEndianSeed) {
    EngineWithFakes e;
    e.codec.Init(u"abc", TEncoding::ANSI());
    EXPECT_EQ(e.codec.GetMode(), cmIdle);
    // Six bytes, inside the fake's 1..32 range: each UTF-16 unit is stored low byte first, even
    // though ANSI was chosen.
    EXPECT_THAT(e.Seed(), ElementsAre('a', 0, 'b', 0, 'c', 0));
}

TEST(SimpleCodec, HashedSeedIsCutOrRepeatedToTheDeclaredRange) {
    // A block cipher that declares 1..32 gets the 20-byte digest as it is;
    // what matters here is the spreading rule on other ranges.
    const std::u16string password = u"a password longer than sixteen";
    EngineWithFakes wide;
    wide.codec.Init(password, TEncoding::UTF8());
    // The wide engine's seed is the digest itself, 20 bytes, and serves as the reference for the
    // other ranges.
    const TBytes digest = wide.Seed();
    ASSERT_EQ(digest.size(), 20U);

    // Worked cases: 1..8 cuts the digest to its first 8 bytes; 48..56 repeats it up to the low
    // end, 48 bytes, the digest twice plus 8; 25..25 gives 20 bytes plus the first 5 again.
    for (const auto& [lo, hi, expectedLen] :
         {std::tuple{1, 8, 8}, std::tuple{48, 56, 48}, std::tuple{25, 25, 25}}) {
        EngineWithFakes e;
        e.codec.SetBlockCipher(std::make_shared<fakes::TFakeBlockCipher>(
            fakes::Named{u"R", u"r", {}}, 128, 256, IntegerRange{lo, hi}));
        e.codec.Init(password, TEncoding::UTF8());
        const TBytes seed = e.Seed();
        ASSERT_EQ(seed.size(), static_cast<std::size_t>(expectedLen));
        for (std::size_t i = 0; i < seed.size(); ++i) {
            // Byte i must equal digest byte i mod 20, which covers both cutting and repeating.
            EXPECT_EQ(seed[i], digest[i % digest.size()]) << "byte " << i;
        }
    }
}

TEST(SimpleCodec, EmptyPasswordIsRefusedAndChangesNothing) {
    EngineWithFakes e;
    e.codec.Init(u"first", TEncoding::ANSI());
    TSymetricKey* key = e.codec.GetKey();
    EXPECT_EQ(MessageOf([&] { e.codec.Init(u"", TEncoding::ANSI()); }),
              "TSimpleCodec.Init - No password.");
    // The failed Init leaves the earlier key object in place rather than burning it.
    EXPECT_EQ(e.codec.GetKey(), key);
    EXPECT_EQ(e.codec.GetMode(), cmIdle);
}

TEST(SimpleCodec, RefusalsInTheWrongState) {
    TSimpleCodec fresh;
    TMemoryStream out;
    const char byte = 'x';
    // Before any Init the codec is uninitialized, so every start, end and reset call is refused.
    EXPECT_EQ(MessageOf([&] { fresh.Reset(); }), "TSimpleCodec.Init - Reset when not intialized.");
    EXPECT_EQ(MessageOf([&] { fresh.Begin_EncryptMemory(out); }),
              "TSimpleCodec.Begin_EncryptMemory - Wrong mode.");
    EXPECT_EQ(MessageOf([&] { fresh.Begin_DecryptMemory(out); }),
              "TSimpleCodec.Begin_DecryptMemory - Wrong mode.");
    EXPECT_EQ(MessageOf([&] { fresh.End_EncryptMemory(); }),
              "TSimpleCodec.End_EncryptMemory - Wrong mode.");

    EngineWithFakes e;
    e.codec.Init(u"pw", TEncoding::ANSI());
    EXPECT_EQ(MessageOf([&] { e.codec.EncryptMemory(&byte, 1); }),
              "TSimpleCodec.EncryptMemory - Wrong mode.");
    EXPECT_EQ(MessageOf([&] { e.codec.DecryptMemory(&byte, 1); }),
              "TSimpleCodec.DecryptMemory - Wrong mode.");
    // Ending encryption while idle is accepted and throws nothing.
    EXPECT_EQ(MessageOf([&] { e.codec.End_EncryptMemory(); }), "(no error)") << "idle: nothing";

    e.codec.Begin_EncryptMemory(out);
    EXPECT_EQ(MessageOf([&] { e.codec.End_DecryptMemory(); }),
              "TSimpleCodec.End_DecryptMemory - Wrong mode.");
    // While a message is open, changing the algorithms or the asymmetric key size is refused.
    EXPECT_EQ(MessageOf([&] { e.codec.SetChainMode(nullptr); }),
              "TSimpleCodec.Init - Cannot set Cipher whilst enc/decrypting.");
    EXPECT_EQ(MessageOf([&] { e.codec.SetAsymetricKeySizeInBits(2048); }),
              "TSimpleCodec.AsymetricKeySizeInBits - Cannot set parameter whilst enc/decrypting.");
    // Reset closes the open message but keeps the key.
    e.codec.Reset();
    EXPECT_EQ(e.codec.GetMode(), cmIdle);
    EXPECT_NE(e.codec.GetKey(), nullptr) << "Reset keeps the key";
}

TEST(SimpleCodec, AlgorithmsNotSetWhenTheSelectionIsIncompleteOrUnusable) {
    const auto draft = std::make_shared<fakes::TFakeChainMode>(
        fakes::Named{u"Draft", u"x.Draft", {afNotImplementedYet}});
    struct Case {
        bool withBlock;
        std::shared_ptr<IBlockChainingModel> chain;
    };
    // Both cases keep the block cipher: one lacks a chain mode, the other has a mode flagged as
    // not implemented; Init still succeeds and only the Begin calls refuse.
    for (const Case& k : {Case{true, nullptr}, Case{true, draft}}) {
        EngineWithFakes e;
        e.codec.SetBlockCipher(k.withBlock ? fakes::FakeTwofish() : nullptr);
        e.codec.SetChainMode(k.chain);
        e.codec.Init(u"pw", TEncoding::ANSI());
        TMemoryStream out;
        EXPECT_EQ(MessageOf([&] { e.codec.Begin_EncryptMemory(out); }),
                  "TSimpleCodec.Begin_EncryptMemory - Algorithms not set.");
        EXPECT_EQ(MessageOf([&] { e.codec.Begin_DecryptMemory(out); }),
                  "TSimpleCodec.Begin_DecryptMemory - Algorithms not set.");
    }
}

TEST(SimpleCodec, NewSelectionWhileIdleBurnsTheKey) {
    EngineWithFakes e;
    e.codec.Init(u"pw", TEncoding::ANSI());
    // Setting the very same chain mode object is recognised and keeps the key; the fresh object
    // below counts as a new selection.
    e.codec.SetChainMode(e.codec.GetChainMode()); // the same: nothing happens
    EXPECT_EQ(e.codec.GetMode(), cmIdle);
    e.codec.SetChainMode(fakes::FakeCbc());
    // A new selection drops the key, so Init must be called again before use.
    EXPECT_EQ(e.codec.GetMode(), cmUnitialized);
    EXPECT_EQ(e.codec.GetKey(), nullptr);
}

TEST(SimpleCodec, StreamsGoInChunksOf1024WithAProgressStepPerChunkAndOneAtTheEnd) {
    struct Case {
        std::size_t size;
        std::vector<std::int64_t> pieces;
        std::vector<std::int64_t> progress;
    };
    // Worked case: 1025 bytes give pieces of 1024 and 1, progress after each chunk (1024, 1025)
    // and once more at the end (1025); empty input gives no piece but still one final progress of
    // 0.
    const Case cases[] = {
        {0, {}, {0}},
        {1, {1}, {1, 1}},
        {1023, {1023}, {1023, 1023}},
        {1024, {1024}, {1024, 1024}},
        {1025, {1024, 1}, {1024, 1025, 1025}},
        {3000, {1024, 1024, 952}, {1024, 2048, 3000, 3000}},
    };
    for (const Case& k : cases) {
        EngineWithFakes e;
        std::vector<std::int64_t> progress;
        e.codec.SetOnProgress([&](IInterface* sender, std::int64_t count) {
            // The sender must be the codec seen through ICodec; the double cast makes the pointer
            // comparison honour the base class offset.
            EXPECT_EQ(sender, static_cast<IInterface*>(static_cast<ICodec*>(&e.codec)));
            progress.push_back(count);
            return true;
        });
        e.codec.Init(u"pw", TEncoding::ANSI());
        const std::string plain = Pattern(k.size);
        TMemoryStream in = StreamOf(plain);
        TMemoryStream out;
        e.codec.EncryptStream(in, out);
        EXPECT_EQ(e.log->pieces, k.pieces) << k.size;
        EXPECT_EQ(progress, k.progress) << k.size;
        EXPECT_EQ(e.log->ends, 1);
        EXPECT_EQ(e.codec.GetMode(), cmIdle);

        TMemoryStream back;
        // Encryption appended one closing byte; trimming it leaves exactly the enciphered pieces
        // to decrypt.
        out.SetSize(out.Size() - 1); // the stand-in's closing byte
        // DecryptStream takes the plain target first and the cipher source second.
        e.codec.DecryptStream(back, out);
        EXPECT_EQ(Contents(back), plain + "\xEE") << "the stand-in closes with 0xEE";
    }
}

TEST(SimpleCodec, MemoryIsCutInto1024BytePiecesWithProgressWhileInputRemains) {
    EngineWithFakes e;
    std::vector<std::int64_t> progress;
    e.codec.SetOnProgress([&](IInterface*, std::int64_t count) {
        progress.push_back(count);
        return true;
    });
    e.codec.Init(u"pw", TEncoding::ANSI());
    TMemoryStream out;
    const std::string plain = Pattern(2500);
    e.codec.Begin_EncryptMemory(out);
    // One call with 2500 bytes is split into 1024, 1024 and 452; progress fires only while input
    // remains after a piece, so not after the 452.
    e.codec.EncryptMemory(plain.data(), static_cast<int>(plain.size()));
    EXPECT_THAT(e.log->pieces, ElementsAre(1024, 1024, 452));
    EXPECT_THAT(progress, ElementsAre(1024, 2048));
    // The end call reports the total, 2500, and adds the closing byte, giving 2501 bytes out.
    e.codec.End_EncryptMemory();
    EXPECT_THAT(progress, ElementsAre(1024, 2048, 2500));
    EXPECT_EQ(out.Size(), 2501);
}

TEST(SimpleCodec, AbortStopsAfterTheCurrentChunkWithoutTheClosingPartAndKeepsTheKey) {
    EngineWithFakes e;
    int calls = 0;
    // Returns true on the first call and false on the second, so the codec stops after the second
    // 1024-byte chunk.
    e.codec.SetOnProgress([&](IInterface*, std::int64_t) { return ++calls < 2; });
    e.codec.Init(u"pw", TEncoding::ANSI());
    TSymetricKey* key = e.codec.GetKey();
    TMemoryStream in = StreamOf(Pattern(5000));
    TMemoryStream out;
    e.codec.EncryptStream(in, out);
    EXPECT_THAT(e.log->pieces, ElementsAre(1024, 1024));
    EXPECT_EQ(e.log->ends, 0);
    EXPECT_EQ(out.Size(), 2048) << "no closing byte";
    EXPECT_EQ(e.codec.GetMode(), cmIdle);
    // Aborting returns to idle and keeps the key, so the next message needs no new Init.
    EXPECT_EQ(e.codec.GetKey(), key);
    EXPECT_TRUE(e.codec.GetAborted());

    // The next message starts afresh.
    e.codec.SetOnProgress(nullptr);
    TMemoryStream again;
    in.SetPosition(0);
    // The aborted flag clears with the new message, which runs in full: 5000 bytes plus the
    // closing byte.
    e.codec.EncryptStream(in, again);
    EXPECT_EQ(again.Size(), 5001);
    EXPECT_FALSE(e.codec.GetAborted());
}

TEST(SimpleCodec, TextsRoundTripThroughBase64) {
    EngineWithFakes e;
    e.codec.Init(u"pw", TEncoding::ANSI());
    std::u16string base64;
    e.codec.EncryptString(u"Grüße", base64, TEncoding::UTF8());
    // 7 UTF-8 bytes and the stand-in's closing byte: 8 bytes, 12 characters.
    EXPECT_EQ(base64.size(), 12U);
    // Eight bytes are two full 3-byte groups and two left over: 4 + 4 + 4 characters, the last
    // group ending in one '=' pad.
    EXPECT_EQ(base64.substr(11), u"=");

    std::u16string plain = u"unchanged";
    // The output parameter's old text is replaced; if it were appended to, the first five
    // characters would still read "uncha".
    e.codec.DecryptString(plain, base64, TEncoding::UTF8());
    // The XOR stand-in turns its closing byte into one more character.
    EXPECT_EQ(plain.substr(0, 5), u"Grüße");
}

TEST(SimpleCodec, FileNamesMustNotBeEmptyInEitherDirection) {
    ScratchFolder folder;
    const std::u16string existing = Text(folder / "existing");
    WriteFile(folder / "existing", "precious");
    struct Case {
        TCodecDirection direction;
        std::u16string plain;
        std::u16string cipher;
        const char* message;
    };
    // Each case leaves exactly one name empty; the other names a real file that must survive.
    const Case cases[] = {
        {TCodecDirection::Encrypt, u"", existing,
         "TSimpleCodec.EncryptFile - plaintext filename parameter was empty."},
        {TCodecDirection::Encrypt, existing, u"",
         "TSimpleCodec.EncryptFile - ciphertext filename parameter was empty."},
        {TCodecDirection::Decrypt, u"", existing,
         "TSimpleCodec.DecryptFile - plaintext filename parameter was empty."},
        {TCodecDirection::Decrypt, existing, u"",
         "TSimpleCodec.DecryptFile - ciphertext filename parameter was empty."},
    };
    EngineWithFakes e;
    e.codec.Init(u"pw", TEncoding::ANSI());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(MessageOf([&] {
                      if (c.direction == TCodecDirection::Encrypt) {
                          e.codec.EncryptFile(c.plain, c.cipher);
                      } else {
                          e.codec.DecryptFile(c.plain, c.cipher);
                      }
                  }),
                  c.message);
        // The file still holds its text, so the empty-name check runs before any file is opened or
        // truncated.
        EXPECT_EQ(ReadFile(folder / "existing"), "precious") << "nothing was opened";
    }
}

TEST(SimpleCodec, DecryptFileWithAMissingCiphertextCreatesNothing) {
    ScratchFolder folder;
    EngineWithFakes e;
    e.codec.Init(u"pw", TEncoding::ANSI());
    const std::string plain = folder / "plain.txt";
    // A missing ciphertext file throws before the plain file is created.
    EXPECT_THROW(e.codec.DecryptFile(Text(plain), Text(folder / "missing.bin")), Exception);
    EXPECT_FALSE(FileExists(Text(plain)));

    WriteFile(plain, "precious");
    // An existing plain file is not truncated either when the source is missing.
    EXPECT_THROW(e.codec.DecryptFile(Text(plain), Text(folder / "missing.bin")), Exception);
    EXPECT_EQ(ReadFile(plain), "precious");
}

TEST(SimpleCodec, BurnWithoutTheKeyKeepsItAndWithTheKeyForgetsIt) {
    EngineWithFakes e;
    e.codec.Init(u"pw", TEncoding::ANSI());
    TMemoryStream out;
    e.codec.Begin_EncryptMemory(out);
    // Burn without the key ends the open message and returns to idle with the key kept.
    e.codec.Burn(false);
    EXPECT_EQ(e.codec.GetMode(), cmIdle);
    EXPECT_NE(e.codec.GetKey(), nullptr);
    e.codec.Burn(true);
    EXPECT_EQ(e.codec.GetMode(), cmUnitialized);
    EXPECT_EQ(e.codec.GetKey(), nullptr);
}

TEST(SimpleCodec, NonEmptyAdvancedOptionsAreRefused) {
    TSimpleCodec codec;
    // Any non-empty option set throws and leaves the options empty; only the empty set is
    // accepted.
    EXPECT_THROW(codec.SetAdvancedOptions2({optUseGivenIV}), Exception);
    EXPECT_TRUE(codec.GetAdvancedOptions2().Empty());
    EXPECT_NO_THROW(codec.SetAdvancedOptions2({}));
}

} // namespace

} // namespace zweifisch
