#include "app/ui/belegetab.h"
#include "app/ui/ruecklieferungtab.h"
#include "app/ui/shoptab.h"
#include "clientrig.h"
#include "documents/documentbrowser.h"
#include "grid/stringgrid.h"
#include "link/serverlink.h"
#include "order/draftorder.h"
#include "order/ruecklieferung.h"
#include "order/ui/draftgridview.h"
#include "services/vkklcolumns.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The "Rücklieferung" tab of the real main window against qtx-server: units
// handed out one technical unit at a time, the refusals, the booking with
// F10 and the tab's leaving rule.
class TestRuecklieferung : public QObject {
    Q_OBJECT
private:
    SoapServerProcess m_server;
    // Articles the demo branch keeps plenty of; each test gives them units of its own.
    const QString m_article = u"FT4103456057"_s;
    const QString m_other = u"BL1113300583"_s;

    QString sql(const QString& statement, const QStringList& binds = {}) const {
        return ClientRig::serverSql(m_server, statement, binds);
    }
    // n returnable units of the article for a customer; `perNote` units share a delivery note.
    void giveUnits(const QString& kdnr, int n, int perNote, const QString& prefix = u"LS77"_s) const {
        for (int k = 0; k < n; ++k) {
            sql(u"INSERT INTO RUECKSENDEARTIKEL (KDNR, KUNDENNR, DEBITORNR, ARTIKELNR, LIEFERUNGSNR, "
                "RECHNUNGSNR, DATUM, STATUS) VALUES (?, ?, ?, ?, ?, ?, '02.12.2026', '0')"_s,
                {kdnr, kdnr, kdnr, m_article, prefix + QString::number(1000 + k / perNote),
                 u"RG77"_s + QString::number(1000 + k / perNote)});
        }
    }
    static RuecklieferungTab& tab(ClientRig& s) { return *s.client->ruecklieferung(); }
    static QTabWidget* pages(ClientRig& s) { return s.child<QTabWidget>(u"PageControl"_s); }
    static QString current(ClientRig& s) { return pages(s)->currentWidget()->objectName(); }
    static void show(ClientRig& s, const QString& name) {
        QTabWidget* p = pages(s);
        for (int i = 0; i < p->count(); ++i) {
            if (p->widget(i)->objectName() == name)
                p->setCurrentIndex(i);
        }
    }
    // A committed edit of a cell of sgVKKLRueck, as the cell editor ends it.
    static void commit(ClientRig& s, int column, int row, const QString& text) {
        QAbstractItemModel* model = tab(s).returnView().model();
        model->setData(model->index(row - 1, column), text);
    }
    static int lastRow(ClientRig& s) { return tab(s).returnView().model()->rowCount(); }
    // The return lines on the server with a quantity: "note:quantity", sorted.
    static QStringList returnLines(const ClientRig& s) {
        QStringList out;
        for (const TVerkaufskladde& l : s.serverLines()) {
            if (l.ART.trimmed() == u"10" && l.MENGE.trimmed() != u"0" && !l.ARTIKELNR.trimmed().isEmpty())
                out << l.LIEFERSCHEINNR.trimmed() + u':' + l.MENGE.trimmed();
        }
        out.sort();
        return out;
    }
    bool openReturns(ClientRig& s, const QString& kdnr = u"10000"_s, const QString& user = u"DEMO"_s,
                     const QString& password = u"demo"_s) {
        if (!s.start() || !s.login(kdnr, user, password) || !s.showWindow())
            return false;
        s.dialogs.shown.clear();
        show(s, u"tsRuecklieferung"_s);
        return current(s) == u"tsRuecklieferung";
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() {
        QVERIFY(ClientRig::clearDraft(m_server));
        sql(u"DELETE FROM VERKAUFSKLADDE WHERE KUNDENNR = '10001'"_s);
        sql(u"DELETE FROM RUECKSENDEARTIKEL WHERE ARTIKELNR IN (?, ?)"_s, {m_article, m_other});
        sql(u"UPDATE ARTIKEL SET TE = '1' WHERE NUMMER = ?"_s, {m_article});
    }

    // Ordinary lines wait in the draft order: the tab is not entered and nothing is loaded.
    void refusedWhileOrdinaryLinesWait() {
        giveUnits(u"10000"_s, 2, 1);
        ClientRig s(m_server, true);
        QVERIFY2(s.openShop(), qPrintable(s.lastLog()));
        QVERIFY(s.enterArticle(1, m_other));
        s.dialogs.shown.clear();
        show(s, u"tsRuecklieferung"_s);
        QCOMPARE(current(s), u"tsVerkaufskladde"_s);
        QVERIFY2(s.boxes().contains(u"Es sind noch Artikel im Warenkorb."_s), qPrintable(s.boxes()));
        QVERIFY(s.logLines.filter(u"IGetRuecksendefaehigeArtikel"_s).isEmpty());
        QVERIFY(s.logLines.filter(u"Init_Ruecklieferung"_s).isEmpty());
        QCOMPARE(tab(s).logic().units().rowCount(), 1);

        // A click on the tab: the refusal comes while the draft order is
        // still in view, not the returns page behind it.
        QString behind;
        s.dialogs.look = [&](const ScriptedDialogs::Shown&) { behind = current(s); };
        s.dialogs.shown.clear();
        QTabBar* bar = pages(s)->tabBar();
        const int index = pages(s)->indexOf(s.child<QWidget>(u"tsRuecklieferung"_s));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QVERIFY2(s.boxes().contains(u"Es sind noch Artikel im Warenkorb."_s), qPrintable(s.boxes()));
        QCOMPARE(behind, u"tsVerkaufskladde"_s);
        QCOMPARE(current(s), u"tsVerkaufskladde"_s);
    }

    // A quantity is handed out unit by unit, each line tied to its unit's document.
    void quantityBecomesOneLinePerUnit_data() {
        QTest::addColumn<int>("te");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("menge");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("box");
        QTest::newRow("5 of 5 units") << 1 << 5 << u"5"_s
                                      << QStringList{u"LS771000:1"_s, u"LS771001:1"_s, u"LS771002:1"_s,
                                                     u"LS771003:1"_s, u"LS771004:1"_s}
                                      << QString();
        QTest::newRow("4 of 3 units")
            << 1 << 3 << u"4"_s << QStringList{u"LS771000:1"_s, u"LS771001:1"_s, u"LS771002:1"_s}
            << u"kann nicht zurückgesendet werden"_s;
        QTest::newRow("TE 4, 8") << 4 << 8 << u"8"_s << QStringList{u"LS771000:4"_s, u"LS771001:4"_s}
                                 << QString();
        QTest::newRow("TE 4, 6") << 4 << 8 << u"6"_s << QStringList{u"LS771000:4"_s}
                                 << u"Rückgabe nur in vollen Technischen Einheiten möglich (TE=4)"_s;
        QTest::newRow("not a number") << 1 << 2 << u"2x"_s << QStringList{u"LS771000:1"_s}
                                      << u"Bitte ganzzahlige Menge eingeben.\r\nIhre Eingabe war \"2x\""_s;
    }
    void quantityBecomesOneLinePerUnit() {
        QFETCH(int, te);
        QFETCH(int, units);
        QFETCH(QString, menge);
        QFETCH(QStringList, lines);
        QFETCH(QString, box);
        sql(u"UPDATE ARTIKEL SET TE = ? WHERE NUMMER = ?"_s, {QString::number(te), m_article});
        giveUnits(u"10000"_s, units, te);
        ClientRig s(m_server, true);
        QVERIFY2(openReturns(s), qPrintable(s.boxes() + s.lastLog()));
        // The article takes its first unit at once: one TE.
        commit(s, VkklColumns::iArtikelnummer, 1, m_article);
        QVERIFY2(s.dialogs.shown.isEmpty(), qPrintable(s.boxes()));
        QCOMPARE(returnLines(s), QStringList{u"LS771000:"_s + QString::number(te)});
        QCOMPARE(tab(s).logic().hint(),
                 QStringLiteral("%1 rücksendefähige Artikel für %2, davon bereits verwendet:0")
                     .arg(units)
                     .arg(m_article));
        commit(s, VkklColumns::iMenge, 1, menge);
        QCOMPARE(returnLines(s), lines);
        if (box.isEmpty())
            QVERIFY2(s.dialogs.shown.isEmpty(), qPrintable(s.boxes()));
        else
            QVERIFY2(s.boxes().contains(box), qPrintable(s.boxes()));
        // Every line is marked, its document shows in "Lieferungsart", and the grid ends with an empty line.
        for (int row = 1; row <= int(lines.size()); ++row) {
            QCOMPARE(s.shown(u"Bestellen"_s, row), u"JA"_s);
            QVERIFY(s.shown(u"Lieferungsart"_s, row).startsWith(u"LS77"_s));
            QVERIFY(s.shown(u"Bestell-Info"_s, row).startsWith(u"Lieferschein LS77"_s));
        }
        QVERIFY(s.shown(u"Artikelnummer"_s, lastRow(s)).isEmpty());
        // Another attempt once all units are in use is refused before anything changes.
        if (int(lines.size()) * te == units) {
            s.dialogs.shown.clear();
            commit(s, VkklColumns::iArtikelnummer, lastRow(s), m_article);
            QVERIFY2(s.boxes().contains(u"kann nicht zurückgesendet werden"_s), qPrintable(s.boxes()));
            QCOMPARE(returnLines(s), lines);
        }
    }

    // The four headers read as returns, and only the return columns show.
    void returnViewHeaders() {
        ClientRig s(m_server, true);
        QVERIFY2(openReturns(s), qPrintable(s.boxes()));
        const QTableView& view = tab(s).returnView();
        const QAbstractItemModel* model = view.model();
        using namespace VkklColumns;
        QCOMPARE(model->headerData(iLogo, Qt::Horizontal).toString(),
                 u"Rückliefer-Status\nRücklieferfiliale"_s);
        QCOMPARE(model->headerData(iBestellen, Qt::Horizontal).toString(), u"Rückliefern JA/NEIN"_s);
        QCOMPARE(model->headerData(iLieferadresse, Qt::Horizontal).toString(), u"Abholadresse  "_s);
        QCOMPARE(model->headerData(iLieferungsart, Qt::Horizontal).toString(),
                 u" Lieferschein/\n Rechnungsnr"_s);
        for (int c = 0; c < model->columnCount(); ++c) {
            const bool shows = c <= iLogo || c == iLieferadresse || c == iArtikelnummer ||
                               c == iBezeichnung || c == iMenge || c == iLieferungsart;
            QVERIFY2(view.isColumnHidden(c) != shows, qPrintable(QString::number(c)));
        }
        // The draft grid keeps its own headers.
        QCOMPARE(s.grid()->model()->headerData(iBestellen, Qt::Horizontal).toString(), u"Bestellen"_s);
        QCOMPARE(s.child<QWidget>(u"LRueckBelegAnzahl"_s)->property("text").toString(),
                 u"Bitte geben Sie mindestens 3 Zeichen für die Artikelnummer ein."_s);
    }

    // F10 books the return; the server holds the document and takes the units.
    void f10BooksTheReturn_data() {
        QTest::addColumn<bool>("soap");
        QTest::newRow("TCP") << false;
        QTest::newRow("SOAP") << true;
    }
    void f10BooksTheReturn() {
        QFETCH(bool, soap);
        giveUnits(u"10000"_s, 2, 1);
        ClientRig s(m_server, soap);
        s.writeIni(u"Bestellung"_s, u"Auftragdrucken"_s, u"1"_s);
        QVERIFY2(openReturns(s), qPrintable(s.boxes()));
        commit(s, VkklColumns::iArtikelnummer, 1, m_article);
        commit(s, VkklColumns::iMenge, 1, u"2"_s);
        QCOMPARE(returnLines(s).size(), 2);
        const int before =
            sql(u"SELECT COUNT(*) FROM VERKAUFSKOPF WHERE KUNDENNR = '10000' AND ART = 'RL'"_s).toInt();
        s.dialogs.shown.clear();
        s.dialogs.inputs.enqueue(u"RUECK 1"_s);
        QString caption;
        WindowWatch look(s, u"DruckForm"_s, u"BtEnde"_s,
                         [&](QDialog& window) { caption = window.windowTitle(); });
        s.child<QAction>(u"miVKKLBestellen"_s)->trigger();
        QVERIFY2(s.boxes().contains(u"Wollen Sie die ausgewählten Zeilen (2 Positionen) zurückliefern ?"_s),
                 qPrintable(s.boxes()));
        QCOMPARE(sql(u"SELECT COUNT(*) FROM VERKAUFSKOPF WHERE KUNDENNR = '10000' AND ART = 'RL'"_s).toInt(),
                 before + 1);
        const QString number = sql(u"SELECT NUMMER FROM VERKAUFSKOPF WHERE KUNDENNR = '10000' AND ART = 'RL' "
                                   "ORDER BY ROWID DESC LIMIT 1"_s);
        QCOMPARE(sql(u"SELECT COUNT(*) FROM VERKAUFSZEILE WHERE BELEGNR = ? AND BELEGART = 'RL'"_s, {number}),
                 u"2"_s);
        QCOMPARE(sql(u"SELECT COUNT(*) FROM RUECKSENDEARTIKEL WHERE RUECKSENDUNGSNR = ?"_s, {number}),
                 u"2"_s);
        QVERIFY(returnLines(s).isEmpty());

        // A booked return is no backorder: "Besorgungen" does not list its lines.
        show(s, u"tsBelege"_s);
        s.child<QDateEdit>(u"vonDatum"_s)->setDate(QDate::currentDate().addDays(-7));
        s.child<QDateEdit>(u"bisDatum"_s)->setDate(QDate::currentDate());
        s.dialogs.shown.clear();
        s.child<QPushButton>(u"L_Rueckstaende"_s)->click();
        const StringGrid& outstanding = s.client->belege()->browser().lines();
        for (int r = 1; r < outstanding.rowCount(); ++r)
            QVERIFY2(!outstanding.row(r).contains(number), qPrintable(outstanding.row(r).join(u';')));
        show(s, u"tsRuecklieferung"_s);

        // The same unit once more, put in beside the window: the server refuses it.
        SecondLogin other(m_server);
        QVERIFY(other.login());
        const QString key = other.insertLine(m_other, u"1"_s);
        QVERIFY(!key.isEmpty());
        sql(u"UPDATE VERKAUFSKLADDE SET ART = '10', ARTIKELNR = ?, LIEFERSCHEINNR = 'LS771000', BESTELLEN = "
            u"'1' "
            "WHERE VKKL_ID = ?"_s,
            {m_article, key});
        QCOMPARE(
            other.session.link().call(LinkRequest(164, {u"DEMO"_s, u"10000"_s}).soap({u"10000"_s})).result,
            0);
        QCOMPARE(sql(u"SELECT COUNT(*) FROM VERKAUFSKOPF WHERE KUNDENNR = '10000' AND ART = 'RL'"_s).toInt(),
                 before + 1);
        QVERIFY(sql(u"SELECT FEHLERTEXT FROM VERKAUFSKLADDE WHERE VKKL_ID = ?"_s, {key})
                    .contains(u"rücksendefähig"_s));
    }

    // An article the customer cannot send back is refused in one box: the
    // refusal with the server's reason, not the bare reason before it.
    void refusedArticleOneBox_data() {
        QTest::addColumn<bool>("soap");
        QTest::newRow("TCP") << false;
        QTest::newRow("SOAP") << true;
    }
    void refusedArticleOneBox() {
        QFETCH(bool, soap);
        ClientRig s(m_server, soap);
        QVERIFY2(openReturns(s), qPrintable(s.boxes()));
        commit(s, VkklColumns::iArtikelnummer, 1, u"OC47"_s);
        QTRY_VERIFY(!s.dialogs.shown.isEmpty());
        QCOMPARE(s.dialogs.shown.size(), 1);
        QVERIFY2(s.boxes().contains(u"OC 47"_s), qPrintable(s.boxes()));
        QVERIFY(returnLines(s).isEmpty());
    }

    // A filled return line keeps the user on the tab until it is deleted.
    void leavingNeedsAnEmptyReturn() {
        giveUnits(u"10000"_s, 1, 1);
        ClientRig s(m_server, true);
        QVERIFY2(openReturns(s), qPrintable(s.boxes()));
        commit(s, VkklColumns::iArtikelnummer, 1, m_article);
        QCOMPARE(returnLines(s).size(), 1);
        s.dialogs.shown.clear();
        show(s, u"tsBelege"_s);
        QCOMPARE(current(s), u"tsRuecklieferung"_s);
        QVERIFY2(s.boxes().contains(
                     u"Es sind noch Artikel im Warenkorb.\r\nBitte Artikel löschen oder Auftrag mit "
                     "F10 absenden."_s),
                 qPrintable(s.boxes()));
        s.client->shop()->draft().deleteLine(1);
        QVERIFY(returnLines(s).isEmpty());
        s.dialogs.shown.clear();
        show(s, u"tsBelege"_s);
        QCOMPARE(current(s), u"tsBelege"_s);
    }

    // The quick search's lists are transient: what an article typed on the
    // returns page left in them does not cover the draft grid once the
    // "Shop" tab is back.
    void shopShowsNoPopupOfTheReturns() {
        giveUnits(u"10000"_s, 1, 1);
        ClientRig s(m_server, false);
        QVERIFY2(openReturns(s), qPrintable(s.boxes()));
        commit(s, VkklColumns::iArtikelnummer, 1, m_article);
        QCOMPARE(returnLines(s).size(), 1);
        s.client->shop()->draft().deleteLine(1);
        show(s, u"tsVerkaufskladde"_s);
        QCOMPARE(current(s), u"tsVerkaufskladde"_s);
        for (const QString& popup : {u"lvArtikelsuche"_s, u"lvArtikelInfo"_s, u"sgAlternativArtikel"_s})
            QVERIFY2(!s.child<QWidget>(popup)->isVisible(), qPrintable(popup));
    }

    // A return line left in the draft order (put in on another PC) becomes
    // an ordinary line when the "Shop" tab is entered, as it is after the login.
    void shopTurnsReturnLinesIntoOrdinaryLines() {
        SecondLogin other(m_server);
        QVERIFY(other.login());
        const QString key = other.insertLine(m_article, u"1"_s);
        QVERIFY(!key.isEmpty());
        sql(u"UPDATE VERKAUFSKLADDE SET ART = '10', LIEFERSCHEINNR = 'LS771000' WHERE VKKL_ID = ?"_s, {key});
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        QCOMPARE(current(s), u"tsVerkaufskladde"_s);
        QCOMPARE(s.shown(u"Artikelnummer"_s, 1), m_article);
        QCOMPARE(s.shown(u"ART"_s, 1), u"PL"_s);
        QCOMPARE(s.serverLine(1).ART.trimmed(), u"2"_s);
    }

    // The server's consumption order: free units from the top of its list
    // (the oldest delivery first) or from the bottom.
    void consumptionOrder_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("first");
        QTest::newRow("from the top") << u"0;0;1;0;1;19%;180000;000"_s << u"LS771000"_s;
        QTest::newRow("from the bottom") << u"0;0;0;0;1;19%;180000;000"_s << u"LS771002"_s;
    }
    void consumptionOrder() {
        QFETCH(QString, settings);
        QFETCH(QString, first);
        giveUnits(u"10000"_s, 3, 1);
        sql(u"INSERT OR REPLACE INTO CONFIG (KEY, VALUE) VALUES ('SETTINGS', ?)"_s, {settings});
        ClientRig s(m_server, false);
        const bool opened = openReturns(s);
        sql(u"DELETE FROM CONFIG WHERE KEY = 'SETTINGS'"_s);
        QVERIFY2(opened, qPrintable(s.boxes()));
        commit(s, VkklColumns::iArtikelnummer, 1, m_article);
        QCOMPARE(returnLines(s), QStringList{first + u":1"_s});
    }

    // F6, a digit or a right click in the address column: the address dialog
    // for the return line; a parcel-service address becomes a pick-up.
    void pickupAddress_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("pickup");
        QTest::newRow("F6, delivery address") << u"F6"_s << u"1"_s << false;
        QTest::newRow("right click") << u"click"_s << u"1"_s << false;
        QTest::newRow("digit, parcel service") << u"2"_s << u"2"_s << true;
    }
    void pickupAddress() {
        QFETCH(QString, how);
        QFETCH(QString, address);
        QFETCH(bool, pickup);
        giveUnits(u"10000"_s, 1, 1);
        ClientRig s(m_server, false);
        QVERIFY2(openReturns(s), qPrintable(s.boxes()));
        commit(s, VkklColumns::iArtikelnummer, 1, m_article);
        QCOMPARE(returnLines(s).size(), 1);
        QTableView& view = tab(s).returnView();
        view.setFocus();
        const QModelIndex cell = view.model()->index(0, VkklColumns::iLieferadresse);
        view.setCurrentIndex(cell);
        if (how == u"F6")
            QTest::keyClick(&view, Qt::Key_F6);
        else if (how == u"click")
            QTest::mouseClick(view.viewport(), Qt::RightButton, {}, view.visualRect(cell).center());
        else
            QTest::keyClicks(&view, how);
        QVERIFY(s.chooseInAddressDialog(how == u"F6" || how == u"click" ? 1 : 0));
        QVERIFY2(s.dialogs.shown.isEmpty(), qPrintable(s.boxes()));
        const TVerkaufskladde line = s.serverLine(1);
        QCOMPARE(line.LIEFERADR.trimmed(), address);
        QCOMPARE(line.ART.trimmed(), u"10"_s);
        const QString code = line.LIEFERUNGSCODE.trimmed();
        if (pickup)
            QVERIFY2(code != u"98"_s && code != u"20"_s, qPrintable(code));
        QVERIFY(s.child<QLabel>(u"LabelRuecklieferadresse"_s)->text().contains(u"Autohaus Demo"_s));
    }

    // Leaving returns or old parts after the draft order changed on another
    // PC: the multiple-login warning, and the tab stays.
    void leavingAfterAChangeElsewhere_data() {
        QTest::addColumn<QString>("tab");
        QTest::newRow("Rücklieferung") << u"tsRuecklieferung"_s;
        QTest::newRow("Altteile") << u"tsAltteile"_s;
    }
    void leavingAfterAChangeElsewhere() {
        QFETCH(QString, tab);
        sql(u"DELETE FROM ALTTEIL WHERE KDNR = '10000'"_s);
        sql(u"INSERT INTO ALTTEIL (KDNR, BELEG, STATUS, ARTIKELNR, BEZEICHNUNG, ALTWERT, OELIWERT, DATUM) "
            "VALUES ('10000', 'LS1', 'offen', 'ALT-1', 'Altteil', '5', '0', '01.12.2026')"_s);
        // The check compares with the server's lines on the SOAP transport.
        ClientRig s(m_server, true);
        QVERIFY(s.openShop());
        show(s, tab);
        QCOMPARE(current(s), tab);
        SecondLogin other(m_server);
        QVERIFY(other.login());
        QVERIFY(!other.insertLine(m_other, u"1"_s).isEmpty());
        s.dialogs.shown.clear();
        show(s, u"tsBelege"_s);
        QCOMPARE(current(s), tab);
        QVERIFY2(s.boxes().contains(u"Benutzer \"DEMO\" ist vermutlich mehrfach angemeldet!"_s),
                 qPrintable(s.boxes()));
        sql(u"DELETE FROM ALTTEIL WHERE KDNR = '10000'"_s);
    }

    // "Artikelliste anzeigen" lists every returnable article once; building
    // the list reports its progress every 200 units.
    void articleListWithProgress() {
        sql(u"WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < 449) "
            "INSERT INTO RUECKSENDEARTIKEL (KDNR, KUNDENNR, DEBITORNR, ARTIKELNR, LIEFERUNGSNR, RECHNUNGSNR, "
            "DATUM, STATUS) SELECT '10000', '10000', '10000', CASE WHEN k % 3 = 0 THEN ? ELSE ? END, "
            "'LS88' || k, 'RG88' || k, '02.12.2026', '0' FROM n"_s,
            {m_other, m_article});
        ClientRig s(m_server, false);
        QVERIFY2(openReturns(s), qPrintable(s.boxes()));
        QSignalSpy progress(&tab(s).logic(), &Ruecklieferung::articleListProgress);
        s.child<QCheckBox>(u"CbRueckArtikelzeigen"_s)->setChecked(true);
        // The demo's own units come on top of these.
        const int total = tab(s).logic().units().rowCount() - 1;
        QVERIFY(total >= 450 && total < 600);
        QList<int> done;
        for (const QList<QVariant>& p : std::as_const(progress)) {
            QCOMPARE(p.value(1).toInt(), total);
            done << p.value(0).toInt();
        }
        QCOMPARE(done, (QList<int>{200, 400, total}));
        QVERIFY(!s.child<QWidget>(u"PbRueckArtikel"_s)->isVisible());
        auto* list = s.child<QListView>(u"LbRueckArtikel"_s);
        QVERIFY(list->isVisible());
        QStringList shown;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            shown << list->model()->index(r, 0).data().toString();
        QVERIFY(shown.contains(m_article) && shown.contains(m_other));
        QCOMPARE(shown.removeDuplicates(), 0);
        QStringList sorted = shown;
        sorted.sort();
        QCOMPARE(shown, sorted);
    }

    // The administration mode shows the lists behind the lines, and on the
    // returns page "Bestell-Info" takes input too.
    void administrationMode_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("admin");
        QTest::newRow("returns") << u"tsRuecklieferung"_s << u"sgRuecklieferArtikel"_s << false;
        QTest::newRow("returns, administration")
            << u"tsRuecklieferung"_s << u"sgRuecklieferArtikel"_s << true;
        QTest::newRow("old parts") << u"tsAltteile"_s << u"sgAltteilliste"_s << false;
        QTest::newRow("old parts, administration") << u"tsAltteile"_s << u"sgAltteilliste"_s << true;
    }
    void administrationMode() {
        QFETCH(QString, page);
        QFETCH(QString, list);
        QFETCH(bool, admin);
        sql(u"DELETE FROM ALTTEIL WHERE KDNR = '10000'"_s);
        sql(u"INSERT INTO ALTTEIL (KDNR, BELEG, STATUS, ARTIKELNR, BEZEICHNUNG, ALTWERT, OELIWERT, DATUM) "
            "VALUES ('10000', 'LS1', 'offen', 'ALT-1', 'Altteil', '5', '0', '01.12.2026')"_s);
        QVERIFY(ClientRig::setOption(m_server, u"ADMIN_MODUS"_s, admin ? u"1"_s : u"0"_s));
        ClientRig s(m_server, false);
        const bool opened = s.openShop();
        ClientRig::clearOption(m_server, u"ADMIN_MODUS"_s);
        QVERIFY(opened);
        show(s, page);
        sql(u"DELETE FROM ALTTEIL WHERE KDNR = '10000'"_s);
        QCOMPARE(current(s), page);
        QCOMPARE(s.child<QTableView>(list)->isVisible(), admin);
        if (page == u"tsRuecklieferung") {
            const QAbstractItemModel* model = tab(s).returnView().model();
            QCOMPARE(bool(model->flags(model->index(0, VkklColumns::iBestellInfo)) & Qt::ItemIsEditable),
                     admin);
        }
    }

    // Two customers at once: each sees and uses only the units delivered to him.
    void customersKeepTheirOwnUnits() {
        giveUnits(u"10000"_s, 3, 1, u"LS55"_s);
        giveUnits(u"10001"_s, 2, 1);
        SecondLogin other(m_server);
        QVERIFY(other.login());
        ClientRig s(m_server, true);
        QVERIFY2(openReturns(s, u"10001"_s, u"JÜRGEN"_s, u"Grüße€1"_s), qPrintable(s.boxes() + s.lastLog()));
        commit(s, VkklColumns::iArtikelnummer, 1, m_article);
        commit(s, VkklColumns::iMenge, 1, u"5"_s);
        QCOMPARE(returnLines(s), (QStringList{u"LS771000:1"_s, u"LS771001:1"_s}));
        QVERIFY2(s.boxes().contains(u"kann nicht zurückgesendet werden"_s), qPrintable(s.boxes()));
        for (int row = 1; row < tab(s).logic().units().rowCount(); ++row)
            QCOMPARE(tab(s).logic().units().cell(Ruecklieferung::uDebitornr, row), u"10001"_s);
        // The other customer's session, at the same time, still has all of its own.
        const LinkAnswer a =
            other.session.link().call(LinkRequest(141, {QString(), u"1"_s, u"10000"_s, u"0"_s, m_article}));
        QCOMPARE(a.result, 0);
        QCOMPARE(a.lines.value(0), u"3"_s);
        QVERIFY(!a.lines.join(u'|').contains(u"LS77"_s));
        // Nor may it ask for the other's.
        QVERIFY(other.session.link()
                    .call(LinkRequest(141, {QString(), u"1"_s, u"10001"_s, u"0"_s, m_article}))
                    .result != 0);
    }
};

QTEST_MAIN(TestRuecklieferung)
#include "tst_ruecklieferung.moc"
