// Starts real qtx-client processes (offscreen) from a copy of the executable
// in a temporary folder, so that INI, log and lock belong to the test alone.

#include "integration/soapserverprocess.h"
#include "model/scramble.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// The test slots share one temporary folder, m_dir, and the client copy in it, so the INI written
// in initTestCase and the log read by logText both live beside that copy.
class TestClientProcess : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the client copy inside m_dir; it stays empty until initTestCase has copied the built
    // binary there.
    QString m_exe;

    // Each started client gets the system environment plus four settings: the offscreen platform,
    // XDG config and runtime folders inside m_dir, and QTX_AUTO_DIALOGS.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("QTX_AUTO_DIALOGS"), QStringLiteral("1"));
        return env;
    }

    // Reads the whole log again on every call; a log that does not exist yet yields an empty
    // string, so callers can keep polling instead of failing.
    QString logText() const {
        QFile f(m_dir.filePath(QStringLiteral("qtx-client.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // Spins the event loop and rereads the log until text appears; returns false once ms (15 s by
    // default) pass without a match.
    bool waitForLog(const QString& text, int ms = 15000) const {
        return QTest::qWaitFor([&] { return logText().contains(text); }, ms);
    }

    // Only starts the process and does not wait for it; the client's error output goes straight to
    // the test's stderr.
    void start(QProcess& p, const QStringList& args) const {
        p.setProcessEnvironment(environment());
        p.setProgram(m_exe);
        p.setArguments(args);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start();
    }

private Q_SLOTS:
    // Any failed step here ends the whole run, so no test case starts without a client copy and
    // its INI.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const QString built = qEnvironmentVariable("QTX_BINARY_DIR") + QStringLiteral("/bin/qtx-client");
        QVERIFY2(QFile::exists(built), qPrintable(built));
        m_exe = m_dir.filePath(QStringLiteral("qtx-client"));
        QVERIFY(QFile::copy(built, m_exe));
        // The runtime folder gets owner-only access, the permissions that XDG_RUNTIME_DIR is
        // expected to have.
        QDir().mkpath(m_dir.filePath(QStringLiteral("runtime")));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // No automatic login: these runs have no server.
        QFile ini(m_dir.filePath(QStringLiteral("qtx-client.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[OPTIONS]\nAUTOLOGIN=OFF\n");
    }

    // The first instance must finish its FormActivate before the others start, so that they find
    // it running and hand over to it.
    void secondInstanceHandsOverAndEnds() {
        QProcess first;
        start(first, {});
        QVERIFY(first.waitForStarted());
        QVERIFY2(waitForLog(QStringLiteral("Ende FormActivate firstcreate=")), qPrintable(logText()));

        QProcess second;
        start(second, {});
        QVERIFY(second.waitForFinished(15000));
        // Exit code 1 from the second instance, plus the log line naming the running main form,
        // shows it handed over instead of opening a window.
        QCOMPARE(second.exitCode(), 1);
        const QString secondPid = QString::number(second.processId() ? second.processId() : 0);
        QVERIFY2(logText().contains(QStringLiteral("Classname=TQTXMainForm Durnak Online ProcessID=")),
                 qPrintable(logText()));

        QProcess third;
        // The import arguments must reach the running instance: its log line carries KATALOGID 662
        // as WParam.
        start(third, {QStringLiteral("IMPORT=CCD32OL"), QStringLiteral("KATALOGID=662")});
        QVERIFY(third.waitForFinished(15000));
        QCOMPARE(third.exitCode(), 1);
        QVERIFY(logText().contains(QStringLiteral(
            "EnsureSingle parameter1=\"IMPORT=CCD32OL\" param2=\"KATALOGID=662\" KatalogID=662 ProcessID=")));
        QVERIFY2(waitForLog(QStringLiteral("ImportMessage: WParam=662 Importaktiv=")), qPrintable(logText()));

        // The handovers must leave the first instance running; only then is it terminated.
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
        Q_UNUSED(secondPid);
    }

    // Started as root without QTWEBENGINE_DISABLE_SANDBOX, the embedded
    // browser's helper would refuse to run and take the program with it. The
    // client logs why, leaves the newsletter of the demo closed and works on.
    void rootWithoutBrowserSandbox() {
        // geteuid gives the effective user, so a test run under sudo counts as root.
        if (::geteuid() != 0)
            QSKIP("needs root: the browser's helper refuses its sandbox only there");
        SoapServerProcess server;
        const QString db = server.directory() + QStringLiteral("/server.sqlite");
        QProcess init;
        init.start(qEnvironmentVariable("QTX_BINARY_DIR") + QStringLiteral("/bin/qtx-server"),
                   {QStringLiteral("--init-demo"), db});
        // The demo database must be fully initialised, within 60 s, before the server that uses it
        // starts.
        QVERIFY(init.waitForFinished(60000) && init.exitCode() == 0);
        QVERIFY2(server.start(), qPrintable(server.error()));

        QTemporaryDir dir;
        const QString exe = dir.filePath(QStringLiteral("qtx-client"));
        QVERIFY(QFile::copy(m_exe, exe));
        QFile ini(dir.filePath(QStringLiteral("qtx-client.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Auto-login with the demo customer 10000 against the server's port and SOAP address; both
        // the password's key and its value are scrambled, as the client reads them.
        ini.write(
            QStringLiteral("[RUNTIME]\nSERVERIP=127.0.0.1\nSERVERPORT=%1\nIP_VON_INI=ON\nCONNECT_ADR=%2\n"
                           "[OPTIONS]\nAUTOLOGIN=ON\nLOGIN_PASSWORT_SPEICHERN=ON\n"
                           "[USER]\nKundennr=10000\nKALDO_ID=DEMO\n%3=%4\n")
                .arg(server.tcpPort())
                .arg(server.soapUrl(), Scramble::scramble(QStringLiteral("PWD")),
                     Scramble::scramble(QStringLiteral("demo")))
                .toUtf8());
        ini.close();

        // Both browser variables are removed so that none inherited from the test's own
        // environment can switch the sandbox off; the config folder moves into dir.
        QProcessEnvironment env = environment();
        env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        QProcess client;
        client.setProcessEnvironment(env);
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start(exe, {});
        QVERIFY(client.waitForStarted());
        auto log = [&] {
            QFile f(dir.filePath(QStringLiteral("qtx-client.log")));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        // Logged in: the customer's draft order was read.
        QVERIFY2(
            QTest::qWaitFor([&] { return log().contains(QStringLiteral("Newsletter wird nicht angezeigt")); },
                            30000),
            qPrintable(log()));
        // The log must also name the variable that would have let the browser run.
        QVERIFY2(log().contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1")), qPrintable(log()));
        // The program goes on: still running a while later, with its window.
        QTest::qWait(2000);
        // Still running two seconds after the refusal shows that the browser failure did not end
        // the program.
        QCOMPARE(client.state(), QProcess::Running);
        client.terminate();
        QVERIFY(client.waitForFinished(15000));
    }
};

QTEST_GUILESS_MAIN(TestClientProcess)
#include "tst_clientprocess.moc"
