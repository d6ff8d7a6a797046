/*
 * Qt widget tests that drive the main window's two file pages, encrypt at index 0 and decrypt at
 * index 1, through their edits, indicators, status label, command and OK button. init builds a new
 * TMainFrmForm and a temporary folder for every test and hands the form scripted fakes:
 * TRecordingDialogs records questions, notices and errors and gives the answer the test sets,
 * TScriptedChooser stands in for the file dialogs, and TScriptedPasswordDialog stands in for the
 * generator. Each test sets texts, moves focus or sends events, then checks the indicators, the
 * status text, the recorded dialog texts and the files left in the folder. Focus changes are
 * posted, so the helpers process events before anything is read back.
 */
#include "WindowTestSupport.h"
#include "gui/ButtonEdit.h"
#include "gui/FileChooser.h"
#include "gui/FilePage.h"
#include "gui/ImageButton.h"
#include "gui/IndicatorPair.h"
#include "gui/MainFrmForm.h"
#include "gui/TabControl.h"
#include "operations/IMessageDialogs.h"
#include "platform/TextEncoding.h"

#include <QAction>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <QMessageBox>

#include <csignal>
#include <memory>
#include <optional>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace zweifisch {

namespace {

// Produces deterministic bytes: byte i is (i*131+7) mod 251, so i=0 gives 7, i=1 gives 138 and i=2
// gives 269-251=18. The same size always yields the same content, which lets tests compare a
// decrypted file with a fresh call.
QByteArray SampleBytes(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131 + 7) % 251);
    }
    return bytes;
}

// Marker put into the status label before an action. Finding it still there afterwards proves the
// action left the label alone.
const QString Unchanged = QStringLiteral("<unverändert>");

// Content that the decryption's check takes for a PDF file.
QByteArray PdfBytes(int size) {
    // The size counts only the filler, so PdfBytes(1000) is the nine bytes of "%PDF-1.4\n" plus
    // 1000, which is 1009 bytes.
    return QByteArray("%PDF-1.4\n") + SampleBytes(size);
}

} // namespace

// Every member is rebuilt by init before each test, so no state carries from one test to the next.
// The fakes are shared pointers because they go to the form and are still read by the test
// afterwards.
class FilePagesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TMainFrmForm> form;
    // Pointers found by object name. They are reassigned in init for each new form, since the old
    // ones point into a destroyed window.
    TMainWindowParts ui;
    std::shared_ptr<TRecordingDialogs> dialogs;
    std::shared_ptr<TScriptedChooser> chooser;
    std::shared_ptr<TScriptedPasswordDialog> passwords;
    std::unique_ptr<QTemporaryDir> dir;

    // Any index other than 0 maps to the decrypt page; the tests pass only 0 and 1.
    TFilePage* Page(int index) const { return index == 0 ? ui.TabItemCrypt : ui.TabItemDecrypt; }

    // Selects the tab and lets the page settle, so focus checks, such as the one at the start of
    // the typing test, see that page's input field.
    void ShowPage(int index) {
        ui.TabControlMain->setCurrentIndex(index);
        QCoreApplication::processEvents(); // the deferred focus change is a posted call
    }

    // Every file the tests make lives in the per-test temporary folder, so counting that folder's
    // entries shows exactly what an operation wrote.
    QString Path(const QString& name) const { return dir->filePath(name); }

    // TabFocusReason makes the change look like keyboard navigation. The tests use it to leave one
    // field and enter another, which is the moment the pages propose output names and show or hide
    // the status.
    static void MoveFocus(QWidget* to) {
        to->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents(); // the deferred focus change is a posted call
    }

    // Sends a drag-enter or drop event straight to the widget, with no real drag behind it, and
    // reports whether it was accepted and which action was chosen. Any type other than DragEnter
    // is sent as a drop. The events live on the stack; the mime data stays the caller's.
    static void SendDrag(QWidget* target, QMimeData* data, QEvent::Type type, bool& accepted,
                         Qt::DropAction& action) {
        const QPointF position(5, 5);
        if (type == QEvent::DragEnter) {
            QDragEnterEvent event(position.toPoint(), Qt::CopyAction | Qt::MoveAction, data,
                                  Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &event);
            accepted = event.isAccepted();
            action = event.dropAction();
        } else {
            QDropEvent event(position, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(target, &event);
            accepted = event.isAccepted();
            action = event.dropAction();
        }
    }

private slots:
    // Runs before every test slot: a new folder, a new window and new fakes, shown and active, so
    // keyboard and focus checks act on a window that really has focus.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        form = std::make_unique<TMainFrmForm>();
        ui = TMainWindowParts(form.get());
        dialogs = std::make_shared<TRecordingDialogs>();
        chooser = std::make_shared<TScriptedChooser>();
        passwords = std::make_shared<TScriptedPasswordDialog>();
        form->SetDialogs({dialogs, chooser, passwords});
        form->show();
        // qWaitForWindowActive fails if the window is never activated; every focus check after it
        // would otherwise fail for an unrelated reason.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCoreApplication::processEvents(); // the deferred focus change is a posted call
    }

    // The window is destroyed before the folder it worked in is removed.
    void cleanup() {
        form.reset();
        dir.reset();
    }

    // Shared rows for tests that run once on each page: page 0 and page 1, named in German.
    void pages_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("Verschlüsseln") << 0;
        QTest::newRow("Entschlüsseln") << 1;
    }

    // Reuses pages_data, so the test runs twice, once per page.
    void typingAnExistingPathFlipsTheIndicatorAtTheLastKeystroke_data() { pages_data(); }
    // Types a real file's path one key at a time. Before the last key the text names no file, so
    // the indicator is off and the status says the file does not exist; the last key completes the
    // path, turns the indicator on and empties the status. Selecting all and erasing clears both
    // again.
    void typingAnExistingPathFlipsTheIndicatorAtTheLastKeystroke() {
        QFETCH(int, page);
        ShowPage(page);
        const QString path = Path(QStringLiteral("Bericht.pdf"));
        WriteFile(path, "x");
        TButtonEdit* input = Page(page)->Edit(pfInputFile);
        QCOMPARE(QApplication::focusWidget(), input);
        QVERIFY(ui.LabelStatus->text().isEmpty());
        for (qsizetype i = 0; i < path.size(); ++i) {
            QTest::keyClick(input, path.at(i).toLatin1());
            const bool complete = i == path.size() - 1;
            QCOMPARE(Page(page)->Indicators(pfInputFile)->IsOk(), complete);
            QCOMPARE(ui.LabelStatus->text(),
                     complete ? QString()
                              : QStringLiteral("Datei \"%1\" existiert nicht!").arg(input->text()));
        }
        // The label stays shown while the input field has focus, even though its text is now
        // empty.
        QVERIFY(ui.LabelStatus->isVisible());
        input->selectAll();
        QTest::keyClick(input, Qt::Key_Backspace);
        QVERIFY(!Page(page)->Indicators(pfInputFile)->IsOk());
        QVERIFY(ui.LabelStatus->text().isEmpty());
    }

    // While an input method composes, the text has not changed yet: the check
    // runs on the committed text only.
    void composingTextIsNotCheckedUntilCommitted() {
        const QString path = Path(QStringLiteral("Bericht.pdf"));
        WriteFile(path, "x");
        // There is no ShowPage here: the window as init leaves it must already have the decrypt
        // page's input focused.
        TButtonEdit* input = ui.TabItemDecrypt->Edit(pfInputFile);
        QCOMPARE(QApplication::focusWidget(), input);
        ui.LabelStatus->setText(Unchanged);
        // With an empty attribute list the whole path is only preedit text. It is not yet part of
        // text(), so the status marker and the indicator must not change.
        QInputMethodEvent composing(path, {});
        QCoreApplication::sendEvent(input, &composing);
        QCOMPARE(ui.LabelStatus->text(), Unchanged);
        QVERIFY(!ui.TabItemDecrypt->Indicators(pfInputFile)->IsOk());
        // A default event that carries a commit string turns the preedit into committed text, and
        // that is when the check runs.
        QInputMethodEvent committed;
        committed.setCommitString(path);
        QCoreApplication::sendEvent(input, &committed);
        QCOMPARE(input->text(), path);
        QVERIFY(ui.TabItemDecrypt->Indicators(pfInputFile)->IsOk());
        QVERIFY(ui.LabelStatus->text().isEmpty());
    }

    // fileChecks runs each row on both pages. The field enum is stored as int and cast back. A
    // folder counts as a missing input, and an empty field turns the indicator off without any
    // message.
    void fileChecks_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("status");
        const int input = pfInputFile;
        const int output = pfOutputFile;
        QTest::newRow("input missing") << input << "/gibt/es/nicht.pdf" << false
                                       << "Datei \"/gibt/es/nicht.pdf\" existiert nicht!";
        QTest::newRow("input is a folder")
            << input << "/tmp" << false << "Datei \"/tmp\" existiert nicht!";
        QTest::newRow("input empty") << input << "" << false << "";
        QTest::newRow("output folder missing")
            << output << "/gibt/es/nicht/x.pdf" << false
            << "Kann Verzeichnis \"/gibt/es/nicht\" nicht erstellen!";
        // A bare name has no folder, so even a new file is refused, and the message names the
        // empty folder "".
        QTest::newRow("output without folder")
            << output << "x.pdf" << false << "Kann Verzeichnis \"\" nicht erstellen!";
        QTest::newRow("output under the root") << output << "/x.pdf" << true << "";
        QTest::newRow("output new file") << output << "/tmp/gibt-es-nicht.pdf" << true << "";
        // Blanks around the output path do not stop the check from passing.
        QTest::newRow("output with blanks") << output << "  /tmp/x.pdf " << true << "";
        QTest::newRow("output empty") << output << "" << false << "";
#ifdef Q_OS_WIN
        // Windows spellings: drive letters, "\" and "/", the drive's root.
        const QString temp = QDir::toNativeSeparators(QDir::tempPath());
        QTest::newRow("input with backslashes")
            << input << temp + R"(\gibt-es-nicht.pdf)" << false
            << QStringLiteral("Datei \"%1\\gibt-es-nicht.pdf\" existiert nicht!").arg(temp);
        QTest::newRow("output with backslashes") << output << temp + R"(\x.pdf)" << true << "";
        QTest::newRow("output with slashes") << output << QDir::tempPath() + "/x.pdf" << true << "";
        QTest::newRow("output under a drive's root") << output << R"(C:\x.pdf)" << true << "";
        QTest::newRow("output folder missing, backslashes")
            << output << R"(C:\gibt\es\nicht\x.pdf)" << false
            << R"(Kann Verzeichnis "C:\gibt\es\nicht" nicht erstellen!)";
#endif
    }

    // Setting "anders" first makes the row's text a real change, so the check runs even for the
    // empty rows. "vorher" in the label shows whether the check cleared the status or replaced it.
    void fileChecks() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, status);
        for (int page : {0, 1}) {
            ui.LabelStatus->setText(QStringLiteral("vorher"));
            TButtonEdit* edit = Page(page)->Edit(static_cast<TPageField>(field));
            edit->setText(QStringLiteral("anders"));
            edit->setText(text);
            QCOMPARE(Page(page)->Indicators(static_cast<TPageField>(field))->IsOk(), ok);
            QCOMPARE(ui.LabelStatus->text(), status);
        }
    }

    // When encrypting, blanks do not count toward the six characters ("abcde " and six blanks are
    // both too short), and an empty field gives no message. When decrypting, the indicator follows
    // the same lengths, but the status label is left as it was.
    void passwordRules_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("status");
        const QString tooShort = QStringLiteral("Das Kennwort muss mindestens 6 Zeichen haben.");
        QTest::newRow("encrypt: five and a blank") << 0 << "abcde " << false << tooShort;
        QTest::newRow("encrypt: six blanks") << 0 << "      " << false << tooShort;
        QTest::newRow("encrypt: six") << 0 << "abcdef" << true << "";
        QTest::newRow("encrypt: empty") << 0 << "" << false << "";
        QTest::newRow("decrypt: five") << 1 << "abcde" << false << Unchanged;
        QTest::newRow("decrypt: six blanks") << 1 << "      " << false << Unchanged;
        QTest::newRow("decrypt: six") << 1 << "abcdef" << true << Unchanged;
    }

    void passwordRules() {
        QFETCH(int, page);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, status);
        ui.LabelStatus->setText(Unchanged);
        Page(page)->Edit(pfPassword)->setText(text);
        QCOMPARE(Page(page)->Indicators(pfPassword)->IsOk(), ok);
        QCOMPARE(ui.LabelStatus->text(), status);
        // On the encrypt page, the copy-to-clipboard command is enabled exactly when the indicator
        // accepts the password.
        if (page == 0) {
            QCOMPARE(ui.TabItemCrypt->PasswordToClipboardCommand()->isEnabled(), ok);
        }
    }

    // The status text shows while a file field is entered or hovered and goes
    // when the field is left; the decrypt password field does not touch it.
    void theStatusTextFollowsTheFileFields() {
        TFilePage* page = ui.TabItemDecrypt;
        TButtonEdit* input = page->Edit(pfInputFile);
        input->setText(QStringLiteral("/gibt/x"));
        // Leaving the input and entering it again makes the check's status show for a field that
        // has just been entered.
        MoveFocus(page->Edit(pfOutputFile));
        MoveFocus(input);
        QVERIFY(ui.LabelStatus->isVisible());
        QCOMPARE(ui.LabelStatus->text(), QStringLiteral("Datei \"/gibt/x\" existiert nicht!"));
        MoveFocus(page->Edit(pfPassword));
        QVERIFY(ui.LabelStatus->isHidden());
        QVERIFY(ui.LabelStatus->text().isEmpty());
        // One enter event is sent twice: the pointer entering the password field must not show the
        // label, while entering the output field must show it.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(page->Edit(pfPassword), &enter);
        QVERIFY(ui.LabelStatus->isHidden());
        QCoreApplication::sendEvent(page->Edit(pfOutputFile), &enter);
        QVERIFY(ui.LabelStatus->isVisible());
    }

    // The decrypt row adds its word to a name that already holds "-Crypted", as DerivedOutputName
    // does.
    void leavingTheInputProposesTheOutputName_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("Verschlüsseln") << 0 << "Bericht.pdf"
                                       << "Bericht-Crypted.pdf";
        QTest::newRow("Entschlüsseln") << 1 << "Bericht-Crypted.pdf"
                                       << "Bericht-Crypted-Decrypted.pdf";
    }

    void leavingTheInputProposesTheOutputName() {
        QFETCH(int, page);
        QFETCH(QString, name);
        QFETCH(QString, proposed);
        ShowPage(page);
        WriteFile(Path(name), "x");
        TButtonEdit* input = Page(page)->Edit(pfInputFile);
        TButtonEdit* output = Page(page)->Edit(pfOutputFile);
        TButtonEdit* password = Page(page)->Edit(pfPassword);

        // Pointer on "Schliessen": nothing is filled in.
        input->setText(QLatin1Char(' ') + Path(name));
        // The pointer rests on the cancel button while the input loses focus. The test expects no
        // proposal, so leaving the field on the way to closing the window fills nothing in.
        QEnterEvent pointerOn(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(ui.ButtonCancel, &pointerOn);
        MoveFocus(password);
        QVERIFY(output->text().isEmpty());

        // A Leave event ends the hover. Focus must then go back into the input and out again,
        // because it is leaving the input that makes the proposal.
        QEvent pointerOff(QEvent::Leave);
        QCoreApplication::sendEvent(ui.ButtonCancel, &pointerOff);
        MoveFocus(input);
        MoveFocus(password);
        // The proposal is built from the trimmed input: the leading blank typed into the input
        // does not appear in it.
        QCOMPARE(output->text(), Path(proposed));
        QVERIFY(Page(page)->Indicators(pfOutputFile)->IsOk());

        // A name already there is never replaced, and a missing input proposes nothing.
        output->setText(Path(QStringLiteral("eigen.pdf")));
        MoveFocus(input);
        MoveFocus(password);
        QCOMPARE(output->text(), Path(QStringLiteral("eigen.pdf")));
        // With the output cleared and the input naming a missing file, leaving the input proposes
        // nothing.
        output->clear();
        input->setText(Path(QStringLiteral("fehlt.pdf")));
        MoveFocus(input);
        MoveFocus(password);
        QVERIFY(output->text().isEmpty());
    }

    // Encrypting and decrypting through both pages gives the original back;
    // each run reports success in its own words.
    void encryptThenDecryptGivesTheOriginalBack() {
        const QByteArray original = PdfBytes(1000);
        const QString plain = Path(QStringLiteral("Bericht.pdf"));
        const QString crypted = Path(QStringLiteral("Bericht-Crypted.pdf"));
        const QString decrypted = Path(QStringLiteral("Bericht-Crypted-Decrypted.pdf"));
        WriteFile(plain, original);

        TFilePage* crypt = ui.TabItemCrypt;
        crypt->Edit(pfInputFile)->setText(plain);
        crypt->Edit(pfPassword)->setText(QStringLiteral("Geheimnis1"));
        crypt->Edit(pfOutputFile)->setText(crypted);
        // The test reads the results right after trigger, so the whole run, dialogs included,
        // finishes before trigger returns.
        QVERIFY(crypt->Command()->isEnabled());
        crypt->Command()->trigger();
        QCOMPARE(dialogs->Errors, QStringList());
        // The encrypted file is exactly 8 bytes longer than its source: 1009 bytes in, 1017 out.
        QCOMPARE(ReadFile(crypted).size(), original.size() + 8);

        TFilePage* decrypt = ui.TabItemDecrypt;
        decrypt->Edit(pfInputFile)->setText(crypted);
        decrypt->Edit(pfPassword)->setText(QStringLiteral("Geheimnis1"));
        decrypt->Edit(pfOutputFile)->setText(decrypted);
        QVERIFY(decrypt->Command()->isEnabled());
        // The OK button runs the command of the page shown, here the decrypt page that init leaves
        // current. Clicking it covers the button's path rather than the action's.
        QVERIFY(ui.ButtonOK->isEnabled());
        ui.ButtonOK->click();
        QCOMPARE(dialogs->Errors, QStringList());
        QCOMPARE(ReadFile(decrypted), original);

        // One notice per run, in the order of the runs, with a pair of CR-LF line ends between the
        // two sentences of each.
        QCOMPARE(dialogs->Notices,
                 QStringList({QStringLiteral("Datei %1 ist erfolgreich verschlüsselt!\r\n\r\n"
                                             "Verschlüsselte-Datei %2 ist erfolgreich erstellt!")
                                  .arg(plain, crypted),
                              QStringLiteral("Datei %1 ist erfolgreich entschlüsselt!\r\n\r\n"
                                             "Entschlüsselte-Datei %2 ist erfolgreich erstellt!")
                                  .arg(crypted, decrypted)}));
        // The fields keep their texts after a run.
        QCOMPARE(decrypt->Edit(pfOutputFile)->text(), decrypted);
    }

    // A wrong password gives content that fits no type: the page asks before
    // writing, and "Nein" leaves the old target as it was.
    void aWrongPasswordIsQuestionedBeforeWriting_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("Ja") << true;
        QTest::newRow("Nein") << false;
    }

    void aWrongPasswordIsQuestionedBeforeWriting() {
        QFETCH(bool, answer);
        const QByteArray original = PdfBytes(3000);
        const QString plain = Path(QStringLiteral("Bericht.pdf"));
        const QString crypted = Path(QStringLiteral("Bericht-Crypted.pdf"));
        const QString target = Path(QStringLiteral("Ziel.pdf"));
        WriteFile(plain, original);
        TFilePage* crypt = ui.TabItemCrypt;
        crypt->Edit(pfInputFile)->setText(plain);
        crypt->Edit(pfPassword)->setText(QStringLiteral("Geheimnis1"));
        crypt->Edit(pfOutputFile)->setText(crypted);
        crypt->Command()->trigger();
        QCOMPARE(dialogs->Errors, QStringList());
        // An older file already at the target means that, after "Ja", a second question asks about
        // replacing it.
        const QByteArray old = SampleBytes(500);
        WriteFile(target, old);
        // Cleared so that the notice count below covers only the decryption.
        dialogs->Notices.clear();
        // Set only now, after the encryption, so that it governs the decryption's questions alone.
        dialogs->Answer = answer;

        TFilePage* decrypt = ui.TabItemDecrypt;
        decrypt->Edit(pfInputFile)->setText(crypted);
        decrypt->Edit(pfPassword)->setText(QStringLiteral("Geheimnis2"));
        decrypt->Edit(pfOutputFile)->setText(target);
        decrypt->Command()->trigger();

        const QString question =
            QStringLiteral("Der entschlüsselte Inhalt sieht nicht wie eine .pdf-Datei aus. "
                           "Vermutlich ist das Kennwort falsch.\r\n\r\nTrotzdem entschlüsseln?");
        QCOMPARE(dialogs->Questions.value(0), question);
        // After "Ja" the replacement is asked for as always.
        QCOMPARE(dialogs->Questions.size(), answer ? 2 : 1);
        QCOMPARE(dialogs->Errors, QStringList());
        QCOMPARE(dialogs->Notices.size(), answer ? 1 : 0);
        const QByteArray written = ReadFile(target);
        if (answer) {
            // With the wrong password, the output has the original's size but not its bytes.
            QCOMPARE(written.size(), original.size());
            QVERIFY(written != original);
        } else {
            QCOMPARE(written, old);
        }
        // Three files remain: the source, the encrypted file and the target. Nothing else, hidden
        // files included, is left behind.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    // The input is a .pdf: another extension is replaced, one that matches apart from case is
    // kept, and a missing one is appended.
    void theCommandAlignsTheOutputExtension_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("written");
        QTest::newRow("other extension") << "Ziel.txt"
                                         << "Ziel.pdf";
        QTest::newRow("upper-cased alike") << "Ziel.PDF"
                                           << "Ziel.PDF";
        QTest::newRow("none") << "Ziel"
                              << "Ziel.pdf";
    }

    // The command rewrites the output field to the aligned name before writing, so the field and
    // the written file agree. Two files in the folder mean nothing was written under the name as
    // typed.
    void theCommandAlignsTheOutputExtension() {
        QFETCH(QString, output);
        QFETCH(QString, written);
        const QString plain = Path(QStringLiteral("Bericht.pdf"));
        WriteFile(plain, SampleBytes(40));
        TFilePage* crypt = ui.TabItemCrypt;
        crypt->Edit(pfInputFile)->setText(plain);
        crypt->Edit(pfOutputFile)->setText(Path(output));
        crypt->Command()->trigger();
        QCOMPARE(crypt->Edit(pfOutputFile)->text(), Path(written));
        QVERIFY(QFileInfo::exists(Path(written)));
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files).size(), 2);
        QCOMPARE(dialogs->Notices.size(), 1);
    }

    // Targets that no file can be made under: the check fails with the
    // reason, the command stays off, and the extension's alignment never
    // turns a folder's name into a file's. Texts are relative to the scratch
    // folder; "files" is a folder in it.
    void targetsThatNameNoFile_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("ok");
        // status holds a %1 for the target's full path; after lists what the folder must hold once
        // the test is done.
        QTest::addColumn<QString>("status");    // %1: the target's full path
        QTest::addColumn<QStringList>("after"); // the scratch folder's entries afterwards
        const QString folder = QStringLiteral("Datei \"%1\" ist ein Verzeichnis!");
        const QString longName = QStringLiteral(
            "Datei \"%1\" hat einen Namensteil, der für das Dateisystem zu lang ist!");
        const QString longPath =
            QStringLiteral("Datei \"%1\" hat einen Pfad, der für das System zu lang ist!");
        // An extension the decryption's content check does not judge.
        const QString source = QStringLiteral("Bericht.bin");
        const QString files = QStringLiteral("files");
        // 256 bytes in UTF-8, 128 characters: over the limit in bytes only.
        const QString umlauts = QString(128, QChar(u'ä'));
        // Twenty-one segments of 201 characters, 4221 characters before "x.pdf", so the path is
        // far longer than any single name.
        const QString deep =
            QString(QStringLiteral("%1/").arg(QString(200, QChar(u'd')))).repeated(21);
        for (int page : {0, 1}) {
            const char* name = page == 0 ? "Verschlüsseln" : "Entschlüsseln";
            // "files" is an existing folder. It is refused as a folder, and the folder list shows
            // that no new entry appears.
            QTest::addRow("%s: existing folder", name)
                << page << files << false << folder << QStringList{source, files};
            QTest::addRow("%s: folder with trailing delimiter", name)
                << page << files + u'/' << false << folder << QStringList{source, files};
            // "neu/" does not exist, but the trailing delimiter still makes it a folder's name. It
            // is refused, and no "neu" is created.
            QTest::addRow("%s: new folder with trailing delimiter", name)
                << page << QStringLiteral("neu/") << false << folder << QStringList{source, files};
#ifndef _WIN32
            // POSIX limits: 255 bytes per name, PATH_MAX per path (Windows
            // counts UTF-16 units and allows long paths).
            QTest::addRow("%s: name over 255 bytes", name)
                << page << umlauts + QStringLiteral(".pdf") << false << longName
                << QStringList{source, files};
            QTest::addRow("%s: path too long", name)
                << page << deep + QStringLiteral("x.pdf") << false << longPath
                << QStringList{source, files};
#endif
            // 251 letters plus ".txt" make exactly 255 bytes and pass. The run writes the name
            // with ".bin", which still has four bytes.
            QTest::addRow("%s: name of 255 bytes", name)
                << page << QString(251, QChar(u'n')) + QStringLiteral(".txt") << true << QString()
                << QStringList{QString(251, QChar(u'n')) + QStringLiteral(".bin"), source, files};
            // The command aligns "Neu.txt" to the source's extension, so the folder gets
            // "Neu.bin".
            QTest::addRow("%s: ordinary new name", name)
                << page << QStringLiteral("Neu.txt") << true << QString()
                << QStringList{source, QStringLiteral("Neu.bin"), files};
        }
    }

    void targetsThatNameNoFile() {
        QFETCH(int, page);
        QFETCH(QString, target);
        QFETCH(bool, ok);
        QFETCH(QString, status);
        QFETCH(QStringList, after);
        WriteFile(Path(QStringLiteral("Bericht.bin")), SampleBytes(100));
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("files")));
        ShowPage(page);
        TFilePage* filePage = Page(page);
        filePage->Edit(pfInputFile)->setText(Path(QStringLiteral("Bericht.bin")));
        filePage->Edit(pfPassword)->setText(QStringLiteral("Geheimnis1"));
        filePage->Edit(pfOutputFile)->setText(Path(target));
        QCOMPARE(filePage->Indicators(pfOutputFile)->IsOk(), ok);
        QCOMPARE(ui.LabelStatus->text(), ok ? QString() : status.arg(Path(target)));
        QCOMPARE(filePage->Command()->isEnabled(), ok);
        QCOMPARE(ui.ButtonOK->isEnabled(), ok);
        // Both the OK button and the command are fired. In refused rows neither may write, as the
        // notice count and the folder listing show.
        ui.ButtonOK->click();
        filePage->Command()->trigger(); // a disabled command does nothing
        QCOMPARE(dialogs->Errors, QStringList());
        QCOMPARE(dialogs->Notices.size(), ok ? 1 : 0);
        // Both lists are sorted, since entryList's order need not match the order of the row.
        QStringList entries =
            QDir(dir->path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        entries.sort();
        after.sort();
        QCOMPARE(entries, after);
        // The folder "files" stays empty: no target was created inside it.
        QVERIFY(
            QDir(Path(QStringLiteral("files")))
                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }

    // A folder made under the approved name after the check: the command
    // leaves the name as it is and the operation refuses it.
    void aFolderMadeAfterTheCheckIsNotAligned() {
        const QString plain = Path(QStringLiteral("Bericht.pdf"));
        const QString target = Path(QStringLiteral("später"));
        WriteFile(plain, SampleBytes(40));
        TFilePage* crypt = ui.TabItemCrypt;
        crypt->Edit(pfInputFile)->setText(plain);
        crypt->Edit(pfOutputFile)->setText(target);
        QVERIFY(crypt->Command()->isEnabled());
        // The folder is made after the check has passed and before the command runs.
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("später")));
        crypt->Command()->trigger();
        QCOMPARE(crypt->Edit(pfOutputFile)->text(), target);
        QCOMPARE(dialogs->Errors,
                 QStringList{QStringLiteral("Datei %1 ist keine gewöhnliche Datei!").arg(target)});
        // Nothing was written under the aligned name either.
        QVERIFY(!QFileInfo::exists(target + QStringLiteral(".pdf")));
    }

    // What the checks approve is what runs: a path pasted with blanks or a
    // line end around it names the file it shows, on both fields.
    void theTrimmedNamesReachTheOperation_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("blanks") << " "
                                << " ";
        QTest::newRow("line end") << ""
                                  << "\n";
        QTest::newRow("tab and carriage return") << "\t"
                                                 << "\r\n";
    }

    void theTrimmedNamesReachTheOperation() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        const QString plain = Path(QStringLiteral("Bericht.pdf"));
        const QString target = Path(QStringLiteral("Ziel.pdf"));
        WriteFile(plain, SampleBytes(40));
        TFilePage* crypt = ui.TabItemCrypt;
        // Whitespace surrounds both paths, and the indicators still accept them.
        crypt->Edit(pfInputFile)->setText(before + plain + after);
        crypt->Edit(pfOutputFile)->setText(before + target + after);
        QVERIFY(crypt->Indicators(pfInputFile)->IsOk());
        QVERIFY(crypt->Indicators(pfOutputFile)->IsOk());
        crypt->Command()->trigger();
        QCOMPARE(dialogs->Errors, QStringList());
        // 40 bytes in and 48 out at the trimmed target. Two files in the folder mean nothing was
        // created under the untrimmed name.
        QCOMPARE(ReadFile(target).size(), 40 + 8);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        // The notice names both files by their trimmed paths.
        QCOMPARE(dialogs->Notices,
                 QStringList({QStringLiteral("Datei %1 ist erfolgreich verschlüsselt!\r\n\r\n"
                                             "Verschlüsselte-Datei %2 ist erfolgreich erstellt!")
                                  .arg(plain, target)}));
    }

    // A name that looks like markup is shown as it is, tags and all.
    void aNameWithMarkupShowsLiterally_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("bold") << "<b>x</b>.pdf";
        QTest::newRow("entity") << "a&amp;b.pdf";
        QTest::newRow("line break") << "eins<br>zwei.pdf";
    }

    void aNameWithMarkupShowsLiterally() {
        QFETCH(QString, name);
        const QString path = QStringLiteral("/gibt/es/nicht/") + name;
        ui.TabItemDecrypt->Edit(pfInputFile)->setText(path);
        const QString expected = QStringLiteral("Datei \"%1\" existiert nicht!").arg(path);
        QCOMPARE(ui.LabelStatus->text(), expected);
        // Plain-text format keeps the label from reading the name's tags or entities as markup.
        QCOMPARE(ui.LabelStatus->textFormat(), Qt::PlainText);
        // Shown as rich text, the tags would vanish and the label be narrower.
        QVERIFY(ui.LabelStatus->sizeHint().width() >=
                ui.LabelStatus->fontMetrics().horizontalAdvance(expected));
    }

    void anExistingTargetIsReplacedOnlyAfterJa_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("Ja") << true;
        QTest::newRow("Nein") << false;
    }

    void anExistingTargetIsReplacedOnlyAfterJa() {
        QFETCH(bool, answer);
        const QString plain = Path(QStringLiteral("Bericht.pdf"));
        const QString target = Path(QStringLiteral("Ziel.pdf"));
        WriteFile(plain, SampleBytes(100));
        WriteFile(target, "alt");
        dialogs->Answer = answer;
        TFilePage* crypt = ui.TabItemCrypt;
        crypt->Edit(pfInputFile)->setText(plain);
        crypt->Edit(pfOutputFile)->setText(target);
        crypt->Command()->trigger();
        // Exactly one question, the one about replacing the existing target.
        QCOMPARE(dialogs->Questions.size(), 1);
        // 108 is 100 bytes of input plus the 8 the encryption adds; 3 is the old "alt", left
        // untouched.
        QCOMPARE(ReadFile(target).size(), answer ? 108 : 3);
        QCOMPARE(dialogs->Notices.size(), answer ? 1 : 0);
    }

    // A target that is no regular file is refused with the error dialog
    // before anything is asked or written, also after "Ja" would be given. (A
    // folder there at the time of the check fails the check already: the
    // folder here appears after it.)
    void aSpecialFileTargetIsRefusedWithTheDialog_data() {
        QTest::addColumn<QString>("kind");
#ifndef _WIN32
        QTest::newRow("FIFO") << QStringLiteral("fifo");
#endif
        QTest::newRow("Verzeichnis") << QStringLiteral("folder");
    }

    void aSpecialFileTargetIsRefusedWithTheDialog() {
        QFETCH(QString, kind);
        const QString plain = Path(QStringLiteral("Bericht.pdf"));
        const QString target = Path(QStringLiteral("Ziel.pdf"));
        WriteFile(plain, SampleBytes(100));
        // "Ja" is set in advance, so the refusal cannot come from a "Nein".
        dialogs->Answer = true;
        TFilePage* crypt = ui.TabItemCrypt;
        crypt->Edit(pfInputFile)->setText(plain);
        crypt->Edit(pfOutputFile)->setText(target);
#ifndef _WIN32
        if (kind == QStringLiteral("fifo")) {
            // mkfifo makes a named pipe under the target's name after the fields were checked.
            QCOMPARE(::mkfifo(target.toLocal8Bit().constData(), 0600), 0);
        } else
#endif
        {
            QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("Ziel.pdf")));
        }
        crypt->Command()->trigger();
        QCOMPARE(dialogs->Errors,
                 QStringList{QStringLiteral("Datei %1 ist keine gewöhnliche Datei!").arg(target)});
        QVERIFY(dialogs->Questions.isEmpty());
        QVERIFY(dialogs->Notices.isEmpty());
        const QFileInfo info(target);
        // The special file is still there, of the same kind as before.
        QVERIFY(kind == QStringLiteral("fifo") ? !info.isFile() && !info.isDir() : info.isDir());
        // Only the source and the special target remain, and no aligned or temporary file was
        // created.
        QCOMPARE(
            QDir(dir->path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList{QStringLiteral("Bericht.pdf"), QStringLiteral("Ziel.pdf")}));
    }

    // A failed write shows the German message naming the target as typed,
    // never the hidden output, in the error dialog; nothing is left.
    void aFailedWriteNamesTheTargetInGerman() {
#ifdef _WIN32
        QSKIP("Windows has no file size limit per process to make the write fail");
#else
        const QString plain = Path(QStringLiteral("Bericht.pdf"));
        const QString target = Path(QStringLiteral("Ziel.pdf"));
        // 300000 bytes, far above the 65536-byte limit set below, so the write must cross it.
        WriteFile(plain, SampleBytes(300000));
        TMessageBoxCatcher box;
        // The current limits are saved so they can be restored once the box has appeared.
        struct rlimit previous {};
        ::getrlimit(RLIMIT_FSIZE, &previous);
        struct rlimit limited = previous;
        // Only the soft limit is lowered, which an unprivileged process can set back later.
        limited.rlim_cur = 65536;
        // SIGXFSZ would end the process when a write crosses the limit. With it ignored, the write
        // fails with EFBIG instead.
        auto* const previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limited);
        TFilePage* crypt = ui.TabItemCrypt;
        crypt->Edit(pfInputFile)->setText(plain);
        crypt->Edit(pfOutputFile)->setText(target);
        crypt->Command()->trigger();
        // QTRY_VERIFY runs the event loop, so the catcher's timer can read and accept the box. The
        // limit and the handler are restored only after that.
        QTRY_VERIFY(!box.Text.isEmpty());
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
        QCOMPARE(box.Title, QStringLiteral("Fehler"));
        // The message names the target as typed, followed by the German reason for the failed
        // write.
        QCOMPARE(
            box.Text,
            QStringLiteral("Datei %1 kann nicht geschrieben werden: Datei zu groß").arg(target));
        // Only the source remains, with no partial output under any name.
        QCOMPARE(
            QDir(dir->path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("Bericht.pdf")});
#endif
    }

    // A character outside the BMP has no byte form in any code page: a long
    // password with one is hashed with "?" in its place.
    void aLossyPasswordEncryptsOnlyAfterJa_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("Ja") << true;
        QTest::newRow("Nein") << false;
    }

    void aLossyPasswordEncryptsOnlyAfterJa() {
        QFETCH(bool, answer);
        // Twenty characters, 21 UTF-16 units counting the surrogate pair: over the 17 from which
        // the question says the long-password form applies.
        const QString password = QStringLiteral("Kennwort mit \U0001F600 darin");
        const QString plain = Path(QStringLiteral("Bericht.pdf"));
        const QString crypted = Path(QStringLiteral("Bericht-Crypted.pdf"));
        const QString decrypted = Path(QStringLiteral("Bericht-Decrypted.pdf"));
        WriteFile(plain, SampleBytes(100));
        dialogs->Answer = answer;
        TFilePage* crypt = ui.TabItemCrypt;
        crypt->Edit(pfInputFile)->setText(plain);
        crypt->Edit(pfPassword)->setText(password);
        crypt->Edit(pfOutputFile)->setText(crypted);
        crypt->Command()->trigger();
        // Plain words, no "Codepage", and the character itself.
        QCOMPARE(dialogs->Questions,
                 QStringList({QStringLiteral(
                     "Einige Zeichen dieses Kennworts lassen sich nicht so speichern, wie "
                     "Windows lange Kennwörter (ab 17 Zeichen) speichert: „\U0001F600“. Jedes "
                     "davon zählt nur als Fragezeichen. Die Datei ließe sich dann auch mit "
                     "einem ähnlichen Kennwort öffnen, das an diesen Stellen andere solche "
                     "Zeichen hat.\r\n\r\nTrotzdem verschlüsseln?")}));
        // "Nein" leaves no encrypted file, and "Ja" creates one.
        QCOMPARE(QFileInfo::exists(crypted), answer);
        QCOMPARE(dialogs->Notices.size(), answer ? 1 : 0);
        QCOMPARE(dialogs->Errors, QStringList());
        if (!answer) {
            return;
        }
        // Decryption asks nothing: the file must open.
        TFilePage* decrypt = ui.TabItemDecrypt;
        decrypt->Edit(pfInputFile)->setText(crypted);
        decrypt->Edit(pfPassword)->setText(password);
        decrypt->Edit(pfOutputFile)->setText(decrypted);
        decrypt->Command()->trigger();
        // Decrypting adds no question: the only one that mentions "Fragezeichen" is still the
        // encryption's.
        QCOMPARE(dialogs->Questions.filter(QStringLiteral("Fragezeichen")).size(), 1);
        // The same password, losing the same character in the same way, opens the file again.
        QCOMPARE(ReadFile(decrypted), SampleBytes(100));
    }

    void droppingFilesOntoTheInput_data() {
        pages_data();
    }
    void droppingFilesOntoTheInput() {
        QFETCH(int, page);
        ShowPage(page);
        const QString first = Path(QStringLiteral("eins.pdf"));
        const QString second = Path(QStringLiteral("zwei.pdf"));
        WriteFile(first, "1");
        WriteFile(second, "2");
        TButtonEdit* input = Page(page)->Edit(pfInputFile);
        input->setText(QStringLiteral("vorher"));
        // Focus is moved away first, so that its return after the drop can be seen.
        MoveFocus(Page(page)->Edit(pfPassword));
        bool accepted = false;
        Qt::DropAction action = Qt::IgnoreAction;

        QMimeData two;
        two.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
        SendDrag(input, &two, QEvent::DragEnter, accepted, action);
        // Two URLs are refused on enter and on drop, and the text stays "vorher".
        QVERIFY(!accepted);
        SendDrag(input, &two, QEvent::Drop, accepted, action);
        QVERIFY(!accepted);
        QCOMPARE(input->text(), QStringLiteral("vorher"));

        QMimeData one;
        one.setUrls({QUrl::fromLocalFile(first)});
        SendDrag(input, &one, QEvent::DragEnter, accepted, action);
        QVERIFY(accepted);
        // A single local file is accepted as a copy action.
        QCOMPARE(action, Qt::CopyAction);
        SendDrag(input, &one, QEvent::Drop, accepted, action);
        QVERIFY(accepted);
        QCOMPARE(input->text(), first);
        // The dropped path is selected as a whole, so typing next replaces it.
        QCOMPARE(input->selectedText(), first);
        QVERIFY(Page(page)->Indicators(pfInputFile)->IsOk());
        // QTRY_COMPARE waits, up to QtTest's timeout, for focus to come back to the field.
        QTRY_COMPARE(QApplication::focusWidget(), input);

        // Plain text is the edit's own matter: it takes it in.
        QMimeData text;
        // Plain text with no URLs is accepted by the edit, which inserts it as typed text.
        text.setText(QStringLiteral("Text"));
        input->clear();
        SendDrag(input, &text, QEvent::DragEnter, accepted, action);
        QVERIFY(accepted);
        SendDrag(input, &text, QEvent::Drop, accepted, action);
        QCOMPARE(input->text(), QStringLiteral("Text"));
    }

    void theChoosersFillTheFields_data() {
        pages_data();
    }
    void theChoosersFillTheFields() {
        QFETCH(int, page);
        ShowPage(page);
        TFilePage* filePage = Page(page);
        TButtonEdit* input = filePage->Edit(pfInputFile);
        TButtonEdit* output = filePage->Edit(pfOutputFile);
        const QString chosen = Path(QStringLiteral("Bericht.pdf"));
        WriteFile(chosen, "x");

        // Cancelled: nothing changes.
        QTest::mouseClick(input->Button(), Qt::LeftButton);
        // The fake returns no value by default, like a cancelled dialog, so both fields stay
        // empty.
        QCOMPARE(chooser->ExistingCalls, 1);
        QVERIFY(input->text().isEmpty());
        QVERIFY(output->text().isEmpty());

        chooser->Existing = chosen;
        QTest::mouseClick(input->Button(), Qt::LeftButton);
        QCOMPARE(input->text(), chosen);
        QCOMPARE(input->selectedText(), chosen);
        // Choosing an input proposes the output at once, without the field being left. On page 1
        // the chosen name has no "-Crypted", so the proposal is "Bericht-Decrypted.pdf".
        QCOMPARE(output->text(), Path(page == 0 ? QStringLiteral("Bericht-Crypted.pdf")
                                                : QStringLiteral("Bericht-Decrypted.pdf")));

        // A new name for the output: the chooser need not find it.
        chooser->Target = Path(QStringLiteral("neu.dat"));
        QTest::mouseClick(output->Button(), Qt::LeftButton);
        QCOMPARE(chooser->TargetCalls, 1);
        // The chosen target is taken as it is, even though no such file exists.
        QCOMPARE(output->text(), Path(QStringLiteral("neu.dat")));
        QCOMPARE(output->selectedText(), Path(QStringLiteral("neu.dat")));
        // Focus comes back to the output field after its chooser.
        QTRY_COMPARE(QApplication::focusWidget(), output);

        // An output name already there stays when the input is chosen again.
        QTest::mouseClick(input->Button(), Qt::LeftButton);
        // Choosing the input again leaves an output name that is already there.
        QCOMPARE(output->text(), Path(QStringLiteral("neu.dat")));
    }

    // The generator's password replaces the field's only when accepted; the
    // dialog gets the field's password as it stands.
    void theGeneratorTakesOverOnlyAnAcceptedPassword_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("Übernehmen") << true;
        QTest::newRow("Abbrechen") << false;
    }

    void theGeneratorTakesOverOnlyAnAcceptedPassword() {
        QFETCH(bool, accept);
        ShowPage(0);
        TButtonEdit* password = ui.TabItemCrypt->Edit(pfPassword);
        password->setText(QStringLiteral(" alt123 "));
        passwords->Accept = accept;
        passwords->Returned = accept ? QStringLiteral("Neu-Kennwort1 ") : QString();
        QTest::mouseClick(password->Button(), Qt::LeftButton);
        // The fake records caption, title and the field's text, untrimmed, blanks included.
        QCOMPARE(passwords->Asked,
                 QStringList({QStringLiteral("Neues Kennwort generieren"),
                              QStringLiteral("Kennwort generieren"), QStringLiteral(" alt123 ")}));
        // The returned text replaces the field's as it is, trailing blank included.
        QCOMPARE(password->text(),
                 accept ? QStringLiteral("Neu-Kennwort1 ") : QStringLiteral(" alt123 "));
        // Both outcomes leave a password the indicator accepts: " alt123 " has six characters that
        // are not blanks.
        QVERIFY(ui.TabItemCrypt->Indicators(pfPassword)->IsOk());
    }

    // Keyboard users open a file field's chooser from the field itself.
    void theKeysOpenTheChoosers_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        for (int page : {0, 1}) {
            for (int field : {int(pfInputFile), int(pfOutputFile)}) {
                const char* pageName = page == 0 ? "encrypt" : "decrypt";
                const char* fieldName = field == pfInputFile ? "input" : "output";
                QTest::addRow("%s %s F4", pageName, fieldName)
                    << page << field << int(Qt::Key_F4) << int(Qt::NoModifier);
                QTest::addRow("%s %s Alt+Down", pageName, fieldName)
                    << page << field << int(Qt::Key_Down) << int(Qt::AltModifier);
            }
        }
    }

    void theKeysOpenTheChoosers() {
        QFETCH(int, page);
        QFETCH(int, field);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        ShowPage(page);
        TButtonEdit* edit = Page(page)->Edit(static_cast<TPageField>(field));
        const QString chosen = Path(QStringLiteral("Bericht.pdf"));
        WriteFile(chosen, "x");
        chooser->Existing = chosen;
        chooser->Target = chosen;
        MoveFocus(edit);
        // F4 and Alt+Down call the field's own chooser: the existing-file chooser for the input,
        // the target chooser for the output.
        QTest::keyClick(edit, static_cast<Qt::Key>(key),
                        static_cast<Qt::KeyboardModifiers>(modifiers));
        QCOMPARE(chooser->ExistingCalls, field == pfInputFile ? 1 : 0);
        QCOMPARE(chooser->TargetCalls, field == pfOutputFile ? 1 : 0);
        QCOMPARE(edit->text(), chosen);
        // Other keys are the edit's own: plain Down and Alt+F4 open nothing.
        QTest::keyClick(edit, Qt::Key_Down);
        QTest::keyClick(edit, Qt::Key_F4, Qt::AltModifier);
        // The total is still one, so neither plain Down nor Alt+F4 called a chooser.
        QCOMPARE(chooser->ExistingCalls + chooser->TargetCalls, 1);
    }

    // The real dialogs: the input must exist; the output may be a new name and
    // is not confirmed there, since the operation asks before replacing.
    void thePlatformDialogsAreSetUpForTheirField() {
        const auto open = MakeExistingFileDialog(form.get());
        QCOMPARE(open->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(open->fileMode(), QFileDialog::ExistingFile);
        const auto save = MakeTargetFileDialog(form.get());
        QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(save->fileMode(), QFileDialog::AnyFile);
        QVERIFY(save->testOption(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(save->parentWidget(), form.get());
        // Qt's own dialogs, which store nothing and open large enough for
        // their side bar and columns.
        WriteFile(Path(QStringLiteral("Ein recht langer Dateiname.pdf")), SampleBytes(5000));
        for (QFileDialog* dialog : {open.get(), save.get()}) {
            QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
            dialog->setDirectory(dir->path());
            dialog->show();
            // Both dialogs must open at least 800 by 500.
            QVERIFY(dialog->width() >= 800 && dialog->height() >= 500);
            // Size, type and date are shown whole once the folder is read.
            auto* view = dialog->findChild<QTreeView*>();
            QVERIFY(view != nullptr);
            const QAbstractItemModel* model = view->model();
            // The file system model reads the folder in the background; QTRY_VERIFY waits for the
            // first row.
            QTRY_VERIFY(model->rowCount(view->rootIndex()) >= 1);
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                // Column 0, the name, is left out; each other column must be wider than its text.
                for (int column = 1; column < view->header()->count(); ++column) {
                    const QString text =
                        model->data(model->index(row, column, view->rootIndex())).toString();
                    QTRY_VERIFY2(view->fontMetrics().horizontalAdvance(text) <
                                     view->header()->sectionSize(column),
                                 qPrintable(text));
                }
            }
            // reject closes each dialog, so no window is left open for the next one or the next
            // test.
            dialog->reject();
        }
    }
};

} // namespace zweifisch

// QTEST_MAIN gives this widget test a main() that creates a QApplication and runs every private
// slot.
QTEST_MAIN(zweifisch::FilePagesTest)
#include "file_pages_test.moc"
