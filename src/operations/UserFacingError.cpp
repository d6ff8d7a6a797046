#include "operations/UserFacingError.h"

#include "operations/OperationTexts.h"

CancelledError::CancelledError() : UserFacingError(CancelledText()) {}
