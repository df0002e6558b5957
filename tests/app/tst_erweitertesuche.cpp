#include "app/ui/shoptab.h"
#include "articles/articleentry.h"
#include "articles/erweitertesuche.h"
#include "articles/suppliernames.h"
#include "articles/ui/artikelinfoform.h"
#include "clientrig.h"
#include "grid/stringgrid.h"
#include "import/usagestatistics.h"
#include "services/vkklcolumns.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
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
        StringGrid einspeiser(u"sgEinspeiser"_s);
        einspeiser.setHeaders({u"Code"_s, u"Name"_s, u"Kurz"_s});
        einspeiser.setDataRows({{u"MAH"_s, u"Mahle"_s, u"MA"_s}});
        const QList<SuchErgebnisModel::Hit> hits =
            ErweiterteSuche::decodeHits(lines, SupplierNames(&einspeiser));
        QCOMPARE(hits.size(), 4);
        QCOMPARE(hits.at(0).bezeichnung, u"Ölfilter, Diesel"_s);
        QCOMPARE(hits.at(0).einspeiser, u"Mahle"_s);
        QCOMPARE(hits.at(0).bestand, u"?"_s);
        QCOMPARE(hits.at(0).info, QString());
        QCOMPARE(hits.at(1).bezeichnung, u"Ölfilter"_s);
        QCOMPARE(hits.at(2).einspeiser, u"[XXX]"_s);
        QCOMPARE(hits.at(1).info, u"!"_s);
        QCOMPARE(hits.at(2).gesperrt, u"JA"_s);
        QCOMPARE(hits.at(2).info, u"!"_s);
        QCOMPARE(hits.at(3).nummer, u"OC40"_s);
        QVERIFY(SuchErgebnisModel::bestellbar(hits.at(0)));
        QVERIFY(!SuchErgebnisModel::bestellbar(hits.at(1)));
        QVERIFY(!SuchErgebnisModel::bestellbar(hits.at(2)));
        QVERIFY(ErweiterteSuche::decodeHits({u"*X*"_s}, SupplierNames()).isEmpty());
    }

    // Stock goes into the rows of the block it was asked for, in one change;
    // the same article in another block waits for its own.
    void stockIntoBlockRows() {
        SuchErgebnisModel model;
        QList<SuchErgebnisModel::Hit> hits(5);
        const QStringList numbers{u"A"_s, u"B"_s, u"A"_s, u"C"_s, u"A"_s};
        for (int r = 0; r < hits.size(); ++r)
            hits[r].nummer = numbers.at(r);
        model.setHits(hits);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setBestaende({{u"A"_s, u"5"_s, u"1"_s}, {u"C"_s, u"7"_s, u"0"_s}, {u"X"_s, u"9"_s, u"0"_s}}, 0,
                           3);
        QStringList stock;
        for (const SuchErgebnisModel::Hit& h : model.hits())
            stock << h.bestand;
        QCOMPARE(stock, (QStringList{u"5"_s, u"?"_s, u"5"_s, u"7"_s, u"?"_s}));
        QCOMPARE(model.hit(2).info, u"1"_s);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 3);
        // Nothing of the block in the list: no change at all.
        model.setBestaende({{u"X"_s, u"1"_s, u"0"_s}}, 0, 4);
        QCOMPARE(changed.size(), 1);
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

    // The info page as a user gets it: a press on the "Info" column of a
    // hit shows the article with its branches and net articles; a double
    // click on a net article shows that one with the way back; LbZurueck
    // goes back; the "Suche" tab empties the page and "Info" loads the
    // selected hit again; the basket button takes the article shown.
    void infoPageThroughTheWindow() {
        QVERIFY(ClientRig::clearDraft(m_server));
        QVERIFY(ClientRig::statisticsOn(m_server));
        const QString nummer = ClientRig::serverSql(
            m_server,
            u"SELECT n.ARTIKELNR FROM ARTIKELNETZ n JOIN ARTIKEL a ON a.NUMMER = n.ARTIKELNR "
            "JOIN ARTIKEL z ON z.NUMMER = n.NETZARTIKELNR WHERE a.GESPERRT <> '1' AND a.BUCH_GR <> '0' "
            "AND EXISTS (SELECT 1 FROM BESTAND b WHERE b.ARTIKELNR = a.NUMMER AND b.VERFUEGBAR > 0) "
            "ORDER BY n.ARTIKELNR LIMIT 1"_s);
        QVERIFY(!nummer.isEmpty());
        const QString netz = ClientRig::serverSql(
            m_server,
            u"SELECT NETZARTIKELNR FROM ARTIKELNETZ WHERE ARTIKELNR = ? ORDER BY NETZARTIKELNR LIMIT 1"_s,
            {nummer});
        // A net article the server does not know, listed last.
        bool ok = false;
        ClientRig::serverSql(m_server,
                             u"INSERT INTO ARTIKELNETZ (ARTIKELNR, NETZARTIKELNR, TYP, HINWEIS_BEZEICHNUNG) "
                             "VALUES (?, 'ZZ-UNBEKANNT', '5', 'Vergleichsnummer')"_s,
                             {nummer}, &ok);
        QVERIFY(ok);
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        s.child<QLineEdit>(u"edArtikel"_s)->setText(nummer);
        s.child<QPushButton>(u"BtSucheAlle"_s)->click();
        auto* form = s.form->findChild<TArtikelInfoForm*>();
        QVERIFY(form && form->isVisible());
        auto* hits = form->findChild<QTableView*>(u"SgArtikelListe"_s);
        QTRY_VERIFY(hits->model()->rowCount() > 0);
        int row = -1;
        for (int r = 0; r < hits->model()->rowCount(); ++r)
            row = form->suche().model().hit(r).nummer == nummer ? r : row;
        QVERIFY(row >= 0);
        auto* pages = form->findChild<QTabWidget*>(u"PcArtikelInfo"_s);
        auto* info = form->findChild<QTableWidget*>(u"ListArtikelInfo"_s);
        auto* branches = form->findChild<QTableView*>(u"SgFilialbestand"_s);
        auto* net = form->findChild<QTableView*>(u"SgNetzartikel"_s);
        auto* button = form->findChild<QPushButton*>(u"BtInWarenkorb"_s);
        auto* zurueck = form->findChild<QLabel*>(u"LbZurueck"_s);
        QVERIFY(pages && info && branches && net && button && zurueck);
        const auto cell = [](QAbstractItemView* v, int r, int c) {
            return v->model()->index(r, c).data().toString();
        };
        const auto shownArticle = [&] { return info->item(0, 1) ? info->item(0, 1)->text() : QString(); };

        const int asked = int(requests(u"136"_s).size());
        QTest::mousePress(hits->viewport(), Qt::LeftButton, {},
                          hits->visualRect(hits->model()->index(row, SuchErgebnisModel::InfoCol)).center());
        QCOMPARE(pages->currentIndex(), 1);
        QCOMPARE(shownArticle(), nummer);
        QCOMPARE(info->item(0, 0)->text(), u"Artikelnummer"_s);
        QVERIFY(button->isEnabled());
        QCOMPARE(button->text(), u"Artikel: "_s + nummer);
        QVERIFY(zurueck->isHidden());
        // Branches with stock, then the sum; the hit list shows the same sum.
        const int last = branches->model()->rowCount() - 1;
        QVERIFY(last >= 1);
        QCOMPARE(cell(branches, last, 0), u"Gesamt"_s);
        int sum = 0;
        for (int r = 0; r < last; ++r) {
            QVERIFY(cell(branches, r, 1).toInt() > 0);
            QVERIFY(!cell(branches, r, 2).isEmpty());
            sum += cell(branches, r, 1).toInt();
        }
        QCOMPARE(cell(branches, last, 1), QString::number(sum));
        QCOMPARE(form->suche().model().hit(row).bestand, QString::number(sum));
        QCOMPARE(branches->model()->headerData(1, Qt::Horizontal).toString(), u"verfügbar"_s);
        // The net articles: the first by number, its type by name.
        QVERIFY(net->model()->rowCount() >= 1);
        QCOMPARE(cell(net, 0, 0), netz);
        QVERIFY2(cell(net, 0, 2).toInt() == 0 && cell(net, 0, 2) != u"???", qPrintable(cell(net, 0, 2)));
        // One article on the page: the usage event with its stock.
        bool logged = false;
        for (const TStatistik& e :
             dynamic_cast<UsageStatistics&>(*s.client->services().statistics).liste().events())
            logged = logged || (e._Aktion == 17 && e._Info == u"Erweiterte Suche" && e._Artikel == nummer &&
                                e._BestandGes == QString::number(sum));
        QVERIFY(logged);

        // The drill-down and back.
        // A double click as the mouse makes it: a click, then the second press.
        const QPoint first = net->visualRect(net->model()->index(0, 0)).center();
        QTest::mouseClick(net->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(net->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(shownArticle(), netz);
        QCOMPARE(button->text(), u"Artikel: "_s + netz);
        QVERIFY(zurueck->isVisible());
        QCOMPARE(zurueck->text(), u"Zurück zum Artikel\r\n"_s + nummer);
        QTest::mouseClick(zurueck, Qt::LeftButton);
        QCOMPARE(shownArticle(), nummer);
        QVERIFY(zurueck->isHidden());
        // Unknown to the server: the message, and the article stays.
        const int unknown = net->model()->rowCount() - 1;
        QCOMPARE(cell(net, unknown, 0), u"ZZ-UNBEKANNT"_s);
        const QPoint at = net->visualRect(net->model()->index(unknown, 0)).center();
        s.dialogs.shown.clear();
        QTest::mouseClick(net->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(net->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(s.boxes(), u"Keine ArtikelInformation gefunden."_s);
        QCOMPARE(shownArticle(), nummer);
        QVERIFY(zurueck->isHidden());

        // "Suche" empties the page; "Info" loads the selected hit, from the
        // cache of request 136 (the same article within 3 seconds).
        pages->setCurrentIndex(0);
        QCOMPARE(info->rowCount(), 0);
        QCOMPARE(branches->model()->rowCount(), 0);
        QCOMPARE(net->model()->rowCount(), 0);
        QVERIFY(!button->isEnabled());
        pages->setCurrentIndex(1);
        QCOMPARE(shownArticle(), nummer);
        QVERIFY(int(requests(u"136"_s).size()) > asked);

        // The basket button takes the article shown into the current line.
        button->click();
        QVERIFY(!form->isVisible());
        QTRY_COMPARE(s.shown(VkklColumns::Artikelnummer, 1), nummer);
        QCOMPARE(s.serverLine(1).ARTIKELNR.trimmed(), nummer);
        ClientRig::serverSql(m_server, u"DELETE FROM ARTIKELNETZ WHERE NETZARTIKELNR = 'ZZ-UNBEKANNT'"_s);
    }

    // A blocked hit, found with "mit gesperrten Artikeln": refused from the
    // basket column and from the info page's button; the window stays open
    // and nothing reaches the draft order.
    void blockedFromEveryPath() {
        QVERIFY(ClientRig::clearDraft(m_server));
        const QString blocked =
            ClientRig::serverSql(m_server, u"SELECT NUMMER FROM ARTIKEL WHERE GESPERRT = '1' LIMIT 1"_s);
        QVERIFY(!blocked.isEmpty());
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        s.child<QLineEdit>(u"edArtikel"_s)->setText(blocked);
        s.child<QPushButton>(u"BtSucheAlle"_s)->click();
        auto* form = s.form->findChild<TArtikelInfoForm*>();
        QVERIFY(form && form->isVisible());
        auto* options = form->findChild<QListWidget*>(u"CBSuchOption"_s);
        options->item(9)->setCheckState(Qt::Checked);
        form->findChild<QPushButton*>(u"BtSuche"_s)->click();
        auto* hits = form->findChild<QTableView*>(u"SgArtikelListe"_s);
        int row = -1;
        for (int r = 0; r < hits->model()->rowCount(); ++r)
            row = form->suche().model().hit(r).nummer == blocked ? r : row;
        QVERIFY(row >= 0);
        const QString refused = u"Artikel %1 ist gesperrt oder nicht lieferbar."_s.arg(blocked);
        const qsizetype lines = s.serverLines().size();
        const auto press = [&](int column) {
            hits->scrollTo(hits->model()->index(row, column));
            QTest::mousePress(hits->viewport(), Qt::LeftButton, {},
                              hits->visualRect(hits->model()->index(row, column)).center());
        };
        s.dialogs.shown.clear();
        press(SuchErgebnisModel::WarenkorbCol);
        QCOMPARE(s.boxes(), refused);
        QVERIFY(form->isVisible());
        press(SuchErgebnisModel::InfoCol);
        auto* button = form->findChild<QPushButton*>(u"BtInWarenkorb"_s);
        QCOMPARE(button->text(), u"Artikel: "_s + blocked);
        s.dialogs.shown.clear();
        button->click();
        QCOMPARE(s.boxes(), refused);
        QVERIFY(form->isVisible());
        QCOMPARE(s.serverLines().size(), lines);
        form->reject();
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
