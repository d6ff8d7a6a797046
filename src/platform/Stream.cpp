/*
 * Default TStream behaviour built only on the virtual Read, Write and Seek: the size found by
 * seeking, exact-count reads and writes that raise on a short count, and copying between streams
 * in blocks.
 */
#include "platform/Stream.h"

#include "platform/Bytes.h"

#include "platform/Exception.h"
#include "platform/Wipe.h"

#include <algorithm>
#include <array>
#include <memory>

namespace zweifisch {

std::int64_t TStream::Size() {
    const std::int64_t position = Seek(0, TSeekOrigin::soCurrent);
    const std::int64_t size = Seek(0, TSeekOrigin::soEnd);
    // Puts the position back where it was, so asking the size does not move the stream.
    Seek(position, TSeekOrigin::soBeginning);
    return size;
}

void TStream::SetSize(std::int64_t /*newSize*/) {
    throw Exception("Stream size cannot be changed");
}

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
    if (count > 0 && Read(buffer, count) != count) {
        throw Exception("Stream read error");
    }
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
    if (count > 0 && Write(buffer, count) != count) {
        throw Exception("Stream write error");
    }
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
    // A count of 0 means the whole source, so the source is rewound first; a 150 KiB source then
    // goes over in pieces of 64, 64 and 22 KiB.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    // The bytes may be secret: the scratch block is wiped when it is freed,
    // on every path.
    TBytes scratch(std::size_t{64} * 1024);
    std::int64_t left = count;
    while (left > 0) {
        const std::int64_t piece =
            std::min<std::int64_t>(left, static_cast<std::int64_t>(scratch.size()));
        // A short read raises here, so a copy either moves every byte asked for or throws, and the
        // returned count is always the full one.
        source.ReadBuffer(scratch.data(), piece);
        WriteBuffer(scratch.data(), piece);
        left -= piece;
    }
    return count;
}

} // namespace zweifisch
