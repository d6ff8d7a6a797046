#pragma once

#include "platform/Exception.h"

#include <string>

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
// system was given and the errno; its English message is for diagnostics.
// The layer that knows which of the user's files the path stands for turns
// it into a message for people.
class TSystemError : public Exception {
public:
    // What names the attempt in the English message; by default a text
    // made from Action.
    TSystemError(TFileAction action, std::string path, int error, const char* what = nullptr);

    TFileAction Action() const { return FAction; }
    const std::string& Path() const { return FPath; }
    int Error() const { return FError; }

private:
    TFileAction FAction;
    std::string FPath;
    int FError;
};
