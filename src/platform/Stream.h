#pragma once

#include <cstdint>

namespace zweifisch {

// Where a Seek offset counts from.
enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// An abstract byte stream with a position and a size.
//
// Read and Write return how many bytes they moved; a short Read means the end
// of the data. Failures (a file that cannot be written, say) are raised as
// Exception, never reported as a short count. Streams are not copyable; code
// that uses a stream without owning it takes a TStream&.
class TStream {
public:
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream() = default;

    // Reads up to count bytes into buffer; returns the number read (0 for count <= 0).
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
    // Writes count bytes from buffer; returns the number written (0 for count <= 0).
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
    // Moves the position and returns the new one.
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

    // The size in bytes; by default found by seeking to the end and back.
    virtual std::int64_t Size();
    // Makes the stream newSize bytes long; streams without a size refuse it.
    virtual void SetSize(std::int64_t newSize);

    // The file descriptor behind the stream, or -1. Lets a writer of large
    // amounts ask the system to start writing them to the disk early.
    virtual int Descriptor() const { return -1; }

    std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(std::int64_t position) { Seek(position, TSeekOrigin::soBeginning); }

    // Read or Write exactly count bytes, or raise "Stream read error" /
    // "Stream write error".
    void ReadBuffer(void* buffer, std::int64_t count);
    void WriteBuffer(const void* buffer, std::int64_t count);

    // Copies count bytes from source's position to this stream's position.
    // A count of 0 copies the whole source from its start. Returns the count copied.
    std::int64_t CopyFrom(TStream& source, std::int64_t count);

protected:
    TStream() = default;
};

} // namespace zweifisch
