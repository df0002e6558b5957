#pragma once

#include "settings/webdavaccess.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QThread;

// Downloads one file of the WebDAV store (the price file) in a thread of its
// own, over its own connection, into memory. It touches nothing of its
// caller's: everything it has to say arrives as queued signals in the
// thread that created it. Deleting it aborts a running download and waits
// for the thread.
class TWebDav_Thread : public QObject {
    Q_OBJECT
public:
    // Completion flags.
    enum Flag { Success = 0, Error = 1, Aborted = 2 };
    // The file name that only tests the connection.
    static QString connectOnly() { return QStringLiteral("CONNECT"); }

    TWebDav_Thread(const WebDavAccess& access, const QString& fileName, QObject* parent = nullptr);
    ~TWebDav_Thread() override;

    // A PEM file of further CA certificates, trusted beside the system's.
    void setCaFile(const QString& path) { m_caFile = path; }
    // The connection gives up when nothing moves for this long.
    void setConnectTimeout(int ms) { m_timeout = ms; }

    void start();
    // From the caller's thread: the download ends as soon as the thread sees it.
    void abort();
    bool isRunning() const { return m_running; }
    QString fileName() const { return m_fileName; }
    // The downloaded file, after completion with Success.
    QByteArray content() const { return m_content; }

Q_SIGNALS:
    void logText(const QString& text);
    void progress(qint64 received, qint64 total);
    // Not for the connection test.
    void completed(int flag, const QString& error);
    // Always last, for the connection test too.
    void ended(int flag, const QString& error);

private:
    class Worker;
    struct Shared;

    WebDavAccess m_access;
    QString m_fileName;
    QString m_caFile;
    int m_timeout = 10000;
    bool m_running = false;
    QByteArray m_content;
    QThread* m_thread = nullptr;
    std::shared_ptr<Shared> m_shared;
};
