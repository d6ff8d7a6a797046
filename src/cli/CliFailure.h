#pragma once

#include <stdexcept>
#include <string>

// A failure of the tool's own checks (exit status 1); the message is German
// and says what is wrong.
class CliFailure : public std::runtime_error {
public:
    explicit CliFailure(const std::string& message) : std::runtime_error(message) {}
};
