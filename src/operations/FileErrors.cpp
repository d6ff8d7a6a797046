/*
 * Chooses the user's message for a system error by the file action that failed, naming the user's
 * files as typed rather than the path in the error.
 */
#include "operations/FileErrors.h"

#include "operations/OperationTexts.h"
#include "platform/TextEncoding.h"

namespace zweifisch {

std::u16string FileErrorText(const TSystemError& error, const TOperationFiles& files) {
    const TSystemReason& reason = error.Reason();
    switch (error.Action()) {
    case TFileAction::faOpen:
    case TFileAction::faRead:
        // Open or read failures on any path other than the source fall through to the target's
        // write message.
        if (error.Path() == files.SourcePath) {
            return UnreadableFileText(files.Source, reason);
        }
        break;
    case TFileAction::faCreate:
        return NoNewFileInFolderText(FromUtf8(error.Path()), reason);
    case TFileAction::faWrite:
    case TFileAction::faSync:
        break;
    case TFileAction::faPublish:
        // Publishing onto a target that already exists gets its own text.
        if (reason.Is(TSystemErrorKind::seExists)) {
            return ExistingTargetText(files.Target);
        }
        return UnreplaceableFileText(files.Target, reason);
    }
    // Write and sync failures, and reads of other paths, end here.
    return UnwritableFileText(files.Target, reason);
}

} // namespace zweifisch
