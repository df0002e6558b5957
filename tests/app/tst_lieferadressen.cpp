#include "app/ui/shoptab.h"
#include "clientrig.h"
#include "grid/stringgrid.h"
#include "order/lieferadressen.h"
#include "order/ui/draftgridview.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Lieferadresse = u"Lieferadresse"_s;
const QString orderTimes[] = {u"BESTELLZEIT_1"_s, u"BESTELLZEIT_2"_s, u"BESTELLZEIT_3"_s,
                              u"BESTELLZEITEN_VERWENDEN"_s};

QList<QStringList> requests(const SoapServerProcess& server, const QString& code) {
    return ClientRig::serverRequests(server, code);
}

} // namespace

// Delivery addresses and order deadlines through the real main window
// against qtx-server. Customer 10000 has the addresses 0, 1 and 2; a test
// renames or hides some of them and puts them back afterwards. The
// server's clock is CONFIG "SYSDATE", the client's the rig's clock.
class TestLieferadressen : public QObject {
    Q_OBJECT
private:
    SoapServerProcess m_server;

    bool sql(const QString& statement, const QStringList& binds = {}) {
        bool ok = false;
        ClientRig::serverSql(m_server, statement, binds, &ok);
        return ok;
    }
    // Server and client at the same moment.
    void setTime(ClientRig& s, const QDateTime& time) {
        QVERIFY(sql(u"INSERT OR REPLACE INTO CONFIG (KEY, VALUE) VALUES ('SYSDATE', ?)"_s,
                    {time.toString(u"yyyy.MM.dd hh:mm:ss"_s)}));
        s.clock.setNow(time);
    }
    static Lieferadressen& logic(const ClientRig& s) { return s.client->shop()->addresses(); }
    static QDialog* addressDialog(const ClientRig& s) { return s.child<QDialog>(u"LieferadressenForm"_s); }
    static QString lastServerAddress(const ClientRig& s) {
        const TVerkaufskladdeArray lines = s.serverLines();
        return lines.isEmpty() ? u"?"_s : lines.last().LIEFERADR.trimmed();
    }
    // F6 in the row's "Lieferadresse" cell.
    static void pressF6(ClientRig& s, int row) {
        DraftGridView* view = s.grid();
        view->setFocus();
        view->setCurrentCell(view->grid().column(Lieferadresse), row);
        QTest::keyClick(view, Qt::Key_F6);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(m_server.start({u"--request-log"_s, m_server.directory() + u"/requests.log"_s}),
                 qPrintable(m_server.error()));
    }
    void init() { QVERIFY(ClientRig::clearDraft(m_server)); }
    void cleanup() {
        for (const QString& key : orderTimes)
            ClientRig::clearOption(m_server, key);
        sql(u"DELETE FROM CONFIG WHERE KEY = 'SYSDATE'"_s);
        sql(u"UPDATE LIEFERADRESSE SET CODE = '1' WHERE KUNDENNR = '10000' AND CODE = '3'"_s);
        sql(u"UPDATE LIEFERADRESSE SET KUNDENNR = '10000' WHERE KUNDENNR = '-10000'"_s);
        sql(u"UPDATE LIEFERADRESSE SET SPAET_BESTELLZEIT = '17:30' WHERE KUNDENNR = '10000'"_s);
        sql(u"UPDATE BESTELLZEIT SET LIEFERUNGSART = 'N' WHERE LIEFERUNGSART = 'n'"_s);
        sql(u"UPDATE BESTELLZEIT SET ENDEZEIT = '18:30' WHERE LIEFERUNGSART = 'N'"_s);
    }

    // Two order times, 08:00-12:00 for address 2 and 12:00-18:00 for address
    // 3, and the addresses 0, 2 and 3: after the login the empty last line
    // takes the address of the server's time.
    void orderTimeMovesEmptyLastLine_data() {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("expected");
        const QDate tuesday(2026, 12, 15);
        QTest::newRow("tuesday 13:00") << QDateTime(tuesday, QTime(13, 0)) << u"3"_s;
        QTest::newRow("tuesday 09:00") << QDateTime(tuesday, QTime(9, 0)) << u"2"_s;
        QTest::newRow("saturday 13:00") << QDateTime(tuesday.addDays(4), QTime(13, 0)) << u"2"_s;
        QTest::newRow("tuesday 19:00") << QDateTime(tuesday, QTime(19, 0)) << u"0"_s;
    }
    void orderTimeMovesEmptyLastLine() {
        QFETCH(QDateTime, time);
        QFETCH(QString, expected);
        QVERIFY(ClientRig::setOption(m_server, u"BESTELLZEIT_1"_s, u"08:00;12:00;2;20"_s));
        QVERIFY(ClientRig::setOption(m_server, u"BESTELLZEIT_2"_s, u"12:00;18:00;3;20"_s));
        QVERIFY(ClientRig::setOption(m_server, u"BESTELLZEITEN_VERWENDEN"_s, u"ON"_s));
        QVERIFY(sql(u"UPDATE LIEFERADRESSE SET CODE = '3' WHERE KUNDENNR = '10000' AND CODE = '1'"_s));
        ClientRig s(m_server, false);
        setTime(s, time);
        QVERIFY(s.openShop());
        QCOMPARE(logic(s).bestellzeiten().size(), 2);
        const int last = s.rows() - 1;
        QVERIFY(s.shown(u"Artikelnummer"_s, last).isEmpty());
        QCOMPARE(s.shown(Lieferadresse, last), expected);
        QCOMPARE(lastServerAddress(s), expected);
        const QString logged =
            expected == u"0" ? u"pruefe_bestellzeit Lieferadresse nicht geändert"_s
                             : u"pruefe_bestellzeit Lieferadresse wird geändert von 0 auf "_s + expected;
        QVERIFY2(s.logLines.contains(logged), qPrintable(s.lastLog()));
        QVERIFY2(s.boxes().isEmpty(), qPrintable(s.boxes()));
    }

    // An order time whose end is no time stops the table there with its
    // message; the entry before it stays.
    void unreadableOrderTimeStopsTable() {
        QVERIFY(ClientRig::setOption(m_server, u"BESTELLZEIT_1"_s, u"08:00;12:00;2;20"_s));
        QVERIFY(ClientRig::setOption(m_server, u"BESTELLZEIT_2"_s, u"12:00;abends;3;20"_s));
        QVERIFY(ClientRig::setOption(m_server, u"BESTELLZEIT_3"_s, u"18:00;20:00;0;20"_s));
        ClientRig s(m_server, false);
        QVERIFY(s.start() && s.login());
        QVERIFY2(s.boxes().contains(u"Formatfehler3 BESTELLZEIT_2 ungültige Zeitangabe Endezeit:abends"_s),
                 qPrintable(s.boxes()));
        QCOMPARE(logic(s).bestellzeiten().size(), 1);
        QCOMPARE(logic(s).bestellzeiten().first().Lieferadrcode, u"2"_s);
    }

    // The customer label and the address label show the latest order
    // time with a slash for the bar and a blank before the first digit.
    void addressLabels() {
        QVERIFY(
            sql(u"UPDATE LIEFERADRESSE SET SPAET_BESTELLZEIT = 'Mo-Fr|17.30' WHERE KUNDENNR = '10000'"_s));
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        const QString tour = u"\r\nTour-Startzeiten: \r\nMo-Fr/ 17.30 Uhr"_s;
        const QString kunde = s.child<QLabel>(u"KundeLabel"_s)->text();
        QVERIFY2(kunde.startsWith(u"10000\r\n"_s) && kunde.contains(tour) &&
                     kunde.endsWith(u" Uhr\r\n\r\nLieferart: Zustellung"_s),
                 qPrintable(kunde));
        QCOMPARE(s.child<QLabel>(u"KundeLabel"_s)->toolTip(), kunde);
        const QString address = s.child<QLabel>(u"LAdrLabel"_s)->text();
        QVERIFY2(address.startsWith(u"0\r\n"_s) && address.contains(tour), qPrintable(address));
        // Address 2 goes by parcel service.
        QVERIFY(logic(s).addressText(u"2"_s).startsWith(u"2\r\n"_s));
        QVERIFY(logic(s).addressText(u"2"_s).endsWith(u"\r\n\r\nLieferart: Paketdienst"_s));
        // An unknown code shows the first address.
        QCOMPARE(logic(s).addressText(u"9"_s), logic(s).addressText(u"0"_s));
    }

    // With one delivery address the choice never opens the dialog; the line
    // keeps its address.
    void oneAddressNeedsNoDialog() {
        QVERIFY(
            sql(u"UPDATE LIEFERADRESSE SET KUNDENNR = '-10000' WHERE KUNDENNR = '10000' AND CODE <> '0'"_s));
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        QCOMPARE(s.form->session()->customerData().addresses.size(), 1);
        pressF6(s, 1);
        QVERIFY(!addressDialog(s)->isVisible());
        s.child<QAction>(u"miVKKLLieferadresse"_s)->trigger();
        QVERIFY(!addressDialog(s)->isVisible());
        QCOMPARE(lastServerAddress(s), u"0"_s);
        QCOMPARE(s.shown(Lieferadresse, 1), u"0"_s);
    }

    // With several addresses the dialog opens on the line's address; Enter
    // chooses the selected one and the server's line follows, Esc leaves
    // the line as it was. Keys right after the opening do not count.
    void chooseInDialog_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Enter") << int(Qt::Key_Return) << u"1"_s;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << u"0"_s;
    }
    void chooseInDialog() {
        QFETCH(int, key);
        QFETCH(QString, expected);
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        const QString artikel = s.articles(u"OC"_s).value(0);
        QVERIFY(!artikel.isEmpty());
        QVERIFY(s.enterArticle(1, artikel));
        pressF6(s, 1);
        QDialog* dialog = addressDialog(s);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), u" Lieferadressen "_s);
        auto* list = dialog->findChild<QTableView*>(u"sgLAdr"_s);
        QCOMPARE(list->model()->rowCount(), 3);
        QCOMPARE(list->model()->headerData(4, Qt::Horizontal).toString(), u"Lieferungsart"_s);
        QCOMPARE(list->model()->index(2, 4).data().toString(), u"Paketdienst"_s);
        QCOMPARE(list->currentIndex().row(), 0);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY2(dialog->isVisible(), "a key within 500 ms of the opening counts");
        s.clock.advance(600);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key(key));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(s.shown(Lieferadresse, 1), expected);
        QCOMPARE(s.serverLine(1).LIEFERADR.trimmed(), expected);
        QCOMPARE(s.serverLine(1).ARTIKELNR.trimmed(), artikel);
        if (expected == u"1") {
            // Update 163: P3 the address, P11 the backorder flag.
            const QStringList sent = requests(m_server, u"163"_s).last();
            QCOMPARE(sent.value(4 + 2), u"1"_s);
            QCOMPARE(sent.value(4 + 10), u"0"_s);
            QVERIFY(s.child<QLabel>(u"LAdrLabel"_s)->text().startsWith(u"1\r\n"_s));
        }
    }

    // The latest order times of request 175: "18.30" is kept as "18:30", a
    // branch without night express says so in any case; the window shows
    // both tabs since address 2 goes by parcel service.
    void deadlines() {
        QVERIFY(sql(
            u"UPDATE BESTELLZEIT SET ENDEZEIT = '18.30' WHERE LIEFERUNGSART = 'N' AND FILIALE = 'F01'"_s));
        QVERIFY(sql(
            u"UPDATE BESTELLZEIT SET ENDEZEIT = 'Kein NEX' WHERE LIEFERUNGSART = 'N' AND FILIALE = 'F02'"_s));
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        Lieferadressen& l = logic(s);
        QVERIFY(!l.datenGeholt());
        s.child<QAction>(u"InfoNEX"_s)->trigger();
        QVERIFY(l.datenGeholt());
        auto* window = s.child<QDialog>(u"NachtexpressForm"_s);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), u"Späteste Bestellzeiten"_s);
        auto* nex = window->findChild<QTableView*>(u"sgBestellzeit"_s);
        QCOMPARE(nex->model()->headerData(2, Qt::Horizontal).toString(), u"Bestellung bis"_s);
        QCOMPARE(nex->model()->index(0, 0).data().toString(), u"F01"_s);
        QCOMPARE(nex->model()->index(0, 2).data().toString(), u"18:30"_s);
        auto* pages = window->findChild<QTabWidget*>();
        QVERIFY(pages->isTabVisible(1));
        QCOMPARE(pages->tabText(1), u"Paketdienst"_s);
        QVERIFY(window->findChild<QTableView*>(u"SgPaketdienst"_s)->model()->rowCount() > 0);
        QCOMPARE(l.NEX_zeit(u"F01"_s, u"Ja"_s), u"bis 18:30 Uhr"_s);
        QCOMPARE(l.NEX_zeit(u"F02"_s, u"Ja"_s), u"Nein"_s);
        QCOMPARE(l.NEX_zeit(u"XYZ"_s, u"Ja"_s), u"Ja"_s);
        QCOMPARE(l.nexBestellzeit(u"F01"_s), u"18:30"_s);
        QCOMPARE(l.nexBestellzeit(u"F02"_s), u"KEIN NEX"_s);
        // Loaded once per login.
        const qsizetype asked = requests(m_server, u"175"_s).size();
        s.child<QAction>(u"miNEXBestellzeit"_s)->trigger();
        QCOMPARE(requests(m_server, u"175"_s).size(), asked);
    }

    // check_NEXfahrt: true while the branch's deadline has not passed.
    void checkNexFahrt_data() {
        QTest::addColumn<QString>("filiale");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("expected");
        QTest::newRow("before") << u"F01"_s << QTime(18, 29, 59) << true;
        QTest::newRow("at the deadline") << u"F01"_s << QTime(18, 30) << false;
        QTest::newRow("after") << u"F03"_s << QTime(20, 0) << false;
        QTest::newRow("no row") << u"XYZ"_s << QTime(8, 0) << false;
        QTest::newRow("no time") << u"F02"_s << QTime(23, 0) << true;
    }
    void checkNexFahrt() {
        QFETCH(QString, filiale);
        QFETCH(QTime, time);
        QVERIFY(sql(
            u"UPDATE BESTELLZEIT SET ENDEZEIT = 'Kein NEX' WHERE LIEFERUNGSART = 'N' AND FILIALE = 'F02'"_s));
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        QTEST(logic(s).check_NEXfahrt(filiale, QDateTime(QDate(2026, 12, 15), time)), "expected");
        if (filiale == u"F02")
            QVERIFY2(
                s.logLines.contains(
                    u"Check_NEXfahrt 'Kein NEX' ist keine gültige Uhrzeit Filiale=F02 Uhrzeit=Kein NEX"_s),
                qPrintable(s.lastLog()));
    }

    // Without night-express deadlines on the server: the message, an empty
    // grid, and every night-express line counts as late.
    void missingDeadlines() {
        QVERIFY(sql(u"UPDATE BESTELLZEIT SET LIEFERUNGSART = 'n' WHERE LIEFERUNGSART = 'N'"_s));
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        QVERIFY(!logic(s).check_NEXfahrt(u"F01"_s, QDateTime(QDate(2026, 12, 15), QTime(8, 0))));
        QVERIFY2(s.boxes().contains(u"Keine NEX-Bestellzeiten gefunden: \r\n"_s), qPrintable(s.boxes()));
        QCOMPARE(logic(s).sgBestellzeit().rowCount(), 1);
    }

    // The delivery time of a marked line, the hint over its state word.
    void lieferzeit() {
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        const QString artikel = s.articles(u"OC"_s).value(0);
        QVERIFY(s.enterArticle(1, artikel));
        const QString text = logic(s).lieferzeitText(1);
        QVERIFY2(text.startsWith(u"Zustellung ca. "_s), qPrintable(text));
        const QStringList sent = requests(m_server, u"260"_s).last();
        // Address, key, warehouse, view branch, code, supplier, procurement, tour, "", "0".
        QCOMPARE(sent.size(), 10);
        QCOMPARE(sent.value(0), u"0"_s);
        QCOMPARE(sent.value(1), s.serverLine(1).VKKL_ID.trimmed());
        QCOMPARE(sent.value(4), u"20"_s);
        QCOMPARE(sent.value(7), u"T01"_s);
        QCOMPARE(sent.value(9), u"0"_s);
    }
};

QTEST_MAIN(TestLieferadressen)
#include "tst_lieferadressen.moc"
