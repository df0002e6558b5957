#include "clientrig.h"

#include <QAction>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// "Lagerauftrag als Express" in the real main window against qtx-server:
// every warehouse-order line of the draft order is asked for at the
// supplier and, when it confirms, turned into an express line. The
// supplier has 20 of RB 10 and 3 of RB 20; SZ 10 cannot be ordered from it.
class TestLagerauftrag : public QObject {
    Q_OBJECT
private:
    SoapServerProcess m_server;
    SoapServerProcess m_slow; // every inquiry takes 300 ms

    static QDialog* window(const ClientRig& s) { return s.child<QDialog>(u"Lagerauftrag"_s); }
    static QStringList memo(const ClientRig& s) {
        return s.child<QPlainTextEdit>(u"MemoID"_s)->toPlainText().split(u'\n');
    }
    // Warehouse-order lines (kind "PL", nothing deliverable) put in beside the window.
    static bool warehouseLines(const SoapServerProcess& server, const QStringList& articles) {
        SecondLogin other(server);
        if (!other.login())
            return false;
        for (const QString& a : articles) {
            if (other.insertLine(a, u"5"_s).isEmpty())
                return false;
        }
        return true;
    }
    static void run(ClientRig& s) {
        s.child<QAction>(u"LagerauftragExpress1"_s)->trigger();
        QTRY_VERIFY(window(s)->isVisible());
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        QVERIFY2(m_slow.start({u"--fault"_s, u"412:delay=300"_s}), qPrintable(m_slow.error()));
    }

    void nothingToDo() {
        QVERIFY(ClientRig::clearDraft(m_server));
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        run(s);
        QCOMPARE(memo(s), QStringList{u"Keine Lageraufträge zu verarbeiten"_s});
        // It may close at once, and closes by itself when its run comes.
        QVERIFY(window(s)->close());
        run(s);
        QTRY_VERIFY(!window(s)->isVisible());
        QCOMPARE(s.boxes(), QString());
    }

    // One line of each outcome, in line order; the final count follows.
    void eachOutcome_data() {
        QTest::addColumn<bool>("soap");
        QTest::newRow("TCP") << false;
        QTest::newRow("SOAP") << true;
    }
    void eachOutcome() {
        QFETCH(bool, soap);
        QVERIFY(ClientRig::clearDraft(m_server));
        QVERIFY(warehouseLines(m_server, {u"SZ 10"_s, u"RB 20"_s, u"RB 10"_s, u"RB 30"_s}));
        ClientRig s(m_server, soap);
        QVERIFY(s.openShop());
        const int before = s.boxes().size();
        run(s);
        QTRY_VERIFY(s.boxes().size() > before);
        QCOMPARE(
            memo(s),
            (QStringList{
                u"Teccomabfrage für 4 Artikel wird gestartet:"_s,
                u"Zeile 1, Artikel \"SZ 10\" Menge=5 SEZ=0 (kann telefonisch bestellt werden, bitte anrufen)."_s,
                u"Zeile 2, Artikel \"RB 20\" Menge=5 Expressbeschaffung teilweise erfolgreich, TecCom "
                "bestätigte Menge=3"_s,
                u"Zeile 3, Artikel \"RB 10\" Menge=5 Expressbeschaffung erfolgreich"_s,
                u"Zeile 4, Artikel \"RB 30\" Menge=5 Lieferant hat keinen Bestand"_s}));
        QVERIFY(s.boxes().endsWith(u"Es wurden 2 von insgesamt 4 Zeilen auf Express gesetzt."_s));
        QVERIFY(!s.child<QPushButton>(u"BtAbbruch"_s)->isVisible());
        // The converted lines keep the line's quantity and are express lines now.
        QStringList kinds;
        for (const TVerkaufskladde& l : s.serverLines())
            kinds << l.ARTIKELNR.trimmed() + u'=' + l.MENGE.trimmed() + u'/' + l.ART.trimmed();
        QCOMPARE(kinds, (QStringList{u"SZ 10=5/2"_s, u"RB 20=5/0"_s, u"RB 10=5/0"_s, u"RB 30=5/2"_s}));
        QVERIFY(window(s)->close());
    }

    // The supplier's failure is reported without its message number.
    void failureText() {
        QVERIFY(ClientRig::clearDraft(m_server));
        QVERIFY(warehouseLines(m_server, {u"RB 60"_s}));
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        run(s);
        QTRY_VERIFY(!s.child<QPushButton>(u"BtAbbruch"_s)->isVisible());
        QCOMPARE(
            memo(s).value(1),
            u"Zeile 1, Artikel \"RB 60\" Menge=5 TecComabfrage nicht erfolgreich: Lieferant nicht erreichbar"_s);
        QVERIFY(s.boxes().endsWith(u"Es wurden 0 von insgesamt 1 Zeilen auf Express gesetzt."_s));
    }

    // "Abfrage abbrechen" stops after the current line; the window cannot
    // be closed while the run lasts, and the final count still comes.
    void cancelAfterCurrentLine() {
        QVERIFY(ClientRig::clearDraft(m_slow));
        QVERIFY(warehouseLines(m_slow, {u"RB 10"_s, u"RB 20"_s, u"RB 10"_s}));
        ClientRig s(m_slow, false);
        QVERIFY(s.openShop());
        bool closedWhileRunning = true;
        // Clicked while the first inquiry runs: taken when the line is done.
        QTimer::singleShot(650, window(s), [&] {
            closedWhileRunning = window(s)->close();
            s.child<QPushButton>(u"BtAbbruch"_s)->click();
        });
        run(s);
        QTRY_VERIFY_WITH_TIMEOUT(!s.child<QPushButton>(u"BtAbbruch"_s)->isVisible(), 10000);
        QVERIFY(!closedWhileRunning);
        QCOMPARE(memo(s), (QStringList{u"Teccomabfrage für 3 Artikel wird gestartet:"_s,
                                       u"Zeile 1, Artikel \"RB 10\" Menge=5 Expressbeschaffung erfolgreich"_s,
                                       u"Abfrage wird abgebrochen"_s}));
        QVERIFY(s.boxes().endsWith(u"Es wurden 1 von insgesamt 3 Zeilen auf Express gesetzt."_s));
        QVERIFY(window(s)->close());
    }
};

QTEST_MAIN(TestLagerauftrag)
#include "tst_lagerauftrag.moc"
