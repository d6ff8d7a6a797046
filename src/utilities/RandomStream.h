#pragma once

#include "platform/Stream.h"

#include <cstdint>

namespace zweifisch {

// The process-wide source of random bytes for non-secret values (nonces,
// salts): a read-only stream over a 64-bit linear congruential sequence,
// state := state * 6364136223846793005 + 1 (mod 2^64), delivered as the
// little-endian bytes of one state after another however the reads are cut.
// It is predictable by design and must never produce keys or passwords.
//
// Not locked: callers use it from one thread.
class TRandomStream : public TStream {
public:
    static constexpr std::uint64_t Multiplier = 6364136223846793005ULL; // 0x5851F42D4C957F2D

    // Registers itself as the process-wide instance when there is none, then
    // seeds itself from the time-stamp counter.
    TRandomStream();
    // Empties the process-wide reference when this object is the instance.
    ~TRandomStream() override;

    // The process-wide instance; made (and then owned until program end or
    // FreeInstance) on first use when there is none.
    static TRandomStream& Instance();
    // Destroys the instance that Instance() made, so the next call makes a
    // fresh, freshly seeded one. Does nothing for an instance somebody else owns.
    static void FreeInstance();

    // Seeds from the time-stamp counter and takes one step.
    void Randomize();
    // One step of the generator; its new state is the next 8 bytes to read.
    void Crunch();
    std::uint64_t Seed() const { return FValue; }
    // The next 8 bytes read are the seed's own, lowest byte first.
    void SetSeed(std::uint64_t value);

    // Fills buffer with the next count bytes; returns count (0 for count <= 0).
    std::int64_t Read(void* buffer, std::int64_t count) override;
    // Discards the bytes; returns count.
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    // Changes nothing; returns 0.
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return 0; }
    void SetSize(std::int64_t /*newSize*/) override {}

private:
    std::uint64_t FValue = 0;
    std::uint64_t FBuffer = 0;
    std::int32_t FAvail = 0;
};

} // namespace zweifisch
