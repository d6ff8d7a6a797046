#include "operations/FileErrors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace {

// The failures a user can meet, as the system reports them (what was done,
// to which path, errno) and as the user reads them: German, naming the files
// as the user typed them, never the output's private name.
TEST(FileErrorsTest, SystemErrorsBecomeGermanMessagesAboutTheUsersFiles) {
    const TOperationFiles files{u"Bericht.pdf", "Bericht.pdf", u"../Ziel.pdf"};
    struct Case {
        TFileAction Action;
        std::string Path;
        int Error;
        std::u16string Text;
    };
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
        {TFileAction::faWrite, "../Ziel.pdf", EDQUOT,
         u"Datei ../Ziel.pdf kann nicht geschrieben werden: Speicherkontingent erschöpft"},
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
        EXPECT_EQ(FileErrorText(TSystemError(c.Action, c.Path, c.Error), files), c.Text)
            << c.Path << " " << c.Error;
    }
}

} // namespace
