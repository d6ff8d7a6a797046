#include "platform/SystemError.h"

#include <cstring>

namespace {

const char* ActionText(TFileAction action) {
    switch (action) {
    case TFileAction::faOpen:
        return "Cannot open file";
    case TFileAction::faRead:
        return "Cannot read from file";
    case TFileAction::faCreate:
        return "Cannot create a file in folder";
    case TFileAction::faWrite:
        return "Cannot write to file";
    case TFileAction::faSync:
        return "Cannot flush file";
    case TFileAction::faPublish:
        return "Cannot put file in place as";
    }
    return "Cannot use file";
}

} // namespace

TSystemError::TSystemError(TFileAction action, std::string path, int error, const char* what)
    : Exception(std::string(what != nullptr ? what : ActionText(action)) + " \"" + path + "\". " +
                std::strerror(error)),
      FAction(action), FPath(std::move(path)), FError(error) {}
