#pragma once

#include <stdexcept>
#include <string>

namespace zweifisch {

// The one error type below the user interface. It carries an English message;
// the cipher layer's messages name class and operation first
// ("TSimpleCodec.Init - No password.").
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// Raised when an operation that a class must override is reached in the base.
[[noreturn]] void RaiseAbstractError();

// Raised when an object is handed to code that needs another concrete class
// (for example a key of one cipher given to another cipher).
[[noreturn]] void RaiseInvalidCast();

} // namespace zweifisch
