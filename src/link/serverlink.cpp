/*
 * Carries every request to the server by one pattern. call looks up the request's descriptor and
 * answers locally when the server level is too low. Otherwise it sends over SOAP through three
 * std::function seams, or over TCP inside the request bracket (waitforping before, afterRequest
 * after). The TCP connection can be lent to one other thread: lendTo sets m_lent and moves the
 * connection, and sendLent sends there, moves it home, clears the flag and notifies. A main-thread
 * call on TCP and the destructor wait on m_returned meanwhile, and lendingEnded restarts the ping
 * timer once the thread has reported.
 */
#include "link/serverlink.h"

#include <QElapsedTimer>
#include <QThread>

#include "link/requestbracket.h"
#include "link/soaprequester.h"
#include "link/soapserverintf.h"
#include "link/tcpconnection.h"
#include "link/tcpframings.h"
#include "model/modelcontext.h"
#include "platform/clock.h"

namespace {

// Consumes r: its strings and lines are moved, not copied, into the answer.
LinkAnswer fromTcp(TcpResult&& r) {
    LinkAnswer a;
    a.result = r.result;
    a.errorText = std::move(r.errorText);
    a.message = std::move(r.message);
    a.lines = std::move(r.lines);
    return a;
}

} // namespace

ServerLink::ServerLink(TcpConnection& client, RequestBracket& bracket, Logger& logger, Clock& clock,
                       Ending& ending, Dialogs& dialogs, const ModelContext& context)
    : m_client(client)
    , m_bracket(bracket)
    , m_logger(logger)
    , m_clock(clock)
    , m_ending(ending)
    , m_dialogs(dialogs)
    , m_context(context)
    , m_vkklCache(clock) {}

ServerLink::~ServerLink() {
    std::unique_lock lock(m_lendMutex);
    // Blocks until sendLent has cleared m_lent, so the lending thread never works on a destroyed
    // link.
    m_returned.wait(lock, [this] { return !m_lent; });
}

// The lambdas capture raw pointers, so requester and proxy must outlive this link, or at least
// stay alive until setSoapCalls replaces the seams.
void ServerLink::setSoap(SoapRequester& requester, IQTX_SoapServer& requestProxy) {
    SoapRequester* r = &requester;
    IQTX_SoapServer* proxy = &requestProxy;
    setSoapCalls(
        [r, proxy](const QStringList& request) {
            SoapReply reply;
            r->strings2request(*proxy, request, reply.lines, reply.errorCode, reply.errorMessage);
            return reply;
        },
        [r](const QString& name, const QStringList& answer, int expected, QString* text) {
            return r->CheckAnswerLines(false, name, answer, expected, text);
        },
        [proxy](const QString& name, QString& errorMessage, QByteArray* file, QString* exception) {
            return proxy->get_file(name, errorMessage, file, exception);
        });
    // Must come after setSoapCalls, which resets m_requestProxy to null. In the other order
    // sendLent would use m_soapSend and drop its preset in-values.
    m_requestProxy = proxy;
}

void ServerLink::setSoapCalls(SoapSend send, SoapCheck check, SoapGetFile getFile) {
    m_soapSend = std::move(send);
    m_soapCheck = std::move(check);
    m_soapGetFile = std::move(getFile);
    m_requestProxy = nullptr;
}

VkklEnvironment ServerLink::vkklEnvironment() const {
    return VkklEnvironment{m_logger, m_ending, m_context};
}

// Only the exact spelling "Socket Error" is replaced, each time it occurs; "Socket Error 10054"
// becomes "socket error 10054".
QString ServerLink::softenSocketError(QString text) {
    return text.replace(QStringLiteral("Socket Error"), QStringLiteral("socket error"));
}

std::optional<LinkAnswer> ServerLink::localAnswer(const RequestDescriptor& d) const {
    // No local answer if the server level reaches minLevel or the descriptor has no too-old text.
    // Example: minLevel 5, level 3, text set gives a local answer.
    if (m_serverLevel >= d.minLevel || !d.tooOldText)
        return std::nullopt;
    LinkAnswer a;
    const QString text = Catalogue::text(d.tooOldText);
    // The list form splits the text on CRLF and keeps result 0, so the caller sees a success. The
    // other form is a failure with result 1.
    if (d.tooOldIsList) {
        a.lines = text.split(QStringLiteral("\r\n"));
    } else {
        a.result = 1;
        a.errorText = text;
    }
    return a;
}

LinkAnswer ServerLink::call(const LinkRequest& request) {
    const RequestDescriptor& d = Catalogue::get(request.code);
    if (auto local = localAnswer(d))
        return *local;
    // Only TCP waits, since SOAP never touches the lent connection.
    if (!soap()) {
        // The connection may be out with another thread's request.
        std::unique_lock lock(m_lendMutex);
        m_returned.wait(lock, [this] { return !m_lent; });
    }
    // Counted after the local-answer check, so local answers are not counted. The timer starts
    // after the lending wait, so that wait is not part of the round trip.
    ++m_sent;
    QElapsedTimer timer;
    timer.start();
    // Requests without a SOAP wrapper exist only on TCP.
    LinkAnswer a =
        soap() && d.soapLabel ? sendSoap(d, request) : bracketed(d, [&] { return sendTcp(d, request); });
    m_roundTripNs += timer.nsecsElapsed();
    return a;
}

void ServerLink::lendTo(QThread* thread) {
    if (soap())
        return;
    // The first half of the bracket runs before the flag is set, so the lent request starts from a
    // settled connection.
    m_bracket.waitforping();
    {
        const std::lock_guard lock(m_lendMutex);
        m_lent = true;
    }
    // The TCP connection object's thread affinity changes here, so the other thread can use it.
    m_client.moveToThread(thread);
}

LinkAnswer ServerLink::sendLent(const LinkRequest& request, QThread* home, int presetCode,
                                const QString& presetMessage) {
    const RequestDescriptor& d = Catalogue::get(request.code);
    // The lent SOAP path always sends login header, number and request.lines. It ignores
    // soapHeader, soapCode, soapLines, list and the line check, and never touches m_lent.
    if (soap()) {
        LinkAnswer a;
        QStringList lines = m_login.text;
        lines.append(QString::number(d.code));
        lines += request.lines;
        const SoapReply reply =
            m_requestProxy ? plainStandardRequest(lines, presetCode, presetMessage) : m_soapSend(lines);
        a.result = reply.errorCode;
        a.errorText = reply.errorMessage;
        a.lines = reply.lines;
        return a;
    }
    // No bracket here, but the soft socket-error rewrite still applies.
    LinkAnswer a = sendTcp(d, request);
    if (d.softSocketError)
        a.errorText = softenSocketError(a.errorText);
    // The connection goes home before the flag clears, so a waiting main-thread call wakes only
    // once it is back.
    m_client.moveToThread(home);
    {
        const std::lock_guard lock(m_lendMutex);
        m_lent = false;
    }
    m_returned.notify_all();
    return a;
}

ServerLink::SoapReply ServerLink::plainStandardRequest(const QStringList& request, int presetCode,
                                                       const QString& presetMessage) const {
    QString text;
    // Every line gets a trailing CRLF; {"a","b"} becomes "a\r\nb\r\n".
    for (const QString& line : request)
        text += line + QStringLiteral("\r\n");
    SoapReply reply;
    reply.errorCode = presetCode;
    reply.errorMessage = presetMessage;
    QString source, result, exception;
    // The presets go in as in-values and are overwritten by the call's out-values. A failed call
    // gives -1 and the exception text.
    if (!m_requestProxy->StandardRequest(source, text, reply.errorCode, reply.errorMessage, &result,
                                         &exception)) {
        reply.errorCode = -1;
        reply.errorMessage = exception;
        return reply;
    }
    // An empty result makes the error message the single answer line.
    reply.lines = result.isEmpty() ? QStringList{reply.errorMessage} : SoapRequester::answerLines(result);
    return reply;
}

void ServerLink::lendingEnded() {
    if (soap())
        return;
    // sendLent does not count its request, so it is counted here. Its time is not added to the
    // round trip.
    ++m_sent;
    m_bracket.tPing().start();
}

bool ServerLink::lent() const {
    const std::lock_guard lock(m_lendMutex);
    return m_lent;
}

LinkAnswer ServerLink::sendSoap(const RequestDescriptor& d, const LinkRequest& request) {
    LinkAnswer a;
    if (!m_soapSend) {
        a.result = -1;
        a.errorText = QStringLiteral("SOAP-Service nicht eingerichtet.");
        return a;
    }
    // Line order: an explicit header or the login text, then the code line (soapCode or the
    // number), then soapLines or lines plus list.
    QStringList lines = request.soapHeader ? *request.soapHeader : m_login.text;
    lines.append(request.soapCode.isEmpty() ? QString::number(d.code) : request.soapCode);
    if (request.soapLines) {
        lines += *request.soapLines;
    } else {
        lines += request.lines;
        lines += request.list;
    }
    SoapReply reply = m_soapSend(lines);
    // An answer is an exchange, whatever it says: the idle time counts from here.
    if (reply.errorCode == 0)
        m_bracket.setLastExchange(m_clock.tickCount());
    a.result = reply.errorCode;
    a.lines = std::move(reply.lines);
    if (a.result != 0) {
        a.errorText = reply.errorMessage;
        return a;
    }
    QString why;
    // The request's own acceptor can let a short answer through before the descriptor's minimum is
    // checked.
    if (request.shortSoapAnswerOk && request.shortSoapAnswerOk(a.lines))
        return a;
    // The check runs only for a positive minimum with a check installed. Example: minimum 3 and a
    // one-line answer make result 1 with the check's text.
    if (d.minSoapLines > 0 && m_soapCheck &&
        !m_soapCheck(Catalogue::text(d.soapLabel), a.lines, d.minSoapLines, &why)) {
        // A short answer is no success, whatever ErrorCode said.
        a.result = 1;
        a.errorText = why;
    }
    return a;
}

LinkAnswer ServerLink::bracketed(const RequestDescriptor& d, const std::function<LinkAnswer()>& body) {
    // Order matters: afterRequest gets the error text already softened.
    m_bracket.waitforping();
    LinkAnswer a = body();
    if (d.softSocketError)
        a.errorText = softenSocketError(a.errorText);
    m_bracket.afterRequest(a.errorText);
    return a;
}

LinkAnswer ServerLink::sendTcp(const RequestDescriptor& d, const LinkRequest& request) {
    TcpStream& stream = m_client.stream();
    const QString code = QString::number(d.code);
    const QString prefix = Catalogue::prefix(d);
    // Greeting, and any framing without a case, ends as result 1 with "keine TCP-Anfrage".
    switch (d.framing) {
    case Framing::Stream:
        return fromTcp(TcpFraming::SendRequest(stream, prefix, code, request.lines));
    case Framing::Status:
        return fromTcp(TcpFraming::SendRequestStatus(stream, prefix, code, request.lines));
    case Framing::Acknowledge:
        return fromTcp(TcpFraming::SendRequestAck(stream, prefix, code, request.lines));
    case Framing::ParameterLines:
        return fromTcp(TcpFraming::sendParameterLines(stream, prefix, code, request.lines,
                                                      d.withList ? &request.list : nullptr, d.sendFailCode));
    case Framing::Command: {
        CommandRequest c;
        c.code = code;
        c.parameters = request.lines;
        c.failCode = d.failCode;
        c.notFoundText = Catalogue::text(d.notFoundText);
        if (d.captureFailedText)
            c.captureFailedText = Catalogue::text(d.captureFailedText);
        if (d.lostText)
            c.lostText = Catalogue::text(d.lostText);
        // The logout's data lines are plain text for the log memo.
        c.dataHasErrorLine = d.code != 999;
        return fromTcp(TcpFraming::sendCommand(stream, c));
    }
    case Framing::ServerTime:
        return fromTcp(TcpFraming::requestServerTime(stream, prefix));
    case Framing::Greeting:
        break;
    }
    LinkAnswer a;
    a.result = 1;
    a.errorText = prefix + QStringLiteral("keine TCP-Anfrage");
    return a;
}

QString ServerLink::requestProxyUrl() const {
    // Empty while SOAP runs through plain calls set by setSoapCalls.
    return m_requestProxy ? m_requestProxy->url() : QString();
}

void ServerLink::setDownloadProgress(TransferProgress* progress) {
    client().stream().setProgress(progress);
    // The TCP stream always gets the listener; the request proxy's client gets it only when a
    // proxy is installed.
    if (m_requestProxy)
        m_requestProxy->client().setProgress(progress);
}

bool ServerLink::soapGetFile(const QString& name, QString& errorMessage, QByteArray* file,
                             QString* exception) {
    // Without the seam the call fails at once; errorMessage is left as it was.
    if (!m_soapGetFile) {
        if (exception)
            *exception = QStringLiteral("SOAP-Service nicht eingerichtet.");
        return false;
    }
    return m_soapGetFile(name, errorMessage, file, exception);
}
