/*
 * Tests the adapter that presents a block cipher plus a chaining mode as a stream cipher. An
 * unbound adapter only describes itself; Parameterize with a selector yields a new adapter bound
 * to the offered cipher and mode. Bound with CBC, each message starts with an 8-byte nonce drawn
 * from the shared random stream, and outputs are compared against a reference implementation;
 * modes that declare chNoIV instead pad to whole 16-byte blocks. Helpers from the adapter test
 * support feed the data in pieces of chosen sizes.
 */
#include "AdapterTestSupport.h"
#include "support/Errors.h"

#include "cryptography/CFB.h"
#include "cryptography/CTR.h"
#include "cryptography/ECB.h"
#include "cryptography/OFB.h"
#include "cryptography/PCBC.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

namespace zweifisch {

namespace {

using namespace adapter_test;

TEST(StreamToBlockAdapter, DescribesItselfUnboundAndBound) {
    TStreamToBlock_Adapter unbound;
    EXPECT_EQ(unbound.DisplayName(), u"Block mode");
    EXPECT_EQ(unbound.ProgId(), u"native.StreamToBlock");
    EXPECT_EQ(unbound.Features().Bits(), 0x2881);
    EXPECT_TRUE(unbound.DefinitionURL().empty());
    EXPECT_TRUE(unbound.WikipediaReference().empty());
    // Unbound, it reports no seed size and yields no keys, since there is no block cipher to make
    // them.
    EXPECT_EQ(unbound.SeedByteSize(), -1);
    EXPECT_EQ(unbound.ControlObject(), static_cast<IInterface*>(&unbound));
    TMemoryStream seed;
    EXPECT_EQ(unbound.GenerateKey(seed), nullptr);
    EXPECT_EQ(unbound.LoadKeyFromStream(seed), nullptr);

    auto bound = BoundAdapter();
    // The bound adapter shows the block cipher's name but keeps its own ProgId, and reports the
    // cipher's seed size.
    EXPECT_EQ(bound->DisplayName(), u"Twofish");
    EXPECT_EQ(bound->ProgId(), u"native.StreamToBlock");
    EXPECT_EQ(bound->SeedByteSize(), 32);
    // The codec reads the seed range through the adapter.
    const auto range = DeclaredSeedRange(bound.get());
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(*range, (IntegerRange{1, 32}));
    EXPECT_NE(bound->GenerateKey(seed), nullptr);
}

TEST(StreamToBlockAdapter, ParameterizeBindsWhatTheSelectorOffers) {
    TStreamToBlock_Adapter unbound;
    auto twofish = std::make_shared<TTwoFish>();
    auto cbc = std::make_shared<TCBC>();

    // A null selector, a selector offering nothing, or an object that is no selector all yield no
    // adapter.
    Selector nothing(nullptr, nullptr);
    EXPECT_EQ(unbound.Parameterize(&nothing), nullptr);
    EXPECT_EQ(unbound.Parameterize(nullptr), nullptr);
    TStreamToBlock_Adapter notASelector;
    EXPECT_EQ(unbound.Parameterize(&notASelector), nullptr);

    Selector cipherOnly(twofish, nullptr);
    // A cipher alone still yields an adapter, with its chaining mode left null.
    auto half =
        std::dynamic_pointer_cast<TStreamToBlock_Adapter>(unbound.Parameterize(&cipherOnly));
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->BlockCipher(), twofish);
    EXPECT_EQ(half->Chaining(), nullptr);

    // The third argument is the IV hook; an empty lambda still counts as present.
    Selector both(twofish, cbc, [](TMemoryStream&) {});
    auto bound = std::dynamic_pointer_cast<TStreamToBlock_Adapter>(unbound.Parameterize(&both));
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->BlockCipher(), twofish);
    EXPECT_EQ(bound->Chaining(), cbc);
    EXPECT_TRUE(bound->HasOnSetIV());
    EXPECT_TRUE(bound->AdvancedOptions().Empty());
    // A bound adapter is used as it is.
    EXPECT_EQ(bound->Parameterize(&both), nullptr);
}

TEST(StreamToBlockAdapter, RefusesExplicitIvStarts) {
    TMemoryStream out, iv;
    auto bound = std::dynamic_pointer_cast<TStreamToBlock_Adapter>(BoundAdapter());
    auto key = KeyFor(*bound, {1, 2});
    // The three-argument starts take an explicit IV, which this adapter refuses in both
    // directions; the message names the block cipher, or a placeholder when unbound.
    EXPECT_EQ(MessageOf([&] { bound->Start_Encrypt(*key, out, iv); }),
              "Cipher Twofish does not support OpenSSL Compatibility mode.");
    EXPECT_EQ(MessageOf([&] { bound->Start_Decrypt(*key, out, iv); }),
              "Cipher Twofish does not support OpenSSL Compatibility mode.");
    TStreamToBlock_Adapter unbound;
    EXPECT_EQ(MessageOf([&] { unbound.Start_Encrypt(*key, out, iv); }),
              "Cipher (no block cipher) does not support OpenSSL Compatibility mode.");
    // Starting an adapter that is not fully bound is refused too.
    EXPECT_THROW(unbound.Start_Encrypt(*key, out), Exception);
}

TEST(StreamToBlockAdapter, CiphertextIsEightBytesLonger) {
    auto cipher = BoundAdapter();
    auto key = KeyFor(*cipher, {'a', 0, 'b', 0});
    std::mt19937 random(1);
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u}) {
        const Bytes cipherText = Encrypt(*cipher, *key, RandomBytes(random, n), WholePieces());
        // Worked sizes: 0 bytes give no output at all, not even a nonce; 1 byte gives 9 and 17
        // give 25, with no padding to the block size.
        EXPECT_EQ(cipherText.size(), n == 0 ? 0 : n + 8) << n;
    }
}

// With ciphertext stealing the last byte of a 17- to 31-byte message enters
// only block Z, which follows the nonce; the trailing head of X stays put.
TEST(StreamToBlockAdapter, LastByteChangeTouchesOnlyTheStolenBlock) {
    auto cipher = BoundAdapter();
    auto key = KeyFor(*cipher, {'k', 0, 'e', 0, 'y', 0});
    std::mt19937 random(2);
    for (std::size_t n = 17; n <= 31; ++n) {
        Bytes plain = RandomBytes(random, n);
        // The same nonce both times, so any difference comes from the changed byte alone.
        FixNonce(99);
        const Bytes first = Encrypt(*cipher, *key, plain, WholePieces());
        plain.back() ^= 0x01;
        FixNonce(99);
        const Bytes second = Encrypt(*cipher, *key, plain, WholePieces());
        ASSERT_EQ(first.size(), second.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            // Bytes 8 to 23 are block Z, right after the 8-byte nonce; every other byte must
            // match.
            const bool inZ = i >= 8 && i < 24;
            if (!inZ) {
                EXPECT_EQ(first[i], second[i]) << n << " bytes, byte " << i;
            }
        }
        // Z itself must change, so the flipped byte does reach it.
        EXPECT_NE(Bytes(first.begin() + 8, first.begin() + 24),
                  Bytes(second.begin() + 8, second.begin() + 24));
    }
}

TEST(StreamToBlockAdapter, NonceOnlyCiphertextDecryptsToNothing) {
    auto cipher = BoundAdapter();
    auto key = KeyFor(*cipher, {1});
    // Inputs of up to 8 bytes hold at most the nonce, so nothing decrypts; they are fed one byte
    // at a time to cross each boundary.
    for (std::size_t n = 0; n <= 8; ++n) {
        const Bytes cipherText(n, 0xA5);
        EXPECT_TRUE(Decrypt(*cipher, *key, cipherText, FixedPieces(1)).empty()) << n;
    }
}

TEST(StreamToBlockAdapter, WrongKeyGivesWrongBytesOfTheRightLength) {
    auto cipher = BoundAdapter();
    auto right = KeyFor(*cipher, {'r', 0, 'i', 0});
    auto wrong = KeyFor(*cipher, {'w', 0, 'r', 0});
    std::mt19937 random(3);
    for (std::size_t n : {5u, 16u, 40u, 1000u}) {
        const Bytes plain = RandomBytes(random, n);
        const Bytes cipherText = Encrypt(*cipher, *right, plain, WholePieces());
        // The wrong key is not detected: decryption throws nothing and returns bytes of the
        // plaintext's length.
        const Bytes garbled = Decrypt(*cipher, *wrong, cipherText, WholePieces());
        EXPECT_EQ(garbled.size(), n);
        EXPECT_NE(garbled, plain);
    }
}

TEST(StreamToBlockAdapter, EachMessageGetsAFreshNonce) {
    auto cipher = BoundAdapter();
    auto key = KeyFor(*cipher, {7, 7});
    const Bytes plain(40, 'x');
    const Bytes a = Encrypt(*cipher, *key, plain, WholePieces());
    const Bytes b = Encrypt(*cipher, *key, plain, WholePieces());
    // Both the 8-byte prefix and the rest differ, so the fresh nonce reaches the encrypted part
    // too.
    EXPECT_NE(Bytes(a.begin(), a.begin() + 8), Bytes(b.begin(), b.begin() + 8));
    EXPECT_NE(Bytes(a.begin() + 8, a.end()), Bytes(b.begin() + 8, b.end()));
}

// One engine, several messages: End_Encrypt and Reset start a new message
// with the next nonce, and a long message after a short one is CBC again.
TEST(StreamToBlockAdapter, EngineTakesMessageAfterMessage) {
    auto cipher = BoundAdapter();
    const Bytes seed = {'s', 0, 'e', 0, 'e', 0, 'd', 0};
    auto key = KeyFor(*cipher, seed);
    std::mt19937 random(4);
    const Bytes shortMessage = RandomBytes(random, 5);
    const Bytes longMessage = RandomBytes(random, 40);
    const Bytes abandoned = RandomBytes(random, 30);

    // FixNonce(1000) gives the first message's nonce; the next two come from the same seeded
    // stream.
    const Nonce first = FixNonce(1000);
    TMemoryStream out;
    auto encryptor = cipher->Start_Encrypt(*key, out);
    FeedPieces(shortMessage, FixedPieces(2), [&](TMemoryStream& p) { encryptor->Encrypt(p); });
    encryptor->End_Encrypt();
    const std::size_t afterShort = static_cast<std::size_t>(out.Size());
    // This message is started in 7-byte pieces and then dropped.
    FeedPieces(abandoned, FixedPieces(7), [&](TMemoryStream& p) { encryptor->Encrypt(p); });
    const std::size_t afterAbandoned = static_cast<std::size_t>(out.Size());
    encryptor->Reset(); // writes nothing
    ASSERT_EQ(static_cast<std::size_t>(out.Size()), afterAbandoned);
    // After Reset the long message takes the third nonce, not the abandoned message's.
    FeedPieces(longMessage, FixedPieces(3), [&](TMemoryStream& p) { encryptor->Encrypt(p); });
    encryptor->End_Encrypt();

    // The random stream hands out 8 bytes per state: the second and third
    // nonces are the next two states.
    TRandomStream::Instance().SetSeed(1000);
    // 24 bytes are three 8-byte states: bytes 0 to 7 the first nonce, 8 to 15 the abandoned
    // message's, 16 to 23 the long message's.
    std::uint8_t states[24];
    TRandomStream::Instance().Read(states, 24);
    Nonce third;
    std::copy_n(states + 16, 8, third.begin());

    const Bytes all = Contents(out);
    EXPECT_EQ(Bytes(all.begin(), all.begin() + afterShort),
              reference::Encrypt(seed, first, shortMessage));
    // The abandoned message had already written its nonce, so its prefix starts right after the
    // short message.
    EXPECT_EQ(Bytes(all.begin() + afterShort, all.begin() + afterShort + 8),
              Bytes(states + 8, states + 16));
    // Everything from the Reset on is a complete, fresh message, identical to the reference.
    EXPECT_EQ(Bytes(all.begin() + afterAbandoned, all.end()),
              reference::Encrypt(seed, third, longMessage));
}

TEST(StreamToBlockAdapter, IvHookMayChangeTheNonce) {
    TStreamToBlock_Adapter unbound;
    // The hook flips the first nonce byte before the nonce is used.
    Selector selector(std::make_shared<TTwoFish>(), std::make_shared<TCBC>(),
                      [](TMemoryStream& iv) { iv.Memory()[0] ^= 0xFF; });
    auto cipher = unbound.Parameterize(&selector);
    const Bytes seed = {3, 1, 4, 1, 5};
    auto key = KeyFor(*cipher, seed);
    Nonce nonce = FixNonce(0x1122334455667788ull);
    const Bytes plain(21, 'p');
    const Bytes cipherText = Encrypt(*cipher, *key, plain, WholePieces());
    nonce[0] ^= 0xFF;
    // The whole output, prefix included, matches the reference with the flipped nonce, so the
    // hook's change is both written and used.
    EXPECT_EQ(cipherText, reference::Encrypt(seed, nonce, plain));
}

// Modes that the program never selects still round-trip through the adapter,
// however the input is cut.
TEST(StreamToBlockAdapter, OtherModesRoundTrip) {
    const std::shared_ptr<IBlockChainingModel> modes[] = {
        std::make_shared<TCFB>(), std::make_shared<TOFB>(), std::make_shared<TCTR>(),
        std::make_shared<TPCBC>(), std::make_shared<TECB>()};
    std::mt19937 random(5);
    for (const auto& mode : modes) {
        const std::u16string id = mode->ProgId();
        SCOPED_TRACE(std::string(id.begin(), id.end()));
        auto cipher = BoundAdapter(mode);
        auto key = KeyFor(*cipher, RandomBytes(random, 16));
        const bool noIv = mode->ChainingFeatures().Contains(chNoIV);
        for (std::size_t n = 0; n <= 70; ++n) {
            const Bytes plain = RandomBytes(random, n);
            const Bytes cipherText = Encrypt(*cipher, *key, plain, RandomPieces(random, 20));
            // Modes flagged chNoIV pad to whole blocks with at least one pad byte: 15 bytes give
            // 16, 16 give 32; the others add the 8-byte nonce.
            const std::size_t expectedSize = n == 0 ? 0 : noIv ? (n / 16 + 1) * 16 : n + 8;
            ASSERT_EQ(cipherText.size(), expectedSize) << n;
            // Piece sizes are drawn at random, separately for each side, so the result must not
            // depend on where the input is cut.
            ASSERT_EQ(Decrypt(*cipher, *key, cipherText, RandomPieces(random, 20)), plain) << n;
        }
    }
}

// ECB: no nonce, each block on its own, padded with 0x80 and zeros.
TEST(StreamToBlockAdapter, EcbPadsAndChecksBlocks) {
    auto cipher = BoundAdapter(std::make_shared<TECB>());
    const Bytes seed = {9, 9, 9};
    auto key = KeyFor(*cipher, seed);
    const reference::Twofish twofish(seed);
    std::mt19937 random(6);
    for (std::size_t n : {1u, 15u, 16u, 17u, 32u}) {
        Bytes padded = RandomBytes(random, n);
        const Bytes plain = padded;
        padded.push_back(0x80);
        // A 16-byte message gets a whole extra block: 0x80 then 15 zeros, 32 bytes in all.
        padded.resize((n / 16 + 1) * 16, 0);
        Bytes expected;
        for (std::size_t i = 0; i < padded.size(); i += 16) {
            const auto block = twofish.E(reference::BlockAt(padded, i));
            expected.insert(expected.end(), block.begin(), block.end());
        }
        EXPECT_EQ(Encrypt(*cipher, *key, plain, FixedPieces(3)), expected) << n;
    }

    // 20 bytes encrypt to 32; dropping one byte leaves 31, not a whole number of blocks, which
    // decryption rejects as corrupt padding.
    Bytes notWhole = Encrypt(*cipher, *key, Bytes(20, 1), WholePieces());
    notWhole.pop_back();
    try {
        Decrypt(*cipher, *key, notWhole, WholePieces());
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid ciphertext - block padding is corrupted.");
    }

    // A last block without the padding byte gives nothing for that block.
    Bytes unpadded(16, 0x11);
    const auto block = twofish.E(reference::BlockAt(unpadded, 0));
    // Decrypting a block with no 0x80 marker yields nothing for that block rather than an error.
    EXPECT_TRUE(Decrypt(*cipher, *key, Bytes(block.begin(), block.end()), WholePieces()).empty());
}

} // namespace

} // namespace zweifisch
