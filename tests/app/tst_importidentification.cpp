#include "clientrig.h"
#include "services/importarticles.h"

#include <QTest>

using namespace Qt::StringLiterals;

// An order file's line identified against the catalogue by the client built
// through the composition root, against qtx-server with articles of its own.
class TestImportIdentification : public QObject {
    Q_OBJECT
private:
    // Started once and shared; the articles inserted in initTestCase serve all tests.
    SoapServerProcess m_server;

    // Records every position reported; cancelled() turns true once more than cancelAfter positions
    // are in, e.g. with cancelAfter 1 after positions 0 and 1, and never with the default -1.
    struct Progress : ImportProgress {
        QList<int> positions;
        int maximum = 0;
        int cancelAfter = -1;
        void setMaximum(int m) override { maximum = m; }
        void setPosition(int p) override { positions << p; }
        bool cancelled() override { return cancelAfter >= 0 && positions.size() > cancelAfter; }
    };
    // The articles the test case put into the catalogue, in their order.
    QStringList catalogue(int count) const {
        // group_concat joins the numbers into one '|' separated value; SkipEmptyParts turns an
        // empty result into an empty list. ARTI_ID order is the order of the 800000+ROW_ID ids
        // given at insertion.
        return ClientRig::serverSql(
                   m_server,
                   u"SELECT group_concat(NUMMER, '|') FROM (SELECT NUMMER FROM ARTIKEL WHERE "
                   "NUMMER LIKE 'IMP %' ORDER BY ARTI_ID LIMIT ?)"_s,
                   {QString::number(count)})
            .split(u'|', Qt::SkipEmptyParts);
    }
    static TArtikelRecord record(const QString& nummer, int index) {
        // A record as an identified line would leave it: found, with an empty booking group and
        // its position in the list as VKKL_index.
        TArtikelRecord r;
        r.ArtikelNummer = nummer;
        r.BUCH_Gruppe = QString();
        r.VKKL_index = index;
        r.gefunden = true;
        return r;
    }

    // The fields in the order the INSERT below uses them.
    struct Article {
        const char* nummer;
        const char* tecdoc;
        const char* supplier;
        const char* buchGr;
        const char* gesperrt;
        const char* ean;
    };

private Q_SLOTS:
    void initTestCase() {
        // The request log in the server's directory is what the batch tests count requests from.
        QVERIFY2(m_server.start({u"--request-log"_s, m_server.directory() + u"/requests.log"_s}),
                 qPrintable(m_server.error()));
        const Article articles[] = {
            {"ABC 1", "", "1501", "11", "0", ""},     {"ABC1#2", "", "1501", "11", "0", ""},
            {"XYZ7#2", "", "1501", "11", "0", ""},    {"QK 55", "", "1889", "11", "0", ""},
            {"DLP 9", "", "1501", "11", "0", ""},     {"EANART 1", "", "1501", "21", "0", "4099999000017"},
            {"MK 10", "77-123", "42", "31", "0", ""}, {"MK 11", "77-124", "42", "31", "1", ""},
            {"QK 55#7", "", "1700", "11", "0", ""},
        };
        // ++id runs before both uses, and a braced list evaluates left to right, so ARTI_ID and
        // SERIALID get the same value, 991001 for the first article.
        int id = 991000;
        for (const Article& a : articles) {
            const QString nummer = QString::fromLatin1(a.nummer);
            bool ok = false;
            // The short number is the number upper-cased without spaces and '#', e.g. "QK 55#7"
            // becomes "QK557"; SUCHTEXT is the upper-cased name.
            ClientRig::serverSql(m_server,
                                 u"INSERT INTO ARTIKEL (NUMMER, ARTIKELNR_KURZ, TECDOCNR, BEZEICHNUNG, "
                                 u"BEZEICHNUNG2, EINSPEISERCODE, "
                                 "BUCH_GR, GESPERRT, TE, PE, EINHEIT, KARTONSTUECK, VK_PREIS, TAUSCHWERT, "
                                 "ALTTEILSTEUER, ARTI_ID, "
                                 "SERIALID, EAN, SUCHTEXT) VALUES (?, ?, ?, ?, '', ?, ?, ?, '1', '1', 'Stk', "
                                 "'1', '10,00', '0,00', "
                                 "'0', ?, ?, ?, ?)"_s,
                                 {nummer, nummer.toUpper().remove(u' ').remove(u'#'),
                                  QString::fromLatin1(a.tecdoc), u"Importartikel "_s + nummer,
                                  QString::fromLatin1(a.supplier), QString::fromLatin1(a.buchGr),
                                  QString::fromLatin1(a.gesperrt), QString::number(++id), QString::number(id),
                                  QString::fromLatin1(a.ean), (u"Importartikel "_s + nummer).toUpper()},
                                 &ok);
            QVERIFY2(ok, a.nummer);
        }
        // 250 orderable articles whose short number is their number's short
        // form, with stock in the first branch.
        bool ok = false;
        // Copies 250 existing articles with a nonzero booking group under new numbers, e.g. ROW_ID
        // 5 gives "IMP 800005" with short number "IMP800005".
        ClientRig::serverSql(
            m_server,
            u"INSERT INTO ARTIKEL (NUMMER, ARTIKELNR_KURZ, TECDOCNR, BEZEICHNUNG, BEZEICHNUNG2, "
            u"EINSPEISERCODE, "
            "BUCH_GR, GESPERRT, TE, PE, EINHEIT, KARTONSTUECK, VK_PREIS, TAUSCHWERT, ALTTEILSTEUER, ARTI_ID, "
            "SERIALID, EAN, SUCHTEXT) SELECT 'IMP ' || (800000 + ROW_ID), 'IMP' || (800000 + ROW_ID), '', "
            "BEZEICHNUNG, '', EINSPEISERCODE, BUCH_GR, '0', '1', '1', 'Stk', '1', '10,00', '0,00', '0', "
            "800000 + ROW_ID, 800000 + ROW_ID, '', 'IMPORTTEST' FROM ARTIKEL WHERE BUCH_GR <> '0' ORDER BY "
            "ROW_ID "
            "LIMIT 250"_s,
            {}, &ok);
        QVERIFY(ok);
        // Every IMP article gets 7 available in branch F01, so each batch lookup has stock to
        // return.
        ClientRig::serverSql(
            m_server,
            u"INSERT INTO BESTAND (ARTIKELNR, FILIALE, VERFUEGBAR) SELECT NUMMER, 'F01', '7' FROM "
            "ARTIKEL WHERE NUMMER LIKE 'IMP %'"_s,
            {}, &ok);
        QVERIFY(ok);
    }

    void identify_data() {
        QTest::addColumn<QStringList>("line"); // article, catalogue number, supplier code, short name, EAN
        QTest::addColumn<bool>("identified");
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<QString>("buchGruppe");
        // An exact number is found and keeps its booking group.
        QTest::newRow("exact number")
            << QStringList{u"ABC 1"_s, {}, {}, {}, {}} << true << u"ABC 1"_s << u"11"_s;
        // ABC 1 and ABC1#2 both count for abc1: neither is taken.
        QTest::newRow("two that count")
            << QStringList{u"abc1"_s, {}, {}, {}, {}} << false << QString() << u"0"_s;
        // XYZ7#2 is the only article counting for xyz7, so it is taken.
        QTest::newRow("the only one with #")
            << QStringList{u"xyz7"_s, {}, {}, {}, {}} << true << u"XYZ7#2"_s << u"11"_s;
        // The supplier code "0042" still matches the article's 42.
        QTest::newRow("catalogue number and supplier")
            << QStringList{{}, u"77-123"_s, u"0042"_s, {}, {}} << true << u"MK 10"_s << u"31"_s;
        // MK 11 is blocked: it is found, but its booking group comes back as "0".
        QTest::newRow("blocked: no booking group")
            << QStringList{{}, u"77-124"_s, u"42"_s, {}, {}} << true << u"MK 11"_s << u"0"_s;
        // The supplier 1501 takes the hit of 1889.
        QTest::newRow("1501 takes 1889")
            << QStringList{{}, u"qk 55"_s, u"1501"_s, {}, {}} << true << u"QK 55"_s << u"11"_s;
        // Two hits: "QK 55" is of another supplier, and the supplier's own
        // "QK 55#7" is another number.
        QTest::newRow("another supplier")
            << QStringList{{}, u"QK 55"_s, u"1700"_s, {}, {}} << false << QString() << u"0"_s;
        // The EAN alone identifies EANART 1.
        QTest::newRow("EAN") << QStringList{{}, {}, {}, {}, u"4099999000017"_s} << true << u"EANART 1"_s
                             << u"21"_s;
        // The number is returned but the line counts as not identified, with group "0".
        QTest::newRow("DLP") << QStringList{u"DLP 9"_s, {}, {}, {}, {}} << false << u"DLP 9"_s << u"0"_s;
        // Nothing in any field matches, so no number is returned.
        QTest::newRow("unknown") << QStringList{u"GIBTESNICHT 1"_s, u"NICHTS"_s, u"1"_s, {}, u"1"_s} << false
                                 << QString() << u"0"_s;
    }
    void identify() {
        QFETCH(QStringList, line);
        QFETCH(bool, identified);
        QFETCH(QString, nummer);
        QFETCH(QString, buchGruppe);
        ClientRig s(m_server, false);
        QVERIFY(s.start());
        QVERIFY(s.login());
        // The five fields in the column's order: article, catalogue number, supplier code, short
        // name, EAN.
        const ImportArticles::Identified r = s.client->services().importArticles->IdentifiziereArtikel(
            line.at(0), line.at(1), line.at(2), line.at(3), line.at(4));
        QCOMPARE(r.identified, identified);
        QCOMPARE(r.nummer, nummer);
        QCOMPARE(r.buchGruppe, buchGruppe);
        if (identified)
            QVERIFY(!r.artiId.isEmpty());
    }

    // 250 articles in batches of 100: three requests of 100, 100 and 50; an
    // article on three lines is asked once and all three get its stock.
    void stockInBatches() {
        // Set before login so the client takes the batch size of 100 then; cleared on the server
        // right after, and this client still works with 100, as the request sizes show.
        QVERIFY(ClientRig::setOption(m_server, u"IMPORT_MAX_ARTIKEL_ABRUFEN"_s, u"100"_s));
        ClientRig s(m_server, false);
        QVERIFY(s.start());
        QVERIFY(s.login());
        ClientRig::clearOption(m_server, u"IMPORT_MAX_ARTIKEL_ABRUFEN"_s);
        const QStringList numbers = catalogue(250);
        QCOMPARE(numbers.size(), 250);
        QStringList list = numbers;
        QList<TArtikelRecord> records;
        for (int i = 0; i < numbers.size(); ++i)
            records << record(numbers.at(i), i);
        // The first article twice more, and a line that was not identified.
        list << numbers.first() << numbers.first() << u"NICHTDA 1"_s;
        records << record(numbers.first(), 250) << record(numbers.first(), 251)
                << record(u"NICHTDA 1"_s, 252);
        // The unknown record is expected to be dropped from the search list, as the log line
        // checked at the end shows.
        records.last().gefunden = false;
        // Earlier requests of type 136 are counted first, so mid(before) keeps only this call's.
        const int before = int(ClientRig::serverRequests(m_server, u"136"_s).size());
        Progress progress;
        QString message;
        QCOMPARE(s.client->services().importArticles->getAlleArtikelInfo(list, records, &progress, &message),
                 0);
        const QList<QStringList> asked = ClientRig::serverRequests(m_server, u"136"_s).mid(before);
        // 250 distinct articles at 100 per request give 100, 100 and 50; the repeated first
        // article is not asked again and the unknown one not at all.
        QCOMPARE(asked.size(), 3);
        // Eleven head lines, then the batch's articles.
        QList<qsizetype> sizes;
        for (const QStringList& a : asked)
            sizes << a.size() - 11;
        QCOMPARE(sizes, (QList<qsizetype>{100, 100, 50}));
        QCOMPARE(progress.maximum, 3);
        // maximum is the number of batches; one position before the first batch and one after each
        // of the three gives 0 to 3.
        QCOMPARE(progress.positions, (QList<int>{0, 1, 2, 3}));
        // The first article, the first of the second batch, the last, and both repeats of the
        // first.
        for (int i : {0, 100, 249, 250, 251}) {
            QVERIFY2(records.at(i).gefunden, qPrintable(records.at(i).ArtikelNummer));
            QVERIFY(!records.at(i).ART_ID_Nummer.isEmpty());
            QVERIFY(!records.at(i).ArtBestand.FilialBestand.isEmpty());
        }
        // The repeats get the same stock as the line that was asked for.
        QCOMPARE(records.at(250).ArtBestand, records.at(0).ArtBestand);
        QVERIFY(!records.last().gefunden);
        QVERIFY(
            s.logLines.contains(u"Import ungültiger Artikel aus Suchliste gelöscht: NICHTDA 1 idx=252"_s));
    }

    // A cancel after the first batch ends the lookup.
    void cancelAfterABatch() {
        ClientRig s(m_server, false);
        QVERIFY(s.start());
        QVERIFY(s.login());
        const QStringList numbers = catalogue(150);
        QList<TArtikelRecord> records;
        for (int i = 0; i < numbers.size(); ++i)
            records << record(numbers.at(i), i);
        const int before = int(ClientRig::serverRequests(m_server, u"136"_s).size());
        Progress progress;
        // After the first batch the positions are 0 and 1, two entries, more than 1, so the cancel
        // comes after exactly one request.
        progress.cancelAfter = 1;
        QString message;
        QCOMPARE(
            s.client->services().importArticles->getAlleArtikelInfo(numbers, records, &progress, &message),
            -1);
        QCOMPARE(ClientRig::serverRequests(m_server, u"136"_s).size(), before + 1);
        QVERIFY(records.at(0).gefunden);
        // Record 120, outside the first batch, got no stock.
        QVERIFY(!records.at(120).ArtBestand.FilialBestand.size());
    }
};

// QTEST_MAIN provides main with an application object for the test class.
QTEST_MAIN(TestImportIdentification)
#include "tst_importidentification.moc"
