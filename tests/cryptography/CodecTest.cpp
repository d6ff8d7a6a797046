/*
 * Runs TCodec end to end on files and texts, using Twofish under CBC behind the stream adapter,
 * and checks its output against an independent implementation in the reference helpers. Program
 * sets the codec up in the order the program uses. Each test works in a scratch folder, with files
 * written by WriteFile and read back by ReadFile. The tests pin how a password becomes the key
 * seed, that ciphertext is the plaintext plus 8 bytes, and how progress, abort, errors, speed and
 * work load are reported. They also pin which identifier, password and registry changes make the
 * codec derive its key again.
 */
#include "cryptography/Codec.h"

#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "support/Errors.h"
#include "support/FormatReference.h"
#include "support/TestFiles.h"
#include "utilities/RandomStream.h"

#include <gtest/gtest.h>
#include <nettle/sha1.h>

#include <cmath>
#include <cstdlib>

namespace zweifisch {

namespace {

// The ANSI code page is chosen once per process from the locale; these tests
// run under a German one, as the program's users do.
const bool kGermanLocale = [] {
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    // Runs during static initialisation, so LC_ALL is already set when the tests start and the
    // ANSI code page is first chosen.
    return true;
}();

using Bytes = reference::Bytes;

// Each code unit becomes two bytes, low byte first, so u"ab" gives 61 00 62 00. A character
// outside the basic plane is two code units and gives four bytes.
Bytes Utf16Le(const std::u16string& text) {
    Bytes out;
    for (char16_t unit : text) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return out;
}

// Returns the 20-byte SHA-1 digest of the bytes, computed with nettle.
Bytes Sha1(const Bytes& data) {
    sha1_ctx ctx{};
    sha1_init(&ctx);
    sha1_update(&ctx, data.size(), data.data());
    Bytes digest(SHA1_DIGEST_SIZE);
    sha1_digest(&ctx, digest.size(), digest.data());
    return digest;
}

Bytes AsBytes(const std::string& s) {
    return {s.begin(), s.end()};
}

std::string AsString(const Bytes& b) {
    return {b.begin(), b.end()};
}

// Byte i is (31*i + salt) mod 256, so with salt 7 the content starts 7, 38, 69. Another salt gives
// different content of the same length.
std::string Pattern(std::size_t n, unsigned salt = 7) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) {
        s[i] = static_cast<char>((i * 31 + salt) & 0xFF);
    }
    return s;
}

// The program's own sequence: registry, codec, the three identifiers, Reset,
// Password.
struct Program {
    // Declared before codec, so the registry is built before the codec that points to it and
    // destroyed after it.
    TCryptographicLibrary lib;
    TCodec codec;

    explicit Program(const std::u16string& password) {
        codec.SetCryptoLibrary(&lib);
        codec.SetStreamCipherId(u"native.StreamToBlock");
        codec.SetBlockCipherId(u"native.Twofish");
        codec.SetChainModeId(u"native.CBC");
        // Reset comes before SetPassword, so the password derives the key at once and leaves the
        // codec idle, as the key test below checks.
        codec.Reset();
        codec.SetPassword(password);
    }
};

// After the shared random stream is seeded with this value, the tests expect the codec to write
// kNonce, which is this seed's bytes from least to most significant.
constexpr std::uint64_t kNonceSeed = 0x8877665544332211ULL;
constexpr std::array<std::uint8_t, 8> kNonce = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};

TEST(Codec, PasswordBecomesTheKeyThatAnIndependentTwofishAgreesWith) {
    ASSERT_TRUE(kGermanLocale);
    // The umlaut cases below depend on the ANSI encoding being Windows-1252.
    ASSERT_EQ(TEncoding::ANSI().Name(), "CP1252");

    // "Schöne Grüße aus Köln, Straße" in Windows-1252, written out by hand.
    const Bytes germanCp1252 = AsBytes("Sch\xF6ne Gr\xFC\xDF"
                                       "e aus K\xF6ln, Stra\xDF"
                                       "e");
    struct Case {
        const char* what;
        std::u16string password;
        Bytes seed;
    };
    // Up to 16 UTF-16 code units, the seed is the password's own UTF-16LE bytes, at most 32 of
    // them. From 17 units on, it is the SHA-1 of the password in the ANSI encoding, where a
    // character Windows-1252 lacks becomes a single "?" even though it counted as two units.
    const Case cases[] = {
        {"3 code units: own bytes", u"abc", Utf16Le(u"abc")},
        {"16 code units: own 32 bytes", u"abcdefghijklmnop", Utf16Le(u"abcdefghijklmnop")},
        {"17 code units: SHA-1", u"abcdefghijklmnopq", Sha1(AsBytes("abcdefghijklmnopq"))},
        {"umlauts and sharp s: SHA-1 of Windows-1252", u"Schöne Grüße aus Köln, Straße",
         Sha1(germanCp1252)},
        {"astral character counts two: 16 units", u"abcdefghijklmn\U0001F600",
         Utf16Le(u"abcdefghijklmn\U0001F600")},
        {"astral character: 17 units, hashed as one \"?\"", u"abcdefghijklmno\U0001F600",
         Sha1(AsBytes("abcdefghijklmno?"))},
    };
    const std::string plain = Pattern(100);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ScratchFolder folder;
        WriteFile(folder / "plain", plain);
        Program program(k.password);
        // The codec must use the process-wide ANSI encoding object itself.
        EXPECT_EQ(&program.codec.Encoding(), &TEncoding::ANSI());
        // Reseeded before each encryption, so every case writes the same nonce and its output can
        // be compared byte for byte.
        TRandomStream::Instance().SetSeed(kNonceSeed);
        program.codec.EncryptFile(Text(folder / "plain"), Text(folder / "cipher"));
        EXPECT_EQ(ReadFile(folder / "cipher"),
                  AsString(reference::Encrypt(k.seed, kNonce, AsBytes(plain))));

        // And a file the independent implementation made opens with the password.
        const Bytes foreign = reference::Encrypt(k.seed, kNonce, AsBytes(Pattern(37, 3)));
        WriteFile(folder / "foreign", AsString(foreign));
        // DecryptFile takes the plaintext target first and the ciphertext source second.
        program.codec.DecryptFile(Text(folder / "opened"), Text(folder / "foreign"));
        EXPECT_EQ(ReadFile(folder / "opened"), Pattern(37, 3));
    }
}

TEST(Codec, FilesOfEveryLengthClassRoundTrip) {
    ScratchFolder folder;
    Program program(u"Zweifisch");
    // Sizes around one 16-byte block and one 1024-byte chunk, plus a file of several mebibytes
    // that does not end on a block boundary.
    for (std::size_t size :
         {0UL, 1UL, 15UL, 16UL, 17UL, 1023UL, 1024UL, 1025UL, 3000UL, 5UL * 1024 * 1024 + 7}) {
        SCOPED_TRACE(size);
        const std::string plain = Pattern(size);
        WriteFile(folder / "plain", plain);
        program.codec.EncryptFile(Text(folder / "plain"), Text(folder / "cipher"));
        const std::string cipher = ReadFile(folder / "cipher");
        // An empty file stays empty; any other grows by exactly 8 bytes, the length of kNonce.
        EXPECT_EQ(cipher.size(), size == 0 ? 0 : size + 8);
        // Encryption counts the plaintext bytes as its work load and as the bytes processed.
        EXPECT_EQ(program.codec.EstimatedWorkLoad(), static_cast<std::int64_t>(size));
        EXPECT_EQ(program.codec.CountBytesProcessed(), static_cast<std::int64_t>(size));

        program.codec.DecryptFile(Text(folder / "back"), Text(folder / "cipher"));
        EXPECT_EQ(ReadFile(folder / "back"), plain);
        // Decryption's work load is the ciphertext size, which is 8 more than the plaintext.
        EXPECT_EQ(program.codec.EstimatedWorkLoad(), static_cast<std::int64_t>(cipher.size()));
    }
}

TEST(Codec, EncryptingOverALongerFileLeavesNothingOfItsOldContent) {
    ScratchFolder folder;
    const std::string plain = Pattern(100);
    WriteFile(folder / "plain", plain);
    // A longer file already in the target's place checks that the output is cut to the new length,
    // not just written over the front of the old file.
    WriteFile(folder / "cipher", std::string(10000, 'X'));
    Program program(u"kurz");
    TRandomStream::Instance().SetSeed(kNonceSeed);
    program.codec.EncryptFile(Text(folder / "plain"), Text(folder / "cipher"));
    EXPECT_EQ(ReadFile(folder / "cipher"),
              AsString(reference::Encrypt(Utf16Le(u"kurz"), kNonce, AsBytes(plain))));

    // Decrypting over a longer plaintext file likewise.
    WriteFile(folder / "back", std::string(10000, 'Y'));
    program.codec.DecryptFile(Text(folder / "back"), Text(folder / "cipher"));
    EXPECT_EQ(ReadFile(folder / "back"), plain);
}

TEST(Codec, WrongPasswordGivesBytesOfTheRightLengthAndNoError) {
    ScratchFolder folder;
    const std::string plain = Pattern(1000);
    WriteFile(folder / "plain", plain);
    Program right(u"richtig");
    right.codec.EncryptFile(Text(folder / "plain"), Text(folder / "cipher"));
    Program wrong(u"falsch");
    // Decrypting with another key must not throw. It yields bytes of the plaintext's length that
    // differ from the plaintext.
    EXPECT_NO_THROW(wrong.codec.DecryptFile(Text(folder / "back"), Text(folder / "cipher")));
    const std::string back = ReadFile(folder / "back");
    EXPECT_EQ(back.size(), plain.size());
    EXPECT_NE(back, plain);
}

TEST(Codec, MissingCiphertextLeavesNoPlaintextBehind) {
    ScratchFolder folder;
    Program program(u"pw");
    // Both directions throw on a missing source file, and neither may leave its target file
    // created.
    EXPECT_THROW(program.codec.DecryptFile(Text(folder / "plain"), Text(folder / "missing")),
                 Exception);
    EXPECT_FALSE(FileExists(Text(folder / "plain")));
    EXPECT_THROW(program.codec.EncryptFile(Text(folder / "missing"), Text(folder / "cipher")),
                 Exception);
    EXPECT_FALSE(FileExists(Text(folder / "cipher")));
}

TEST(Codec, ProgressReportsEachChunkAndAbortStopsAfterIt) {
    ScratchFolder folder;
    WriteFile(folder / "plain", Pattern(5000));
    Program program(u"pw");
    std::vector<std::int64_t> seen;
    // The sender is the codec seen through ICodec_TestAccess. The count equals CountBytesProcessed
    // at the moment of the call.
    program.codec.SetOnProgress([&](IInterface* sender, std::int64_t count) {
        EXPECT_EQ(sender,
                  static_cast<IInterface*>(static_cast<ICodec_TestAccess*>(&program.codec)));
        EXPECT_EQ(program.codec.CountBytesProcessed(), count);
        seen.push_back(count);
        // Returning false aborts, so the run goes on after 1024 bytes and stops after 2048.
        return count < 2048;
    });
    program.codec.EncryptFile(Text(folder / "plain"), Text(folder / "cipher"));
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1024, 2048}));
    // An abort sets the user-aborted flag and still returns the codec to idle.
    EXPECT_TRUE(program.codec.isUserAborted());
    EXPECT_EQ(program.codec.Mode(), cmIdle);
    // Two chunks went in; the adapter holds back the last block of them.
    EXPECT_LT(ReadFile(folder / "cipher").size(), 2048U + 8U);
}

TEST(Codec, EmptyPasswordOrUnknownIdentifiersAreRefusedAtTheFirstOperation) {
    ScratchFolder folder;
    WriteFile(folder / "plain", "data");
    struct Case {
        std::u16string password;
        std::u16string stream, block, chain;
        const char* message;
    };
    // An empty password and an unknown stream identifier both fail as a wrong mode, while an
    // unknown chaining mode fails as algorithms not set. No Reset is called, and the error only
    // shows once an encryption starts.
    const Case cases[] = {
        {u"", u"native.StreamToBlock", u"native.Twofish", u"native.CBC",
         "TSimpleCodec.Begin_EncryptMemory - Wrong mode."},
        {u"pw", u"native.Nothing", u"native.Twofish", u"native.CBC",
         "TSimpleCodec.Begin_EncryptMemory - Wrong mode."},
        {u"pw", u"native.StreamToBlock", u"native.Twofish", u"native.XYZ",
         "TSimpleCodec.Begin_EncryptMemory - Algorithms not set."},
    };
    for (const Case& k : cases) {
        TCryptographicLibrary lib;
        TCodec codec;
        codec.SetCryptoLibrary(&lib);
        codec.SetStreamCipherId(k.stream);
        codec.SetBlockCipherId(k.block);
        codec.SetChainModeId(k.chain);
        codec.SetPassword(k.password);
        EXPECT_EQ(
            MessageOf([&] { codec.EncryptFile(Text(folder / "plain"), Text(folder / "cipher")); }),
            k.message);
    }
}

TEST(Codec, IdentifierAndPasswordChangesDecideWhenTheKeyIsDerived) {
    Program program(u"erstes");
    // Program's constructor already derived the key, and idle is the state that shows a cached
    // key.
    ASSERT_EQ(program.codec.Mode(), cmIdle) << "the password derived the key at once";
    TMemoryStream seed;
    const auto seedNow = [&] {
        seed.Clear();
        // Saving makes the codec derive the key first whenever its cache was dropped, so seedNow
        // always returns the current seed.
        program.codec.SaveKeyToStream(&seed);
        return Bytes(seed.Memory(), seed.Memory() + seed.Size());
    };

    program.codec.SetBlockCipherId(u"native.Twofish");
    EXPECT_EQ(program.codec.Mode(), cmIdle) << "the same text keeps the key";
    // Identifiers are compared by exact text here, so a change of letter case alone counts as a
    // change.
    program.codec.SetBlockCipherId(u"NATIVE.TWOFISH");
    EXPECT_EQ(program.codec.Mode(), cmUnitialized) << "other letter case drops the cache";
    EXPECT_EQ(seedNow(), Utf16Le(u"erstes")) << "and the next operation derives it again";

    program.codec.SetPassword(u"zweites");
    EXPECT_EQ(seedNow(), Utf16Le(u"zweites"));
    program.codec.SetPassword(u"");
    EXPECT_EQ(seedNow(), Utf16Le(u"zweites")) << "an empty password keeps the old key";

    // A change in the registry drops the cache as well.
    program.codec.SetPassword(u"drittes");
    // Registers the very object already held under that identifier, which the registry treats as
    // no change.
    program.lib.RegisterHash(program.lib.HashIntfc(u"native.hash.SHA-1"));
    EXPECT_EQ(program.codec.Mode(), cmIdle) << "registering the same object changes nothing";
    // Deregistering nullptr removes nothing but still notifies the registry's watchers, and that
    // notification makes the codec drop its cached key.
    program.lib.DeregisterHash(nullptr);
    EXPECT_EQ(program.codec.Mode(), cmUnitialized);
}

TEST(Codec, ForgetsARegistryThatGoesFirst) {
    auto lib = std::make_unique<TCryptographicLibrary>();
    TCodec codec;
    codec.SetCryptoLibrary(lib.get());
    codec.SetStreamCipherId(u"native.StreamToBlock");
    codec.SetBlockCipherId(u"native.Twofish");
    codec.SetChainModeId(u"native.CBC");
    codec.SetPassword(u"pw");
    // The cipher is shown as the block cipher's name in brackets, and CBC carries the star flag.
    EXPECT_EQ(codec.Cipher(), u"[Twofish]");
    EXPECT_EQ(codec.ChainMode(), u"CBC *");
    // Destroying the registry first must leave the codec with no library pointer, no key and an
    // empty cipher name.
    lib.reset();
    EXPECT_EQ(codec.CryptoLibrary(), nullptr);
    EXPECT_EQ(codec.Mode(), cmUnitialized);
    EXPECT_EQ(codec.Cipher(), u"");
}

TEST(Codec, SpeedIsTheWorkLoadPerSecondInKiB) {
    ScratchFolder folder;
    WriteFile(folder / "plain", Pattern(2 * 1024 * 1024));
    Program program(u"pw");
    EXPECT_EQ(program.codec.Speed(), -1) << "no work yet";
    program.codec.EncryptFile(Text(folder / "plain"), Text(folder / "cipher"));
    // Duration is in days, so multiplying by 86400 gives seconds.
    const double seconds = program.codec.Duration() * 86400.0;
    ASSERT_GT(seconds, 0.0);
    // 2 MiB is 2048 KiB, so Speed is 2048 divided by the seconds, rounded to the nearest whole
    // number.
    EXPECT_EQ(program.codec.Speed(), std::lround(2.0 * 1024 / seconds));
    // Burn puts the timing and the work load back to their no-work values.
    program.codec.Burn();
    EXPECT_EQ(program.codec.Speed(), -1);
    EXPECT_EQ(program.codec.EstimatedWorkLoad(), 0);
}

TEST(Codec, TextsRoundTripAndAnEmptyResultLeavesTheVariableAlone) {
    Program program(u"pw");
    std::u16string base64;
    program.codec.EncryptString(u"Grüße aus Köln", base64, TEncoding::UTF8());
    // "Grüße aus Köln" is 17 bytes in UTF-8. With the 8 added bytes that makes 25, which become
    // 4*ceil(25/3) = 36 Base64 characters.
    EXPECT_EQ(base64.size(), 4 * ((17 + 8 + 2) / 3));
    EXPECT_EQ(program.codec.EstimatedWorkLoad(), 14) << "the text taken in, as when decrypting";
    std::u16string plain;
    program.codec.DecryptString(plain, base64, TEncoding::UTF8());
    EXPECT_EQ(plain, u"Grüße aus Köln");
    // Decryption counts the Base64 text it took in.
    EXPECT_EQ(program.codec.EstimatedWorkLoad(), static_cast<std::int64_t>(base64.size()));

    std::u16string kept = u"unverändert";
    // Decrypting an empty text produces nothing and leaves the output string as it was.
    program.codec.DecryptString(kept, u"", TEncoding::UTF8());
    EXPECT_EQ(kept, u"unverändert");

    // The ANSI variants go through Windows-1252, which holds ü and ß, so the text comes back
    // unchanged.
    program.codec.EncryptAnsiString(u"Grüße", base64);
    program.codec.DecryptAnsiString(plain, base64);
    EXPECT_EQ(plain, u"Grüße");
}

} // namespace

} // namespace zweifisch
