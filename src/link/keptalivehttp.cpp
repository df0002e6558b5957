/*
 * Sends plain-HTTP POST exchanges over one kept-alive httplib client per host and port, so
 * consecutive posts to the same origin reuse one connection. takes decides which exchanges
 * qualify. Under a mutex, post replaces the client whenever the origin changes, applies the
 * exchange's time-out, builds the request and fills the exchange with the status, headers and body
 * or an error text. The shared connection's used flag records whether the last call through it
 * succeeded, which lets post retry once when a reused connection turns out to be closed.
 */
#include "link/keptalivehttp.h"

#include "link/soapnetwork.h"
#include "link/transferprogress.h"

#include <QElapsedTimer>

#include <httplib.h>

// The one connection post keeps between calls: key is the host:port it was built for, and used
// becomes true only after a successful answer, so a failure on a fresh connection is never
// retried.
struct KeptAliveHttp::Connection {
    QString key;
    std::unique_ptr<httplib::Client> client;
    bool used = false;
};

namespace {

// The origin a connection belongs to.
QString connectionKey(const HttpExchange& x) {
    return x.url.host() + QLatin1Char(':') + QString::number(x.url.port(80));
}

// Redirects are not followed, so a 3xx answer reaches the caller as its own status.
std::unique_ptr<httplib::Client> makeClient(const HttpExchange& x) {
    auto client = std::make_unique<httplib::Client>(x.url.host().toStdString(), x.url.port(80));
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    client->set_follow_location(false);
    return client;
}

// Three httplib errors get their own text; any other error shows its numeric value.
QString errorText(httplib::Error error) {
    switch (error) {
    case httplib::Error::Connection:
        return QStringLiteral("Verbindung abgelehnt");
    case httplib::Error::Read:
        return QStringLiteral("Verbindung vom Server geschlossen");
    case httplib::Error::Write:
        return QStringLiteral("Senden fehlgeschlagen");
    default:
        return QStringLiteral("Übertragungsfehler %1").arg(int(error));
    }
}

} // namespace

KeptAliveHttp::KeptAliveHttp() = default;
KeptAliveHttp::~KeptAliveHttp() = default;

// Only POSTs over plain http to a named host qualify, and only with no proxy or a proxy without a
// host name.
bool KeptAliveHttp::takes(const HttpExchange& x) {
    return x.method == "POST" && x.url.scheme() == u"http" && !x.url.host().isEmpty() &&
           (x.proxy.type() == QNetworkProxy::NoProxy || x.proxy.hostName().isEmpty());
}

void KeptAliveHttp::post(HttpExchange& x) {
    std::lock_guard lock(m_mutex);
    const QString key = connectionKey(x);
    // A different origin drops the previous client, and its connection with it, before a new one
    // is made.
    if (!m_connection || m_connection->key != key) {
        m_connection = std::make_unique<Connection>();
        m_connection->key = key;
        m_connection->client = makeClient(x);
    }
    httplib::Client& client = *m_connection->client;
    // The transfer time-out: no byte for that long ends the call.
    const int ms = x.timeoutMs > 0 ? x.timeoutMs : 24 * 3600 * 1000;
    const auto timeout = std::chrono::milliseconds(ms);
    client.set_connection_timeout(timeout);
    client.set_read_timeout(timeout);
    client.set_write_timeout(timeout);

    httplib::Headers headers;
    std::string contentType = "application/octet-stream";
    // Content-Type is pulled out of the headers so exactly one is sent; with none given, the body
    // goes as application/octet-stream.
    for (const auto& h : x.headers) {
        if (h.first.compare("Content-Type", Qt::CaseInsensitive) == 0)
            contentType = h.second.toStdString();
        else
            headers.emplace(h.first.toStdString(), h.second.toStdString());
    }
    // The target keeps the encoded path and query and drops scheme, host and fragment; an empty
    // path becomes "/".
    const std::string path = x.url.path(QUrl::FullyEncoded).isEmpty()
                                 ? std::string("/")
                                 : x.url
                                       .toString(QUrl::RemoveScheme | QUrl::RemoveAuthority |
                                                 QUrl::RemoveFragment | QUrl::FullyEncoded)
                                       .toStdString();
    QElapsedTimer timer;
    timer.start();
    // The request as Post would build it, with the progress of the answer's
    // bytes for a download's bar.
    bool begun = false;
    httplib::Request request;
    request.method = "POST";
    request.path = path;
    request.headers = headers;
    request.headers.emplace("Content-Type", contentType);
    request.body.assign(x.body.constData(), size_t(x.body.size()));
    // begun makes transferBegin fire once, on the first progress call; a total of 0 is passed on
    // as size -1. Returning true lets the transfer go on.
    request.progress = [&x, &begun](uint64_t done, uint64_t total) {
        if (x.progress) {
            const qint64 size = total ? qint64(total) : -1;
            if (!begun)
                x.progress->transferBegin(size);
            begun = true;
            x.progress->transferWork(qint64(done), size);
        }
        return true;
    };
    httplib::Result result = client.send(request);
    // A kept-alive connection the server has just closed fails at once and
    // before any answer: the call goes once more on a new connection.
    if (!result && m_connection->used && timer.elapsed() < ms &&
        (result.error() == httplib::Error::Read || result.error() == httplib::Error::Write)) {
        // stop closes the dead socket so the second send opens a new one; the restarted timer lets
        // the time-out label below judge only the retry.
        client.stop();
        timer.restart();
        result = client.send(request);
    }
    // Any failure resets used and closes the connection; the text names a time-out only when the
    // whole budget was spent.
    if (!result) {
        m_connection->used = false;
        client.stop();
        const QString reason = errorText(result.error());
        x.errorText = timer.elapsed() >= ms
                          ? QStringLiteral("Zeitüberschreitung nach %1 ms (%2)").arg(ms).arg(reason)
                          : reason;
        return;
    }
    // transportOk only says an answer arrived; its HTTP status may still be an error.
    m_connection->used = true;
    x.transportOk = true;
    x.status = result->status;
    x.reason = QByteArray::fromStdString(result->reason);
    x.contentType = QByteArray::fromStdString(result->get_header_value("Content-Type"));
    x.responseBody = QByteArray::fromStdString(result->body);
}
