/*
 * Checks that FileErrorText turns a system error (the action tried, the path, the error code)
 * together with the operation's file names into the German sentence the user is shown. The errno
 * cases run on every system. On Windows a second table sets the thread's last error and reads it
 * back through LastSystemReason, so that native codes yield the same sentences.
 */
#include "operations/FileErrors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>
#ifdef _WIN32
#include <windows.h>
#endif

namespace zweifisch {

namespace {

// The failures a user can meet, as the system reports them (what was done,
// to which path, errno) and as the user reads them: German, naming the files
// as the user typed them, never the output's private name.
TEST(FileErrorsTest, SystemErrorsBecomeGermanMessagesAboutTheUsersFiles) {
    // The third name is the target as the user typed it; the sync and publish cases show that the
    // text names it, not the path carried by the error.
    const TOperationFiles files{u"Bericht.pdf", "Bericht.pdf", u"../Ziel.pdf"};
    struct Case {
        TFileAction Action;
        std::string Path;
        int Error;
        std::u16string Text;
    };
    // Open and read failures of the source read as it cannot be read, and create failures name the
    // folder. Sync and publish failures name the typed target whatever path failed, so
    // /elsewhere/real.pdf and .zweifisch-0123.tmp both come out as ../Ziel.pdf. An existing name
    // on publish gives the bare exists sentence with no reason after it. Opening the target with
    // ELOOP reads as a write failure.
    const std::vector<Case> cases = {
        {TFileAction::faOpen, "Bericht.pdf", EACCES,
         u"Datei Bericht.pdf kann nicht gelesen werden: Zugriff verweigert"},
        {TFileAction::faRead, "Bericht.pdf", EIO,
         u"Datei Bericht.pdf kann nicht gelesen werden: Ein-/Ausgabefehler"},
        {TFileAction::faCreate, "..", EACCES,
         u"Im Verzeichnis .. kann keine Datei angelegt werden: Zugriff verweigert"},
        {TFileAction::faCreate, "..", EROFS,
         u"Im Verzeichnis .. kann keine Datei angelegt werden: Datenträger ist schreibgeschützt"},
        {TFileAction::faWrite, "../Ziel.pdf", ENOSPC,
         u"Datei ../Ziel.pdf kann nicht geschrieben werden: kein Speicherplatz mehr auf dem "
         u"Datenträger"},
        {TFileAction::faWrite, "../Ziel.pdf", EFBIG,
         u"Datei ../Ziel.pdf kann nicht geschrieben werden: Datei zu groß"},
#ifdef EDQUOT
        {TFileAction::faWrite, "../Ziel.pdf", EDQUOT,
         u"Datei ../Ziel.pdf kann nicht geschrieben werden: Speicherkontingent erschöpft"},
#endif
        {TFileAction::faSync, "/elsewhere/real.pdf", EIO,
         u"Datei ../Ziel.pdf kann nicht geschrieben werden: Ein-/Ausgabefehler"},
        {TFileAction::faPublish, "../.zweifisch-0123.tmp", EACCES,
         u"Datei ../Ziel.pdf kann nicht ersetzt werden: Zugriff verweigert"},
        {TFileAction::faPublish, "../Ziel.pdf", EEXIST,
         u"Datei ../Ziel.pdf ist bereits vorhanden!"},
        // A link chain of the target that does not end.
        {TFileAction::faOpen, "../Ziel.pdf", ELOOP,
         u"Datei ../Ziel.pdf kann nicht geschrieben werden: zu viele symbolische Links "
         u"hintereinander"},
    };
    for (const Case& c : cases) {
        // The path and the code label any mismatch.
        EXPECT_EQ(FileErrorText(TSystemError(c.Action, c.Path, c.Error), files), c.Text)
            << c.Path << " " << c.Error;
    }
}

#ifdef _WIN32
// Windows reports its own error codes; they read as the same German texts.
TEST(FileErrorsTest, WindowsErrorsReadAsTheSameTexts) {
    // A drive-rooted target, so the folder named in the create case is C:\.
    const TOperationFiles files{u"Bericht.pdf", "Bericht.pdf", u"C:\\Ziel.pdf"};
    struct Case {
        TFileAction Action;
        std::string Path;
        DWORD Error;
        std::u16string Text;
    };
    // Both disk-full codes give one text, a CRC error on sync reads as an I/O error, and both
    // already-exists codes give the bare exists sentence; 1295 is written as a number with its
    // name beside it.
    const std::vector<Case> cases = {
        {TFileAction::faOpen, "Bericht.pdf", ERROR_ACCESS_DENIED,
         u"Datei Bericht.pdf kann nicht gelesen werden: Zugriff verweigert"},
        {TFileAction::faOpen, "Bericht.pdf", ERROR_SHARING_VIOLATION,
         u"Datei Bericht.pdf kann nicht gelesen werden: Datei wird gerade benutzt"},
        {TFileAction::faCreate, "C:\\", ERROR_WRITE_PROTECT,
         u"Im Verzeichnis C:\\ kann keine Datei angelegt werden: Datenträger ist schreibgeschützt"},
        {TFileAction::faWrite, "C:\\Ziel.pdf", ERROR_DISK_FULL,
         u"Datei C:\\Ziel.pdf kann nicht geschrieben werden: kein Speicherplatz mehr auf dem "
         u"Datenträger"},
        {TFileAction::faWrite, "C:\\Ziel.pdf", ERROR_HANDLE_DISK_FULL,
         u"Datei C:\\Ziel.pdf kann nicht geschrieben werden: kein Speicherplatz mehr auf dem "
         u"Datenträger"},
        {TFileAction::faWrite, "C:\\Ziel.pdf", 1295 /* ERROR_DISK_QUOTA_EXCEEDED */,
         u"Datei C:\\Ziel.pdf kann nicht geschrieben werden: Speicherkontingent erschöpft"},
        {TFileAction::faSync, "C:\\Ziel.pdf", ERROR_CRC,
         u"Datei C:\\Ziel.pdf kann nicht geschrieben werden: Ein-/Ausgabefehler"},
        {TFileAction::faPublish, "C:\\Ziel.pdf", ERROR_ALREADY_EXISTS,
         u"Datei C:\\Ziel.pdf ist bereits vorhanden!"},
        {TFileAction::faPublish, "C:\\Ziel.pdf", ERROR_FILE_EXISTS,
         u"Datei C:\\Ziel.pdf ist bereits vorhanden!"},
        {TFileAction::faPublish, "C:\\.zweifisch-0123.tmp", ERROR_NOT_SAME_DEVICE,
         u"Datei C:\\Ziel.pdf kann nicht ersetzt werden: Ziel liegt auf einem anderen "
         u"Datenträger"},
    };
    for (const Case& c : cases) {
        ::SetLastError(c.Error);
        // The code set as the thread's last error just above is read back here by
        // LastSystemReason, with no other call in between that could overwrite it.
        EXPECT_EQ(FileErrorText(TSystemError(c.Action, c.Path, LastSystemReason()), files), c.Text)
            << c.Path << " " << c.Error;
    }
}
#endif

} // namespace

} // namespace zweifisch
