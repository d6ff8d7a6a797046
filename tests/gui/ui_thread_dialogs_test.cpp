#include "gui/UiThreadDialogs.h"

#include <QThread>
#include <QtTest>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records each call with the thread it came on, and answers from a script.
class TScriptedDialogs : public IMessageDialogs {
public:
    std::vector<std::u16string> Calls;
    std::vector<bool> OnUiThread;
    std::vector<bool> Answers;

    void ShowError(const std::u16string& text) override { Record(u"error: " + text); }
    bool Confirm(const std::u16string& text) override {
        Record(u"question: " + text);
        const bool answer = Answers.empty() ? false : Answers.front();
        if (!Answers.empty()) {
            Answers.erase(Answers.begin());
        }
        return answer;
    }
    void ShowInformation(const std::u16string& text) override { Record(u"notice: " + text); }

private:
    void Record(const std::u16string& call) {
        Calls.push_back(call);
        OnUiThread.push_back(QThread::currentThread() == qApp->thread());
    }
};

} // namespace

class UiThreadDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // The worker's calls are made on the UI thread, in the worker's order,
    // and the answers come back to the worker.
    void callsRunOnTheUiThreadInOrder() {
        QObject context;
        TScriptedDialogs target;
        target.Answers = {true, false};
        TUiThreadDialogs dialogs(&context, target);
        int opened = 0;
        int closed = 0;
        dialogs.SetOnDialog([&](bool open) { ++(open ? opened : closed); });
        std::vector<bool> answers;
        bool done = false;
        std::thread worker([&] {
            dialogs.ShowError(u"eins");
            answers.push_back(dialogs.Confirm(u"zwei"));
            answers.push_back(dialogs.Confirm(u"drei"));
            dialogs.ShowInformation(u"vier");
            done = true;
        });
        QTRY_VERIFY(target.Calls.size() == 4);
        worker.join();
        QVERIFY(done);
        QCOMPARE(target.Calls, (std::vector<std::u16string>{u"error: eins", u"question: zwei",
                                                            u"question: drei", u"notice: vier"}));
        QCOMPARE(target.OnUiThread, std::vector<bool>(4, true));
        QCOMPARE(answers, (std::vector<bool>{true, false}));
        QCOMPARE(opened, 4);
        QCOMPARE(closed, 4);
    }

    // A program that ends while the worker waits for an answer releases it
    // with "Nein", and the queued call never reaches the target.
    void abandoningReleasesAWaitingWorker() {
        QObject context;
        TScriptedDialogs target;
        target.Answers = {true};
        auto dialogs = std::make_unique<TUiThreadDialogs>(&context, target);
        std::atomic<int> answer{-1};
        std::atomic<bool> asking{false};
        std::thread worker([&] {
            asking = true;
            answer = dialogs->Confirm(u"ersetzen?") ? 1 : 0;
        });
        // The UI thread takes no events here, so the call stays queued; the
        // pause lets the worker reach its wait (the outcome is the same if
        // it has not yet).
        while (!asking) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QCOMPARE(answer.load(), -1);
        dialogs->Abandon();
        worker.join();
        QCOMPARE(answer.load(), 0);
        dialogs.reset();
        QCoreApplication::processEvents();
        QVERIFY(target.Calls.empty());
        // Calls after abandoning return at once.
        TUiThreadDialogs late(&context, target);
        late.Abandon();
        QVERIFY(!late.Confirm(u"noch eine?"));
        late.ShowError(u"Fehler");
        QCoreApplication::processEvents();
        QVERIFY(target.Calls.empty());
    }
};

QTEST_MAIN(UiThreadDialogsTest)
#include "ui_thread_dialogs_test.moc"
