/*
 * Checks TSimpleHash, the engine that collects input into blocks of the descriptor's UpdateSize
 * and drives an IHasher with them. Whole blocks go to Update as soon as they fill, the remainder
 * goes to End_Hash, and the digest lands in the output stream at position 0. A spy descriptor
 * wraps the real SHA-1 hasher and records how the engine calls it, while NettleSha1 checks each
 * result. Other tests cover progress callbacks and user aborts, errors from a wrong call order,
 * SetHash and Burn, stream and file input, a failing read, and writing the output elsewhere.
 */
#include "HashTestSupport.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "support/Errors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

namespace zweifisch {

namespace {

// Wraps SHA-1 and records how the engine drives the hasher.
struct Recording {
    // The call count to Update, End_Hash's partial-block position per call, the count of Burn
    // calls, and the last Params passed to MakeHasher.
    int updates = 0;
    std::vector<std::int64_t> endPositions;
    int burns = 0;
    IInterface* params = nullptr;
};

// Records each call and then forwards it to the real hasher, so digests stay correct; FLog is a
// reference, so the Recording must outlive the spy.
class TSpyHasher final : public IHasher {
public:
    TSpyHasher(std::shared_ptr<IHasher> inner, Recording& log)
        : FInner(std::move(inner)), FLog(log) {}
    void Update(TMemoryStream& Source) override {
        ++FLog.updates;
        FInner->Update(Source);
    }
    void End_Hash(TMemoryStream& PartBlock, TStream& Digest) override {
        FLog.endPositions.push_back(PartBlock.Position());
        FInner->End_Hash(PartBlock, Digest);
    }
    void Burn() override {
        ++FLog.burns;
        FInner->Burn();
    }
    TBytes SelfTest_Source() const override { return FInner->SelfTest_Source(); }
    TBytes SelfTest_ReferenceHashValue() const override {
        return FInner->SelfTest_ReferenceHashValue();
    }

private:
    std::shared_ptr<IHasher> FInner;
    Recording& FLog;
};

class TSpySHA1 final : public IHashDsc {
public:
    explicit TSpySHA1(Recording& log) : FLog(log) {}
    std::u16string DisplayName() const override { return u"spy"; }
    std::u16string ProgId() const override { return u"test.spy"; }
    TAlgorithmicFeatureSet Features() const override { return {}; }
    std::u16string DefinitionURL() const override { return {}; }
    std::u16string WikipediaReference() const override { return {}; }
    int DigestSize() const override { return 160; }
    int UpdateSize() const override { return 512; }
    // Keeps Params for the test to inspect; each call builds a new real SHA-1 hasher.
    std::shared_ptr<IHasher> MakeHasher(IInterface* Params) override {
        FLog.params = Params;
        return std::make_shared<TSpyHasher>(TSHA1().MakeHasher(nullptr), FLog);
    }

private:
    Recording& FLog;
};

// Repeatable bytes i*29+3 kept to 8 bits, e.g. i=0 gives 3 and i=9 gives 264, stored as 8.
std::vector<std::uint8_t> Message(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 29 + 3);
    }
    return bytes;
}

// A stream that fails after handing out some bytes.
class TFailingStream final : public TStream {
public:
    std::int64_t Read(void* buffer, std::int64_t count) override {
        // Fills each requested count with 'x' until 200 or more bytes have gone out, then throws
        // on the next read.
        if (FHandedOut >= 200) {
            throw Exception("disk gone");
        }
        std::memset(buffer, 'x', static_cast<std::size_t>(count));
        FHandedOut += count;
        return count;
    }
    // Write and Seek do nothing and report 0.
    std::int64_t Write(const void*, std::int64_t) override { return 0; }
    std::int64_t Seek(std::int64_t, TSeekOrigin) override { return 0; }

private:
    std::int64_t FHandedOut = 0;
};

} // namespace

TEST(SimpleHash, HashStringAbcLeavesTwentyBytesAtPositionZero) {
    auto hash = Sha1Engine();
    hash->HashString(u"abc", TEncoding::UTF8());
    // The well-known SHA-1 digests of "abc" and of the empty string; the output holds 20 bytes at
    // position 0 and the engine is idle afterwards.
    EXPECT_EQ(OutputHex(*hash), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(hash->GetHashOutput().Size(), 20);
    EXPECT_EQ(hash->GetHashOutput().Position(), 0);
    EXPECT_FALSE(hash->GetIsHashing());
    hash->HashString(u"", TEncoding::UTF8());
    EXPECT_EQ(OutputHex(*hash), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(SimpleHash, HashStringUsesTheGivenEncoding) {
    auto hash = Sha1Engine();
    // Non-ASCII text whose bytes differ between code page 1252 and UTF-16, so each digest proves
    // which encoding was used.
    const std::u16string text = u"\u00c4rger \u00fcber \u20ac";
    const auto cp1252 = TEncoding::ForCodePage(1252);
    hash->HashString(text, *cp1252);
    const TBytes bytes = cp1252->GetBytes(text);
    EXPECT_EQ(OutputHex(*hash), NettleSha1({bytes.begin(), bytes.end()}));
    hash->HashString(text, TEncoding::Unicode());
    const TBytes utf16 = TEncoding::Unicode().GetBytes(text);
    EXPECT_EQ(OutputHex(*hash), NettleSha1({utf16.begin(), utf16.end()}));
}

TEST(SimpleHash, FullBlocksGoToTheHasherAtOnceAndPartialOnesToEndHash) {
    const struct {
        std::size_t length;
        int updates;
        std::int64_t endPosition;
    } cases[] = {{0, 0, 0},  {55, 0, 55}, {63, 0, 63}, {64, 1, 0},
                 {65, 1, 1}, {128, 2, 0}, {130, 2, 2}};
    for (const auto& c : cases) {
        Recording log;
        TSimpleHash hash;
        hash.SetHash(std::make_shared<TSpySHA1>(log));
        hash.Begin_Hash();
        // Begin_Hash passes the engine itself, seen as IHash, as MakeHasher's Params.
        EXPECT_EQ(log.params, static_cast<IInterface*>(static_cast<IHash*>(&hash)));
        const auto message = Message(c.length);
        hash.UpdateMemory(message.data(), static_cast<int>(message.size()));
        EXPECT_EQ(log.updates, c.updates) << c.length;
        // UpdateMemory never calls End_Hash, even when it has filled whole blocks.
        EXPECT_TRUE(log.endPositions.empty());
        hash.End_Hash();
        EXPECT_EQ(log.endPositions, std::vector<std::int64_t>{c.endPosition}) << c.length;
        EXPECT_EQ(OutputHex(hash), NettleSha1(message));
        EXPECT_EQ(log.burns, 0); // released, not burnt
    }
}

TEST(SimpleHash, ProgressRunsOncePerFullBlockWithTheSender) {
    auto hash = Sha1Engine();
    std::vector<std::pair<IInterface*, std::int64_t>> calls;
    // Returning true lets hashing go on.
    hash->SetOnProgress([&](IInterface* sender, std::int64_t count) {
        calls.emplace_back(sender, count);
        return true;
    });
    const auto message = Message(100);
    hash->Begin_Hash();
    hash->UpdateMemory(message.data(), 100);
    hash->End_Hash();
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].first, static_cast<IInterface*>(static_cast<IHash*>(hash.get())));
    // 100 bytes hold one full block, so there is one call, from the engine, with 64; the count is
    // the running total of bytes hashed.
    EXPECT_EQ(calls[0].second, 64);

    calls.clear();
    TSimpleHash other;
    // From now on the given sender is reported; 200 single bytes give calls at 64, 128 and 192.
    hash->SetEventSender(static_cast<IHash*>(&other));
    hash->Begin_Hash();
    for (int i = 0; i < 200; ++i) {
        hash->UpdateMemory(message.data(), 1);
    }
    hash->End_Hash();
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_EQ(calls[2], std::make_pair(static_cast<IInterface*>(static_cast<IHash*>(&other)),
                                       std::int64_t{192}));
    // With a null sender, null itself is passed on.
    hash->SetEventSender(nullptr);
    // 64 ASCII 'a' in UTF-8 fill exactly one block, giving one more call.
    hash->HashString(std::u16string(64, u'a'), TEncoding::UTF8());
    EXPECT_EQ(calls.back().first, nullptr);
}

TEST(SimpleHash, AbortEmptiesTheOutputAndRefusesFurtherInput) {
    auto hash = Sha1Engine();
    hash->HashString(u"abc", TEncoding::UTF8()); // an earlier digest must not survive
    int calls = 0;
    hash->SetOnProgress([&](IInterface*, std::int64_t) {
        ++calls;
        // Returning false aborts the hash.
        return false;
    });
    const auto message = Message(300);
    hash->Begin_Hash();
    hash->UpdateMemory(message.data(), 300);
    // 300 bytes hold four full blocks, yet there is one call: the abort at the first block stops
    // the rest.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(hash->isUserAborted());
    EXPECT_FALSE(hash->GetIsHashing());
    // The abort empties the output, so the earlier "abc" digest is gone.
    EXPECT_EQ(hash->GetHashOutput().Size(), 0);
    EXPECT_EQ(MessageOf([&] { hash->UpdateMemory(message.data(), 1); }),
              "TSimpleHash.UpdateMemory - hashing not started.");
    // End_Hash after an abort raises nothing, leaves the output empty and keeps the abort flag.
    hash->End_Hash();
    EXPECT_EQ(hash->GetHashOutput().Size(), 0);
    EXPECT_TRUE(hash->isUserAborted());

    // Whole-message calls stop at the abort too, and the next message starts clean.
    hash->HashString(std::u16string(500, u'x'), TEncoding::UTF8());
    // The 500-byte string stops at its first block too, giving exactly one more call.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(hash->GetHashOutput().Size(), 0);
    hash->SetOnProgress(nullptr);
    hash->Begin_Hash();
    // Begin_Hash clears the abort flag left by the earlier run.
    EXPECT_FALSE(hash->isUserAborted());
}

TEST(SimpleHash, StartingWithoutAlgorithmAndUpdatingWhileIdleFail) {
    TSimpleHash hash;
    EXPECT_EQ(MessageOf([&] { hash.Begin_Hash(); }),
              "TSimpleHash.Begin_Hash - without undefined hash algorithm.");
    EXPECT_EQ(MessageOf([&] { hash.UpdateMemory("a", 1); }),
              "TSimpleHash.UpdateMemory - hashing not started.");
    EXPECT_FALSE(hash.GetIsHashing());
}

TEST(SimpleHash, SetHashMakesAHasherAndSizesTheStreams) {
    TSimpleHash hash;
    const auto sha1 = std::make_shared<TSHA1>();
    hash.SetHash(sha1);
    // SetHash alone already makes a hasher, marks the engine as hashing and sizes the output to 20
    // bytes.
    EXPECT_TRUE(hash.GetIsHashing());
    EXPECT_EQ(hash.GetHash(), sha1);
    EXPECT_EQ(hash.GetHashOutput().Size(), 20);
    const auto first = hash.GetHasher();
    // Setting the same descriptor again keeps the hasher, while Begin_Hash always makes a new one.
    hash.SetHash(sha1);
    EXPECT_EQ(hash.GetHasher(), first);
    hash.Begin_Hash();
    EXPECT_NE(hash.GetHasher(), first);
    // Clearing the descriptor stops hashing and empties the output.
    hash.SetHash(nullptr);
    EXPECT_FALSE(hash.GetIsHashing());
    EXPECT_EQ(hash.GetHashOutput().Size(), 0);
}

TEST(SimpleHash, BurnLeavesEverythingEmptyAndTheEngineReusable) {
    Recording log;
    TSimpleHash hash;
    hash.SetHash(std::make_shared<TSpySHA1>(log));
    hash.Begin_Hash();
    hash.UpdateMemory("secret", 6);
    const std::uint8_t* block = hash.GetHashOutput().Memory();
    hash.Burn();
    // Burn reaches the hasher exactly once, and the engine can hash "abc" correctly afterwards.
    EXPECT_EQ(log.burns, 1);
    EXPECT_FALSE(hash.GetIsHashing());
    EXPECT_EQ(hash.GetHashOutput().Size(), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(block, block + 20), std::vector<std::uint8_t>(20, 0));
    hash.HashString(u"abc", TEncoding::UTF8());
    EXPECT_EQ(OutputHex(hash), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(SimpleHash, HashStreamAndHashFileAroundThe129BytePieces) {
    const auto dir = std::filesystem::temp_directory_path();
    const auto path = dir / "zweifisch-hashfile-test.bin";
    auto hash = Sha1Engine();
    // Lengths sit at and around 129 and 258, and also include empty and longer inputs.
    for (const std::size_t length : {0, 128, 129, 130, 258, 1000}) {
        const auto message = Message(length);
        TMemoryStream stream;
        stream.Write(message.data(), static_cast<std::int64_t>(length));
        hash->HashStream(stream); // from the start, whatever the position
        EXPECT_EQ(OutputHex(*hash), NettleSha1(message)) << length;
        {
            // The inner scope closes the file before HashFile reads it.
            TFileStream file(path.string(), TFileMode::fmCreate);
            file.WriteBuffer(message.data(), static_cast<std::int64_t>(length));
        }
        hash->HashFile(FromUtf8(path.string()));
        EXPECT_EQ(OutputHex(*hash), NettleSha1(message)) << length;
    }
    std::filesystem::remove(path);
    // Hashing a file that no longer exists throws an Exception.
    EXPECT_THROW(hash->HashFile(FromUtf8(path.string())), Exception);
}

TEST(SimpleHash, AReadErrorLeavesTheEngineIdleAndTravelsOn) {
    auto hash = Sha1Engine();
    TFailingStream stream;
    // The read error's message reaches the caller unchanged; the engine is idle again, its output
    // keeps the 20 bytes SetHash sized it to, and the next hash works.
    EXPECT_EQ(MessageOf([&] { hash->HashStream(stream); }), "disk gone");
    EXPECT_FALSE(hash->GetIsHashing());
    EXPECT_EQ(hash->GetHashOutput().Size(), 20);
    hash->HashString(u"abc", TEncoding::UTF8());
    EXPECT_EQ(OutputHex(*hash), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(SimpleHash, WritingTheOutputOut) {
    auto hash = Sha1Engine();
    hash->HashString(u"abc", TEncoding::UTF8());
    TMemoryStream target;
    target.Write(">", 1);
    // The output position is moved to 7, yet all 20 bytes are appended after the target's ">" (21
    // in all), and the output is rewound to 0.
    hash->GetHashOutput().SetPosition(7);
    hash->WriteHashOutputToStream(target);
    EXPECT_EQ(target.Size(), 21);
    EXPECT_EQ(Hex(target.Memory() + 1, 20), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(hash->GetHashOutput().Position(), 0);
    std::uint8_t digest[20] = {};
    hash->WriteHashOutputToMemory(digest);
    EXPECT_EQ(Hex(digest, 20), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

} // namespace zweifisch
