/*
 * Keeps a logged-in TCP session and closes it when the user is idle. The idle timer, plus the
 * mouse timer started on deactivation, drive ApplicationEvents1Idle. That method runs a nightly
 * statistics upload once a time-of-day threshold has passed, writes trace lines, and calls
 * idleDisconnect once the idle time has passed with no request running. User input then reaches
 * ApplicationEvents1Message, which calls reconnect after a login succeeded: it connects, checks
 * for an update, retries once, offers to end the program after repeated failures and logs in again
 * through the windows object. All idle decisions rest on the request bracket's last-exchange tick.
 * The flags m_reconnecting, m_reconnectCount and m_idleDisconnected carry the state between calls.
 * An email timer checks queued mail IDs after a reconnect, and exceptions are counted and may end
 * the program.
 */
#include "session/connectionupkeep.h"

#include "link/requests/mailrequests.h"
#include "link/requests/sessionrequests.h"
#include "link/serverlink.h"
#include "link/tcpconnection.h"
#include "model/uitexts.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/logger.h"
#include "services/helpservice.h"
#include "services/statisticsservice.h"
#include "session/session.h"

using namespace Qt::StringLiterals;

namespace {

// TCP idle logging: at most this often, and only this long after the last activity.
constexpr qint64 idleLogEvery = 5000;
constexpr qint64 idleLogWithin = 20000;
// A mouse move counts as input this long after the last exchange.
constexpr qint64 mouseMoveAfter = 1000;
// Between the first failed reconnect and its one retry.
constexpr int reconnectRetryDelay = 1000;
// Between closing the windows and the disconnect.
constexpr int disconnectDelay = 500;

} // namespace

// Wires the three timers but starts none of them; tMaus gets its interval only when
// ApplicationEvents1Deactivate starts it.
ConnectionUpkeep::ConnectionUpkeep(Session& session, StatisticsService& statistics, ClientSeams seams,
                                   QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_statistics(statistics)
    , m_s(seams) {
    m_idleTimer.setObjectName(u"IdleTimer"_s);
    m_idleTimer.setInterval(idleTimerInterval);
    m_emailTimer.setObjectName(u"TimerEmailID"_s);
    m_emailTimer.setInterval(emailTimerInterval);
    connect(&m_idleTimer, &QTimer::timeout, this, &ConnectionUpkeep::IdleTimerTimer);
    connect(&m_emailTimer, &QTimer::timeout, this, &ConnectionUpkeep::TimerEmailIDTimer);
    m_tMaus.setObjectName(u"tMaus"_s);
    connect(&m_tMaus, &QTimer::timeout, this, &ConnectionUpkeep::ApplicationEvents1Idle);
}

bool ConnectionUpkeep::ending() const {
    return m_s.ending.ending();
}

QString ConnectionUpkeep::timeText() const {
    return m_s.clock.now().toString(u"hh:mm:ss"_s);
}

// IDs are trimmed and stored once each, and empty ones are dropped, so " 42 " added twice is kept
// as one "42". TimerEmailIDTimer drains the queue.
void ConnectionUpkeep::addEmailId(const QString& id) {
    if (!id.trimmed().isEmpty() && !m_emailIds.contains(id.trimmed()))
        m_emailIds.append(id.trimmed());
}

// Stopping the timer keeps further timeouts out while the handler runs, for example while a dialog
// spins an event loop. It is restarted only if it was running and the program isn't ending.
void ConnectionUpkeep::IdleTimerTimer() {
    const bool running = m_idleTimer.isActive();
    m_idleTimer.stop();
    ApplicationEvents1Idle();
    if (running && !ending())
        m_idleTimer.start();
}

void ConnectionUpkeep::ApplicationEvents1Idle() {
    if (ending())
        return;
    RequestBracket& bracket = m_session.bracket();
    const qint64 now = m_s.clock.tickCount();
    // Milliseconds since the last exchange with the server; every idle and disconnect decision
    // below uses this.
    const qint64 idleFor = now - bracket.lastExchange();
    const int idleTime = m_session.connection().idleTime;
    // Runs before the logged-in check, so the nightly job also runs after an idle disconnect; over
    // TCP it even requires the session to be closed.
    nightlyJob(idleFor);
    if (!m_session.loggedIn())
        return;

    if (m_session.soap()) {
        // SOAP keeps no session open: the idle time is only noted, once per pause.
        if (idleFor > idleTime && !m_soapIdleShown) {
            // The SOAP idle note appears once per pause; it is re-armed as soon as an exchange
            // brings idleFor back under the idle time.
            m_soapIdleShown = true;
            const QString text = u"SOAP IdleTime erreicht "_s + timeText();
            m_s.log.Log(1, text, 1);
            Q_EMIT statusPanelText(0, text);
        } else if (idleFor <= idleTime) {
            m_soapIdleShown = false;
        }
        return;
    }

    // While the user works: a trace line now and then.
    if (idleFor < idleLogWithin && now - m_lastIdleLog >= idleLogEvery) {
        m_lastIdleLog = now;
        // difftime and lastactive both print idleFor.
        QString line = QString::asprintf("IdleEvent %s difftime=%d IdleTime=%d lastactive=%d ",
                                         qPrintable(timeText()), int(idleFor), idleTime, int(idleFor)) +
                       u" Connected="_s + (m_session.client().isConnected() ? u"TRUE"_s : u"FALSE"_s);
        // Marks the lines between 15 and 20 seconds of inactivity, the last ones before trace
        // logging stops.
        if (idleFor > 15000)
            line += u" Ende logging"_s;
        m_s.log.Log(2, line, 2);
    }
    // No disconnect while a request is running; the busy state is logged once per busy stretch,
    // with m_busyLogged reset once the bracket is free.
    if (bracket.busy()) {
        if (!m_busyLogged) {
            m_busyLogged = true;
            m_s.log.Log(
                1,
                QString::asprintf("Idle-Event Request_started=true %s Loginsucces=%s LoggedIn=%s difftime=%d",
                                  qPrintable(timeText()), m_session.loginSuccess() ? "TRUE" : "FALSE",
                                  m_session.loggedIn() ? "TRUE" : "FALSE", int(idleFor)),
                1);
        }
        return;
    }
    m_busyLogged = false;
    // For example, with an idle time of 600000 ms and the last exchange 700000 ms ago, a session
    // that logged in successfully is closed.
    if (idleFor > idleTime && m_session.loginSuccess())
        idleDisconnect();
}

void ConnectionUpkeep::nightlyJob(qint64 idleFor) {
    const QDateTime now = m_s.clock.now();
    // The time of day as a fraction of the day, so 23:58:00 gives 86280000 / 86400000 = 0.998611.
    // Nothing happens while that fraction is at or below m_threshold.
    const double tag = double(now.time().msecsSinceStartOfDay()) / 86400000.0;
    if (tag <= m_threshold)
        return;
    const int idleTime = m_session.connection().idleTime;
    const bool soap = m_session.soap();
    const bool connected = m_session.client().isConnected();
    m_s.log.Log(
        1,
        QString::asprintf("IDLE tick:%lld=%s Mitternacht=%1.8f < %1.8f Maus.tag=%d Active=%s LoggedIn=%s "
                          "_IdleTime=%d",
                          m_s.clock.tickCount(), qPrintable(timeText()), m_threshold, tag,
                          m_tMaus.isActive() ? 1 : 0, m_tMaus.isActive() ? "FALSE" : "TRUE",
                          m_session.loggedIn() ? "TRUE" : "FALSE", idleTime),
        1);
    // The caption mark happens on every pass over the threshold, even when the job itself doesn't
    // run.
    if (m_nightly)
        m_nightly->markCaption();
    // Not while the user works: over SOAP after the idle time, over TCP once
    // the session was closed.
    if (!m_session.loginSuccess() || !(soap ? idleFor > idleTime : !connected))
        return;
    // The TCP session stays closed: the job talks SOAP.
    ServerLink& link = m_session.link();
    // The current transport is remembered and restored at the end, whether or not anything was
    // uploaded.
    const ServerLink::Transport transport = soap ? ServerLink::Transport::Soap : ServerLink::Transport::Tcp;
    link.setTransport(ServerLink::Transport::Soap);
    const NightlyWork::Open open = m_nightly ? m_nightly->openLines() : NightlyWork::Open();
    m_s.log.Log(1,
                QString::asprintf("_23Uhr58=%1.8f < %1.8f=%s unklar=%d Ja=%d", m_threshold, tag,
                                  qPrintable(timeText()), open.unklar, open.ja),
                1);
    // Statistics are sent only when unclear or confirmed lines are open; the counts are reset
    // before the upload.
    if (m_nightly && (open.unklar > 0 || open.ja > 0)) {
        m_nightly->resetOpenLines();
        const qint64 start = m_s.clock.tickCount();
        m_s.log.Log(1, u"vor send_statistik"_s, 1);
        m_statistics.send();
        m_s.log.Log(1, u"nach send_statistik "_s + QString::number(m_s.clock.tickCount() - start), 1);
    }
    // A completed pass raises the threshold to 0.999, which is 86313.6 s into the day, or
    // 23:58:33.6.
    m_threshold = 0.999;
    m_s.log.Log(1, u"Mitternacht Done "_s + timeText(), 1);
    link.setTransport(transport);
}

void ConnectionUpkeep::idleDisconnect() {
    // While any message box is open the disconnect waits, and the status line is refreshed on
    // every idle tick.
    const int boxes = m_windows ? m_windows->openMessageBoxes() : 0;
    if (boxes > 0) {
        // The user still has to read something: wait for his OK.
        if (!m_boxExitRecorded) {
            m_boxExitRecorded = true;
            TStatistik e;
            e._Aktion = 13;
            e._Info = u"Programm-Disconnect Exit"_s;
            e._dummy1 = u"box="_s + QString::number(boxes);
            // Recording asks the server's time: no activity of the user's.
            const qint64 last = m_session.bracket().lastExchange();
            m_statistics.record(e);
            m_session.bracket().setLastExchange(last);
        }
        Q_EMIT statusPanelText(0, u"Warten auf OK "_s + timeText());
        return;
    }
    const ConnectionSettings& c = m_session.connection();
    const bool held = m_windows && m_windows->holdsConnection();
    m_s.log.Log(
        1,
        QString::asprintf("IdleTime erreicht %s _IdleTime=%d Disconnect_erlaubt=%s DruckForm=%s FTPForm=%s "
                          "EndeForm=%s connected=%s boxgefunden=%d",
                          qPrintable(timeText()), c.idleTime, c.disconnectErlaubt ? "TRUE" : "FALSE", "FALSE",
                          held ? "TRUE" : "FALSE", held ? "TRUE" : "FALSE",
                          m_session.client().isConnected() ? "TRUE" : "FALSE", boxes),
        1);
    // The idle clock restarts before the permission check, so a disconnect that isn't allowed, or
    // a connection held by a window, is tried again only after another full idle time rather than
    // on every tick.
    m_session.bracket().setLastExchange(m_s.clock.tickCount());
    if (!c.disconnectErlaubt || held)
        return;

    ServerLink& link = m_session.link();
    QDateTime serverTime;
    // The server time goes into the stored client version and the captions; if the request fails,
    // the time text stays empty.
    const LinkAnswer t = MyGetServerTime(link, u"ApplicationEvents1Idle"_s, serverTime);
    const QString time = t.ok() ? serverTime.toString(u"dd.MM.yyyy hh:mm:ss"_s) : QString();
    // Only a session still connected stores the logout note and sends a disconnect event; the
    // error from writing the options is not looked at.
    if (m_session.client().isConnected()) {
        QString error;
        m_session.writeOptions({u"CLIENTVERSION"_s, m_session.clientVersion() + u" LastLogout Disconnect "_s +
                                                        time + u' ' + m_session.serverAddress()},
                               QString(), QString(), &error);
        TStatistik e;
        e._Aktion = 13;
        e._Info = u"Programm-Disconnect"_s;
        m_statistics.record(e);
        m_statistics.send();
    } else {
        m_s.log.Log(1, u"Idle Event Client not connected "_s + t.errorText, 1);
    }

    if (m_windows)
        m_windows->beforeIdleDisconnect();
    // The windows close first, then there is a 500 ms pause, then the disconnect.
    m_s.clock.pause(disconnectDelay);
    m_session.do_DisConnect(false, false);
    m_idleDisconnected = true;
    // Reset so that the next wait for an open box records its event again.
    m_boxExitRecorded = false;
    // Mail IDs stay queued; reconnect restarts the email timer after the next login.
    m_emailTimer.stop();
    m_tMaus.stop();

    const QString name = m_session.onlineName();
    Q_EMIT statusPanelText(0, name + Txt::get(Txt::Verbindungfrei) + time);
    // The caption shows the program name, "[S]" for SOAP, the version, customer number, user and
    // the disconnect time.
    const QString caption = name + (m_session.soap() ? u" [S]"_s : QString()) + u", Version "_s +
                            m_session.clientVersion() + u" für Kunde \""_s + link.login().KdNr + u"\","_s +
                            u" Benutzer \""_s + link.login().User + u"\""_s + u" - "_s + time;
    if (m_windows)
        m_windows->idleDisconnected(caption);
}

void ConnectionUpkeep::ApplicationEvents1Message(bool mouseMove, bool windowActive) {
    // Ignored over SOAP and while the window is inactive.
    if (m_session.soap() || !windowActive)
        return;
    const qint64 now = m_s.clock.tickCount();
    // A mouse move counts as input only from 1000 ms after the last exchange; a move 600 ms after
    // it is ignored.
    if (mouseMove && now - m_session.bracket().lastExchange() < mouseMoveAfter)
        return;
    // Reconnects only a session that is closed after a successful login, when disconnecting is
    // allowed and no reconnect is already running; m_reconnecting keeps events raised during
    // reconnect's dialogs from starting a second one.
    if (!m_session.loggedIn() && m_session.loginSuccess() && m_session.connection().disconnectErlaubt &&
        !ending() && !m_reconnecting)
        reconnect();
    Q_EMIT statusPanelText(
        4, QString::asprintf(
               "ApplicationEvents: Tickcount=%lld Ls=%s Li=%s Idle=%d Rs=%d D_erlaubt=%s reconnect=%d", now,
               m_session.loginSuccess() ? "TRUE" : "FALSE", m_session.loggedIn() ? "TRUE" : "FALSE",
               m_session.connection().idleTime, m_reconnectCount,
               m_session.connection().disconnectErlaubt ? "TRUE" : "FALSE", m_reconnecting ? 1 : 0));
}

QString ConnectionUpkeep::updateText() const {
    return QString::asprintf("Ein Update für %s ist verfügbar\r\nBitte starten Sie das Programm neu und "
                             "installieren Sie die neue Version.",
                             qPrintable(m_session.onlineName()));
}

// Every return path clears m_reconnecting. The failure count decides the prompt: the first failure
// moves the count to 1 and retries once after a second, the second moves it to 2 and returns, and
// the next failed attempt asks whether to end the program.
bool ConnectionUpkeep::reconnect() {
    m_reconnecting = true;
    m_s.log.Log(
        1,
        QString::asprintf("ApplicationEvents do_connect:%d um %s", m_reconnectCount, qPrintable(timeText())),
        1);
    Q_EMIT statusPanelText(0, u"Verbindungsaufbau"_s);
    RequestBracket& bracket = m_session.bracket();
    // During the attempt a socket error doesn't end the program; the setting is restored before
    // any result is acted on.
    bracket.setTerminateOnSocketError(false);
    const bool connected = m_session.reconnect();
    m_s.log.Log(1, u"ApplicationEvents do_connect="_s + (connected ? u"1"_s : u"0"_s) + u", Wartung=FALSE"_s,
                1);
    bool updateWaiting = false;
    int checkResult = 0;
    // The update check runs only on a fresh connection; checkResult stays 0 without one.
    if (connected)
        checkResult = m_session.CheckUpdate(u" reconnect"_s, &updateWaiting);
    bracket.setTerminateOnSocketError(true);
    if (connected) {
        m_s.log.Log(
            1, u"ApplicationEvents checkupdate sinfo= reconnect res="_s + QString::number(checkResult), 1);
        // A waiting update ends the program with the update text instead of logging in.
        if (updateWaiting) {
            m_reconnecting = false;
            m_s.ending.SetTerminateTimeout_halt(updateText(), false, true);
            return false;
        }
        if (!m_session.client().isConnected()) {
            // Connected and lost again at once: nothing to wait for.
            m_reconnecting = false;
            m_s.ending.SetTerminateTimeout_halt(m_session.statusText() + u"\r\n"_s +
                                                    u"Es besteht ein Verbindungsproblem."_s + u"\r\n"_s +
                                                    Txt::get(Txt::VerbindungNeustart),
                                                false, true);
            return false;
        }
    }
    // A check that cannot be made (no write access, failed twice already)
    // does not keep the session closed: only a failed one counts.
    if (!connected || (checkResult != 0 && checkResult != -1)) {
        Q_EMIT statusPanelText(0, Txt::get(Txt::Wartungsmeldung) + timeText());
        m_s.log.Log(
            1,
            QString::asprintf("do_connect oder CheckUpdate nicht erfolgreich %s count=%d CheckUpdate=%d",
                              qPrintable(timeText()), m_reconnectCount, checkResult),
            1);
        // Answering No counts one more failure and leaves the session closed until the next input.
        if (m_reconnectCount >= 2 &&
            m_s.dialogs.message(u"Programm beenden"_s,
                                Txt::get(Txt::Wartungsmeldung) + Txt::get(Txt::Soll_beenden),
                                Dialogs::Buttons::YesNo, Dialogs::Icon::Question) == Dialogs::Answer::Yes) {
            m_reconnecting = false;
            m_session.saveCounter(u"Reconnect beendet"_s);
            m_s.ending.myterminate(u"Reconnect"_s, QString());
            return false;
        }
        ++m_reconnectCount;
        m_reconnecting = false;
        if (m_reconnectCount == 1) {
            // The first failure is tried once more after a second.
            m_s.clock.pause(reconnectRetryDelay);
            m_s.log.Log(1, u"_reconnect_count=1 triggering ApplicationEvents1Message..."_s, 1);
            return reconnect();
        }
        return false;
    }

    m_s.log.Log(1, u"ApplicationEvents next BtLogin.Click "_s + timeText(), 1);
    // Without a windows object no login takes place, and the reconnect counts as failed, leaving
    // the count unchanged.
    const bool loggedIn = m_windows ? m_windows->loginAgain() : false;
    if (loggedIn) {
        TStatistik e;
        e._Aktion = 11;
        e._Info = u"Programm-Reconnect"_s;
        e._dummy1 = m_session.serverAddress();
        m_statistics.record(e);
        m_s.log.Log(1, u"ApplicationEvents1Message re_connect log_statistik fertig"_s, 1);
        m_session.services().help->loadNewsLetter();
        m_session.services().help->offerNewsLetter();
        // Clearing the count means the next idle disconnect starts the failure sequence from the
        // beginning.
        m_idleDisconnected = false;
        m_reconnectCount = 0;
        if (!m_emailIds.isEmpty())
            m_emailTimer.start();
    }
    m_reconnecting = false;
    return loggedIn;
}

void ConnectionUpkeep::ApplicationEvents1Activate() {
    if (ending() || !m_session.loginSuccess())
        return;
    // Over SOAP each activation after a successful login checks for an update and may end the
    // program with the update text.
    if (m_session.soap()) {
        const QString today = m_s.clock.now().toString(u"yyyyMMdd"_s);
        m_s.log.Log(1,
                    QString::asprintf("SOAP checkupdate datum=%s Logindatum=%s", qPrintable(today),
                                      qPrintable(m_session.loginDate())),
                    1);
        bool updateWaiting = false;
        m_session.CheckUpdate(u"Update"_s, &updateWaiting);
        if (updateWaiting)
            m_s.ending.SetTerminateTimeout_halt(updateText(), false, true);
        return;
    }
    const bool connected = m_session.client().isConnected();
    m_s.log.Log(1,
                QString::asprintf("ApplicationEvents1Activate %s Maus.Tag=%d connected=%s",
                                  qPrintable(timeText()), m_tMaus.isActive() ? 1 : 0,
                                  connected ? "TRUE" : "FALSE"),
                1);
    // Activation ends the mouse-timer idle checks started on deactivation; a closed TCP session is
    // handled as user input and may reconnect.
    m_tMaus.stop();
    if (!connected)
        ApplicationEvents1Message(false, true);
}

void ConnectionUpkeep::ApplicationEvents1Deactivate() {
    if (ending() || m_session.soap() || !m_session.loggedIn())
        return;
    m_s.log.Log(1, u"ApplicationEvents1Deactivate "_s + timeText(), 1);
    // While the window is inactive, tMaus runs ApplicationEvents1Idle every idleTime milliseconds.
    m_tMaus.start(m_session.connection().idleTime);
}

void ConnectionUpkeep::TimerEmailIDTimer() {
    // Each start drains the queue once. IDs are checked in order, and each is removed after its
    // check, whether or not it passed.
    m_emailTimer.stop();
    m_s.log.Log(1,
                timeText() + QString::asprintf(" EmailTimer triggered Count=%d Interval=%d",
                                               int(m_emailIds.size()), m_emailTimer.interval()),
                1);
    ServerLink& link = m_session.link();
    while (!m_emailIds.isEmpty()) {
        const QString id = m_emailIds.first();
        m_s.log.Log(1, u" Checking EmailID "_s + id, 1);
        // On a lost TCP connection the rest of the queue stays as it is. The busy flag is cleared
        // and the last exchange is backdated by the idle time, so the next idle tick finds idleFor
        // above the idle time.
        if (!m_session.soap() && !m_session.client().isConnected()) {
            m_s.log.Log(1, u" Not connected, abort Checking EmailID "_s + id, 1);
            m_session.bracket().setBusy(false);
            // The idle disconnect follows at the next idle tick.
            m_session.bracket().setLastExchange(m_s.clock.tickCount() - m_session.connection().idleTime);
            return;
        }
        const LinkAnswer a = ICheckMail(link, id);
        if (!a.ok()) {
            const QString text = a.errorText.isEmpty() ? a.message : a.errorText;
            m_s.log.Log(1, u"EmailID="_s + id + u' ' + text + u" ErrorCode="_s + QString::number(a.result),
                        1);
            // A failed check is always logged but shown to the user only when the message level is
            // above 0.
            if (m_session.settings().showMessage > 0)
                m_s.dialogs.message(QString(), u"EmailID="_s + id + u"\r\n"_s + text, Dialogs::Buttons::Ok,
                                    Dialogs::Icon::Warning);
        }
        m_emailIds.removeFirst();
    }
}

void ConnectionUpkeep::ApplicationEvents1Exception(const QString& className, const QString& text) {
    // The count is never reset: the fourth exception ends the program without a dialog.
    ++m_exceptions;
    if (m_exceptions > 3) {
        m_s.log.Log(1, u"ApplicationExceptions:"_s + text, 1);
        m_s.ending.myterminate(u"ApplicationEvents1Exceptions > 3 Anzahl="_s + QString::number(m_exceptions),
                               QString());
        return;
    }
    const QString title = u"Ausnahmefehler "_s + m_session.onlineName() + u' ' + m_session.clientVersion() +
                          u' ' + m_session.link().login().User + u' ' + timeText();
    // Only one exception box at a time; exceptions raised while it is open are logged and still
    // counted.
    if (m_exceptionBoxOpen) {
        m_s.log.Log(1, u"Titel="_s + title + u"\r\nAusnahmeMessagebox gefunden:"_s + text, 1);
        return;
    }
    m_exceptionBoxOpen = true;
    bool end = true;
    // Texts containing "Socket" always end the program after an OK; any other exception ends it
    // only when the user answers Yes.
    if (text.contains(u"Socket")) {
        m_s.dialogs.message(title, text + u" Programm wird beendet, bei Bedarf neu starten."_s,
                            Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
    } else {
        end = m_s.dialogs.message(title, text + Txt::get(Txt::Soll_beenden), Dialogs::Buttons::YesNo,
                                  Dialogs::Icon::Critical) == Dialogs::Answer::Yes;
    }
    m_exceptionBoxOpen = false;
    if (!end)
        return;
    // Connect and read timeouts drop to 100 before the counters are saved and the program ends,
    // which shortens any network wait in those steps.
    m_session.client().setConnectTimeout(100);
    m_session.client().setReadTimeout(100);
    m_s.log.Log(1, u"ApplicationEvents1Exception, jetzt Timeout=100 setzen. "_s + text, 1);
    m_session.saveCounter(u"Exception "_s + className + u' ' + text);
    m_s.ending.myterminate(u"Exception "_s + className, QString());
}
