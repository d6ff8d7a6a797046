#include "operations/WatchedSource.h"

#include "operations/OperationTexts.h"
#include "operations/UserFacingError.h"

#include <stdexcept>
#include <utility>

namespace zweifisch {

TWatchedSource::TWatchedSource(TStream& file, std::string path, std::u16string name)
    : FFile(file), FPath(std::move(path)), FName(std::move(name)),
      FStart(StatDescriptor(file.Descriptor())), FPosition(file.Position()) {
    if (!FStart.Exists()) {
        // Without a size to hold the file to, the stream's own is the start.
        FStart.Size = file.Size();
    }
}

std::int64_t TWatchedSource::Read(void* buffer, std::int64_t count) {
    const std::int64_t got = FFile.Read(buffer, count);
    FPosition += got > 0 ? got : 0;
    if (FPosition > FStart.Size || (got <= 0 && count > 0 && FPosition < FStart.Size)) {
        Changed();
    }
    if (got <= 0 && count > 0) {
        ConfirmUnchanged();
    }
    return got;
}

std::int64_t TWatchedSource::Write(const void* /*buffer*/, std::int64_t /*count*/) {
    throw std::logic_error("the source is read only");
}

std::int64_t TWatchedSource::Seek(std::int64_t offset, TSeekOrigin origin) {
    FPosition = FFile.Seek(offset, origin);
    return FPosition;
}

void TWatchedSource::ConfirmUnchanged() const {
    if (!FStart.Exists()) {
        return;
    }
    const TFileStatus now = StatDescriptor(FFile.Descriptor());
    if (!now.Exists() || now.Size != FStart.Size || now.ModifiedTime != FStart.ModifiedTime) {
        Changed();
    }
    // Saved by writing a new file and renaming it over the old name: what was
    // read is the old version.
    if (FStart.HasIdentity && !StatPath(FPath).SameEntryAs(FStart)) {
        Changed();
    }
}

void TWatchedSource::Changed() const {
    throw SourceChangedError(SourceChangedText(FName));
}

} // namespace zweifisch
