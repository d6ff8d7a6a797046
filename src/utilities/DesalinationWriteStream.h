#pragma once

#include "platform/Stream.h"

#include <cstdint>

namespace zweifisch {

// A write-only stream that drops the first SaltVolume bytes written to it,
// whatever the piece boundaries, and forwards every later byte in order to
// FreshwaterStream (borrowed, may be none).
class TDesalinationWriteStream : public TStream {
public:
    TDesalinationWriteStream() = default;

    TStream* FreshwaterStream() const { return FFreshwaterStream; }
    void SetFreshwaterStream(TStream* stream) { FFreshwaterStream = stream; }
    std::int32_t SaltVolume() const { return FSaltVolume; }
    void SetSaltVolume(std::int32_t volume) { FSaltVolume = volume; }

    // Returns the bytes dropped plus what the target accepted.
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    // Always 0 bytes.
    std::int64_t Read(void* buffer, std::int64_t count) override;
    // The target's Seek, or 0 without a target.
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return 0; }
    void SetSize(std::int64_t /*newSize*/) override {}

private:
    TStream* FFreshwaterStream = nullptr;
    std::int32_t FSaltVolume = 0;
};

} // namespace zweifisch
