/*
 * Makes the client's first contact with the server before login. Erstes_connect_upgrade probes the
 * connect service, asks get_connection for the TCP address and session data, and reads the server
 * settings. It then checks whether the user belongs to another client or target application,
 * points the request proxy at the address that answered, and opens the TCP or SOAP-mode
 * connection, recording the server level. Every failure leaves its reason in m_statusText, and
 * m_trace collects short step markers for the log. m_tcpHost and m_tcpPort start from the config
 * and change only after a successful TCP connect, and reconnect reuses them.
 */
#include "session/firstcontact.h"

#include "model/wiretext.h"

#include "link/soapendpoints.h"
#include "link/tcpconnect.h"
#include "model/recordlayout.h"
#include "platform/clock.h"
#include "platform/ending.h"
#include "platform/logger.h"

namespace {

using WireText::crlf;
using WireText::one;
using WireText::zero;

// CRLF becomes LF before splitting, so mixed line ends still give one entry per line; a trailing
// line end leaves an empty last entry.
QStringList splitAnswer(const QString& text) {
    QString t = text;
    t.replace(crlf, QStringLiteral("\n"));
    return t.split(QLatin1Char('\n'));
}

} // namespace

FirstContact::FirstContact(Session::Seams seams, const Session::Config& config, Links links)
    : m_s(seams)
    , m_config(config)
    , m_l(links)
    , m_tcpHost(config.tcpHost)
    , m_tcpPort(config.tcpPort) {}

// Returns true only when the call went through, the result is 0 and the answer has at least twelve
// lines; every false case sets m_statusText.
bool FirstContact::getConnection(const Session::LoginInput& input, const QString& secret, const QString& mode,
                                 QStringList* answer) {
    const QString transport = (m_config.soap ? QStringLiteral("SOAP") : QStringLiteral("TCP")) +
                              (m_config.internal ? QStringLiteral(" INTERN") : QString());
    // The request joins its fields with CRLF, and the transport field reads, for example, "SOAP
    // INTERN" or "TCP".
    const QStringList info{zero, QString::number(m_config.tenant), input.kdnr, input.user, secret,
                           mode, m_config.clientVersion,           transport};
    QString antwort, exception;
    int result = -1;
    const qint64 start = m_s.clock.tickCount();
    const bool called = m_l.connectProxy.get_connection(info.join(crlf), antwort, &result, &exception);
    m_s.log.Log(
        1, QStringLiteral(" SOAP get_connection ticks=") + QString::number(m_s.clock.tickCount() - start), 1);
    if (!called) {
        m_trace += QStringLiteral("ECR Exception2 ");
        m_s.log.Log(1,
                    QStringLiteral("Exception get_connection: ") + m_l.connectProxy.url() + crlf + exception +
                        QStringLiteral(" RefCount=") + QString::number(++m_connectionExceptions),
                    1);
        m_statusText = exception;
        if (m_config.soap)
            return false;
        // TCP can go on with the address it already knows.
        *answer = QStringList{one, m_tcpHost, m_tcpPort};
        return false;
    }
    m_trace += QStringLiteral("GET_CONNECT L=") + QString::number(result) + QLatin1Char(' ');
    *answer = splitAnswer(antwort);
    m_s.log.Log(
        1, QStringLiteral("URL=%1 Ergebnis=%2 %3").arg(m_l.connectProxy.url()).arg(result).arg(antwort), 1);
    // A nonzero result marks the user as refused; a leading line containing WARTUNG is dropped
    // from the status text, and the remaining lines are joined with CRLF.
    if (result != 0) {
        m_refused = true;
        QStringList notice = *answer;
        if (!notice.isEmpty() && notice.first().contains(QStringLiteral("WARTUNG")))
            notice.removeFirst();
        m_statusText = notice.join(crlf);
        return false;
    }
    // The caller reads fields up to index 11 directly; index 12 is read with value() and may be
    // absent.
    if (answer->size() < 12) {
        m_statusText = QStringLiteral("SOAP-Fehler, eventuell wird die Adresse blockiert: ") +
                       m_l.connectProxy.url() + crlf + QStringLiteral("Rückgabezeilen:") + crlf + antwort;
        return false;
    }
    return true;
}

void FirstContact::getSettings() {
    QString antwort, exception;
    int result = -1;
    const QString info = QStringLiteral("MANDANT") + crlf + QString::number(m_config.tenant);
    if (!m_l.connectProxy.get_settings(info, antwort, &result, &exception)) {
        m_trace += QStringLiteral("EXCEPT GET_SET ");
        m_s.log.Log(1, QStringLiteral("SOAP get_settings:") + exception, 1);
        return;
    }
    const QStringList lines = splitAnswer(antwort);
    if (result != 0 || lines.size() < 6)
        return;
    m_updateRequired = lines.at(0) == one;
    m_l.link.setStatisticsActive(lines.at(1) == one);
    m_l.link.setTeccomDateRule(lines.at(4) == one);
    m_l.link.setReturnsFromTop(lines.at(2) == one);
    m_l.link.setOldPartsFromBottom(lines.at(3) == one);
    m_l.context.vatText = lines.at(5);
    bool ok = false;
    // The optional seventh line replaces the idle time only when it is a number above 10000, so
    // "8000" or "abc" keeps the previous value.
    const int idle = lines.value(6).trimmed().toInt(&ok);
    if (ok && idle > 10000)
        m_settingsIdleTime = idle;
    m_s.log.Log(1, m_s.log.stampNow() + QStringLiteral(" SOAP get_settings:") + lines.join(QLatin1Char(' ')),
                1);
}

// Returns true only after ending the program for a ZIELANWENDUNG option. An exception, a nonzero
// code or an empty option value returns false and lets the login go on; only the exception sets a
// status text.
bool FirstContact::zielanwendungRefuses(const QString& kdnr, const QString& user, const QString& secret,
                                        const QString& mode) {
    QStringList answer;
    int code = 0;
    QString message;
    bool raised = false;
    m_l.requester.strings2request(
        m_l.connectProxy,
        {kdnr, user, secret, mode, QStringLiteral("105"), one, QStringLiteral("ZIELANWENDUNG"), QString()},
        answer, code, message, &raised);
    if (raised) {
        m_statusText = QStringLiteral("Ausnahmefehler ZIELANWENDUNG. ") + message;
        return false;
    }
    if (code != 0)
        return false;
    QList<TBenutzerOption> options;
    RecordCodec::decodeCounted(answer, 0, 2, options);
    const QString value = UserOptions(options).value(QStringLiteral("ZIELANWENDUNG"));
    if (value.isEmpty())
        return false;
    m_s.log.Log(1, QStringLiteral("ZIELANWENDUNG=") + value, 1);
    m_s.ending.myterminate(QStringLiteral("ZIELANWENDUNG"),
                           QStringLiteral("Ungültiger Benuzter für Zielanwendung=") + value + crlf +
                               QStringLiteral("Bitte verwenden Sie anderen Benutzerzugang"));
    return true;
}

bool FirstContact::connectTcp(const QString& host, const QString& port, const QString& caller) {
    m_s.log.Log(1, QStringLiteral("ServerIP=") + host + QStringLiteral(" Port=") + port, 1);
    // A host without a dot or a port shorter than three characters, such as "localhost" or "80",
    // is rejected before any attempt.
    if (!host.contains(QLatin1Char('.')) || port.size() < 3) {
        m_statusText = QStringLiteral("\r\nVerbindungsfehler \r\nIP=%1 Port=%2").arg(host, port);
        return false;
    }
    TcpConnect tcp(m_l.client, m_s.log, m_s.dialogs, m_s.ending, m_s.platform, m_s.clock);
    // A server that cannot be reached leaves the login open; only a refused greeting ends the program.
    const ConnectResult c = tcp.do_connect(host, port, m_config.connection.connectTimeout,
                                           m_config.connection.readTimeout, caller, false);
    m_s.log.Log(1, QStringLiteral("Erstes do_connect=") + (c.connected ? one : zero) + m_s.log.stampNow(), 1);
    // A greeting with a server level below 10 counts as the wrong server, and that connection is
    // dropped again.
    if (!c.connected || c.greeting.serverLevel < 10) {
        m_statusText = QStringLiteral("%1%2IP=%3 Port=%4")
                           .arg(caller,
                                c.connected ? QStringLiteral("\r\nFalscher Server ")
                                            : QStringLiteral("\r\nVerbindungsfehler \r\n"),
                                host, port);
        if (c.connected)
            m_l.client.disconnectFromServer();
        return false;
    }
    m_l.link.setServerLevel(c.greeting.serverLevel);
    m_l.link.setTcpConnectSucceeded(true);
    // Only a successful connect stores the address, so reconnect always uses the last one that
    // worked.
    m_tcpHost = host;
    m_tcpPort = port;
    return true;
}

bool FirstContact::reconnect(const QString& caller) {
    // Fails without an attempt when no host is known yet.
    return !m_tcpHost.isEmpty() && connectTcp(m_tcpHost, m_tcpPort, caller);
}

// keinUpdate is set only when the program was ended because of the user; true is returned only
// when the final connect succeeded.
bool FirstContact::Erstes_connect_upgrade(const Session::LoginInput& input, bool* keinUpdate) {
    *keinUpdate = false;
    QString host = m_tcpHost;
    QString port = m_tcpPort;
    // The placeholder password "***" with a stored hash sends the hash with mode "1"; otherwise
    // the typed password goes with mode "0".
    const bool hashLogin = input.password == QStringLiteral("***") && !input.storedHash.isEmpty();
    const QString secret = hashLogin ? input.storedHash : input.password;
    const QString mode = hashLogin ? one : zero;
    m_connectionAnswered = false;
    m_refused = false;
    m_l.requester.setFailoverUrl(m_config.backupUrl);

    // The 990 probe runs once per object; code -4 ends this attempt with the answer as the status
    // text.
    if (m_firstCall) {
        m_firstCall = false;
        m_trace = QStringLiteral("_EC=1 ");
        QStringList answer;
        int code = 0;
        QString message;
        bool raised = false;
        const QString dash = QStringLiteral("-");
        m_l.requester.strings2request(m_l.connectProxy, {dash, dash, dash, dash, QStringLiteral("990")},
                                      answer, code, message, &raised);
        m_trace += raised ? QStringLiteral("_EC-Exception0 ") : QStringLiteral("L=%1 ").arg(code);
        m_s.log.Log(1,
                    QStringLiteral("Erster SOAPrequest CONNECTID:%1 loopi=%2 URL=%3 %4")
                        .arg(answer.join(QLatin1Char(' ')))
                        .arg(0)
                        .arg(m_l.connectProxy.url(), message),
                    1);
        if (code == -4) {
            m_l.requester.setFailoverUrl(QString());
            m_statusText = answer.join(crlf);
            return false;
        }
    }
    SoapEndpoints::firstContact994(m_l.requester, m_l.connectProxy, m_config.backupUrl, m_s.log, &m_trace);
    // The failover address applies only to the probes above and is cleared before get_connection.
    m_l.requester.setFailoverUrl(QString());
    // After a switch the backup is the connect address the check probes.
    m_l.connectivity.setConnectUrl(m_l.connectProxy.url());

    QStringList answer;
    const bool connection = getConnection(input, secret, mode, &answer);
    // A refusal names no address: over TCP without an address of its own
    // the client could only fail to connect, and that would hide the reason.
    if (!connection && m_refused && !m_config.soap && !m_config.tcpHostFromIni) {
        m_l.requester.setFailoverUrl(QString());
        return false;
    }
    // The address that answered: the backup after a switch, so that the
    // request proxy does not stay on a dead primary.
    const QString connectUrl = m_l.connectProxy.url();
    QString requestUrl = SoapEndpoints::requestProxyUrl(connectUrl, m_config.backupUrl, QString(),
                                                        m_config.iniSoapServerAdr, &host);
    if (connection) {
        if (!m_config.ipVonIni) {
            host = answer.value(1).trimmed();
            port = answer.value(2).trimmed();
        }
        m_connectionAnswered = true;
        m_connectionBranch = answer.value(5).trimmed();
        m_resourceVersion = answer.value(7).trimmed();
        m_l.link.setPriceMode(answer.value(12));
        requestUrl = SoapEndpoints::requestProxyUrl(connectUrl, m_config.backupUrl, answer.value(4),
                                                    m_config.iniSoapServerAdr, &host);
    }
    // Settings are read even when get_connection failed, so a TCP client can go on with its known
    // address.
    getSettings();
    m_trace += QStringLiteral("OK ");
    m_s.log.Log(1, QStringLiteral("Erstes_connect_upgrade fertig mit HTTPRIO_Connect ") + m_s.log.stampNow(),
                1);

    // The KUNDE_KUNDE check needs a successful get_connection, while the target-application check
    // below runs in every case.
    if (connection && answer.value(11).trimmed() == QStringLiteral("KUNDE_KUNDE")) {
        *keinUpdate = true;
        m_s.ending.myterminate(QStringLiteral("KUNDE_KUNDE"),
                               QStringLiteral("Dieser Benutzer gehört zum anderen Client-Programm."));
        return false;
    }
    if (zielanwendungRefuses(input.kdnr, input.user, secret, mode)) {
        *keinUpdate = true;
        return false;
    }

    // The request proxy and the link's SOAP path are set only after both user checks have passed.
    SoapEndpoints::setupRequestProxy(m_l.requestProxy, m_l.connectProxy, requestUrl);
    m_l.link.setSoap(m_l.requester, m_l.requestProxy);
    const QString caller = QStringLiteral("Erstes_connect nach WAS");
    if (m_config.soap) {
        m_s.log.Log(1, QStringLiteral("SOAP-URL=") + requestUrl, 1);
        // The server level comes from the greeting that 990 answers through the request proxy.
        TcpConnect soap(m_l.client, m_s.log, m_s.dialogs, m_s.ending, m_s.platform, m_s.clock);
        // In SOAP mode the connect runs its requests through the request proxy via this lambda,
        // which captures this, and the TCP address fields are left unchanged.
        soap.setSoapMode(
            [this](const QStringList& request) {
                SoapConnectAnswer a;
                m_l.requester.strings2request(m_l.requestProxy, request, a.lines, a.errorCode,
                                              a.errorMessage);
                return a;
            },
            requestUrl);
        const ConnectResult c = soap.do_connect(host, port, m_config.connection.connectTimeout,
                                                m_config.connection.readTimeout, caller, false);
        if (!c.connected || c.greeting.serverLevel < 10) {
            m_statusText =
                QStringLiteral("%1%2%3").arg(caller,
                                             c.connected ? QStringLiteral("\r\nFalscher Server ")
                                                         : QStringLiteral("\r\nVerbindungsfehler \r\n"),
                                             requestUrl);
            return false;
        }
        m_l.link.setServerLevel(c.greeting.serverLevel);
    } else {
        if (!connectTcp(host, port, caller))
            return false;
    }
    return true;
}
