#include "operations/FileChecks.h"

#include "operations/OperationTexts.h"
#include "platform/PosixFiles.h"
#include "platform/TextEncoding.h"

bool IsSameFile(const std::string& first, const std::string& second) {
    return StatPath(first).SameEntryAs(StatPath(second));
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
