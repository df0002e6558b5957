#include "app/ui/downloadform.h"
#include "clientrig.h"
#include "model/scramble.h"
#include "platform/versioninfo.h"
#include "session/connectionupkeep.h"
#include "session/programupdate.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;

// The self-update of the client built by the composition root against
// qtx-server offering a newer program: the check at the first contact, the
// script and the download, the question, and the hand-over; the check again
// when a closed session opens and when the window comes back.
class TestUpdate : public QObject {
    Q_OBJECT
private:
    SoapServerProcess m_server;
    QByteArray m_offered;

    // The version the server offers; empty for none.
    void offer(const QString& version) {
        if (version.isEmpty())
            ClientRig::serverSql(m_server, u"DELETE FROM CONFIG WHERE KEY = 'CLIENT_VERSION'"_s);
        else
            ClientRig::serverSql(m_server,
                                 u"INSERT OR REPLACE INTO CONFIG (KEY, VALUE) VALUES ('CLIENT_VERSION', ?)"_s,
                                 {version});
    }
    // The first flag of get_settings: declining the update stops the login.
    void demandUpdate(bool on) {
        ClientRig::serverSql(m_server, u"INSERT OR REPLACE INTO CONFIG (KEY, VALUE) VALUES ('SETTINGS', ?)"_s,
                             {on ? u"1;0;1;0;1;19%;180000;000"_s : u"0;0;1;0;1;19%;180000;000"_s});
    }
    int requests(const QString& code) const { return int(ClientRig::serverRequests(m_server, code).size()); }
    static bool logged(const ClientRig& s, const QString& part) {
        return std::any_of(s.logLines.begin(), s.logLines.end(),
                           [&](const QString& l) { return l.contains(part); });
    }
    static QString bat(const ClientRig& s) { return s.beside(u".bat"_s); }
    static QString tmp(const ClientRig& s) { return s.beside(u".tmp"_s); }
    static QStringList lines(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList l = QString::fromUtf8(f.readAll()).split(u'\n');
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
    static bool hasUpdateQuestion(const ClientRig& s) {
        return std::any_of(s.dialogs.shown.begin(), s.dialogs.shown.end(), [&](const auto& b) {
            return b.text == u"Ein Update für %1 ist verfügbar"_s.arg(s.client->session()->onlineName());
        });
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(QDir(m_server.directory()).mkpath(u"offer"_s));
        const QString program = m_server.directory() + u"/offer/qtx-client"_s;
        m_offered = QByteArray("#!/bin/sh\necho new program\n").repeated(20000);
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(m_offered) == m_offered.size());
        f.close();
        QVERIFY2(m_server.start({u"--request-log"_s, m_server.directory() + u"/requests.log"_s, u"--update"_s,
                                 u"9.9.9.9="_s + program}),
                 qPrintable(m_server.error()));
    }

    void init() {
        offer(u"9.9.9.9"_s);
        demandUpdate(false);
    }

    // The server's comparison: an older or the same version offered changes
    // nothing, and no script is asked for.
    void nothingToInstall_data() {
        QTest::addColumn<bool>("soap");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("result");
        for (const bool soap : {false, true}) {
            const char* t = soap ? "soap" : "tcp";
            QTest::addRow("%s older", t) << soap << u"7.0.0.0"_s << u"-1"_s;
            QTest::addRow("%s same", t) << soap << u"7.1.8000.1"_s << u"0"_s;
        }
    }
    void nothingToInstall() {
        QFETCH(bool, soap);
        QFETCH(QString, offered);
        QFETCH(QString, result);
        offer(offered);
        ClientRig s(m_server, soap);
        const int scripts = requests(u"302"_s);
        QVERIFY(s.start());
        QVERIFY2(s.login(), qPrintable(s.lastLog()));
        QVERIFY2(logged(s, u"ICheckUpdate: Version Vergleichsergebnis für 7.1.8000.1 ist "_s + result),
                 qPrintable(s.lastLog()));
        QCOMPARE(logged(s, u"Downgrade=FALSE sResult=-1"_s), result == u"-1");
        QCOMPARE(requests(u"302"_s), scripts);
        QVERIFY(!s.client->session()->programUpdate().updatePending());
        QVERIFY(!hasUpdateQuestion(s));
        QVERIFY(!QFile::exists(bat(s)) && !QFile::exists(tmp(s)));
    }

    // Each failed check is shown and fails the connect; after two the
    // server is not asked again and the login goes through.
    void failedChecksStop() {
        // A version the server cannot compare with fails every check.
        offer(u"9.9"_s);
        ClientRig s(m_server, false);
        QVERIFY(s.start());
        const int checks = requests(u"300"_s);
        QVERIFY(!s.login());
        QVERIFY(!s.login());
        QCOMPARE(requests(u"300"_s), checks + 2);
        int shown = 0;
        for (const auto& b : s.dialogs.shown)
            shown +=
                b.text.startsWith(u"Fehler bei Prüfung der Programmversion 7.1.8000.1\r\nICheckUpdate: "_s);
        QCOMPARE(shown, 2);
        QVERIFY2(s.login(), qPrintable(s.lastLog()));
        QCOMPARE(requests(u"300"_s), checks + 2);
        QCOMPARE(s.client->session()->programUpdate().failedChecks(), 2);
        QVERIFY(s.ending.calls.isEmpty());
    }

    // Accepted: script and program in the program folder, the script
    // patched with the import parameters, customer and user in the INI, the
    // script started by the shell with our process id, and the program ends.
    void installation_data() {
        QTest::addColumn<bool>("soap");
        QTest::newRow("tcp") << false;
        QTest::newRow("soap") << true;
    }
    void installation() {
        QFETCH(bool, soap);
        ClientRig s(m_server, soap, {u"IMPORT=CCD32OL"_s, u"KATALOGID=662"_s});
        QVERIFY(s.start());
        auto* bar = s.child<TDownloadForm>(u"DownloadForm"_s)->findChild<QProgressBar*>(u"PbDownload"_s);
        QVERIFY2(!s.login(), qPrintable(s.lastLog(60)));
        QVERIFY2(hasUpdateQuestion(s), qPrintable(s.lastLog()));
        QVERIFY(!s.client->session()->loggedIn());
        // The bar went to its end with the bytes that came.
        QCOMPARE(bar->value(), bar->maximum());

        QFile program(tmp(s));
        QVERIFY(program.open(QIODevice::ReadOnly));
        QCOMPARE(program.readAll(), m_offered);
        const QStringList script = lines(bat(s));
        QCOMPARE(script.size(), 7);
        QCOMPARE(script.at(0), u"#!/bin/sh"_s);
        QCOMPARE(script.at(1), u"# REM :L1"_s);
        QCOMPARE(script.at(3), u"# REM IF EXIST qtx-client GOTO :L1"_s);
        QVERIFY2(script.at(4).startsWith(u"mv -f 'qtx-client.tmp' qtx-client"_s), qPrintable(script.at(4)));
        QVERIFY2(script.at(4).endsWith(u"exec ./qtx-client IMPORT=CCD32OL KATALOGID=662"_s),
                 qPrintable(script.at(4)));

        QSettings ini(s.beside(u".ini"_s), QSettings::IniFormat);
        QCOMPARE(ini.value(u"USER/Kundennr"_s).toString(), u"10000"_s);
        QCOMPARE(ini.value(u"USER/KALDO_ID"_s).toString(), u"DEMO"_s);

        QCOMPARE(s.platform.opened.size(), 1);
        QCOMPARE(s.platform.opened.first().file, u"/bin/sh"_s);
        QCOMPARE(s.platform.opened.first().arguments, (QStringList{bat(s), u"4711"_s}));
        QCOMPARE(s.platform.opened.first().workingDir, s.dir.path());
        QVERIFY(!s.client->session()->client().isConnected());
        QCOMPARE(s.ending.calls.size(), 1);
        QCOMPARE(s.ending.calls.first().routine, u"SetTerminateTimeout_halt"_s);
        QVERIFY(logged(s, u"DoUpdate=TRUE"_s));
        QVERIFY(logged(s, u"Connect_Update tmpfilename=\""_s + bat(s) + u"\""_s));
    }

    // Declined: script and program are deleted; the login goes on unless
    // the server demands the update.
    void declined_data() {
        QTest::addColumn<bool>("soap");
        QTest::addColumn<bool>("demanded");
        QTest::newRow("tcp") << false << false;
        QTest::newRow("soap") << true << false;
        QTest::newRow("tcp demanded") << false << true;
    }
    void declined() {
        QFETCH(bool, soap);
        QFETCH(bool, demanded);
        demandUpdate(demanded);
        ClientRig s(m_server, soap);
        QVERIFY(s.start());
        s.dialogs.answers.enqueue(Dialogs::Answer::Cancel);
        QCOMPARE(s.login(), !demanded);
        QVERIFY(hasUpdateQuestion(s));
        QVERIFY(logged(s, u"DoUpdate=FALSE"_s));
        QVERIFY(!QFile::exists(bat(s)));
        QVERIFY(!QFile::exists(tmp(s)));
        QVERIFY(!s.client->session()->programUpdate().updatePending());
        QVERIFY(s.platform.opened.isEmpty());
        QVERIFY(s.ending.calls.isEmpty());
    }

    // A program left from an earlier update goes at the next first contact.
    void leftoversRemoved() {
        offer(QString());
        ClientRig s(m_server, false);
        for (const QString& name :
             {s.beside(u".bat"_s), s.beside(u".tmp"_s), s.dir.filePath(u"QTX_CLIENT_TMP.EXE"_s)}) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(s.start());
        QVERIFY(s.login());
        QVERIFY(!QFile::exists(s.beside(u".bat"_s)));
        QVERIFY(!QFile::exists(s.beside(u".tmp"_s)));
        QVERIFY(!QFile::exists(s.dir.filePath(u"QTX_CLIENT_TMP.EXE"_s)));
    }

    // A running program learns of a new version when its closed session
    // opens again (TCP) or its window comes back (SOAP), and ends with the
    // request to start again.
    void laterCheckEnds_data() {
        QTest::addColumn<bool>("soap");
        QTest::newRow("tcp reconnect") << false;
        QTest::newRow("soap activation") << true;
    }
    void laterCheckEnds() {
        QFETCH(bool, soap);
        offer(QString());
        ClientRig s(m_server, soap);
        QVERIFY(s.openShop());
        Session& session = *s.client->session();
        ConnectionUpkeep& upkeep = *s.client->upkeep();
        offer(u"9.9.9.9"_s);
        if (soap) {
            upkeep.ApplicationEvents1Activate();
        } else {
            s.clock.advance(session.connection().idleTime + 1);
            upkeep.ApplicationEvents1Idle();
            QVERIFY(upkeep.idleDisconnected());
            QTest::keyClick(s.form->windowHandle(), Qt::Key_Shift);
        }
        QTRY_COMPARE(s.ending.calls.size(), 1);
        QCOMPARE(s.ending.calls.first().routine, u"SetTerminateTimeout_halt"_s);
        QCOMPARE(
            s.ending.calls.first().text,
            u"Ein Update für %1 ist verfügbar\r\nBitte starten Sie das Programm neu und installieren Sie "
            "die neue Version."_s.arg(session.onlineName()));
    }

    // The real program, started with import parameters, logs in by itself,
    // accepts the offered version and ends; the server's script replaces
    // the program file and starts the new version with the parameters,
    // which finds itself current.
    void realProcessReplacesItself() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"app"_s) && QDir(dir.path()).mkpath(u"new"_s) &&
                QDir(dir.path()).mkpath(u"runtime"_s));
        QFile::setPermissions(dir.filePath(u"runtime"_s),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile built(qEnvironmentVariable("QTX_BINARY_DIR") + u"/bin/qtx-client"_s);
        QVERIFY2(built.open(QIODevice::ReadOnly), qPrintable(built.fileName()));
        QByteArray bytes = built.readAll();
        const QString oldVersion = VersionInfo::versionIn(bytes);
        QVERIFY(!oldVersion.isEmpty());
        // The new version: the same program with another version block.
        const QByteArray block = VersionInfo::marker() + oldVersion.toLatin1();
        qsizetype at = -1;
        for (qsizetype i = bytes.indexOf(block); i >= 0; i = bytes.indexOf(block, i + 1))
            if (bytes.at(i + block.size()) == '\0')
                at = i;
        QVERIFY(at >= 0);
        QByteArray newBlock = VersionInfo::marker() + "9.9.9.9";
        newBlock.append(QByteArray(block.size() - newBlock.size(), '\0'));
        QVERIFY(newBlock.size() == block.size());
        bytes.replace(at, block.size(), newBlock);
        QCOMPARE(VersionInfo::versionIn(bytes), u"9.9.9.9"_s);
        const QString app = dir.filePath(u"app/qtx-client"_s);
        {
            QFile f(dir.filePath(u"new/qtx-client"_s));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        QVERIFY(QFile::copy(built.fileName(), app));
        QFile::setPermissions(app, QFile::permissions(built.fileName()));

        SoapServerProcess server;
        QVERIFY2(server.start({u"--update"_s, u"9.9.9.9="_s + dir.filePath(u"new/qtx-client"_s)}),
                 qPrintable(server.error()));
        QFile ini(dir.filePath(u"app/qtx-client.ini"_s));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(u"[RUNTIME]\nSERVERIP=127.0.0.1\nSERVERPORT=%1\nIP_VON_INI=ON\nCONNECT_ADR=%2\n"
                  "[OPTIONS]\nAUTOLOGIN=ON\nLOGIN_PASSWORT_SPEICHERN=ON\n"
                  "[USER]\nKundennr=10000\nKALDO_ID=DEMO\n%3=%4\n"_s.arg(server.tcpPort())
                      .arg(server.soapUrl(), Scramble::scramble(u"PWD"_s), Scramble::scramble(u"demo"_s))
                      .toUtf8());
        ini.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"XDG_CONFIG_HOME"_s, dir.filePath(u"config"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, dir.filePath(u"runtime"_s));
        env.insert(u"QTX_AUTO_DIALOGS"_s, u"1"_s);
        QProcess old;
        old.setProcessEnvironment(env);
        old.setProcessChannelMode(QProcess::ForwardedChannels);
        old.start(app, {u"IMPORT=CCD32OL"_s, u"KATALOGID=662"_s});
        const auto log = [&] {
            QFile f(dir.filePath(u"app/qtx-client.log"_s));
            // The log is written in the ANSI code page.
            return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
        };
        QVERIFY2(old.waitForFinished(30000), qPrintable(log()));
        // The new version runs: it found itself current and cleaned up.
        const QString newLine = u"ICheckUpdate: Version Vergleichsergebnis für 9.9.9.9 ist 0"_s;
        const bool started = QTest::qWaitFor([&] { return log().contains(newLine); }, 30000);
        // Whatever happened, the new process does not outlive the test.
        const QString exe = QFileInfo(app).canonicalFilePath();
        qint64 newPid = 0;
        QDirIterator procs(u"/proc"_s);
        while (procs.hasNext()) {
            const QFileInfo p(procs.next());
            bool number = false;
            const qint64 pid = p.fileName().toLongLong(&number);
            if (number && QFileInfo(p.filePath() + u"/exe"_s).symLinkTarget() == exe)
                newPid = pid;
        }
        if (newPid > 0)
            QProcess::execute(u"kill"_s, {QString::number(newPid)});
        QVERIFY2(started, qPrintable(log().right(2500)));
        QVERIFY(
            log().contains(u"ICheckUpdate: Version Vergleichsergebnis für "_s + oldVersion + u" ist 1"_s));
        QVERIFY(log().contains(u"DoUpdate=TRUE"_s));
        QCOMPARE(VersionInfo::versionOfFile(app), u"9.9.9.9"_s);
        QVERIFY(QFileInfo(app).isExecutable());
        QVERIFY(!QFile::exists(dir.filePath(u"app/qtx-client.tmp"_s)));
        QVERIFY(!QFile::exists(dir.filePath(u"app/qtx-client.bat"_s)));
        // Both runs got the import parameters.
        QCOMPARE(log().count(u"OnCreate parameter1=\"IMPORT=CCD32OL\" param2=\"KATALOGID=662\""_s), 2);
        QVERIFY(newPid > 0);
    }

    // The two comment lines and the import parameters behind the start line.
    void patchBatch_data() {
        QTest::addColumn<QStringList>("batch");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("patched");
        const QStringList five{u"a"_s, u"b"_s, u"start"_s, u"d"_s, u"e"_s};
        QTest::newRow("import") << five << QStringList{u"IMPORT=CCD32OL"_s, u"KATALOGID=662"_s}
                                << QStringList{u"a"_s,
                                               u"# REM :L1"_s,
                                               u"b"_s,
                                               u"# REM IF EXIST prog GOTO :L1"_s,
                                               u"start IMPORT=CCD32OL KATALOGID=662"_s,
                                               u"d"_s,
                                               u"e"_s};
        QTest::newRow("no import") << five << QStringList{u"PROFI"_s}
                                   << QStringList{u"a"_s,     u"# REM :L1"_s,
                                                  u"b"_s,     u"# REM IF EXIST prog GOTO :L1"_s,
                                                  u"start"_s, u"d"_s,
                                                  u"e"_s};
        // A parameter the shell would read as more than a word goes quoted.
        QTest::newRow("quoted") << five << QStringList{u"IMPORT=A B"_s, u"x;rm -rf 'y'"_s}
                                << QStringList{u"a"_s,
                                               u"# REM :L1"_s,
                                               u"b"_s,
                                               u"# REM IF EXIST prog GOTO :L1"_s,
                                               u"start 'IMPORT=A B' 'x;rm -rf '\\''y'\\'''"_s,
                                               u"d"_s,
                                               u"e"_s};
        QTest::newRow("short script")
            << QStringList{u"a"_s} << QStringList{u"IMPORT=X"_s, u"Y"_s}
            << QStringList{u"a"_s, u"# REM :L1"_s, u"# REM IF EXIST prog GOTO :L1"_s};
    }
    void patchBatch() {
        QFETCH(QStringList, batch);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, patched);
        QCOMPARE(ProgramUpdate::patchBatch(batch, u"prog"_s, arguments), patched);
    }
};

QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
