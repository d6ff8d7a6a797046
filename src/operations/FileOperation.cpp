#include "operations/FileOperation.h"

#include "operations/AtomicReplacement.h"
#include "operations/FileChecks.h"
#include "operations/OperationTexts.h"
#include "platform/TextEncoding.h"

namespace {

// The temporary file's name as a text, spelled with the target's own folder
// part so that it is found where the target is.
std::u16string TemporaryTextName(const std::u16string& target, const std::string& leaf) {
    auto slash = target.rfind(u'/');
    std::u16string name = slash == std::u16string::npos ? u"" : target.substr(0, slash + 1);
    name.append(leaf.begin(), leaf.end()); // the leaf is plain ASCII
    return name;
}

} // namespace

bool RunFileOperation(TFileDirection direction, const std::u16string& plainFileName,
                      const std::u16string& encryptedFileName, IMessageDialogs& dialogs,
                      const TFileTransform& transform) {
    const bool encrypting = direction == TFileDirection::fdEncrypt;
    const std::u16string& source = encrypting ? plainFileName : encryptedFileName;
    const std::u16string& target = encrypting ? encryptedFileName : plainFileName;
    const std::string sourceName = ToUtf8(source);
    const std::string targetName = ToUtf8(target);

    if (!IsExistingFile(sourceName)) {
        dialogs.ShowError(MissingFileText(source));
        return false;
    }
    if (const int error = ReadabilityError(sourceName); error != 0) {
        dialogs.ShowError(UnreadableFileText(source, error));
        return false;
    }
    // Writing a file onto itself would destroy it before it is read.
    if (IsSameFile(sourceName, targetName)) {
        dialogs.ShowError(SameFileText(target));
        return false;
    }
    if (IsExistingFile(targetName) && !dialogs.Confirm(ReplaceTargetText(target))) {
        return false;
    }

    AtomicReplacement replacement(targetName);
    const std::u16string temporary = TemporaryTextName(target, replacement.TemporaryLeafName());
    if (encrypting) {
        transform(plainFileName, temporary);
    } else {
        transform(temporary, encryptedFileName);
    }
    replacement.Commit();
    return IsExistingFile(targetName);
}
