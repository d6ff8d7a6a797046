/*
 * Runs real encrypt and decrypt commands on multi-megabyte files and checks the progress dialog,
 * cancelling, closing and error reporting while the work is under way. A gate held by the progress
 * hook stops the work at chosen amounts, and RunWithSteps polls from the event loop to act once a
 * condition holds. Together they let each test see the dialog in a known state without relying on
 * timing. init builds a fresh window, folder, recording dialogs and gate for each test, and
 * cleanup opens the gate before tearing down. The tests then check the recorded messages, the
 * target's bytes and the folder's entries.
 */
#include "AccessibilityEvents.h"
#include "WindowTestSupport.h"
#include "gui/ButtonEdit.h"
#include "gui/FilePage.h"
#include "gui/ImageButton.h"
#include "gui/MainFrmForm.h"
#include "gui/OperationRunner.h"
#include "gui/ProgressBar.h"
#include "gui/ProgressDialog.h"
#include "gui/TabControl.h"
#include "operations/IMessageDialogs.h"
#include "operations/ProgressText.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <condition_variable>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace zweifisch {

namespace {

// Holds the work at a progress report until the test lets it past: the
// throttle that makes a run as long as the test needs, without any timing.
class TGate {
public:
    // Moves the limit and wakes every waiter so that each can check its own amount against it.
    void Allow(std::int64_t upTo) {
        {
            // The lock is released before notifying, so a woken waiter can take it at once and
            // read the new limit.
            const std::lock_guard lock(FMutex);
            FAllowed = upTo;
        }
        FChanged.notify_all();
    }
    // Lets every later report through, which the tests use to let a held run go on or end.
    void Open() { Allow(std::numeric_limits<std::int64_t>::max()); }
    // The reporting side waits here while done exceeds the limit; reports at or below it pass at
    // once.
    void Pass(std::int64_t done) {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [&] { return done <= FAllowed; });
    }

private:
    std::mutex FMutex;
    std::condition_variable FChanged;
    // Starts unlimited, so a gate that was never narrowed never holds anything.
    std::int64_t FAllowed = std::numeric_limits<std::int64_t>::max();
};

// A step of the user's, taken from the event loop while the command runs,
// once its condition holds.
struct TStep {
    const char* Name;
    // Polled on every timer tick until it returns true; Act then runs once.
    std::function<bool()> Ready;
    std::function<void()> Act;
};

// Counts how often a progress dialog is shown.
class TShowCounter : public QObject {
public:
    int Shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<TProgressDialog*>(watched) != nullptr) {
            ++Shown;
        }
        // Returning false lets every event through unchanged.
        return false;
    }
};

// Fills the buffer from a linear congruential sequence with a fixed seed, so each run writes the
// same content; each byte comes from bits 16 to 23 of the state.
QByteArray SampleBytes(qsizetype size) {
    QByteArray bytes(size, '\0');
    quint32 state = 11;
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 1103515245U + 12345U;
        bytes[i] = static_cast<char>(state >> 16);
    }
    return bytes;
}

// 8 MiB, which the progress dialog is expected to show as "8,0 MiB".
constexpr qsizetype LongFileSize = qsizetype{8} * 1024 * 1024;
const QString Cancelled = QStringLiteral("Der Vorgang wurde abgebrochen.");
const QString CloseQuestion = QStringLiteral("Der Vorgang läuft noch. Abbrechen und beenden?");

} // namespace

class ProgressTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TMainFrmForm> form;
    TMainWindowParts ui;
    std::shared_ptr<TRecordingDialogs> dialogs;
    std::unique_ptr<QTemporaryDir> dir;
    std::shared_ptr<TGate> gate;
    // Atomic because the progress hook writes it while Ready conditions read it from the event
    // loop.
    std::atomic<std::int64_t> reported{0};

    QString Path(const QString& name) const { return dir->filePath(name); }
    TProgressDialog* Dialog() const { return form->OperationRunner().ProgressDialog(); }
    QStringList FolderEntries() const {
        return QDir(dir->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // Page 0 encrypts, page 1 decrypts; any bytes decrypt, so one source
    // serves both.
    TFilePage* Prepare(int pageIndex, const QString& source, const QString& target,
                       qsizetype size) {
        // Switches to the page before filling it, so the window's command acts on this page.
        TFilePage* page = pageIndex == 0 ? ui.TabItemCrypt : ui.TabItemDecrypt;
        ui.TabControlMain->setCurrentWidget(page);
        WriteFile(source, SampleBytes(size));
        page->Edit(pfInputFile)->setText(source);
        page->Edit(pfPassword)->setText(QStringLiteral("Geheimnis1"));
        page->Edit(pfOutputFile)->setText(target);
        return page;
    }

    // Triggers the page's command and takes the steps while it runs; returns
    // once the command has returned. A step that never becomes ready lets
    // the work go and fails the test instead of hanging it.
    void RunWithSteps(TFilePage* page, std::vector<TStep> steps) {
        // Steps run strictly in order: a step is only polled once all earlier ones have acted.
        std::size_t next = 0;
        QElapsedTimer guard;
        guard.start();
        QTimer timer;
        timer.setInterval(10);
        // The ticks arrive while trigger() has not yet returned, so the command keeps events
        // flowing while it works.
        connect(&timer, &QTimer::timeout, this, [&] {
            // A single tick may take several steps at once when they are all ready.
            while (next < steps.size() && steps[next].Ready()) {
                steps[next].Act();
                ++next;
            }
            // After 30 seconds with steps left, it releases the gate and cancels so that trigger()
            // returns and the check below can name the step.
            if (next < steps.size() && guard.elapsed() > 30000) {
                gate->Open();
                form->OperationRunner().Cancel();
                timer.stop();
            }
        });
        timer.start();
        QVERIFY(page->Command()->isEnabled());
        page->Command()->trigger();
        timer.stop();
        QVERIFY2(next == steps.size(),
                 qPrintable(QStringLiteral("step never ready: ") +
                            QLatin1String(next < steps.size() ? steps[next].Name : "")));
    }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        form = std::make_unique<TMainFrmForm>();
        ui = TMainWindowParts(form.get());
        dialogs = std::make_shared<TRecordingDialogs>();
        gate = std::make_shared<TGate>();
        reported = 0;
        form->SetDialogs({dialogs, nullptr, nullptr});
        // The hook records the amount, then waits at the gate. It holds its own copy of the shared
        // pointer, so the gate outlives every report.
        form->OperationRunner().SetProgressHook([this, gate = gate](std::int64_t done) {
            reported = done;
            gate->Pass(done);
        });
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup() {
        // The gate opens first so that any held work can finish before the window is destroyed;
        // the window goes before the folder it writes to.
        gate->Open();
        form.reset();
        dir.reset();
    }

    void longWorkShowsTheDialogAndCancelLeavesTheFolderAsItWas_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Verschlüsseln, Abbrechen") << 0 << false << "Verschlüsseln";
        QTest::newRow("Entschlüsseln, Escape") << 1 << true << "Entschlüsseln";
    }

    void longWorkShowsTheDialogAndCancelLeavesTheFolderAsItWas() {
        QFETCH(int, page);
        QFETCH(bool, escape);
        QFETCH(QString, caption);
        const QString source = Path(QStringLiteral("Bericht-Quelle.bin"));
        const QString target = Path(QStringLiteral("Bericht-Ziel.bin"));
        TFilePage* filePage = Prepare(page, source, target, LongFileSize);
        const QByteArray old = "der alte Inhalt";
        WriteFile(target, old);
        dialogs->Answer = true; // replace the old target
        const QStringList before = FolderEntries();

        int firstPercent = -1;
        int laterPercent = -1;
        QString title, file, amount, speed, timeLeft;
        bool windowDisabled = false;
        bool closingOffered = false;
        Qt::CursorShape cursor = Qt::ArrowCursor;
        // The work is held after its first quarter, so when the dialog opens it must show at least
        // 25% and less than half.
        gate->Allow(LongFileSize / 4);
        RunWithSteps(filePage, {{"the dialog opens", [&] { return Dialog()->isVisible(); },
                                 [&] {
                                     firstPercent = Dialog()->ProgressBar->ShownPercent();
                                     title = Dialog()->windowTitle();
                                     file = Dialog()->LabelFile->text();
                                     windowDisabled = !ui.TabControlMain->isEnabled() &&
                                                      !ui.ButtonOK->isEnabled() &&
                                                      !ui.ButtonNeu->isEnabled();
                                     closingOffered = ui.ButtonCancel->isEnabled();
                                     cursor = form->cursor().shape();
                                     // Lets the work run on to three quarters, enough for the next
                                     // step's 70%.
                                     gate->Allow(LongFileSize * 3 / 4);
                                 }},
                                {"the dialog advances with speed and time left",
                                 [&] {
                                     return Dialog()->ProgressBar->ShownPercent() >= 70 &&
                                            !Dialog()->LabelSpeed->text().isEmpty() &&
                                            !Dialog()->LabelTimeLeft->text().isEmpty();
                                 },
                                 [&] {
                                     laterPercent = Dialog()->ProgressBar->ShownPercent();
                                     amount = Dialog()->LabelAmount->text();
                                     speed = Dialog()->LabelSpeed->text();
                                     timeLeft = Dialog()->LabelTimeLeft->text();
                                     if (escape) {
                                         QTest::keyClick(Dialog(), Qt::Key_Escape);
                                     } else {
                                         Dialog()->ButtonAbbrechen->click();
                                     }
                                     // Opens the gate after cancelling, so the held work reaches
                                     // the cancel and the command can return.
                                     gate->Open();
                                 }}});

        QCOMPARE(title, caption);
        QCOMPARE(file, QStringLiteral("Bericht-Quelle.bin"));
        QVERIFY2(firstPercent >= 25 && firstPercent < 50,
                 qPrintable(QString::number(firstPercent)));
        QVERIFY2(laterPercent >= 70, qPrintable(QString::number(laterPercent)));
        QVERIFY(windowDisabled);
        QVERIFY(closingOffered);
        QCOMPARE(cursor, Qt::BusyCursor);
        // The amount ends with the total of the 8 MiB file in German number format.
        QVERIFY2(amount.endsWith(QStringLiteral(" von 8,0 MiB")), qPrintable(amount));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+(,\\d)? (B|KiB|MiB|GiB)/s$"))
                     .match(speed)
                     .hasMatch(),
                 qPrintable(speed));
        QVERIFY2(QRegularExpression(QStringLiteral("^noch etwa \\d+ (s|min|h)"))
                     .match(timeLeft)
                     .hasMatch(),
                 qPrintable(timeLeft));

        QCOMPARE(dialogs->Errors, QStringList());
        // Cancelling is reported once as a notice, not as an error.
        QCOMPARE(dialogs->Notices, QStringList({Cancelled}));
        QCOMPARE(ReadFile(target), old);
        // Old target content and an unchanged folder listing show that no partial or temporary
        // file was left behind.
        QCOMPARE(FolderEntries(), before);
        QVERIFY(!Dialog()->isVisible());
        // The window is back as it was, the page keeps its fields.
        QVERIFY(ui.TabControlMain->isEnabled());
        QVERIFY(ui.ButtonOK->isEnabled());
        QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(filePage->Edit(pfInputFile)->text(), source);
        QCOMPARE(filePage->Edit(pfOutputFile)->text(), target);
        QVERIFY(!form->OperationRunner().IsBusy());
    }

    void closingDuringTheWorkAsks_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("answer");
        QTest::newRow("title bar, Nein") << "title bar" << false;
        QTest::newRow("title bar, Ja") << "title bar" << true;
        QTest::newRow("Schliessen, Nein") << "Schliessen" << false;
        QTest::newRow("Schliessen, Ja") << "Schliessen" << true;
        QTest::newRow("title bar over the dialog, Ja") << "title bar over the dialog" << true;
        QTest::newRow("Schliessen over the dialog, Nein") << "Schliessen over the dialog" << false;
    }

    // "Nein" lets the work finish as if nothing had happened; "Ja" cancels,
    // leaves nothing and closes the window without further messages. The
    // window's close paths work before and while the progress dialog shows.
    void closingDuringTheWorkAsks() {
        QFETCH(QString, how);
        QFETCH(bool, answer);
        const QString source = Path(QStringLiteral("Bericht.bin"));
        const QString target = Path(QStringLiteral("Bericht-Crypted.bin"));
        TFilePage* page = Prepare(0, source, target, LongFileSize);
        // The target does not exist beforehand, so the close question is the only question asked
        // and Answer answers just that one.
        dialogs->Answer = answer;
        const bool overDialog = how.endsWith(QStringLiteral("dialog"));
        gate->Allow(LongFileSize / 4);
        RunWithSteps(page, {{"the work runs",
                             [&] { return overDialog ? Dialog()->isVisible() : reported > 0; },
                             [&] {
                                 if (how.startsWith(QStringLiteral("Schliessen"))) {
                                     ui.ButtonCancel->click();
                                 } else {
                                     form->close();
                                 }
                                 gate->Open();
                             }}});
        QCOMPARE(dialogs->Questions, QStringList({CloseQuestion}));
        QCOMPARE(dialogs->Errors, QStringList());
        if (answer) {
            QVERIFY(dialogs->Notices.isEmpty());
            QCOMPARE(FolderEntries(), QStringList({QStringLiteral("Bericht.bin")}));
            // After Ja the close comes later, so QTRY_VERIFY waits for the window to go away.
            QTRY_VERIFY(!form->isVisible());
        } else {
            QCOMPARE(dialogs->Notices.size(), 1);
            // After Nein the run completes: the tests expect the encrypted target to be 8 bytes
            // longer than its source.
            QCOMPARE(QFileInfo(target).size(), LongFileSize + 8);
            QCoreApplication::processEvents(); // a close would be a posted call
            QVERIFY(form->isVisible());
        }
    }

    // The progress dialog's close button (and Alt+F4 on it, which the window
    // manager turns into the same close) means "Abbrechen": the work stops
    // and leaves the old target, nothing asks about leaving, and the program
    // stays.
    void closingTheProgressDialogCancelsOnlyTheWork() {
        const QString source = Path(QStringLiteral("Bericht.bin"));
        const QString target = Path(QStringLiteral("Bericht-Crypted.bin"));
        TFilePage* page = Prepare(0, source, target, LongFileSize);
        WriteFile(target, "der alte Inhalt");
        const QStringList before = FolderEntries();
        // The target already exists, so the replace question comes first and must be answered yes
        // for the work to start at all.
        dialogs->Answer = true; // "Ja" to replacing, and to anything else asked
        gate->Allow(LongFileSize / 4);
        RunWithSteps(page, {{"the dialog shows", [&] { return Dialog()->isVisible(); },
                             [&] {
                                 // Closing the progress dialog itself, not the main window.
                                 Dialog()->close();
                                 gate->Open();
                             }}});
        QVERIFY(!dialogs->Questions.contains(CloseQuestion));
        QCOMPARE(dialogs->Notices, QStringList({Cancelled}));
        QCOMPARE(dialogs->Errors, QStringList());
        QCOMPARE(ReadFile(target), QByteArray("der alte Inhalt"));
        QCOMPARE(FolderEntries(), before);
        QCoreApplication::processEvents(); // a close would be a posted call
        QVERIFY(form->isVisible());
        QVERIFY(!form->OperationRunner().IsBusy());
    }

    // The source is cut short while the run is held at a progress report:
    // the window names the source, not the target, and the old target stays.
    void aSourceCutShortDuringTheRunIsNamed() {
        const QString source = Path(QStringLiteral("Bericht.bin"));
        const QString target = Path(QStringLiteral("Bericht-Crypted.bin"));
        TFilePage* page = Prepare(0, source, target, LongFileSize);
        WriteFile(target, "der alte Inhalt");
        dialogs->Answer = true;
        // The failure is shown in the window's error box "Fehler".
        TMessageBoxCatcher box;
        // The work is held after its first quarter; the source is then cut to 1000 bytes before
        // the rest is read.
        gate->Allow(LongFileSize / 4);
        RunWithSteps(page, {{"the work runs", [&] { return reported > 0; },
                             [&] {
                                 QVERIFY(QFile::resize(source, 1000));
                                 gate->Open();
                             }}});
        // QTRY_VERIFY keeps processing events until the catcher has seen a box.
        QTRY_VERIFY(!box.Text.isEmpty());
        QCOMPARE(box.Title, QStringLiteral("Fehler"));
        QCOMPARE(box.Text, QStringLiteral("Datei %1 wurde während des Vorgangs verändert! Es "
                                          "wurde nichts geschrieben.")
                               .arg(source));
        QVERIFY(dialogs->Notices.isEmpty());
        QCOMPARE(ReadFile(target), QByteArray("der alte Inhalt"));
        // The listing is in name order, and '-' sorts before '.', so the target comes first.
        QCOMPARE(FolderEntries(), QStringList({QStringLiteral("Bericht-Crypted.bin"),
                                               QStringLiteral("Bericht.bin")}));
    }

    // The bar is named for screen readers, shows every step, and tells its
    // value at most every few seconds (and once more when full).
    void theBarIsNamedAndAnnouncedOnlyNowAndThen() {
        const TAccessibilityEvents events;
        TProgressBar* bar = Dialog()->ProgressBar;
        QCOMPARE(QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Name),
                 QStringLiteral("Fortschritt"));
        Dialog()->Start(QStringLiteral("Verschlüsseln"), QStringLiteral("x.bin"), 1000);
        Dialog()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Dialog()));
        // Clears the events caused by showing the dialog, so only those from the updates are
        // counted.
        TAccessibilityEvents::Clear();
        for (int done = 10; done <= 990; done += 10) {
            Dialog()->Update(done / 100.0, done);
            QCOMPARE(bar->ShownPercent(), done / 10);
        }
        // 98 updates, each moving the shown percent by one step, give only one value announcement.
        QCOMPARE(TAccessibilityEvents::Count(bar, QAccessible::ValueChanged), 1);
        Dialog()->Update(10.0, 1000);
        // Reaching the full amount announces once more, however soon after the last one.
        QCOMPARE(TAccessibilityEvents::Count(bar, QAccessible::ValueChanged), 2);
        QCOMPARE(bar->value(), 100);
        Dialog()->hide();
    }

    // Short work finishes before the dialog's delay: nothing new to see.
    void aSmallFileShowsNoDialog() {
        TShowCounter counter;
        // Installed on the application, so a progress dialog shown anywhere would be counted.
        qApp->installEventFilter(&counter);
        const QString target = Path(QStringLiteral("klein-Crypted.bin"));
        TFilePage* page = Prepare(0, Path(QStringLiteral("klein.bin")), target, 1000);
        // trigger() returns only after the command has finished, so the checks below see the
        // finished state.
        page->Command()->trigger();
        qApp->removeEventFilter(&counter);
        QCOMPARE(dialogs->Notices.size(), 1);
        // The 1000-byte source gives a 1008-byte target, the 8 extra bytes the other tests expect
        // too.
        QCOMPARE(QFileInfo(target).size(), 1008);
        QCOMPARE(counter.Shown, 0);
        QVERIFY(ui.TabControlMain->isEnabled());
    }
};

} // namespace zweifisch

QTEST_MAIN(zweifisch::ProgressTest)
#include "progress_test.moc"
