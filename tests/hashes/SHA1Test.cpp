/*
 * Checks SHA-1 through the TSimpleHash engine. Known answers from a vector file are fed in one
 * piece and in pieces that straddle the 64-byte block edge. Random messages in random pieces are
 * compared with nettle's SHA-1. Further tests pin the descriptor's properties and its built-in
 * self-test, the hasher's refusal of wrong block sizes, and the padding of a partial block that is
 * a whole block long.
 */
#include "HashTestSupport.h"
#include "platform/Exception.h"
#include "support/Errors.h"
#include "support/Vectors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace zweifisch {

namespace {

// One vector: the message bytes and the expected digest as text, compared directly with Hex's
// output.
struct KnownAnswer {
    std::vector<std::uint8_t> message;
    std::string digest;
};

std::vector<KnownAnswer> LoadKnownAnswers() {
    std::vector<KnownAnswer> answers;
    for (const TVectorRow& row : LoadVectors("sha1/vectors.txt")) {
        // The message is the pattern repeated "repeat" times, e.g. a 3-byte pattern with repeat 2
        // gives 6 bytes; a repeat of 0 gives an empty message.
        const std::vector<std::uint8_t> unit = row.Bytes("pattern");
        KnownAnswer answer;
        for (std::uint64_t r = 0; r < row.Count("repeat"); ++r) {
            answer.message.insert(answer.message.end(), unit.begin(), unit.end());
        }
        answer.digest = row.Text("digest");
        answers.push_back(std::move(answer));
    }
    return answers;
}

} // namespace

TEST(SHA1, KnownAnswersInOnePieceAndInOddPieces) {
    const auto vectors = LoadKnownAnswers();
    // At least 13 rows, so a missing or cut-short vector file cannot pass with few or no checks.
    ASSERT_GE(vectors.size(), 13U);
    auto hash = Sha1Engine();
    for (const auto& [message, digest] : vectors) {
        hash->Begin_Hash();
        hash->UpdateMemory(message.data(), static_cast<int>(message.size()));
        hash->End_Hash();
        EXPECT_EQ(OutputHex(*hash), digest) << message.size() << " bytes";

        hash->Begin_Hash();
        std::size_t done = 0;
        for (std::size_t piece : {1, 63, 64, 65, 1000}) {
            piece = std::min(piece, message.size() - done);
            hash->UpdateMemory(message.data() + done, static_cast<int>(piece));
            done += piece;
        }
        hash->UpdateMemory(message.data() + done, static_cast<int>(message.size() - done));
        hash->End_Hash();
        EXPECT_EQ(OutputHex(*hash), digest) << message.size() << " bytes in pieces";
    }
}

TEST(SHA1, AgreesWithNettleOnRandomMessagesInRandomPieces) {
    // A fixed seed makes every run feed the same messages and piece sizes.
    std::mt19937 random(20240601);
    auto hash = Sha1Engine();
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 300 and pieces from 0 to 79, so empty messages and zero-length
        // updates are both exercised.
        std::vector<std::uint8_t> message(random() % 301);
        for (auto& byte : message) {
            byte = static_cast<std::uint8_t>(random());
        }
        hash->Begin_Hash();
        std::size_t done = 0;
        while (done < message.size()) {
            const std::size_t piece = std::min<std::size_t>(random() % 80, message.size() - done);
            hash->UpdateMemory(message.data() + done, static_cast<int>(piece));
            done += piece;
        }
        hash->End_Hash();
        // ASSERT stops at the first mismatch and reports its length instead of flooding the
        // output.
        ASSERT_EQ(OutputHex(*hash), NettleSha1(message)) << message.size() << " bytes";
    }
}

TEST(SHA1, DescriptorAndSelfTest) {
    TSHA1 sha1;
    EXPECT_EQ(sha1.DisplayName(), u"SHA-1");
    EXPECT_EQ(sha1.ProgId(), u"native.hash.SHA-1");
    EXPECT_EQ(sha1.Features().Bits(), 130);
    EXPECT_EQ(sha1.WikipediaReference(), u"SHA1");
    // Sizes are in bits: 160 bits is the 20-byte digest and 512 bits the 64-byte block.
    EXPECT_EQ(sha1.DigestSize(), 160);
    EXPECT_EQ(sha1.UpdateSize(), 512);

    const auto hasher = sha1.MakeHasher(nullptr);
    const TBytes source = hasher->SelfTest_Source();
    const TBytes reference = hasher->SelfTest_ReferenceHashValue();
    EXPECT_EQ(source.size(), 56U);
    EXPECT_EQ(reference.size(), 44U);
    auto hash = Sha1Engine();
    hash->Begin_Hash();
    hash->UpdateMemory(source.data(), static_cast<int>(source.size()));
    hash->End_Hash();
    std::string expected;
    // The reference is text; spaces are skipped and letters lowercased to match Hex's format.
    for (const std::uint8_t c : reference) {
        if (c != ' ') {
            expected += static_cast<char>(std::tolower(c));
        }
    }
    EXPECT_EQ(OutputHex(*hash), expected);
}

TEST(SHA1, HasherRefusesWrongBlockSizes) {
    TSHA1_Hasher hasher;
    TMemoryStream block;
    block.SetSize(63);
    // 63 bytes is one short of a block, so Update must refuse it.
    EXPECT_EQ(MessageOf([&] { hasher.Update(block); }), "TSHA1_Hasher.Update - Wrong block size.");
    block.SetSize(70);
    // The position marks how many bytes of the partial block are valid; 65 is more than one block,
    // so End_Hash must refuse it.
    block.SetPosition(65);
    TMemoryStream digest;
    EXPECT_EQ(MessageOf([&] { hasher.End_Hash(block, digest); }),
              "TSHA1_Hasher.End_Hash - Wrong block size.");
}

TEST(SHA1, AWholeBlockAsPartBlockGetsAFullBlockOfPadding) {
    // The engine never does this, but the hasher must cope: 64 valid bytes in
    // the partial block are one more block of message.
    const std::vector<std::uint8_t> message(64, 0x5A);
    TMemoryStream part;
    // Writing 64 bytes leaves the position at 64, marking all of them valid.
    part.Write(message.data(), 64);
    TSHA1_Hasher hasher;
    TMemoryStream digest;
    hasher.End_Hash(part, digest);
    // The digest stream is rewound to 0 after End_Hash writes its 20 bytes.
    EXPECT_EQ(digest.Position(), 0);
    EXPECT_EQ(Hex(digest.Memory(), 20), NettleSha1(message));
}

} // namespace zweifisch
