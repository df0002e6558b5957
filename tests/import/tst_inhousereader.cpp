/*
 * Runs the in-house order reader over fixture folders and checks its helper functions directly.
 * fixtureFolders_data makes one row for each subfolder that holds a case.ini. fixtureFolders reads
 * the tenant, customer number and raw layout setting from that file, picks the format, loads the
 * single remaining input file and compares a flat text rendering of the result with expected.txt.
 * chooseFormat checks which format is chosen for each tenant, customer number and setting.
 * fieldRules pins field splitting, quantity parsing, the column list, file filters and the results
 * for an unknown format and a missing file.
 */
#include "import/inhousereader.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;

// The order files of the customers' own systems: the choice of the layout,
// the field rules, and every layout read from the fixture folders.
class TestInHouseReader : public QObject {
    Q_OBJECT
private:
    // The fixture root sits under the directory named by QTX_SOURCE_DIR; when the variable is
    // unset, qEnvironmentVariable gives an empty string and the path starts at /tests.
    static QString fixtures() { return qEnvironmentVariable("QTX_SOURCE_DIR") + u"/tests/data/import"_s; }

    // Joins the eleven fields of an order line with '|' in this fixed order, so an empty field
    // shows up as two bars side by side in expected.txt.
    static QString lineText(const TVerkaufskladde& v) {
        return QStringList{v.ARTIKELNR, v.DIV_ART_NR,     v.HERSTELLERCODE, v.TEXT_2,  v.TEXT,      v.MENGE,
                           v.REFERENZ,  v.LIEFERUNGSCODE, v.LIEFERADR,      v.FILIALE, v.VGL_NUMMER}
            .join(u'|');
    }

private Q_SLOTS:
    void fixtureFolders_data() {
        QTest::addColumn<QString>("folder");
        const QDir dir(fixtures());
        const QStringList cases = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Requiring at least ten case folders makes a wrong or empty fixture path fail here,
        // instead of leaving the data-driven test with few or no rows.
        QVERIFY(cases.size() >= 10);
        // Subfolders without case.ini are skipped silently, and each row is named after its
        // folder.
        for (const QString& c : cases)
            if (QFile::exists(dir.filePath(c + u"/case.ini"_s)))
                QTest::newRow(qPrintable(c)) << dir.filePath(c);
    }
    void fixtureFolders() {
        QFETCH(QString, folder);
        const QDir dir(folder);
        QSettings ini(dir.filePath(u"case.ini"_s), QSettings::IniFormat);
        // A missing tenant reads as 0 and a missing kdnr as an empty string.
        const int tenant = ini.value(u"case/tenant"_s).toInt();
        const QString kdnr = ini.value(u"case/kdnr"_s).toString();
        // QSettings reads a ";" as the start of a comment: the setting is read as text.
        QString setting;
        QFile caseFile(dir.filePath(u"case.ini"_s));
        QVERIFY(caseFile.open(QIODevice::ReadOnly));
        // Every raw line beginning with inhouse_format= counts, whatever group it is in, and the
        // last one wins; 15 is the length of that key, and trimmed() also strips a trailing
        // carriage return.
        for (const QString& l : QString::fromUtf8(caseFile.readAll()).split(u'\n'))
            if (l.startsWith(u"inhouse_format="_s))
                setting = l.mid(15).trimmed();
        // When case/format is present it forces the format, and the choice under test is bypassed
        // for that case.
        const int format = ini.contains(u"case/format"_s) ? ini.value(u"case/format"_s).toInt()
                                                          : InHouse::chooseFormat(tenant, kdnr, setting);
        // Every file in the folder other than case.ini and expected.txt counts as input, and there
        // must be exactly one.
        QStringList inputs = dir.entryList(QDir::Files);
        inputs.removeAll(u"case.ini"_s);
        inputs.removeAll(u"expected.txt"_s);
        QCOMPARE(inputs.size(), 1);
        const QString input = dir.filePath(inputs.first());
        // The column list is built from the same raw setting that chose the format.
        const InHouse::LoadResult r =
            InHouse::LoadInHouseData(format, kdnr, input, InHouse::flexibleColumns(setting));

        // Rendering order is format, result, then the message and order number if they are
        // non-empty, then one entry per order line and per info entry; expected.txt must list them
        // in this order.
        QStringList got{u"format: "_s + InHouse::formatName(format),
                        u"result: "_s + QString::number(r.result)};
        if (!r.message.isEmpty())
            got << u"message: "_s + r.message;
        if (!r.orderNumber.isEmpty())
            got << u"order: "_s + r.orderNumber;
        for (const TVerkaufskladde& v : r.lines)
            got << u"line: "_s + lineText(v);
        for (const QString& i : r.info)
            got << u"info: "_s + i;

        QFile expectedFile(dir.filePath(u"expected.txt"_s));
        QVERIFY(expectedFile.open(QIODevice::ReadOnly));
        // {file} in expected.txt stands for the full input path, which depends on the checkout;
        // blank lines, including the one after a trailing newline, are dropped before comparing.
        QStringList expected =
            QString::fromUtf8(expectedFile.readAll()).replace(u"{file}"_s, input).split(u'\n');
        expected.removeAll(QString());
        QCOMPARE(got, expected);
    }

    void chooseFormat_data() {
        QTest::addColumn<int>("tenant");
        QTest::addColumn<QString>("kdnr");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("format");
        // In tenant 1 certain customer numbers pick a fixed format; a layout setting overrides
        // Valtrino but not Sorvani, and blanks around the number are ignored.
        QTest::newRow("Valtrino") << 1 << u"75004"_s << QString() << int(InHouse::Valtrino);
        QTest::newRow("Valtrino with a layout")
            << 1 << u"75004"_s << u"Bestellmenge"_s << int(InHouse::Flexibel);
        QTest::newRow("Sorvani, blanks") << 1 << u" 70623 "_s << QString() << int(InHouse::Sorvani);
        QTest::newRow("Sorvani before the layout")
            << 1 << u"70623"_s << u"Bestellmenge"_s << int(InHouse::Sorvani);
        // The same customer number in tenant 2 falls back to WebShop, so in these rows the fixed
        // formats apply only in tenant 1.
        QTest::newRow("Sorvani in tenant 2") << 2 << u"70623"_s << QString() << int(InHouse::WebShop);
        QTest::newRow("Norbek") << 1 << u"62023"_s << QString() << int(InHouse::Norbek);
        QTest::newRow("Pelkor") << 1 << u"81078"_s << QString() << int(InHouse::Pelkor);
        QTest::newRow("Brisk") << 1 << u"11393"_s << QString() << int(InHouse::Brisk);
        QTest::newRow("layout") << 6 << u"10000"_s << u"ZelmorNummer;Bestellmenge"_s
                                << int(InHouse::Flexibel);
        // A setting with only unknown names or only empty names falls back to WebShop, as if there
        // were no setting at all.
        QTest::newRow("only unknown names") << 6 << u"10000"_s << u"Artikel;Menge"_s << int(InHouse::WebShop);
        QTest::newRow("only empty names") << 6 << u"10000"_s << u";;"_s << int(InHouse::WebShop);
        QTest::newRow("nothing") << 6 << u"10000"_s << QString() << int(InHouse::WebShop);
    }
    void chooseFormat() {
        QFETCH(int, tenant);
        QFETCH(QString, kdnr);
        QFETCH(QString, setting);
        QFETCH(int, format);
        QCOMPARE(InHouse::chooseFormat(tenant, kdnr, setting), format);
    }

    void fieldRules() {
        // A fully quoted line is unquoted before it is split, so a ';' just before the closing
        // quote yields an empty last field; quotes around a later field stay; a lone quote stays
        // as it is; an empty line gives no fields.
        QCOMPARE(InHouse::splitFields(u"\"a;b;\""_s), (QStringList{u"a"_s, u"b"_s, QString()}));
        QCOMPARE(InHouse::splitFields(u"a;\"b\""_s), (QStringList{u"a"_s, u"\"b\""_s}));
        QCOMPARE(InHouse::splitFields(u"\""_s), QStringList{u"\""_s});
        QVERIFY(InHouse::splitFields(QString()).isEmpty());
        // A quantity keeps the integer part before a comma or dot (2,7 gives 2, 1.999 gives 1, 0,5
        // gives 0), blanks are trimmed, and text or an empty field becomes 1.
        const QList<QPair<QString, QString>> quantities = {
            {u"2,7"_s, u"2"_s}, {u"0,5"_s, u"0"_s},  {u"12"_s, u"12"_s},  {u" 3 "_s, u"3"_s},
            {u"x"_s, u"1"_s},   {QString(), u"1"_s}, {u"1.999"_s, u"1"_s}};
        for (const auto& [text, q] : quantities)
            QCOMPARE(InHouse::quantity(text), q);
        // Empty names keep their place as empty columns, Menge is dropped, and the empty entry
        // after the trailing ';' is dropped too.
        QCOMPARE(InHouse::flexibleColumns(u"TecDocNummer;;Menge;Bestellmenge;"_s),
                 (QStringList{u"TecDocNummer"_s, QString(), u"Bestellmenge"_s}));
        QCOMPARE(InHouse::fileFilter(InHouse::Norbek), u"Norbek-Format (*.dat);;Alle (*.*)"_s);
        // With a second format given, the filter is named after that one, as the Profi call with
        // Brisk shows.
        QCOMPARE(InHouse::fileFilter(InHouse::Profi, InHouse::Brisk),
                 u"Brisk Autoteile-Format (*.csv);;Alle (*.*)"_s);
        QCOMPARE(InHouse::formatName(42), u"Unbekanntes Kundenformat"_s);
        // An unknown format number gives result 12 with a message from LoadInHouseData, and a
        // missing input file gives result 4 with a message quoting the path.
        const InHouse::LoadResult unknown = InHouse::readLines(42, u"1"_s, {u"x"_s});
        QCOMPARE(unknown.result, 12);
        QVERIFY(unknown.message.startsWith(u"LoadInHouseData  Ungültiges Dateiformat!"_s));
        const InHouse::LoadResult missing =
            InHouse::LoadInHouseData(InHouse::WebShop, u"1"_s, u"/nicht/da.txt"_s);
        QCOMPARE(missing.result, 4);
        QCOMPARE(missing.message, u"Datendatei: \"/nicht/da.txt\" nicht gefunden"_s);
    }
};

QTEST_GUILESS_MAIN(TestInHouseReader)
#include "tst_inhousereader.moc"
