/*
 * Table-driven Qt tests for the path helpers in gui/FileNames.h. Each _data slot fills rows, and
 * the slot of the same name fetches one row per run and compares the helper's result with the
 * expected text. The cases fix three things: where the word goes (before the name's last dot,
 * never before a dot inside a folder), which folder part is cut off, and how an extension is
 * replaced, appended or removed. Rows compiled only under Q_OS_WIN add drive letters, backslashes,
 * mixed separators and UNC paths, whose folder must come back as typed.
 */
#include "gui/FileNames.h"

#include <QtTest>

#include <array>

namespace zweifisch {

// QtTest runs each private slot as one test, and a slot named X_data supplies the rows for slot X.
// The meta-object code for this class comes from the file's own .moc include at the end.
class FileNamesTest : public QObject {
    Q_OBJECT

private slots:
    // The rows pin the name's last dot as the split point: "archiv.tar.gz" becomes
    // "archiv.tar-Crypted.gz", so only ".gz" counts as the extension.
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
        // A dot in a folder name is not taken for the extension. "/tmp/a.b/notizen" has none, so
        // the word is simply appended.
        QTest::newRow("dot in folder") << "/tmp/a.b/notizen"
                                       << "Crypted"
                                       << "/tmp/a.b/notizen-Crypted";
        // Deriving from an already derived name adds the new word after the old one; nothing is
        // taken out of "Bericht-Crypted".
        QTest::newRow("decrypt") << "/Users/demo/Bericht-Crypted.pdf"
                                 << "Decrypted"
                                 << "/Users/demo/Bericht-Crypted-Decrypted.pdf";
        QTest::newRow("under the root") << "/x.pdf"
                                        << "Crypted"
                                        << "/x-Crypted.pdf";
        // A bare name with no folder gets no folder put in front of it.
        QTest::newRow("no folder stays without") << "x.pdf"
                                                 << "Decrypted"
                                                 << "x-Decrypted.pdf";
#ifdef Q_OS_WIN
        // The folder stays as typed: separators, drive and server.
        const QList<std::array<const char*, 3>> windows = {
            {"drive, backslashes", R"(C:\Users\demo\Bericht.pdf)",
             R"(C:\Users\demo\Bericht-Crypted.pdf)"},
            {"drive, slashes", "C:/Users/demo/Bericht.pdf", "C:/Users/demo/Bericht-Crypted.pdf"},
            {"both separators", R"(C:\a/b\Bericht.pdf)", R"(C:\a/b\Bericht-Crypted.pdf)"},
            {"drive root", R"(Z:\x.pdf)", R"(Z:\x-Crypted.pdf)"},
            {"drive's current folder", "C:x.pdf", "C:x-Crypted.pdf"},
            {"UNC", R"(\\server\share\Bericht.pdf)", R"(\\server\share\Bericht-Crypted.pdf)"},
            {"dot in a folder, backslash", R"(C:\a.b\notizen)", R"(C:\a.b\notizen-Crypted)"},
        };
        // Structured bindings unpack each three-text row. fromUtf8 turns the raw literals into
        // QString, and the word column is "Crypted" for every Windows row.
        for (const auto& [name, path, expected] : windows) {
            QTest::newRow(name) << QString::fromUtf8(path) << "Crypted"
                                << QString::fromUtf8(expected);
        }
#endif
    }

    // QFETCH reads the current row's columns by the names and types given to addColumn in the
    // matching _data slot.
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
        // A name with no separator gives an empty folder, not ".".
        QTest::newRow("none") << "x.pdf"
                              << "";
        // A trailing delimiter is dropped, so the folder of "/tmp/" is "/tmp", while the root on
        // its own keeps its "/".
        QTest::newRow("trailing delimiter") << "/tmp/"
                                            << "/tmp";
#ifdef Q_OS_WIN
        const QList<std::array<const char*, 3>> windows = {
            {"drive, backslashes", R"(C:\gibt\es\x.pdf)", R"(C:\gibt\es)"},
            {"drive, slashes", "C:/gibt/es/x.pdf", "C:/gibt/es"},
            {"drive root", R"(C:\x.pdf)", R"(C:\)"},
            {"drive's current folder", "C:x.pdf", "C:"},
            {"root of the current drive", R"(\x.pdf)", R"(\)"},
            {"UNC", R"(\\server\share\x.pdf)", R"(\\server\share)"},
            {"trailing backslash", R"(C:\tmp\)", R"(C:\tmp)"},
        };
        for (const auto& [name, path, folder] : windows) {
            QTest::newRow(name) << QString::fromUtf8(path) << QString::fromUtf8(folder);
        }
#endif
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
        // Blanks before and after the text survive. The extension is found in the text as given,
        // not in a trimmed copy.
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

    // ExtensionsDiffer compares after upper-casing, non-ASCII letters included (".äpf" equals
    // ".ÄPF"), and an empty extension differs from ".pdf". ExtensionPart looks at the last path
    // element only, so a dot in a folder gives an empty result.
    void extensionsCompareUpperCased() {
        QVERIFY(!ExtensionsDiffer(QStringLiteral(".pdf"), QStringLiteral(".PDF")));
        QVERIFY(!ExtensionsDiffer(QStringLiteral(".äpf"), QStringLiteral(".ÄPF")));
        QVERIFY(ExtensionsDiffer(QStringLiteral(".txt"), QStringLiteral(".pdf")));
        QVERIFY(ExtensionsDiffer(QStringLiteral(""), QStringLiteral(".pdf")));
        QCOMPARE(ExtensionPart(QStringLiteral("/a.b/c")), QString());
        QCOMPARE(ExtensionPart(QStringLiteral("/a/c.tar.gz")), QStringLiteral(".gz"));
#ifdef Q_OS_WIN
        QCOMPARE(ExtensionPart(QStringLiteral(R"(C:\a.b\c)")), QString());
        QCOMPARE(ReplaceExtension(QStringLiteral(R"(C:\a.b\Ziel)"), QStringLiteral(".pdf")),
                 QStringLiteral(R"(C:\a.b\Ziel.pdf)"));
#endif
    }
};

} // namespace zweifisch

// QTEST_MAIN supplies main(), creates the application object and runs every private slot of the
// class in turn.
QTEST_MAIN(zweifisch::FileNamesTest)
#include "file_names_test.moc"
