/*
 * Checks each chaining mode built on Twofish: that it reports its identifier, names, feature bits
 * and definition links, and that its links turn blocks into what nettle's Twofish gives under the
 * mode's own formula. Fixture derives one key from a fixed seed for both the tested cipher and the
 * reference. Through drives any link by one 16-byte block through memory streams. Further tests
 * compare CBC's bulk calls with single blocks, check that cloned CBC and CTR links carry on from
 * their own copy of the state, run CFB 8-bit byte by byte, and check that Burn empties and zeroes
 * the chaining value.
 */
#include "ciphers/Twofish.h"
#include "cryptography/CBC.h"
#include "cryptography/CFB.h"
#include "cryptography/CFB8Bit.h"
#include "cryptography/CTR.h"
#include "cryptography/ECB.h"
#include "cryptography/OFB.h"
#include "cryptography/PCBC.h"

#include "support/FormatReference.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

namespace zweifisch {

namespace {

using reference::Block;
using reference::Bytes;

// A Twofish key and block codec for the links, and nettle's Twofish under the
// same key for the expected values.
struct Fixture {
    // seedBytes is declared before reference, so it is already sized to 24 when MakeSeed fills it
    // for the reference. The tested Twofish then reads the same 24 bytes, which is what makes both
    // ciphers agree.
    Fixture() : seedBytes(24), reference(MakeSeed()) {
        TMemoryStream seed;
        seed.WriteBuffer(seedBytes.data(), 24);
        key = cipher.GenerateKey(seed);
        codec = cipher.MakeBlockCodec(*key);
    }
    // Fills byte i with 7*i+1, giving 1, 8, 15 and so on up to 162 for i = 23. It returns the
    // buffer so that it can seed the reference inside the initializer list.
    const Bytes& MakeSeed() {
        for (std::size_t i = 0; i < seedBytes.size(); ++i)
            seedBytes[i] = static_cast<std::uint8_t>(7 * i + 1);
        return seedBytes;
    }
    Bytes seedBytes;
    reference::Twofish reference;
    TTwoFish cipher;
    std::unique_ptr<TSymetricKey> key;
    // Block codec made from key; every link in these tests is created with it.
    std::shared_ptr<IBlockCodec> codec;
};

// Writes the 16 bytes of a block into a new memory stream, the form in which the chaining models
// take their IV and the links take their source.
std::unique_ptr<TMemoryStream> BlockStream(const Block& block) {
    auto stream = std::make_unique<TMemoryStream>();
    stream->WriteBuffer(block.data(), 16);
    return stream;
}

// Copies the first 16 bytes of the stream's memory, so the stream must hold at least that many.
Block BlockOf(const TMemoryStream& stream) {
    Block b;
    std::memcpy(b.data(), stream.Memory(), 16);
    return b;
}

// Each byte takes the low 8 bits of one generator draw. A fixed seed therefore gives the same
// blocks on every run, and each call moves the generator on by 16 draws.
Block RandomBlock(std::mt19937& random) {
    Block b;
    for (auto& x : b)
        x = static_cast<std::uint8_t>(random());
    return b;
}

// One block through a link: returns the output block.
Block Through(TBlockChainLink& link, const Block& in, bool encrypting) {
    auto source = BlockStream(in);
    TMemoryStream target;
    // Presized so that the link has a 16-byte block to write into.
    target.SetSize(16);
    // Decrypt_Block takes the plaintext target first and the ciphertext source second, the reverse
    // of Encrypt_Block.
    if (encrypting)
        link.Encrypt_Block(*source, target);
    else
        link.Decrypt_Block(target, *source);
    return BlockOf(target);
}

TEST(ChainingModes, DescribeThemselves) {
    struct Case {
        std::shared_ptr<IBlockChainingModel> mode;
        const char16_t* progId;
        const char16_t* displayName;
        std::uint16_t features;
        std::uint8_t flags;
        const char16_t* section; // empty: no definition reference
        const char16_t* wikipedia;
    };
    // Feature and chaining bits are compared as whole numbers. PCBC has no definition section, so
    // its URL must be empty.
    const Case cases[] = {
        {std::make_shared<TECB>(), u"native.ECB", u"ECB (with block padding)", 0x0082, 1,
         u"|section 6.1", u"Block_cipher_modes_of_operation#Electronic_codebook_.28ECB.29"},
        {std::make_shared<TCBC>(), u"native.CBC", u"CBC", 0x0081, 0, u"|section 6.2",
         u"Cipher_block_chaining#Cipher-block_chaining_.28CBC.29"},
        {std::make_shared<TCFB>(), u"native.CFB", u"CFB", 0x0080, 2, u"|section 6.3",
         u"Block_cipher_modes_of_operation#Cipher_feedback_.28CFB.29"},
        {std::make_shared<TOFB>(), u"native.OFB", u"OFB", 0x0082, 6, u"|section 6.4",
         u"Block_cipher_modes_of_operation#Output_feedback_.28OFB.29"},
        {std::make_shared<TCTR>(), u"native.CTR", u"CTR", 0x0080, 6, u"|section 6.5",
         u"Block_cipher_modes_of_operation#Counter_.28CTR.29"},
        {std::make_shared<TCFB_8Bit>(), u"native.CFB-8bit", u"CFB 8-bit", 0x0080, 10,
         u"|section 6.3", u"Block_cipher_modes_of_operation#Cipher_feedback_.28CFB.29"},
        {std::make_shared<TPCBC>(), u"native.PCBC", u"PCBC", 0x0082, 0, u"",
         u"Block_cipher_modes_of_operation#Propagating_cipher-block_chaining_.28PCBC.29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::string(c.progId, c.progId + std::char_traits<char16_t>::length(c.progId)));
        EXPECT_EQ(c.mode->ProgId(), c.progId);
        EXPECT_EQ(c.mode->DisplayName(), c.displayName);
        EXPECT_EQ(c.mode->Features().Bits(), c.features);
        EXPECT_EQ(c.mode->ChainingFeatures().Bits(), c.flags);
        EXPECT_EQ(c.mode->WikipediaReference(), c.wikipedia);
        const std::u16string url = c.mode->DefinitionURL();
        const std::u16string section = c.section;
        if (section.empty()) {
            EXPECT_TRUE(url.empty());
        } else {
            // rfind starting at position 0 can only match at the very beginning, so this checks
            // that the URL begins with the scheme.
            EXPECT_EQ(url.rfind(u"https://", 0), 0u);
            // Guards the substr below, whose start position would wrap around if the URL were
            // shorter than the section.
            ASSERT_GE(url.size(), section.size());
            EXPECT_EQ(url.substr(url.size() - section.size()), section);
        }
    }
}

// Every mode against its definition computed on nettle's Twofish, for several
// blocks in both directions; the encrypting and decrypting links start from
// the same IV.
TEST(ChainingModes, MatchTheirDefinitions) {
    using Step = std::function<Block(const reference::Twofish&, Block& cv, const Block& p)>;
    auto e = [](const reference::Twofish& t, const Block& b) { return t.E(b); };
    // Adds one to a counter held in the first 8 bytes, least significant byte first. Each byte
    // that wraps to 0 carries into the next, so FF 00 becomes 00 01, and bytes 8 to 15 never
    // change.
    auto addOne = [](Block& cv) {
        for (int i = 0; i < 8 && ++cv[i] == 0; ++i) {
        }
    };
    struct Case {
        std::shared_ptr<IBlockChainingModel> mode;
        Step encrypt; // C from P, advancing cv
        // Set for OFB and CTR, whose links return the key stream rather than the ciphertext.
        bool adapterXor;
    };
    const Case cases[] = {
        {std::make_shared<TECB>(), [&](auto& t, Block&, const Block& p) { return e(t, p); }, false},
        {std::make_shared<TCBC>(),
         [&](auto& t, Block& cv, const Block& p) { return cv = e(t, reference::Xor(cv, p)); },
         false},
        {std::make_shared<TCFB>(),
         [&](auto& t, Block& cv, const Block& p) { return cv = reference::Xor(e(t, cv), p); },
         false},
        {std::make_shared<TOFB>(), [&](auto& t, Block& cv, const Block&) { return cv = e(t, cv); },
         true},
        {std::make_shared<TCTR>(),
         [&](auto& t, Block& cv, const Block&) {
             // CTR encrypts the counter before stepping it, so the first block uses the IV itself.
             const Block o = e(t, cv);
             addOne(cv);
             return o;
         },
         true},
        {std::make_shared<TPCBC>(),
         [&](auto& t, Block& cv, const Block& p) {
             const Block c = e(t, reference::Xor(cv, p));
             // PCBC chains on the XOR of the previous block's plaintext and ciphertext.
             cv = reference::Xor(p, c);
             return c;
         },
         false},
    };
    Fixture f;
    std::mt19937 random(3);
    for (const Case& c : cases) {
        const std::u16string progId = c.mode->ProgId();
        SCOPED_TRACE(std::string(progId.begin(), progId.end()));
        Block iv = RandomBlock(random);
        // With byte 0 at FF, the very first CTR step wraps it to 00 and carries 1 into byte 1.
        iv[0] = 0xFF; // lets the CTR counter carry into its second byte
        auto ivStream = BlockStream(iv);
        auto enc = c.mode->Chain_EncryptBlock(*f.key, *ivStream, f.codec);
        auto dec = c.mode->Chain_DecryptBlock(*f.key, *ivStream, f.codec);
        Block cv = iv;
        for (int i = 0; i < 5; ++i) {
            const Block p = RandomBlock(random);
            // Advances the local cv exactly as the link should advance its own, so the next block
            // is checked against the state left by this one.
            const Block expected = c.encrypt(f.reference, cv, p);
            const Block out = Through(*enc, p, true);
            ASSERT_EQ(out, expected) << "block " << i;
            // Key-stream modes leave the XOR with the source to the adapter.
            const Block cipherText = c.adapterXor ? reference::Xor(out, p) : out;
            // For key-stream modes the decrypting link returns the same key stream, and XOR with
            // the ciphertext restores p.
            Block back = Through(*dec, cipherText, false);
            if (c.adapterXor)
                back = reference::Xor(back, cipherText);
            ASSERT_EQ(back, p) << "block " << i;
        }
    }
}

TEST(ChainingModes, CbcRunsOfBlocksMatchSingleBlocks) {
    Fixture f;
    TCBC cbc;
    std::mt19937 random(5);
    // Run lengths from one block up to 64, with 7 as an odd count in between.
    for (std::size_t blocks : {1u, 2u, 3u, 4u, 7u, 64u}) {
        const Block iv = RandomBlock(random);
        auto ivStream = BlockStream(iv);
        Bytes plain(16 * blocks);
        for (auto& b : plain)
            b = static_cast<std::uint8_t>(random());

        // The expected output comes from the same IV, encrypted one block at a time through a
        // separate link.
        auto single = cbc.Chain_EncryptBlock(*f.key, *ivStream, f.codec);
        Bytes expected;
        for (std::size_t i = 0; i < blocks; ++i) {
            const Block c = Through(*single, reference::BlockAt(plain, 16 * i), true);
            expected.insert(expected.end(), c.begin(), c.end());
        }
        auto bulk = cbc.Chain_EncryptBlock(*f.key, *ivStream, f.codec);
        Bytes cipherText(plain.size());
        // The cast to a reference throws std::bad_cast, failing the test, if the CBC link offers
        // no bulk calls.
        dynamic_cast<IBulkChainLink&>(*bulk).Encrypt_Blocks(plain.data(), cipherText.data(),
                                                            blocks);
        ASSERT_EQ(cipherText, expected);
        // After the same blocks both links must hold the same chaining value, the last ciphertext
        // block.
        EXPECT_EQ(BlockOf(bulk->CV()), BlockOf(single->CV()));

        auto decrypting = cbc.Chain_DecryptBlock(*f.key, *ivStream, f.codec);
        dynamic_cast<IBulkChainLink&>(*decrypting)
            .Decrypt_Blocks(cipherText.data(), cipherText.data(), blocks);
        ASSERT_EQ(cipherText, plain);
        // A decrypting CBC link also ends on the last ciphertext block, so it matches the
        // encrypting link's value.
        EXPECT_EQ(BlockOf(decrypting->CV()), BlockOf(single->CV()));
    }
}

TEST(ChainingModes, CbcCloneContinuesIndependently) {
    Fixture f;
    TCBC cbc;
    std::mt19937 random(9);
    auto iv = BlockStream(RandomBlock(random));
    for (bool encrypting : {true, false}) {
        auto link = encrypting ? cbc.Chain_EncryptBlock(*f.key, *iv, f.codec)
                               : cbc.Chain_DecryptBlock(*f.key, *iv, f.codec);
        // One block goes through first, so the clone copies a link that has already moved past its
        // IV.
        Through(*link, RandomBlock(random), encrypting);
        auto clone = link->Clone();
        ASSERT_NE(dynamic_cast<TCBCLink*>(clone.get()), nullptr);
        // Only the decrypting CBC link reports a pending next chaining value after a block.
        EXPECT_EQ(dynamic_cast<TCBCLink&>(*clone).HasNextCV(), !encrypting);

        const Block next = RandomBlock(random);
        const Block fromClone = Through(*clone, next, encrypting);
        // Work on the clone leaves the original where it was.
        Through(*clone, RandomBlock(random), encrypting);
        clone->Burn();
        // Fed the same block, the original must give what the clone gave, even though the clone
        // has since moved on and been burned.
        EXPECT_EQ(Through(*link, next, encrypting), fromClone);
    }
}

TEST(ChainingModes, CtrCloneCountsOnFromItsOwnCopy) {
    Fixture f;
    TCTR ctr;
    Block iv{};
    // The counter starts at FE, so the second block uses FF and the third carries.
    iv[0] = 0xFE;
    auto ivStream = BlockStream(iv);
    auto link = ctr.Chain_EncryptBlock(*f.key, *ivStream, f.codec);
    // An all-zero block: a CTR link outputs the encrypted counter whatever the plaintext is.
    Through(*link, {}, true); // counter 0xFE -> 0xFF
    auto clone = link->Clone();
    const Block a = Through(*clone, {}, true);
    const Block b = Through(*clone, {}, true); // counter 0xFF carried into 00 01
    // The original link must produce the same two blocks after the clone has produced them.
    EXPECT_EQ(Through(*link, {}, true), a);
    EXPECT_EQ(Through(*link, {}, true), b);
    Block carried{};
    carried[1] = 0x01;
    EXPECT_EQ(b, f.reference.E(carried));
    // After b the clone stepped its counter once more, from 00 01 to 01 01, and its CV shows that.
    carried[0] = 0x01;
    EXPECT_EQ(BlockOf(clone->CV()), carried);
}

TEST(ChainingModes, Cfb8BitMatchesNettleAndRoundTrips) {
    Fixture f;
    TCFB_8Bit cfb;
    std::mt19937 random(13);
    // Every length from 1 to 15 bytes, each shorter than one block.
    for (std::size_t n = 1; n <= 15; ++n) {
        const Block iv = RandomBlock(random);
        auto ivStream = BlockStream(iv);
        Bytes plain(n);
        for (auto& b : plain)
            b = static_cast<std::uint8_t>(random());
        auto enc = cfb.Chain_EncryptBlock(*f.key, *ivStream, f.codec);
        Bytes cipherText(n);
        for (std::size_t i = 0; i < n; ++i)
            enc->Encrypt_8bit(plain[i], cipherText[i]);
        EXPECT_EQ(cipherText, reference::Cfb8(f.reference, iv, plain.data(), n, true));

        auto dec = cfb.Chain_DecryptBlock(*f.key, *ivStream, f.codec);
        Bytes back(n);
        for (std::size_t i = 0; i < n; ++i)
            dec->Decrypt_8bit(back[i], cipherText[i]);
        EXPECT_EQ(back, plain);
    }
}

TEST(ChainingModes, BurnLeavesTheChainingValueEmptyAndZeroed) {
    Fixture f;
    std::mt19937 random(17);
    auto iv = BlockStream(RandomBlock(random));
    const std::shared_ptr<IBlockChainingModel> modes[] = {
        std::make_shared<TCBC>(), std::make_shared<TCFB_8Bit>(), std::make_shared<TPCBC>(),
        std::make_shared<TCTR>()};
    for (const auto& mode : modes) {
        // Each link decrypts one block, so its chaining value has moved on from the IV before
        // Burn.
        auto link = mode->Chain_DecryptBlock(*f.key, *iv, f.codec);
        Through(*link, RandomBlock(random), false);
        // The pointer is taken before Burn so that the bytes which held the chaining value can be
        // checked after the stream is emptied.
        const std::uint8_t* memory = link->CV().Memory();
        link->Burn();
        EXPECT_EQ(link->CV().Size(), 0);
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(memory[i], 0) << "byte " << i;
    }
}

} // namespace

} // namespace zweifisch
