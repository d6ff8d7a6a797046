#include "gui/OperationRunner.h"
#include "gui/QuitSignals.h"

#include <QAbstractEventDispatcher>
#include <QWidget>
#include <QtTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace zweifisch {

// How a request to end from outside reaches the window program. On Windows
// the end of the session does (WM_ENDSESSION with "it ends"); the question
// before it, a session end called off, and a close (which the window handles
// itself, asking while work runs) do not.
class QuitSignalsTest : public QObject {
    Q_OBJECT

private slots:
    void onlyTheEndOfTheSessionQuits_data() {
        QTest::addColumn<uint>("message");
        QTest::addColumn<bool>("sessionEnds");
        QTest::addColumn<bool>("quits");
#ifdef Q_OS_WIN
        QTest::newRow("the session ends") << uint(WM_ENDSESSION) << true << true;
        QTest::newRow("the session end called off") << uint(WM_ENDSESSION) << false << false;
        QTest::newRow("asked whether it may end") << uint(WM_QUERYENDSESSION) << true << false;
        QTest::newRow("a close (taskkill)") << uint(WM_CLOSE) << false << false;
#endif
    }

    void onlyTheEndOfTheSessionQuits() {
#ifdef Q_OS_WIN
        QFETCH(uint, message);
        QFETCH(bool, sessionEnds);
        QFETCH(bool, quits);
        QWidget window;
        TOperationRunner runner(&window);
        const TQuitSignals quitSignals(runner);
        MSG msg{};
        msg.message = message;
        msg.wParam = sessionEnds ? TRUE : FALSE;
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent(
            QByteArrayLiteral("windows_generic_MSG"), &msg, &result);
        QCOMPARE(runner.IsQuitting(), quits);
        QCOMPARE(runner.CancelToken().IsCancelled(), quits);
#else
        QSKIP("signals reach the window program through tests/e2e");
#endif
    }
};

} // namespace zweifisch

QTEST_MAIN(zweifisch::QuitSignalsTest)
#include "quit_signals_test.moc"
