#pragma once

#include "operations/FileDirection.h"
#include "operations/IMessageDialogs.h"

#include <functional>
#include <string>

class TStream;

// The cryptographic work of one operation: reads the whole source from its
// start and writes the whole output. The source's Size() is its size at the
// start. Both are open streams; the output is
// the private file that becomes the target. Reports failure by throwing.
using TFileTransform = std::function<void(TStream& source, TStream& output)>;

// The frame shared by encryption and decryption of one file:
// - a missing source gets the error "Datei NAME existiert nicht!", a source
//   that is no regular file "Datei NAME ist keine gewöhnliche Datei!";
// - a target that is the source itself (also through a link or another
//   spelling of the path) gets an error, and nothing is touched;
// - a target that is no regular file (a folder, device, FIFO or socket, also
//   behind a symbolic link) is refused before any work;
// - an existing target (also a link that names no file yet) is replaced only
//   after the user answers "Ja"; without that answer a file that appears
//   under the name during the run is not replaced either;
// - the output is written privately in the target's folder, only through
//   the descriptor that made it, and gets the target's name only once the
//   transform has finished: a failure leaves nothing and keeps an old
//   target as it was. A symbolic link as target stays; the file it names is
//   replaced;
// - a source that changes while it is read (shrinks, grows, is written to or
//   replaced under its name) fails the run with SourceChangedError naming
//   the source, and nothing is published.
// Returns true when the target exists afterwards. Failures of the file system
// come out as UserFacingError naming the user's files; the transform's own
// errors go on to the caller as they are.
bool RunFileOperation(TFileDirection direction, const std::u16string& plainFileName,
                      const std::u16string& encryptedFileName, IMessageDialogs& dialogs,
                      const TFileTransform& transform);
