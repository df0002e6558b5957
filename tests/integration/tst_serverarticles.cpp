/*
 * Sends article requests through the server fixture and reads the replies with the client's record
 * codecs and answer layouts, so each test checks both the server's data and the line layout the
 * client expects. Each test function gets a freshly opened fixture with the demo login on session
 * c1. The search tests that need controlled data first insert two articles and one network row
 * with addSearchFixture. The requests covered are the net-article lookup, quick and extended
 * search, info lists with prices and stock, graduated prices, single prices, logins with options,
 * and the supplier list.
 */
#include "tst_serverfixture.h"

#include "model/answerlayouts.h"
#include "model/compositerecords.h"
#include "model/conversions.h"
#include "model/formatde.h"
#include "model/records.h"

#include <QSet>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// What the quick search, the extended search and the alternatives of the
// client find in the demo data: the article network, the articles with
// special rules, prices for a piece, a carton and a pallet, graduated prices,
// exchange values, the price factors of the demo user and the supplier list,
// through the dispatcher and read with the client's decoders.
class TestServerArticles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void netArticlesNameTheRelatedArticle_data();
    void netArticlesNameTheRelatedArticle();
    void demoArticlesHaveAlternativesWithStock();
    void quickSearchCases_data();
    void quickSearchCases();
    void supplierListCarriesItsHeader();
    void extendedSearchLooksOnlyInTheTickedField_data();
    void extendedSearchLooksOnlyInTheTickedField();
    void extendedSearchCases_data();
    void extendedSearchCases();
    void infoListHasThreePricesPerArticle();
    void graduatedPriceSteps_data();
    void graduatedPriceSteps();
    void demoArticlePrices_data();
    void demoArticlePrices();
    void demoUserHasPriceFactors();

private:
    // Two articles whose every searched field holds a word of its own; the
    // second is blocked.
    void addSearchFixture();
    // The article numbers of a 137 or 139 answer (one search text), checked
    // for the layout of its lines; empty when nothing was found.
    static QStringList searchHits(const ServerReply& r, bool third);

    // Defaults to session c1, which init logged in; a test passes another session only when a
    // second login must not disturb the first.
    ServerReply tcp(const QString& code, const QStringList& parameters,
                    const QString& session = QStringLiteral("c1")) {
        return m_server.tcp(code, parameters, session);
    }

    ServerFixture m_server;
};

void TestServerArticles::initTestCase() {
    QString error;
    QVERIFY2(m_server.seedTemplate(&error), qPrintable(error));
}

void TestServerArticles::init() {
    QString error;
    QVERIFY2(m_server.open(&error), qPrintable(error));
    QVERIFY(m_server.loginDemo());
}

void TestServerArticles::cleanup() {
    m_server.close();
}

void TestServerArticles::netArticlesNameTheRelatedArticle_data() {
    // Selector "1" by number, "4" by ARTI_ID ("$ID" stands for the key's id),
    // "2" the other way round: whose net article the key is.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("related");
    QTest::addColumn<QString>("owner");
    // Each success row expects the first network entry to carry related as ARTIKELNR and owner as
    // NETZARTIKELNR; rows with status 61 return before any decoding.
    QTest::newRow("successor by number") << u"TL 300"_s << u"1"_s << 0 << u"TL 300#1"_s << u"TL 300"_s;
    // "NS52" finds "NS 52", so the lookup by number does not depend on the blank.
    QTest::newRow("typed without blank") << u"NS52"_s << u"1"_s << 0 << u"NS 52#2"_s << u"NS 52"_s;
    QTest::newRow("successor by id") << u"$ID"_s << u"4"_s << 0 << u"TL 300#1"_s << u"TL 300"_s;
    QTest::newRow("whose successor") << u"TL 300#1"_s << u"2"_s << 0 << u"TL 300#1"_s << u"TL 300"_s;
    QTest::newRow("article without net") << u"OC 47"_s << u"1"_s << 61 << QString() << QString();
    QTest::newRow("nobody's net article") << u"OC 47"_s << u"2"_s << 61 << QString() << QString();
    QTest::newRow("unknown article") << u"GIBTSNICHT"_s << u"1"_s << 61 << QString() << QString();
}

void TestServerArticles::netArticlesNameTheRelatedArticle() {
    QFETCH(QString, key);
    QFETCH(QString, selector);
    QFETCH(QString, related);
    QFETCH(QString, owner);
    // The id row first asks 130 for TL 300 and puts its ARTI_ID in place of the "$ID" placeholder,
    // so selector 4 is given a real key.
    if (key == u"$ID") {
        const ServerReply info = tcp(u"130"_s, {u"0"_s, u"TL 300"_s, QString(), u"0"_s, QString()});
        key = AnswerLayouts::decodeArtikelInfo(info.lines, 1, 1).value(0).ARTI_ID;
        QVERIFY(!key.isEmpty());
    }
    const ServerReply r = tcp(u"135"_s, {key, selector});
    // A nonzero status ends the row here because there are no records to decode.
    QTEST(r.status, "status");
    if (r.status != 0)
        return;
    TArtikelnetzArray net;
    QVERIFY(RecordCodec::decodeCounted(r.lines, 0, 15, net));
    QVERIFY(!net.isEmpty());
    // The client takes ARTIKELNR of the first entry as the successor.
    QCOMPARE(net.first().ARTIKELNR, related);
    QCOMPARE(net.first().NETZARTIKELNR, owner);
    // Every pair in these rows has TYP 1 and a filled note text.
    QCOMPARE(net.first().TYP, u"1"_s);
    QCOMPARE(net.first().HINWEIS_BEZEICHNUNG.isEmpty(), false);
}

void TestServerArticles::demoArticlesHaveAlternativesWithStock() {
    TArtikelShortInfoArray hits;
    // Request 131 with "Filter" supplies the articles to walk through, and at least 40 of them are
    // required.
    QVERIFY(RecordCodec::decodeCounted(tcp(u"131"_s, {u"Filter"_s}).lines, 0, 16, hits));
    QVERIFY(hits.size() >= 40);
    // TYP values that count as alternatives; TYP 4 is counted on its own as co-sale, and every TYP
    // must lie between 1 and 9.
    const QSet<int> alternatives{1, 2, 3, 5, 7};
    int withAlternatives = 0;
    int withCoSale = 0;
    QStringList related;
    for (const TArtikelShortInfo& hit : hits) {
        // The info list as the alternatives search asks it, net articles included.
        const ServerReply r =
            tcp(u"136"_s, QStringList{u"10000"_s, QString(), QString(), u"1"_s, u"1"_s, u"1"_s, u"0"_s,
                                      u"0"_s, QString(), QString(), QString(), hit.NUMMER});
        QVERIFY2(r.status == 0, qPrintable(r.errorText));
        TArtikelInfoListe liste;
        QVERIFY(AnswerLayouts::decodeArtikelInfoListe(r.lines, 0, liste));
        // Netzartikel is flat, nine values per entry: the number at offset 0, TYP at offset 2 and
        // the owning article at offset 4.
        QCOMPARE(liste.Netzartikel.size() % 9, 0);
        QStringList fromList;
        bool alternative = false;
        bool coSale = false;
        for (qsizetype i = 0; i < liste.Netzartikel.size(); i += 9) {
            const QString number = liste.Netzartikel.at(i);
            bool isNumber = false;
            const int typ = liste.Netzartikel.at(i + 2).toInt(&isNumber);
            QVERIFY2(isNumber && typ >= 1 && typ <= 9, qPrintable(liste.Netzartikel.at(i + 2)));
            // A hit never lists itself, and every entry names the hit as its owner.
            QVERIFY(number != hit.NUMMER);
            QCOMPARE(liste.Netzartikel.at(i + 4), hit.NUMMER);
            alternative = alternative || alternatives.contains(typ);
            coSale = coSale || typ == 4;
            fromList << number;
            related << number;
        }
        withAlternatives += alternative ? 1 : 0;
        withCoSale += coSale ? 1 : 0;
        // 135 lists the same articles, in ARTIKELNR.
        TArtikelnetzArray net;
        // The status of this request is not checked; the comparison below requires both requests
        // to name the same numbers in the same order.
        RecordCodec::decodeCounted(tcp(u"135"_s, {hit.NUMMER, u"1"_s}).lines, 0, 15, net);
        QStringList fromSearch;
        for (const TArtikelnetz& n : net)
            fromSearch << n.ARTIKELNR;
        QCOMPARE(fromSearch, fromList);
    }
    // At least a quarter of the hits need an alternative: with 40 hits, 10 are enough, since 10 *
    // 4 >= 40.
    QVERIFY2(withAlternatives * 4 >= hits.size(), qPrintable(QString::number(withAlternatives)));
    QVERIFY(withCoSale > 0);
    // Every related article is one of ours, orderable and in stock somewhere.
    related.removeDuplicates();
    // Here the flags at indexes 4 and 5 are off, and all related numbers are asked for in one
    // request.
    QStringList ask{u"10000"_s, QString(), QString(), u"1"_s,    u"0"_s,   u"0"_s,
                    u"0"_s,     u"0"_s,    QString(), QString(), QString()};
    const ServerReply r = tcp(u"136"_s, ask + related);
    TArtikelInfoListe liste;
    QVERIFY(AnswerLayouts::decodeArtikelInfoListe(r.lines, 0, liste));
    // With duplicates removed first, one info record per asked number can be checked by count.
    QCOMPARE(liste.ArtikelInfo.size(), related.size());
    for (const TArtikelInfoExtended& a : liste.ArtikelInfo) {
        QCOMPARE(a.GESPERRT, u"0"_s);
        // Stock is summed over the branch rows of this article; one branch with Verfuegbar above
        // zero passes.
        int stock = 0;
        for (const TArtikelBestand& b : liste.Artikelbestand)
            stock += b.ARTIKELNR == a.NUMMER ? b.Verfuegbar.toInt() : 0;
        QVERIFY2(stock > 0, qPrintable(a.NUMMER));
    }
}

void TestServerArticles::quickSearchCases_data() {
    // The search all 134 of the quick search: hits in server order with their
    // blocked flags and booking groups.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("blocked");
    QTest::addColumn<QStringList>("groups");
    // The rows show that blanks in stored numbers are ignored, that a blocked article comes before
    // its successor with #, and that a prefix such as DLP finds all three service numbers.
    QTest::newRow("stored with blanks, typed without")
        << u"OC47"_s << QStringList{u"OC 47"_s, u"OC 470"_s} << QStringList{u"0"_s, u"0"_s}
        << QStringList{u"FI10"_s, u"FI10"_s};
    QTest::newRow("blocked, then successor with #")
        << u"TL30"_s << QStringList{u"TL 300"_s, u"TL 300#1"_s} << QStringList{u"1"_s, u"0"_s}
        << QStringList{u"MO50"_s, u"MO50"_s};
    QTest::newRow("second blocked pair") << u"NS5"_s << QStringList{u"NS 52"_s, u"NS 52#2"_s}
                                         << QStringList{u"1"_s, u"0"_s} << QStringList{u"EL50"_s, u"EL50"_s};
    QTest::newRow("phone only") << u"AM1600"_s << QStringList{u"AM 1600"_s} << QStringList{u"0"_s}
                                << QStringList{u"HX80"_s};
    QTest::newRow("service numbers") << u"DLP"_s << QStringList{u"DLP0815"_s, u"DLP1200"_s, u"DLP3300"_s}
                                     << QStringList(3, u"0"_s) << QStringList(3, u"DL10"_s);
}

void TestServerArticles::quickSearchCases() {
    QFETCH(QString, text);
    // 134 takes the search text and an empty second parameter; its records are 23 fields wide.
    const ServerReply r = tcp(u"134"_s, {text, QString()});
    QVERIFY2(r.status == 0, qPrintable(r.errorText));
    TArtikelLongInfoArray hits;
    QVERIFY(RecordCodec::decodeCounted(r.lines, 0, 23, hits));
    QStringList numbers, blocked, groups;
    for (const TArtikelLongInfo& h : hits) {
        numbers << h.NUMMER;
        blocked << h.GESPERRT;
        groups << h.BUCH_GR;
    }
    QTEST(numbers, "numbers");
    QTEST(blocked, "blocked");
    QTEST(groups, "groups");
    // What the client then asks for the article itself is there too.
    const ServerReply one = tcp(u"130"_s, {u"0"_s, numbers.first(), QString(), u"0"_s, QString()});
    QCOMPARE(AnswerLayouts::decodeArtikelInfo(one.lines, 1, 1).value(0).NUMMER, numbers.first());
}

void TestServerArticles::supplierListCarriesItsHeader() {
    const ServerReply r = tcp(u"170"_s, {});
    QCOMPARE(r.status, 0);
    // The header names the five columns, and more than five lines are required in all.
    QCOMPARE(r.lines.value(0), u"Code;Name;Kurz;Mini;Micro"_s);
    QVERIFY(r.lines.size() > 5);
    // Imports find a supplier by its short names: each must name one supplier.
    QList<QSet<QString>> seen(5);
    for (const QString& line : r.lines.mid(1)) {
        const QStringList cells = line.split(u';');
        QCOMPARE(cells.size(), 5);
        for (int c = 0; c < 5; ++c) {
            QVERIFY2(!cells.at(c).isEmpty(), qPrintable(line));
            QVERIFY2(!seen[c].contains(cells.at(c)), qPrintable(line));
            seen[c].insert(cells.at(c));
        }
        // The short forms nest: Kurz starts with Mini and Mini starts with Micro, as in ZÜNDKRAFT,
        // ZÜNDK, ZÜN.
        QVERIFY(cells.at(2).startsWith(cells.at(3)) && cells.at(3).startsWith(cells.at(4)));
    }
    QVERIFY(r.lines.contains(u"E003;Zündkraft Elektrik KG;ZÜNDKRAFT;ZÜNDK;ZÜN"_s));
}

namespace {

// The ten flags of 139 by position, as the search options list them.
enum Option { TecDoc, Netz, Bez, Bez2, Dvse, Lief, Kurz, KurzBez, Nummer, Gesperrt };

// One line per character, so "1111111110" becomes ten lines of "1" or "0".
QStringList flagLines(const QString& flags) {
    QStringList out;
    for (QChar c : flags)
        out << QString(c);
    return out;
}

// Ten flag lines and then the text: eleven lines in all.
QStringList request139(const QString& flags, const QString& text) {
    return flagLines(flags) << text;
}

// Five flag lines, five empty lines and then the text: also eleven lines, since + binds tighter
// than <<.
QStringList request137(const QString& flags, const QString& text) {
    return flagLines(flags) + QStringList(5, QString()) << text;
}

// Ten zeros with a 1 at the option's position: only(Bez) gives "0010000000".
QString only(int option) {
    QString flags(10, u'0');
    flags[option] = u'1';
    return flags;
}

// Nine ones with the option's position set to 0, then 0 for Gesperrt: allBut(Bez) gives
// "1101111110", so blocked articles stay out.
QString allBut(int option) {
    QString flags(9, u'1');
    flags[option] = u'0';
    return flags + u'0';
}

} // namespace

void TestServerArticles::addSearchFixture() {
    QSqlQuery q(m_server.store().database());
    // BUCH_GR FI10 and EINSPEISERCODE E002 are fixed for both rows; the nine row values bind in
    // column order, then SUCHTEXT.
    QVERIFY(q.prepare(u"INSERT INTO ARTIKEL (NUMMER, ARTIKELNR_KURZ, TECDOCNR, BEZEICHNUNG, BEZEICHNUNG2, "
                      u"KURZBEZEICHNUNG, LIEF_ARTIKELNR, BUCH_GR, EINSPEISERCODE, ARTI_ID, GESPERRT, "
                      u"SUCHTEXT) VALUES (?, ?, ?, ?, ?, ?, ?, 'FI10', 'E002', ?, ?, ?)"_s));
    // Order within a row: NUMMER, ARTIKELNR_KURZ, TECDOCNR, BEZEICHNUNG, BEZEICHNUNG2,
    // KURZBEZEICHNUNG, LIEF_ARTIKELNR, ARTI_ID, GESPERRT.
    const QList<QStringList> rows{
        {u"QN 4711"_s, u"QK0815"_s, u"QT 555 123"_s, u"Mähnenkamm Xylo"_s, u"für Yachtmotor"_s,
         u"KURZWIESEL"_s, u"LF-9912"_s, u"990001"_s, u"0"_s},
        {u"QN 4712"_s, u"QK0816"_s, QString(), u"Mähnenkamm Xylo, gesperrt"_s, QString(), QString(),
         QString(), u"990002"_s, u"1"_s},
    };
    for (const QStringList& row : rows) {
        // An empty text, never NULL: the columns take no NULL.
        for (const QString& value : row)
            q.addBindValue(value.isNull() ? u""_s : value);
        // SUCHTEXT is both descriptions joined by a blank and upper-cased, for example "MÄHNENKAMM
        // XYLO FÜR YACHTMOTOR" for the first row.
        q.addBindValue(QString(row.at(3) + u' ' + row.at(4)).toUpper());
        QVERIFY2(q.exec(), qPrintable(row.first()));
    }
    // Its network names a number that is no article of ours.
    QVERIFY(q.exec(u"INSERT INTO ARTIKELNETZ (NETZARTIKELNR, ARTIKELNR, TYP, ARTN_ID) VALUES ('NETZ 7788', "
                   u"'QN 4711', '5', '990001')"_s));
}

QStringList TestServerArticles::searchHits(const ServerReply& r, bool third) {
    if (r.status != 0)
        return {};
    QStringList numbers;
    const int count = r.lines.value(1).toInt() - (third ? 1 : 0);
    if (count != r.lines.size() - 2) {
        qWarning() << "count" << r.lines.value(1) << "for" << r.lines.size() - 2 << "lines";
        return {u"<layout>"_s};
    }
    for (const QString& line : r.lines.mid(2)) {
        const QStringList fields = line.split(u';');
        if (fields.size() != 7)
            return {u"<layout>"_s};
        numbers << fields.at(0);
    }
    return numbers;
}

void TestServerArticles::extendedSearchLooksOnlyInTheTickedField_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::newRow("in TecDoc") << int(TecDoc) << u"*555 1*"_s << true;
    QTest::newRow("in Artikelnetz") << int(Netz) << u"*TZ 77*"_s << true;
    QTest::newRow("in Bezeichnung") << int(Bez) << u"*XYLO*"_s << true;
    QTest::newRow("in Bezeichnung2") << int(Bez2) << u"*YACHT*"_s << true;
    QTest::newRow("in Lieferantenartikel") << int(Lief) << u"LF-99*"_s << true;
    QTest::newRow("in ArtikelnrKurz") << int(Kurz) << u"*K0815"_s << true;
    QTest::newRow("in KurzBezeichnung") << int(KurzBez) << u"*WIESEL*"_s << true;
    QTest::newRow("in Artikelnummer") << int(Nummer) << u"QN 47*"_s << true;
    // No DVSE numbers are kept: the option finds nothing, not even the description.
    QTest::newRow("in DVSE") << int(Dvse) << u"*XYLO*"_s << false;
}

void TestServerArticles::extendedSearchLooksOnlyInTheTickedField() {
    addSearchFixture();
    QFETCH(int, option);
    QFETCH(QString, text);
    QFETCH(bool, found);
    // With only the one option ticked, the fixture article must be found.
    const ServerReply alone = tcp(u"139"_s, request139(only(option), text));
    QCOMPARE(searchHits(alone, true).contains(u"QN 4711"_s), found);
    if (!found) {
        // When nothing is found, the server answers status 61 instead of an empty list.
        QCOMPARE(alone.status, 61);
        return;
    }
    // The data line as the hit list reads it.
    QVERIFY(alone.lines.contains(u"QN 4711;990001;Mähnenkamm Xylo;für Yachtmotor;E002;FI10;0"_s));
    QCOMPARE(alone.lines.value(0), text);
    // Every other field ticked: the text is in none of them.
    QVERIFY(!searchHits(tcp(u"139"_s, request139(allBut(option), text)), true).contains(u"QN 4711"_s));

    // 137 carries the first five options and always looks in the article number.
    if (option < 5) {
        // The first five flags of only(option), for example "00100" for Bez.
        const QString flags = only(option).left(5);
        QVERIFY(searchHits(tcp(u"137"_s, request137(flags, text)), false).contains(u"QN 4711"_s));
        // All five flags except the option's own; none of the others may find the article.
        QString others = u"11111"_s;
        others[option] = u'0';
        QVERIFY(!searchHits(tcp(u"137"_s, request137(others, text)), false).contains(u"QN 4711"_s));
    }
}

void TestServerArticles::extendedSearchCases_data() {
    // Hits in number order; `exact` false: the list holds at least these.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<bool>("exact");
    // All nine fields ticked, and blocked articles left out.
    const QString standard = u"1111111110"_s;
    QTest::newRow("client's wildcards, short number")
        << u"139"_s << standard << u"*OC47*"_s << QStringList{u"OC 47"_s, u"OC 470"_s} << true;
    // The rows fix the matching rules: * stands for any run, including an umlaut; without * the
    // whole field must match; % and _ are ordinary characters; letter case is ignored.
    QTest::newRow("umlaut as wildcard")
        << u"139"_s << only(Bez) << u"*M*HNE*"_s << QStringList{u"QN 4711"_s} << false;
    QTest::newRow("umlaut typed, other case in the data")
        << u"139"_s << only(Bez) << u"MÄHNENKAMM*"_s << QStringList{u"QN 4711"_s} << true;
    QTest::newRow("wildcard inside, whole field")
        << u"139"_s << only(Bez) << u"M*HNENKAMM XYLO"_s << QStringList{u"QN 4711"_s} << true;
    QTest::newRow("without wildcard the whole field")
        << u"139"_s << only(Bez) << u"XYLO"_s << QStringList() << true;
    QTest::newRow("number exactly") << u"139"_s << only(Nummer) << u"OC 47"_s << QStringList{u"OC 47"_s}
                                    << true;
    QTest::newRow("number start, small letters")
        << u"139"_s << only(Nummer) << u"oc 4*"_s << QStringList{u"OC 47"_s, u"OC 470"_s} << true;
    QTest::newRow("number inside") << u"139"_s << only(Nummer) << u"*C 47*"_s
                                   << QStringList{u"OC 47"_s, u"OC 470"_s} << false;
    QTest::newRow("runs of wildcards")
        << u"139"_s << only(Nummer) << u"**OC**47"_s << QStringList{u"OC 47"_s} << true;
    QTest::newRow("wildcards only") << u"139"_s << standard << u"***"_s << QStringList() << true;
    QTest::newRow("percent is a character") << u"139"_s << standard << u"*%*"_s << QStringList() << true;
    QTest::newRow("underscore is a character")
        << u"139"_s << standard << u"Q_ 4711"_s << QStringList() << true;
    QTest::newRow("blocked left out")
        << u"139"_s << only(Nummer) << u"QN 47*"_s << QStringList{u"QN 4711"_s} << true;
    // Setting the tenth flag, Gesperrt, adds the blocked QN 4712.
    QTest::newRow("blocked with option 10") << u"139"_s << QString(only(Nummer)).replace(9, 1, u'1')
                                            << u"QN 47*"_s << QStringList{u"QN 4711"_s, u"QN 4712"_s} << true;
    QTest::newRow("blocked by description")
        << u"139"_s << u"0010000001"_s << u"*XYLO*"_s << QStringList{u"QN 4711"_s, u"QN 4712"_s} << true;
    // With no flag ticked, 137 behaves as the quick search and finds both fixture articles, the
    // blocked one included.
    QTest::newRow("137 without ticked field: quick search, words")
        << u"137"_s << u"00000"_s << u"Mähnenkamm"_s << QStringList{u"QN 4711"_s, u"QN 4712"_s} << true;
    QTest::newRow("137 without ticked field: quick search, numbers")
        << u"137"_s << u"00000"_s << u"QN 47*"_s << QStringList{u"QN 4711"_s, u"QN 4712"_s} << true;
    QTest::newRow("137 description") << u"137"_s << u"00100"_s << u"*XYLO*"_s
                                     << QStringList{u"QN 4711"_s, u"QN 4712"_s} << true;
    // Only Gesperrt ticked means no field is searched, and the answer is 61.
    QTest::newRow("no field ticked") << u"139"_s << u"0000000001"_s << u"*OC47*"_s << QStringList() << true;
}

void TestServerArticles::extendedSearchCases() {
    addSearchFixture();
    QFETCH(QString, code);
    QFETCH(QString, flags);
    QFETCH(QString, text);
    QFETCH(QStringList, numbers);
    QFETCH(bool, exact);
    // Only 139 counts one extra in its count line, so searchHits needs to know which request was
    // sent.
    const bool third = code == u"139";
    const ServerReply r = tcp(code, third ? request139(flags, text) : request137(flags, text));
    // An empty expected list means the server must answer 61.
    if (numbers.isEmpty()) {
        QCOMPARE(r.status, 61);
        return;
    }
    QVERIFY2(r.status == 0, qPrintable(r.errorText));
    const QStringList hits = searchHits(r, third);
    // Rows that are not exact let demo articles match as well, but the hits must still come in
    // number order.
    if (exact) {
        QCOMPARE(hits, numbers);
    } else {
        for (const QString& n : numbers)
            QVERIFY2(hits.contains(n), qPrintable(hits.join(u", ")));
        QStringList sorted = hits;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(hits, sorted);
    }
    // The blocked flag of each line.
    for (const QString& line : r.lines.mid(2))
        QCOMPARE(line.section(u';', 6), line.startsWith(u"QN 4712;"_s) ? u"1"_s : u"0"_s);
}

void TestServerArticles::infoListHasThreePricesPerArticle() {
    // Piece, carton and pallet at the price of each quantity, for customer
    // 10000 (price group 1: 5 % on these articles) with graduated discounts.
    struct Expected {
        QString nummer;
        QStringList mengen;
        QStringList netto;
    };
    // Three quantities per article (piece, carton, pallet), each with the net price for that
    // quantity: SP 310 at 1000 reaches 3,57, while OC 47 has 1 in all three places.
    const QList<Expected> expected{
        {u"SP 310"_s, {u"1"_s, u"10"_s, u"1000"_s}, {u"3,99"_s, u"3,86"_s, u"3,57"_s}},
        {u"OC 47"_s, {u"1"_s, u"1"_s, u"1"_s}, {u"8,93"_s, u"8,93"_s, u"8,93"_s}},
        {u"SP 320"_s, {u"1"_s, u"25"_s, u"1"_s}, {u"3,04"_s, u"2,88"_s, u"3,04"_s}},
        {u"SP 210"_s, {u"1"_s, u"4"_s, u"144"_s}, {u"37,81"_s, u"36,62"_s, u"36,62"_s}},
        {u"SP 110"_s, {u"1"_s, u"12"_s, u"480"_s}, {u"12,16"_s, u"12,16"_s, u"12,16"_s}},
    };
    // Customer 10000, the flags at indexes 3 to 5 on, and the article numbers appended after the
    // eleven leading values.
    QStringList ask{u"10000"_s, QString(), QString(), u"1"_s,    u"1"_s,   u"1"_s,
                    u"0"_s,     u"0"_s,    QString(), QString(), QString()};
    for (const Expected& e : expected)
        ask << e.nummer;
    const ServerReply r = tcp(u"136"_s, ask);
    QVERIFY2(r.status == 0, qPrintable(r.errorText));
    TArtikelInfoListe liste;
    QVERIFY(AnswerLayouts::decodeArtikelInfoListe(r.lines, 0, liste));
    QCOMPARE(liste.ArtikelInfo.size(), expected.size());
    // Three price records per article, in the order the articles were asked for.
    QCOMPARE(liste.ArtikelPreise.size(), 3 * expected.size());
    QCOMPARE(liste.NumPreise, QString::number(3 * expected.size()));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const Expected& e = expected.at(i);
        QCOMPARE(liste.ArtikelInfo.at(i).NUMMER, e.nummer);
        for (qsizetype k = 0; k < 3; ++k) {
            const TArtikelPreis& p = liste.ArtikelPreise.at(3 * i + k);
            QCOMPARE(p.ARTIKELNR, e.nummer);
            QCOMPARE(p.MENGE, e.mengen.at(k));
            QCOMPARE(p.NETTOPREIS, e.netto.at(k));
            // NETTOBETRAG must equal the net price times the quantity as FormatDE formats it: 3,86
            // at 10 pieces gives the formatted value of 38.6.
            QCOMPARE(p.NETTOBETRAG,
                     FormatDE::formatFloat(Convert::toFloatDef(p.NETTOPREIS, 0) * p.MENGE.toInt()));
        }
    }
    // Each section index points at its count line, the last section ends the answer.
    QCOMPARE(r.lines.value(liste.FilialenIndex.toInt()), liste.NumFilialen);
    QCOMPARE(r.lines.value(liste.ArtikelIndex.toInt()), liste.NumArtikel);
    QCOMPARE(r.lines.value(liste.PreiseIndex.toInt()), liste.NumPreise);
    QCOMPARE(r.lines.value(liste.BestandIndex.toInt()), liste.NumBestand);
    QCOMPARE(r.lines.value(liste.NetzartikelIndex.toInt()), liste.NumNetzartikel);
    // Each price takes 13 lines, plus the count line: five articles give 1 + 13 * 15 = 196 lines
    // from the price count up to the stock count.
    QCOMPARE(liste.BestandIndex.toInt() - liste.PreiseIndex.toInt(), 1 + 13 * 3 * expected.size());
    QCOMPARE(r.lines.size(), liste.NetzartikelIndex.toInt() + 1 + liste.Netzartikel.size());
    // One stock record per branch and article.
    QCOMPARE(liste.Artikelbestand.size(), liste.Filialen.size() * expected.size());

    // Without the price flag: no prices, the sections still where they say.
    ask[4] = u"0"_s;
    const ServerReply bare = tcp(u"136"_s, ask);
    TArtikelInfoListe without;
    QVERIFY(AnswerLayouts::decodeArtikelInfoListe(bare.lines, 0, without));
    // Only the flag at index 4 changed, so the price count drops to 0 while the later sections
    // stay consistent.
    QCOMPARE(without.NumPreise, u"0"_s);
    QCOMPARE(bare.lines.value(without.BestandIndex.toInt()), without.NumBestand);
    QCOMPARE(bare.lines.value(without.NetzartikelIndex.toInt()), without.NumNetzartikel);
}

void TestServerArticles::graduatedPriceSteps_data() {
    // The client shows "J" from two steps on, "N" for one.
    QTest::addColumn<QString>("article");
    QTest::addColumn<QStringList>("mengen");
    QTest::addColumn<QStringList>("netto");
    QTest::newRow("no graduated price: one step")
        << u"SP 110"_s << QStringList{u"1"_s} << QStringList{u"12,16"_s};
    QTest::newRow("second article with one step")
        << u"SP 120"_s << QStringList{u"1"_s} << QStringList{u"6,08"_s};
    QTest::newRow("one graduated price: two steps")
        << u"SP 220"_s << QStringList{u"1"_s, u"10"_s} << QStringList{u"9,31"_s, u"8,82"_s};
    QTest::newRow("three graduated prices") << u"SP 310"_s << QStringList{u"1"_s, u"10"_s, u"50"_s, u"100"_s}
                                            << QStringList{u"3,99"_s, u"3,86"_s, u"3,70"_s, u"3,57"_s};
    QTest::newRow("two graduated prices") << u"SP 320"_s << QStringList{u"1"_s, u"5"_s, u"25"_s}
                                          << QStringList{u"3,04"_s, u"2,94"_s, u"2,88"_s};
}

void TestServerArticles::graduatedPriceSteps() {
    QFETCH(QString, article);
    QFETCH(QStringList, mengen);
    QFETCH(QStringList, netto);
    const ServerReply r =
        tcp(u"112"_s, {u"0"_s, u"10000"_s, u"1"_s, QString(), u"1"_s, u"1"_s, article, u"0"_s});
    QVERIFY2(r.status == 0, qPrintable(r.errorText));
    QCOMPARE(r.lines.value(0), QString::number(mengen.size()));
    // Thirteen record lines and a step number per step: two steps give 1 + 28 = 29 lines.
    QCOMPARE(r.lines.size(), 1 + 14 * mengen.size());
    QStringList gotMengen, gotNetto;
    for (qsizetype k = 1; k < r.lines.size(); k += 14) {
        TArtikelPreis step;
        RecordCodec::decodeInto(step, r.lines, k, 13);
        QCOMPARE(step.ARTIKELNR, article);
        gotMengen << step.MENGE;
        gotNetto << step.NETTOPREIS;
        // The fourteenth line of each step is its number counted from 1: k = 15 gives 15 / 14 + 1
        // = 2.
        QCOMPARE(r.lines.value(k + 13), QString::number(k / 14 + 1));
    }
    QCOMPARE(gotMengen, mengen);
    QCOMPARE(gotNetto, netto);
}

void TestServerArticles::demoArticlePrices_data() {
    // The demo customer's net price below the list price; exchange values
    // and old-part tax as the deposit notice reads them.
    QTest::addColumn<QString>("article");
    QTest::addColumn<QString>("brutto");
    QTest::addColumn<QString>("netto");
    QTest::addColumn<QString>("tauschwert");
    QTest::addColumn<QString>("altteilsteuer");
    // Each net price is 5 % below the list price: 9,40 * 0,95 = 8,93 and 340,00 * 0,95 = 323,00.
    QTest::newRow("filter") << u"OC 47"_s << u"9,40"_s << u"8,93"_s << u"0,00"_s << u"0"_s;
    QTest::newRow("exchange value with old-part tax")
        << u"TW 1250"_s << u"340,00"_s << u"323,00"_s << u"12,50"_s << u"1"_s;
    QTest::newRow("exchange value only") << u"TW 1251"_s << u"98,00"_s << u"93,10"_s << u"12,50"_s << u"0"_s;
    QTest::newRow("too small to count") << u"TW 5"_s << u"44,00"_s << u"41,80"_s << u"0,0005"_s << u"0"_s;
    QTest::newRow("old-part tax only") << u"TW 0"_s << u"199,00"_s << u"189,05"_s << u"0,00"_s << u"1"_s;
}

void TestServerArticles::demoArticlePrices() {
    QFETCH(QString, article);
    const ServerReply price = tcp(u"110"_s, {u"10000"_s, article, u"1"_s, u"HEUTE"_s});
    QVERIFY2(price.status == 0, qPrintable(price.errorText));
    TPreisInfo p;
    RecordCodec::decodeInto(p, price.lines, 0, 11);
    QTEST(p.Bruttopreis, "brutto");
    QTEST(p.Nettopreis, "netto");
    // The article info is compared as text, so a value like "0,0005" must come back unrounded.
    const ServerReply info = tcp(u"130"_s, {u"0"_s, article, QString(), u"0"_s, QString()});
    const TArtikelInfo a = AnswerLayouts::decodeArtikelInfo(info.lines, 1, 1).value(0);
    QCOMPARE(a.NUMMER, article);
    QTEST(a.TAUSCHWERT, "tauschwert");
    QTEST(a.ALTTEILSTEUER, "altteilsteuer");
}

void TestServerArticles::demoUserHasPriceFactors() {
    const ServerReply r = tcp(u"104"_s, {u"0"_s, u"10000"_s, u"DEMO"_s, u"demo"_s});
    QCOMPARE(r.status, 0);
    QHash<QString, QString> options;
    // Options begin at index 13 as name and value pairs; the k + 1 bound skips a trailing line
    // that has no value.
    for (qsizetype k = 13; k + 1 < r.lines.size(); k += 2)
        options.insert(r.lines.at(k), r.lines.at(k + 1));
    QCOMPARE(options.value(u"_M_PREISFAKTOR"_s), u"0,9"_s);
    QCOMPARE(options.value(u"_M_PREISFAKTOR_BGR_BR50"_s), u"1,25"_s);
    // The group is one that a demo article carries.
    const ServerReply info = tcp(u"130"_s, {u"0"_s, u"SP 110"_s, QString(), u"0"_s, QString()});
    QCOMPARE(AnswerLayouts::decodeArtikelInfo(info.lines, 1, 1).value(0).BUCH_GR, u"BR50"_s);
    // Another user of the customer has none of them.
    const ServerReply chef = tcp(u"104"_s, {u"0"_s, u"10000"_s, u"CHEF"_s, u"chef"_s}, u"c2"_s);
    QCOMPARE(chef.status, 0);
    // Only the option name is searched for, among the lines from index 13 onward.
    QVERIFY(!chef.lines.mid(13).contains(u"_M_PREISFAKTOR"_s));
}

QTEST_GUILESS_MAIN(TestServerArticles)
#include "tst_serverarticles.moc"
