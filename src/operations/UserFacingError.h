#pragma once

#include "platform/TextEncoding.h"

#include <stdexcept>
#include <string>

namespace zweifisch {

// A failure worded for the user: German, naming the user's files as typed.
// The window and the command-line tool show its message as it is; any other
// error reaching them is an internal one.
class TUserFacingError : public std::runtime_error {
public:
    explicit TUserFacingError(const std::u16string& message)
        : std::runtime_error(ToUtf8(message)) {}
};

// The user asked the work to stop, and it stopped ("Der Vorgang wurde
// abgebrochen."). Callers tell it from a failure by its type.
class TCancelledError : public TUserFacingError {
public:
    TCancelledError();
};

// The source changed while it was read: the message names it, and nothing was
// written.
class SourceChangedError : public TUserFacingError {
public:
    using TUserFacingError::TUserFacingError;
};

} // namespace zweifisch
