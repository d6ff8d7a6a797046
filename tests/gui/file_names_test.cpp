#include "gui/FileNames.h"

#include <QtTest>

namespace zweifisch {

class FileNamesTest : public QObject {
    Q_OBJECT

private slots:
    void derivedOutputName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pdf") << "/Users/demo/Bericht.pdf"
                             << "Crypted"
                             << "/Users/demo/Bericht-Crypted.pdf";
        QTest::newRow("last dot") << "/Users/demo/archiv.tar.gz"
                                  << "Crypted"
                                  << "/Users/demo/archiv.tar-Crypted.gz";
        QTest::newRow("no extension") << "/tmp/notizen"
                                      << "Crypted"
                                      << "/tmp/notizen-Crypted";
        QTest::newRow("dot in folder") << "/tmp/a.b/notizen"
                                       << "Crypted"
                                       << "/tmp/a.b/notizen-Crypted";
        QTest::newRow("decrypt") << "/Users/demo/Bericht-Crypted.pdf"
                                 << "Decrypted"
                                 << "/Users/demo/Bericht-Crypted-Decrypted.pdf";
        QTest::newRow("under the root") << "/x.pdf"
                                        << "Crypted"
                                        << "/x-Crypted.pdf";
        QTest::newRow("no folder stays without") << "x.pdf"
                                                 << "Decrypted"
                                                 << "x-Decrypted.pdf";
    }

    void derivedOutputName() {
        QFETCH(QString, path);
        QFETCH(QString, word);
        QFETCH(QString, expected);
        QCOMPARE(DerivedOutputName(path, word), expected);
    }

    void folderPart_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::newRow("nested") << "/gibt/es/nicht/x.pdf"
                                << "/gibt/es/nicht";
        QTest::newRow("root") << "/x.pdf"
                              << "/";
        QTest::newRow("none") << "x.pdf"
                              << "";
        QTest::newRow("trailing delimiter") << "/tmp/"
                                            << "/tmp";
    }

    void folderPart() {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QCOMPARE(FolderPart(path), folder);
    }

    void replaceExtension_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("expected");
        QTest::newRow("replaced") << "/Users/demo/Ziel.txt"
                                  << ".pdf"
                                  << "/Users/demo/Ziel.pdf";
        QTest::newRow("appended") << "/Users/demo/Ziel"
                                  << ".pdf"
                                  << "/Users/demo/Ziel.pdf";
        QTest::newRow("removed") << "/Users/demo/Ziel.txt"
                                 << ""
                                 << "/Users/demo/Ziel";
        QTest::newRow("dot in folder") << "/a.b/Ziel"
                                       << ".pdf"
                                       << "/a.b/Ziel.pdf";
        QTest::newRow("blanks kept") << " /a/Ziel.txt  "
                                     << ".pdf"
                                     << " /a/Ziel.pdf  ";
    }

    void replaceExtension() {
        QFETCH(QString, text);
        QFETCH(QString, extension);
        QFETCH(QString, expected);
        QCOMPARE(ReplaceExtension(text, extension), expected);
    }

    void extensionsCompareUpperCased() {
        QVERIFY(!ExtensionsDiffer(QStringLiteral(".pdf"), QStringLiteral(".PDF")));
        QVERIFY(!ExtensionsDiffer(QStringLiteral(".äpf"), QStringLiteral(".ÄPF")));
        QVERIFY(ExtensionsDiffer(QStringLiteral(".txt"), QStringLiteral(".pdf")));
        QVERIFY(ExtensionsDiffer(QStringLiteral(""), QStringLiteral(".pdf")));
        QCOMPARE(ExtensionPart(QStringLiteral("/a.b/c")), QString());
        QCOMPARE(ExtensionPart(QStringLiteral("/a/c.tar.gz")), QStringLiteral(".gz"));
    }
};

} // namespace zweifisch

QTEST_MAIN(zweifisch::FileNamesTest)
#include "file_names_test.moc"
