#pragma once

#include "platform/Stream.h"
#include "platform/SystemError.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zweifisch {

// How a file stream opens its file.
enum class TFileMode {
    fmOpenRead,      // existing file, read only
    fmOpenWrite,     // existing file, write only, content kept
    fmOpenReadWrite, // existing file, read and write, content kept
    fmCreate,        // create the file or truncate an existing one; read and write
};

// A byte stream over a file, with an internal buffer of BufferSize bytes so
// that the block pipeline's 16-byte writes do not each cost a system call.
//
// Errors are raised as Exception naming the file. Buffered bytes are written
// by Flush, by a Seek, a Read or a size query, and by the destructor; the
// destructor cannot report a failure, so code that must know that its data
// reached the file calls Flush (or Sync) before letting the stream go.
class TFileStream : public TStream {
public:
    static constexpr std::int64_t BufferSize = 64 * 1024;

    // The name is UTF-16 and reaches the file system as UTF-8.
    TFileStream(const std::u16string& fileName, TFileMode mode);
    // The name is already UTF-8.
    TFileStream(const std::string& utf8FileName, TFileMode mode);
    ~TFileStream() override;

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override;
    void SetSize(std::int64_t newSize) override;
    int Descriptor() const override { return FHandle; }

    // Writes the buffered bytes to the file.
    void Flush();
    // Flush, then ask the system to put the file's data on the disk.
    void Sync();

    const std::string& FileName() const { return FFileName; }

private:
    void DropReadBuffer();
    void WriteAll(const std::uint8_t* data, std::int64_t count);
    [[noreturn]] void Fail(TFileAction action, const char* what) const;

    std::string FFileName;
    int FHandle = -1;
    std::unique_ptr<std::uint8_t[]> FBuffer;
    // File offset of FBuffer[0]. While reading, FBuffer holds FBufferLen bytes
    // of the file and FBufferPos is the next one to hand out; while writing,
    // FBuffer holds FBufferLen bytes still to be written and FBufferPos equals it.
    std::int64_t FBufferStart = 0;
    std::int64_t FBufferLen = 0;
    std::int64_t FBufferPos = 0;
    bool FWriting = false;
};

} // namespace zweifisch
