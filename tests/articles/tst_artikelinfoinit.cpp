/*
 * Checks how an article-information answer is decoded and how the info page is built from it.
 * Helpers build a TArtikelInfoListe record by record. encode() turns it into the line list the
 * server sends, with the section starts filled in. Run feeds those lines through
 * ArtikelInfoInit::init and collects the logger's memo lines. The data-driven slots compare the
 * per-article summaries, the rewritten branch and stock records, the sgArtikel grid, the messages
 * for broken answers and what ArtikelInfoSeite shows for one article; most expected numbers are
 * traced from the stock table of sample().
 */
#include "articles/artikelinfoinit.h"
#include "articles/artikelinfoseite.h"
#include "articles/netztyp.h"
#include "fakes.h"
#include "grid/stringgrid.h"
#include "model/answerlayouts.h"
#include "services/deliveryaddresses.h"

#include <QHash>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds one branch record, with kind stored in FILI_ID: sample() sends the virtual V09 with "2",
// and branches_data sends an own warehouse with "4". A null name becomes "Filiale " + code, as in
// "Filiale F01"; an empty but non-null name stays empty.
TFilialeKurz branch(const QString& code, const QString& kind, const QString& name = QString(),
                    const QString& kurz = QString(), const QString& dummyF0 = QString()) {
    TFilialeKurz f;
    f.CODE = code;
    f.FILI_ID = kind;
    f.BEZEICHNUNG = name.isNull() ? u"Filiale "_s + code : name;
    f.KURZNAME = kurz;
    f.DUMMYF0 = dummyF0;
    return f;
}

// One article with a TecDoc number and SERIALID derived from its number ("TD-OC 47", "S-OC 47"),
// which articleGrid reads back. NetzartikelIndex "0" starts its net articles at the first net
// record, and numNetz is how many it has.
TArtikelInfoExtended article(const QString& nummer, const QString& buchGr, const QString& numNetz) {
    TArtikelInfoExtended x;
    x.NUMMER = nummer;
    x.TECDOCNR = u"TD-"_s + nummer;
    x.BUCH_GR = buchGr;
    x.ALTTEILSTEUER = u"0"_s;
    x.SERIALID = u"S-"_s + nummer;
    x.NumNetzartikel = numNetz;
    x.NetzartikelIndex = u"0"_s;
    return x;
}

// One price record; sample() gives each article three, in the order the grid's M, K and P blocks
// take them.
TArtikelPreis price(const QString& artikel, const QString& netto, const QString& menge) {
    TArtikelPreis p;
    p.ARTIKELNR = artikel;
    p.NETTOPREIS = netto;
    p.MENGE = menge;
    return p;
}

// One stock record of an article in branch fil; the central warehouse is always F01, which is why
// the negative-stock log line checked in summaries() contains "Zentrale=F01".
TArtikelBestand stock(const QString& artikel, const QString& fil, const QString& verfuegbar) {
    TArtikelBestand b;
    b.ARTIKELNR = artikel;
    b.FilCode = fil;
    b.Zentrale = u"F01"_s;
    b.Verfuegbar = verfuegbar;
    return b;
}

// The answer lines of a list, with the section starts written as the server does.
QStringList encode(TArtikelInfoListe l) {
    // Each start is the index of its section's count line, which is followed by count ×
    // field-count lines: 12 per branch, 27 per article, 13 per price and 4 per stock record. With
    // sample() and H head fields, branches start at H, articles at H+37, prices at H+92, stock at
    // H+171 and net articles at H+196.
    qsizetype pos = RecordCodec::fieldCount<TArtikelInfoListeKopf>();
    l.FilialenIndex = QString::number(pos);
    pos += 1 + l.Filialen.size() * 12;
    l.ArtikelIndex = QString::number(pos);
    pos += 1 + l.ArtikelInfo.size() * 27;
    l.PreiseIndex = QString::number(pos);
    pos += 1 + l.ArtikelPreise.size() * 13;
    l.BestandIndex = QString::number(pos);
    pos += 1 + l.Artikelbestand.size() * 4;
    l.NetzartikelIndex = QString::number(pos);
    // Any starts set by the caller are replaced here, so a test that needs a broken start edits
    // the returned lines instead, as malformed_data() does.
    return AnswerLayouts::encodeArtikelInfoListe(l);
}

// Two articles in three branches, the virtual one first; "LX 100" is short in F01.
//            V09 (virtual)  F01  F02
//   OC 47         11          5    7
//   LX 100         4         -3    2
TArtikelInfoListe sample() {
    TArtikelInfoListe l;
    l.NUMMER = u"4711"_s;
    l.FILIALE = u"F02"_s;
    // The order of Filialen fixes the order of the stock records built below: for each article,
    // one record per branch, in the order V09, F01, F02.
    l.Filialen = {branch(u"V09"_s, u"2"_s), branch(u"F01"_s, u"1"_s), branch(u"F02"_s, u"1"_s)};
    // OC 47 has one net article and LX 100 none; the booking groups 10 and 20 come back in the
    // summaries.
    l.ArtikelInfo = {article(u"OC 47"_s, u"10"_s, u"1"_s), article(u"LX 100"_s, u"20"_s, u"0"_s)};
    // Three prices per article, for 1, 10 and 100 pieces; the first of each triple (12,50 and
    // 3,20) is the net price that the summaries and the info page show.
    l.ArtikelPreise = {price(u"OC 47"_s, u"12,50"_s, u"1"_s),   price(u"OC 47"_s, u"11,00"_s, u"10"_s),
                       price(u"OC 47"_s, u"10,00"_s, u"100"_s), price(u"LX 100"_s, u"3,20"_s, u"1"_s),
                       price(u"LX 100"_s, u"3,00"_s, u"10"_s),  price(u"LX 100"_s, u"2,90"_s, u"100"_s)};
    // Each row lists the available stock per branch in Filialen order, so the article-major loop
    // yields six records: 11, 5, 7, 4, -3, 2.
    const QList<std::pair<QString, QList<int>>> rows{{u"OC 47"_s, {11, 5, 7}}, {u"LX 100"_s, {4, -3, 2}}};
    for (const auto& [nummer, values] : rows) {
        for (qsizetype j = 0; j < values.size(); ++j)
            l.Artikelbestand.append(stock(nummer, l.Filialen.at(j).CODE, QString::number(values.at(j))));
    }
    // Nine strings make one net-article record, which is why the tests expect Netzartikel.size()
    // to be 9 after decoding.
    l.Netzartikel = {u"OC 47 A"_s, u"Alternative"_s, u"2"_s, u"9001"_s, u"OC 47"_s, {}, {}, {}, {}};
    return l;
}

// Only the customer branch is set; it picks KdFilBestand, which in sample() is the F02 column (7
// and 2).
ArtikelInfoInit::Context context() {
    ArtikelInfoInit::Context c;
    c.customerBranch = u"F02"_s;
    return c;
}

// One decoding with its log lines.
struct Run {
    ManualClock clock;
    Logger logger{clock};
    QStringList log;
    StringGrid grid{u"sgArtikel"_s};
    TArtikelInfoListe out;
    QList<TArtikelInfos> gesamt;
    ArtikelInfoInit::Result result;

    Run() {
        // No log file is written; memo lines are captured in log instead, for logged() to search.
        logger.setWriteLogFile(false);
        QObject::connect(&logger, &Logger::memoAppended, &logger,
                         [this](const QString& l) { log.append(l); });
    }
    // Decodes the lines into out, grid and gesamt, keeps the Result and returns the Run so checks
    // can chain. articleGrid() calls it twice on one Run and relies on init rebuilding the grid
    // each time.
    Run& init(const QStringList& lines, const ArtikelInfoInit::Context& c = context(),
              bool withStock = true) {
        // The info text "Erweiterte Suche" passed here is what the GesamtInfos log line repeats.
        result = ArtikelInfoInit::init(lines, withStock, out, grid, gesamt, c, &logger, u"Erweiterte Suche"_s,
                                       true, true);
        return *this;
    }
    // Counts captured lines that contain part as a substring, so a leading piece of a log line is
    // enough to match it.
    int logged(const QString& part) const {
        return int(std::count_if(log.begin(), log.end(), [&](const QString& l) { return l.contains(part); }));
    }
    // Joins the available stock of the decoded records, for example "11 5 7 4 0 2" when the -3 of
    // LX 100 in F01 is stored as 0.
    QString shownStock() const {
        QStringList v;
        for (const TArtikelBestand& b : out.Artikelbestand)
            v << b.Verfuegbar;
        return v.join(u' ');
    }
};

// Where a section's count line stands in an answer built by encode().
qsizetype startOf(const QStringList& lines, int section) {
    // Reads the line at index section as a number; the tests rely on the first five lines of an
    // encode() answer holding the starts of branches, articles, prices, stock and net articles, in
    // that order.
    return lines.at(section).toLongLong();
}

// The latest night-express order times by branch; nothing else is asked.
class NexTimes final : public DeliveryAddresses {
public:
    // Order times keyed by branch code; a branch missing from the hash gets an empty string from
    // value().
    QHash<QString, QString> times;
    void loadOrderDeadlines() override {}
    // Every other override is a no-op or returns an empty or false value, so the info page gets no
    // delivery data besides the times.
    OrderTimeAddress orderTimeAddress(const QString& adresse, const QString&) override { return {adresse}; }
    QString lieferzeitText(int) override { return {}; }
    void addressChoice(int, const QString&) override {}
    void pickAddress(int, const QString&, const QString&, AddressPickTarget*, int) override {}
    void dropPickTarget(const AddressPickTarget*) override {}
    QString nexBestellzeit(const QString& filiale) override { return times.value(filiale); }
    bool check_NEXfahrt(const QString&, const QDateTime&) override { return false; }
    void correctAfterBooking() override {}
    void pruefe_bestellzeit() override {}
};

// The rows of a grid below its header, cells joined by "|".
QStringList gridRows(const StringGrid& g) {
    // Row 0 is the header, so the loop starts at 1; each data row becomes one string such as
    // "Filiale F02|7|Ja".
    QStringList out;
    for (int r = 1; r < g.rowCount(); ++r)
        out.append(g.row(r).join(u'|'));
    return out;
}

} // namespace

// Each slot builds its own Run or page, so the tests share no state.
class TestArtikelInfoInit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The summaries under the rules of the branch kinds: GUELTIGE_FILIALEN
    // and the second list, virtual branches, tenant 6, negative stock. The
    // stock records keep what counts, so the info page shows the same.
    void summaries_data() {
        QTest::addColumn<QString>("gueltig");
        QTest::addColumn<QStringList>("allowed");
        QTest::addColumn<bool>("virtuell");
        QTest::addColumn<int>("tenant");
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QStringList>("kdFil");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("negativeLogged");
        // An empty second list admits nothing beyond what gueltig allows, as the "F02 not valid"
        // row shows.
        const QStringList none;
        // Totals are 11+5+7=23 and 4+0+2=6, the -3 of LX 100 in F01 counting as 0; kdFil is the
        // F02 column, 7 and 2.
        QTest::newRow("all admitted") << u""_s << none << true << 6 << QStringList{u"23"_s, u"6"_s}
                                      << QStringList{u"7"_s, u"2"_s} << u"11 5 7 4 0 2"_s << 1;
        // Only F01 is valid, so F02 drops out: 11+5=16 and 4+0=4, with F02 stock shown as 0 and
        // kdFil 0; the virtual V09 still counts.
        QTest::newRow("F02 not valid") << u"F01;"_s << none << true << 6 << QStringList{u"16"_s, u"4"_s}
                                       << QStringList{u"0"_s, u"0"_s} << u"11 5 0 4 0 0"_s << 1;
        QTest::newRow("second list admits F02")
            << u"F01;"_s << QStringList{u"F02"_s} << true << 6 << QStringList{u"23"_s, u"6"_s}
            << QStringList{u"7"_s, u"2"_s} << u"11 5 7 4 0 2"_s << 1;
        // F011 does not match F01, so F01 drops out: 11+7=18 and 4+2=6. The -3 lies in the
        // excluded F01 and is not logged.
        QTest::newRow("codes compared whole")
            << u"F011;F02;"_s << none << true << 6 << QStringList{u"18"_s, u"6"_s}
            << QStringList{u"7"_s, u"2"_s} << u"11 0 7 4 0 2"_s << 0;
        // Without virtual branches and with tenant 1, V09 drops out for both articles: 5+7=12 and
        // 0+2=2.
        QTest::newRow("no virtual branches") << u""_s << none << false << 1 << QStringList{u"12"_s, u"2"_s}
                                             << QStringList{u"7"_s, u"2"_s} << u"0 5 7 0 0 2"_s << 1;
        // With tenant 6, the V09 stock of LX 100 is kept (4+0+2=6) while that of OC 47 is still
        // zeroed (5+7=12); this row pins that difference between the two articles.
        QTest::newRow("no virtual branches, tenant 6")
            << u""_s << none << false << 6 << QStringList{u"12"_s, u"6"_s} << QStringList{u"7"_s, u"2"_s}
            << u"0 5 7 4 0 2"_s << 1;
    }
    void summaries() {
        QFETCH(QString, gueltig);
        QFETCH(QStringList, allowed);
        QFETCH(bool, virtuell);
        QFETCH(int, tenant);
        QFETCH(QStringList, totals);
        QFETCH(QStringList, kdFil);
        QFETCH(QString, shown);
        QFETCH(int, negativeLogged);
        // Every row starts from context(), so F02 stays the customer branch throughout.
        ArtikelInfoInit::Context c = context();
        c.gueltigeFilialen = gueltig;
        c.allowedBranches = allowed;
        c.virtualBranches = virtuell;
        c.tenant = tenant;
        Run run;
        run.init(encode(sample()), c);
        QCOMPARE(run.result.message, QString());
        QCOMPARE(run.result.articles, 2);
        QCOMPARE(run.gesamt.size(), 2);
        for (qsizetype a = 0; a < 2; ++a) {
            QCOMPARE(run.gesamt.at(a).Gesamtbestand, totals.at(a));
            QCOMPARE(run.gesamt.at(a).KdFilBestand, kdFil.at(a));
        }
        QCOMPARE(run.shownStock(), shown);
        // The negative record is logged with its central warehouse and branch, once when F01
        // counts and not at all otherwise.
        QCOMPARE(run.logged(u"Artikel=LX 100 Zentrale=F01 FilialCode=F01 Verfuegbar=-3"_s), negativeLogged);
    }

    // Number, booking group, net-article count and the net price of the
    // first of three prices; any other number of prices gives "0,00".
    void summaryFields_data() {
        // dropPrices removes records from the end of ArtikelPreise.
        QTest::addColumn<int>("dropPrices");
        QTest::addColumn<QStringList>("netto");
        QTest::newRow("three per article") << 0 << QStringList{u"12,50"_s, u"3,20"_s};
        // Dropping two leaves four prices. OC 47 still has its own three, yet both articles get
        // 0,00, because the count is checked against the whole list.
        QTest::newRow("two per article") << 2 << QStringList{u"0,00"_s, u"0,00"_s};
        QTest::newRow("none") << 6 << QStringList{u"0,00"_s, u"0,00"_s};
    }
    void summaryFields() {
        QFETCH(int, dropPrices);
        QFETCH(QStringList, netto);
        TArtikelInfoListe l = sample();
        l.ArtikelPreise.remove(l.ArtikelPreise.size() - dropPrices, dropPrices);
        Run run;
        run.init(encode(l));
        QCOMPARE(run.gesamt.size(), 2);
        // The expected record combines the number, the total (23), the F02 stock (7), the net
        // count, the first net price and the booking group.
        const TArtikelInfos oc{u"OC 47"_s, u"23"_s, u"7"_s, u"1"_s, netto.at(0), u"10"_s};
        const TArtikelInfos lx{u"LX 100"_s, u"6"_s, u"2"_s, u"0"_s, netto.at(1), u"20"_s};
        QCOMPARE(run.gesamt.at(0), oc);
        QCOMPARE(run.gesamt.at(1), lx);
        // Net articles are decoded whatever the prices are: one record of 9 lines.
        QCOMPARE(run.out.Netzartikel.size(), 9);
        // The summary log line carries both counts and the info text that Run::init passes.
        QCOMPARE(run.logged(u" ArtikelInfoListe.Init: GesamtInfos AnzahlArtikel=2 "
                            u"AnzahlNetzartikel=1 Info=Erweiterte Suche B1 P1 N1"_s),
                 1);
    }

    // Branch names: town corrections, the own warehouse as "[4]" + code
    // without a name, and the formatted name when DUMMYF0 is above 1. Its
    // stock still belongs to it under the code as sent.
    void branches_data() {
        QTest::addColumn<TFilialeKurz>("sent");
        QTest::addColumn<int>("tenant");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kurz");
        QTest::newRow("plain") << branch(u"F07"_s, u"1"_s, u"Hamburg"_s, u"HH"_s) << 6 << u"F07"_s
                               << u"Hamburg"_s << u"HH"_s;
        // Town names are corrected in both the name and the short name: Muenchen becomes München
        // and Koeln becomes Köln.
        QTest::newRow("town corrected") << branch(u"F07"_s, u"1"_s, u"Muenchen"_s, u"Koeln"_s) << 6
                                        << u"F07"_s << u"München"_s << u"Köln"_s;
        // FILI_ID 4 marks the own warehouse: its code gets "[4]" in front and its name is emptied,
        // even though DUMMYF0 is 2.
        QTest::newRow("own warehouse") << branch(u"L77"_s, u"4"_s, u"Lager Meier"_s, u"LM"_s, u"2"_s) << 6
                                       << u"[4]L77"_s << u""_s << u"LM"_s;
        // DUMMYF0 above 1 appends the short name, after a space for tenant 6 and in brackets for
        // tenant 4.
        QTest::newRow("formatted") << branch(u"F07"_s, u"1"_s, u"Hamburg"_s, u"Nord"_s, u"2"_s) << 6
                                   << u"F07"_s << u"Hamburg Nord"_s << u"Nord"_s;
        QTest::newRow("formatted, tenant 4") << branch(u"F07"_s, u"1"_s, u"Hamburg"_s, u"Nord"_s, u"2"_s) << 4
                                             << u"F07"_s << u"Hamburg (Nord)"_s << u"Nord"_s;
        // A short name of "-" is not appended, so the corrected name stands alone.
        QTest::newRow("formatted, dash short name")
            << branch(u"F07"_s, u"1"_s, u"Oesterreich"_s, u"-"_s, u"2"_s) << 6 << u"F07"_s << u"Österreich"_s
            << u"-"_s;
        QTest::newRow("DUMMYF0 1 not formatted") << branch(u"F07"_s, u"1"_s, u"Hamburg"_s, u"Nord"_s, u"1"_s)
                                                 << 6 << u"F07"_s << u"Hamburg"_s << u"Nord"_s;
    }
    void branches() {
        QFETCH(TFilialeKurz, sent);
        QFETCH(int, tenant);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, kurz);
        TArtikelInfoListe l;
        l.Filialen = {sent};
        l.ArtikelInfo = {article(u"OC 47"_s, u"10"_s, u"0"_s)};
        // The stock and customerBranch both use the code as sent, so KdFilBestand 6 shows the
        // stock is still matched when the shown code becomes "[4]L77".
        l.Artikelbestand = {stock(u"OC 47"_s, sent.CODE, u"6"_s)};
        ArtikelInfoInit::Context c = context();
        c.tenant = tenant;
        c.customerBranch = sent.CODE;
        Run run;
        run.init(encode(l), c);
        QCOMPARE(run.result.message, QString());
        QCOMPARE(run.out.Filialen.size(), 1);
        QCOMPARE(run.out.Filialen.at(0).CODE, code);
        QCOMPARE(run.out.Filialen.at(0).BEZEICHNUNG, name);
        QCOMPARE(run.out.Filialen.at(0).KURZNAME, kurz);
        QCOMPARE(run.gesamt.size(), 1);
        QCOMPARE(run.gesamt.at(0).Gesamtbestand, u"6"_s);
        QCOMPARE(run.gesamt.at(0).KdFilBestand, u"6"_s);
    }

    // sgArtikel: the 66 columns, 27 article fields then the M, K and P
    // price blocks; column 14 and everything from 18 on hidden.
    void articleGrid() {
        Run run;
        // The grid is seeded with a foreign header and five rows, to show that init replaces both.
        run.grid.setHeaders({u"alt"_s});
        run.grid.setRowCount(5);
        run.init(encode(sample()));
        QCOMPARE(run.grid.headers().join(u';'),
                 u"NUMMER;TECDOC;Einspeis;Bezeichnung;Bez2;KurzBez;NummerKurz;Buchgruppe;Einheit;PE;Karton;"
                 u"Palette;TE;TE-FIX;Altteilsteuer;Tauschwert;VK-Preis;Gesperrt;SERIALID;ARTI-ID;NumNetz;"
                 u"NetzIdx;A0;A1;A2;A3;A4;MArtikelnummer;MNettopreis;MNettobetrag;MBruttobetrag;MBruttopreis;"
                 u"MRabattbetrag;MRabatt%;MNatRabMenge;MPreisart;MStückpreis;MPE;MMenge;MInfo;KArtikelnummer;"
                 u"KNettopreis;KNettobetrag;KBruttobetrag;KBruttopreis;KRabattbetrag;KRabatt%;KNatRabMenge;"
                 u"KPreisart;KStückpreis;KPE;KMenge;KInfo;PArtikelnummer;PNettopreis;PNettobetrag;"
                 u"PBruttobetrag;PBruttopreis;PRabattbetrag;PRabatt%;PNatRabMenge;PPreisart;PStückpreis;PPE;"
                 u"PMenge;PInfo"_s);
        // 66 = 27 article fields + 3 price blocks × 13 fields.
        QCOMPARE(run.grid.columnCount(), 66);
        for (int c = 0; c < 66; ++c)
            QVERIFY2(run.grid.isColumnHidden(c) == (c == 14 || c >= 18), qPrintable(run.grid.header(c)));
        // One header row plus one row per article: row 1 is OC 47 and row 2 is LX 100.
        QCOMPARE(run.grid.rowCount(), 3);
        QCOMPARE(run.grid.value(u"NUMMER"_s, 2), u"LX 100"_s);
        QCOMPARE(run.grid.value(u"TECDOC"_s, 2), u"TD-LX 100"_s);
        QCOMPARE(run.grid.value(u"Buchgruppe"_s, 1), u"10"_s);
        QCOMPARE(run.grid.value(u"SERIALID"_s, 1), u"S-OC 47"_s);
        QCOMPARE(run.grid.value(u"NumNetz"_s, 1), u"1"_s);
        // Prices 3 to 5 of ArtikelPreise belong to LX 100 and fill its M, K and P blocks in order:
        // 3,20, 3,00 and 2,90.
        QCOMPARE(run.grid.value(u"MNettopreis"_s, 2), u"3,20"_s);
        QCOMPARE(run.grid.value(u"KNettopreis"_s, 2), u"3,00"_s);
        QCOMPARE(run.grid.value(u"PNettopreis"_s, 2), u"2,90"_s);
        QCOMPARE(run.grid.value(u"PMenge"_s, 1), u"100"_s);

        // Without three prices per article the blocks stay empty.
        TArtikelInfoListe l = sample();
        // Five prices for two articles are not three each, so no article gets price blocks, not
        // even OC 47 with its three intact.
        l.ArtikelPreise.removeLast();
        run.init(encode(l));
        // The same Run is reused and the row count stays 3, so the grid is rebuilt rather than
        // appended to.
        QCOMPARE(run.grid.rowCount(), 3);
        QCOMPARE(run.grid.value(u"NUMMER"_s, 1), u"OC 47"_s);
        QCOMPARE(run.grid.value(u"MNettopreis"_s, 1), QString());
        QCOMPARE(run.grid.value(u"PArtikelnummer"_s, 2), QString());
    }

    // A stock count that is not articles times branches is reported and
    // makes no summaries; the articles stay decoded.
    void stockCountMismatch_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("message");
        // Five records are no multiple of three branches.
        QTest::newRow("one short") << 5
                                   << u" Bestandanzahl muss ein vielfaches von Filialzahl sein.\r\n "
                                      u"Bestandanzahl=5 | Filialzahl=3\r\n AnzahlArtikel= 2 * 3 = 6"_s;
        // Three records are a multiple of three, but still not 2 articles × 3 branches; the check
        // demands the exact product even though the message speaks of a multiple.
        QTest::newRow("one group only") << 3
                                        << u" Bestandanzahl muss ein vielfaches von Filialzahl sein.\r\n "
                                           u"Bestandanzahl=3 | Filialzahl=3\r\n AnzahlArtikel= 2 * 3 = 6"_s;
    }
    void stockCountMismatch() {
        QFETCH(int, records);
        QFETCH(QString, message);
        TArtikelInfoListe l = sample();
        // resize keeps the first records and drops the rest.
        l.Artikelbestand.resize(records);
        Run run;
        run.init(encode(l));
        QCOMPARE(run.result.message, message);
        QCOMPARE(run.result.articles, 2);
        // No summaries are made, but the articles, the grid rows and the net articles remain.
        QVERIFY(run.gesamt.isEmpty());
        QCOMPARE(run.grid.rowCount(), 3);
        QCOMPARE(run.out.Netzartikel.size(), 9);
    }

    // Broken answers end with a message (and the log line of the Part);
    // what was decoded before the break stays.
    void malformed_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("withStock");
        QTest::addColumn<int>("articles");
        QTest::addColumn<int>("summaries");
        QTest::addColumn<int>("netLines");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");

        // Every row below edits one line of this valid answer.
        const QStringList good = encode(sample());
        const auto with = [&](int index, const QString& text) {
            QStringList l = good;
            l[index] = text;
            return l;
        };
        // Indices of each section's count line, taken from the encoded starts.
        const qsizetype filialen = startOf(good, 0);
        const qsizetype artikel = startOf(good, 1);
        const qsizetype preise = startOf(good, 2);
        const qsizetype bestand = startOf(good, 3);
        const qsizetype netz = startOf(good, 4);
        // One past the last line: a start that points beyond the answer.
        const QString past = QString::number(good.size());
        const QString gesamt = u"Exception Gesamtliste"_s;
        const QString netzEx = u"Exception NetzArtikel"_s;

        // Empty and cut heads fail before any section is read; the Gesamtliste exception line is
        // logged.
        QTest::newRow("empty") << QStringList() << true << 0 << 0 << 0 << u"unvollständig"_s << gesamt;
        QTest::newRow("head cut") << good.mid(0, 16) << true << 0 << 0 << 0 << u"unvollständig"_s << gesamt;
        QTest::newRow("branch start past the end")
            << with(0, past) << true << 0 << 0 << 0 << u"Abschnitt Filialen"_s << gesamt;
        // A start of 3 points into the head itself and is rejected just like a start past the end
        // or a negative one.
        QTest::newRow("branch start in the head")
            << with(0, u"3"_s) << true << 0 << 0 << 0 << u"Abschnitt Filialen"_s << gesamt;
        QTest::newRow("branch start negative")
            << with(0, u"-1"_s) << true << 0 << 0 << 0 << u"Abschnitt Filialen"_s << gesamt;
        QTest::newRow("branch start no number")
            << with(0, u"x"_s) << true << 0 << 0 << 0 << u"Abschnitt Filialen"_s << gesamt;
        QTest::newRow("branch count negative")
            << with(filialen, u"-3"_s) << true << 0 << 0 << 0
            << u"Abschnitt Filialen hat keine gültige Anzahl (\"-3\")"_s << gesamt;
        // A failing price section leaves no articles either, although the article section itself
        // is intact.
        QTest::newRow("price count no number")
            << with(preise, u"sechs"_s) << true << 0 << 0 << 0 << u"Abschnitt Preise hat keine"_s << gesamt;
        // The largest 64-bit count must be rejected rather than wrapped around when multiplied by
        // 13 fields.
        QTest::newRow("price count huge")
            << with(preise, u"9223372036854775807"_s) << true << 0 << 0 << 0 << u"passen nicht"_s << gesamt;
        QTest::newRow("article count too large")
            << with(artikel, u"1000000"_s) << true << 0 << 0 << 0 << u"passen nicht"_s << gesamt;
        // A broken stock section keeps both articles but makes no summaries.
        QTest::newRow("stock start past the end")
            << with(3, past) << true << 2 << 0 << 0 << u"Abschnitt Bestand"_s << gesamt;
        QTest::newRow("stock count too large")
            << with(bestand, u"20"_s) << true << 2 << 0 << 0 << u"passen nicht"_s << gesamt;
        // The cut keeps the stock count line and only 9 of the 24 lines it announces.
        QTest::newRow("cut in the stock")
            << good.mid(0, bestand + 10) << true << 2 << 0 << 0 << u"passen nicht"_s << gesamt;
        // Without stock asked for, the broken stock start is never read: there is no message and
        // no summaries, and the net articles are still decoded.
        QTest::newRow("stock not asked") << with(3, past) << false << 2 << 0 << 9 << u""_s << u""_s;
        // A net start of 0 means there is no net section: no message, and the summaries are kept.
        QTest::newRow("net start 0") << with(4, u"0"_s) << true << 2 << 2 << 0 << u""_s << u""_s;
        // Net-article failures log their own exception line and keep the summaries.
        QTest::newRow("net start past the end")
            << with(4, past) << true << 2 << 2 << 0 << u"Abschnitt Netzartikel"_s << netzEx;
        QTest::newRow("net count too large")
            << with(netz, u"10"_s) << true << 2 << 2 << 0 << u"passen nicht"_s << netzEx;
        // The count line becomes 11 and two lines are appended, so 11 lines follow it. 11 is no
        // multiple of 9, and 9 lines are kept.
        QTest::newRow("net lines no multiple of 9")
            << good.mid(0, netz) + QStringList{u"11"_s} + good.mid(netz + 1) + QStringList{u"a"_s, u"b"_s}
            << true << 2 << 2 << 9 << u"kein Vielfaches von 9"_s << netzEx;
    }
    void malformed() {
        QFETCH(QStringList, lines);
        QFETCH(bool, withStock);
        QFETCH(int, articles);
        QFETCH(int, summaries);
        QFETCH(int, netLines);
        QFETCH(QString, message);
        QFETCH(QString, logged);
        Run run;
        run.init(lines, context(), withStock);
        // An empty expected message demands no message at all; otherwise a fragment of the message
        // is enough.
        QVERIFY2(message.isEmpty() ? run.result.message.isEmpty() : run.result.message.contains(message),
                 qPrintable(run.result.message));
        QCOMPARE(run.result.articles, articles);
        QCOMPARE(run.out.ArtikelInfo.size(), articles);
        // The grid always has its header row plus one row per kept article.
        QCOMPARE(run.grid.rowCount(), articles + 1);
        QCOMPARE(run.gesamt.size(), summaries);
        QCOMPARE(run.out.Netzartikel.size(), netLines);
        // The failure line spells init in lower case, while the summary line spells it Init.
        if (!logged.isEmpty())
            QCOMPARE(run.logged(u"ArtikelInfoListe.init: "_s + logged), 1);
        // The GesamtInfos line is written exactly once, whether the answer failed or not.
        QCOMPARE(run.logged(u"ArtikelInfoListe.Init: GesamtInfos"_s), 1);
    }

    // Every prefix of an answer, and every line of it replaced by a count
    // that is out of reach, decodes without reading past the end.
    void everyCutAndEveryLineIsSafe() {
        const QStringList good = encode(sample());
        // n runs up to the full length, so the last pass decodes the whole answer.
        for (qsizetype n = 0; n <= good.size(); ++n) {
            Run run;
            run.init(good.mid(0, n));
            QVERIFY(run.out.ArtikelInfo.size() <= 2);
            // Any shorter prefix either reports a message or yields no summaries.
            QVERIFY(n == good.size() || !run.result.message.isEmpty() || run.gesamt.isEmpty());
        }
        for (qsizetype i = 0; i < good.size(); ++i) {
            // Each line is replaced in turn with a negative, a huge and a zero value; every run
            // must end with at most the two real summaries.
            for (const QString& bad : {u"-1"_s, u"99999"_s, u"0"_s}) {
                QStringList lines = good;
                lines[i] = bad;
                Run run;
                run.init(lines);
                QVERIFY(run.gesamt.size() <= 2);
            }
        }
    }

    // The info page of a decoded article: the information list, the
    // branches with stock and "Gesamt", the net articles by type name.
    void infoPage_data() {
        QTest::addColumn<int>("article");
        QTest::addColumn<int>("tenant");
        QTest::addColumn<QStringList>("branches");
        QTest::addColumn<QStringList>("net");
        QTest::addColumn<bool>("nexHidden");
        // Net-article type 2 is shown by its name, taken from Netztyp.
        const QString typ2 = Netztyp::name(2);
        // V09 is named by the customer's list, F01 offers night express
        // until 18:30, F02 parcel service without a listed time.
        QTest::newRow("first article")
            << 0 << 6
            << QStringList{u"Lager Nord|11|Nein"_s, u"Filiale F01 HH|5|bis 18:30 Uhr"_s,
                           u"Filiale F02|7|Ja"_s, u"Gesamt|23|"_s}
            << QStringList{u"OC 47 A|Alternative|"_s + typ2 + u"|9001|OC 47||||"_s} << false;
        // Negative stock is no stock; no net articles.
        QTest::newRow("second article")
            << 1 << 6 << QStringList{u"Lager Nord|4|Nein"_s, u"Filiale F02|2|Ja"_s, u"Gesamt|6|"_s}
            << QStringList{} << false;
        // Tenant 1 lists the same branches but hides the night-express column.
        QTest::newRow("tenant 1") << 1 << 1
                                  << QStringList{u"Lager Nord|4|Nein"_s, u"Filiale F02|2|Ja"_s,
                                                 u"Gesamt|6|"_s}
                                  << QStringList{} << true;
    }
    void infoPage() {
        QFETCH(int, article);
        QFETCH(int, tenant);
        TArtikelInfoListe l = sample();
        // F01 gets a short name and night express, and F02 parcel service. The last column then
        // reads "bis 18:30 Uhr" for F01 and "Ja" for F02, while V09, which has neither, reads
        // "Nein".
        l.Filialen[1].KURZNAME = u"HH"_s;
        l.Filialen[1].NACHTEXPRESS = u"1"_s;
        l.Filialen[2].PAKETDIENST = u"1"_s;
        // The supplier code MAH is resolved through the sgEinspeiser grid set up below.
        l.ArtikelInfo[0].EINSPEISERCODE = u"MAH"_s;
        NexTimes nex;
        nex.times.insert(u"F01"_s, u"18:30"_s);
        StringGrid einspeiser(u"sgEinspeiser"_s);
        einspeiser.setHeaders({u"Code"_s, u"Name"_s, u"Kurz"_s});
        einspeiser.setDataRows({{u"MAH"_s, u"Mahle"_s, u"MA"_s}});
        ArtikelInfoSeite::Inputs in;
        in.suppliers = SupplierNames(&einspeiser);
        in.addresses = &nex;
        in.stock.tenant = tenant;
        // The customer's branch list names V09 "Lager Nord", and the stock grid shows that name
        // instead of the one sent.
        TFilialeKurz2 nord;
        nord.CODE = u"V09"_s;
        nord.BEZEICHNUNG = u"Lager Nord"_s;
        in.stock.branches = {nord};

        ArtikelInfoSeite seite;
        seite.fill(l, article, in);
        const TArtikelInfoExtended& x = l.ArtikelInfo.at(article);
        QCOMPARE(seite.nummer(), x.NUMMER);
        QCOMPARE(seite.buttonText(), u"Artikel: "_s + x.NUMMER);
        QCOMPARE(seite.rows().value(0).value, x.NUMMER);
        // Article i's net price is the first of its three prices, at index 3·i, shown with " €"
        // appended.
        const QString netto = l.ArtikelPreise.at(article * 3).NETTOPREIS + u" €"_s;
        bool priced = false;
        for (const ArticleInfoRow& r : seite.rows())
            priced = priced || (r.caption == u"Nettopreis" && r.value == netto);
        QVERIFY(priced);
        // For the second article, F01 is left out because -3 is no stock; "Gesamt" sums the shown
        // values, so 23 and 6.
        QTEST(gridRows(seite.filialbestand()), "branches");
        QTEST(gridRows(seite.netzartikel()), "net");
        QTEST(seite.nexColumnHidden(), "nexHidden");
        QCOMPARE(seite.filialbestand().headers(), u"Filiale;verfügbar;Nachtexpress"_s.split(u';'));
        QCOMPARE(seite.netzartikel().headers(),
                 u"Netzartikel;Hinweis;Typ;ARTN_ID;D0;D1;D2;D3;D4"_s.split(u';'));

        // After clear() the page is empty and both grids keep only their header row.
        seite.clear();
        QVERIFY(seite.empty());
        QVERIFY(seite.rows().isEmpty());
        QCOMPARE(seite.filialbestand().rowCount(), 1);
        QCOMPARE(seite.netzartikel().rowCount(), 1);
    }

    // The supplier with its code; an unlisted one by its code alone.
    void infoPageSupplier_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        // A listed code shows its name, or its short name when the name is empty, followed by the
        // code in brackets; a null code gives a null string.
        QTest::newRow("listed") << u"MAH"_s << u"Mahle [MAH]"_s;
        QTest::newRow("short name") << u"BOS"_s << u"BO [BOS]"_s;
        QTest::newRow("not listed") << u"XXX"_s << u"[XXX]"_s;
        QTest::newRow("none") << QString() << QString();
    }
    void infoPageSupplier() {
        QFETCH(QString, code);
        StringGrid einspeiser(u"sgEinspeiser"_s);
        einspeiser.setHeaders({u"Code"_s, u"Name"_s, u"Kurz"_s});
        einspeiser.setDataRows({{u"MAH"_s, u"Mahle"_s, u"MA"_s}, {u"BOS"_s, QString(), u"BO"_s}});
        QTEST(ArtikelInfoSeite::supplierText(SupplierNames(&einspeiser), code), "shown");
    }

    // Net-article positions from the answer are not trusted: a start or a
    // count past the section gives what fits, and nothing for garbage.
    void infoPageNetPositions_data() {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("records");
        // The net articles hold one record; a count of 5 still yields that one, and a start of 9
        // lies past it.
        QTest::newRow("as sent") << u"0"_s << u"1"_s << 1;
        QTest::newRow("count too high") << u"0"_s << u"5"_s << 1;
        QTest::newRow("start past the end") << u"9"_s << u"1"_s << 0;
        QTest::newRow("negative start") << u"-9"_s << u"1"_s << 0;
        QTest::newRow("no number") << u"x"_s << u"1"_s << 0;
    }
    void infoPageNetPositions() {
        QFETCH(QString, index);
        QFETCH(QString, count);
        TArtikelInfoListe l = sample();
        l.ArtikelInfo[0].NetzartikelIndex = index;
        l.ArtikelInfo[0].NumNetzartikel = count;
        // netRecords checks the article's start and count against Netzartikel itself.
        QTEST(int(ArtikelInfoSeite::netRecords(l, l.ArtikelInfo.at(0)).size()), "records");
        ArtikelInfoSeite seite;
        // fill with default Inputs must show exactly the records netRecords returns, one grid row
        // each below the header.
        seite.fill(l, 0, {});
        QCOMPARE(seite.netzartikel().rowCount() - 1,
                 ArtikelInfoSeite::netRecords(l, l.ArtikelInfo.at(0)).size());
    }
};

QTEST_GUILESS_MAIN(TestArtikelInfoInit)
#include "tst_artikelinfoinit.moc"
