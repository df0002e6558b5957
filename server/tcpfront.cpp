/*
 * Serves the line-based client protocol over TCP. It accepts connections, greets each one and
 * collects its bytes in a per-socket buffer. From that buffer it parses one request at a time and
 * passes it to the handler, then frames the reply according to the request's framing kind.
 * m_connections holds the buffer, a busy flag and a session name per socket. The busy flag keeps
 * one request in flight per connection, and after each reply the buffer is processed again. The
 * fault table can delay, drop, cut, fail or corrupt the answer for a request code.
 */
#include "tcpfront.h"

#include "link/errortable.h"
#include "link/tcprequestparser.h"
#include "link/textcodec.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray line(const QString& text) {
    return TextCodec::encodeLine(text);
}

// Byte count and payload; a garbage fault replaces the count.
QByteArray countAndPayload(const QStringList& lines, const Fault& fault) {
    // The count is the size of the encoded bytes, not the number of characters or lines.
    const QByteArray payload = TextCodec::encodeList(lines);
    if (!fault.garbageCount.isEmpty())
        return line(fault.garbageCount) + payload;
    return line(QString::number(payload.size())) + payload;
}

// A reply's own error text wins; otherwise the status number is looked up in the error table.
QString failureText(const ServerReply& reply) {
    if (!reply.errorText.isEmpty())
        return reply.errorText;
    return ErrorTable::GetErrorText(reply.status);
}

// A reply counts as failed with a nonzero status, or with status 0 but an error text.
bool failed(const ServerReply& reply) {
    return reply.status != 0 || !reply.errorText.isEmpty();
}

// Data lines of the command framing: a line that starts with "." gets a second one.
QByteArray dotted(const QStringList& lines) {
    // Doubling the leading dot keeps a data line "." from ending the block early: ".x" is sent as
    // "..x", and only the final "." line ends it.
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += line(l.startsWith(QLatin1Char('.')) ? QLatin1Char('.') + l : l);
    return bytes + line(QStringLiteral("."));
}

} // namespace

// Wraps a synchronous handler into an asynchronous one that replies at once, so both constructors
// share one request path.
TcpFront::TcpFront(Handler handler, const FaultTable& faults, QObject* parent)
    : TcpFront(AsyncHandler([handler = std::move(handler)](const ServerRequest& r, const Reply& reply) {
                   reply(handler(r));
               }),
               faults, parent) {}

// The greeting is fixed here with maintenance and refusal both off.
TcpFront::TcpFront(AsyncHandler handler, const FaultTable& faults, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_faults(faults)
    , m_greeting(greetingLine(QStringLiteral("7.1.7327.0"), false, false))
    , m_server(new QTcpServer(this)) {
    connect(m_server, &QTcpServer::newConnection, this, &TcpFront::onNewConnection);
}

TcpFront::~TcpFront() = default;

// Refusal overrides maintenance. With maintenance, version "1.0" gives "990 ***(1.0)Willkommen
// (qtx-server)".
QString TcpFront::greetingLine(const QString& version, bool maintenance, bool refuse) {
    if (refuse)
        return QStringLiteral("X Der Server nimmt zur Zeit keine Verbindungen an.");
    const QString normal = QLatin1Char('(') + version + QStringLiteral(")Willkommen (qtx-server)");
    return maintenance ? QStringLiteral("990 ***") + normal : normal;
}

bool TcpFront::listen(const QHostAddress& address, quint16 port) {
    return m_server->listen(address, port);
}

quint16 TcpFront::serverPort() const {
    return m_server->serverPort();
}

void TcpFront::onNewConnection() {
    // Loops because one newConnection signal can stand for several pending sockets.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Each connection gets its own session name from the running counter.
        m_connections.insert(socket, Connection{{}, false, QStringLiteral("tcp-%1").arg(m_nextSession++)});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // Data arriving after the entry was removed is ignored.
            auto it = m_connections.find(socket);
            if (it == m_connections.end())
                return;
            it->buffer += socket->readAll();
            processBuffer(socket);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            // deleteLater, because the socket is still emitting the signal being handled.
            socket->deleteLater();
        });
        socket->write(line(m_greeting));
    }
}

void TcpFront::processBuffer(QTcpSocket* socket) {
    auto it = m_connections.find(socket);
    // While a request is being answered, later bytes only collect in the buffer.
    if (it == m_connections.end() || it->busy)
        return;
    // The parser reads from the start of the buffer and reports how many bytes one request took.
    // Incomplete waits for the next readyRead.
    const TcpParsedRequest request = TcpRequestParser::parse(it->buffer);
    if (request.state == TcpParsedRequest::State::Incomplete)
        return;
    if (request.state == TcpParsedRequest::State::Invalid) {
        // The stream cannot be followed any more: start over with a new connection.
        qWarning("tcp front: %s, closing", qPrintable(request.error));
        socket->abort();
        return;
    }
    // The consumed bytes are removed before answering, so the next request starts at the front of
    // the buffer.
    it->buffer.remove(0, request.consumed);
    it->busy = true;

    const Fault fault = m_faults.forCode(request.code);
    if (fault.delayMs > 0) {
        // Other connections go on while this one waits.
        QTimer::singleShot(fault.delayMs, socket, [this, socket, request] { answer(socket, request); });
        return;
    }
    answer(socket, request);
}

void TcpFront::answer(QTcpSocket* socket, const TcpParsedRequest& request) {
    const Fault fault = m_faults.forCode(request.code);
    // Closing sends nothing at all; the busy flag no longer matters because the connection is
    // gone.
    if (fault.close) {
        socket->abort();
        return;
    }
    // An injected error line is answered without calling the handler.
    if (!fault.errorLine.isEmpty()) {
        send(socket, request, ServerReply(), fault);
        return;
    }
    ServerRequest r;
    r.code = request.code;
    r.parameters = request.parameters;
    r.front = ServerRequest::Front::Tcp;
    r.peer = socket->peerAddress().toString();
    // Sessions follow connections, so one client never sees another's data.
    r.session = m_connections.value(socket).session;
    // The client may be gone when a search on a reader thread is through.
    QPointer<QTcpSocket> guard(socket);
    // The reply may arrive later from another thread's work. If the socket has been deleted
    // meanwhile, the guard is null and the reply is dropped.
    m_handler(r, [this, guard, request, fault](const ServerReply& reply) {
        if (guard)
            send(guard, request, reply, fault);
    });
}

void TcpFront::send(QTcpSocket* socket, const TcpParsedRequest& request, const ServerReply& reply,
                    const Fault& fault) {
    if (fault.cut) {
        // The work is done, but only the first half of its answer gets out.
        const QByteArray bytes = frameReply(request, reply, fault);
        // Integer division: an 11-byte answer sends 5 bytes. busy is not cleared, because the
        // connection is closing.
        socket->write(bytes.left(bytes.size() / 2));
        socket->disconnectFromHost();
        return;
    }
    socket->write(frameReply(request, reply, fault));

    // Logout closes only after the reply has been written; disconnectFromHost lets pending bytes
    // go out first.
    const bool logout = request.code == QLatin1String("999");
    auto it = m_connections.find(socket);
    if (it != m_connections.end())
        it->busy = false;
    if (logout) {
        socket->disconnectFromHost();
        return;
    }
    // Requests that arrived meanwhile are answered in turn.
    QTimer::singleShot(0, socket, [this, socket] { processBuffer(socket); });
}

QByteArray TcpFront::frameReply(const TcpParsedRequest& request, const ServerReply& given,
                                const Fault& fault) {
    // An injected error line turns any reply into status 1 with that text, whatever the handler
    // returned.
    ServerReply reply = given;
    if (!fault.errorLine.isEmpty()) {
        reply.status = 1;
        reply.errorText = fault.errorLine;
    }
    const QString& code = request.code;
    switch (request.framing.framing) {
    case Framing::Stream:
        if (failed(reply))
            return line(failureText(reply));
        return line(QString()) + countAndPayload(reply.lines, fault);
    case Framing::Status:
        // This case tests the status alone, so an error text with status 0 is still sent, as a
        // notice line before the payload. A failure line is followed by a count of "0" and no
        // payload.
        if (reply.status != 0)
            return line(QString::number(reply.status)) + line(reply.errorText) + line(QStringLiteral("0"));
        return line(QStringLiteral("0")) + line(reply.errorText) + countAndPayload(reply.lines, fault);
    case Framing::Acknowledge:
        return line(failed(reply) ? failureText(reply) : QStringLiteral("OK"));
    case Framing::ParameterLines:
        // Mail answers always have three lines: an empty line or the failure text, the first reply
        // line (empty if there is none), and an empty line.
        if (request.framing.answer == AnswerKind::Mail)
            return line(failed(reply) ? failureText(reply) : QString()) + line(reply.lines.value(0)) +
                   line(QString());
        if (failed(reply))
            return line(failureText(reply));
        return line(QString()) + countAndPayload(reply.lines, fault) + line(QString());
    case Framing::ServerTime:
        if (failed(reply))
            return line(failureText(reply));
        return line(QStringLiteral("OK")) + line(reply.lines.value(0)) + line(QString());
    case Framing::Greeting:
        return line(QStringLiteral("990 ")) + dotted(reply.lines);
    case Framing::Command:
        break;
    }

    // Command answers always start with "<code> OK", even on failure; the failure is then given as
    // the first data line.
    QByteArray bytes = line(code + QStringLiteral(" OK"));
    if (request.framing.answer == AnswerKind::FileDownload) {
        if (failed(reply))
            return bytes + line(failureText(reply));
        // The count is of the raw file bytes, which follow the CRLF without line encoding.
        const QByteArray count = fault.garbageCount.isEmpty() ? QByteArray::number(reply.fileData.size())
                                                              : fault.garbageCount.toUtf8();
        return bytes + line(QString()) + line(reply.lines.value(0)) + count + "\r\n" + reply.fileData;
    }
    if (code == QLatin1String("999"))
        return bytes + dotted(reply.lines);
    // On success the data is "OK" followed by the reply lines. A garbage count replaces the first
    // reply line, and only if one exists.
    QStringList data{failed(reply) ? failureText(reply) : QStringLiteral("OK")};
    if (!failed(reply)) {
        data += reply.lines;
        if (!fault.garbageCount.isEmpty() && data.size() > 1)
            data[1] = fault.garbageCount;
    }
    return bytes + dotted(data);
}
