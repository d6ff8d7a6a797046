#include "operations/AtomicReplacement.h"

#include "operations/OperationTexts.h"
#include "operations/UserFacingError.h"
#include "platform/SystemError.h"
#include "platform/TextEncoding.h"

namespace {

// The final name of Target, refused when it is no regular file.
std::string CheckedFinalPath(const std::string& target) {
    std::string path = FinalLinkTarget(target);
    const TEntryKind kind = QueryEntry(path).Kind;
    if (kind == TEntryKind::ekDirectory || kind == TEntryKind::ekOther) {
        throw UserFacingError(NotRegularFileText(FromUtf8(target)));
    }
    return path;
}

} // namespace

TTargetState InspectTarget(const std::string& target) {
    if (IsSymbolicLink(target)) {
        try {
            const TEntryInfo entry = QueryEntry(FinalLinkTarget(target));
            if (entry.Kind == TEntryKind::ekMissing || entry.Kind == TEntryKind::ekRegular) {
                return TTargetState::tsExisting;
            }
            return TTargetState::tsNotRegular;
        } catch (const TSystemError&) {
            return TTargetState::tsNotRegular; // a loop of links names no file
        }
    }
    switch (QueryEntry(target).Kind) {
    case TEntryKind::ekMissing:
        return TTargetState::tsMissing;
    case TEntryKind::ekRegular:
        return TTargetState::tsExisting;
    case TEntryKind::ekDirectory:
    case TEntryKind::ekOther:
        break;
    }
    return TTargetState::tsNotRegular;
}

unsigned NewFileMode(unsigned sourceMode) {
    return sourceMode & 0777U & ~CurrentUmask();
}

AtomicReplacement::AtomicReplacement(std::string target, bool mayReplace, unsigned newFileMode)
    : FTarget(std::move(target)), FMayReplace(mayReplace), FNewFileMode(newFileMode),
      FFile(CheckedFinalPath(FTarget)) {}

void AtomicReplacement::Commit() {
    FFile.Sync();
    // Read now, so that a replaced file's latest bits carry over.
    const TEntryInfo old = QueryEntry(FFile.FinalPath());
    FFile.Publish(FMayReplace);
    if (old.Kind == TEntryKind::ekRegular && FMayReplace) {
        FFile.SetOwnership(old.Owner, old.Group);
        FFile.SetMode(old.Mode);
    } else {
        FFile.SetMode(FNewFileMode);
    }
    FFile.Discard();
}

void AtomicReplacement::RemovePendingTemporaryFile() noexcept {
    TPrivateFile::RemovePendingForSignal();
}
