/*
 * Builds the cancellation error from the shared cancellation message text.
 */
#include "operations/UserFacingError.h"

#include "operations/OperationTexts.h"

namespace zweifisch {

TCancelledError::TCancelledError() : TUserFacingError(CancelledText()) {}

} // namespace zweifisch
