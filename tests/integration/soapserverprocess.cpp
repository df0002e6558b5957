/*
 * Runs the qtx-server binary from QTX_BINARY_DIR as a child process for integration tests. start
 * gives it a database in the temporary directory and port 0 for both TCP and SOAP, then reads the
 * ports back from the first line the server prints. restart reuses the stored switches and the
 * same directory, so the database survives a kill. kill and the destructor end a running process
 * with SIGKILL and wait up to five seconds for it to finish.
 */
#include "soapserverprocess.h"

#include <QFile>
#include <QRegularExpression>

#include <csignal>

#include <sys/prctl.h>

SoapServerProcess::~SoapServerProcess() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void SoapServerProcess::kill() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

// The tenant resource libraries of the build, offered as the real server
// offers them: the login fetches the one of its tenant.
static QStringList tenantLibraries() {
    // Each non-blank line of served.txt becomes a --add-file pair; if the file cannot be opened,
    // the server starts without any.
    QFile served(qEnvironmentVariable("QTX_BINARY_DIR") + QStringLiteral("/tenantlib/served.txt"));
    QStringList arguments;
    if (!served.open(QIODevice::ReadOnly))
        return arguments;
    for (const QByteArray& line : served.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            arguments << QStringLiteral("--add-file") << QString::fromUtf8(line.trimmed());
    }
    return arguments;
}

bool SoapServerProcess::start(const QStringList& arguments) {
    m_arguments = arguments;
    const QString binary = qEnvironmentVariable("QTX_BINARY_DIR") + QStringLiteral("/bin/qtx-server");
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // A test that aborts runs no destructor: the server goes with it.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Port 0 leaves the choice of free ports to the server, and --print-ports makes it report
    // them; the caller's switches come last, after the tenant libraries.
    m_process.start(
        binary, QStringList{QStringLiteral("--db"), m_dir.filePath(QStringLiteral("server.sqlite")),
                            QStringLiteral("--tcp-port"), QStringLiteral("0"), QStringLiteral("--soap-port"),
                            QStringLiteral("0"), QStringLiteral("--print-ports")} +
                    (m_tenantLibraries ? tenantLibraries() : QStringList()) + arguments);
    if (!m_process.waitForStarted(5000)) {
        m_error = binary + QStringLiteral(": ") + m_process.errorString();
        return false;
    }
    // Waits up to ten seconds for each chunk until a whole line is there; if output stops, the
    // error becomes whatever the server wrote to stderr.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(10000)) {
            m_error = QString::fromLocal8Bit(m_process.readAllStandardError());
            return false;
        }
    }
    const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
    // The first line must be exactly like tcp=41234 soap=41235, which gives tcpPort 41234 and
    // soapPort 41235; any other text fails the start.
    static const QRegularExpression ports(QStringLiteral("^tcp=(\\d+) soap=(\\d+)$"));
    const QRegularExpressionMatch m = ports.match(line);
    if (!m.hasMatch()) {
        m_error = QStringLiteral("unexpected first line \"%1\"").arg(line);
        return false;
    }
    m_tcpPort = quint16(m.captured(1).toUInt());
    m_soapPort = quint16(m.captured(2).toUInt());
    return true;
}

QString SoapServerProcess::soapUrl() const {
    // Always points at loopback, on the SOAP port parsed at start.
    return QStringLiteral("http://127.0.0.1:%1/QTX_M6/QTX_Server.dll/soap/IQTX_SoapServer").arg(m_soapPort);
}
