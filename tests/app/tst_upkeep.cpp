#include "clientrig.h"
#include "import/usagestatistics.h"
#include "link/requests/sessionrequests.h"
#include "link/tcpconnection.h"
#include "session/connectionupkeep.h"

#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;

// The connection upkeep of the client built by the composition root, over
// TCP against qtx-server, with the rig's clock: the idle disconnect, the
// reconnect on the next key press, the confirmation of sent order mails and
// the unexpected exceptions.
class TestUpkeep : public QObject {
    Q_OBJECT
private:
    SoapServerProcess m_server;

    static ConnectionUpkeep& upkeep(ClientRig& s) { return *s.client->upkeep(); }
    static int events(ClientRig& s, int aktion, const QString& info) {
        int n = 0;
        for (const TStatistik& e :
             dynamic_cast<UsageStatistics&>(*s.client->services().statistics).liste().events())
            n += e._Aktion == aktion && e._Info == info ? 1 : 0;
        return n;
    }
    static int logged(const ClientRig& s, const QString& part) {
        return int(std::count_if(s.logLines.begin(), s.logLines.end(),
                                 [&](const QString& l) { return l.contains(part); }));
    }
    // Usage events of 10000 stored on the server with this info text.
    int stored(const QString& info) const {
        return ClientRig::serverSql(m_server,
                                    u"SELECT count(*) FROM STATISTIK WHERE KDNR = '10000' AND WERTE LIKE "
                                    "'%' || char(9) || ? || char(9) || '%'"_s,
                                    {info})
            .toInt();
    }
    // Past the idle time since the last exchange.
    static void idle(ClientRig& s) { s.clock.advance(s.client->session()->connection().idleTime + 1); }
    // The client logged in over TCP with its window shown.
    static bool open(ClientRig& s) { return s.openShop() && !s.client->session()->soap(); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(m_server.start({u"--request-log"_s, m_server.directory() + u"/requests.log"_s}),
                 qPrintable(m_server.error()));
        QVERIFY(ClientRig::statisticsOn(m_server));
    }

    // A box still open holds the disconnect back and is recorded once;
    // once it is closed the session goes in order: the server told, the
    // connection closed, the caption and status bar saying so.
    void idleDisconnectWaitsForTheBox() {
        ClientRig s(m_server, false);
        QVERIFY(open(s));
        Session& session = *s.client->session();
        QMessageBox box(QMessageBox::Information, u"Hinweis"_s, u"Bitte lesen"_s);
        box.show();
        idle(s);
        upkeep(s).ApplicationEvents1Idle();
        s.clock.advance(3000);
        upkeep(s).ApplicationEvents1Idle();
        QVERIFY(session.loggedIn());
        QVERIFY(session.client().isConnected());
        QCOMPARE(events(s, 13, u"Programm-Disconnect Exit"_s), 1);
        box.close();

        upkeep(s).ApplicationEvents1Idle();
        QVERIFY2(!session.loggedIn(), qPrintable(s.lastLog(15)));
        QVERIFY(!session.client().isConnected());
        QVERIFY(upkeep(s).idleDisconnected());
        const auto* panel = s.child<QLabel>(u"sbMainPanel4"_s);
        QCOMPARE(panel->text(), u"Keine Verbindung zum Server."_s);
        // Both entries went to the server with the disconnect.
        QCOMPARE(stored(u"Programm-Disconnect Exit"_s), 1);
        QCOMPARE(stored(u"Programm-Disconnect"_s), 1);
        QCOMPARE(logged(s, u"IdleTime erreicht "_s), 1);
        QVERIFY2(s.form->windowTitle().startsWith(session.onlineName() + u", Version "_s),
                 qPrintable(s.form->windowTitle()));
        QVERIFY(s.form->windowTitle().contains(u" Benutzer \"DEMO\" - "_s));
        // The server knows when the client left.
        const QString version = ClientRig::serverSql(
            m_server, u"SELECT BESE_VALUE FROM BENUTZER_OPTION WHERE BESE_KEY = 'CLIENTVERSION' "
                      "AND KDNR = '10000' AND BENU_LOGIN = 'DEMO'"_s);
        QVERIFY2(version.contains(u" LastLogout Disconnect "_s), qPrintable(version));
        // Idle again: nothing more to close.
        idle(s);
        upkeep(s).ApplicationEvents1Idle();
        QCOMPARE(logged(s, u"IdleTime erreicht "_s), 1);

        // The next key press opens the session again and logs in.
        const int logins = int(ClientRig::serverRequests(m_server, u"104"_s).size());
        QTest::keyClick(s.form->windowHandle(), Qt::Key_Shift);
        QTRY_VERIFY(session.loggedIn());
        QVERIFY(session.client().isConnected());
        QVERIFY(!upkeep(s).idleDisconnected());
        QCOMPARE(int(ClientRig::serverRequests(m_server, u"104"_s).size()), logins + 1);
        QCOMPARE(events(s, 11, u"Programm-Reconnect"_s), 1);
        QCOMPARE(s.form->windowTitle(), session.loginCaption());
        QVERIFY(s.ending.calls.isEmpty());
    }

    // In the background the idle handler runs every _IdleTime ms; coming
    // back with the session closed opens it again.
    void activation() {
        ClientRig s(m_server, false);
        QVERIFY(open(s));
        Session& session = *s.client->session();
        upkeep(s).ApplicationEvents1Deactivate();
        QVERIFY(upkeep(s).tMaus().isActive());
        QCOMPARE(upkeep(s).tMaus().interval(), session.connection().idleTime);
        idle(s);
        Q_EMIT upkeep(s).tMaus().timeout({});
        QVERIFY(upkeep(s).idleDisconnected());
        QVERIFY(!upkeep(s).tMaus().isActive());
        upkeep(s).ApplicationEvents1Activate();
        QVERIFY(session.loggedIn());
        QVERIFY(session.client().isConnected());
        QVERIFY(!upkeep(s).idleDisconnected());
    }

    // At night, with the session closed, the job talks SOAP: the open lines'
    // quantities are parked, the draft order loaded again, the statistics
    // sent and the caption marked; the TCP session stays closed. Before the
    // threshold nothing of it runs.
    void nightlyJob() {
        QVERIFY(ClientRig::clearDraft(m_server));
        ClientRig s(m_server, false);
        QVERIFY(open(s));
        Session& session = *s.client->session();
        const QString nummer = s.articles(u"FT"_s).value(0);
        QVERIFY(s.enterArticle(1, nummer));
        QVERIFY(s.typeIntoCell(u"Menge"_s, 1, u"2"_s));
        QTRY_COMPARE(s.serverLine(1).MENGE.trimmed(), u"2"_s);
        // Read from the server's database: the session is closed meanwhile.
        const QString vkkl = s.serverLine(1).VKKL_ID;
        const auto menge = [&] {
            return ClientRig::serverSql(m_server, u"SELECT MENGE FROM VERKAUFSKLADDE WHERE VKKL_ID = ?"_s,
                                        {vkkl})
                .trimmed();
        };
        idle(s);
        upkeep(s).ApplicationEvents1Idle();
        QVERIFY(upkeep(s).idleDisconnected());
        const QString caption = s.form->windowTitle();

        s.clock.setNow(QDateTime(s.clock.now().date(), QTime(23, 58)));
        upkeep(s).ApplicationEvents1Idle();
        QCOMPARE(logged(s, u"IDLE tick:"_s), 0);
        QCOMPARE(menge(), u"2"_s);

        s.clock.setNow(QDateTime(s.clock.now().date(), QTime(23, 59)));
        upkeep(s).ApplicationEvents1Idle();
        QCOMPARE(logged(s, u"IDLE tick:"_s), 1);
        QCOMPARE(logged(s, u"Mitternacht Done "_s), 1);
        QCOMPARE(logged(s, u"nach send_statistik "_s), 1);
        QCOMPARE(menge(), u"0"_s);
        QCOMPARE(s.shown(u"Menge"_s, 1), u"0"_s);
        QCOMPARE(s.form->windowTitle(), caption + u"+"_s);
        QVERIFY(!session.client().isConnected());
        QVERIFY(!session.link().soap());
        QVERIFY(s.ending.calls.isEmpty());
    }

    // SOAP keeps no session: the idle time is only noted, once per pause.
    void soapIdleNotice() {
        ClientRig s(m_server, true);
        QVERIFY(s.openShop());
        Session& session = *s.client->session();
        QVERIFY(session.soap());
        upkeep(s).ApplicationEvents1Idle();
        QCOMPARE(logged(s, u"SOAP IdleTime erreicht "_s), 0);
        idle(s);
        upkeep(s).ApplicationEvents1Idle();
        upkeep(s).ApplicationEvents1Idle();
        QCOMPARE(logged(s, u"SOAP IdleTime erreicht "_s), 1);
        QVERIFY(session.loggedIn());
        // A request starts a new pause.
        QDateTime serverTime;
        QVERIFY(MyGetServerTime(session.link(), u"Test"_s, serverTime).ok());
        upkeep(s).ApplicationEvents1Idle();
        QCOMPARE(logged(s, u"SOAP IdleTime erreicht "_s), 1);
        idle(s);
        upkeep(s).ApplicationEvents1Idle();
        QCOMPARE(logged(s, u"SOAP IdleTime erreicht "_s), 2);
    }

    // With the idle disconnect forbidden the session stays.
    void disconnectForbidden() {
        QVERIFY(ClientRig::setOption(m_server, u"DISCONNECT_ERLAUBT"_s, u"OFF"_s));
        ClientRig s(m_server, false);
        const bool opened = open(s);
        ClientRig::clearOption(m_server, u"DISCONNECT_ERLAUBT"_s);
        QVERIFY(opened);
        idle(s);
        upkeep(s).ApplicationEvents1Idle();
        QVERIFY(s.client->session()->loggedIn());
        QVERIFY(s.client->session()->client().isConnected());
        QCOMPARE(logged(s, u"IdleTime erreicht "_s), 1);
    }

    // A server gone while the session rested: the first failure is tried
    // once more after a second, the question to end comes from the third
    // failure on, and "Yes" ends the program.
    void reconnectFailures() {
        SoapServerProcess gone;
        QVERIFY2(gone.start(), qPrintable(gone.error()));
        ClientRig s(gone, false);
        QVERIFY(open(s));
        idle(s);
        upkeep(s).ApplicationEvents1Idle();
        QVERIFY(upkeep(s).idleDisconnected());
        gone.kill();

        s.clock.pauses.clear();
        s.dialogs.shown.clear();
        upkeep(s).ApplicationEvents1Message(false, true);
        QCOMPARE(logged(s, u"ApplicationEvents do_connect:"_s), 2);
        QCOMPARE(logged(s, u"_reconnect_count=1 triggering ApplicationEvents1Message..."_s), 1);
        QVERIFY(s.clock.pauses.contains(1000));
        QCOMPARE(upkeep(s).reconnectCount(), 2);
        QCOMPARE(s.boxes(), QString());

        // The third failure asks; "No" goes on waiting.
        s.dialogs.answers.enqueue(Dialogs::Answer::No);
        upkeep(s).ApplicationEvents1Message(false, true);
        QVERIFY2(s.dialogs.shown.size() == 1,
                 qPrintable(s.lastLog(15) + u"\nEnding: "_s +
                            (s.ending.calls.isEmpty() ? QString() : s.ending.calls.first().text)));
        QCOMPARE(s.dialogs.shown.first().title, u"Programm beenden"_s);
        QCOMPARE(
            s.dialogs.shown.first().text,
            u"Server wegen Wartungsarbeiten vorübergehend nicht erreichbar. \r\nSoll das Programm beendet werden ?"_s);
        QCOMPARE(upkeep(s).reconnectCount(), 3);
        QVERIFY(s.ending.calls.isEmpty());

        s.dialogs.answers.enqueue(Dialogs::Answer::Yes);
        upkeep(s).ApplicationEvents1Message(false, true);
        QCOMPARE(s.dialogs.shown.size(), 2);
        QCOMPARE(s.ending.calls.size(), 1);
        QCOMPARE(s.ending.calls.first().routine, u"myterminate"_s);
    }

    // Order mails are confirmed with 401, oldest first, and leave the INI's
    // "EMailIDs" at the program end; an id the server does not know is
    // reported and leaves the list too. Over both transports.
    void mailConfirmations_data() {
        QTest::addColumn<bool>("soap");
        QTest::newRow("tcp") << false;
        QTest::newRow("soap") << true;
    }
    void mailConfirmations() {
        QFETCH(bool, soap);
        QStringList ids;
        for (int i = 0; i < 2; ++i) {
            bool ok = false;
            ClientRig::serverSql(
                m_server,
                u"INSERT INTO MAIL (KDNR, ART, ABSENDER, EMPFAENGER, BETREFF, TEXT, ERSTELLT) "
                "VALUES ('10000', '100', '', 'werkstatt@example.org', 'Bestellung', '', '')"_s,
                {}, &ok);
            QVERIFY(ok);
            ids << ClientRig::serverSql(m_server, u"SELECT max(MAIL_ID) FROM MAIL"_s);
        }
        ids << u"999999"_s;
        ClientRig s(m_server, soap);
        for (int i = 0; i < ids.size(); ++i)
            s.writeIni(u"EMailIDs"_s, QString::number(i), ids.at(i));
        QVERIFY(s.openShop());
        QCOMPARE(upkeep(s).emailIds(), ids);
        QVERIFY(upkeep(s).emailTimer().isActive());
        const int before = int(ClientRig::serverRequests(m_server, u"401"_s).size());
        s.dialogs.shown.clear();
        upkeep(s).TimerEmailIDTimer();
        const QList<QStringList> asked = ClientRig::serverRequests(m_server, u"401"_s).mid(before);
        QCOMPARE(asked.size(), 3);
        for (int i = 0; i < ids.size(); ++i)
            QVERIFY2(asked.at(i).contains(ids.at(i)), qPrintable(asked.at(i).join(u'|')));
        QCOMPARE(s.boxes(), u"EmailID=999999\r\nMail 999999 unbekannt"_s);
        QVERIFY(upkeep(s).emailIds().isEmpty());
        QVERIFY(!upkeep(s).emailTimer().isActive());
        s.form->close();
        const QSettings ini(s.beside(u".ini"_s), QSettings::IniFormat);
        QVERIFY2(!ini.contains(u"EMailIDs/0"_s), qPrintable(ini.value(u"EMailIDs/0"_s).toString()));
        QVERIFY(!ini.contains(u"EMailIDs/2"_s));
    }

    // Exceptions nobody caught: three are reported (a socket one ends at
    // once), the fourth ends the program without a question.
    void exceptions() {
        ClientRig s(m_server, false);
        QVERIFY(open(s));
        for (int i = 0; i < 3; ++i)
            s.dialogs.answers.enqueue(Dialogs::Answer::No);
        for (int i = 0; i < 3; ++i)
            upkeep(s).ApplicationEvents1Exception(u"std::runtime_error"_s, u"Zugriffsfehler"_s);
        QCOMPARE(s.dialogs.shown.size(), 3);
        QVERIFY(s.dialogs.shown.first().title.startsWith(u"Ausnahmefehler "_s));
        QVERIFY(s.dialogs.shown.first().text.endsWith(u"\r\nSoll das Programm beendet werden ?"_s));
        QVERIFY(s.ending.calls.isEmpty());
        upkeep(s).ApplicationEvents1Exception(u"std::runtime_error"_s, u"Zugriffsfehler"_s);
        QCOMPARE(s.dialogs.shown.size(), 3);
        QCOMPARE(s.ending.calls.size(), 1);
        QCOMPARE(s.ending.calls.first().info, u"ApplicationEvents1Exceptions > 3 Anzahl=4"_s);
        QCOMPARE(logged(s, u"ApplicationExceptions:Zugriffsfehler"_s), 1);
    }

    void socketException() {
        ClientRig s(m_server, false);
        QVERIFY(open(s));
        upkeep(s).ApplicationEvents1Exception(u"std::runtime_error"_s, u"Socket Error # 10054"_s);
        QCOMPARE(s.dialogs.shown.size(), 1);
        QCOMPARE(s.dialogs.shown.first().text,
                 u"Socket Error # 10054 Programm wird beendet, bei Bedarf neu starten."_s);
        QCOMPARE(s.ending.calls.size(), 1);
        QCOMPARE(s.client->session()->client().readTimeout(), 100);
    }
};

QTEST_MAIN(TestUpkeep)
#include "tst_upkeep.moc"
