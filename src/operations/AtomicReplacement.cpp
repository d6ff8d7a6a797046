#include "operations/AtomicReplacement.h"

#include "operations/OperationTexts.h"
#include "operations/UserFacingError.h"
#include "platform/SystemError.h"
#include "platform/TextEncoding.h"

namespace zweifisch {

namespace {

// The final name of Target, refused when it is no regular file or when it
// leads through a link that a stranger could have planted.
std::string CheckedFinalPath(const std::string& target) {
    if (const std::string link = UnfollowableLink(target); !link.empty()) {
        throw TUserFacingError(ForeignLinkText(FromUtf8(link)));
    }
    std::string path = FinalLinkTarget(target);
    const TEntryKind kind = StatPath(path).Kind();
    if (kind == TEntryKind::ekDirectory || kind == TEntryKind::ekOther) {
        throw TUserFacingError(NotRegularFileText(FromUtf8(target)));
    }
    return path;
}

} // namespace

TTargetState InspectTarget(const std::string& target) {
    if (IsSymbolicLink(target)) {
        try {
            const TFileStatus entry = StatPath(FinalLinkTarget(target));
            if (entry.Kind() == TEntryKind::ekMissing || entry.Kind() == TEntryKind::ekRegular) {
                return TTargetState::tsExisting;
            }
            return TTargetState::tsNotRegular;
        } catch (const TSystemError&) {
            return TTargetState::tsNotRegular; // a loop of links names no file
        }
    }
    switch (StatPath(target).Kind()) {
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

TAtomicReplacement::TAtomicReplacement(std::string target, bool mayReplace, unsigned newFileMode)
    : FTarget(std::move(target)), FMayReplace(mayReplace), FNewFileMode(newFileMode),
      FFile(CheckedFinalPath(FTarget)) {}

void TAtomicReplacement::Commit() {
    // Read now, so that a replaced file's latest bits carry over. Only the
    // user's own file passes on its group and bits: a file planted by
    // someone else must not decide who reads the new content. Set-id and
    // sticky bits never carry over.
    const TFileStatus old = StatPath(FFile.FinalPath());
    if (FMayReplace && old.Kind() == TEntryKind::ekRegular && OwnedByCurrentUser(old)) {
        FFile.SetGroup(old.Group);
        FFile.SetMode(old.Mode & 0777U);
    } else {
        FFile.SetMode(FNewFileMode & 0777U);
    }
    // The bits are on the file, and on the disk, before it has a name.
    FFile.Sync();
    FFile.Publish(FMayReplace);
    FFile.Discard();
}

void TAtomicReplacement::RemovePendingTemporaryFile() noexcept {
    TPrivateFile::RemovePendingForSignal();
}

} // namespace zweifisch
