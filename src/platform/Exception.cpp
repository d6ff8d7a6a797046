/*
 * Throw the two fixed-message Exception errors declared in the header.
 */
#include "platform/Exception.h"

namespace zweifisch {

void RaiseAbstractError() {
    throw Exception("Abstract Error");
}

void RaiseInvalidCast() {
    throw Exception("Invalid class typecast");
}

} // namespace zweifisch
