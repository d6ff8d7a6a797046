#include "operations/FileChecks.h"

#include "operations/OperationTexts.h"
#include "platform/Paths.h"
#include "platform/PosixFiles.h"
#include "platform/TextEncoding.h"

namespace zweifisch {

bool IsSameFile(const std::string& first, const std::string& second) {
    return StatPath(first).SameEntryAs(StatPath(second));
}

std::u16string NameRefusalText(const std::u16string& fileName, std::u16string_view shownAs) {
    const std::u16string shown(shownAs.empty() ? std::u16string_view(fileName) : shownAs);
    switch (NameProblem(ToUtf8(fileName))) {
    case TNameProblem::npNone:
        break;
    case TNameProblem::npTrailingDotOrBlank:
        return TrailingDotOrBlankText(shown);
    case TNameProblem::npDeviceName:
        return NotRegularFileText(shown);
    case TNameProblem::npComponentTooLong:
        return NameTooLongText(shown);
    case TNameProblem::npPathTooLong:
        return PathTooLongText(shown);
    }
    return {};
}

std::u16string TargetRefusalText(const std::u16string& fileName, std::u16string_view shownAs) {
    // "folder/" names no file, whether or not the folder exists: writing
    // there would make a hidden file in it, or fail on the folder part.
    if (!fileName.empty() && IsPathSeparator(fileName.back())) {
        return DirectoryText(
            std::u16string(shownAs.empty() ? std::u16string_view(fileName) : shownAs));
    }
    return NameRefusalText(fileName, shownAs);
}

} // namespace zweifisch
