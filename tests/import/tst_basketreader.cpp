/*
 * Tests how catalogue basket files are read. Basket::articleLines picks the article records out of
 * decoded text lines. Basket::LoadImportData finds where a catalogue program keeps its file, loads
 * it and reports a result code and message. FakePlatform gives each lookup test its own registry
 * file and environment inside a temporary folder, so registry keys, the Windows folder and the
 * %KATALOG% variable can be set per row. The sample basket comes from the source tree, found
 * through QTX_SOURCE_DIR.
 */
#include "fakes.h"
#include "import/basketreader.h"
#include "link/textcodec.h"
#include "platform/registrystore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The catalogue programs' basket files: where each program keeps its file
// (registry, its 32-bit view, the INI in the Windows folder) and the article
// lines in it.
class TestBasketReader : public QObject {
    Q_OBJECT
private:
    static QString basket() {
        // The path only resolves when QTX_SOURCE_DIR is set for the test run.
        return qEnvironmentVariable("QTX_SOURCE_DIR") + u"/tests/data/import/basket/TCDBEST3.TXT"_s;
    }
    static void writeIni(const QString& path, const QString& text) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Text is written as UTF-8; an empty text gives an empty file, which failures() uses to
        // create an empty basket.
        f.write(text.toUtf8());
    }

private Q_SLOTS:
    // Only lines of 298 characters of record type 1200 are articles.
    void articleLines() {
        QFile f(basket());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The bytes go through TextCodec, so umlauts such as the one in "Ölfilter" come out
        // decoded.
        const QStringList lines = TextCodec::decodeList(f.readAll());
        const TVerkaufskladdeArray read = Basket::articleLines(lines);
        QCOMPARE(read.size(), 4);
        QCOMPARE(read.at(0).DIV_ART_NR, u"0 986 452 041"_s);
        QCOMPARE(read.at(0).TEXT_2, u"BOSCH"_s);
        QCOMPARE(read.at(0).TEXT, u"Ölfilter"_s);
        QCOMPARE(read.at(0).HERSTELLERCODE, u"0123"_s);
        QCOMPARE(read.at(0).MENGE, u"2"_s);
        QCOMPARE(read.at(0).ARTIKELNR, u"OC 47"_s);
        QVERIFY(read.at(0).REFERENZ.isEmpty() && read.at(0).LIEFERUNGSCODE.isEmpty());
        QCOMPARE(read.at(1).TEXT, u"Ölfilter für 5 €"_s);
        QVERIFY(read.at(1).ARTIKELNR.isEmpty());
        // 0,5 is below one piece; 2,7 stays for the draft line to cut; a
        // non-number is one piece.
        QCOMPARE(read.at(1).MENGE, u"1"_s);
        QCOMPARE(read.at(2).MENGE, u"2.7"_s);
        QCOMPARE(read.at(3).MENGE, u"1"_s);
    }

    // The quantity field (characters 205 to 210) of one article line: what
    // toDouble() reads but is no decimal number becomes one piece.
    void articleQuantities_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("menge");
        // A decimal comma comes back as a point.
        QTest::newRow("decimal") << u"2,5"_s << u"2.5"_s;
        QTest::newRow("nan") << u"nan"_s << u"1"_s;
        QTest::newRow("infinite") << u"inf"_s << u"1"_s;
        QTest::newRow("exponent") << u"1e30"_s << u"1"_s;
    }
    void articleQuantities() {
        QFETCH(QString, field);
        QFETCH(QString, menge);
        // A blank line of the article length, with record type 1200 at offset 3 (characters 4 to
        // 7) and the quantity at offset 204 (character 205).
        QString line(298, u' ');
        line.replace(3, 4, u"1200"_s);
        line.replace(204, field.size(), field);
        const TVerkaufskladdeArray read = Basket::articleLines({line});
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.at(0).MENGE, menge);
    }

    // The registry first, then its 32-bit view, then the INI in the Windows folder.
    void locators_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("registry") << u"registry"_s << 0 << QString();
        QTest::newRow("32-bit view") << u"wow"_s << 0 << QString();
        QTest::newRow("INI") << u"ini"_s << 0 << QString();
        QTest::newRow("INI without the value")
            << u"ini-empty"_s << 166
            << u"CCD32 Daten: ERR_REGISTRY_OPEN_KEY ( ErrorCode 166 Registry=166 )"_s;
        QTest::newRow("key without its file name")
            << u"registry-no-name"_s << 164
            << u"CCD32 Daten: ERR_REGISTRY_READ ( ErrorCode 164 Registry=164 )"_s;
        QTest::newRow("nowhere") << QString() << 164
                                 << u"CCD32 Daten: ERR_REGISTRY_READ ( ErrorCode 164 Registry=166 )"_s;
    }
    void locators() {
        QFETCH(QString, where);
        QFETCH(int, result);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The fake keeps its registry in an INI file inside the temporary folder, so each run
        // starts with an empty registry.
        FakePlatform platform(dir.filePath(u"registry.ini"_s));
        platform.env.insert(u"QTX_WINDIR"_s, dir.filePath(u"windows"_s));
        // KATALOG is what %KATALOG% in the registry value expands to.
        platform.env.insert(u"KATALOG"_s, dir.filePath(u"katalog"_s));
        QVERIFY(QDir(dir.path()).mkpath(u"windows"_s) && QDir(dir.path()).mkpath(u"katalog"_s));
        QVERIFY(QFile::copy(basket(), dir.filePath(u"katalog/TCDBEST3.TXT"_s)));
        RegistryStore& reg = platform.registry();
        const auto hklm = RegistryStore::HKEY_LOCAL_MACHINE;
        if (where == u"registry" || where == u"registry-no-name" || where == u"wow") {
            // The 32-bit view is the Wow6432Node branch under SOFTWARE.
            const QString key = where == u"wow" ? u"SOFTWARE\\Wow6432Node\\DVSE GmbH\\CCD32\\Paths"_s
                                                : u"SOFTWARE\\DVSE GmbH\\CCD32\\Paths"_s;
            reg.writeString(hklm, key, u"Bestellung"_s, u"%KATALOG%"_s);
            // BestFileName must exist, yet every success expects TCDBEST3.TXT, so its value does
            // not name the file that is read.
            if (where != u"registry-no-name")
                reg.writeString(hklm, key, u"BestFileName"_s, u"egal.txt"_s);
        }
        if (where.startsWith(u"ini"))
            writeIni(dir.filePath(u"windows/CCD32.INI"_s),
                     where == u"ini"
                         ? u"[INTERFACE]\nBestinfo32Neu="_s + dir.filePath(u"katalog/BEST.TXT"_s) + u"\n"_s
                         : u"[INTERFACE]\nAnderes=1\n"_s);
        // Found in the registry, the INI is not even looked at.
        if (where == u"wow")
            writeIni(dir.filePath(u"windows/CCD32.INI"_s), u"[INTERFACE]\nBestinfo32Neu=ERROR\n"_s);

        const Basket::LoadResult r = Basket::LoadImportData(platform, 0);
        QCOMPARE(r.result, result);
        QCOMPARE(r.message, message);
        if (result == 0) {
            // Backslashes become slashes and the path is cleaned before it is compared with the
            // temporary file's path.
            QCOMPARE(QDir::cleanPath(QString(r.path).replace(u'\\', u'/')),
                     dir.filePath(u"katalog/TCDBEST3.TXT"_s));
            QCOMPARE(r.lines.size(), 4);
        }
    }

    // Coparts-Online names the registry step's text; an unknown type, the
    // missing file and the empty file.
    void failures() {
        QTemporaryDir dir;
        FakePlatform platform(dir.filePath(u"registry.ini"_s));
        platform.env.insert(u"QTX_WINDIR"_s, dir.path());
        // Type 1 with an empty registry puts the failing registry step, its access value and its
        // key into the message.
        Basket::LoadResult r = Basket::LoadImportData(platform, 1);
        QCOMPARE(r.result, 164);
        QCOMPARE(r.message,
                 u"CCD32OL Daten: Fehler RegOpenKeyEx. Access=513 SubKey=SOFTWARE\\Wow6432Node\\DVSE "
                 "GmbH\\CatClient\\COPARTS OnlineERR_REGISTRY_READ ( ErrorCode 164 Registry=166 )"_s);
        r = Basket::LoadImportData(platform, 7);
        QCOMPARE(r.result, 3);
        QVERIFY(r.message.startsWith(u"Unbekannter Anwendungstyp: 7"_s));
        QCOMPARE(Basket::importName(7), u"unbekannter Anwendungstyp"_s);

        const auto hklm = RegistryStore::HKEY_LOCAL_MACHINE;
        platform.registry().writeString(hklm, u"SOFTWARE\\DVSE GmbH\\CatClient\\Coparts Dolphin"_s,
                                        u"Order"_s, dir.path());
        // With the third argument true, the Order value of the key written just above gives the
        // folder, joined to TCDBEST3.txt with a backslash.
        r = Basket::LoadImportData(platform, 1, true);
        QCOMPARE(r.result, 4);
        QCOMPARE(r.message, u"Datendatei: \""_s + dir.path() + u"\\TCDBEST3.txt\" nicht gefunden"_s);
        // An empty file is found but yields result 1.
        writeIni(dir.filePath(u"TCDBEST3.txt"_s), QString());
        r = Basket::LoadImportData(platform, 1, true);
        QCOMPARE(r.result, 1);
    }
};

QTEST_GUILESS_MAIN(TestBasketReader)
#include "tst_basketreader.moc"
