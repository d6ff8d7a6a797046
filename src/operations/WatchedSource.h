#pragma once

#include "platform/PosixFiles.h"
#include "platform/Stream.h"

#include <cstdint>
#include <string>

namespace zweifisch {

// The source of an operation as it was when the work began. Reads go to the
// open file; the file must still be that file, of that size and unchanged
// when its end is reached and when the work is done. Otherwise the output
// would be made of two versions of it, or would be cut short and look like a
// failed write: the source is named instead (SourceChangedError), and the
// caller publishes nothing.
class TWatchedSource : public TStream {
public:
    // File is the open source; Path its name for the system, Name as the user
    // typed it.
    TWatchedSource(TStream& file, std::string path, std::u16string name);

    // Reading past the size seen at the start, or meeting the end before it,
    // throws SourceChangedError.
    std::int64_t Read(void* buffer, std::int64_t count) override;
    // The stream is read only.
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    // The size seen at the start.
    std::int64_t Size() override { return FStart.Size; }

    // Throws SourceChangedError when the open file's size or modification
    // time differ from the start, or when its name now leads to another file.
    void ConfirmUnchanged() const;

private:
    [[noreturn]] void Changed() const;

    TStream& FFile;
    std::string FPath;
    std::u16string FName;
    TFileStatus FStart;
    std::int64_t FPosition = 0;
};

} // namespace zweifisch
