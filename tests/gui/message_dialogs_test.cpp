/*
 * Drives the program's Qt message boxes in place of a user and checks what they show and what the
 * calling code gets back. Observe arms a one-shot handler for the next modal QMessageBox, runs the
 * call that opens it, and copies the box's title, text, format, shown label text, buttons and
 * default button into a Seen record. It then presses a button so that the call can return. The
 * tests compare that record with the expected German wording, and one test runs a whole encrypt
 * operation through the same dialogs to see the replace question decide the outcome.
 */
#include "WindowTestSupport.h"
#include "gui/QtMessageDialogs.h"
#include "gui/StatusLine.h"
#include "operations/FileOperation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace zweifisch {

// Looks at the modal message box that a call opens and closes it.
class MessageDialogsTest : public QObject {
    Q_OBJECT

private:
    // A copy of what one box showed, taken while it was still open, because the box is gone once
    // the call returns.
    struct Seen {
        QString Title;
        QString Text;
        QStringList Buttons;
        QString DefaultButton;
        // Starts as Qt::AutoText, so if no box ever opened, a test that expects Qt::PlainText
        // fails instead of passing on a default.
        Qt::TextFormat Format = Qt::AutoText;
        QString Shown; // what the box's text label shows
    };

    // Runs Call; while its box is open, records it and presses the button
    // worded Press (or the default button with Return when Press is empty).
    static Seen Observe(const std::function<void()>& call, const QString& press) {
        Seen seen;
        // The handler has to be armed before the call, because the call does not return until its
        // modal box has been closed.
        AnswerNextModal<QMessageBox>([&](QMessageBox* box) {
            seen.Title = box->windowTitle();
            seen.Text = box->text();
            seen.Format = box->textFormat();
            if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                // Left empty unless the label renders plain text, so a label that would interpret
                // markup fails the comparison with the expected literal text.
                seen.Shown = label->textFormat() == Qt::PlainText ? label->text() : QString();
            }
            for (QAbstractButton* button : box->buttons()) {
                seen.Buttons << button->text();
            }
            // Sorted so that the comparisons do not depend on the order in which the box lays out
            // its buttons.
            seen.Buttons.sort();
            if (box->defaultButton() != nullptr) {
                seen.DefaultButton = box->defaultButton()->text();
            }
            if (press.isEmpty()) {
                // Return activates the default button, which is how confirmationDefaultsToNein
                // checks what an unanswered question yields.
                QTest::keyClick(box, Qt::Key_Return);
                return;
            }
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == press) {
                    button->click();
                }
            }
        });
        call();
        return seen;
    }

private slots:
    void errorBox() {
        TQtMessageDialogs dialogs;
        Seen seen = Observe([&] { dialogs.ShowError(u"Datei  a b  existiert nicht!"); }, "OK");
        QCOMPARE(seen.Title, QString("Fehler"));
        QCOMPARE(seen.Text, QString("Datei  a b  existiert nicht!"));
        QCOMPARE(seen.Buttons, QStringList{"OK"});
    }

    void confirmationDefaultsToNein() {
        TQtMessageDialogs dialogs;
        bool answer = true;
        Seen seen = Observe(
            [&] {
                answer = dialogs.Confirm(
                    u"Datei x ist bereits vorhanden!\r\n\r\nDatei im Ziel ersetzen?");
            },
            QString());
        QCOMPARE(seen.Title, QString("Bestätigen"));
        // The question is passed with \r\n line breaks and expected back in the box with \n.
        QCOMPARE(seen.Text, QString("Datei x ist bereits vorhanden!\n\nDatei im Ziel ersetzen?"));
        QCOMPARE(seen.Buttons, (QStringList{"Ja", "Nein"}));
        QCOMPARE(seen.DefaultButton, QString("Nein"));
        // Return pressed the default button, so a default of Nein must give false.
        QVERIFY(!answer);
    }

    void confirmationAnswers() {
        TQtMessageDialogs dialogs;
        for (const QString& press : {QString("Ja"), QString("Nein")}) {
            // Starts opposite to the expected answer, so a Confirm that never set it would still
            // be caught.
            bool answer = press != "Ja";
            Observe([&] { answer = dialogs.Confirm(u"?"); }, press);
            QCOMPARE(answer, press == "Ja");
        }
    }

    // The operations ask through the message boxes: "Nein" keeps the
    // target, "Ja" replaces it.
    void operationAsksBeforeReplacing() {
        QTemporaryDir folder;
        const QString plain = folder.filePath("plain");
        const QString target = folder.filePath("target");
        auto write = [](const QString& name, const QByteArray& content) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        };
        auto read = [](const QString& name) {
            QFile file(name);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        write(plain, "Hallo");
        write(target, "old");
        TQtMessageDialogs dialogs;
        // Nein runs first: it must leave the 3-byte target "old" in place, which a preceding Ja
        // would already have replaced.
        for (const QString& press : {QString("Nein"), QString("Ja")}) {
            bool done = false;
            Seen seen = Observe(
                [&] {
                    done = RunOperation(TDirection::Encrypt,
                                        {plain.toStdU16String(), target.toStdU16String()},
                                        u"Geheim", dialogs);
                },
                press);
            QCOMPARE(seen.Title, QString("Bestätigen"));
            QCOMPARE(seen.Text,
                     "Datei " + target + " ist bereits vorhanden!\n\nDatei im Ziel ersetzen?");
            QCOMPARE(done, press == "Ja");
            // Ja replaces the target with the encryption of the 5 bytes "Hallo", which the test
            // expects to be 8 bytes longer (13); Nein leaves the 3 bytes of "old".
            QCOMPARE(read(target).size(), press == "Ja" ? 5 + 8 : 3);
        }
    }

    // File names are shown as typed, also when they look like markup; the
    // question's line breaks stay. Controls and bidirectional overrides in a
    // name are shown escaped, so that they cannot reorder the message.
    void namesWithMarkupShowLiterally_data() {
        QTest::addColumn<int>("kind"); // 0: error, 1: question, 2: information
        QTest::newRow("Fehler") << 0;
        QTest::newRow("Bestätigen") << 1;
        QTest::newRow("Information") << 2;
    }

    void namesWithMarkupShowLiterally() {
        QFETCH(int, kind);
        // Between markup-like text it holds a right-to-left override (U+202E), a C1 control
        // (U+009B) and a left-to-right isolate (U+2066).
        const std::u16string text = u"Datei /tmp/<b>x</b>\u202Efdp.exe\u009B\u2066.pdf ist bereits "
                                    u"vorhanden!\r\n\r\nDatei im Ziel ersetzen?";
        const QString shown =
            QStringLiteral("Datei /tmp/<b>x</b>\\u202efdp.exe\\u009b\\u2066.pdf ist "
                           "bereits vorhanden!\n\nDatei im Ziel ersetzen?");
        TQtMessageDialogs dialogs;
        Seen seen = Observe(
            [&] {
                if (kind == 0) {
                    dialogs.ShowError(text);
                } else if (kind == 1) {
                    (void)dialogs.Confirm(text);
                } else {
                    dialogs.ShowInformation(text);
                }
            },
            QString());
        // All three kinds of box must be set to plain text, so that nothing in a name is read as
        // markup.
        QCOMPARE(seen.Format, Qt::PlainText);
        QCOMPARE(seen.Shown, shown);
    }

    // The status bar is one line: every control and bidirectional override in
    // it is shown escaped.
    void statusLineShowsHiddenCharactersEscaped() {
        TStatusLine line;
        line.SetStatusText(QString::fromStdU16String(u"Datei a\u202Eb\u009B\nc fehlt"));
        // The newline in the name also comes out as the two characters \n, so the status stays on
        // one line.
        QCOMPARE(line.LabelStatus()->text(), QStringLiteral("Datei a\\u202eb\\u009b\\nc fehlt"));
    }

    void informationBox() {
        TQtMessageDialogs dialogs;
        Seen seen = Observe([&] { dialogs.ShowInformation(u"fertig"); }, "OK");
        QCOMPARE(seen.Title, QString("Information"));
        QCOMPARE(seen.Buttons, QStringList{"OK"});
    }
};

} // namespace zweifisch

QTEST_MAIN(zweifisch::MessageDialogsTest)
#include "message_dialogs_test.moc"
