/*
 * Blocking I/O over a QIODevice without an event loop: every reader loops on waitMore, which waits
 * on a socket's waitForReadyRead until the reader's QDeadlineTimer expires, and treats any other
 * device as already holding all it will get. The m_timedOut flag records whether a read ran out of
 * time since the last send; send clears it, and discardInput uses it to abort the socket so that a
 * late answer cannot pass for the next one. send first drains stale input, then writes and, on a
 * socket, waits until the bytes have left.
 */
#include "link/tcpstream.h"

#include "link/textcodec.h"
#include "link/transferprogress.h"

#include <QAbstractSocket>
#include <QDeadlineTimer>
#include <QIODevice>

namespace {

// Null for a device that is not a QAbstractSocket, such as a QBuffer; callers use this to skip the
// socket-only waits and state checks.
QAbstractSocket* asSocket(QIODevice* device) {
    return qobject_cast<QAbstractSocket*>(device);
}

} // namespace

TcpStream::TcpStream(QIODevice* device)
    : m_device(device) {}

bool TcpStream::isConnected() const {
    if (!m_device || !m_device->isOpen())
        return false;
    QAbstractSocket* socket = asSocket(m_device);
    // An open device that is not a socket has no connection state, so it counts as connected.
    if (!socket)
        return true;
    if (socket->state() != QAbstractSocket::ConnectedState)
        return false;
    // Without an event loop the socket learns of a close only when it reads.
    if (socket->bytesAvailable() == 0)
        socket->waitForReadyRead(0);
    return socket->state() == QAbstractSocket::ConnectedState;
}

bool TcpStream::send(const QByteArray& bytes, QString* error) {
    if (!m_device || !m_device->isOpen() || !m_device->isWritable()) {
        if (error)
            *error = QStringLiteral("Not Connected");
        return false;
    }
    // One request at a time, and the server says nothing unasked: whatever
    // waits now is the late answer to a request that was given up on, and
    // would otherwise be read as the answer to this one.
    m_timedOut = false;
    takeAvailable();
    // A short write counts as a failure; the device's errorString gives the reason.
    if (m_device->write(bytes) != bytes.size()) {
        if (error)
            *error = m_device->errorString();
        return false;
    }
    if (QAbstractSocket* socket = asSocket(m_device)) {
        // The flush gets at least 1000 ms in total, even with a smaller read time-out; e.g.
        // m_readTimeout 500 gives one 1000 ms deadline shared by all loop passes, since
        // remainingTime shrinks. qMax with 0 keeps an expired deadline from passing a negative
        // wait.
        QDeadlineTimer deadline(qMax(m_readTimeout, 1000));
        while (socket->bytesToWrite() > 0) {
            if (!socket->waitForBytesWritten(int(qMax<qint64>(deadline.remainingTime(), 0)))) {
                if (error)
                    *error = socket->errorString();
                return false;
            }
        }
    }
    return true;
}

// Returns true only when the socket reports new data. Otherwise *failure says why: Closed for a
// device that is not a socket or a socket that is no longer connected, TimedOut when no time is
// left or the wait failed while the socket stayed connected.
bool TcpStream::waitMore(int timeoutMs, Read* failure) {
    QAbstractSocket* socket = asSocket(m_device);
    if (!socket) {
        // A plain device has everything already; more will not come.
        *failure = Read::Closed;
        return false;
    }
    if (socket->state() != QAbstractSocket::ConnectedState) {
        *failure = Read::Closed;
        return false;
    }
    // An expired deadline reports 0 remaining, so this is how the callers' loops end.
    if (timeoutMs <= 0) {
        *failure = Read::TimedOut;
        return false;
    }
    if (socket->waitForReadyRead(timeoutMs))
        return true;
    *failure = socket->state() == QAbstractSocket::ConnectedState ? Read::TimedOut : Read::Closed;
    // A failed wait that did not use up the time (e.g. an interrupted call) is retried.
    return false;
}

// Waits until at least one byte is buffered and consumes nothing; Ok means data can be read now.
TcpStream::Read TcpStream::waitForData(int timeoutMs) {
    if (!m_device)
        return Read::Closed;
    QDeadlineTimer deadline(timeoutMs);
    while (m_device->bytesAvailable() == 0) {
        Read failure = Read::TimedOut;
        if (!waitMore(int(deadline.remainingTime()), &failure)) {
            // A TimedOut before the deadline has expired is a spurious wake-up, so the loop waits
            // again for the rest of the time.
            if (failure == Read::TimedOut && !deadline.hasExpired())
                continue;
            // Once set, the flag stays set until the next send, so a later successful read does
            // not hide an earlier time-out from discardInput.
            m_timedOut = m_timedOut || failure == Read::TimedOut;
            return failure;
        }
    }
    return Read::Ok;
}

TcpStream::Read TcpStream::readLine(QString* line, int timeoutMs) {
    line->clear();
    if (!m_device)
        return Read::Closed;
    QDeadlineTimer deadline(timeoutMs);
    while (!m_device->canReadLine()) {
        // Checked before each wait: more than 1 MiB buffered without a line end gives TooLong at
        // once, and the buffered bytes stay in the device.
        if (m_device->bytesAvailable() > maxLineBytes)
            return Read::TooLong;
        Read failure = Read::TimedOut;
        if (!waitMore(int(deadline.remainingTime()), &failure)) {
            if (failure == Read::TimedOut && !deadline.hasExpired())
                continue;
            m_timedOut = m_timedOut || failure == Read::TimedOut;
            return failure;
        }
    }
    *line = TextCodec::decodeLine(m_device->readLine());
    return Read::Ok;
}

TcpStream::Read TcpStream::readBytes(qint64 count, QByteArray* out, int timeoutMs) {
    out->clear();
    if (!m_device)
        return Read::Closed;
    // Refused before any wait, and nothing is read; the announced bytes stay on the connection.
    if (count > maxPayloadBytes)
        return Read::TooLong;
    QDeadlineTimer deadline(timeoutMs);
    qint64 seen = m_device->bytesAvailable();
    if (m_progress) {
        m_progress->transferBegin(count);
        // The first report counts what is already buffered, capped at count: e.g. count 100 with
        // 150 bytes buffered reports 100 of 100.
        m_progress->transferWork(std::min(seen, count), count);
    }
    while (m_device->bytesAvailable() < count) {
        Read failure = Read::TimedOut;
        if (!waitMore(int(deadline.remainingTime()), &failure)) {
            if (failure == Read::TimedOut && !deadline.hasExpired())
                continue;
            m_timedOut = m_timedOut || failure == Read::TimedOut;
            return failure;
        }
        if (m_device->bytesAvailable() > seen) {
            seen = m_device->bytesAvailable();
            // Any growth restarts the full time-out, so a long transfer may take far longer than
            // timeoutMs as long as no single gap exceeds it.
            deadline.setRemainingTime(timeoutMs);
            if (m_progress)
                m_progress->transferWork(std::min(seen, count), count);
        }
    }
    *out = m_device->read(count);
    // A read that returns fewer than count bytes is reported as Closed.
    return out->size() == count ? Read::Ok : Read::Closed;
}

// Reads the device buffer, then on a socket keeps polling with zero waits while it stays
// connected, so bytes the system already holds are pulled in as well; the final readAll collects
// what came with a disconnect.
QByteArray TcpStream::takeAvailable() {
    if (!m_device || !m_device->isOpen())
        return {};
    QByteArray all = m_device->readAll();
    if (QAbstractSocket* socket = asSocket(m_device)) {
        while (socket->state() == QAbstractSocket::ConnectedState && socket->waitForReadyRead(0))
            all += socket->readAll();
        all += socket->readAll();
    }
    return all;
}

void TcpStream::discardInput() {
    takeAvailable();
    // Only a time-out since the last send aborts the socket; a Closed or TooLong failure keeps the
    // connection.
    if (m_timedOut) {
        if (QAbstractSocket* socket = asSocket(m_device))
            socket->abort();
    }
}

// The texts that callers report for each failure; Ok gives an empty string.
QString TcpStream::readError(Read r) {
    switch (r) {
    case Read::Ok:
        return {};
    case Read::TimedOut:
        return QStringLiteral("Read timed out.");
    case Read::Closed:
        return QStringLiteral("Connection Closed Gracefully.");
    case Read::TooLong:
        return QStringLiteral("Max line length exceeded.");
    }
    return {};
}
