#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The WebDAV store of scripts/webdav-store.sh (nginx over TLS) in a
// temporary folder, stopped again by the destructor; should this process
// die first, the script stops it on its own.
class WebDavStoreProcess {
public:
    WebDavStoreProcess() = default;
    ~WebDavStoreProcess();
    WebDavStoreProcess(const WebDavStoreProcess&) = delete;
    WebDavStoreProcess& operator=(const WebDavStoreProcess&) = delete;

    // Whether nginx is installed at all.
    static bool available();
    // Options of the script's start ("--cert other", "--password x").
    bool start(const QStringList& options = {});
    void stop();

    QString error() const { return m_error; }
    quint16 port() const { return m_port; }
    // The document folder and its address.
    QString folder() const { return m_folder; }
    QString root() const { return QStringLiteral("https://127.0.0.1:%1/dav/").arg(m_port); }
    // The CA that signed the store's usual certificate, and the unrelated one.
    QString caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    QString otherCaFile() const { return m_dir.filePath(QStringLiteral("other-ca.pem")); }

private:
    static QString script();
    bool runScript(const QStringList& arguments, QString* output);

    QTemporaryDir m_dir;
    bool m_started = false;
    quint16 m_port = 0;
    QString m_folder;
    QString m_error;
};
