/*
 * Checks that TPasswordClipboard::Offer puts the password on the system clipboard together with
 * extra MIME formats that carry fixed values. The data function lists one format for every
 * platform and, on Windows only, three more; each is compared byte for byte.
 */
#include "gui/PasswordClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

namespace zweifisch {

// What the copied password carries beside the text, so that clipboard
// managers, the clipboard history and clipboard sync leave it out.
class PasswordClipboardTest : public QObject {
    Q_OBJECT

private slots:
    void theCopyCarriesTheMarksOfThisSystem_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("Linux desktops' clipboard managers")
            << QStringLiteral("x-kde-passwordManagerHint") << QByteArray("secret");
#ifdef Q_OS_WIN
        const QByteArray no(4, '\0'); // a DWORD 0
        QTest::newRow("Windows clipboard monitors")
            << QStringLiteral("ExcludeClipboardContentFromMonitorProcessing") << no;
        QTest::newRow("Windows clipboard history")
            << QStringLiteral("CanIncludeInClipboardHistory") << no;
        QTest::newRow("Windows cloud clipboard")
            << QStringLiteral("CanUploadToCloudClipboard") << no;
#endif
    }

    void theCopyCarriesTheMarksOfThisSystem() {
        QFETCH(QString, format);
        QFETCH(QByteArray, value);
        TPasswordClipboard clipboard;
        clipboard.Offer(QStringLiteral("Kennwort1"));
        // Reads back through the application's clipboard rather than the object, so the check
        // covers what actually reached the system clipboard.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data != nullptr);
        QCOMPARE(data->text(), QStringLiteral("Kennwort1"));
        QVERIFY(data->hasFormat(format));
        QCOMPARE(data->data(format), value);
    }
};

} // namespace zweifisch

QTEST_MAIN(zweifisch::PasswordClipboardTest)
#include "password_clipboard_test.moc"
