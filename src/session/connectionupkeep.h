#pragma once

#include "platform/seams.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class Session;
class StatisticsService;

// Keeps a logged-in session up on its own: an idle TCP session is closed in
// order and opened again at the next key press or mouse click, SOAP idle
// time is noted, the order mails the server sent are confirmed, and
// unexpected exceptions are reported until there are too many. Everything
// runs on the main thread; times come from the clock seam.
class ConnectionUpkeep : public QObject {
    Q_OBJECT
public:
    // What the windows do for the upkeep.
    class Windows {
    public:
        // Message boxes of this program that are open now.
        virtual int openMessageBoxes() const = 0;
        // The price-file window is open or the program-end window is shown:
        // the connection stays.
        virtual bool holdsConnection() const = 0;
        // Before an idle disconnect: the draft grid's layout saved, the
        // secondary windows closed.
        virtual void beforeIdleDisconnect() = 0;
        // After it: the caption, the article panels hidden, the logged-in
        // state left.
        virtual void idleDisconnected(const QString& caption) = 0;
        // The login again after a reconnect (BtLogin); true when logged in.
        virtual bool loginAgain() = 0;

    protected:
        ~Windows() = default;
    };

    // The nightly job's work on the draft order.
    class NightlyWork {
    public:
        struct Open {
            int unklar = 0; // lines with a quantity, not marked
            int ja = 0;     // lines marked to be ordered
        };
        virtual Open openLines() = 0;
        // The window to the front, the quantities of the open lines reset
        // ("IDLE-Event Mitternacht"), the draft order loaded again.
        virtual void resetOpenLines() = 0;
        // One "+" more on the window's caption, at most three.
        virtual void markCaption() = 0;

    protected:
        ~NightlyWork() = default;
    };

    static constexpr int idleTimerInterval = 3000;
    static constexpr int emailTimerInterval = 240000;

    ConnectionUpkeep(Session& session, StatisticsService& statistics, ClientSeams seams,
                     QObject* parent = nullptr);

    void setWindows(Windows* windows) { m_windows = windows; }
    void setNightlyWork(NightlyWork* work) { m_nightly = work; }
    // OPTIONS/_23Uhr58 as a part of the day: the nightly job is due after it.
    void setNightlyThreshold(double dayFraction) { m_threshold = dayFraction; }
    double nightlyThreshold() const { return m_threshold; }

    // IdleTimerTimer: the idle handler, the timer stopped while it runs.
    void IdleTimerTimer();
    // The idle handler: SOAP idle notice, TCP idle disconnect.
    void ApplicationEvents1Idle();
    // A keyboard or mouse message while the application is active; TCP
    // only: the reconnect after an idle disconnect.
    void ApplicationEvents1Message(bool mouseMove, bool windowActive);
    // The application became active or inactive. TCP: active again with the
    // session closed starts the reconnect; inactive runs the idle handler
    // every _IdleTime ms (tMaus), as no idle events come meanwhile.
    void ApplicationEvents1Activate();
    void ApplicationEvents1Deactivate();
    // TimerEmailIDTimer: each sent order mail confirmed with request 401, oldest first.
    void TimerEmailIDTimer();
    // An exception nobody caught; the fourth one ends the program.
    void ApplicationEvents1Exception(const QString& className, const QString& text);

    // LbEmailID: the ids of order mails still to be confirmed.
    QStringList emailIds() const { return m_emailIds; }
    void addEmailId(const QString& id);
    void setEmailIds(const QStringList& ids) { m_emailIds = ids; }

    QTimer& idleTimer() { return m_idleTimer; }
    QTimer& emailTimer() { return m_emailTimer; }
    QTimer& tMaus() { return m_tMaus; }
    bool idleDisconnected() const { return m_idleDisconnected; }
    int reconnectCount() const { return m_reconnectCount; }
    int exceptionCount() const { return m_exceptions; }

Q_SIGNALS:
    void statusPanelText(int panel, const QString& text);

private:
    void idleDisconnect();
    void nightlyJob(qint64 idleFor);
    bool reconnect();
    QString updateText() const;
    bool ending() const;
    QString timeText() const;

    Session& m_session;
    StatisticsService& m_statistics;
    ClientSeams m_s;
    Windows* m_windows = nullptr;
    NightlyWork* m_nightly = nullptr;
    double m_threshold = 0.999;
    QTimer m_idleTimer;
    QTimer m_emailTimer;
    QTimer m_tMaus;
    qint64 m_lastIdleLog = 0;
    QStringList m_emailIds;
    bool m_idleDisconnected = false;
    bool m_reconnecting = false;
    bool m_soapIdleShown = false;
    bool m_boxExitRecorded = false;
    bool m_busyLogged = false;
    bool m_exceptionBoxOpen = false;
    int m_reconnectCount = 0;
    int m_exceptions = 0;
};
