/*
 * Tests of the client's price rules, split into two kinds: table-driven checks of the static
 * Preise functions (price factors, graduated-price text and hint, deposit notices, the deposit
 * summary of an import), and checks of the price service as ClientRig builds it against the SOAP
 * server. Server requests are counted by their code in the server's request log, and code 112
 * shows whether graduated prices were asked of the server or taken from the cache. Options, CONFIG
 * rows and article values changed on the server for one test are reset right after the rig opens,
 * or before the checks, so a failing check cannot carry them into later tests.
 */
#include "articles/preise.h"
#include "clientrig.h"
#include "services/priceservice.h"
#include "services/vkklcolumns.h"

#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One graduated-price step as the server sends it: 14 lines.
QStringList step(const QString& menge, const QString& netto, const QString& betrag,
                 const QString& info = {}) {
    // The 14 lines per step: netto at positions 2 and 10, the total at 3, the quantity at 12 and
    // the info at 13; the rest are fixed values.
    return {u"A1"_s, netto,  betrag, u"0"_s, u"0"_s, u"0"_s, u"0"_s,
            u"0"_s,  u"N"_s, netto,  u"1"_s, menge,  info,   u"1"_s};
}

// Builds the option list in the given order, one TBenutzerOption per pair.
TBenutzerOptions options(const QList<std::pair<QString, QString>>& pairs) {
    TBenutzerOptions out;
    for (const auto& [key, value] : pairs)
        out.append(TBenutzerOption{key, value});
    return out;
}

} // namespace

// Prices as the customer sees them: the factor rule, graduated prices with
// their cache, and the deposit notices; the rules as tables, the service as
// the composition root builds it against qtx-server.
class TestPreise : public QObject {
    Q_OBJECT
private:
    SoapServerProcess m_server;

    // Counts the requests with this code in the server's request log; tests compare the count
    // before and after a call.
    int requestCount(const QString& code) const {
        return int(ClientRig::serverRequests(m_server, code).size());
    }
    QString sql(const QString& statement, const QStringList& binds = {}) const {
        return ClientRig::serverSql(m_server, statement, binds);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(m_server.start({u"--request-log"_s, m_server.directory() + u"/requests.log"_s}),
                 qPrintable(m_server.error()));
    }

    // Traced: 0,8 below 1 is a share of the retail price, 100 × 0,8 = 80; 1,25 scales the price,
    // 60 × 1,25 = 75; a default below 1 is ignored; 1.1 with a point gives 66; without a retail
    // price the share falls back to the price, 60 × 0,8 = 48.
    void preisMitFaktor_data() {
        QTest::addColumn<QString>("options");
        QTest::addColumn<bool>("apply");
        QTest::addColumn<QString>("preis");
        QTest::addColumn<QString>("vk");
        QTest::addColumn<QString>("shown");
        // Options as "key=value;..."; the article's booking group is "BG1".
        QTest::newRow("group factor below 1 is a share of the retail price")
            << u"_M_PREISFAKTOR_BGR_BG1=0,8"_s << true << u"60,00"_s << u"100,00"_s << u"80,00"_s;
        QTest::newRow("group factor above 1")
            << u"_M_PREISFAKTOR_BGR_BG1=1,25"_s << true << u"60,00"_s << u"100,00"_s << u"75,00"_s;
        QTest::newRow("default below 1 is ignored")
            << u"_M_PREISFAKTOR=0,9"_s << true << u"60,00"_s << u"100,00"_s << u"60,00"_s;
        QTest::newRow("default with a point")
            << u"_M_PREISFAKTOR=1.1"_s << true << u"60,00"_s << u"100,00"_s << u"66,00"_s;
        // The default of 2 would give 120, so 75 shows that the group's factor was taken.
        QTest::newRow("the group's factor wins over the default")
            << u"_M_PREISFAKTOR=2;_M_PREISFAKTOR_BGR_BG1=1,25"_s << true << u"60,00"_s << u"0"_s
            << u"75,00"_s;
        QTest::newRow("another group's factor")
            << u"_M_PREISFAKTOR_BGR_BG2=1,25"_s << true << u"60,00"_s << u"100,00"_s << u"60,00"_s;
        QTest::newRow("share without a retail price")
            << u"_M_PREISFAKTOR_BGR_BG1=0,8"_s << true << u"60,00"_s << u"0,00"_s << u"48,00"_s;
        // With apply false the price is shown unchanged whatever the factor.
        QTest::newRow("price mode of the server")
            << u"_M_PREISFAKTOR_BGR_BG1=1,25"_s << false << u"60,00"_s << u"100,00"_s << u"60,00"_s;
        QTest::newRow("unreadable factor keeps 1")
            << u"_M_PREISFAKTOR_BGR_BG1=viel"_s << true << u"60,00"_s << u"100,00"_s << u"60,00"_s;
        // An unreadable price is shown as 0,00.
        QTest::newRow("unreadable price") << QString() << true << u"n/a"_s << u"100,00"_s << u"0,00"_s;
    }
    void preisMitFaktor() {
        QFETCH(QString, options);
        QFETCH(bool, apply);
        QFETCH(QString, preis);
        QFETCH(QString, vk);
        QList<std::pair<QString, QString>> pairs;
        // "key=value;..." is split on ';', and each part is split at its first '='.
        for (const QString& o : options.split(u';', Qt::SkipEmptyParts))
            pairs.append({o.section(u'=', 0, 0), o.section(u'=', 1)});
        // The apply flag is carried into the factors, and f.anwenden is what PreisMitFaktor
        // receives.
        const Preise::Faktoren f = Preise::faktorenAus(::options(pairs), apply);
        QTEST(Preise::PreisMitFaktor(preis, preis, vk, f.anwenden, u"BG1"_s, f), "shown");
    }

    void staffelText_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        // The first line is the step count and 14 lines follow per step; quantities are
        // right-aligned to three places and amounts to five with two decimals and a comma, and
        // each step ends with '|'.
        QTest::newRow("one step") << (QStringList{u"1"_s} + step(u"1"_s, u"10,5"_s, u"10,5"_s))
                                  << u"N ab   1 Stck. netto 10,50 €  Gesamt 10,50 € |"_s;
        // The text opens with "J " when the count is above 1 and with "N " otherwise, and a step's
        // info follows its total.
        QTest::newRow("two steps")
            << (QStringList{u"2"_s} + step(u"1"_s, u"10"_s, u"10"_s) +
                step(u"10"_s, u"9"_s, u"90"_s, u"Staffel"_s))
            << u"J ab   1 Stck. netto 10,00 €  Gesamt 10,00 € |ab  10 Stck. netto  9,00 €  "
               "Gesamt 90,00 € Staffel|"_s;
        QTest::newRow("unreadable amount stays as sent")
            << (QStringList{u"1"_s} + step(u"1"_s, u"?"_s, u"5"_s))
            << u"N ab   1 Stck. netto     ? €  Gesamt  5,00 € |"_s;
        // A count of 3 with lines for one step still opens with "J", but only the step that is
        // present is written.
        QTest::newRow("count beyond the lines") << (QStringList{u"3"_s} + step(u"1"_s, u"1"_s, u"1"_s))
                                                << u"J ab   1 Stck. netto  1,00 €  Gesamt  1,00 € |"_s;
        // A missing or unreadable count gives just "N ".
        QTest::newRow("no count") << QStringList{u"x"_s} << u"N "_s;
        QTest::newRow("empty") << QStringList() << u"N "_s;
    }
    void staffelText() {
        QFETCH(QStringList, lines);
        QTEST(Preise::staffelText(lines, nullptr), "text");
    }

    void staffelHinweis_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        // After "J" the two-character prefix is dropped and each '|' becomes a CRLF under the
        // heading.
        QTest::newRow("steps") << u"J ab   1 Stck.|ab  10 Stck.|"_s
                               << u"Staffelpreise:\r\nab   1 Stck.\r\nab  10 Stck.\r\n"_s;
        QTest::newRow("one step") << u"N ab   1 Stck.|"_s << u"Keine Staffelpreise verfügbar"_s;
        // "N" and the "?" of an unasked article both give the same "no graduated prices" text.
        QTest::newRow("not asked") << u"?"_s << u"Keine Staffelpreise verfügbar"_s;
    }
    void staffelHinweis() {
        QFETCH(QString, text);
        QTEST(Preise::staffelHinweis(text), "hint");
    }

    void tauschwertHinweis_data() {
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("steuer");
        QTest::addColumn<QString>("text");
        // A value of 12,50 with tax 0 names the deposit and says no tax is charged; the other row
        // has no deposit and says the tax is charged extra.
        QTest::newRow("deposit")
            << u"12,50"_s << u"0"_s
            << u"Bitte beachten:\r\n\r\nArtikel \"A1\" hat einen Altteilwert (Pfand) von 12,50 €\r\n"
               "\r\nEs wird keine Altteilsteuer berechnet."_s;
        QTest::newRow("tax only")
            << u"0"_s << u"1"_s
            << u"Bitte beachten:\r\n\r\nArtikel \"A1\" hat keinen Altteilwert (kein Pfand).\r\n"
               "\r\nAltteilsteuer wird zusätzlich berechnet !"_s;
        // A value as small as 0,0005 counts as none; with no tax there is no notice at all, which
        // is also what an unreadable value gives.
        QTest::newRow("tiny value, no tax") << u"0,0005"_s << u"0"_s << QString();
        QTest::newRow("unreadable value") << u"viel"_s << u"0"_s << QString();
    }
    void tauschwertHinweis() {
        QFETCH(QString, wert);
        QFETCH(QString, steuer);
        TArtikelInfo a;
        a.NUMMER = u"A1"_s;
        a.TAUSCHWERT = wert;
        a.ALTTEILSTEUER = steuer;
        QTEST(Preise::tauschwertHinweis(a), "text");
    }

    void tauschwertImport_data() {
        QTest::addColumn<int>("withValue");
        QTest::addColumn<int>("without");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("more");
        // 11 articles with a value give a header with 11, ten detail lines and the closing line
        // for the rest; ten fit without it.
        QTest::newRow("eleven") << 11 << 2 << 10 << true;
        QTest::newRow("ten") << 10 << 0 << 10 << false;
        QTest::newRow("three among others") << 3 << 5 << 3 << false;
        QTest::newRow("none") << 0 << 4 << 0 << false;
    }
    void tauschwertImport() {
        QFETCH(int, withValue);
        QFETCH(int, without);
        QFETCH(int, lines);
        QFETCH(bool, more);
        // Articles with a value among some whose value is too small to count.
        QList<std::pair<QString, QString>> imported;
        // Interleaves articles with a value (A…) and articles whose value is too small to count
        // (B…), so the counting must skip the B entries.
        for (int i = 0; i < std::max(withValue, without); ++i) {
            if (i < withValue)
                imported.append({u"A%1"_s.arg(i), u"7,5"_s});
            if (i < without)
                imported.append({u"B%1"_s.arg(i), u"0,0005"_s});
        }
        // With no article carrying a value the text is empty.
        const QString text = Preise::tauschwertText(imported);
        if (withValue == 0) {
            QVERIFY(text.isEmpty());
            return;
        }
        QVERIFY2(text.startsWith(QString::number(withValue) + u" Artikel mit Tauschwert:\r\n"_s),
                 qPrintable(text));
        QCOMPARE(int(text.count(u"hat Tauschwert von"_s)), lines);
        QCOMPARE(text.endsWith(u"\r\nund weitere Artikel mit Tauschwert."_s), more);
    }

    // The price service as the composition root builds it: the first
    // request for an article's graduated prices goes to the server, the
    // second is answered from the run's cache.
    void graduatedPricesCached() {
        ClientRig s(m_server, false);
        // Graduated prices are a service of tenant 1.
        s.platform.product = u"QTX_MANDANT1"_s;
        QVERIFY(s.openShop());
        const QString nummer = s.articles(u"FT"_s).value(0);
        QVERIFY(!nummer.isEmpty());
        PriceService& prices = *s.client->services().prices;
        const int before = requestCount(u"112"_s);
        // The first call asks the server: exactly one more request with code 112.
        const QString first = prices.graduatedPrices(nummer);
        QVERIFY2(first.startsWith(u"J "_s) || first.startsWith(u"N "_s), qPrintable(first));
        QCOMPARE(requestCount(u"112"_s), before + 1);
        // The second call gives the same text without a new request, so it came from the cache.
        QCOMPARE(prices.graduatedPrices(nummer), first);
        QCOMPARE(requestCount(u"112"_s), before + 1);
        // The hint is built from the cached text by the same rule as staffelHinweis.
        QCOMPARE(prices.graduatedPricesHint(nummer), Preise::staffelHinweis(first));
    }

    // Outside tenant 1 nothing is asked and the cell shows "?".
    void graduatedPricesOtherTenant() {
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        const QString nummer = s.articles(u"FT"_s).value(0);
        const int before = requestCount(u"112"_s);
        // Outside tenant 1 the service answers "?" without asking the server.
        QCOMPARE(s.client->services().prices->graduatedPrices(nummer), u"?"_s);
        QCOMPARE(requestCount(u"112"_s), before);
    }

    // With a price mode that leaves the factors to the client, the draft
    // grid shows the net price scaled by the article's booking-group factor.
    void factorInTheGrid_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("factor");
        QTest::newRow("client applies") << u"PREIS_CLIENT"_s << 1.25;
        QTest::newRow("server's final prices") << u"PREIS_ORACLE"_s << 1.25;
    }
    void factorInTheGrid() {
        QFETCH(QString, mode);
        // A probe rig enters the article only to learn its booking group and net price from the
        // server's line; the draft is cleared again before the real rig opens.
        QVERIFY(ClientRig::clearDraft(m_server));
        // The price mode is set before either rig opens and deleted right after the second rig has
        // opened.
        sql(u"INSERT OR REPLACE INTO CONFIG (KEY, VALUE) VALUES ('PREISMODUS', ?)"_s, {mode});
        ClientRig probe(m_server, false);
        QVERIFY(probe.openShop());
        const QString nummer = probe.articles(u"FT"_s).value(0);
        QVERIFY(!nummer.isEmpty());
        QVERIFY(probe.enterArticle(1, nummer));
        const QString group = probe.serverLine(1).BUCH_GR.trimmed();
        const QString netto = probe.serverLine(1).NETTOPREIS.trimmed();
        QVERIFY(ClientRig::clearDraft(m_server));
        // A factor of 1,25 for just that booking group, which scales the net price by the table's
        // rule.
        QVERIFY(ClientRig::setOption(m_server, u"_M_PREISFAKTOR_BGR_"_s + group, u"1,25"_s));
        ClientRig s(m_server, false);
        const bool opened = s.openShop();
        ClientRig::clearOption(m_server, u"_M_PREISFAKTOR_BGR_"_s + group);
        sql(u"DELETE FROM CONFIG WHERE KEY = 'PREISMODUS'"_s);
        QVERIFY(opened);
        QVERIFY(s.enterArticle(1, nummer));
        // The grid always scales, whatever the mode; the information panel follows the mode.
        QCOMPARE(s.shown(VkklColumns::Nettopreis, 1),
                 Preise::PreisMitFaktor(
                     netto, netto, QString(), true, group,
                     Preise::faktorenAus(::options({{u"_M_PREISFAKTOR_BGR_"_s + group, u"1,25"_s}}), true)));
        const QString panel = s.client->services().prices->formatPrice(netto, QString(), group);
        // Only in the server's final-price mode does the information panel show the net price
        // unchanged.
        QCOMPARE(panel == netto, mode == u"PREIS_ORACLE");
    }

    // The deposit notice when an article with a deposit is taken from the quick search.
    void depositNoticeOnEntry_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("shown");
        QTest::newRow("on") << u"ON"_s << true;
        QTest::newRow("off") << u"OFF"_s << false;
    }
    void depositNoticeOnEntry() {
        QFETCH(QString, option);
        QFETCH(bool, shown);
        QVERIFY(ClientRig::clearDraft(m_server));
        QString nummer;
        {
            ClientRig probe(m_server, false);
            QVERIFY(probe.start() && probe.login());
            nummer = probe.articles(u"LUFTFILTER"_s).value(0);
        }
        QVERIFY(!nummer.isEmpty());
        // The old value is kept so the article can be put back after the entry.
        const QString before = sql(u"SELECT TAUSCHWERT FROM ARTIKEL WHERE NUMMER = ?"_s, {nummer});
        // A deposit of 12,50 with the tax flag set, so that the notice has both of its parts.
        sql(u"UPDATE ARTIKEL SET TAUSCHWERT = '12,50', ALTTEILSTEUER = '1' WHERE NUMMER = ?"_s, {nummer});
        QVERIFY(ClientRig::setOption(m_server, u"TAUSCHWERT_ZEIGEN_BEI_EINGABE"_s, option));
        ClientRig s(m_server, false);
        const bool opened = s.openShop();
        ClientRig::clearOption(m_server, u"TAUSCHWERT_ZEIGEN_BEI_EINGABE"_s);
        QVERIFY(opened);
        // Through the quick search: the number, Enter, Enter on the hit.
        auto* ed = s.child<QLineEdit>(u"edArtikel"_s);
        auto* list = s.child<QTableView>(u"lvArtikelsuche"_s);
        ed->setFocus();
        QTest::keyClicks(ed, nummer);
        QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), 10000);
        QTest::keyClick(ed, Qt::Key_Return);
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY2(s.shown(u"Artikelnummer"_s, 1) == nummer, qPrintable(s.boxes()));
        // The article is put back before the checks, so a failing check does not leave it with a
        // deposit.
        sql(u"UPDATE ARTIKEL SET TAUSCHWERT = ?, ALTTEILSTEUER = '0' WHERE NUMMER = ?"_s, {before, nummer});
        // The deposit notice and the tax line appear only when the option is "ON".
        QCOMPARE(
            s.boxes().contains(u"Artikel \"%1\" hat einen Altteilwert (Pfand) von 12,50 €"_s.arg(nummer)),
            shown);
        QCOMPARE(s.boxes().contains(u"Altteilsteuer wird zusätzlich berechnet !"_s), shown);
    }
};

QTEST_MAIN(TestPreise)
#include "tst_preise.moc"
