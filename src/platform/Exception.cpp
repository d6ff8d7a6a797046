#include "platform/Exception.h"

void RaiseAbstractError() {
    throw Exception("Abstract Error");
}

void RaiseInvalidCast() {
    throw Exception("Invalid class typecast");
}
