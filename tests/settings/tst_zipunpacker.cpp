/*
 * Checks ZipUnpacker::unpack against archives built in memory by ZipFixtures. The success rows
 * compare the result fields and every file on disk, and the failure rows compare an error
 * substring and require the target to stay empty. filesBelow lists what landed on disk, contentOf
 * reads a file back, and spoiled breaks one entry's checksum. The success test unpacks into a
 * subfolder of a temporary work folder, so a file written beside the target shows up in the
 * listing.
 */
#include "settings/zipfixtures.h"
#include "settings/zipunpacker.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every file below `root`, as paths relative to it.
QStringList filesBelow(const QString& root) {
    QStringList out;
    const QDir dir(root);
    for (const QFileInfo& f :
         dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // A folder adds nothing of its own, only the files inside it, so an empty subfolder never
        // appears in the list.
        if (f.isDir()) {
            for (const QString& sub : filesBelow(f.filePath()))
                out.append(f.fileName() + u'/' + sub);
        } else {
            out.append(f.fileName());
        }
    }
    // Each level sorts its own names; the sort at the top gives one order for the whole tree that
    // a QCOMPARE can use.
    out.sort();
    return out;
}

QByteArray contentOf(const QString& path) {
    QFile f(path);
    // A file that cannot be opened yields "<missing>", not empty bytes, so the "empty entry" row
    // cannot pass without the file on disk.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The archive with the content of its entry `marker` spoiled, so that its checksum fails.
QByteArray spoiled(QByteArray archive, const QByteArray& marker) {
    // Only the first hit is changed; without a hit the archive comes back unchanged and the test
    // would not see a damaged entry.
    const qsizetype at = archive.indexOf(marker);
    if (at >= 0)
        archive[at] = char(archive[at] ^ 0x20);
    return archive;
}

} // namespace

// Unpacking the downloaded price file: entries land by their base name in
// the chosen folder, and a failure leaves the folder as it was.
class TestZipUnpacker : public QObject {
    Q_OBJECT
private slots:
    void unpacksIntoTheFolderOnly_data();
    void unpacksIntoTheFolderOnly();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void replacesAnOlderFileOnlyOnSuccess();
};

void TestZipUnpacker::unpacksIntoTheFolderOnly_data() {
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QStringList>("files"); // below the folder "ziel" of the work folder
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");

    // firstName follows archive order, not sorted order: "PD_10000.csv" is expected although
    // "liesmich.txt" sorts first.
    QTest::newRow("two entries") << ZipFixtures::make(
                                        {{"PD_10000.csv", "A;1,00\r\n"}, {"liesmich.txt", "Hallo"}})
                                 << QStringList{u"liesmich.txt"_s, u"PD_10000.csv"_s} << 2
                                 << u"PD_10000.csv"_s;
    // Both entries climb out of the target but must land inside it under their base names; the
    // listing of the work folder, one level up, would show an escape.
    QTest::newRow("path out of the folder")
        << ZipFixtures::make({{"../evil.csv", "boese"}, {"../../evil2.csv", "boese"}})
        << QStringList{u"evil.csv"_s, u"evil2.csv"_s} << 2 << u"evil.csv"_s;
    // "daten/" is a folder entry and is not counted, so four entries give a count of 3; the
    // backslash path is cut at its last backslash too.
    QTest::newRow("absolute and nested paths, folders skipped")
        << ZipFixtures::make({{"daten/", ""},
                              {"daten/preise/a.csv", "a"},
                              {"/tmp/b.csv", "b"},
                              {"c:\\windows\\c.csv", "c"}})
        << QStringList{u"a.csv"_s, u"b.csv"_s, u"c.csv"_s} << 3 << u"a.csv"_s;
    QTest::newRow("empty entry") << ZipFixtures::make({{"leer.csv", ""}}) << QStringList{u"leer.csv"_s} << 1
                                 << u"leer.csv"_s;
    // Only the end record of the central directory.
    QTest::newRow("no entries") << QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0') << QStringList{} << 0
                                << QString();
}

// The target must exist beforehand, because unpack refuses a missing folder (see
// replacesAnOlderFileOnlyOnSuccess).
void TestZipUnpacker::unpacksIntoTheFolderOnly() {
    QFETCH(QByteArray, archive);
    QFETCH(QStringList, files);
    QFETCH(int, count);
    QFETCH(QString, first);
    QVERIFY(!archive.isEmpty());
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkpath(u"ziel"_s));
    const QString target = work.filePath(u"ziel"_s);

    const ZipUnpacker::Result r = ZipUnpacker::unpack(archive, target);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.count, count);
    QCOMPARE(r.firstName, first);
    QStringList expected;
    for (const QString& f : files)
        expected.append(u"ziel/"_s + f);
    expected.sort();
    // Nothing beside the target folder, nothing in a subfolder of it.
    QCOMPARE(filesBelow(work.path()), expected);
    QMap<QByteArray, QByteArray> entries;
    // Reading back with the fixture gives the expected content per entry independently of the
    // unpacker.
    QVERIFY(ZipFixtures::read(archive, &entries));
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (!it.key().endsWith('/')) {
            // The base name is cut at either separator, the same way the rows above expect the
            // files to be named.
            const QString base = QString::fromUtf8(it.key()).section(QRegularExpression(u"[/\\\\]"_s), -1);
            QCOMPARE(contentOf(QDir(target).filePath(base)), it.value());
        }
    }
}

void TestZipUnpacker::failureLeavesNothing_data() {
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("error");

    // Stored, not deflated, so the marker strings appear verbatim in the bytes that spoiled
    // searches.
    const QByteArray two =
        ZipFixtures::make({{"erste.csv", "ERSTE-DATEI-INHALT"}, {"zweite.csv", "ZWEITE-DATEI-INHALT"}}, true);
    // The first entry is intact and the second fails its checksum, so no file of the first entry
    // may remain.
    QTest::newRow("second entry damaged") << spoiled(two, "ZWEITE-DATEI") << false << u"beschädigt"_s;
    QTest::newRow("not a ZIP") << QByteArray("PK\x03\x04 nur ein Anfang") << false << u"kein gültiges ZIP"_s;
    QTest::newRow("empty bytes") << QByteArray() << false << u"kein gültiges ZIP"_s;
    // Half of the archive loses the central directory at its end, so it does not read as a ZIP at
    // all.
    QTest::newRow("truncated") << two.left(two.size() / 2) << false << u"kein gültiges ZIP"_s;
    // The base names differ only in case, and the test expects them to count as the same name.
    QTest::newRow("one name twice") << ZipFixtures::make({{"a/preise.csv", "1"}, {"b/PREISE.csv", "2"}})
                                    << false << u"zweimal"_s;
    // The base name of "a/.." is "..", which names no file.
    QTest::newRow("name of no file") << ZipFixtures::make({{"x.csv", "1"}, {"a/..", "2"}}) << false
                                     << u"ungültiger Name"_s;
    // The flag is set before the call, so unpack has to report an abort without writing anything.
    QTest::newRow("aborted") << two << true << u"abgebrochen"_s;
}

void TestZipUnpacker::failureLeavesNothing() {
    QFETCH(QByteArray, archive);
    QFETCH(bool, cancel);
    QFETCH(QString, error);
    QTemporaryDir target;
    const std::atomic<bool> aborted{cancel};
    const ZipUnpacker::Result r = ZipUnpacker::unpack(archive, target.path(), &aborted);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(error), qPrintable(r.error));
    // The target folder starts empty, so an empty listing proves that a failure left nothing
    // behind.
    QCOMPARE(filesBelow(target.path()), QStringList());
}

void TestZipUnpacker::replacesAnOlderFileOnlyOnSuccess() {
    QTemporaryDir target;
    const QString path = target.filePath(u"PD_10000.csv"_s);
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("alte Preise");
    }
    const QByteArray good =
        ZipFixtures::make({{"PD_10000.csv", "NEUE-PREISE"}, {"info.txt", "INFO-TEXT"}}, true);
    // Only the second entry is spoiled, yet the first, which has the same name as the old file,
    // must not replace it.
    QVERIFY(!ZipUnpacker::unpack(spoiled(good, "INFO-TEXT"), target.path()).ok);
    QCOMPARE(contentOf(path), QByteArray("alte Preise"));
    QCOMPARE(filesBelow(target.path()), QStringList{u"PD_10000.csv"_s});

    QVERIFY(ZipUnpacker::unpack(good, target.path()).ok);
    QCOMPARE(contentOf(path), QByteArray("NEUE-PREISE"));
    // A missing target gives this exact message, with the full path of the folder.
    QCOMPARE(ZipUnpacker::unpack(good, target.filePath(u"fehlt"_s)).error,
             u"Ordner \"%1\" nicht vorhanden"_s.arg(target.filePath(u"fehlt"_s)));
}

// No GUI is needed; the moc include is required because the Q_OBJECT class is declared in this
// .cpp.
QTEST_GUILESS_MAIN(TestZipUnpacker)
#include "tst_zipunpacker.moc"
