/*
 * Checks that booking an order is all or nothing when the server is killed in the middle of it.
 * Each data row fills the draft order with 200 marked lines through a second login and starts the
 * booking from a third login. A thread kills the server after the row's delay. After a restart,
 * either exactly one new order with all 200 lines exists and the draft order is empty, or no order
 * exists and every line is still marked.
 */
#include "clientrig.h"
#include "link/requests/articlerequests.h"
#include "link/requests/draftrequests.h"

#include <QTest>

#include <chrono>
#include <csignal>
#include <thread>

using namespace Qt::StringLiterals;

// The server dies (SIGKILL) while it books an order of 200 lines. After a
// restart the order is there with all its lines and the draft order is
// empty, or the order is absent and every line is still in the draft order,
// marked: never part of it, never a line lost or doubled.
class TestBookingCrash : public QObject {
    Q_OBJECT
private:
    SoapServerProcess m_server;

    QString sql(const QString& statement, const QStringList& binds = {}) const {
        bool ok = false;
        const QString value = ClientRig::serverSql(m_server, statement, binds, &ok);
        // A failed query gives "<failed>", which toInt turns into 0.
        return ok ? value : u"<failed>"_s;
    }
    int draftLines() const {
        return sql(u"SELECT COUNT(*) FROM VERKAUFSKLADDE WHERE KUNDENNR = '10000' AND BENUTZER = 'DEMO'"_s)
            .toInt();
    }
    int orders() const {
        return sql(u"SELECT COUNT(*) FROM VERKAUFSKOPF WHERE KUNDENNR = '10000' AND ART = 'AB'"_s).toInt();
    }
    int linesOfNewestOrder() const {
        return sql(u"SELECT COUNT(*) FROM VERKAUFSZEILE WHERE BELEGART = 'AB' AND BELEGNR = (SELECT NUMMER "
                   "FROM VERKAUFSKOPF WHERE KUNDENNR = '10000' AND ART = 'AB' ORDER BY ROWID DESC LIMIT 1)"_s)
            .toInt();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void killedWhileBooking_data() {
        QTest::addColumn<int>("delayMs");
        // The delays spread the kill over the time the booking runs; 0 kills almost at once.
        for (int ms : {0, 40, 80, 110, 140, 170, 400})
            QTest::addRow("kill after %d ms", ms) << ms;
    }
    void killedWhileBooking() {
        QFETCH(int, delayMs);
        constexpr int count = 200;
        sql(u"DELETE FROM VERKAUFSKLADDE WHERE KUNDENNR = '10000' AND BENUTZER = 'DEMO'"_s);
        {
            // The scope ends the inserting login before the booking starts.
            SecondLogin other(m_server);
            QVERIFY(other.login());
            TArtikelLongInfoArray hits;
            QVERIFY(MySucheArtikelAlle(other.session.link(), u"BS"_s, hits).ok());
            QVERIFY(!hits.isEmpty());
            for (int i = 0; i < count; ++i)
                QVERIFY(!other.insertLine(hits.at(i % hits.size()).NUMMER, u"1"_s).isEmpty());
        }
        sql(u"UPDATE VERKAUFSKLADDE SET BESTELLEN = '1' WHERE KUNDENNR = '10000' AND BENUTZER = 'DEMO'"_s);
        QCOMPARE(draftLines(), count);
        const int before = orders();

        SecondLogin booking(m_server);
        QVERIFY(booking.login());
        const auto pid = pid_t(m_server.processId());
        // The thread kills the process while MyVKKLBuchen waits for its answer.
        std::thread killer([pid, delayMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            ::kill(pid, SIGKILL);
        });
        const LinkAnswer answer = MyVKKLBuchen(booking.session.link());
        killer.join();
        // The process is already dead; this lets the wrapper register that before restarting.
        m_server.kill();
        QVERIFY2(m_server.restart(), qPrintable(m_server.error()));

        const int booked = orders() - before;
        const int left = draftLines();
        qInfo("kill after %d ms: %s, %d order(s), %d draft line(s)", delayMs,
              answer.ok() ? "answered" : "no answer", booked, left);
        // Any other combination would mean a partial order or lost or doubled lines.
        QVERIFY2((booked == 0 && left == count) || (booked == 1 && left == 0),
                 qPrintable(u"orders %1, draft lines %2"_s.arg(booked).arg(left)));
        if (booked == 1)
            QCOMPARE(linesOfNewestOrder(), count);
        else
            QCOMPARE(
                sql(u"SELECT COUNT(*) FROM VERKAUFSKLADDE WHERE KUNDENNR = '10000' AND BENUTZER = 'DEMO' "
                    "AND BESTELLEN = '1'"_s)
                    .toInt(),
                count);
        // An answered booking is on disk.
        if (answer.ok())
            QCOMPARE(booked, 1);
    }
};

QTEST_MAIN(TestBookingCrash)
#include "tst_bookingcrash.moc"
