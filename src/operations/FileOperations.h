#pragma once

#include "operations/CancelToken.h"
#include "operations/CodecSession.h"
#include "operations/IMessageDialogs.h"

#include <string>

// The program's two operations on one file, shared by the window and the
// command-line tool.
//
// EncryptFile turns the existing file APlainFileName into AEncryptetFileName;
// DecryptFile turns the existing file AEncryptetFileName into APlainFileName.
// Both show "Datei NAME existiert nicht!" for a missing source, refuse a
// target that is the source itself, and ask before an existing target is
// replaced. The new content goes to a temporary file beside the target and
// replaces the target only when it is complete, so a failure keeps the old
// target as it was. True when the target exists afterwards; false when the
// source is missing, the user declines, or the target is the source. Errors of
// the codec and the file system (an empty password, an unreadable source, a
// full disk) are thrown to the caller. AProgress hears how many source bytes
// are done; once ACancel is cancelled the work stops and throws the
// cancelled error (CancelledText()), leaving the target as it was.
//
// Before anything is written, DecryptFile decrypts the head of the file in
// memory; when it does not look like the type that the plain file's extension
// names (most likely the password is wrong), it asks whether to go on.
bool EncryptFile(const std::u16string& APlainFileName, const std::u16string& AEncryptetFileName,
                 const std::u16string& APassword, IMessageDialogs& ADialogs,
                 const TProgressCallback& AProgress = {}, const TCancelToken* ACancel = nullptr);
bool DecryptFile(const std::u16string& APlainFileName, const std::u16string& AEncryptetFileName,
                 const std::u16string& APassword, IMessageDialogs& ADialogs,
                 const TProgressCallback& AProgress = {}, const TCancelToken* ACancel = nullptr);

// The length of the encrypted form of PlainLength bytes, and the length of
// the plain form of CipherLength bytes: the 8-byte nonce comes on top of any
// non-empty message.
std::int64_t EncryptedLength(std::int64_t plainLength);
std::int64_t DecryptedLength(std::int64_t cipherLength);
