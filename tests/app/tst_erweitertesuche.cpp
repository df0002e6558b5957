#include "app/ui/shoptab.h"
#include "articles/articleentry.h"
#include "articles/erweitertesuche.h"
#include "articles/ui/artikelinfoform.h"
#include "clientrig.h"
#include "services/vkklcolumns.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

// The extended search: the search text rules as a table, and the search,
// its hit list with stock asked block by block, and taking a hit, against
// qtx-server through the client the composition root builds.
class TestErweiterteSuche : public QObject {
    Q_OBJECT
private:
    SoapServerProcess m_server;

    QList<QStringList> requests(const QString& code) const {
        return ClientRig::serverRequests(m_server, code);
    }
    static ArticleEntry& entry(ClientRig& s) { return s.client->shop()->entry(); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(m_server.start({u"--request-log"_s, m_server.directory() + u"/requests.log"_s}),
                 qPrintable(m_server.error()));
    }

    void suchText_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("autoWildcard");
        QTest::addColumn<bool>("umlaute");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("both options") << u"oc47"_s << true << true << u"*OC47*"_s << true;
        QTest::newRow("wildcards kept") << u"*oc47*"_s << true << true << u"*OC47*"_s << true;
        QTest::newRow("umlaut as wildcard") << u"Mähne"_s << true << true << u"*M*HNE*"_s << true;
        QTest::newRow("umlaut dropped") << u"Mähne"_s << true << false << u"*MHNE*"_s << true;
        QTest::newRow("one letter, automatic") << u"a"_s << true << true << u"*A*"_s << true;
        QTest::newRow("one letter") << u"a"_s << false << true << u"A"_s << false;
        QTest::newRow("blanks do not count") << u"a b"_s << false << false << u"A B"_s << false;
        QTest::newRow("other characters dropped") << u"oc-47/€!"_s << false << false << u"OC-47/"_s << true;
        QTest::newRow("sharp s kept") << u"straße"_s << false << false << u"STRASSE"_s << true;
    }
    void suchText() {
        QFETCH(QString, input);
        QFETCH(bool, autoWildcard);
        QFETCH(bool, umlaute);
        const ErweiterteSuche::Suchtext t = ErweiterteSuche::suchText(input, autoWildcard, umlaute);
        QTEST(t.text, "text");
        QTEST(t.ok, "ok");
    }

    void options_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("saved");
        QTest::newRow("default") << u"1111111110"_s << u"1111111110"_s;
        QTest::newRow("short: the rest ticked") << u"0"_s << u"0111111111"_s;
        QTest::newRow("anything but 0 ticks") << u"x0x0x0x0x0"_s << u"1010101010"_s;
    }
    void options() {
        QFETCH(QString, text);
        QTEST(ErweiterteSuche::optionsText(ErweiterteSuche::optionsFrom(text)), "saved");
    }

    // The answer's blocks become hit rows: the description parts joined,
    // the supplier by name, "!" for what cannot be ordered.
    void decodeHits() {
        const QStringList lines{u"*OC*"_s,
                                u"4"_s,
                                u"OC47;1;Ölfilter;Diesel;MAH;FI10;0"_s,
                                u"OC48;2;Ölfilter;;MAH;0;0"_s,
                                u"OC49;3;Ölfilter;;XXX;FI10;1"_s,
                                u"*OC4*"_s,
                                u"1"_s,
                                u"OC40;4;Luftfilter;;MAH;FI10;0"_s};
        const QList<SuchErgebnisModel::Hit> hits = ErweiterteSuche::decodeHits(
            lines, [](const QString& code) { return code == u"MAH" ? u"Mahle"_s : code; });
        QCOMPARE(hits.size(), 4);
        QCOMPARE(hits.at(0).bezeichnung, u"Ölfilter, Diesel"_s);
        QCOMPARE(hits.at(0).einspeiser, u"Mahle"_s);
        QCOMPARE(hits.at(0).bestand, u"?"_s);
        QCOMPARE(hits.at(0).info, QString());
        QCOMPARE(hits.at(1).bezeichnung, u"Ölfilter"_s);
        QCOMPARE(hits.at(1).info, u"!"_s);
        QCOMPARE(hits.at(2).gesperrt, u"JA"_s);
        QCOMPARE(hits.at(2).info, u"!"_s);
        QCOMPARE(hits.at(3).nummer, u"OC40"_s);
        QVERIFY(SuchErgebnisModel::bestellbar(hits.at(0)));
        QVERIFY(!SuchErgebnisModel::bestellbar(hits.at(1)));
        QVERIFY(!SuchErgebnisModel::bestellbar(hits.at(2)));
        QVERIFY(ErweiterteSuche::decodeHits({u"*X*"_s}, {}).isEmpty());
    }

    // A search over the server: the hits with "?" stock, stock for the
    // first MaxAbrufen rows only, the next block when it comes into view.
    void searchAndStockInBlocks() {
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        ErweiterteSuche suche(entry(s));
        suche.setMaxAbrufen(5);
        const int before = int(requests(u"136"_s).size());
        QVERIFY2(suche.suche(u"filter"_s, ErweiterteSuche::optionsFrom(u"1111111110"_s), true, true),
                 qPrintable(s.boxes()));
        QCOMPARE(suche.shownText(), u"*FILTER*"_s);
        const QList<SuchErgebnisModel::Hit>& hits = suche.model().hits();
        QVERIFY2(hits.size() > 12, qPrintable(QString::number(hits.size())));
        QVERIFY(suche.caption().startsWith(u"Gefundene Artikel: %1 | Zeit benötigt: "_s.arg(hits.size())));
        QVERIFY2(suche.caption().contains(u" Bestandabfrage: "_s), qPrintable(suche.caption()));
        // One request for the first five.
        QCOMPARE(int(requests(u"136"_s).size()), before + 1);
        QCOMPARE(int(requests(u"136"_s).last().size() - 11), 5);
        for (int r = 0; r < 5; ++r)
            QVERIFY2(hits.at(r).bestand != u"?", qPrintable(hits.at(r).nummer));
        for (int r = 5; r < hits.size(); ++r)
            QCOMPARE(hits.at(r).bestand, u"?"_s);
        // Rows 0 to 4 in view: nothing more is asked; row 5 in view asks the next five.
        QCOMPARE(suche.bestandFuer(0, 4), 0);
        QCOMPARE(int(requests(u"136"_s).size()), before + 1);
        QVERIFY(suche.bestandFuer(3, 8) > 0);
        QCOMPARE(int(requests(u"136"_s).size()), before + 2);
        for (int r = 5; r < 10; ++r)
            QVERIFY(hits.at(r).bestand != u"?");
        QCOMPARE(hits.at(10).bestand, u"?"_s);
    }

    // A hit goes into the current draft line as if typed; a blocked one is refused.
    void takeIntoBasket() {
        QVERIFY(ClientRig::clearDraft(m_server));
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        ErweiterteSuche suche(entry(s));
        const QString nummer = s.articles(u"FT"_s).value(0);
        QVERIFY(suche.suche(nummer, ErweiterteSuche::optionsFrom(u"1111111110"_s), true, true));
        int row = -1;
        for (int r = 0; r < suche.model().hits().size(); ++r)
            row = suche.model().hit(r).nummer == nummer ? r : row;
        QVERIFY(row >= 0);
        QVERIFY(suche.inWarenkorb(row));
        QTRY_COMPARE(s.shown(VkklColumns::Artikelnummer, 1), nummer);
        QCOMPARE(s.serverLine(1).ARTIKELNR.trimmed(), nummer);

        // A blocked article, found only with blocked articles included.
        const QString blocked =
            ClientRig::serverSql(m_server, u"SELECT NUMMER FROM ARTIKEL WHERE GESPERRT = '1' LIMIT 1"_s);
        QVERIFY(!blocked.isEmpty());
        QVERIFY(suche.suche(blocked, ErweiterteSuche::optionsFrom(u"1111111111"_s), true, true));
        row = -1;
        for (int r = 0; r < suche.model().hits().size(); ++r)
            row = suche.model().hit(r).nummer == blocked ? r : row;
        QVERIFY(row >= 0);
        QCOMPARE(suche.model().hit(row).gesperrt, u"JA"_s);
        s.dialogs.shown.clear();
        const qsizetype lines = s.serverLines().size();
        QVERIFY(!suche.inWarenkorb(row));
        QCOMPARE(s.boxes(), u"Artikel %1 ist gesperrt oder nicht lieferbar."_s.arg(blocked));
        QCOMPARE(s.serverLines().size(), lines);
    }

    // The window as a user opens it: text in the quick search, a click on
    // "Erweiterte Suche"; the search starts by itself, stock comes for the
    // first block, scrolling asks for the next, a click on the basket
    // column takes the hit and closes the window.
    void throughTheWindow() {
        QVERIFY(ClientRig::clearDraft(m_server));
        ClientRig s(m_server, false);
        s.writeIni(u"OPTIONS"_s, u"Maxabrufen"_s, u"5"_s);
        QVERIFY(s.openShop());
        s.child<QLineEdit>(u"edArtikel"_s)->setText(u"filter"_s);
        s.child<QPushButton>(u"BtSucheAlle"_s)->click();
        auto* form = s.form->findChild<TArtikelInfoForm*>();
        QVERIFY(form && form->isVisible());
        QCOMPARE(form->windowTitle(), u"Erweiterte Suche"_s);
        auto* hits = form->findChild<QTableView*>(u"SgArtikelListe"_s);
        QTRY_VERIFY(hits->model()->rowCount() > 12);
        QCOMPARE(form->findChild<QLineEdit*>(u"EdSucheAlle"_s)->text(), u"*FILTER*"_s);
        const int rows = hits->model()->rowCount();
        auto stock = [&](int r) {
            return hits->model()->index(r, SuchErgebnisModel::BestandCol).data().toString();
        };
        QVERIFY(stock(0) != u"?");
        QCOMPARE(stock(5), u"?"_s);
        // Rows still to be asked stay visible with "nur Artikel mit Bestand zeigen".
        QVERIFY(form->findChild<QCheckBox*>(u"cbArtikelBestandausblenden"_s)->isChecked());
        QVERIFY(!hits->isRowHidden(rows - 1));
        // One row further: the next block.
        hits->verticalScrollBar()->setValue(1);
        QTRY_VERIFY(stock(5) != u"?");
        QVERIFY(stock(9) != u"?");
        // Straight to the end: the rows that come into view.
        hits->scrollToBottom();
        QTRY_VERIFY(stock(rows - 1) != u"?");

        // Into the basket from the basket column.
        int row = 0;
        while (row < rows && !SuchErgebnisModel::bestellbar(form->suche().model().hit(row)))
            ++row;
        QVERIFY(row < rows);
        hits->scrollTo(hits->model()->index(row, 0));
        const QString wanted = form->suche().model().hit(row).nummer;
        QTest::mouseClick(
            hits->viewport(), Qt::LeftButton, {},
            hits->visualRect(hits->model()->index(row, SuchErgebnisModel::WarenkorbCol)).center());
        QVERIFY(!form->isVisible());
        QTRY_COMPARE(s.shown(VkklColumns::Artikelnummer, 1), wanted);
    }

    // A text too short sends nothing.
    void tooShort() {
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        ErweiterteSuche suche(entry(s));
        const int before = int(requests(u"139"_s).size());
        QVERIFY(!suche.suche(u"a"_s, ErweiterteSuche::optionsFrom(QString()), false, true));
        QCOMPARE(s.boxes(), u"Suchtext ist ungültig oder zu kurz."_s);
        QCOMPARE(int(requests(u"139"_s).size()), before);
    }
};

QTEST_MAIN(TestErweiterteSuche)
#include "tst_erweitertesuche.moc"
