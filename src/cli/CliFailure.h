#pragma once

#include <stdexcept>
#include <string>

namespace zweifisch {

// A failure of the tool's own checks (exit status 1); the message is German
// and says what is wrong.
class TCliFailure : public std::runtime_error {
public:
    explicit TCliFailure(const std::string& message) : std::runtime_error(message) {}
};

} // namespace zweifisch
