#include "app/ui/altteiletab.h"
#include "clientrig.h"
#include "documents/altteile.h"
#include "documents/ui/belegdruckform.h"
#include "grid/stringgrid.h"
#include "services/vkklcolumns.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace VkklColumns;

// The "Altteile" tab of the real main window against qtx-server: the pick
// list, the lines, sending them with 253 and the confirmation.
class TestAltteile : public QObject {
    Q_OBJECT
private:
    SoapServerProcess m_server;

    // An open old part of a customer; its key.
    QString addPart(const QString& article, const QString& value, const QString& kdnr = u"10000"_s) {
        bool ok = false;
        ClientRig::serverSql(m_server,
                             u"INSERT INTO ALTTEIL (KDNR, BELEG, STATUS, ARTIKELNR, BEZEICHNUNG, ALTWERT, "
                             "OELIWERT, DATUM) VALUES (?, 'LS1', 'offen', ?, ?, ?, '0', '01.12.2026')"_s,
                             {kdnr, article, u"Altteil "_s + article, value}, &ok);
        if (!ok)
            return {};
        return ClientRig::serverSql(m_server, u"SELECT max(ALTVZ_ID) FROM ALTTEIL"_s);
    }

    static QTabWidget* pages(ClientRig& s) { return s.child<QTabWidget>(u"PageControl"_s); }

    static bool openTab(ClientRig& s) {
        if (!s.openShop())
            return false;
        s.dialogs.shown.clear();
        pages(s)->setCurrentWidget(s.client->altteile()->page());
        return pages(s)->currentWidget()->objectName() == u"tsAltteile";
    }

    static Altteile& order(ClientRig& s) { return s.client->altteile()->altteile(); }
    static QStringList pickList(ClientRig& s) { return order(s).pickList().stringList(); }
    static QString cell(ClientRig& s, int column, int row) { return order(s).grid().cell(column, row); }

    // A click on an entry of the pick list.
    static bool pick(ClientRig& s, const QString& nummer) {
        auto* list = s.child<QListView>(u"LbAltteile"_s);
        const int row = int(pickList(s).indexOf(nummer));
        if (row < 0)
            return false;
        const QRect r = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        return true;
    }

    static void key(ClientRig& s, int row, Qt::Key k) {
        auto* view = s.child<QTableView>(u"sgAltteile"_s);
        view->setCurrentIndex(view->model()->index(row - 1, iArtikelnummer));
        QTest::keyClick(view, k);
    }

    static QString logText(ClientRig& s) {
        QFile f(s.log.logFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() {
        QVERIFY(ClientRig::clearDraft(m_server));
        bool ok = false;
        ClientRig::serverSql(m_server, u"DELETE FROM ALTTEIL WHERE KDNR IN ('10000', '10001')"_s, {}, &ok);
        QVERIFY(ok);
    }

    void formatWert_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one decimal") << u"12,5"_s << u"12,50"_s;
        QTest::newRow("no comma") << u"7"_s << u"7,00"_s;
        QTest::newRow("empty") << QString() << u"0,00"_s;
        QTest::newRow("blank") << u" "_s << u"0,00"_s;
        QTest::newRow("two decimals") << u"3,25"_s << u"3,25"_s;
    }
    // Deposit values as the lines show them.
    void formatWert() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(Altteile::formatWert(text), shown);
    }

    // The same article twice in the list is chosen twice; deleting a chosen
    // line gives its part back to the pick list.
    void sameArticleTwice() {
        const QString first = addPart(u"ALT-1"_s, u"12,5"_s);
        const QString second = addPart(u"ALT-1"_s, u"7"_s);
        QVERIFY(!addPart(u"ALT-2"_s, u""_s).isEmpty());
        ClientRig s(m_server, false);
        QVERIFY(openTab(s));
        QVERIFY2(s.dialogs.shown.isEmpty(), qPrintable(s.boxes()));
        QVERIFY2(pickList(s) == (QStringList{u"ALT-1"_s, u"ALT-2"_s}),
                 qPrintable(pickList(s).join(u',') + u'\n' + order(s).liste().headers().join(u';') + u'\n' +
                            order(s).liste().row(1).join(u';') + s.lastLog(20)));

        QVERIFY(pick(s, u"ALT-1"_s));
        QCOMPARE(cell(s, iArtikelnummer, 1), u"ALT-1"_s);
        QCOMPARE(cell(s, iText2, 1), first);
        QCOMPARE(cell(s, iTecDoc, 1), u"12,50"_s);
        QCOMPARE(cell(s, iBestellen, 1), u"JA"_s);
        QCOMPARE(cell(s, iMenge, 1), u"1"_s);
        // Its second row is still there to choose.
        QCOMPARE(pickList(s), (QStringList{u"ALT-1"_s, u"ALT-2"_s}));
        QVERIFY(pick(s, u"ALT-1"_s));
        QCOMPARE(cell(s, iText2, 2), second);
        QCOMPARE(cell(s, iTecDoc, 2), u"7,00"_s);
        QCOMPARE(pickList(s), QStringList{u"ALT-2"_s});
        QVERIFY(pick(s, u"ALT-2"_s));
        QCOMPARE(cell(s, iTecDoc, 3), u"0,00"_s);
        QCOMPARE(pickList(s), QStringList());
        // A new empty line carries the pick-up address and the status.
        QCOMPARE(order(s).grid().rowCount(), 5);
        QCOMPARE(cell(s, iLieferadresse, 4), cell(s, iLieferadresse, 1));
        QCOMPARE(cell(s, iLogo, 4), u"Altteil"_s);
        QVERIFY(cell(s, iArtikelnummer, 4).isEmpty());

        // F4 on the first line: its part is offered again, the rest moves up.
        key(s, 1, Qt::Key_F4);
        QCOMPARE(pickList(s), QStringList{u"ALT-1"_s});
        QCOMPARE(order(s).grid().rowCount(), 4);
        QCOMPARE(cell(s, iText2, 1), second);
        QCOMPARE(cell(s, iPos, 1), u"1"_s);
        QCOMPARE(cell(s, iPos, 2), u"2"_s);
        // Chosen again, it is the part given back, not the one still taken.
        QVERIFY(pick(s, u"ALT-1"_s));
        QCOMPARE(cell(s, iText2, 3), first);
        QCOMPARE(pickList(s), QStringList());

        // A number that is no returnable old part.
        QVERIFY(!order(s).choose(u"ALT-1"_s));
        QCOMPARE(s.boxes(), u"Artikel ist kein gültiges Altteil"_s);
        // With lines in the grid the tab is not left.
        s.dialogs.shown.clear();
        pages(s)->setCurrentIndex(pages(s)->count() - 1);
        QCOMPARE(pages(s)->currentWidget()->objectName(), u"tsAltteile"_s);
        QVERIFY(s.boxes().startsWith(u"Es sind noch Artikel im Warenkorb."_s));
        // F5 empties the grid and loads the list again.
        key(s, 1, Qt::Key_F5);
        QCOMPARE(order(s).grid().rowCount(), 2);
        QCOMPARE(pickList(s), (QStringList{u"ALT-1"_s, u"ALT-2"_s}));
    }

    // Two lines sent, one refused by the server: that one stays with its
    // error and without mark, the booked one goes, the confirmation names 1.
    void sendWithOneRefused_data() {
        QTest::addColumn<bool>("soap");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("error");
        // Over TCP the request's failure code and its name; over SOAP the server's own status.
        QTest::newRow("TCP") << false << u"1"_s
                             << u"IAVZUpdate2: Altteil Zeile Status kann nicht geändert werden"_s;
        QTest::newRow("SOAP") << true << u"22"_s << u"Altteil Zeile Status kann nicht geändert werden"_s;
    }
    void sendWithOneRefused() {
        QFETCH(bool, soap);
        QFETCH(QString, code);
        QFETCH(QString, error);
        const QString booked = addPart(u"ALT-1"_s, u"12,5"_s);
        const QString refused = addPart(u"ALT-2"_s, u"7"_s);
        QVERIFY(ClientRig::statisticsOn(m_server));
        ClientRig::serverSql(m_server, u"DELETE FROM STATISTIK"_s);
        ClientRig s(m_server, soap);
        QVERIFY(openTab(s));
        QVERIFY(pick(s, u"ALT-1"_s));
        QVERIFY(pick(s, u"ALT-2"_s));
        const QString address = cell(s, iLieferadresse, 1);
        // Handed back meanwhile, from another PC.
        bool ok = false;
        ClientRig::serverSql(m_server, u"UPDATE ALTTEIL SET STATUS = 'abgeholt' WHERE ALTVZ_ID = ?"_s,
                             {refused}, &ok);
        QVERIFY(ok);
        s.child<QPushButton>(u"BtF10Altteile"_s)->click();

        QCOMPARE(ClientRig::serverSql(m_server, u"SELECT STATUS FROM ALTTEIL WHERE ALTVZ_ID = ?"_s, {booked}),
                 u"abgeholt"_s);
        QCOMPARE(
            ClientRig::serverSql(m_server, u"SELECT VKKL_ID FROM ALTTEIL WHERE ALTVZ_ID = ?"_s, {booked}),
            address);
        QCOMPARE(s.dialogs.shown.size(), 2);
        QCOMPARE(s.dialogs.shown.at(0).text, code + u' ' + error);
        QCOMPARE(s.dialogs.shown.at(1).text, u"1 Positionen konnten nicht in Auftrag gegeben werden."_s);

        TBelegDruckForm* form = s.form->findChild<TBelegDruckForm*>();
        QVERIFY(form && form->isVisible());
        QCOMPARE(form->windowTitle(), u"Altteilauftrag ausdrucken"_s);
        QVERIFY2(form->memoText().contains(u"Es wurden 1 Altteile erfolgreich ausgewählt."_s),
                 qPrintable(form->memoText()));
        // The server's time of receipt, as the client writes dates and times.
        QVERIFY2(QRegularExpression(u"^Ihr Auftrag ist bei uns eingegangen am \\d\\d\\.\\d\\d\\.\\d{4} "
                                    "\\d\\d:\\d\\d:\\d\\d\n"_s)
                     .match(form->memoText())
                     .hasMatch(),
                 qPrintable(form->memoText()));
        QVERIFY(form->memoText().contains(u"Kundennummer:10000 Benutzer:DEMO"_s));
        const StringGrid& printed = form->druckGrid();
        QCOMPARE(printed.rowCount(), 2);
        QCOMPARE(printed.cell(iArtikelnummer, 1), u"ALT-1"_s);
        QCOMPARE(printed.header(iLieferadresse), u"Abholadresse"_s);
        QVERIFY(printed.isColumnHidden(iLogo));
        form->close();

        // The refused line stays, unmarked, with its error; an empty line follows.
        QCOMPARE(order(s).grid().rowCount(), 3);
        QCOMPARE(cell(s, iArtikelnummer, 1), u"ALT-2"_s);
        QCOMPARE(cell(s, iBestellen, 1), QString());
        QCOMPARE(cell(s, iErrorCode, 1), code);
        QCOMPARE(cell(s, iErrorMessage, 1), error);
        QVERIFY(cell(s, iArtikelnummer, 2).isEmpty());
        // Neither part is offered any more.
        QCOMPARE(pickList(s), QStringList());
        // Sending again: nothing is marked.
        s.dialogs.shown.clear();
        s.child<QPushButton>(u"BtF10Altteile"_s)->click();
        QCOMPARE(s.boxes(), u"Keine Altteile ausgewählt"_s);

        // Both attempts were usage events "Altteil" (action 3), sent with the booking.
        const QString events = ClientRig::serverSql(
            m_server, u"SELECT group_concat(WERTE, char(10)) FROM (SELECT WERTE FROM STATISTIK "
                      "WHERE KDNR = '10000' ORDER BY ID)"_s);
        QStringList oldParts;
        for (const QString& line : events.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList e = line.split(u'\t');
            if (e.value(0) == u"3")
                oldParts << e.filter(u"ALT-"_s).value(0);
        }
        ClientRig::serverSql(m_server, u"DELETE FROM CONFIG WHERE KEY = 'SETTINGS'"_s);
        QCOMPARE(oldParts, (QStringList{u"ALT-1"_s, u"ALT-2"_s}));
    }

    // While the list loads, switching to another tab is refused and only logged.
    void leaveRefusedWhileLoading() {
        addPart(u"ALT-1"_s, u"5"_s);
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        s.dialogs.shown.clear();
        int tries = 0;
        QTabWidget* tabs = pages(s);
        QObject::connect(&order(s), &Altteile::searching, tabs, [&](const QString& text) {
            if (text.isEmpty())
                return;
            ++tries;
            tabs->setCurrentIndex(tabs->count() - 1);
        });
        tabs->setCurrentWidget(s.client->altteile()->page());
        QVERIFY(tries > 0);
        QCOMPARE(tabs->currentWidget()->objectName(), u"tsAltteile"_s);
        QVERIFY2(s.dialogs.shown.isEmpty(), qPrintable(s.boxes()));
        QVERIFY(logText(s).contains(u"Altteile noch nicht fertig"_s));
        QCOMPARE(pickList(s), QStringList{u"ALT-1"_s});
        // Once ready, the tab with an empty grid is left.
        tabs->setCurrentIndex(tabs->count() - 1);
        QCOMPARE(tabs->currentWidget()->objectName(), u"tsBelege"_s);
    }

    // Without old parts the tab says so and the shop is shown.
    void noOldParts() {
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        s.dialogs.shown.clear();
        pages(s)->setCurrentWidget(s.client->altteile()->page());
        QCOMPARE(s.boxes(), u"Es wurden keine Altteile gefunden."_s);
        QCOMPARE(pages(s)->currentWidget()->objectName(), u"tsVerkaufskladde"_s);
    }

    // The pick-up address: the first address with delivery code 20; without
    // one the tab is left, unless old parts may be handed back at address 0.
    void pickupAddress_data() {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("abholer");
        QTest::addColumn<QString>("address");
        QTest::newRow("first with code 20") << u"98,20,20"_s << u"OFF"_s << u"1"_s;
        QTest::newRow("none, handed back at 0") << u"98,98,98"_s << u"ON"_s << u"0"_s;
        QTest::newRow("none") << u"98,98,98"_s << u"OFF"_s << QString();
    }
    void pickupAddress() {
        QFETCH(QString, codes);
        QFETCH(QString, abholer);
        QFETCH(QString, address);
        addPart(u"ALT-1"_s, u"5"_s);
        const QStringList code = codes.split(u',');
        for (int i = 0; i < 3; ++i)
            ClientRig::serverSql(
                m_server,
                u"UPDATE LIEFERADRESSE SET LIEFERUNGSCODE = ? WHERE KUNDENNR = '10000' AND CODE = ?"_s,
                {code.at(i), QString::number(i)});
        QVERIFY(ClientRig::setOption(m_server, u"_M_ALTTEILE_FUER_ABHOLER"_s, abholer));
        ClientRig s(m_server, false);
        const bool opened = openTab(s);
        for (int i = 0; i < 3; ++i)
            ClientRig::serverSql(
                m_server,
                u"UPDATE LIEFERADRESSE SET LIEFERUNGSCODE = ? WHERE KUNDENNR = '10000' AND CODE = ?"_s,
                {i < 2 ? u"20"_s : u"98"_s, QString::number(i)});
        ClientRig::clearOption(m_server, u"_M_ALTTEILE_FUER_ABHOLER"_s);
        if (address.isEmpty()) {
            QVERIFY(!opened);
            QCOMPARE(s.boxes(), u"Keine gültige Abholadresse vorhanden."_s);
            QCOMPARE(pages(s)->currentWidget()->objectName(), u"tsVerkaufskladde"_s);
            return;
        }
        QVERIFY2(opened, qPrintable(s.boxes()));
        QCOMPARE(cell(s, iLieferadresse, 1), address);
        QVERIFY(pick(s, u"ALT-1"_s));
        QCOMPARE(cell(s, iLieferadresse, 2), address);
    }

    // A number typed into "Artikelnummer" is resolved as in the shop; the
    // line takes the article's own description (request 130), not the list's.
    void typedNumber_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("message");
        QTest::newRow("exact, lower case") << u"ft4103456057"_s << true << QString();
        QTest::newRow("article, no old part")
            << u"BL1113300583"_s << false << u"Artikel ist kein gültiges Altteil"_s;
        QTest::newRow("no article") << u"QQ9999999999"_s << false << QString();
    }
    void typedNumber() {
        QFETCH(QString, typed);
        QFETCH(bool, chosen);
        QFETCH(QString, message);
        const QString part = addPart(u"FT4103456057"_s, u"4,5"_s);
        ClientRig s(m_server, false);
        QVERIFY(openTab(s));
        auto* view = s.child<QTableView>(u"sgAltteile"_s);
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, iArtikelnummer));
        view->edit(view->currentIndex());
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits the edit from the event loop.
        QCoreApplication::processEvents();
        if (!chosen) {
            QCOMPARE(s.dialogs.shown.size(), 1);
            if (!message.isEmpty())
                QCOMPARE(s.boxes(), message);
            QCOMPARE(order(s).grid().rowCount(), 2);
            QVERIFY(cell(s, iArtikelnummer, 1).isEmpty());
            QCOMPARE(pickList(s), QStringList{u"FT4103456057"_s});
            return;
        }
        QVERIFY2(s.dialogs.shown.isEmpty(), qPrintable(s.boxes()));
        QCOMPARE(cell(s, iArtikelnummer, 1), u"FT4103456057"_s);
        QCOMPARE(cell(s, iText2, 1), part);
        QCOMPARE(cell(s, iBezeichnung, 1), s.bezeichnung(u"FT4103456057"_s));
        QVERIFY(cell(s, iBezeichnung, 1) != u"Altteil FT4103456057"_s);
        QCOMPARE(pickList(s), QStringList());
    }

    // The fourth flag of the server's settings: the same article's parts
    // are handed out from the bottom of the list instead of the top.
    void fromBottom_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("taken");
        QTest::newRow("from the top") << u"0;0;1;0;1;19%;180000;000"_s << 0;
        QTest::newRow("from the bottom") << u"0;0;1;1;1;19%;180000;000"_s << 1;
    }
    void fromBottom() {
        QFETCH(QString, settings);
        QFETCH(int, taken);
        const QStringList parts{addPart(u"ALT-1"_s, u"1"_s), addPart(u"ALT-1"_s, u"2"_s)};
        ClientRig::serverSql(m_server, u"INSERT OR REPLACE INTO CONFIG (KEY, VALUE) VALUES ('SETTINGS', ?)"_s,
                             {settings});
        ClientRig s(m_server, false);
        const bool opened = openTab(s);
        ClientRig::serverSql(m_server, u"DELETE FROM CONFIG WHERE KEY = 'SETTINGS'"_s);
        QVERIFY(opened);
        QVERIFY(pick(s, u"ALT-1"_s));
        QCOMPARE(cell(s, iText2, 1), parts.at(taken));
    }

    // F6, a digit or a right click in the address column opens the address
    // dialog; only an address to pick up from (tour, code 20) is taken.
    void addressDialog_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::newRow("F6, code 20") << u"F6"_s << u"1"_s << QString();
        QTest::newRow("digit preselects") << u"1"_s << u"1"_s << QString();
        QTest::newRow("right click") << u"click"_s << u"1"_s << QString();
        QTest::newRow("parcel service refused") << u"2"_s << u"0"_s << u"Ungültige Lieferadresse"_s;
    }
    void addressDialog() {
        QFETCH(QString, how);
        QFETCH(QString, address);
        QFETCH(QString, message);
        addPart(u"ALT-1"_s, u"5"_s);
        ClientRig s(m_server, false);
        QVERIFY(openTab(s));
        QVERIFY(pick(s, u"ALT-1"_s));
        QCOMPARE(cell(s, iLieferadresse, 1), u"0"_s);
        auto* view = s.child<QTableView>(u"sgAltteile"_s);
        view->setFocus();
        const QModelIndex cellIndex = view->model()->index(0, iLieferadresse);
        view->setCurrentIndex(cellIndex);
        if (how == u"F6")
            QTest::keyClick(view, Qt::Key_F6);
        else if (how == u"click")
            QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualRect(cellIndex).center());
        else
            QTest::keyClicks(view, how);
        QVERIFY(s.chooseInAddressDialog(how == u"F6" || how == u"click" ? 1 : 0));
        QCOMPARE(s.boxes(), message);
        QCOMPARE(cell(s, iLieferadresse, 1), address);
        if (message.isEmpty()) {
            QVERIFY2(s.child<QLabel>(u"LAltteiladresse"_s)->text().contains(u"Lager"_s),
                     qPrintable(s.child<QLabel>(u"LAltteiladresse"_s)->text()));
            // The part is handed back at the chosen address.
            s.child<QPushButton>(u"BtF10Altteile"_s)->click();
            QCOMPARE(ClientRig::serverSql(m_server,
                                          u"SELECT VKKL_ID FROM ALTTEIL WHERE KDNR = '10000' AND ARTIKELNR = "
                                          "'ALT-1'"_s),
                     address);
        }
    }

    // Two customers' sessions at once: each is offered and books its own parts only.
    void twoCustomers() {
        const QString mine = addPart(u"ALT-1"_s, u"5"_s);
        const QString theirs = addPart(u"ALT-9"_s, u"9"_s, u"10001"_s);
        ClientRig a(m_server, false);
        QVERIFY(openTab(a));
        // One over each transport.
        ClientRig b(m_server, true);
        QVERIFY(b.start());
        QVERIFY2(b.login(u"10001"_s, u"JÜRGEN"_s, u"Grüße€1"_s), qPrintable(b.boxes() + b.lastLog(10)));
        QVERIFY(b.showWindow());
        b.dialogs.shown.clear();
        pages(b)->setCurrentWidget(b.client->altteile()->page());
        QCOMPARE(pickList(a), QStringList{u"ALT-1"_s});
        QVERIFY2(pickList(b) == QStringList{u"ALT-9"_s}, qPrintable(b.boxes() + b.lastLog(10)));
        QVERIFY(!order(a).choose(u"ALT-9"_s));
        QCOMPARE(a.boxes(), u"Artikel ist kein gültiges Altteil"_s);
        a.dialogs.shown.clear();
        QVERIFY(pick(b, u"ALT-9"_s));
        QVERIFY(pick(a, u"ALT-1"_s));
        a.child<QPushButton>(u"BtF10Altteile"_s)->click();
        b.child<QPushButton>(u"BtF10Altteile"_s)->click();
        QVERIFY2(a.boxes().isEmpty(), qPrintable(a.boxes()));
        QVERIFY2(b.boxes().isEmpty(), qPrintable(b.boxes()));
        QCOMPARE(ClientRig::serverSql(m_server, u"SELECT KDNR || STATUS FROM ALTTEIL WHERE ALTVZ_ID = ?"_s,
                                      {mine}),
                 u"10000abgeholt"_s);
        QCOMPARE(ClientRig::serverSql(m_server, u"SELECT KDNR || STATUS FROM ALTTEIL WHERE ALTVZ_ID = ?"_s,
                                      {theirs}),
                 u"10001abgeholt"_s);
    }
};

QTEST_MAIN(TestAltteile)
#include "tst_altteile.moc"
