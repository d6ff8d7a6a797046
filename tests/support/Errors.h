#pragma once

#include "platform/Exception.h"

#include <string>

namespace zweifisch {

// The text of the Exception that action throws, or "(no error)".
template <typename Action> std::string MessageOf(Action&& action) {
    try {
        action();
    } catch (const Exception& error) {
        return error.what();
    }
    return "(no error)";
}

} // namespace zweifisch
