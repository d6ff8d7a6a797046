#include "operations/FileChecks.h"

#include "operations/OperationTexts.h"
#include "platform/PosixFiles.h"
#include "platform/TextEncoding.h"

bool IsExistingFile(const std::string& name) {
    const TFileStatus status = StatPath(name);
    return status.Exists() && !status.IsDirectory;
}

bool IsSameFile(const std::string& first, const std::string& second) {
    return StatPath(first).SameEntryAs(StatPath(second));
}

TSystemReason ReadabilityError(const std::string& name) {
    // Non-blocking: opening a FIFO must not wait for a writer.
    const int descriptor = OpenDescriptor(name, TOpenAccess::oaReadNonBlocking);
    if (descriptor < 0) {
        return LastSystemReason();
    }
    CloseDescriptor(descriptor);
    return {};
}

std::u16string NameRefusalText(const std::u16string& fileName) {
    switch (NameProblem(ToUtf8(fileName))) {
    case TNameProblem::npNone:
        break;
    case TNameProblem::npTrailingDotOrBlank:
        return TrailingDotOrBlankText(fileName);
    case TNameProblem::npDeviceName:
        return NotRegularFileText(fileName);
    }
    return {};
}
