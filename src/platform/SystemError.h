#pragma once

#include "platform/Exception.h"

#include <string>

namespace zweifisch {

// Why the system refused a call, in terms the program's texts are chosen by.
// The same kinds come from errno on POSIX and from GetLastError() on Windows;
// what has no kind of its own is seOther, worded by the system's own text.
enum class TSystemErrorKind {
    seNone,
    seAccessDenied,
    seNotFound,
    seNotDirectory,
    seIsDirectory,
    seNoSpace,
    seQuotaExceeded,
    seTooLarge,
    seReadOnly,
    seIo,
    seCrossDevice,
    seBusy,
    seNameTooLong,
    seLinkLoop,
    seExists,
    seInvalidName,
    seOther,
};

// Where a native error number comes from.
enum class TErrorSource {
    esErrno,   // the C library's errno
    esWindows, // GetLastError()
};

// A refusal: its kind and the system's own number, kept for the diagnostic
// text and for kinds without a German text of their own.
struct TSystemReason {
    TSystemErrorKind Kind = TSystemErrorKind::seNone;
    int Native = 0;
    TErrorSource Source = TErrorSource::esErrno;

    TSystemReason() = default;
    // From an errno value (0 for no error). Implicit, so that the C library's
    // errno can be passed wherever a reason is expected.
    TSystemReason(int errnoValue); // NOLINT(google-explicit-constructor)
    TSystemReason(TSystemErrorKind kind, int native, TErrorSource source)
        : Kind(kind), Native(native), Source(source) {}

    [[nodiscard]] bool Failed() const { return Kind != TSystemErrorKind::seNone; }
    [[nodiscard]] bool Is(TSystemErrorKind kind) const { return Kind == kind; }
};

// The calling thread's last system error: errno on POSIX, GetLastError() on
// Windows. Read it right after the failed call.
TSystemReason LastSystemReason() noexcept;
// The system's own (English) text for Reason.
std::string NativeErrorText(const TSystemReason& reason);

// What the program was doing with a file when the system refused.
enum class TFileAction {
    faOpen,    // opening an existing file
    faRead,    // reading, seeking or asking the size of an open file
    faCreate,  // making a new file in a folder
    faWrite,   // writing to an open file
    faSync,    // putting written data on the disk
    faPublish, // giving a finished file its name
};

// A system call on a file failed. It carries what was done, the path the
// system was given and the reason; its English message is for diagnostics.
// The layer that knows which of the user's files the path stands for turns
// it into a message for people.
class TSystemError : public Exception {
public:
    // What names the attempt in the English message; by default a text
    // made from Action.
    TSystemError(TFileAction action, std::string path, TSystemReason reason,
                 const char* what = nullptr);

    TFileAction Action() const { return FAction; }
    const std::string& Path() const { return FPath; }
    const TSystemReason& Reason() const { return FReason; }

private:
    TFileAction FAction;
    std::string FPath;
    TSystemReason FReason;
};

} // namespace zweifisch
