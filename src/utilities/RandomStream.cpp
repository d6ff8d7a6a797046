/*
 * Keeps one process-wide generator: the first object constructed registers itself, and Instance()
 * creates an owned one only when none is registered. Reads hand out the bytes of each generator
 * state lowest first and step the generator whenever all 8 are used.
 */
#include "utilities/RandomStream.h"

#include "platform/Clock.h"

#include <algorithm>
#include <memory>

namespace zweifisch {

namespace {

// Points at the registered instance, whether made by Instance() or by anyone else; the destructor
// clears it.
TRandomStream* gInstance = nullptr;

// The instance made by Instance(); freed at program end.
std::unique_ptr<TRandomStream>& OwnedInstance() {
    static std::unique_ptr<TRandomStream> owned;
    return owned;
}

} // namespace

TRandomStream::TRandomStream() {
    if (gInstance == nullptr) {
        gInstance = this;
    }
    Randomize();
}

TRandomStream::~TRandomStream() {
    if (gInstance == this) {
        gInstance = nullptr;
    }
}

TRandomStream& TRandomStream::Instance() {
    if (gInstance == nullptr) {
        // The new object's constructor registers itself in gInstance, so the dereference below is
        // valid.
        OwnedInstance() = std::make_unique<TRandomStream>();
    }
    return *gInstance;
}

void TRandomStream::FreeInstance() {
    // Destroying the owned object runs its destructor, which clears gInstance only if that object
    // was the registered one.
    OwnedInstance().reset();
}

void TRandomStream::Randomize() {
    FValue = TimeStampCounter();
    Crunch();
}

void TRandomStream::Crunch() {
    // Unsigned arithmetic wraps, which gives the modulo 2^64 step.
    FValue = FValue * Multiplier + 1;
    FBuffer = FValue;
    FAvail = 8;
}

void TRandomStream::SetSeed(std::uint64_t value) {
    FValue = value;
    FBuffer = value;
    FAvail = 8;
}

std::int64_t TRandomStream::Read(void* buffer, std::int64_t count) {
    if (count <= 0) {
        return 0;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t left = count;
    while (left > 0) {
        // Example: with 8 bytes available, a read of 3 takes the low 3 bytes and shifts the buffer
        // by 24 bits; a following read of 6 takes the remaining 5, steps the generator, then takes
        // 1 byte of the new state.
        const std::int32_t take = static_cast<std::int32_t>(std::min<std::int64_t>(FAvail, left));
        for (std::int32_t i = 0; i < take; ++i) {
            *out++ = static_cast<std::uint8_t>(FBuffer >> (8 * i));
        }
        left -= take;
        FAvail -= take;
        if (FAvail > 0) {
            // Here take is below 8, so the shift stays under 64 bits.
            FBuffer >>= 8 * take;
        } else {
            Crunch();
        }
    }
    return count;
}

std::int64_t TRandomStream::Write(const void* /*buffer*/, std::int64_t count) {
    return count;
}

std::int64_t TRandomStream::Seek(std::int64_t /*offset*/, TSeekOrigin /*origin*/) {
    return 0;
}

} // namespace zweifisch
