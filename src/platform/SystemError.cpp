/*
 * Maps errno values to the portable error kinds and builds the English diagnostic text of a failed
 * file call. A TSystemReason made from a raw errno is classified by KindOfErrno and always carries
 * the esErrno source. TSystemError's message joins three parts: the caller's wording (or the text
 * for its action), the quoted path, and the system's own text from NativeErrorText, which each
 * platform supplies.
 */
#include "platform/SystemError.h"

#include <cerrno>

namespace zweifisch {

namespace {

// Every listed action returns its own text, so the generic text is reached only for a value
// outside the enumerators.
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

// Several errno values share a kind, so EACCES and EPERM both mean access denied. EDQUOT is mapped
// only where the platform defines it, and any unlisted value becomes seOther, to be worded by the
// system's own text.
TSystemErrorKind KindOfErrno(int error) {
    switch (error) {
    case 0:
        return TSystemErrorKind::seNone;
    case EACCES:
    case EPERM:
        return TSystemErrorKind::seAccessDenied;
    case ENOENT:
        return TSystemErrorKind::seNotFound;
    case ENOTDIR:
        return TSystemErrorKind::seNotDirectory;
    case EISDIR:
        return TSystemErrorKind::seIsDirectory;
    case ENOSPC:
        return TSystemErrorKind::seNoSpace;
#ifdef EDQUOT
    case EDQUOT:
        return TSystemErrorKind::seQuotaExceeded;
#endif
    case EFBIG:
        return TSystemErrorKind::seTooLarge;
    case EROFS:
        return TSystemErrorKind::seReadOnly;
    case EIO:
        return TSystemErrorKind::seIo;
    case EXDEV:
        return TSystemErrorKind::seCrossDevice;
    case EBUSY:
    case ETXTBSY:
        return TSystemErrorKind::seBusy;
    case ENAMETOOLONG:
        return TSystemErrorKind::seNameTooLong;
    case ELOOP:
        return TSystemErrorKind::seLinkLoop;
    case EEXIST:
        return TSystemErrorKind::seExists;
    default:
        return TSystemErrorKind::seOther;
    }
}

} // namespace

TSystemReason::TSystemReason(int errnoValue)
    : Kind(KindOfErrno(errnoValue)), Native(errnoValue), Source(TErrorSource::esErrno) {}

// For example, faOpen on a.txt with ENOENT gives Cannot open file "a.txt". followed by the
// strerror text. The base message is built from path before FPath takes it by move, because the
// base is initialised before the members.
TSystemError::TSystemError(TFileAction action, std::string path, TSystemReason reason,
                           const char* what)
    : Exception(std::string(what != nullptr ? what : ActionText(action)) + " \"" + path + "\". " +
                NativeErrorText(reason)),
      FAction(action), FPath(std::move(path)), FReason(reason) {}

} // namespace zweifisch
