/*
 * Checks the picture and translation helpers. AssignResBitmap must load each named picture as a
 * 24×24 pixmap with alpha, replace whatever the pixmap held before, and give each load its own
 * pixel data. For a name it does not know, it must throw an Exception and leave the target
 * untouched. InstallGermanQtTranslation must make Qt's standard dialog buttons read in German.
 * Each `_data` slot adds rows that QFETCH hands to the test slot of the same name, one run per
 * row.
 */
#include "gui/Resources.h"
#include "gui/Translation.h"
#include "platform/Exception.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

namespace zweifisch {

class ResourcesTest : public QObject {
    Q_OBJECT

private slots:
    // One row per picture; the row label is the name itself, so a failing row names the picture at
    // fault.
    void everyNamedPictureIsA24PixelRgbaPng_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"NEW_24", "WARNING_24", "CHECKED_24", "COPY_24", "CRYPT_24",
                                 "DECRYPT_24", "REFRESH_24", "OK_24", "CANCEL_24"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }

    void everyNamedPictureIsA24PixelRgbaPng() {
        QFETCH(QString, name);
        QPixmap bitmap;
        AssignResBitmap(bitmap, name);
        QCOMPARE(bitmap.size(), QSize(24, 24));
        QVERIFY(bitmap.hasAlphaChannel());
        // A drawn picture on a transparent ground.
        const QImage image = bitmap.toImage();
        // The top-left corner must be fully transparent, which rules out a picture painted over a
        // filled background.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                opaque += image.pixelColor(x, y).alpha() == 255 ? 1 : 0;
            }
        }
        // More than 40 of the 576 (24×24) pixels must be fully opaque, so an empty or nearly empty
        // picture fails; the count is printed on failure.
        QVERIFY2(opaque > 40, qPrintable(QString::number(opaque)));
    }

    // Loading DECRYPT_24 over CRYPT_24 must match a fresh DECRYPT_24 load and differ from
    // CRYPT_24, so the second load replaced the first rather than leaving or mixing it.
    void aSecondLoadReplacesTheFirst() {
        QPixmap bitmap;
        AssignResBitmap(bitmap, QStringLiteral("CRYPT_24"));
        AssignResBitmap(bitmap, QStringLiteral("DECRYPT_24"));
        QPixmap expected;
        AssignResBitmap(expected, QStringLiteral("DECRYPT_24"));
        QCOMPARE(bitmap.toImage(), expected.toImage());
        QPixmap crypt;
        AssignResBitmap(crypt, QStringLiteral("CRYPT_24"));
        QVERIFY(bitmap.toImage() != crypt.toImage());
    }

    void twoLoadsGiveIndependentPictures() {
        QPixmap first;
        QPixmap second;
        AssignResBitmap(first, QStringLiteral("OK_24"));
        AssignResBitmap(second, QStringLiteral("OK_24"));
        const QImage before = second.toImage();
        // Different cache keys show the pixmaps hold separate data, so painting the first red must
        // leave the second as it was.
        QVERIFY(first.cacheKey() != second.cacheKey());
        first.fill(Qt::red);
        QCOMPARE(second.toImage(), before);
        QVERIFY(first.toImage() != before);
    }

    void unknownNameRaisesAndChangesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown") << QStringLiteral("NOPE_24");
        // An empty name, the wrong case and a resource path that is not a picture name must all be
        // refused like an unknown name.
        QTest::newRow("empty") << QString();
        QTest::newRow("lower case") << QStringLiteral("new_24");
        QTest::newRow("path") << QStringLiteral("qt-project.org/qmime/freedesktop.org.xml");
    }

    void unknownNameRaisesAndChangesNothing() {
        QFETCH(QString, name);
        QPixmap bitmap;
        AssignResBitmap(bitmap, QStringLiteral("NEW_24"));
        const QImage before = bitmap.toImage();
        const qint64 key = bitmap.cacheKey();
        try {
            AssignResBitmap(bitmap, name);
            QFAIL("no error raised");
        } catch (const Exception& error) {
            // The message must quote the requested name exactly, including an empty one.
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("Ressource %1 nicht gefunden").arg(name));
        }
        // An unchanged cache key and image show that the failed load neither replaced nor touched
        // the pixmap.
        QCOMPARE(bitmap.cacheKey(), key);
        QCOMPARE(bitmap.toImage(), before);
    }

    void standardButtonsReadGerman() {
        // The install must report success before the button texts mean anything; the '&' mnemonic
        // markers are removed before comparing.
        QVERIFY(InstallGermanQtTranslation(*QCoreApplication::instance()));
        QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Ok);
        QCOMPARE(box.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Ja"));
        QCOMPARE(box.button(QDialogButtonBox::No)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Nein"));
        QCOMPARE(box.button(QDialogButtonBox::Ok)->text().remove(QLatin1Char('&')),
                 QStringLiteral("OK"));
    }
};

} // namespace zweifisch

QTEST_MAIN(zweifisch::ResourcesTest)
#include "resources_test.moc"
