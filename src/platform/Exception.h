#pragma once

#include <stdexcept>
#include <string>

// The one error type below the user interface. It carries an English message;
// the cipher layer's messages name class and operation first
// ("TSimpleCodec.Init - No password.").
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};
