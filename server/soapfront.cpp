// The only file that uses cpp-httplib.
#include "soapfront.h"

#include "link/mimemultipart.h"
#include "link/soapenvelope.h"
#include "webpages.h"
#include "wsdl.h"

#include <httplib.h>

#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Content type of every SOAP envelope and fault sent here.
const char* const kXml = "text/xml; charset=utf-8";

// Byte copies with explicit lengths, so zero bytes inside a body survive in both directions.
QString fromStd(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::string toStd(const QByteArray& b) {
    return std::string(b.constData(), size_t(b.size()));
}

QStringList splitLines(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // Splits on CR LF, lone CR or lone LF, then drops one trailing empty line. So a CR LF b CR LF
    // gives a and b, and an empty text gives an empty list.
    QStringList lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString joinLines(const QStringList& lines) {
    // Ends every line with CR LF: a and b give a CR LF b CR LF, and no lines give an empty text.
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// The envelope as it is: a body set with set_content would be compressed for
// every client that accepts it, which costs far more than it saves on the
// draft-order answers of a few megabytes.
void sendXml(httplib::Response& res, const QByteArray& xml) {
    // The shared copy keeps the bytes alive after sendXml returns, because httplib calls the
    // provider later while it writes the response.
    auto body = std::make_shared<QByteArray>(xml);
    res.set_content_provider(
        size_t(body->size()), kXml, [body](size_t offset, size_t length, httplib::DataSink& sink) {
            const size_t size = size_t(body->size());
            // Returning false past the end stops the stream; each call writes at most length
            // bytes, starting at offset.
            if (offset >= size)
                return false;
            return sink.write(body->constData() + offset, std::min(length, size - offset));
        });
}

void sendFault(httplib::Response& res, const QString& code, const QString& text) {
    // Faults go out with status 500, as a SOAP fault envelope.
    res.status = 500;
    res.set_content(toStd(SoapEnvelope::writeFault(code, text)), kXml);
}

// Connections served at once.
constexpr size_t kWorkers = 32;

} // namespace

struct SoapFront::Impl {
    Handler handler;
    FaultTable faults;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // mutex guards stopping; wake lets stop cut short any delay in progress.
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    // Shared counter for SourceID values and get_file boundaries. It is atomic because handlers
    // run on several pool threads.
    std::atomic<int> sourceId{0};

    // Waits for a delay fault; ends early when the front stops.
    void delay(int ms) {
        std::unique_lock lock(mutex);
        // The predicate makes a stop that comes before or during the wait return at once.
        wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }

    bool isStopping() {
        std::lock_guard lock(mutex);
        return stopping;
    }

    void post(const httplib::Request& req, httplib::Response& res);
    void answer(const SoapMessage& call, const ServerRequest& request, const ServerReply& reply,
                httplib::Response& res);
};

void SoapFront::Impl::post(const httplib::Request& req, httplib::Response& res) {
    SoapMessage call;
    QString error;
    const QByteArray body = QByteArray::fromStdString(req.body);
    // An unreadable envelope or an incoming fault is a client fault. The text Kein Aufruf is sent
    // when the reader gave no text.
    if (!SoapEnvelope::read(body, &call, &error) || call.isFault)
        return sendFault(res, QStringLiteral("SOAP-ENV:Client"),
                         error.isEmpty() ? QStringLiteral("Kein Aufruf") : error);

    ServerRequest request;
    request.front = ServerRequest::Front::Soap;
    request.peer = fromStd(req.remote_addr);
    const QString& op = call.operation;
    if (op == u"StandardRequest") {
        // The Request text is one line list: four login lines, the request code, then the
        // parameters. value(4) gives an empty code when fewer lines arrive.
        const QStringList lines = splitLines(call.value(QStringLiteral("Request")));
        request.loginHeader = lines.mid(0, 4);
        request.code = lines.value(4);
        request.parameters = lines.mid(5);
    } else if (op == u"get_connection" || op == u"get_settings") {
        request.code = op;
        request.parameters = splitLines(call.value(QStringLiteral("ClientInfo")));
    } else if (op == u"get_file") {
        request.code = op;
        request.parameters = QStringList{call.value(QStringLiteral("Filename"))};
    } else if (op == u"TimeStamp") {
        request.code = op;
        request.parameters = QStringList{call.value(QStringLiteral("ID"))};
    } else {
        return sendFault(res, QStringLiteral("SOAP-ENV:Client"),
                         QStringLiteral("Unbekannte Operation \"%1\"").arg(op));
    }

    // Faults are looked up by request code and applied in a fixed order. The order is delay, stop
    // check, dropped connection, raw garbage, error line, then the handler with an optional status
    // override and a cut body.
    const Fault fault = faults.forCode(request.code);
    if (fault.delayMs > 0)
        delay(fault.delayMs);
    // Checked after the delay, so a stop during it answers with a server fault instead of running
    // the handler.
    if (isStopping())
        return sendFault(res, QStringLiteral("SOAP-ENV:Server"), QStringLiteral("Server wird beendet"));
    if (fault.close) {
        // Headers go out, then the connection drops before the body.
        res.set_content_provider(64, kXml, [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    if (!fault.garbageCount.isEmpty()) {
        // The text goes out as the whole body, with no envelope around it.
        res.set_content(toStd(fault.garbageCount.toUtf8()), kXml);
        return;
    }
    if (!fault.errorLine.isEmpty())
        return sendFault(res, QStringLiteral("SOAP-ENV:Server"), fault.errorLine);

    ServerReply reply = handler(request);
    // Only the status changes; the lines and the error text stay as the handler returned them.
    if (fault.soapErrorCode)
        reply.status = *fault.soapErrorCode;
    answer(call, request, reply, res);
    if (fault.cut) {
        // The work is done; the headers promise the whole body, but the
        // connection drops after its first half.
        auto body = std::make_shared<std::string>(std::move(res.body));
        const std::string type = res.get_header_value("Content-Type");
        res.body.clear();
        // The old Content-Type is removed so that set_content_provider sets the only one.
        res.headers.erase("Content-Type");
        res.set_content_provider(body->size(), type.c_str(),
                                 [body](size_t offset, size_t, httplib::DataSink& sink) {
                                     // Example: a 1000-byte body sends bytes 0 to 499 in one call.
                                     // The next call starts at 500 and returns false.
                                     if (offset >= body->size() / 2)
                                         return false;
                                     sink.write(body->data() + offset, body->size() / 2 - offset);
                                     return true;
                                 });
    }
}

void SoapFront::Impl::answer(const SoapMessage& call, const ServerRequest& request, const ServerReply& reply,
                             httplib::Response& res) {
    SoapMessage m;
    // Each answer is named after its call, with Response appended.
    m.operation = call.operation + QStringLiteral("Response");
    const QString& op = call.operation;
    if (op == u"StandardRequest") {
        m.addString(QStringLiteral("return"), joinLines(reply.lines));
        // SourceID takes the QTX prefix and the next counter value, so every answer carries a
        // different id.
        m.addString(QStringLiteral("SourceID"), QStringLiteral("QTX%1").arg(++sourceId));
        m.addInt(QStringLiteral("ErrorCode"), reply.status);
        m.addString(QStringLiteral("ErrorMessage"), reply.errorText);
    } else if (op == u"get_connection" || op == u"get_settings") {
        m.addInt(QStringLiteral("return"), reply.status);
        // The status is the return value. The lines are joined without the last CR LF: a and b
        // give a CR LF b.
        m.addString(QStringLiteral("Antwort"), joinLines(reply.lines).chopped(reply.lines.isEmpty() ? 0 : 2));
    } else if (op == u"TimeStamp") {
        // Only the first line is answered; it is empty when the handler gave none.
        m.addString(QStringLiteral("return"), reply.lines.value(0));
    } else if (op == u"get_file") {
        // The shared counter gives every answer a fresh boundary.
        const QByteArray boundary = "MIME_boundary_" + QByteArray::number(++sourceId);
        const QByteArray rootId = QByteArrayLiteral("envelope@qtx-server");
        const QByteArray fileId = QByteArrayLiteral("file@qtx-server");
        // The return part carries no text, only an href of cid:file@qtx-server that points at the
        // attachment below.
        m.parts.append({QStringLiteral("return"), QString(), QString(),
                        QStringLiteral("cid:") + QString::fromLatin1(fileId)});
        m.addString(QStringLiteral("ErrorMessage"), reply.errorText);
        MimePart root;
        root.headers = {{"Content-Type", kXml},
                        {"Content-Transfer-Encoding", "8bit"},
                        {"Content-ID", '<' + rootId + '>'}};
        // The root part holds the envelope; the second part carries reply.fileData unencoded.
        root.body = SoapEnvelope::write(m);
        MimePart file;
        file.headers = {{"Content-Type", "application/octet-stream"},
                        {"Content-Transfer-Encoding", "binary"},
                        {"Content-ID", '<' + fileId + '>'}};
        file.body = reply.fileData;
        // The multipart content type names the boundary and the root part's id.
        res.set_content(toStd(MimeMultipart::write({root, file}, boundary)),
                        MimeMultipart::contentType(boundary, rootId).constData());
        return;
    }
    Q_UNUSED(request);
    // Other operations never reach this point, because post rejects them before the handler runs.
    sendXml(res, SoapEnvelope::write(m));
}

SoapFront::SoapFront(Handler handler, const FaultTable& faults)
    : d(std::make_unique<Impl>()) {
    d->handler = std::move(handler);
    d->faults = faults;
    // Answers go out at once (headers and body are two writes, and a client
    // that delays its acknowledgement would hold the body for 40 ms), and a
    // connection serves request after request. A kept-alive connection holds
    // a worker while it waits for the next request: enough of them for many
    // clients at once.
    d->server.set_tcp_nodelay(true);
    d->server.set_keep_alive_max_count(100000);
    d->server.set_keep_alive_timeout(30);
    // Requests are served by a pool of kWorkers threads.
    d->server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // Matches the path with any prefix before soap/IQTX_SoapServer, such as /soap/IQTX_SoapServer
    // or /a/b/soap/IQTX_SoapServer.
    const std::string pattern = R"(/(.*/)?soap/IQTX_SoapServer)";
    // The handler captures this and reaches Impl through d. The destructor's stop joins the listen
    // thread before d is destroyed.
    d->server.Post(pattern,
                   [this](const httplib::Request& req, httplib::Response& res) { d->post(req, res); });
    // GET (and HEAD, which httplib serves from the same handler): the WSDL
    // with "?wsdl", else a short notice with status 200 for the URL probe.
    d->server.Get(pattern, [](const httplib::Request& req, httplib::Response& res) {
        if (req.has_param("wsdl")) {
            const QString endpoint =
                QStringLiteral("http://") + fromStd(req.get_header_value("Host")) + fromStd(req.path);
            res.set_content(toStd(Wsdl::document(endpoint)), kXml);
        } else {
            res.set_content("IQTX_SoapServer\r\n", "text/plain");
        }
    });
    // The demo's web site: help, newsletters and the catalogue's sign-in.
    d->server.Get(WebPages::routePattern(), [](const httplib::Request& req, httplib::Response& res) {
        // Status, body and content type all come from WebPages, chosen by the path and the login
        // parameter.
        const WebPages::Page page = WebPages::page(fromStd(req.path), fromStd(req.get_param_value("login")));
        res.status = page.status;
        res.set_content(toStd(page.body), page.contentType.constData());
    });
}

SoapFront::~SoapFront() {
    // Stopping first ends the listen thread before Impl and its server are destroyed.
    stop();
}

bool SoapFront::listen(const QString& address, quint16 port, QString* error) {
    const std::string host = address.toStdString();
    // Port 0 asks for any free port, whose number port() then reports. bind_to_any_port returns a
    // negative number on failure, and a failed fixed bind is stored as -1.
    if (port == 0) {
        d->port = d->server.bind_to_any_port(host);
    } else {
        d->port = d->server.bind_to_port(host, port) ? port : -1;
    }
    if (d->port <= 0) {
        // error may be null when the caller needs no text.
        if (error)
            *error = QStringLiteral("SOAP-Port %1 auf %2 nicht verfügbar").arg(port).arg(address);
        return false;
    }
    // listen_after_bind blocks in its own thread until stop.
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    return true;
}

quint16 SoapFront::port() const {
    // Gives 0 before a successful listen and after a failed bind.
    return d->port > 0 ? quint16(d->port) : 0;
}

void SoapFront::stop() {
    {
        // stopping is set under the lock before the notify, so no delay can miss it between its
        // check and its wait.
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->wake.notify_all();
    // server.stop ends the accept loop, and join then waits for the listen thread. A second call,
    // as from the destructor after an explicit stop, finds the thread no longer joinable.
    d->server.stop();
    if (d->thread.joinable())
        d->thread.join();
}

QString SoapFront::soapPath() {
    // A fixed path whose tail the POST and GET pattern matches.
    return QStringLiteral("/QTX_M6/QTX_Server.dll/soap/IQTX_SoapServer");
}
