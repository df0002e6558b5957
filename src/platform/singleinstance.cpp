/*
 * Keeps one primary process per executable path. The first process whose acquire locks a file
 * named from a hash of the path becomes primary and listens on a local socket of the same name.
 * Later processes fail the lock and pass single text lines to it through send, sendImportMessage
 * or sendActivate. The primary splits each line into space-separated fields and re-emits it as
 * importMessageReceived or activateRequested through queued calls.
 */
#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {
// Uses the runtime directory when the platform has one, else the temp directory, so the lock file
// always has a folder.
QString lockFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}
} // namespace

SingleInstance::SingleInstance(const QString& executablePath, QObject* parent)
    : QObject(parent)
    , m_name(semaphoreName(executablePath)) {
    // Socket and lock names stay short whatever the path length.
    const QByteArray digest =
        QCryptographicHash::hash(m_name.toUtf8(), QCryptographicHash::Sha1).toHex().left(20);
    m_socketName = QStringLiteral("qtx-client-") + QString::fromLatin1(digest);
}

SingleInstance::~SingleInstance() = default;

// Both backslashes and slashes become '-', so "C:\app\x.exe" gives "C:-app-x.exe" and the name
// holds no path separators.
QString SingleInstance::semaphoreName(const QString& executablePath) {
    QString name = executablePath;
    name.replace(QLatin1Char('\\'), QLatin1Char('-')).replace(QLatin1Char('/'), QLatin1Char('-'));
    return name;
}

bool SingleInstance::acquire() {
    m_lock =
        std::make_unique<QLockFile>(lockFolder() + QLatin1Char('/') + m_socketName + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0); // stale only when its process is gone
    // A timeout of 0 returns at once instead of waiting for another holder to let go.
    if (!m_lock->tryLock(0)) {
        m_primary = false;
        return false;
    }
    m_primary = true;
    // Only the lock holder gets here, so this removes just a socket left by a dead primary, which
    // would otherwise make listen fail.
    QLocalServer::removeServer(m_socketName);
    m_server = new QLocalServer(this);
    // Restricts connections to processes of the same user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->listen(m_socketName);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // One newConnection signal can cover several clients, so every pending one is taken.
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // The handlers may run an import that lets the event loop
                // turn: they start once the socket is left alone.
                while (socket->canReadLine()) {
                    // For "<importMessageName> 3 7", wParam is 3 and lParam is 7; a missing field
                    // reads as 0, and an unknown first word is ignored.
                    const QList<QByteArray> parts = socket->readLine().trimmed().split(' ');
                    if (parts.value(0) == importMessageName) {
                        const int wParam = parts.value(1).toInt();
                        const int lParam = parts.value(2).toInt();
                        QMetaObject::invokeMethod(
                            this, [this, wParam, lParam] { Q_EMIT importMessageReceived(wParam, lParam); },
                            Qt::QueuedConnection);
                    } else if (parts.value(0) == "ACTIVATE") {
                        QMetaObject::invokeMethod(
                            this, [this] { Q_EMIT activateRequested(); }, Qt::QueuedConnection);
                    }
                }
            });
        }
    });
    return true;
}

// Blocks for up to timeoutMs at connect and again at write; false when no primary listens or the
// bytes are not written in time.
bool SingleInstance::send(const QByteArray& line, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(m_socketName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(line);
    const bool ok = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return ok;
}

bool SingleInstance::sendImportMessage(int wParam, int lParam, int timeoutMs) {
    return send(QByteArray(importMessageName) + ' ' + QByteArray::number(wParam) + ' ' +
                    QByteArray::number(lParam) + '\n',
                timeoutMs);
}

bool SingleInstance::sendActivate(int timeoutMs) {
    return send(QByteArrayLiteral("ACTIVATE\n"), timeoutMs);
}
