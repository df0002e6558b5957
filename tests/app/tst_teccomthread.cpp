#include "app/ui/shoptab.h"
#include "clientrig.h"
#include "order/rueckstandbeschaffung.h"
#include "order/ui/draftgridview.h"

#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The TecCom inquiry of the decision dialog runs in a thread of its own
// over the session's one connection, while the dialog stays responsive:
// here the server takes 1.5 s to answer each inquiry.
class TestTeccomThread : public QObject {
    Q_OBJECT
private:
    SoapServerProcess m_slow;
    SoapServerProcess m_broken; // drops the connection on an inquiry

    static bool order(ClientRig& s, const QString& nummer) {
        return s.openShop() && s.enterArticle(1, nummer) && s.typeIntoCell(u"Menge"_s, 1, u"5"_s);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(m_slow.start({u"--fault"_s, u"412:delay=1500"_s}), qPrintable(m_slow.error()));
        QVERIFY2(m_broken.start({u"--fault"_s, u"412:close"_s}), qPrintable(m_broken.error()));
    }

    void slowInquiry_data() {
        QTest::addColumn<bool>("soap");
        QTest::newRow("TCP") << false;
        QTest::newRow("SOAP") << true;
    }
    void slowInquiry() {
        QFETCH(bool, soap);
        QVERIFY(ClientRig::clearDraft(m_slow));
        ClientRig s(m_slow, soap);
        s.decisions.answer = u"BtBeschaffung"_s;
        // A sampler every 20 ms: it only runs while the dialog's loop runs.
        QElapsedTimer clock;
        qint64 opened = -1, enabled = -1;
        int ticksWaiting = 0;
        bool enabledEarly = false;
        QString quantity;
        s.decisions.look = [&](QDialog& d) {
            enabled = clock.elapsed();
            quantity = d.findChild<QLabel*>(u"Teccom_Label"_s)->text();
        };
        QTimer sampler;
        sampler.setInterval(20);
        connect(&sampler, &QTimer::timeout, this, [&] {
            QDialog* d = s.decisionDialog();
            if (!d)
                return;
            const bool on = d->findChild<QPushButton*>(u"BtBeschaffung"_s)->isEnabled();
            const QString label = d->findChild<QLabel*>(u"Teccom_Label"_s)->text();
            if (opened < 0)
                opened = clock.elapsed();
            if (on && label.isEmpty())
                enabledEarly = true;
            if (!on)
                ++ticksWaiting;
        });
        clock.start();
        sampler.start();
        QVERIFY(order(s, u"RB 10"_s));
        QTRY_VERIFY_WITH_TIMEOUT(s.decisions.count == 1 && !s.decisionDialog(), 15000);
        QVERIFY(opened >= 0);
        QVERIFY2(enabled - opened >= 1000, qPrintable(u"%1 ms"_s.arg(enabled - opened)));
        QVERIFY(!enabledEarly);
        QCOMPARE(quantity, u"Menge=5"_s);
        // The dialog's loop kept running while the inquiry waited.
        QVERIFY2(ticksWaiting >= 20, qPrintable(QString::number(ticksWaiting)));
        QCOMPARE(s.client->shop()->rueckstand().Aktion, int(RueckstandBeschaffung::Express));
        // The connection is back with the main thread: the line is an express line.
        bool express = false;
        for (const TVerkaufskladde& l : s.serverLines())
            express = express || (l.ARTIKELNR.trimmed() == u"RB 10" && l.ART.trimmed() == u"0");
        QVERIFY(express);
        QTRY_COMPARE(s.grid()->grid().value(u"ART"_s, 1), u"BE"_s);
    }

    // While the inquiry runs, a click on the check box changes nothing,
    // even in the administration mode.
    void switchWhileInquiring() {
        QVERIFY(ClientRig::clearDraft(m_slow));
        QVERIFY(ClientRig::setOption(m_slow, u"ADMIN_MODUS"_s, u"1"_s));
        ClientRig s(m_slow, false);
        bool running = false, checked = false;
        s.decisions.look = [&](QDialog& d) {
            running = !s.client->shop()->rueckstand().teccom_fertig;
            auto* box = d.findChild<QCheckBox*>(u"cbExpressauftrag"_s);
            box->click();
            checked = box->isChecked();
        };
        QVERIFY(order(s, u"RB 10"_s));
        QTRY_VERIFY_WITH_TIMEOUT(s.decisions.count == 1 && !s.decisionDialog(), 15000);
        ClientRig::clearOption(m_slow, u"ADMIN_MODUS"_s);
        QVERIFY(running);
        QVERIFY(checked);
        QVERIFY(s.form->session()->options().value(u"EXPRESSAUFTRAG_ERLAUBT"_s) != u"OFF");
    }

    // The connection breaks during the inquiry (TCP): the connection comes
    // back to the main thread, the socket-error handling ends the program as
    // for any broken request, and a choice made afterwards is void.
    void connectionBreaks() {
        QVERIFY(ClientRig::clearDraft(m_broken));
        ClientRig s(m_broken, false);
        // The user decides once the inquiry has come back.
        bool answered = false;
        s.decisions.look = [&](QDialog&) {
            answered = QTest::qWaitFor([&] { return s.client->shop()->rueckstand().teccom_fertig; }, 10000);
        };
        QVERIFY(order(s, u"RB 10"_s));
        QTRY_VERIFY_WITH_TIMEOUT(s.decisions.count == 1 && !s.decisionDialog(), 15000);
        QVERIFY(answered);
        QVERIFY(s.client->shop()->rueckstand().teccom_fertig);
        QCOMPARE(s.client->shop()->rueckstand().Aktion, int(RueckstandBeschaffung::Void));
        QVERIFY(!s.link().lent());
        QVERIFY(!s.ending.calls.isEmpty());
        QVERIFY(s.logLines.join(u'\n').contains(u"check_socket_error Fehler 3 ITeccomRequest"_s));
    }
};

QTEST_MAIN(TestTeccomThread)
#include "tst_teccomthread.moc"
