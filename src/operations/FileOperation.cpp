#include "operations/FileOperation.h"

#include "operations/AtomicReplacement.h"
#include "operations/FileChecks.h"
#include "operations/FileErrors.h"
#include "operations/OperationTexts.h"
#include "operations/UserFacingError.h"
#include "operations/WatchedSource.h"
#include "platform/DescriptorWriteStream.h"
#include "platform/FileStream.h"
#include "platform/PrivateFile.h"
#include "platform/SystemError.h"
#include "platform/TextEncoding.h"

namespace {

// What can be refused before any work; the text of the refusal, or nothing.
std::u16string Refusal(const std::u16string& source, const std::u16string& target) {
    const std::string sourceName = ToUtf8(source);
    const std::string targetName = ToUtf8(target);
    if (std::u16string refusal = NameRefusalText(source); !refusal.empty()) {
        return refusal;
    }
    const TEntryKind kind = QueryEntry(sourceName).Kind;
    if (kind == TEntryKind::ekMissing || kind == TEntryKind::ekDirectory) {
        return MissingFileText(source);
    }
    if (kind == TEntryKind::ekOther) {
        return NotRegularFileText(source);
    }
    if (const TSystemReason error = ReadabilityError(sourceName); error.Failed()) {
        return UnreadableFileText(source, error);
    }
    // Writing a file onto itself would destroy it before it is read.
    if (IsSameFile(sourceName, targetName)) {
        return SameFileText(target);
    }
    if (std::u16string refusal = TargetRefusalText(target); !refusal.empty()) {
        return refusal;
    }
    if (InspectTarget(targetName) == TTargetState::tsNotRegular) {
        return NotRegularFileText(target);
    }
    return {};
}

} // namespace

bool RunFileOperation(TFileDirection direction, const std::u16string& plainFileName,
                      const std::u16string& encryptedFileName, IMessageDialogs& dialogs,
                      const TFileTransform& transform) {
    const bool encrypting = direction == TFileDirection::fdEncrypt;
    const TOperationFiles files{encrypting ? plainFileName : encryptedFileName,
                                ToUtf8(encrypting ? plainFileName : encryptedFileName),
                                encrypting ? encryptedFileName : plainFileName};
    const std::string targetName = ToUtf8(files.Target);

    if (const std::u16string refusal = Refusal(files.Source, files.Target); !refusal.empty()) {
        dialogs.ShowError(refusal);
        return false;
    }
    const bool exists = InspectTarget(targetName) == TTargetState::tsExisting;
    if (exists && !dialogs.Confirm(ReplaceTargetText(files.Target))) {
        return false;
    }

    try {
        TFileStream file(files.SourcePath, TFileMode::fmOpenRead);
        TWatchedSource source(file, files.SourcePath, files.Source);
        AtomicReplacement replacement(targetName, exists,
                                      NewFileMode(QueryEntry(files.SourcePath).Mode));
        DescriptorWriteStream output(replacement.Descriptor(), targetName);
        transform(source, output);
        output.Flush();
        source.ConfirmUnchanged();
        replacement.Commit();
    } catch (const TSystemError& error) {
        throw UserFacingError(FileErrorText(error, files));
    }
    return QueryEntry(targetName).Kind == TEntryKind::ekRegular;
}
