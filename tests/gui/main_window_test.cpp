/*
 * Qt Test suite that drives the main encrypt/decrypt window through real mouse, key, enter/leave
 * and timer events and checks what the user and a screen reader would meet. Before each test
 * function, init builds a fresh TMainFrmForm, shows it, waits until it is active and takes a
 * TMainWindowParts view of its widgets; cleanup destroys it afterwards. Tests share only the form
 * and that view, plus the process-wide clipboard and accessibility event record. Helpers click
 * tabs and send hover events, then flush posted events so deferred focus changes have landed
 * before anything is compared. Many tests swap the file checks for AcceptNonEmpty so that commands
 * can become enabled without real files. The _data functions feed rows into the test of the same
 * name.
 */
#include "AccessibilityEvents.h"
#include "WindowTestSupport.h"
#include "gui/ButtonEdit.h"
#include "gui/FilePage.h"
#include "gui/ImageButton.h"
#include "gui/IndicatorPair.h"
#include "gui/MainFrmForm.h"
#include "gui/PasswdGenFrm.h"
#include "gui/Resources.h"
#include "gui/StatusLine.h"
#include "gui/TabControl.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace zweifisch {

namespace {

// Loads a named resource bitmap through AssignResBitmap and turns it into a QImage, because
// QCOMPARE can compare two QImage values by their pixels, while a label's pixmap would otherwise
// be a different object.
QImage Picture(const char* name) {
    QPixmap bitmap;
    AssignResBitmap(bitmap, QString::fromLatin1(name));
    return bitmap.toImage();
}

// The proposed password: 16 upper-case letters and digits (about 82 bits).
bool IsProposedPassword(const QString& password) {
    // Compiled once on first use. The anchors reject longer or shorter text: "AB12CD34EF56GH78"
    // matches, while fifteen characters or any lower-case letter fail.
    static const QRegularExpression pattern(QStringLiteral("^[A-Z0-9]{16}$"));
    return pattern.match(password).hasMatch();
}

// Accepts every non-empty text, in place of the file checks.
TFieldCheck AcceptNonEmpty(const QString& text) {
    // The first member is the verdict and the second is an empty message. "x" gives {true, ""} and
    // an empty field gives {false, ""}, so a test can fill fields with any text and still see them
    // accepted.
    return {!text.isEmpty(), QString()};
}

} // namespace

// Each private slot below is a test that QTest runs in declaration order. Slots ending in _data
// only provide rows for the slot of the same name.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Held by unique_ptr so that cleanup, and the "program ends" clipboard row, can destroy the
    // window at a chosen moment.
    std::unique_ptr<TMainFrmForm> form;
    // Rebuilt from the form in init. Its members lead into the form's widgets, so they must not be
    // used after form has been reset.
    TMainWindowParts ui;

    // Shorthand for the line edit that a page shows for one of its three fields.
    TButtonEdit* Edit(TFilePage* page, TPageField field) { return page->Edit(field); }

    // Clicks the centre of the tab's rectangle, so the tab bar changes the page just as it would
    // for a user. The events are then processed so that the page's posted focus change has run
    // before the caller checks focusWidget.
    void ClickTab(int index) {
        QTabBar* bar = ui.TabControlMain->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QCoreApplication::processEvents(); // the deferred focus change is a posted call
    }

    // Sends enter or leave events straight to the control instead of moving the real cursor, so
    // the hover logic runs without any pointer. The point (2, 2) lies inside every control, and
    // its global position comes from mapToGlobal.
    void Hover(QWidget* control, bool enter) {
        if (enter) {
            QEnterEvent event(QPointF(2, 2), QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)));
            QCoreApplication::sendEvent(control, &event);
        } else {
            QEvent event(QEvent::Leave);
            QCoreApplication::sendEvent(control, &event);
        }
    }

private slots:
    // Waiting until the window is active matters because focusWidget stays null for a window that
    // is not active, and most tests compare it.
    void init() {
        form = std::make_unique<TMainFrmForm>();
        ui = TMainWindowParts(form.get());
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCoreApplication::processEvents(); // the deferred focus change is a posted call
    }

    // In the "program ends" row the form is already gone, and reset on an empty pointer does
    // nothing.
    void cleanup() { form.reset(); }

    // Checks the state at start-up: the decrypt tab is current, its input field has focus, the OK
    // button carries the decrypt caption and picture and is disabled, the clipboard button is
    // hidden, and both status labels are empty.
    void startsOnTheDecryptPage() {
        QCOMPARE(form->windowTitle(), QStringLiteral("Datei verschlüsseln und entschlüsseln"));
        QCOMPARE(ui.TabControlMain->currentWidget(), ui.TabItemDecrypt);
        QCOMPARE(QApplication::focusWidget(), Edit(ui.TabItemDecrypt, pfInputFile));
        QCOMPARE(ui.ButtonOK->text(), QStringLiteral("En&tschlüsseln"));
        QCOMPARE(ui.ButtonOK->Image()->pixmap().toImage(), Picture("DECRYPT_24"));
        QVERIFY(!ui.ButtonOK->isEnabled());
        QVERIFY(!ui.ButtonClipboard->isVisible());
        QVERIFY(ui.LabelHint->text().isEmpty());
        QVERIFY(ui.LabelStatus->text().isEmpty());

        // Every field shows its error picture, except the preset encrypt password.
        const QString password = Edit(ui.TabItemCrypt, pfPassword)->text();
        // The password is printed when the check fails, so a wrong proposal shows up in the test
        // log.
        QVERIFY2(IsProposedPassword(password), qPrintable(password));
        // Goes through the six field indicators. Only the encrypt password starts valid, because
        // it is preset; the other five show the warning picture.
        for (TFilePage* page : {ui.TabItemCrypt, ui.TabItemDecrypt}) {
            for (TPageField field : {pfInputFile, pfPassword, pfOutputFile}) {
                const bool ok = page == ui.TabItemCrypt && field == pfPassword;
                TIndicatorPair* pair = page->Indicators(field);
                QCOMPARE(pair->IsOk(), ok);
                QCOMPARE(pair->ImageOK()->isVisibleTo(page), ok);
                QCOMPARE(pair->ImageError()->isVisibleTo(page), !ok);
                // Both pictures are set whatever the state; only their visibility follows IsOk.
                QCOMPARE(pair->ImageOK()->pixmap().toImage(), Picture("CHECKED_24"));
                QCOMPARE(pair->ImageError()->pixmap().toImage(), Picture("WARNING_24"));
            }
        }
        // The decrypt password is masked, while the encrypt password, which is generated, is shown
        // in clear.
        QVERIFY(Edit(ui.TabItemDecrypt, pfPassword)->echoMode() == QLineEdit::Password);
        QVERIFY(Edit(ui.TabItemCrypt, pfPassword)->echoMode() == QLineEdit::Normal);
    }

    // Minimum equal to maximum stops any resizing at 680x440. The maximize button is dropped and
    // the minimize button is kept.
    void theWindowHasAFixedSize() {
        QCOMPARE(form->size(), QSize(680, 440));
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QVERIFY(!form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    }

    // Switching to the encrypt tab changes the OK button's caption and picture and shows the
    // clipboard button, which is hidden again when going back to decrypt.
    void theEncryptPageCarriesItsCommandAndClipboardButton() {
        ClickTab(0);
        QCOMPARE(ui.ButtonOK->text(), QStringLiteral("Ve&rschlüsseln"));
        QCOMPARE(ui.ButtonOK->Image()->pixmap().toImage(), Picture("CRYPT_24"));
        QVERIFY(ui.ButtonClipboard->isVisible());
        QVERIFY(ui.ButtonClipboard->isEnabled());
        ClickTab(1);
        QVERIFY(!ui.ButtonClipboard->isVisible());
        QCOMPARE(ui.ButtonOK->Image()->pixmap().toImage(), Picture("DECRYPT_24"));
    }

    // Each page remembers which of its fields had focus last and gives focus back there with the
    // whole text selected. A page that has never been visited starts on its input field with
    // nothing selected.
    void eachPageGetsItsFocusBackWithTheTextSelected() {
        TButtonEdit* decryptPassword = Edit(ui.TabItemDecrypt, pfPassword);
        // The mouse click is what puts focus into the password field.
        QTest::mouseClick(decryptPassword, Qt::LeftButton);
        QTest::keyClicks(decryptPassword, QStringLiteral("geheim1"));
        QCOMPARE(QApplication::focusWidget(), decryptPassword);

        // First visit of the encrypt page: its input field, nothing selected.
        ClickTab(0);
        TButtonEdit* cryptInput = Edit(ui.TabItemCrypt, pfInputFile);
        QCOMPARE(QApplication::focusWidget(), cryptInput);
        QTest::keyClicks(cryptInput, QStringLiteral("/tmp/a"));
        TButtonEdit* cryptOutput = Edit(ui.TabItemCrypt, pfOutputFile);
        // Clicking moves focus to the output field, so that field is the one the encrypt page has
        // to remember.
        QTest::mouseClick(cryptOutput, Qt::LeftButton);
        QTest::keyClicks(cryptOutput, QStringLiteral("/tmp/b"));

        // Back on the decrypt page: the password field, its text all selected.
        ClickTab(1);
        QCOMPARE(QApplication::focusWidget(), decryptPassword);
        QCOMPARE(decryptPassword->selectedText(), QStringLiteral("geheim1"));

        // And the encrypt page remembers its output field.
        ClickTab(0);
        QCOMPARE(QApplication::focusWidget(), cryptOutput);
        QCOMPARE(cryptOutput->selectedText(), QStringLiteral("/tmp/b"));
    }

    // Ctrl+Tab cycles through the two pages, and each page puts focus on its remembered field.
    // QTRY_COMPARE waits because the switch and the focus move may land only after posted events
    // have run.
    void controlTabSwitchesPagesFromTheKeyboard() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QTRY_COMPARE(ui.TabControlMain->currentWidget(), ui.TabItemCrypt);
        QTRY_COMPARE(QApplication::focusWidget(), Edit(ui.TabItemCrypt, pfInputFile));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QTRY_COMPARE(ui.TabControlMain->currentWidget(), ui.TabItemDecrypt);
        QTRY_COMPARE(QApplication::focusWidget(), Edit(ui.TabItemDecrypt, pfInputFile));

        // Also from a button below the pages, after a run for instance.
        ui.ButtonCancel->setFocus(Qt::TabFocusReason);
        // Pressed on ButtonCancel, which sits outside both pages, the shortcut must still switch
        // pages and must not be taken as ordinary focus movement.
        QTest::keyClick(ui.ButtonCancel, Qt::Key_Tab, Qt::ControlModifier);
        QTRY_COMPARE(ui.TabControlMain->currentWidget(), ui.TabItemCrypt);
        QTRY_COMPARE(QApplication::focusWidget(), Edit(ui.TabItemCrypt, pfInputFile));
        ui.ButtonCancel->setFocus(Qt::TabFocusReason);
        // Ctrl+Shift+Backtab goes the other way, here from the encrypt page back to decrypt.
        QTest::keyClick(ui.ButtonCancel, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(ui.TabControlMain->currentWidget(), ui.TabItemDecrypt);
    }

    // A page gives the focus back to its field, never to a button below the
    // pages that had it last.
    void buttonsAreNotRemembered() {
        // Focus is put on ButtonNeu while the encrypt page is current; returning to the page must
        // land on its input field instead.
        ClickTab(0);
        ui.ButtonNeu->setFocus(Qt::TabFocusReason);
        ClickTab(1);
        ClickTab(0);
        QCOMPARE(QApplication::focusWidget(), Edit(ui.TabItemCrypt, pfInputFile));
    }

    // Column "page" is the tab index: 0 is encrypt and 1 is decrypt.
    void returnMovesThroughTheFields_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("encrypt") << 0;
        QTest::newRow("decrypt") << 1;
    }

    // Both Return and the keypad's Enter move to the next field like Tab does. After the last
    // field, focus goes to the first button below the pages.
    void returnMovesThroughTheFields() {
        QFETCH(int, page);
        ClickTab(page);
        auto* filePage = static_cast<TFilePage*>(ui.TabControlMain->widget(page));
        QCOMPARE(QApplication::focusWidget(), Edit(filePage, pfInputFile));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), Edit(filePage, pfPassword));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), Edit(filePage, pfOutputFile));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ui.ButtonNeu); // the buttons from the left
    }

    // After the page's fields the focus walks the buttons from left to right.
    void theButtonsFollowEachOtherFromLeftToRight_data() { returnMovesThroughTheFields_data(); }
    // Every field is filled under AcceptNonEmpty so that OK is enabled; a disabled button would be
    // skipped by Tab. The encrypt page has four buttons to visit, and the decrypt page three,
    // since its clipboard button is hidden.
    void theButtonsFollowEachOtherFromLeftToRight() {
        QFETCH(int, page);
        ClickTab(page);
        auto* filePage = static_cast<TFilePage*>(ui.TabControlMain->widget(page));
        for (TPageField field : {pfInputFile, pfPassword, pfOutputFile}) {
            filePage->SetFieldCheck(field, AcceptNonEmpty);
            Edit(filePage, field)->setText(QStringLiteral("x"));
        }
        QVERIFY(ui.ButtonOK->isEnabled());
        Edit(filePage, pfOutputFile)->setFocus(Qt::TabFocusReason);
        QList<QWidget*> visited;
        for (int step = 0; step < (page == 0 ? 4 : 3); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        QList<QWidget*> expected{ui.ButtonNeu, ui.ButtonClipboard, ui.ButtonOK, ui.ButtonCancel};
        if (page == 1) {
            expected.removeOne(ui.ButtonClipboard); // hidden on this page
        }
        QCOMPARE(visited, expected);
        // Strictly rising x positions show that the tab order matches the on-screen order.
        for (qsizetype i = 1; i < visited.size(); ++i) {
            QVERIFY(visited[i]->x() > visited[i - 1]->x());
        }
    }

    // Every button and tab of the window has an Alt+letter of its own, and
    // the letter reaches it.
    void everyButtonAndTabHasItsOwnMnemonic() {
        // ButtonOK is not listed on its own because its caption is the current page's command
        // text, which is already here. The tab texts are added below, so there are seven captions,
        // and each must yield a different key.
        QStringList captions{ui.ButtonNeu->text(), ui.ButtonClipboard->text(),
                             ui.ButtonCancel->text(), ui.TabItemCrypt->Command()->text(),
                             ui.TabItemDecrypt->Command()->text()};
        for (int tab = 0; tab < ui.TabControlMain->count(); ++tab) {
            captions << ui.TabControlMain->tabText(tab);
        }
        QSet<QString> keys;
        for (const QString& caption : captions) {
            // mnemonic returns Alt plus the letter after '&', or an empty sequence if there is
            // none.
            const QKeySequence key = QKeySequence::mnemonic(caption);
            QVERIFY2(!key.isEmpty(), qPrintable(caption));
            QVERIFY2(!keys.contains(key.toString()), qPrintable(caption));
            keys.insert(key.toString());
            QString plain = caption;
            // Removing '&' leaves the visible caption, which must stay one of the five German
            // words whatever letter is marked.
            plain.remove(u'&');
            QVERIFY2(QStringList({"Neu", "In Zwischenablage", "Schliessen", "Verschlüsseln",
                                  "Entschlüsseln"})
                         .contains(plain),
                     qPrintable(caption)); // the captions themselves stay
        }

        // Alt+V and Alt+E are the tab captions' own letters. The page change may land after posted
        // events, hence the waiting comparison.
        QTest::keyClick(form.get(), Qt::Key_V, Qt::AltModifier);
        QTRY_COMPARE(ui.TabControlMain->currentWidget(), ui.TabItemCrypt);
        QTest::keyClick(form.get(), Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(ui.TabControlMain->currentWidget(), ui.TabItemDecrypt);

        TFilePage* page = ui.TabItemDecrypt;
        // A recording dialog service goes into the first of the three dialog slots, and the other
        // two stay null, so the command below can run against the file "x" without a modal box
        // waiting for an answer.
        auto dialogs = std::make_shared<TRecordingDialogs>(); // the run meets no file "x"
        form->SetDialogs({dialogs, nullptr, nullptr});
        for (TPageField field : {pfInputFile, pfPassword, pfOutputFile}) {
            page->SetFieldCheck(field, AcceptNonEmpty);
            Edit(page, field)->setText(QStringLiteral("x"));
        }
        // Counts how often the decrypt page's command action fires.
        QSignalSpy commands(page->Command(), &QAction::triggered);
        // The command's own letter: for "En&tschlüsseln" this is Alt+T.
        const QKeySequence ok = QKeySequence::mnemonic(page->Command()->text());
        QTest::keySequence(form.get(), ok);
        QTRY_COMPARE(commands.size(), 1); // the button is pressed as if clicked
    }

    // Screen readers meet the main window as a window with the program's name.
    void theWindowIsAWindowForScreenReaders() {
        // The form's accessible interface must exist, report the Window role and carry the
        // program's name, not the longer window title.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
        QVERIFY(window != nullptr);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Zweifisch"));
    }

    // Each row names a control by objectName, gives its exact tooltip, and gives the hint that the
    // status bar shows while the pointer rests on it.
    void hintsShowInTooltipAndStatusBar_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("status");
        QTest::newRow("clipboard") << "ButtonClipboard"
                                   << "Kopieren"
                                   << "Kennwort in die Zwischenablage kopieren.";
        QTest::newRow("neu") << "ButtonNeu"
                             << "Neue angaben"
                             << "Neue angaben";
        QTest::newRow("schliessen") << "ButtonCancel"
                                    << "Programm schliessen"
                                    << "Programm schliessen";
        QTest::newRow("crypt input") << "ButtonCryptInputFile"
                                     << "Datei holen (F4 oder Alt+Pfeil nach unten)"
                                     << "Datei zum Verschlüsseln auswählen.";
        QTest::newRow("crypt password") << "ButtonCryptPassword"
                                        << "Kennwort generieren (F4 oder Alt+Pfeil nach unten)"
                                        << "Kennwort generieren";
        QTest::newRow("crypt output") << "ButtonCryptOutputFile"
                                      << "Speichern unter (F4 oder Alt+Pfeil nach unten)"
                                      << "Verschlüsselte Datei unter einem neuen Namen speichern.";
        QTest::newRow("decrypt input") << "ButtonDecryptInputFile"
                                       << "Datei holen (F4 oder Alt+Pfeil nach unten)"
                                       << "Datei zum Entschlüsseln auswählen.";
        QTest::newRow("decrypt password") << "ButtonDecryptPassword"
                                          << "Kennwort anzeigen (F8 gedrückt halten)"
                                          << "Kennwort anzeigen";
        QTest::newRow("decrypt output")
            << "ButtonDecryptOutputFile"
            << "Speichern unter (F4 oder Alt+Pfeil nach unten)"
            << "Entschlüsselte Datei unter einem neuen Namen speichern.";
    }

    void hintsShowInTooltipAndStatusBar() {
        QFETCH(QString, control);
        QFETCH(QString, tooltip);
        QFETCH(QString, status);
        // Controls on the decrypt page carry "Decrypt" in their name and need that tab. All the
        // others are either on the encrypt page or below the pages, where tab 0 suits them.
        ClickTab(control.contains(QStringLiteral("Decrypt")) ? 1 : 0);
        auto* widget = form->findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->toolTip(), tooltip);

        // A status text is set in advance to check that hovering hides it and that leaving brings
        // back the same text.
        ui.LabelStatus->setText(QStringLiteral("Datei \"x\" existiert nicht!"));
        ui.LabelStatus->setVisible(true);
        Hover(widget, true);
        QCOMPARE(ui.LabelHint->text(), status);
        QVERIFY(ui.LabelStatus->isHidden());
        Hover(widget, false);
        QVERIFY(ui.LabelHint->text().isEmpty());
        QVERIFY(!ui.LabelStatus->isHidden());
        QCOMPARE(ui.LabelStatus->text(), QStringLiteral("Datei \"x\" existiert nicht!"));
    }

    // On the encrypt page, Neu clears both file fields and replaces the typed password "abc" with
    // a fresh proposal. Only the password indicator turns valid again.
    void neuOnTheEncryptPageRenewsThePassword() {
        ClickTab(0);
        TFilePage* page = ui.TabItemCrypt;
        page->SetFieldCheck(pfInputFile, AcceptNonEmpty);
        page->SetFieldCheck(pfOutputFile, AcceptNonEmpty);
        Edit(page, pfInputFile)->setText(QStringLiteral("/tmp/in"));
        Edit(page, pfPassword)->setText(QStringLiteral("abc"));
        Edit(page, pfOutputFile)->setText(QStringLiteral("/tmp/out"));
        // QAbstractButton::click does not take focus, so focus is expected to stay where it was
        // before the click.
        QWidget* focused = QApplication::focusWidget();

        ui.ButtonNeu->click();
        QVERIFY(Edit(page, pfInputFile)->text().isEmpty());
        QVERIFY(Edit(page, pfOutputFile)->text().isEmpty());
        QVERIFY(IsProposedPassword(Edit(page, pfPassword)->text()));
        QVERIFY(page->Indicators(pfPassword)->IsOk());
        QVERIFY(!page->Indicators(pfInputFile)->IsOk());
        QVERIFY(!page->Indicators(pfOutputFile)->IsOk());
        QCOMPARE(QApplication::focusWidget(), focused);
    }

    // The copied password leaves the clipboard after the hold time, on "Neu"
    // and when the program ends; whatever the user copied meanwhile stays.
    void theClipboardGivesBackOnlyOurPassword_data() {
        // Three endings, each with and without a copy made by the user in between, give six rows.
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("userCopiedSince");
        for (const char* ending : {"Neu", "hold time over", "program ends"}) {
            QTest::addRow("%s", ending) << QString::fromLatin1(ending) << false;
            QTest::addRow("%s after the user copied", ending)
                << QString::fromLatin1(ending) << true;
        }
    }

    // Ending with an empty clipboard shows that the earlier content "vorher" is not brought back;
    // the program only removes its own password.
    void theClipboardGivesBackOnlyOurPassword() {
        QFETCH(QString, ending);
        QFETCH(bool, userCopiedSince);
        const QString notice = QStringLiteral("Kennwort für 30 Sekunden in der Zwischenablage.");
        auto* labelNotice = form->findChild<QLabel*>(QStringLiteral("LabelNotice"));
        QVERIFY(labelNotice != nullptr);
        ClickTab(0);
        const QString password = Edit(ui.TabItemCrypt, pfPassword)->text();
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        ui.ButtonClipboard->click();
        QClipboard* clipboard = QGuiApplication::clipboard();
        QCOMPARE(clipboard->text(), password);
        // The password is offered with a password-manager hint whose value is "secret", next to
        // the plain text.
        QCOMPARE(clipboard->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")),
                 QByteArray("secret"));
        QCOMPARE(labelNotice->text(), notice);
        QVERIFY(labelNotice->isVisible());
        auto* expiry = form->findChild<QTimer*>(QStringLiteral("ClipboardExpiry"));
        QVERIFY(expiry != nullptr && expiry->isActive());
        // The hold time is 30 seconds, which matches the notice text.
        QCOMPARE(expiry->interval(), 30 * 1000);

        if (userCopiedSince) {
            // Once the user copies something else, the notice is cleared at once, and the later
            // ending must leave that copy in place.
            clipboard->setText(QStringLiteral("eigenes"));
            QVERIFY(labelNotice->text().isEmpty());
        }
        if (ending == QStringLiteral("Neu")) {
            ui.ButtonNeu->click();
        } else if (ending == QStringLiteral("hold time over")) {
            // Sending a timer event with the timer's own id makes QTimer emit timeout at once, so
            // the test does not wait 30 seconds.
            QTimerEvent elapsed(expiry->timerId());
            QCoreApplication::sendEvent(expiry, &elapsed);
        } else {
            // Destroying the form stands for the end of the program. labelNotice dies with it,
            // hence the guard below.
            form.reset();
        }
        QCOMPARE(clipboard->text(), userCopiedSince ? QStringLiteral("eigenes") : QString());
        if (form) {
            QVERIFY(labelNotice->text().isEmpty());
            QVERIFY(!labelNotice->isVisible());
        }
    }

    // key 0 means the button is clicked. Otherwise the key and modifiers are pressed in the field:
    // F4 alone, or Down with Alt.
    void theGeneratorButtonOpensTheDialogAndTakesOverOnlyAnAcceptedPassword_data() {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("key"); // 0: the button clicked
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Übernehmen") << true << 0 << 0;
        QTest::newRow("Abbrechen") << false << 0 << 0;
        QTest::newRow("F4, Übernehmen") << true << int(Qt::Key_F4) << int(Qt::NoModifier);
        QTest::newRow("Alt+Down, Übernehmen") << true << int(Qt::Key_Down) << int(Qt::AltModifier);
    }

    // AnswerNextModal registers a callback for the next TPasswdGenFrm that runs modally. Because
    // that call blocks, the dialog has to be answered from inside the callback, which also records
    // its title and the password it was given.
    void theGeneratorButtonOpensTheDialogAndTakesOverOnlyAnAcceptedPassword() {
        QFETCH(bool, accept);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        ClickTab(0);
        TButtonEdit* password = Edit(ui.TabItemCrypt, pfPassword);
        const QString before = password->text();
        QString caption;
        QString incoming;
        AnswerNextModal<TPasswdGenFrm>([&](TPasswdGenFrm* dialog) {
            const TGeneratorParts generator(dialog);
            caption = dialog->windowTitle();
            // The dialog must start from the field's current password.
            incoming = generator.EditKennwort->text();
            generator.EditKennwort->setText(QStringLiteral("Neu-Kennwort1"));
            (accept ? generator.ButtonOK : generator.ButtonCancel)->click();
        });
        if (key == 0) {
            QTest::mouseClick(password->Button(), Qt::LeftButton);
        } else {
            password->setFocus(Qt::TabFocusReason);
            QTest::keyClick(password, static_cast<Qt::Key>(key),
                            static_cast<Qt::KeyboardModifiers>(modifiers));
        }
        QCOMPARE(caption, QStringLiteral("Neues Kennwort generieren"));
        QCOMPARE(incoming, before);
        // Only OK takes the typed password over; Cancel leaves the field as it was.
        QCOMPARE(password->text(), accept ? QStringLiteral("Neu-Kennwort1") : before);
    }

    // The program's own password is copied first. Neu on the decrypt page clears that page only
    // and must not touch the clipboard, unlike Neu on the encrypt page.
    void neuOnTheDecryptPageLeavesTheClipboardAlone() {
        ClickTab(0);
        ui.ButtonClipboard->click(); // even our own password
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY(!copied.isEmpty());
        ClickTab(1);
        TFilePage* page = ui.TabItemDecrypt;
        for (TPageField field : {pfInputFile, pfPassword, pfOutputFile}) {
            // Nine characters satisfy the decrypt password's length rule, so its indicator turns
            // valid before Neu.
            Edit(page, field)->setText(QStringLiteral("geheim123"));
        }
        QVERIFY(page->Indicators(pfPassword)->IsOk());

        ui.ButtonNeu->click();
        for (TPageField field : {pfInputFile, pfPassword, pfOutputFile}) {
            QVERIFY(Edit(page, field)->text().isEmpty());
            QVERIFY(!page->Indicators(field)->IsOk());
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    // Column "page" is the tab index: 0 is encrypt and 1 is decrypt.
    void commandsFollowTheirConditionsAtOnce_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("encrypt") << 0;
        QTest::newRow("decrypt") << 1;
    }

    // The OK button and the page's command are re-evaluated on every edit. "kurz" (4 characters)
    // is below the minimum of six, and "langgenug" (9) passes. Clearing the output file disables
    // OK again.
    void commandsFollowTheirConditionsAtOnce() {
        QFETCH(int, page);
        ClickTab(page);
        auto* filePage = static_cast<TFilePage*>(ui.TabControlMain->widget(page));
        filePage->SetFieldCheck(pfInputFile, AcceptNonEmpty);
        filePage->SetFieldCheck(pfOutputFile, AcceptNonEmpty);
        Edit(filePage, pfInputFile)->setText(QStringLiteral("/tmp/in"));
        Edit(filePage, pfOutputFile)->setText(QStringLiteral("/tmp/out"));
        Edit(filePage, pfPassword)->setText(QStringLiteral("kurz"));
        QVERIFY(!ui.ButtonOK->isEnabled());
        Edit(filePage, pfPassword)->setText(QStringLiteral("langgenug"));
        QVERIFY(ui.ButtonOK->isEnabled());
        QVERIFY(filePage->Command()->isEnabled());
        Edit(filePage, pfOutputFile)->clear();
        QVERIFY(!ui.ButtonOK->isEnabled());
        // Six blanks are no password.
        Edit(filePage, pfOutputFile)->setText(QStringLiteral("/tmp/out"));
        // Six blanks reach the length but are still rejected, so blanks alone do not count as a
        // password.
        Edit(filePage, pfPassword)->setText(QStringLiteral("      "));
        QVERIFY(!ui.ButtonOK->isEnabled());
    }

    // "abcd " has five characters and is refused with the six-character message, while " abc def "
    // (nine characters) is accepted. Its leading and trailing blanks are copied unchanged, so the
    // text is not trimmed.
    void theClipboardCommandFollowsThePassword() {
        ClickTab(0);
        TButtonEdit* password = Edit(ui.TabItemCrypt, pfPassword);
        password->setText(QStringLiteral("abcd "));
        QVERIFY(!ui.ButtonClipboard->isEnabled());
        QCOMPARE(ui.LabelStatus->text(),
                 QStringLiteral("Das Kennwort muss mindestens 6 Zeichen haben."));
        password->setText(QStringLiteral(" abc def "));
        QVERIFY(ui.ButtonClipboard->isEnabled());
        QVERIFY(ui.LabelStatus->text().isEmpty());
        ui.ButtonClipboard->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral(" abc def "));
    }

    // "abcde" fails the decrypt password check, but that check leaves the status line as it was,
    // unlike the encrypt check.
    void theDecryptPasswordCheckShowsNoStatusText() {
        ui.LabelStatus->setText(QStringLiteral("vorher"));
        Edit(ui.TabItemDecrypt, pfPassword)->setText(QStringLiteral("abcde"));
        QVERIFY(!ui.TabItemDecrypt->Indicators(pfPassword)->IsOk());
        QCOMPARE(ui.LabelStatus->text(), QStringLiteral("vorher"));
    }

    // Pressing the reveal button unmasks the text and releasing it masks the text again. With
    // NoFocus the button leaves focus on the decrypt input field, which has it since start-up.
    void theRevealButtonShowsThePasswordOnlyWhileHeld() {
        TButtonEdit* password = Edit(ui.TabItemDecrypt, pfPassword);
        password->setText(QStringLiteral("geheim1"));
        QTest::mousePress(password->Button(), Qt::LeftButton);
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        QTest::mouseRelease(password->Button(), Qt::LeftButton);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QVERIFY(password->Button()->focusPolicy() == Qt::NoFocus);
        QCOMPARE(QApplication::focusWidget(), Edit(ui.TabItemDecrypt, pfInputFile));
    }

    // From the keyboard: F8 (also with Alt) reveals while held; the held key's
    // repeats change nothing, and leaving the field masks the text again.
    void theRevealKeyShowsThePasswordOnlyWhileHeld_data() {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F8") << int(Qt::NoModifier);
        QTest::newRow("Alt+F8") << int(Qt::AltModifier);
    }

    // An auto-repeat press (last argument true) must neither toggle the mode back nor type
    // anything. The release is sent without modifiers because Alt may be let go before F8.
    void theRevealKeyShowsThePasswordOnlyWhileHeld() {
        QFETCH(int, modifiers);
        const auto held = static_cast<Qt::KeyboardModifiers>(modifiers);
        TButtonEdit* password = Edit(ui.TabItemDecrypt, pfPassword);
        password->setText(QStringLiteral("geheim1"));
        password->setFocus(Qt::TabFocusReason);
        QTest::keyPress(password, Qt::Key_F8, held);
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F8, held, QString(), true);
        QCoreApplication::sendEvent(password, &repeat);
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        QCOMPARE(password->text(), QStringLiteral("geheim1"));
        QTest::keyRelease(password, Qt::Key_F8, Qt::NoModifier); // Alt may go first
        QCOMPARE(password->echoMode(), QLineEdit::Password);

        // Revealed again and then left without a release: losing focus alone must mask the text.
        QTest::keyPress(password, Qt::Key_F8, held);
        Edit(ui.TabItemDecrypt, pfOutputFile)->setFocus(Qt::TabFocusReason);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
    }

    // Leaving the input field proposes an output name, unless the user is
    // about to close: the pointer rests on "Schliessen". Once the pointer or
    // the focus has left that button, leaving the field proposes again.
    void closingFollowsPointerAndFocusOnSchliessen() {
        // leaveInput clears the output field and moves focus from the input field to the password
        // field, so the input field's focus-out logic runs; it returns what landed in the output
        // field. For "/tmp/Bericht.pdf" the proposal inserts "-Crypted" before the extension.
        ClickTab(0);
        TFilePage* page = ui.TabItemCrypt;
        page->SetFieldCheck(pfInputFile, AcceptNonEmpty);
        TButtonEdit* input = Edit(page, pfInputFile);
        TButtonEdit* output = Edit(page, pfOutputFile);
        const auto leaveInput = [&] {
            output->clear();
            input->setFocus(Qt::TabFocusReason);
            Edit(page, pfPassword)->setFocus(Qt::TabFocusReason);
            return output->text();
        };
        input->setText(QStringLiteral("/tmp/Bericht.pdf"));
        const QString proposed = QStringLiteral("/tmp/Bericht-Crypted.pdf");
        QCOMPARE(leaveInput(), proposed);
        // While the pointer rests on Schliessen, leaving the input field proposes nothing.
        Hover(ui.ButtonCancel, true);
        QCOMPARE(leaveInput(), QString());
        Hover(ui.ButtonCancel, false);
        QCOMPARE(leaveInput(), proposed);
        // Focus passing through Schliessen and moving on to Neu re-arms the proposal.
        ui.ButtonCancel->setFocus(Qt::TabFocusReason);
        ui.ButtonNeu->setFocus(Qt::TabFocusReason);
        input->setText(QStringLiteral("/tmp/Bericht.pdf"));
        QCOMPARE(leaveInput(), proposed);
    }

    // What a screen reader says of each control.
    void everyControlHasANameForScreenReaders_data() {
        // The description column holds only a part that the accessible description must contain.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description"); // a part of it
        // The key hint shared by most of the embedded buttons.
        const char* keys = "F4 oder Alt+Pfeil nach unten";
        QTest::newRow("crypt input chooser") << "ButtonCryptInputFile"
                                             << "Datei wählen" << keys;
        QTest::newRow("crypt generator") << "ButtonCryptPassword"
                                         << "Kennwort generieren" << keys;
        QTest::newRow("crypt output chooser") << "ButtonCryptOutputFile"
                                              << "Speichern unter" << keys;
        QTest::newRow("decrypt input chooser") << "ButtonDecryptInputFile"
                                               << "Datei wählen"
                                               << "Datei zum Entschlüsseln auswählen.";
        QTest::newRow("reveal") << "ButtonDecryptPassword"
                                << "Kennwort anzeigen"
                                << "F8 gedrückt halten";
        QTest::newRow("decrypt output chooser") << "ButtonDecryptOutputFile"
                                                << "Speichern unter" << keys;
        QTest::newRow("crypt input") << "EditCryptInputFile"
                                     << "Datei zum Verschlüsseln"
                                     << "Datei wählen: F4";
        QTest::newRow("decrypt password") << "EditDecryptPassword"
                                          << "Kennwort zum Entschlüsseln"
                                          << "Kennwort anzeigen";
        QTest::newRow("decrypt output") << "EditDecryptOutputFile"
                                        << "Name und Speicherort für entschlüsselte Datei"
                                        << "Speichern unter";
        QTest::newRow("OK indicator") << "ImageCryptPasswordOK"
                                      << "Eingabe in Ordnung"
                                      << "Kennwort zum Verschlüsseln";
        // With an empty field the error picture's name is only the prefix, since there is no check
        // result to add yet.
        QTest::newRow("error indicator") << "ImageDecryptOutputFileError"
                                         << "Eingabe fehlt: "
                                         << "Name und Speicherort für entschlüsselte Datei";
        // An empty description matches anything, because every string contains the empty string.
        QTest::newRow("logo") << "ImageHeader"
                              << "Zweifisch"
                              << "";
        QTest::newRow("Neu") << "ButtonNeu"
                             << "Neu"
                             << "";
        QTest::newRow("OK button") << "ButtonOK"
                                   << "Entschlüsseln"
                                   << "";
        QTest::newRow("Schliessen") << "ButtonCancel"
                                    << "Schliessen"
                                    << "";
    }

    // Looks the control up by objectName and compares its accessible name exactly, while the
    // description only has to contain the expected part.
    void everyControlHasANameForScreenReaders() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, description);
        auto* widget = form->findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QVERIFY2(accessible->text(QAccessible::Description).contains(description),
                 qPrintable(accessible->text(QAccessible::Description)));
    }

    // A failed check names its reason on the error picture, and a new status
    // text is announced.
    void checksAreToldToScreenReaders() {
        // Kept alive for the whole test; the static Count and Clear read and reset the events
        // recorded for each object.
        const TAccessibilityEvents events;
        auto* labelStatus = form->findChild<QLabel*>(QStringLiteral("LabelStatus"));
        auto* error = form->findChild<QLabel*>(QStringLiteral("ImageDecryptInputFileError"));
        auto* ok = form->findChild<QLabel*>(QStringLiteral("ImageDecryptInputFileOK"));
        TButtonEdit* input = Edit(ui.TabItemDecrypt, pfInputFile);
        // Typing checks the field at every key, so the status text changes seven times.
        QTest::keyClicks(input, QStringLiteral("/gibt/x"));
        const QString status = QStringLiteral("Datei \"/gibt/x\" existiert nicht!");
        QCOMPARE(labelStatus->text(), status);
        QCOMPARE(QAccessible::queryAccessibleInterface(labelStatus)->text(QAccessible::Name),
                 status);
        QCOMPARE(QAccessible::queryAccessibleInterface(error)->text(QAccessible::Name),
                 QStringLiteral("Eingabe fehlt: ") + status);
        // Typing changed the text at every key; it is told once it stands.
        QCOMPARE(TAccessibilityEvents::Count(labelStatus, QAccessible::Alert), 0);
        QTRY_COMPARE(TAccessibilityEvents::Count(labelStatus, QAccessible::Alert), 1);
        // No second alert: a settle time passes without one (an absence
        // cannot be waited for otherwise).
        QTest::qWait(TStatusLine::StatusSettleMs + 100);
        QCOMPARE(TAccessibilityEvents::Count(labelStatus, QAccessible::Alert), 1);

        // The same text again is no news; an empty one is none either.
        TAccessibilityEvents::Clear();
        // Running the check again on the same text gives the same status, and clearing the field
        // gives an empty one; neither may raise an alert.
        ui.TabItemDecrypt->RunCheck(pfInputFile);
        input->clear();
        QTest::qWait(TStatusLine::StatusSettleMs + 100);
        QCOMPARE(TAccessibilityEvents::Count(labelStatus, QAccessible::Alert), 0);
        // The empty field's OK picture is hidden, and its error picture's accessible name changed
        // at least once.
        QVERIFY(!ok->isVisibleTo(ui.TabItemDecrypt));
        QVERIFY(TAccessibilityEvents::Count(error, QAccessible::NameChanged) >= 1);

        // The clipboard's notice is announced too.
        ClickTab(0);
        TAccessibilityEvents::Clear();
        // Copying raises exactly one alert on LabelNotice, and it is counted without waiting,
        // unlike the status line's alert.
        ui.ButtonClipboard->click();
        QCOMPARE(TAccessibilityEvents::Count(
                     form->findChild<QLabel*>(QStringLiteral("LabelNotice")), QAccessible::Alert),
                 1);
    }

    // AnswerNextModal accepts the next message box and keeps its title and text. A field check
    // that throws std::runtime_error for "kaputt" must be caught by the window, which shows the
    // error and stays open with the text kept.
    void anErrorInAHandlerIsShownAndTheProgramGoesOn() {
        QString title;
        QString text;
        AnswerNextModal<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        });
        ui.TabItemDecrypt->SetFieldCheck(pfInputFile, [](const QString& text) -> TFieldCheck {
            if (text == QStringLiteral("kaputt")) {
                throw std::runtime_error("TSimpleCodec.Init - No password.");
            }
            // Any other text is refused with no message at all.
            return {false, std::nullopt};
        });
        Edit(ui.TabItemDecrypt, pfInputFile)->setText(QStringLiteral("kaputt"));
        QCOMPARE(title, QStringLiteral("Fehler"));
        // An error not worded for the user shows as an internal one.
        QCOMPARE(text, QStringLiteral("Interner Fehler: TSimpleCodec.Init - No password."));
        QCOMPARE(Edit(ui.TabItemDecrypt, pfInputFile)->text(), QStringLiteral("kaputt"));
        QVERIFY(form->isVisible());
    }

    // For each page the longest hint is put in the status bar. Then every visible widget must have
    // room for its size hint and lie inside its parent, and every tab must be wide enough for its
    // caption.
    void noTextIsClipped() {
        for (int page : {0, 1}) {
            ClickTab(page);
            ui.LabelHint->setText(QStringLiteral("Verschlüsselte Datei unter einem neuen Namen "
                                                 "speichern."));
            QCoreApplication::processEvents(); // the status bar lays its labels out
            const auto widgets = form->findChildren<QWidget*>();
            for (QWidget* widget : widgets) {
                if (!widget->isVisible()) {
                    continue;
                }
                const QString name = widget->objectName();
                const QSize hint = widget->sizeHint();
                // For tool buttons only the caption is measured against the size; their size hint
                // is not checked.
                if (auto* tool = qobject_cast<QToolButton*>(widget)) {
                    // The embedded buttons are small by design: only their text must fit.
                    const QFontMetrics metrics = tool->fontMetrics();
                    QVERIFY2(metrics.horizontalAdvance(tool->text()) <= tool->width() &&
                                 metrics.height() <= tool->height(),
                             qPrintable(name));
                } else if (qobject_cast<QLabel*>(widget) != nullptr ||
                           qobject_cast<QAbstractButton*>(widget) != nullptr) {
                    // Labels and other buttons must have room for their full size hint. The
                    // failure message gives the name and the size that would be needed.
                    QVERIFY2(hint.width() <= widget->width() && hint.height() <= widget->height(),
                             qPrintable(name + QStringLiteral(" needs ") +
                                        QString::number(hint.width()) + 'x' +
                                        QString::number(hint.height())));
                } else if (qobject_cast<QLineEdit*>(widget) != nullptr) {
                    // Line edits may be narrower than their hint, since their text scrolls, but
                    // not lower.
                    QVERIFY2(hint.height() <= widget->height(), qPrintable(name));
                }
                // Everything lies inside its parent.
                if (widget->parentWidget() != nullptr && !widget->isWindow()) {
                    QVERIFY2(widget->parentWidget()->rect().contains(widget->geometry()),
                             qPrintable(name));
                }
            }
            QTabBar* bar = ui.TabControlMain->tabBar();
            for (int tab = 0; tab < bar->count(); ++tab) {
                QVERIFY(bar->tabRect(tab).width() >=
                        bar->fontMetrics().horizontalAdvance(bar->tabText(tab)));
            }
        }
    }
};

} // namespace zweifisch

// QTEST_MAIN creates the QApplication and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(zweifisch::MainWindowTest)
#include "main_window_test.moc"
