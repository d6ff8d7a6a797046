/*
 * Tests TRandomStream, whose bytes are its 64-bit state in little-endian order, 8 per step, with
 * the state then advanced as state * Multiplier + 1 modulo 2^64. Each case compares against
 * LittleEndian of states computed in the test. ReadPieces reads a list of piece sizes in a row, so
 * reads can be cut across state boundaries. Further cases cover reads, writes, seeks and SetSize
 * that change nothing, seeding from the time stamp counter in Randomize, and the lifetime of the
 * shared Instance.
 */
#include "utilities/RandomStream.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zweifisch {

namespace {

// Lowest byte first, always 8 bytes: 1 gives 01 00 00 00 00 00 00 00.
std::vector<std::uint8_t> LittleEndian(std::uint64_t value) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 8; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    return bytes;
}

std::vector<std::uint8_t> ReadPieces(TRandomStream& stream, std::initializer_list<int> pieces) {
    std::vector<std::uint8_t> out;
    for (const int piece : pieces) {
        std::vector<std::uint8_t> bytes(piece);
        // Every piece must be read in full, or the concatenated result would be shorter than
        // expected.
        EXPECT_EQ(stream.Read(bytes.data(), piece), piece);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

} // namespace

TEST(RandomStream, SeedOneGivesTheSeedThenTheSuccessiveStates) {
    TRandomStream stream;
    stream.SetSeed(1);
    const auto bytes = ReadPieces(stream, {8, 8, 8});
    std::vector<std::uint8_t> expected = LittleEndian(1);
    // Worked: seed 1 yields the bytes of 1, then of 1 * M + 1, then of (M + 1) * M + 1, all modulo
    // 2^64.
    const std::uint64_t second = TRandomStream::Multiplier + 1;
    const auto b = LittleEndian(second);
    expected.insert(expected.end(), b.begin(), b.end());
    const auto c = LittleEndian(second * TRandomStream::Multiplier + 1);
    expected.insert(expected.end(), c.begin(), c.end());
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(TRandomStream::Multiplier, 0x5851F42D4C957F2DULL);
}

TEST(RandomStream, ReadsCutAnyWayGiveTheSameBytes) {
    TRandomStream stream;
    // Seed 0 is included: its first 8 bytes are zero and the next state is 1, so no seed gets
    // stuck.
    for (const std::uint64_t seed : {1ULL, 0ULL, 0xFFFFFFFFFFFFFFFFULL, 0x0123456789ABCDEFULL}) {
        stream.SetSeed(seed);
        const auto whole = ReadPieces(stream, {16});
        stream.SetSeed(seed);
        // Cuts of 3 and 5 end inside the first state, so a read must resume mid-state rather than
        // starting a new one.
        EXPECT_EQ(ReadPieces(stream, {3, 5, 8}), whole);
        stream.SetSeed(seed);
        EXPECT_EQ(ReadPieces(stream, {1, 1, 7, 1, 6}), whole);
        stream.SetSeed(seed);
        // The 29-byte piece starts 3 bytes into a state and spans four states.
        const auto longer = ReadPieces(stream, {3, 29});
        stream.SetSeed(seed);
        EXPECT_EQ(ReadPieces(stream, {32}), longer);
    }
}

TEST(RandomStream, EmptyReadsWritesAndSeeksChangeNothing) {
    TRandomStream stream;
    stream.SetSeed(42);
    std::array<std::uint8_t, 4> scratch{};
    EXPECT_EQ(stream.Read(scratch.data(), 0), 0);
    // A negative count reads nothing, just like 0.
    EXPECT_EQ(stream.Read(scratch.data(), -5), 0);
    // Write, Seek and SetSize have no effect here. The last check shows the next 8 bytes are still
    // those of seed 42.
    EXPECT_EQ(stream.Write(scratch.data(), 4), 4);
    EXPECT_EQ(stream.Seek(100, TSeekOrigin::soBeginning), 0);
    EXPECT_EQ(stream.Size(), 0);
    stream.SetSize(10);
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Seed(), 42U);
    EXPECT_EQ(ReadPieces(stream, {8}), LittleEndian(42));
}

TEST(RandomStream, RandomizeSeedsFromTheCounterAndTakesOneStep) {
    // The multiplier is odd, so the step can be undone: state = c * M + 1.
    std::uint64_t inverse = TRandomStream::Multiplier;
    for (int i = 0; i < 6; ++i) {
        // Newton's step for the inverse modulo 2^64. M itself is its own inverse modulo 8 because
        // M is odd, and each step doubles the correct low bits: 3, 6, 12, 24, 48, 96.
        inverse *= 2 - TRandomStream::Multiplier * inverse;
    }
    ASSERT_EQ(inverse * TRandomStream::Multiplier, 1U);
    TRandomStream stream;
    const std::uint64_t before = TimeStampCounter();
    stream.Randomize();
    const std::uint64_t after = TimeStampCounter();
    // Undoing one step recovers the counter value Randomize used. It must lie between the two
    // readings taken around the call.
    const std::uint64_t counter = (stream.Seed() - 1) * inverse;
    EXPECT_GE(counter, before);
    EXPECT_LE(counter, after);
    const auto state = LittleEndian(stream.Seed());
    // Seed() returns the current state, so the first 8 bytes read are that state.
    EXPECT_EQ(ReadPieces(stream, {8}), state);
}

TEST(RandomStream, InstanceIsSharedAndMadeAfreshAfterItIsFreed) {
    // Starts from no instance, so Instance() below creates a new one.
    TRandomStream::FreeInstance();
    TRandomStream& first = TRandomStream::Instance();
    EXPECT_EQ(&TRandomStream::Instance(), &first);
    {
        // Another stream does not take over while the instance lives.
        TRandomStream other;
        EXPECT_EQ(&TRandomStream::Instance(), &first);
    }
    first.SetSeed(7);
    TRandomStream::FreeInstance();
    TRandomStream& second = TRandomStream::Instance();
    // A fresh instance does not keep the seed 7 given to the freed one.
    EXPECT_NE(second.Seed(), 7U);
    TRandomStream::FreeInstance();
    const TRandomStream* gone = nullptr;
    {
        // A stream made while there is no instance becomes it, until it dies.
        TRandomStream local;
        gone = &local;
        // A stream created while no instance exists is itself returned by Instance().
        EXPECT_EQ(&TRandomStream::Instance(), &local);
    }
    // The dead stream is not handed out any more: a fresh one is made, and it works.
    TRandomStream& fresh = TRandomStream::Instance();
    // Once that stream is gone, Instance() creates a new one instead of returning the destroyed
    // one, and the check below shows it reads correctly.
    EXPECT_NE(&fresh, gone);
    fresh.SetSeed(5);
    EXPECT_EQ(ReadPieces(fresh, {8}), LittleEndian(5));
    // Frees the instance so none outlives this test.
    TRandomStream::FreeInstance();
}

} // namespace zweifisch
