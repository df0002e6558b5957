/*
 * Turns request lines into one StandardRequest call on the proxy. It joins the lines with CRLF and
 * re-checks internet reachability once the idle time since the last check has passed, trying the
 * failover URL once. It then sends with its own read timeout, splits the result into lines and
 * logs. m_lastCheck and m_statusText are shared between checkConnection and strings2request.
 * setBusy brackets each call for the host, and CheckAnswerLines judges an answer's length.
 */
#include "link/soaprequester.h"

#include "link/connectivity.h"
#include "link/soapserverintf.h"
#include "model/uitexts.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/logger.h"

#include <QRegularExpression>

SoapRequester::SoapRequester(Logger& logger, const Clock& clock, Dialogs& dialogs, Ending& ending,
                             Connectivity& connectivity)
    : m_logger(logger)
    , m_clock(clock)
    , m_dialogs(dialogs)
    , m_ending(ending)
    , m_connectivity(connectivity) {}

void SoapRequester::setBusy(bool busy) {
    m_busy = busy;
    // The host is optional; without one only the flag changes.
    if (m_host)
        m_host->soapBusy(busy);
}

bool SoapRequester::checkConnection() {
    qint64 duration = 0;
    // The status text lands in m_statusText, which later serves as error message and log text.
    const bool reachable = m_connectivity.CheckInternetConnection(&m_statusText, &duration);
    m_logger.Log(0,
                 QStringLiteral("Internetverbindung=%1%2 ticks=%3 IdleTime=%4")
                     .arg(reachable ? QStringLiteral("TRUE ") : QStringLiteral("FALSE "), m_statusText)
                     .arg(duration)
                     .arg(m_idleTimeMs),
                 1);
    // Recording the time lets the next calls skip the check until the idle time has passed.
    m_lastCheck = m_clock.tickCount();
    return reachable;
}

QStringList SoapRequester::answerLines(const QString& result) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = result.split(lineBreak);
    // The empty tail after a final line break is dropped: "a\r\nb\r\n" gives {"a","b"}, and ""
    // stays {""}.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void SoapRequester::strings2request(IQTX_SoapServer& proxy, const QStringList& request, QStringList& answer,
                                    int& ErrorCode, QString& ErrorMessage, bool* raised) {
    if (raised)
        *raised = false;
    int functionNumber = -1;
    QString codeLine;
    // The fifth line, after the four header lines, holds the function number. It becomes -1 if
    // there is no fifth line and -2 if that line is not a number.
    if (request.size() > 4) {
        codeLine = request.at(4);
        bool numeric = false;
        functionNumber = codeLine.trimmed().toInt(&numeric);
        if (!numeric)
            functionNumber = -2;
    }

    QString text;
    for (const QString& line : request)
        text += line + QStringLiteral("\r\n");
    answer.clear();

    // The unsigned comparison makes a last check in the future count as elapsed.
    const qint64 now = m_clock.tickCount();
    // Example: idle time 60000, last check at 1000, now 30000 gives 29000, which is not greater,
    // so there is no check.
    if (!m_lastCheck || quint64(now - *m_lastCheck) > quint64(m_idleTimeMs)) {
        bool reachable = checkConnection();
        // Failover happens only if a failover URL is set and not already in use. The new URL stays
        // on both the proxy and the connectivity check.
        if (!reachable && !m_failoverUrl.isEmpty() && proxy.url() != m_failoverUrl) {
            m_logger.Log(0, QStringLiteral("Internetverbindung: Alternativ-Service:") + m_failoverUrl, 1);
            proxy.setUrl(m_failoverUrl);
            m_connectivity.setConnectUrl(m_failoverUrl);
            reachable = checkConnection();
        }
        if (!reachable) {
            if (m_host)
                m_host->noInternet(m_statusText);
            // Nothing is sent: the error is -53 and termination is scheduled.
            ErrorCode = -53;
            ErrorMessage = m_statusText;
            m_ending.SetTerminateTimeout_halt(
                m_statusText + QStringLiteral("\r\n") + Txt::get(Txt::VerbindungNeustart), false, true);
            return;
        }
    }

    // Saved and restored so that only this call runs with m_readTimeoutMs.
    const int savedTimeout = proxy.readTimeout();
    proxy.setReadTimeout(m_readTimeoutMs);
    // Kept for the exception log, because the failure path overwrites ErrorMessage.
    const QString messageBefore = ErrorMessage;
    QString SourceID;
    QString result;
    QString exception;
    const qint64 start = m_clock.tickCount();
    setBusy(true);
    const bool ok = proxy.StandardRequest(SourceID, text, ErrorCode, ErrorMessage, &result, &exception);
    setBusy(false);
    proxy.setReadTimeout(savedTimeout);

    if (ok) {
        m_logger.Log(0,
                     QStringLiteral("StandardRequest %1 ticks=%2 %3 %4")
                         .arg(functionNumber)
                         .arg(m_clock.tickCount() - start)
                         .arg(functionNumber == -2 ? codeLine : m_statusText, SourceID),
                     1);
        if (!result.isEmpty()) {
            answer = answerLines(result);
        } else {
            // An empty result makes the message the only answer line; it is logged only for a
            // nonzero code.
            answer = QStringList{ErrorMessage};
            if (ErrorCode != 0)
                m_logger.Log(0, QStringLiteral("strings2request Fehler:") + ErrorMessage, 1);
        }
    } else {
        if (raised)
            *raised = true;
        ErrorCode = -1;
        ErrorMessage = exception;
        m_logger.Log(0,
                     QStringLiteral("strings2request Exception:%1 Code=%2 FNr=%3 %4 URL=%5")
                         .arg(messageBefore)
                         .arg(ErrorCode)
                         .arg(functionNumber)
                         .arg(exception, proxy.url()),
                     1);
    }

    // Only request 990 shows a dialog, for the -1 of an exception or a negative server code; -53
    // returned earlier.
    if (ErrorCode < 0 && codeLine == QLatin1String("990")) {
        m_logger.Log(0, QStringLiteral("Fehler SOAP-standardrequest ") + text + ErrorMessage, 1);
        m_dialogs.message(QStringLiteral("Fehler bei SOAP-Service."),
                          ErrorMessage + QStringLiteral("\r\n") + proxy.url(), Dialogs::Buttons::Ok,
                          Dialogs::Icon::Critical);
    }
}

bool SoapRequester::CheckAnswerLines(bool show, const QString& name, const QStringList& answer, int expected,
                                     QString* text) {
    // Example: expected 3 and 1 line received gives "... 3 Zeilen erwartet, 1 Zeilen erhalten."
    if (answer.size() >= expected)
        return true;
    const QString why = answer.isEmpty()
                            ? name + QStringLiteral(" Fehler: keine Antwort erhalten.")
                            : QStringLiteral("%1 Fehler: %2\r\n%3 Zeilen erwartet, %4 Zeilen erhalten.")
                                  .arg(name, answer.first())
                                  .arg(expected)
                                  .arg(answer.size());
    if (text)
        *text = why;
    // The text is always handed back when asked for; the dialog appears only with show.
    if (show)
        m_dialogs.message(QString(), why, Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    return false;
}
