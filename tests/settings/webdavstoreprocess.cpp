/*
 * Drives the webdav-store.sh script through bash to start and stop an nginx WebDAV store. Each
 * script call runs with /usr/sbin and /sbin added to PATH and gets at most 60 seconds. start reads
 * the port and folder from the line the script prints. stop runs the script's stop only once
 * start's script call has succeeded, and the destructor calls it.
 */
#include "settings/webdavstoreprocess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

WebDavStoreProcess::~WebDavStoreProcess() {
    stop();
}

QString WebDavStoreProcess::script() {
    return qEnvironmentVariable("QTX_SOURCE_DIR") + QStringLiteral("/scripts/webdav-store.sh");
}

bool WebDavStoreProcess::available() {
    // nginx often lies in /usr/sbin, which is not on every user's PATH, so that folder is searched
    // as well.
    return !QStandardPaths::findExecutable(QStringLiteral("nginx")).isEmpty() ||
           !QStandardPaths::findExecutable(QStringLiteral("nginx"), {QStringLiteral("/usr/sbin")}).isEmpty();
}

bool WebDavStoreProcess::runScript(const QStringList& arguments, QString* output) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"),
               env.value(QStringLiteral("PATH")) + QStringLiteral(":/usr/sbin:/sbin"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"), QStringList{script()} + arguments);
    // On timeout the child is killed and reaped before the call reports failure.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        m_error = QStringLiteral("webdav-store.sh did not finish");
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAllStandardOutput());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

bool WebDavStoreProcess::start(const QStringList& options) {
    QString line;
    if (!runScript(
            QStringList{QStringLiteral("start"), m_dir.path()} + options +
                QStringList{QStringLiteral("--watch"), QString::number(QCoreApplication::applicationPid())},
            &line))
        return false;
    // Set before the output is checked, so a store that started but printed something odd is still
    // stopped.
    m_started = true;
    // For example, "port=8443 folder=/srv/dav pidfile=..." gives port 8443 and folder "/srv/dav".
    static const QRegularExpression started(QStringLiteral("^port=(\\d+) folder=(\\S+) pidfile="));
    const QRegularExpressionMatch m = started.match(line.trimmed());
    if (!m.hasMatch()) {
        m_error = QStringLiteral("unexpected output \"%1\"").arg(line);
        return false;
    }
    m_port = quint16(m.captured(1).toUInt());
    m_folder = m.captured(2);
    return true;
}

void WebDavStoreProcess::stop() {
    if (!m_started)
        return;
    // Cleared first, so a second stop, or the destructor after an explicit stop, does nothing.
    m_started = false;
    runScript({QStringLiteral("stop"), m_dir.path()}, nullptr);
}
