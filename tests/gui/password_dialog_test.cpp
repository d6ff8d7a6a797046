/*
 * Tests the password generator dialog TPasswdGenFrm through the widgets that TGeneratorParts finds
 * in it. Each test opens its own dialog with OpenDialog, sets or clicks controls, and reads back
 * the rating bar, the rating word, the enabled state of Übernehmen and the dialog's result,
 * Kennwort and Secure. Expected ratings come from Score, which calls the same CheckSecurity, so
 * the tests follow the rating rule rather than fixed numbers. GetPassword is driven with
 * AnswerNextModal because it blocks in its own modal loop. Further tests check keyboard paths,
 * mnemonics, accessible names and that no control is clipped.
 */
#include "WindowTestSupport.h"
#include "gui/ImageButton.h"
#include "gui/PasswdGenFrm.h"
#include "gui/Theme.h"
#include "password/CharClasses.h"
#include "password/SecurityRating.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <map>
#include <memory>
#include <set>

namespace zweifisch {

namespace {

// Builds the dialog with its window title, the caption and the incoming password and shows it; the
// unique_ptr destroys it when the test function ends.
std::unique_ptr<TPasswdGenFrm> OpenDialog(const QString& kennwort) {
    auto dialog =
        std::make_unique<TPasswdGenFrm>(nullptr, QStringLiteral("Neues Kennwort generieren"),
                                        QStringLiteral("Kennwort generieren"), kennwort);
    dialog->show();
    return dialog;
}

int Score(const QString& text) {
    // Rates text with the same function the dialog is expected to use, so comparisons stay valid
    // if the scoring changes.
    return CheckSecurity(text.toStdU16String());
}

} // namespace

class PasswordDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test function, so every dialog here is built under the same
    // theme.
    void initTestCase() { ApplyNeutralTheme(); }

    void opensWithTheIncomingPasswordRated() {
        auto dialog = OpenDialog(QStringLiteral("AB12CD"));
        const TGeneratorParts ui(dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Neues Kennwort generieren"));
        QCOMPARE(ui.LabelTitl->text(), QStringLiteral("Kennwort generieren"));
        QCOMPARE(ui.EditKennwort->text(), QStringLiteral("AB12CD"));
        // The incoming "AB12CD" is rated as soon as the dialog opens: 33, shown as Mittelmäßig.
        QCOMPARE(ui.ProgressBarSecure->value(), 33);
        QCOMPARE(ui.LabelSecure->text(), QStringLiteral("Mittelmäßig"));
        // Übernehmen starts disabled because the text still equals the incoming password.
        QVERIFY(!ui.ButtonOK->isEnabled());
        QVERIFY(ui.LabelStatus->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), ui.EditKennwort);
        QCOMPARE(ui.SpinBoxLength->value(), 16); // about 82 bits: see the generator's test
        // Digits and upper-case letters are the default classes, which
        // generatesFromTheChosenClasses relies on.
        QVERIFY(ui.CheckBoxNumbr->isChecked() && ui.CheckBoxUpper->isChecked());
        QVERIFY(!ui.CheckBoxLower->isChecked() && !ui.CheckBoxSpeci->isChecked());
        QVERIFY(!ui.ButtonNeu->Image()->pixmap().isNull());
        QVERIFY(!ui.ButtonOK->Image()->pixmap().isNull());
        QVERIFY(!ui.ButtonCancel->Image()->pixmap().isNull());
    }

    void anEmptyIncomingPasswordLeavesTheRatingAlone() {
        auto dialog = OpenDialog(QString());
        const TGeneratorParts ui(dialog.get());
        QCOMPARE(ui.ProgressBarSecure->value(), 0);
        QCOMPARE(ui.LabelSecure->text(), QStringLiteral("Sehr unsicher"));
    }

    // The rows expect Übernehmen to be enabled exactly when the typed text, trimmed, differs from
    // the incoming password as given: " AB12CD" typed over " AB12CD" trims to "AB12CD", which
    // differs, so it is enabled.
    void acceptsOnlyAPasswordThatDiffersOnceTrimmed_data() {
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("unchanged") << "AB12CD"
                                   << "AB12CD" << false;
        QTest::newRow("trailing blanks only") << "AB12CD"
                                              << "AB12CD  " << false;
        QTest::newRow("leading blank only") << "AB12CD"
                                            << " AB12CD" << false;
        QTest::newRow("tab around") << "AB12CD"
                                    << "\tAB12CD\t" << false;
        QTest::newRow("other text keeps blanks") << "AB12CD"
                                                 << "AB12CE " << true;
        QTest::newRow("other case") << "AB12CD"
                                    << "ab12cd" << true;
        QTest::newRow("cleared") << "AB12CD"
                                 << "" << true;
        QTest::newRow("empty stays empty") << ""
                                           << "" << false;
        QTest::newRow("blanks for empty") << ""
                                          << "   " << false;
        QTest::newRow("incoming with blanks") << " AB12CD"
                                              << " AB12CD" << true;
    }

    void acceptsOnlyAPasswordThatDiffersOnceTrimmed() {
        QFETCH(QString, incoming);
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        auto dialog = OpenDialog(incoming);
        const TGeneratorParts ui(dialog.get());
        ui.EditKennwort->setText(typed);
        // The command and its button must agree, so Return or a shortcut cannot accept what the
        // button would refuse.
        QCOMPARE(ui.OKCmd->isEnabled(), enabled);
        QCOMPARE(ui.ButtonOK->isEnabled(), enabled);
        // Clicking a disabled button does nothing in Qt, so in the disabled rows the dialog must
        // stay open with the incoming password.
        ui.ButtonOK->click();
        if (enabled) {
            QCOMPARE(dialog->result(), TPasswdGenFrm::ResultAccepted);
            // The accepted password keeps its blanks; trimming applies only to the comparison.
            QCOMPARE(dialog->Kennwort(), typed);
            QCOMPARE(dialog->Secure(), Score(typed));
        } else {
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->Kennwort(), incoming);
        }
    }

    void generatesFromTheChosenClasses() {
        auto dialog = OpenDialog(QStringLiteral("AB12CD"));
        const TGeneratorParts ui(dialog.get());
        std::set<QString> seen;
        // Twenty generations at the default length 16 from digits and upper case: each must
        // contain both classes and nothing else.
        for (int run = 0; run < 20; ++run) {
            ui.ButtonNeu->click();
            const QString password = ui.EditKennwort->text();
            QCOMPARE(password.size(), 16);
            bool digit = false;
            bool upper = false;
            std::map<QChar, int> characters;
            for (QChar c : password) {
                digit = digit || InCharClass(ccDigits, c.unicode());
                upper = upper || InCharClass(ccUpper, c.unicode());
                QVERIFY(InCharClass(ccDigits, c.unicode()) || InCharClass(ccUpper, c.unicode()));
                ++characters[c];
            }
            QVERIFY(digit && upper);
            for (const auto& [c, count] : characters) {
                QVERIFY(count <= 3); // 16 / 8 + 1
            }
            // The bar and the rating word must be updated for every generated password.
            QCOMPARE(ui.ProgressBarSecure->value(), Score(password));
            QCOMPARE(ui.LabelSecure->text(),
                     QString::fromStdU16String(GetSecurityText(Score(password))));
            seen.insert(password);
        }
        // Allows a few repeats among the 20 passwords but requires at least 16 distinct ones.
        QVERIFY(seen.size() > 15);

        ui.SpinBoxLength->setValue(32);
        ui.CheckBoxSpeci->setChecked(true);
        ui.CheckBoxLower->setChecked(true);
        ui.ButtonNeu->click();
        QCOMPARE(ui.EditKennwort->text().size(), 32);
        // At length 32 with all four classes the rating reaches its top word.
        QCOMPARE(ui.LabelSecure->text(), QStringLiteral("Sehr sicher"));
    }

    void generatingWithNoClassEmptiesTheField() {
        auto dialog = OpenDialog(QStringLiteral("AB12CD"));
        const TGeneratorParts ui(dialog.get());
        for (QCheckBox* box :
             {ui.CheckBoxNumbr, ui.CheckBoxUpper, ui.CheckBoxLower, ui.CheckBoxSpeci}) {
            box->setChecked(false);
        }
        ui.ButtonNeu->click();
        // With no class chosen the field is emptied, and the bar and rating word are cleared too.
        QVERIFY(ui.EditKennwort->text().isEmpty());
        QCOMPARE(ui.ProgressBarSecure->value(), 0);
        QVERIFY(ui.LabelSecure->text().isEmpty());
        // An empty field differs from "AB12CD", so the command becomes enabled.
        QVERIFY(ui.OKCmd->isEnabled());
    }

    void cancelGivesResultTwoAndNothing_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Abbrechen") << false;
        QTest::newRow("Escape") << true;
    }

    void cancelGivesResultTwoAndNothing() {
        QFETCH(bool, escape);
        auto dialog = OpenDialog(QStringLiteral("AB12CD"));
        const TGeneratorParts ui(dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        ui.EditKennwort->setText(QStringLiteral("anders99"));
        if (escape) {
            QTest::keyClick(ui.EditKennwort, Qt::Key_Escape);
        } else {
            ui.ButtonCancel->click();
        }
        // Cancel and Escape give the same result and also clear Kennwort and Secure, unlike a
        // close through the title bar.
        QCOMPARE(dialog->result(), TPasswdGenFrm::ResultCancelled);
        QVERIFY(dialog->Kennwort().isEmpty());
        QCOMPARE(dialog->Secure(), 0);
        QVERIFY(!dialog->isVisible());
    }

    void getPasswordReportsWhatTheDialogEndedWith_data() {
        QTest::addColumn<int>("ending"); // 0: title bar, 1: Übernehmen, 2: Abbrechen
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("password");
        QTest::newRow("closed through the title bar") << 0 << false << "AB12CD";
        QTest::newRow("Übernehmen") << 1 << true << "neu12345 ";
        QTest::newRow("Abbrechen") << 2 << false << "";
    }

    void getPasswordReportsWhatTheDialogEndedWith() {
        QFETCH(int, ending);
        QFETCH(bool, accepted);
        QFETCH(QString, password);
        // GetPassword blocks in the dialog's modal loop, so the handler is armed first and ends
        // the dialog from inside it.
        AnswerNextModal<TPasswdGenFrm>([ending](TPasswdGenFrm* dialog) {
            const TGeneratorParts ui(dialog);
            // "neu12345 " with its trailing blank trims to text that differs from "AB12CD", so
            // Übernehmen is enabled.
            ui.EditKennwort->setText(QStringLiteral("neu12345 "));
            if (ending == 0) {
                dialog->close();
            } else if (ending == 1) {
                ui.ButtonOK->click();
            } else {
                ui.ButtonCancel->click();
            }
        });
        QString inOut = QStringLiteral("AB12CD");
        QCOMPARE(GetPassword(QStringLiteral("Neues Kennwort generieren"),
                             QStringLiteral("Kennwort generieren"), inOut),
                 accepted);
        // inOut is both input and output: it keeps "AB12CD" after a title-bar close, takes the
        // typed text untrimmed after Übernehmen, and is emptied after Abbrechen.
        QCOMPARE(inOut, password);
    }

    void closingThroughTheTitleBarKeepsTheIncomingPassword() {
        auto dialog = OpenDialog(QStringLiteral("AB12CD"));
        const TGeneratorParts ui(dialog.get());
        ui.EditKennwort->setText(QStringLiteral("anders99"));
        dialog->close();
        // A title-bar close gives result 0, keeps the incoming password and reports Secure 0.
        QCOMPARE(dialog->result(), 0);
        QCOMPARE(dialog->Kennwort(), QStringLiteral("AB12CD"));
        QCOMPARE(dialog->Secure(), 0);
    }

    void enterMovesOnAndRatesTheTypedPassword() {
        auto dialog = OpenDialog(QStringLiteral("AB12CD"));
        const TGeneratorParts ui(dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        // Selecting everything first makes the typed text replace the incoming password instead of
        // being inserted into it.
        ui.EditKennwort->selectAll();
        QTest::keyClicks(ui.EditKennwort, QStringLiteral("abc123"));
        // Typing alone does not rate; committing does.
        QCOMPARE(ui.ProgressBarSecure->value(), 33);
        QTest::keyClick(ui.EditKennwort, Qt::Key_Return);
        // Return commits and rates the typed text without accepting the dialog.
        QCOMPARE(ui.ProgressBarSecure->value(), Score(QStringLiteral("abc123")));
        QCOMPARE(QApplication::focusWidget(), ui.SpinBoxLength);
        QVERIFY(dialog->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Return in the spin box also moves focus on, to the first class check box.
        QCOMPARE(QApplication::focusWidget(), ui.CheckBoxNumbr);
    }

    void everyControlHasANameForScreenReaders_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("password") << "EditKennwort"
                                  << "Kennwort"
                                  << "";
        QTest::newRow("length") << "SpinBoxLength"
                                << "Länge"
                                << "Länge eines neuen Kennworts";
        QTest::newRow("strength") << "ProgressBarSecure"
                                  << "Sicherheit"
                                  << "Sicherheit des Kennworts";
        QTest::newRow("digits") << "CheckBoxNumbr"
                                << " 0 - 9"
                                << "Ziffern";
        QTest::newRow("upper") << "CheckBoxUpper"
                               << " A - Z"
                               << "Großbuchstaben";
        QTest::newRow("lower") << "CheckBoxLower"
                               << " a - z"
                               << "Kleinbuchstaben";
        QTest::newRow("special") << "CheckBoxSpeci"
                                 << " ~ ! @ # \""
                                 << "Sonderzeichen";
        QTest::newRow("picture") << "ImageTitl"
                                 << "Schlüssel"
                                 << "";
        QTest::newRow("generate") << "ButtonNeu"
                                  << "Generiere neu"
                                  << "";
    }

    // Each button has an Alt+letter of its own, and the letter presses it.
    void everyButtonHasItsOwnMnemonic() {
        auto dialog = OpenDialog(QStringLiteral("AB12CD"));
        const TGeneratorParts ui(dialog.get());
        QSet<QString> keys;
        // QKeySequence::mnemonic gives the Alt+letter marked with & in the text; an empty sequence
        // means the button has none, and the set catches two buttons sharing one.
        for (const TImageButton* button : {ui.ButtonNeu, ui.ButtonOK, ui.ButtonCancel}) {
            const QKeySequence key = QKeySequence::mnemonic(button->text());
            QVERIFY2(!key.isEmpty(), qPrintable(button->text()));
            QVERIFY2(!keys.contains(key.toString()), qPrintable(button->text()));
            keys.insert(key.toString());
        }
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        const QString before = ui.EditKennwort->text();
        QTest::keySequence(dialog.get(), QKeySequence::mnemonic(ui.ButtonNeu->text()));
        // QTRY_VERIFY keeps processing events until the field changes or the wait times out.
        QTRY_VERIFY(ui.EditKennwort->text() != before);
    }

    // QtTest pairs this function with everyButtonHasItsOwnMnemonic_data... rather, with
    // everyControlHasANameForScreenReaders_data by name, not by where it stands in the class.
    void everyControlHasANameForScreenReaders() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, description);
        auto dialog = OpenDialog(QStringLiteral("AB12CD"));
        const TGeneratorParts ui(dialog.get());
        // Looks the control up by object name, so a renamed control fails here with a null widget.
        auto* widget = dialog->findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        // An empty expected description means the control must carry none.
        QCOMPARE(accessible->text(QAccessible::Description), description);
    }

    void noTextIsClipped() {
        auto dialog = OpenDialog(QStringLiteral("AB12CD"));
        const TGeneratorParts ui(dialog.get());
        // Each rating word is tried in turn, so the label is sized for the longest one and not
        // only for the one showing.
        for (const QString& word : {QStringLiteral("Sehr unsicher"), QStringLiteral("Mittelmäßig"),
                                    QStringLiteral("Sehr sicher")}) {
            ui.LabelSecure->setText(word);
            const auto widgets = dialog->findChildren<QWidget*>();
            for (QWidget* widget : widgets) {
                if (!widget->isVisible() ||
                    qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) != nullptr) {
                    continue; // the spin box's inner edit is checked with the spin box
                }
                const QSize hint = widget->sizeHint();
                const QString name = widget->objectName();
                if (qobject_cast<QLabel*>(widget) != nullptr ||
                    qobject_cast<QAbstractButton*>(widget) != nullptr) {
                    // Labels and buttons need their whole size hint; the failure message gives the
                    // size needed.
                    QVERIFY2(hint.width() <= widget->width() && hint.height() <= widget->height(),
                             qPrintable(name + QStringLiteral(" needs ") +
                                        QString::number(hint.width()) + 'x' +
                                        QString::number(hint.height())));
                } else if (qobject_cast<QLineEdit*>(widget) != nullptr ||
                           qobject_cast<QSpinBox*>(widget) != nullptr) {
                    // Line edits and spin boxes only need their hint height, since their text can
                    // scroll sideways.
                    QVERIFY2(hint.height() <= widget->height(), qPrintable(name));
                }
                if (widget->parentWidget() != nullptr && !widget->isWindow()) {
                    // Every non-window widget must lie wholly inside its parent's rectangle.
                    QVERIFY2(widget->parentWidget()->rect().contains(widget->geometry()),
                             qPrintable(name));
                }
            }
        }
    }
};

} // namespace zweifisch

QTEST_MAIN(zweifisch::PasswordDialogTest)
#include "password_dialog_test.moc"
