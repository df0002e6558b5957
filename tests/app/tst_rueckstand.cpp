#include "app/ui/shoptab.h"
#include "clientrig.h"
#include "grid/stringgrid.h"
#include "order/backorderdecision.h"
#include "order/draftorder.h"
#include "order/rueckstandbeschaffung.h"
#include "order/ui/draftgridview.h"
#include "transportrows.h"

#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QString Menge = u"Menge"_s;

// The parameter lines of the updates 163 the server received, P1 to P19 by
// position (index 0 is P1).
QList<QStringList> updates(const SoapServerProcess& server) {
    QList<QStringList> out;
    // "", "0", user, customer, P1 .. P19, "0"
    for (const QStringList& fields : ClientRig::serverRequests(server, u"163"_s)) {
        if (fields.size() >= 23)
            out << fields.mid(4, 19);
    }
    return out;
}

} // namespace

// The decision for a rest that no stock serves, through the real main
// window against qtx-server: the dialog "Auftragsart festlegen" with its
// TecCom inquiry, and what each choice leaves on the server. The demo's
// RB articles have no stock; the supplier has 20 of RB 10 (alternative
// RA 10) and 3 of RB 20.
class TestRueckstand : public QObject {
    Q_OBJECT
private:
    SoapServerProcess m_server;

    static RueckstandBeschaffung& logic(const ClientRig& s) { return s.client->shop()->rueckstand(); }
    static TVerkaufskladde lineOf(const ClientRig& s, const QString& nummer) {
        for (const TVerkaufskladde& l : s.serverLines()) {
            if (l.ARTIKELNR.trimmed() == nummer)
                return l;
        }
        return {};
    }
    // The window of another demo login, with no box left from the login.
    static bool openAs(ClientRig& s, const QString& kdnr, const QString& user, const QString& password) {
        if (!s.start() || !s.login(kdnr, user, password))
            return false;
        s.dialogs.shown.clear();
        return s.showWindow();
    }
    // An article with a quantity typed into row 1; the dialog answers as the rig is told.
    static bool order(ClientRig& s, const QString& nummer, const QString& menge) {
        return s.openShop() && s.enterArticle(1, nummer) && s.typeIntoCell(Menge, 1, menge) &&
               QTest::qWaitFor([&] { return s.decisions.count > 0 && !s.decisionDialog(); }, 10000);
    }

private Q_SLOTS:
    void initTestCase() {
        // The log lies in the server's own folder.
        QVERIFY2(m_server.start({u"--request-log"_s, m_server.directory() + u"/requests.log"_s}),
                 qPrintable(m_server.error()));
    }
    void init() {
        QVERIFY(ClientRig::clearDraft(m_server));
        // Other customers' lines are left from the cases that log in as them.
        ClientRig::serverSql(m_server, u"DELETE FROM VERKAUFSKLADDE WHERE KUNDENNR <> '10000'"_s);
    }

    // Esc chooses the backorder on an ordinary line: the rest is kept as
    // backorder on the central branch, marked, and says so.
    void escapeKeepsBackorder_data() { addTransportRows(); }
    void escapeKeepsBackorder() {
        QFETCH(bool, soap);
        ClientRig s(m_server, soap);
        QStringList shown;
        s.decisions.look = [&](QDialog& d) {
            shown << d.findChild<QPushButton*>(u"BtLagerauftrag"_s)->text()
                  << d.findChild<QLabel*>(u"Teccom_Label"_s)->text();
        };
        QVERIFY(order(s, u"RB 10"_s, u"5"_s));
        QCOMPARE(logic(s).Aktion, int(RueckstandBeschaffung::Backorder));
        QCOMPARE(s.decisions.captions, QStringList{u"Auftragsart festlegen / Alternativartikel wählen"_s});
        const TVerkaufskladde line = lineOf(s, u"RB 10"_s);
        QCOMPARE(line.MENGE.trimmed(), u"5"_s);
        QCOMPARE(line.ART.trimmed(), u"2"_s);
        QCOMPARE(line.FILIALE.trimmed(), u"F01"_s);
        QCOMPARE(line.BESTELLEN.trimmed(), u"1"_s);
        QCOMPARE(line.FEHLERTEXT, u"Der Artikel wurde in Rückstand genommen."_s);
        QCOMPARE(s.grid()->grid().value(u"ErrorMessage"_s, 1),
                 u"Der Artikel wird bei Bestellung in Rückstand genommen."_s);
        QCOMPARE(s.grid()->grid().value(u"Bestellen"_s, 1), u"JA"_s);
        // Tenant 6 names the backorder "Lagerbestellung".
        QCOMPARE(shown.value(0), u"Lagerbestellung"_s);
    }

    // A procurement line whose quantity went to 0: its state word opens the
    // dialog with a desired quantity of 1, and 1 is procured.
    void restOfZeroAsksForOne() {
        ClientRig s(m_server, false);
        s.decisions.answer = u"BtBeschaffung"_s;
        QVERIFY(order(s, u"RB 10"_s, u"5"_s));
        QCOMPARE(s.client->shop()->draft().set_Menge(1, u"0"_s), QString());
        QString wanted, quantity;
        s.decisions.look = [&](QDialog& d) {
            wanted = logic(s).Wunschmenge;
            quantity = d.findChild<QLabel*>(u"Teccom_Label"_s)->text();
        };
        s.client->shop()->draft().logoClicked(1);
        QCOMPARE(s.decisions.count, 2);
        QCOMPARE(wanted, u"1"_s);
        QCOMPARE(quantity, u"Menge=1"_s);
        QCOMPARE(logic(s).iWunschmenge, 1);
        QCOMPARE(lineOf(s, u"RB 10"_s).MENGE.trimmed(), u"1"_s);
    }

    // The express procurement: after the supplier confirmed the quantity
    // and an order time, the line becomes a procurement line ("BE") with the
    // procurement code and supplier of the branch's parameters (F03: EXP,
    // L0815); Esc on that line chooses the express procurement again.
    void expressProcurement_data() { addTransportRows(); }
    void expressProcurement() {
        QFETCH(bool, soap);
        ClientRig s(m_server, soap);
        s.decisions.answer = u"BtBeschaffung"_s;
        QString label3, quantity, caption;
        s.decisions.look = [&](QDialog& d) {
            label3 = d.findChild<QLabel*>(u"Label3"_s)->text();
            quantity = d.findChild<QLabel*>(u"Teccom_Label"_s)->text();
            caption = d.findChild<QPushButton*>(u"BtBeschaffung"_s)->text();
        };
        QVERIFY(order(s, u"RB 10"_s, u"5"_s));
        QCOMPARE(logic(s).Aktion, int(RueckstandBeschaffung::Express));
        QCOMPARE(quantity, u"Menge=5"_s);
        // The tenant library that the server offers names the button.
        QCOMPARE(caption, u"Express"_s);
        QVERIFY2(label3.endsWith(u"\r\n Bestellung bis 18:30 Uhr"_s), qPrintable(label3));
        QVERIFY2(label3.startsWith(u"Artikel \"RB 10\" wird per Express"_s), qPrintable(label3));
        TVerkaufskladde line = lineOf(s, u"RB 10"_s);
        QCOMPARE(line.ART.trimmed(), u"0"_s);
        QCOMPARE(line.MENGE.trimmed(), u"5"_s);
        QCOMPARE(line.BESCHAFFUNGSCODE.trimmed(), u"EXP"_s);
        QCOMPARE(line.LIEFERANTENNR.trimmed(), u"L0815"_s);
        QCOMPARE(line.BESTELLEN.trimmed(), u"1"_s);
        QTRY_COMPARE(s.grid()->grid().value(u"ART"_s, 1), u"BE"_s);

        // Esc on the "BE" line.
        s.decisions.answer = u"Esc"_s;
        s.client->shop()->draft().logoClicked(1);
        QCOMPARE(s.decisions.count, 2);
        QCOMPARE(logic(s).Aktion, int(RueckstandBeschaffung::Express));
        QCOMPARE(lineOf(s, u"RB 10"_s).ART.trimmed(), u"0"_s);
    }

    // An express procurement where the server had refused the backorder
    // (a customer without backorders, an article the supplier list lacks)
    // or the supplier confirms less: the line is left an ordered
    // procurement line of the confirmed quantity, on the server and in the
    // grid, and nothing unmarks it afterwards.
    void expressOrdersTheLine_data() {
        QTest::addColumn<bool>("soap");
        QTest::addColumn<QString>("kdnr");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("confirmed");
        for (const bool soap : {false, true}) {
            const char* t = soap ? "SOAP" : "TCP";
            QTest::addRow("%s: customer without backorders", t)
                << soap << u"10004"_s << u"EXPRESS"_s << u"express"_s << u"RB 10"_s << u"4"_s << u"4"_s;
            QTest::addRow("%s: article without supplier order", t)
                << soap << u"10000"_s << u"DEMO"_s << u"demo"_s << u"SZ 10"_s << u"2"_s << u"2"_s;
            QTest::addRow("%s: supplier confirms less", t)
                << soap << u"10000"_s << u"DEMO"_s << u"demo"_s << u"SZ 10"_s << u"6"_s << u"4"_s;
        }
    }
    void expressOrdersTheLine() {
        QFETCH(bool, soap);
        QFETCH(QString, kdnr);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, nummer);
        QFETCH(QString, wanted);
        QFETCH(QString, confirmed);
        ClientRig s(m_server, soap);
        s.decisions.answer = u"BtBeschaffung"_s;
        QVERIFY(openAs(s, kdnr, user, password));
        QVERIFY(s.enterArticle(1, nummer));
        const qsizetype before = updates(m_server).size();
        QVERIFY(s.typeIntoCell(Menge, 1, wanted));
        QVERIFY(QTest::qWaitFor([&] { return s.decisions.count > 0 && !s.decisionDialog(); }, 10000));
        QCOMPARE(logic(s).Aktion, int(RueckstandBeschaffung::Express));
        const TVerkaufskladde line = lineOf(s, nummer);
        QCOMPARE(line.ART.trimmed(), u"0"_s);
        QCOMPARE(line.MENGE.trimmed(), confirmed);
        QCOMPARE(line.BESTELLEN.trimmed(), u"1"_s);
        QCOMPARE(s.grid()->grid().value(Menge, 1), confirmed);
        QCOMPARE(s.grid()->grid().value(u"Bestellen"_s, 1), u"JA"_s);
        QVERIFY2(!s.boxes().contains(u"Keine Menge eingegeben"_s), qPrintable(s.boxes()));
        // Nothing after the express update takes the mark away.
        const QList<QStringList> sent = updates(m_server).mid(before);
        qsizetype express = -1;
        for (qsizetype i = 0; i < sent.size(); ++i) {
            if (sent.at(i).value(3) == u"0")
                express = i;
        }
        QVERIFY2(express >= 0, "no express update arrived");
        QCOMPARE(sent.at(express).value(5), confirmed); // P6
        for (const QStringList& p : sent.mid(express + 1))
            QVERIFY2(p.value(13) != u"0", qPrintable(p.join(u'|'))); // P14
    }

    // Another article typed over an express procurement line: the line's
    // quantity goes to 0 and it becomes an ordinary line again, so that the
    // new article is not procured by express.
    void otherArticleOverProcurement_data() { addTransportRows(); }
    void otherArticleOverProcurement() {
        QFETCH(bool, soap);
        ClientRig s(m_server, soap);
        s.decisions.answer = u"BtBeschaffung"_s;
        QVERIFY(order(s, u"RB 10"_s, u"5"_s));
        QCOMPARE(lineOf(s, u"RB 10"_s).ART.trimmed(), u"0"_s);
        QVERIFY(s.enterArticle(1, u"OC 47"_s));
        const TVerkaufskladde line = lineOf(s, u"OC 47"_s);
        QCOMPARE(line.ART.trimmed(), u"2"_s);
        QCOMPARE(line.MENGE.trimmed(), u"0"_s);
        QCOMPARE(s.grid()->grid().value(u"ART"_s, 1), u"PL"_s);
    }

    // The dialog grows with the inquiry's answer: every text of it is seen
    // whole, the order deadline on the last line of the express text
    // included, and no label runs over the one above it.
    void dialogShowsItsTextsWhole_data() { addTransportRows(); }
    void dialogShowsItsTextsWhole() {
        QFETCH(bool, soap);
        ClientRig s(m_server, soap);
        QStringList cut;
        QString label3;
        s.decisions.look = [&](QDialog& d) {
            QVERIFY(QTest::qWaitFor([&] { return logic(s).teccom_fertig; }));
            QTest::qWait(50);
            label3 = d.findChild<QLabel*>(u"Label3"_s)->text();
            QWidget* above = nullptr;
            for (const char* name : {"Label1", "Label5", "Label3", "Label2"}) {
                auto* label = d.findChild<QLabel*>(QLatin1String(name));
                if (!label->isVisible())
                    continue;
                if (label->height() < label->heightForWidth(label->width()))
                    cut << u"%1 %2 < %3"_s.arg(QLatin1String(name))
                               .arg(label->height())
                               .arg(label->heightForWidth(label->width()));
                if (above && above->parentWidget() == label->parentWidget() &&
                    label->geometry().top() < above->geometry().bottom())
                    cut << QLatin1String(name) + u" over "_s + above->objectName();
                above = label;
            }
        };
        QVERIFY(openAs(s, u"10004"_s, u"EXPRESS"_s, u"express"_s));
        QVERIFY(s.enterArticle(1, u"RB 10"_s));
        QVERIFY(s.typeIntoCell(Menge, 1, u"4"_s));
        QVERIFY(QTest::qWaitFor([&] { return s.decisions.count > 0 && !s.decisionDialog(); }, 10000));
        QVERIFY2(label3.endsWith(u"Bestellung bis 18:30 Uhr"_s), qPrintable(label3));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u", "_s)));
    }

    // A customer whose backorders stay on its central branch (10005): the
    // rest moved to its own branch is refused. No alternative has stock
    // that counts for it, so the row keeps the server's reason and the
    // status says it, past the new line that follows; nothing is marked.
    void branchBackorderRefused_data() { addTransportRows(); }
    void branchBackorderRefused() {
        QFETCH(bool, soap);
        ClientRig s(m_server, soap);
        QVERIFY(openAs(s, u"10005"_s, u"FILIALE"_s, u"filiale"_s));
        QVERIFY(s.enterArticle(1, u"RB 10"_s));
        QVERIFY(s.typeIntoCell(Menge, 1, u"2"_s));
        const QString reason = u"Filialrückstände sind nicht erlaubt."_s;
        QTRY_VERIFY2(s.boxes().contains(reason), qPrintable(s.boxes()));
        QCOMPARE(s.decisions.count, 0);
        QTRY_VERIFY(s.rows() >= 2);
        QVERIFY2(s.grid()->grid().value(u"ErrorMessage"_s, 1).contains(reason), qPrintable(s.lastLog()));
        QCOMPARE(s.child<QLabel>(u"sbMainPanel0"_s)->text(), u"ERR: \""_s + reason + u'"');
        QCOMPARE(lineOf(s, u"RB 10"_s).BESTELLEN.trimmed(), u"0"_s);
    }

    // Parameters that carry neither procurement code nor supplier: P15 to
    // P17 go as "-1" and the outside warehouse is cleared (P18 " ").
    void expressWithoutParameters() {
        ClientRig s(m_server, false);
        s.decisions.answer = u"BtBeschaffung"_s;
        QVERIFY(s.openShop());
        QVERIFY(s.enterArticle(1, u"RB 10"_s));
        s.client->shop()->decision().Setze_Rueck_Beschaff(1, true, TBeschaffungInfo(), u"1"_s, u"0"_s, 5);
        QCOMPARE(s.decisions.count, 1);
        QCOMPARE(logic(s).Aktion, int(RueckstandBeschaffung::Express));
        QStringList express;
        for (const QStringList& p : updates(m_server)) {
            if (p.value(3) == u"0")
                express = p;
        }
        QVERIFY2(!express.isEmpty(), "no express update arrived");
        QCOMPARE(express.value(14), u"-1"_s); // P15
        QCOMPARE(express.value(15), u"-1"_s); // P16
        QCOMPARE(express.value(16), u"-1"_s); // P17
        QCOMPARE(express.value(17), u" "_s);  // P18
        QCOMPARE(express.value(5), u"5"_s);   // P6: the confirmed quantity
        QCOMPARE(lineOf(s, u"RB 10"_s).ART.trimmed(), u"0"_s);
    }

    // "Alternativartikel übernehmen", and Enter in the list, take the
    // selected alternative into the row.
    void alternativeTaken_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("button") << u"BtAlternativ"_s;
        QTest::newRow("Enter in the list") << u"AlternativList"_s;
    }
    void alternativeTaken() {
        QFETCH(QString, answer);
        ClientRig s(m_server, false);
        s.decisions.answer = answer;
        QStringList listed;
        s.decisions.look = [&](QDialog& d) {
            const QListWidget* list = d.findChild<QListWidget*>(u"AlternativList"_s);
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
        };
        QVERIFY(order(s, u"RB 10"_s, u"5"_s));
        QCOMPARE(listed, QStringList{u"RA 10"_s});
        QCOMPARE(logic(s).Aktion, int(RueckstandBeschaffung::Alternative));
        QTRY_COMPARE(s.grid()->grid().value(u"Artikelnummer"_s, 1), u"RA 10"_s);
        // A loaded machine answers slowly; the client's log says what it did.
        QTRY_VERIFY2_WITH_TIMEOUT(lineOf(s, u"RA 10"_s).ARTIKELNR.trimmed() == u"RA 10",
                                  qPrintable(s.lastLog()), 20000);
        QVERIFY(lineOf(s, u"RB 10"_s).ARTIKELNR.isEmpty());
        // The backorder had moved the row to the central branch; the
        // alternative goes back to the branch of the line's address.
        QCOMPARE(lineOf(s, u"RA 10"_s).FILIALE.trimmed(), u"F03"_s);
    }

    // Over TCP a choice made after the idle interval passed is void: the
    // line stays the backorder the dialog opened with, and no express
    // update is sent. (The line is read from the server's database: the
    // window's own idle handling may close a connection idle this long.)
    void idleVoidsChoice() {
        ClientRig s(m_server, false);
        s.decisions.answer = u"BtBeschaffung"_s;
        s.decisions.look = [&](QDialog&) {
            s.clock.advance(s.form->session()->connection().idleTime + 1000);
        };
        const qsizetype before = updates(m_server).size();
        QVERIFY(order(s, u"RB 10"_s, u"5"_s));
        QCOMPARE(logic(s).Aktion, int(RueckstandBeschaffung::Void));
        QVERIFY(s.logLines.join(u'\n').contains(u"Rueckstand_Beschaffung Close > IdleTime Aktion=-1"_s));
        const QString line = ClientRig::serverSql(
            m_server, u"SELECT ART || '|' || FEHLERTEXT FROM VERKAUFSKLADDE WHERE ARTIKELNR = 'RB 10'"_s);
        QCOMPARE(line, u"2|Der Artikel wurde in Rückstand genommen."_s);
        for (const QStringList& p : updates(m_server).mid(before))
            QVERIFY(p.value(3) != u"0");
    }

    // While the dialog is open over TCP, its keep-alive sends the short
    // search "OC 47" at the idle interval less 2 seconds; over SOAP it keeps none.
    void keepAlive_data() { addTransportRows(); }
    void keepAlive() {
        QFETCH(bool, soap);
        ClientRig s(m_server, soap);
        int interval = 0;
        bool active = false;
        QStringList searches;
        s.decisions.look = [&](QDialog& d) {
            auto* timer = d.findChild<QTimer*>(u"AliveTimer1"_s);
            active = timer->isActive();
            interval = timer->interval();
            if (active)
                QMetaObject::invokeMethod(timer, "timeout");
        };
        QVERIFY(order(s, u"RB 10"_s, u"5"_s));
        QCOMPARE(active, !soap);
        if (soap)
            return;
        QCOMPARE(interval, s.form->session()->connection().idleTime - 2000);
        QVERIFY(s.logLines.join(u'\n').contains(u"Rueckstand Beschaffung from triggered "_s));
        QFile file(m_server.directory() + u"/requests.log"_s);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(u"131\tOC 47"_s));
    }

    // A customer without backorders (10004): the backorder button is
    // disabled with its reason; an article that cannot be ordered from the
    // supplier (SZ 10) says so and disables it too.
    void backorderRefused_data() {
        QTest::addColumn<QString>("kdnr");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label2");
        QTest::newRow("customer without backorders")
            << u"10004"_s << u"EXPRESS"_s << u"express"_s << u"RB 10"_s << u"Lagerbestellung"_s
            << u"Artikel \"RB 10\" wird mit unserer Lagerbestellung beim Lieferanten geordert und nach "
               "Wareneingang an Sie versendet (Rückstand)."_s;
        QTest::newRow("SEZ 0") << u"10000"_s << u"DEMO"_s << u"demo"_s << u"SZ 10"_s << u"Lagerbestellung"_s
                               << u" Für \"SZ 10\" ist keine Lagerbestellung möglich."_s;
    }
    void backorderRefused() {
        QFETCH(QString, kdnr);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, nummer);
        ClientRig s(m_server, false);
        bool enabled = true;
        QString caption, label2;
        s.decisions.look = [&](QDialog& d) {
            enabled = d.findChild<QPushButton*>(u"BtLagerauftrag"_s)->isEnabled();
            caption = d.findChild<QPushButton*>(u"BtLagerauftrag"_s)->text();
            label2 = d.findChild<QLabel*>(u"Label2"_s)->text();
        };
        QVERIFY(s.start());
        QVERIFY(s.login(kdnr, user, password));
        QVERIFY(s.showWindow());
        QVERIFY(s.enterArticle(1, nummer));
        QVERIFY(s.typeIntoCell(Menge, 1, u"5"_s));
        QTRY_COMPARE(s.decisions.count, 1);
        QVERIFY(!enabled);
        QTEST(caption, "caption");
        QTEST(label2, "label2");
        QTRY_VERIFY(!s.decisionDialog());
    }

    // The check box switches the inquiry off and on, in the administration
    // mode only and once the running inquiry has finished; the choice is
    // stored as the user option "EXPRESSAUFTRAG_ERLAUBT".
    void expressSwitch_data() {
        QTest::addColumn<bool>("admin");
        QTest::newRow("administration mode") << true;
        QTest::newRow("no administration mode") << false;
    }
    void expressSwitch() {
        QFETCH(bool, admin);
        if (admin)
            QVERIFY(ClientRig::setOption(m_server, u"ADMIN_MODUS"_s, u"1"_s));
        ClientRig s(m_server, false);
        QStringList seen;
        s.decisions.look = [&](QDialog& d) {
            QVERIFY(QTest::qWaitFor([&] { return logic(s).teccom_fertig; }));
            auto* box = d.findChild<QCheckBox*>(u"cbExpressauftrag"_s);
            auto* button = d.findChild<QPushButton*>(u"BtBeschaffung"_s);
            const auto state = [&] {
                seen << u"%1 %2 %3 | %4"_s.arg(
                    box->isChecked() ? u"on"_s : u"off"_s, button->isEnabled() ? u"enabled"_s : u"disabled"_s,
                    button->text(), d.findChild<QLabel*>(u"Teccom_Label"_s)->text());
            };
            box->click();
            state();
            seen << ClientRig::serverSql(m_server,
                                         u"SELECT BESE_VALUE FROM BENUTZER_OPTION WHERE KDNR = '10000' "
                                         "AND BENU_LOGIN = 'DEMO' AND BESE_KEY = 'EXPRESSAUFTRAG_ERLAUBT'"_s);
            box->click();
            QVERIFY(QTest::qWaitFor([&] { return logic(s).teccom_fertig; }));
            state();
        };
        QVERIFY(order(s, u"RB 10"_s, u"5"_s));
        ClientRig::clearOption(m_server, u"ADMIN_MODUS"_s);
        QVERIFY(ClientRig::setOption(m_server, u"EXPRESSAUFTRAG_ERLAUBT"_s, u"ON"_s));
        // The button's caption is the tenant library's EXPRESS.
        const QString on = u"on enabled Express | Menge=5"_s;
        if (admin) {
            QCOMPARE(
                seen,
                (QStringList{u"off disabled Express\r\nAuf Kundenwunsch ist keine Beschaffung möglich. | "_s,
                             u"OFF"_s, on}));
        } else {
            QCOMPARE(seen, (QStringList{on, u"ON"_s, on}));
        }
    }
};

QTEST_MAIN(TestRueckstand)
#include "tst_rueckstand.moc"
