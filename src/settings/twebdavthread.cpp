/*
 * Downloads one file over HTTPS into memory, or with the connect-only name just tests the server
 * with a HEAD request. The work is done by a Worker living on a QThread of its own. start copies
 * the settings into the Worker, moves it to the new thread and runs it when the thread starts. The
 * Worker sends the request, collects the reply and ends through finish, which hands result and
 * data back to the owner by a queued call and quits the thread. Owner and Worker share only
 * Shared: abort sets its flag and, under its mutex, posts abortNow while the worker pointer is
 * still set.
 */
#include "settings/twebdavthread.h"

#include "model/scramble.h"

#include <QHostAddress>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QThread>

#include <atomic>

// What the caller's thread and the worker share: the abort flag, and the
// worker while it may still take an abort.
struct TWebDav_Thread::Shared {
    // Set only by abort; the worker checks it at the start of run, at each progress report and on
    // completion.
    std::atomic<bool> aborted{false};
    QMutex mutex;
    // Set by start and cleared by finish. abort reads it under the mutex, so it posts no call once
    // finish has run.
    QObject* worker = nullptr;
};

class TWebDav_Thread::Worker : public QObject {
public:
    // Copies the owner's settings in the caller's thread, before the move, so the running worker
    // reads none of the owner's members.
    Worker(TWebDav_Thread* owner, std::shared_ptr<Shared> shared)
        : m_owner(owner)
        , m_shared(std::move(shared))
        , m_access(owner->m_access)
        , m_fileName(owner->m_fileName)
        , m_caFile(owner->m_caFile)
        , m_timeout(owner->m_timeout) {}

    void run();
    void abortNow() {
        if (m_reply)
            m_reply->abort();
    }

private:
    bool connectOnly() const { return m_fileName == TWebDav_Thread::connectOnly(); }
    // The signal is emitted in the owner's thread, not the worker's.
    void log(const QString& text) {
        QMetaObject::invokeMethod(
            m_owner, [owner = m_owner, text] { emit owner->logText(text); }, Qt::QueuedConnection);
    }
    void useSystemProxy(const QUrl& url);
    void transferred();
    QString failureText() const;
    void finish(int flag, const QString& error);

    TWebDav_Thread* const m_owner;
    const std::shared_ptr<Shared> m_shared;
    const WebDavAccess m_access;
    const QString m_fileName;
    const QString m_caFile;
    const int m_timeout;
    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_reply = nullptr;
    QStringList m_sslErrors;
    QByteArray m_data;
};

void TWebDav_Thread::Worker::run() {
    // An abort that came before the thread ran ends the run here, before any request is sent.
    if (m_shared->aborted) {
        finish(Aborted, QStringLiteral("Download abgebrochen"));
        return;
    }
    const QString root = Scramble::unscramble(m_access.root);
    const QUrl url(connectOnly() ? root : m_fileName.startsWith(root) ? m_fileName : root + m_fileName);
    // The login travels with every request: never in clear.
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty()) {
        finish(Error, QStringLiteral("Fehler Create WebDAV_GetFile: keine gültige HTTPS-Adresse \"%1\"")
                          .arg(url.toDisplayString()));
        return;
    }
    if (!QSslSocket::supportsSsl()) {
        finish(Error, QStringLiteral("Fehler SSL-IOHandler WebDAV_GetFile: keine TLS-Bibliothek geladen"));
        return;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls.setProtocol(QSsl::SecureProtocols);
    // Extra CAs are trusted beside the default ones; a named file that yields no certificate ends
    // the run as an error.
    if (!m_caFile.isEmpty()) {
        const QList<QSslCertificate> cas = QSslCertificate::fromPath(m_caFile, QSsl::Pem);
        if (cas.isEmpty()) {
            finish(Error, QStringLiteral("Fehler SSL-IOHandler WebDAV_GetFile: keine Zertifikate in \"%1\"")
                              .arg(m_caFile));
            return;
        }
        tls.addCaCertificates(cas);
    }

    // Created in the worker's thread, with the worker as parent, so it is deleted together with
    // the worker.
    m_network = new QNetworkAccessManager(this);
    useSystemProxy(url);
    QNetworkRequest request(url);
    request.setSslConfiguration(tls);
    // The time-out counts from the last bytes moved, so a slow but steady download goes on.
    request.setTransferTimeout(m_timeout);
    // A redirect must not carry the login to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    // Basic authentication with the first request, not after a challenge.
    const QString login =
        Scramble::unscramble(m_access.user) + QLatin1Char(':') + Scramble::unscramble(m_access.password);
    request.setRawHeader("Authorization", "Basic " + login.toUtf8().toBase64());

    m_reply = connectOnly() ? m_network->head(request) : m_network->get(request);
    // No answer to a challenge: a refused login ends the request with its 401.
    connect(m_reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& errors) {
        for (const QSslError& e : errors)
            m_sslErrors.append(e.errorString());
    });
    connect(m_reply, &QIODevice::readyRead, this, [this] { m_data += m_reply->readAll(); });
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // Checking here lets an abort stop the transfer at the next report, even before the call
        // posted by abort has run.
        if (m_shared->aborted) {
            m_reply->abort();
            return;
        }
        QMetaObject::invokeMethod(
            m_owner, [owner = m_owner, received, total] { emit owner->progress(received, total); },
            Qt::QueuedConnection);
    });
    connect(m_reply, &QNetworkReply::finished, this, &Worker::transferred);
}

void TWebDav_Thread::Worker::useSystemProxy(const QUrl& url) {
    const QHostAddress address(url.host());
    // localhost and loopback addresses go direct. A host name that is not an address makes address
    // null, so isLoopback is not asked of it.
    const bool local = url.host().compare(u"localhost", Qt::CaseInsensitive) == 0 ||
                       (!address.isNull() && address.isLoopback());
    const QList<QNetworkProxy> proxies =
        local ? QList<QNetworkProxy>{} : QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
    const QNetworkProxy proxy = proxies.value(0, QNetworkProxy(QNetworkProxy::NoProxy));
    // Only the first proxy the system offers is used. Having none, or a default entry, becomes an
    // explicit no-proxy, so the application-wide proxy setting is not used either.
    if (proxy.type() == QNetworkProxy::NoProxy || proxy.type() == QNetworkProxy::DefaultProxy) {
        m_network->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        log(QStringLiteral("GetProxyServer: Kein ProxyServer gefunden."));
        return;
    }
    m_network->setProxy(proxy);
    log(QStringLiteral("GetProxyServer: %1 Port=%2 ").arg(proxy.hostName()).arg(proxy.port()));
}

QString TWebDav_Thread::Worker::failureText() const {
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The order matters: an HTTP status of 300 or more, such as "HTTP 401 Unauthorized", wins over
    // recorded certificate errors, and those win over a cancellation.
    if (status.isValid() && status.toInt() >= 300)
        return QStringLiteral("HTTP %1 %2")
            .arg(status.toInt())
            .arg(m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    if (!m_sslErrors.isEmpty())
        return QStringLiteral("Zertifikat abgelehnt: ") + m_sslErrors.join(QStringLiteral("; "));
    // The transfer time-out cancels the request as an abort would.
    if (m_reply->error() == QNetworkReply::OperationCanceledError)
        return QStringLiteral("Zeitüberschreitung, keine Antwort nach %1 ms").arg(m_timeout);
    return m_reply->errorString();
}

void TWebDav_Thread::Worker::transferred() {
    if (m_reply->isOpen())
        m_data += m_reply->readAll();
    const QString prefix = connectOnly() ? QStringLiteral("Fehler tmpDAV.Head: ")
                                         : m_fileName + QStringLiteral(" Fehler tmpDAV.GET: ");
    // The abort flag comes before the error check: an abort also ends with OperationCanceledError,
    // which failureText would report as a time-out.
    if (m_shared->aborted) {
        log(QStringLiteral("WebDAV-Thread aborted"));
        finish(Aborted, QStringLiteral("Download abgebrochen"));
        return;
    }
    if (m_reply->error() != QNetworkReply::NoError) {
        finish(Error, prefix + failureText());
        return;
    }
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // When the server states a length, any other body size is an error: Content-Length 5000 with
    // 4096 bytes read gives "unvollständig, 4096 von 5000 Bytes".
    if (!connectOnly() && length.isValid() && length.toLongLong() != m_data.size()) {
        finish(
            Error,
            prefix +
                QStringLiteral("unvollständig, %1 von %2 Bytes").arg(m_data.size()).arg(length.toLongLong()));
        return;
    }
    if (!connectOnly())
        log(QStringLiteral("WebDav Stream.size=%1").arg(m_data.size()));
    finish(Success, QString());
}

void TWebDav_Thread::Worker::finish(int flag, const QString& error) {
    {
        // Cleared first, under the mutex, so a later abort posts nothing to a worker that is about
        // to be deleted.
        const QMutexLocker lock(&m_shared->mutex);
        m_shared->worker = nullptr;
    }
    if (m_reply)
        m_reply->deleteLater();
    log(QStringLiteral("ThreadLog GetFile %1 %2").arg(flag == Success ? 0 : -1).arg(error));
    // Data move only on success, so content() is empty after Error or Aborted. The owner's fields
    // are set before its signals, so handlers already see isRunning false and the new content.
    QMetaObject::invokeMethod(
        m_owner,
        [owner = m_owner, flag, error, data = flag == Success ? std::move(m_data) : QByteArray(),
         test = connectOnly()] {
            owner->m_running = false;
            owner->m_content = data;
            if (!test)
                emit owner->completed(flag, error);
            emit owner->ended(flag, error);
        },
        Qt::QueuedConnection);
    // Quitting ends the thread's event loop; the finished signal then deletes the worker through
    // deleteLater.
    thread()->quit();
}

TWebDav_Thread::TWebDav_Thread(const WebDavAccess& access, const QString& fileName, QObject* parent)
    : QObject(parent)
    , m_access(access)
    , m_fileName(fileName)
    , m_shared(std::make_shared<Shared>()) {}

TWebDav_Thread::~TWebDav_Thread() {
    if (!m_thread)
        return;
    // Abort, quit and wait come in this order so the thread has stopped before it is deleted.
    abort();
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void TWebDav_Thread::start() {
    // A second start is ignored, even after the first run has ended, because m_thread stays set.
    if (m_thread)
        return;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("TWebDav_Thread"));
    auto* worker = new Worker(this, m_shared);
    worker->moveToThread(m_thread);
    m_shared->worker = worker;
    connect(m_thread, &QThread::started, worker, &Worker::run);
    connect(m_thread, &QThread::finished, worker, &QObject::deleteLater);
    m_running = true;
    m_content.clear();
    m_thread->start();
}

void TWebDav_Thread::abort() {
    // The flag is set before the lock, so a worker that has already cleared its pointer, or has
    // not run yet, still sees it at its next check.
    m_shared->aborted = true;
    const QMutexLocker lock(&m_shared->mutex);
    if (auto* worker = static_cast<Worker*>(m_shared->worker))
        QMetaObject::invokeMethod(
            worker, [worker] { worker->abortNow(); }, Qt::QueuedConnection);
}
