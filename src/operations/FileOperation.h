#pragma once

#include "operations/IMessageDialogs.h"

#include <functional>
#include <string>

// Which way a file operation goes; the source is the plain file when
// encrypting and the encrypted file when decrypting.
enum class TFileDirection { fdEncrypt, fdDecrypt };

// The cryptographic work of one operation: reads the source and writes the
// whole output, both named in the codec's order (plain file first, encrypted
// file second). The output name is a fresh temporary file beside the target.
// Reports failure by throwing.
using TFileTransform = std::function<void(const std::u16string& plainFileName,
                                          const std::u16string& encryptedFileName)>;

// The frame shared by encryption and decryption of one file:
// - a missing source gets the error "Datei NAME existiert nicht!";
// - a target that is the source itself (also through a link or another
//   spelling of the path) gets an error, and nothing is touched;
// - an existing target is replaced only after the user answers "Ja";
// - the output is written to a temporary file in the target's folder and
//   renamed over the target only once the transform has finished, so that a
//   failure removes the temporary file and leaves an old target as it was.
// Returns true when the target exists afterwards. Errors of the transform or
// of the file system are not caught: they go on to the caller.
bool RunFileOperation(TFileDirection direction, const std::u16string& plainFileName,
                      const std::u16string& encryptedFileName, IMessageDialogs& dialogs,
                      const TFileTransform& transform);
