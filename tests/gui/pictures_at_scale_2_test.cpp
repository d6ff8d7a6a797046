#include "gui/ApplicationIdentity.h"
#include "gui/ButtonEdit.h"
#include "gui/PasswdGenFrm.h"
#include "gui/Resources.h"

#include <QApplication>
#include <QMessageBox>
#include <QToolButton>
#include <QtTest>

namespace zweifisch {

// The window on a screen with twice the pixels (QT_SCALE_FACTOR=2): every
// picture comes from its drawing at twice the size, and the window and its
// dialogs carry the application icon.
class PicturesAtScale2Test : public QObject {
    Q_OBJECT

private slots:
    void theScreenHasTwiceThePixels() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

    void everyPictureIsDrawnAtTwiceItsSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        for (const char* name : {"NEW_24", "WARNING_24", "CHECKED_24", "COPY_24", "CRYPT_24",
                                 "DECRYPT_24", "REFRESH_24", "OK_24", "CANCEL_24"}) {
            QTest::newRow(name) << QString::fromLatin1(name) << QSize(24, 24);
        }
        QTest::newRow("KEY_48") << QStringLiteral("KEY_48") << QSize(48, 48);
        QTest::newRow("LOGO_HEADER") << QStringLiteral("LOGO_HEADER") << QSize(218, 87);
    }

    void everyPictureIsDrawnAtTwiceItsSize() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QPixmap bitmap;
        AssignResBitmap(bitmap, name);
        // Laid out at its own size, but with the pixels of the large drawing.
        QCOMPARE(bitmap.deviceIndependentSize().toSize(), size);
        QCOMPARE(bitmap.size(), size * 2);
        QCOMPARE(bitmap.devicePixelRatio(), 2.0);
        // A drawing of its own, not the small picture blown up.
        const QImage large = bitmap.toImage();
        const QImage small = QImage(QStringLiteral(":/") + name);
        QCOMPARE(small.size(), size);
        QVERIFY(large != small.scaled(size * 2));
    }

    void theDrawnEyeIsDrawnAtTwiceItsSize() {
        QWidget parent;
        TButtonEdit field(TButtonEdit::bkReveal, &parent);
        const QPixmap eye = field.Button()->icon().pixmap(QSize(18, 12), 2.0);
        QCOMPARE(eye.size(), QSize(36, 24));
        QCOMPARE(eye.devicePixelRatio(), 2.0);
        // A drawing of its own, not the small picture blown up.
        const QImage small = field.Button()->icon().pixmap(QSize(18, 12), 1.0).toImage();
        QCOMPARE(small.size(), QSize(18, 12));
        QVERIFY(eye.toImage() != small.scaled(36, 24));
    }

    void theApplicationIconHasEveryWindowSize() {
        SetApplicationIdentity();
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(!icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
            // Each size is its own drawing, opaque in the middle and clear
            // in the corner.
            const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
            QCOMPARE(image.pixelColor(size / 2, size / 2).alpha(), 255);
        }
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("de.zweifisch.Zweifisch"));
    }

    void theWindowAndItsDialogsShowTheIcon() {
        SetApplicationIdentity();
        const qint64 icon = QApplication::windowIcon().cacheKey();
        TPasswdGenFrm generator(nullptr, QStringLiteral("Neues Kennwort generieren"),
                                QStringLiteral("Kennwort"), QStringLiteral("ABC123"));
        QCOMPARE(generator.windowIcon().cacheKey(), icon);
        QMessageBox box(QMessageBox::Question, QStringLiteral("Frage"), QStringLiteral("Ja?"));
        QCOMPARE(box.windowIcon().cacheKey(), icon);
    }
};

} // namespace zweifisch

int main(int argc, char* argv[]) {
    using namespace zweifisch;
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    PicturesAtScale2Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "pictures_at_scale_2_test.moc"
