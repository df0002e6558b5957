#include "clientrig.h"
#include "link/requestbracket.h"
#include "link/requests/articlerequests.h"
#include "services/sessionfollowups.h"
#include "session/connectionupkeep.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>

#include <dirent.h>
#include <malloc.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// What the process holds at one moment.
struct Holdings {
    int fds = 0;
    qint64 heap = 0; // bytes handed out by malloc: arena chunks and mapped blocks
    int objects = 0; // QObjects under the main window
    int memoLines = 0;
};

int openDescriptors() {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return -1;
    int n = 0;
    while (const dirent* e = readdir(dir))
        n += e->d_name[0] != '.' ? 1 : 0;
    closedir(dir);
    return n - 1; // the listing's own descriptor
}

qint64 heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

// Qt timers run by the rig's clock instead of the wall clock. A timer is due
// one interval after it was first seen running; the due ones fire in the
// order they fell due, each once however long the step was (as Qt does not
// catch up missed intervals either), and a single-shot one stops as it fires.
class ClockTimers {
public:
    explicit ClockTimers(const ManualClock& clock)
        : m_clock(clock) {}
    void add(QTimer& timer) { m_timers << &timer; }
    // After anything that may start or stop a timer.
    void look() {
        for (QTimer* t : std::as_const(m_timers)) {
            if (!t->isActive())
                m_due.remove(t);
            else if (!m_due.contains(t))
                m_due.insert(t, m_clock.tickCount() + t->interval());
        }
    }
    void fireDue() {
        look();
        QList<QTimer*> due;
        for (QTimer* t : std::as_const(m_timers)) {
            if (m_due.contains(t) && m_due.value(t) <= m_clock.tickCount())
                due << t;
        }
        std::stable_sort(due.begin(), due.end(),
                         [this](QTimer* a, QTimer* b) { return m_due[a] < m_due[b]; });
        for (QTimer* t : std::as_const(due)) {
            // An earlier one may have stopped it (the idle disconnect stops the mail timer).
            if (!t->isActive())
                continue;
            m_due.remove(t);
            if (t->isSingleShot())
                t->stop();
            Q_EMIT t->timeout({});
            look();
        }
    }

private:
    const ManualClock& m_clock;
    QList<QTimer*> m_timers;
    QHash<QTimer*, qint64> m_due;
};

constexpr qint64 minute = 60000;

} // namespace

// A client logged in for a week, driven by its clock: a working day of four
// bursts of work with pauses in between (each pause long enough for the idle
// disconnect over TCP), the window sent to the background in the evening, the
// nightly job, the night through and the activation in the morning. Order
// mails come in twice a day and are confirmed by the mail timer. After a
// warm-up day the process must hold no more descriptors and hardly more heap
// at the end of the week.
class TestLongRun : public QObject {
    Q_OBJECT
private:
    SoapServerProcess m_server;

    struct Tally {
        int reconnects = 0; // inputs and activations that found the TCP session closed
        int loggedReconnects = 0;
        int disconnects = 0;
        int soapIdle = 0;    // notices of a pause over SOAP
        int nightlyJobs = 0; // nights whose job reset the draft and sent the statistics
        int mailChecks = 0;  // ids the mail timer took up
        QStringList mailIds;
    };

    struct Week {
        ClientRig& s;
        const SoapServerProcess& server;
        ConnectionUpkeep& upkeep;
        Session& session;
        ClockTimers timers;
        Tally tally;
        QString vkklId;
        QString why;

        Week(ClientRig& rig, const SoapServerProcess& srv)
            : s(rig)
            , server(srv)
            , upkeep(*rig.client->upkeep())
            , session(*rig.client->session())
            , timers(rig.clock) {
            timers.add(upkeep.tMaus());
            timers.add(upkeep.emailTimer());
            timers.add(session.bracket().tPing());
            timers.add(upkeep.idleTimer());
            timers.look();
        }

        QString now() const { return s.clock.now().toString(u"ddd dd.MM. hh:mm:ss"_s); }
        bool fail(const QString& what) {
            why = now() + u": "_s + what + u"\n"_s + s.lastLog(20);
            return false;
        }

        // The clock moves on; the timers that fell due run, then the queue.
        void pass(qint64 ms) {
            s.clock.advance(ms);
            timers.fireDue();
            QCoreApplication::processEvents();
            timers.look();
        }
        // On to a time of day, today or tomorrow, in steps of at most every ms.
        void walk(QTime to, qint64 every) {
            QDateTime target(s.clock.now().date(), to);
            if (target <= s.clock.now())
                target = target.addDays(1);
            for (qint64 left = s.clock.now().msecsTo(target); left > 0; left -= every)
                pass(std::min(left, every));
        }

        // A key: over TCP it opens an idle-closed session again.
        bool input() {
            const bool closed = !session.soap() && upkeep.idleDisconnected();
            QTest::keyClick(s.form->windowHandle(), Qt::Key_Shift);
            timers.look();
            tally.reconnects += closed ? 1 : 0;
            return session.loggedIn() || fail(u"not logged in after a key"_s);
        }
        // The window comes to the front again (over SOAP: the update check).
        bool activate() {
            const bool closed = !session.soap() && upkeep.idleDisconnected();
            QEvent active(QEvent::ApplicationActivate);
            QCoreApplication::sendEvent(qApp, &active);
            timers.look();
            tally.reconnects += closed ? 1 : 0;
            return session.loggedIn() || fail(u"not logged in after the activation"_s);
        }
        // Another program to the front: over TCP tMaus takes up the idle timing.
        bool deactivate() {
            QEvent inactive(QEvent::ApplicationDeactivate);
            QCoreApplication::sendEvent(qApp, &inactive);
            timers.look();
            return session.soap() || upkeep.tMaus().isActive() || fail(u"tMaus not started"_s);
        }
        // A quick search and the draft order read again.
        bool work() {
            TArtikelShortInfoArray hits;
            const LinkAnswer a = MySucheArtikelKurz(s.link(), u"OC 47"_s, hits);
            if (!a.ok())
                return fail(u"search: "_s + a.errorText);
            s.client->services().draft->reloadDraftOrder();
            timers.look();
            return true;
        }
        // An order mail the server sent for this user; its id joins the list
        // of ids to confirm, as those of the INI do at the start.
        bool mail() {
            bool ok = false;
            ClientRig::serverSql(
                server,
                u"INSERT INTO MAIL (KDNR, ART, ABSENDER, EMPFAENGER, BETREFF, TEXT, ERSTELLT) "
                "VALUES ('10000', '100', '', 'werkstatt@example.org', 'Bestellung', '', '')"_s,
                {}, &ok);
            const QString id = ClientRig::serverSql(server, u"SELECT max(MAIL_ID) FROM MAIL"_s);
            if (!ok || id.isEmpty())
                return fail(u"no mail row"_s);
            tally.mailIds << id;
            upkeep.addEmailId(id);
            if (!upkeep.emailTimer().isActive())
                upkeep.emailTimer().start();
            timers.look();
            return true;
        }
        QString serverMenge() const {
            return ClientRig::serverSql(server, u"SELECT MENGE FROM VERKAUFSKLADDE WHERE VKKL_ID = ?"_s,
                                        {vkklId})
                .trimmed();
        }
        // The line of the week gets a quantity again, for the nightly job to take back.
        bool quantity() {
            if (!s.typeIntoCell(u"Menge"_s, 1, u"2"_s))
                return fail(u"no editor for the quantity"_s);
            timers.look();
            return QTest::qWaitFor([&] { return serverMenge() == u"2"; }) ||
                   fail(u"quantity not stored: "_s + serverMenge());
        }

        // A burst of work of six minutes: a key and a request every two
        // minutes, so the session stays open and a mail timer started at
        // its beginning fires within it.
        bool burst(int n) {
            if (!input() || !work())
                return false;
            if ((n == 0 || n == 2) && !mail())
                return false;
            if (n == 3 && !quantity())
                return false;
            for (int i = 1; i <= 6; ++i) {
                pass(minute);
                if (i % 2 == 1 && (!input() || !work()))
                    return false;
            }
            return true;
        }

        // From 07:30 to 07:00 the next morning.
        bool day() {
            walk(QTime(7, 30), 30 * minute);
            if (!activate())
                return false;
            const QList<QTime> bursts = {QTime(8, 0), QTime(10, 30), QTime(13, 30), QTime(16, 0)};
            for (int n = 0; n < bursts.size(); ++n) {
                walk(bursts.at(n), 20 * minute);
                if (!burst(n))
                    return false;
            }
            // The user turns to other programs for the rest of the day.
            if (!deactivate())
                return false;
            walk(QTime(23, 40), 20 * minute);
            // Three idle ticks after the nightly threshold (23:58:33).
            for (const QTime t : {QTime(23, 58, 40), QTime(23, 59, 10), QTime(23, 59, 40)})
                walk(t, 30 * minute);
            walk(QTime(7, 0), 30 * minute);
            return morning();
        }

        // What the day left behind, taken from the log, which is then emptied
        // (the rig keeps every line otherwise).
        bool morning() {
            const auto count = [&](const QString& part) {
                return int(std::count_if(s.logLines.begin(), s.logLines.end(),
                                         [&](const QString& l) { return l.contains(part); }));
            };
            tally.disconnects += count(u"IdleTime erreicht "_s) - count(u"SOAP IdleTime erreicht "_s);
            tally.soapIdle += count(u"SOAP IdleTime erreicht "_s);
            tally.loggedReconnects += count(u"ApplicationEvents next BtLogin.Click "_s);
            tally.mailChecks += count(u" Checking EmailID "_s);
            const int sent = count(u"nach send_statistik "_s);
            tally.nightlyJobs += sent;
            if (sent != 1)
                return fail(u"nightly job sent the statistics "_s + QString::number(sent) + u" times"_s);
            if (serverMenge() != u"0")
                return fail(u"the nightly job left the quantity "_s + serverMenge());
            if (!s.ending.calls.isEmpty())
                return fail(u"ending: "_s + s.ending.calls.first().info + s.ending.calls.first().text);
            if (!s.dialogs.shown.isEmpty())
                return fail(u"boxes: "_s + s.boxes());
            s.logLines.clear();
            s.clock.pauses.clear();
            return true;
        }

        // The log memo keeps every line of the run on purpose (it is saved as
        // QTXLOG_*.log at the program end): its lines are counted, then it is
        // emptied the way the logger empties it, so that the heap shows what
        // else stays.
        Holdings holdings() {
            QCoreApplication::processEvents();
            Holdings h;
            if (const auto* memo = s.child<QPlainTextEdit>(u"MainMemo"_s))
                h.memoLines = memo->document()->blockCount();
            s.log.Log(-1, u"Messung "_s + now(), 0);
            s.logLines.clear();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            h.fds = openDescriptors();
            h.heap = heapInUse();
            h.objects = int(s.form->findChildren<QObject*>().size());
            return h;
        }
    };

    static void print(const char* transport, const QString& when, const Holdings& h) {
        qInfo("%s %s: fds=%d heap=%lld objects=%d, %d lines in the memo", transport, qPrintable(when), h.fds,
              h.heap, h.objects, h.memoLines);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(m_server.start({u"--request-log"_s, m_server.directory() + u"/requests.log"_s}),
                 qPrintable(m_server.error()));
    }

    void week_data() {
        QTest::addColumn<bool>("soap");
        QTest::newRow("tcp") << false;
        QTest::newRow("soap") << true;
    }
    void week() {
        QFETCH(bool, soap);
        const char* transport = soap ? "soap" : "tcp";
        QVERIFY(ClientRig::clearDraft(m_server));
        const int logins = int(ClientRig::serverRequests(m_server, u"104"_s).size());
        const int mailChecks = int(ClientRig::serverRequests(m_server, u"401"_s).size());

        ClientRig s(m_server, soap);
        // Monday morning.
        s.clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(7, 25)));
        QVERIFY(s.openShop());
        QCOMPARE(s.client->session()->soap(), soap);
        const QString nummer = s.articles(u"FT"_s).value(0);
        QVERIFY(!nummer.isEmpty());
        QVERIFY(s.enterArticle(1, nummer));
        Week w(s, m_server);
        w.vkklId = s.serverLine(1).VKKL_ID;
        QVERIFY(!w.vkklId.isEmpty());

        QElapsedTimer took;
        took.start();
        // The first day warms caches, pools and the grid's rows up.
        QVERIFY2(w.day(), qPrintable(w.why));
        const Holdings before = w.holdings();
        print(transport, u"after day 1"_s, before);
        Holdings after;
        QList<int> memoLines;
        for (int d = 2; d <= 7; ++d) {
            QVERIFY2(w.day(), qPrintable(w.why));
            after = w.holdings();
            memoLines << after.memoLines;
            print(transport, u"after day "_s + QString::number(d), after);
        }
        qInfo("%s: a week in %lld ms; %d idle disconnects, %d reconnects, %d pauses noted over SOAP, "
              "%d nightly jobs, %d mails confirmed",
              transport, took.elapsed(), w.tally.disconnects, w.tally.reconnects, w.tally.soapIdle,
              w.tally.nightlyJobs, w.tally.mailChecks);

        // Monday again: the session answers.
        QVERIFY2(w.activate() && w.input() && w.work(), qPrintable(w.why));
        QVERIFY(s.client->session()->loggedIn());
        QCOMPARE(s.serverLine(1).VKKL_ID, w.vkklId);

        // Descriptors: the same number at the same hour of the day (the TCP
        // session is closed at 07:00 both times).
        QCOMPARE(after.fds, before.fds);
        // Heap: six days left between 0.5 and 25 KB more in use over either
        // transport (28 days: 15 to 20 KB, flattening out), with 30 reconnects,
        // some 100 reloads of the draft and 12 mails in between; the live
        // blocks after 7 and after 28 days differed by under 2 KB, so the rest
        // is the allocator's. 64 KB leaves room for that and still fails for
        // a kilobyte kept per reload. The memo, emptied at each reading, adds
        // some 500 bytes a line on top (about 150 KB a day over TCP here).
        QVERIFY2(after.heap - before.heap < 64 * 1024,
                 qPrintable(QString::number(after.heap - before.heap) + u" bytes more"_s));
        QCOMPARE(after.objects, before.objects);
        // The memo grows by the day's work, not faster.
        for (const int lines : std::as_const(memoLines))
            QVERIFY2(lines <= 2 * memoLines.first(), qPrintable(QString::number(lines)));

        // What the server saw: one login, plus one per reconnect over TCP;
        // every mail id asked once, oldest first.
        if (soap) {
            QCOMPARE(w.tally.reconnects, 0);
            QCOMPARE(w.tally.disconnects, 0);
            QCOMPARE(w.tally.soapIdle, 7 * 5 + 1);
        } else {
            // Every morning and every burst began with the session closed,
            // and so did the Monday after; the first pause came right after the login.
            QCOMPARE(w.tally.reconnects, 7 * 5 + 1);
            QCOMPARE(w.tally.loggedReconnects + 1, w.tally.reconnects);
            QCOMPARE(w.tally.disconnects, 7 * 5 + 1);
        }
        QCOMPARE(int(ClientRig::serverRequests(m_server, u"104"_s).size()) - logins, 1 + w.tally.reconnects);
        QCOMPARE(w.tally.nightlyJobs, 7);
        QCOMPARE(w.tally.mailIds.size(), 14);
        QCOMPARE(w.tally.mailChecks, 14);
        QVERIFY(s.client->upkeep()->emailIds().isEmpty());
        const QList<QStringList> asked = ClientRig::serverRequests(m_server, u"401"_s).mid(mailChecks);
        QCOMPARE(asked.size(), w.tally.mailIds.size());
        for (int i = 0; i < asked.size(); ++i)
            QVERIFY2(asked.at(i).contains(w.tally.mailIds.at(i)), qPrintable(asked.at(i).join(u'|')));
    }
};

QTEST_MAIN(TestLongRun)
#include "tst_longrun.moc"
