/*
 * Drops the first SaltVolume bytes written and passes the rest to an optional target stream,
 * counting down the salt across calls.
 */
#include "utilities/DesalinationWriteStream.h"

#include <algorithm>

namespace zweifisch {

std::int64_t TDesalinationWriteStream::Write(const void* buffer, std::int64_t count) {
    if (count <= 0) {
        return 0;
    }
    // Example with SaltVolume 10: a write of 4 drops all 4 (6 left); a following write of 8 drops
    // 6 and forwards 2. A zero or negative volume drops nothing.
    const std::int64_t dropped = FSaltVolume > 0 ? std::min<std::int64_t>(FSaltVolume, count) : 0;
    // The cast cannot overflow, since dropped never exceeds FSaltVolume.
    FSaltVolume -= static_cast<std::int32_t>(dropped);
    std::int64_t accepted = 0;
    if (dropped < count && FFreshwaterStream != nullptr) {
        accepted = FFreshwaterStream->Write(static_cast<const std::uint8_t*>(buffer) + dropped,
                                            count - dropped);
    }
    // With no target the forwarded part counts as not accepted, so the result is only the dropped
    // bytes.
    return dropped + accepted;
}

std::int64_t TDesalinationWriteStream::Read(void* /*buffer*/, std::int64_t /*count*/) {
    return 0;
}

std::int64_t TDesalinationWriteStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    return FFreshwaterStream != nullptr ? FFreshwaterStream->Seek(offset, origin) : 0;
}

} // namespace zweifisch
