/*
 * Integration tests that run TWebDav_Thread against local WebDAV store processes started once in
 * initTestCase: a good store, one with another certificate, one with another password, plus a TCP
 * server that never answers. download starts one thread, gathers its log, progress and completion
 * signals into a Run, and waits for the ended signal. The same 3,000,000 random bytes lie under
 * two names in every store's folder, so a download can be checked byte for byte. Two tests write
 * 400,000,000-byte sparse files to check aborting a running download and destroying it.
 */
#include "model/scramble.h"
#include "settings/twebdavthread.h"
#include "settings/webdavstoreprocess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What a download reported, in the order it arrived.
struct Run {
    // Stays -1 when ended does not arrive within 30 seconds.
    int flag = -1;
    QString error;
    bool completed = false;
    // Counts completed signals; completed is only derived from it after the end.
    int completions = 0;
    QStringList log;
    // Pairs of received and total bytes, in arrival order.
    QList<QPair<qint64, qint64>> progress;
    QByteArray content;
};

// Silent stands for m_silent; None means the row supplies its own root and no store is involved.
enum class Store { Good, OtherCertificate, OtherLogin, Silent, None };
// Own is the store's CA file, None an empty path, and Missing a path that does not exist.
enum class Ca { Own, None, Missing };

QByteArray randomBytes(qsizetype n) {
    QByteArray data(n, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every run.
    QRandomGenerator rng(4711);
    for (qsizetype i = 0; i < n; ++i)
        data[i] = char(rng.bounded(256));
    return data;
}

bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    // A short write counts as failure, as does a failed open.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

// The price-file download against a real WebDAV store (nginx over TLS with
// basic authentication): what arrives, what is refused and how, and abort.
class TestWebDavDownload : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void downloadsWithProgress_data();
    void downloadsWithProgress();
    void connectionTest_data();
    void connectionTest();
    void failuresAreReportedAsErrors_data();
    void failuresAreReportedAsErrors();
    void abortOnFirstProgressKeepsNothing();
    void deletingARunningDownloadEndsIt();

private:
    // Runs one download to its end; `onProgress` sees each progress signal.
    Run download(const QString& root, const QString& name, const QString& caFile, int timeout = 10000,
                 const std::function<void(TWebDav_Thread&)>& onProgress = {});
    // Good, Silent and None all map to m_store, so their rows use the good store's folder and CA
    // file.
    WebDavStoreProcess& store(Store s) {
        return s == Store::OtherCertificate ? m_otherCertificate
               : s == Store::OtherLogin     ? m_otherLogin
                                            : m_store;
    }

    WebDavStoreProcess m_store;
    WebDavStoreProcess m_otherCertificate;
    WebDavStoreProcess m_otherLogin;
    QTcpServer m_silent;
    QByteArray m_file;
};

void TestWebDavDownload::initTestCase() {
    // Skipping here skips every test in the class.
    if (!WebDavStoreProcess::available())
        QSKIP("nginx is not installed (scripts/setup-deps.sh installs it)");
    const WebDavAccess builtIn = WebDavAccess::builtIn();
    // The built-in credentials are kept scrambled and are unscrambled so the store receives them
    // as plain text.
    const QStringList login{u"--user"_s, Scramble::unscramble(builtIn.user), u"--password"_s,
                            Scramble::unscramble(builtIn.password)};
    QVERIFY2(m_store.start(login), qPrintable(m_store.error()));
    // Same login, but a certificate from another CA.
    QVERIFY2(m_otherCertificate.start(login + QStringList{u"--cert"_s, u"other"_s}),
             qPrintable(m_otherCertificate.error()));
    // Same user with a different password, so the built-in login is refused with HTTP 401.
    QVERIFY2(
        m_otherLogin.start({u"--user"_s, Scramble::unscramble(builtIn.user), u"--password"_s, u"anders"_s}),
        qPrintable(m_otherLogin.error()));
    // Accepts connections and never says a word.
    QVERIFY(m_silent.listen(QHostAddress::LocalHost));
    // This size reappears in the expected log line "WebDav Stream.size=3000000".
    m_file = randomBytes(3'000'000);
    for (WebDavStoreProcess* s : {&m_store, &m_otherCertificate, &m_otherLogin}) {
        QVERIFY(writeFile(s->folder() + u"/PD_10000.zip"_s, m_file));
        // The second name contains a blank, which one download row checks.
        QVERIFY(writeFile(s->folder() + u"/Preis Datei.zip"_s, m_file));
    }
}

Run TestWebDavDownload::download(const QString& root, const QString& name, const QString& caFile, int timeout,
                                 const std::function<void(TWebDav_Thread&)>& onProgress) {
    Run run;
    // The root is scrambled because WebDavAccess holds scrambled values, as the built-in
    // credentials above show.
    TWebDav_Thread thread(WebDavAccess::withRoot(Scramble::scramble(root)), name);
    thread.setCaFile(caFile);
    thread.setConnectTimeout(timeout);
    // The thread object itself is the context, so if the worker emits these signals, they run in
    // the test thread while ended.wait spins the event loop, which is why run may be captured by
    // reference.
    connect(&thread, &TWebDav_Thread::logText, &thread, [&run](const QString& t) { run.log.append(t); });
    // onProgress receives the thread so that a test can abort it from inside the progress
    // handling.
    connect(&thread, &TWebDav_Thread::progress, &thread, [&](qint64 received, qint64 total) {
        run.progress.append({received, total});
        if (onProgress)
            onProgress(thread);
    });
    connect(&thread, &TWebDav_Thread::completed, &thread, [&run](int, const QString&) { ++run.completions; });
    QSignalSpy ended(&thread, &TWebDav_Thread::ended);
    thread.start();
    // On timeout the Run keeps flag -1, so the caller's flag check fails.
    if (!ended.wait(30000))
        return run;
    // ended carries the result flag first and the error text second.
    run.flag = ended.at(0).at(0).toInt();
    run.error = ended.at(0).at(1).toString();
    run.completed = run.completions > 0;
    run.content = thread.content();
    return run;
}

void TestWebDavDownload::downloadsWithProgress_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fullAddress");
    QTest::newRow("name below the root") << u"PD_10000.zip"_s << false;
    QTest::newRow("name with the root") << u"PD_10000.zip"_s << true;
    QTest::newRow("name with a blank") << u"Preis Datei.zip"_s << false;
}

void TestWebDavDownload::downloadsWithProgress() {
    QFETCH(QString, name);
    QFETCH(bool, fullAddress);
    // With fullAddress the name already carries the root in front.
    const Run run = download(m_store.root(), fullAddress ? m_store.root() + name : name, m_store.caFile());
    QVERIFY2(run.flag == TWebDav_Thread::Success, qPrintable(run.error + u" / "_s + run.log.join(u" | "_s)));
    QVERIFY(run.error.isEmpty());
    QCOMPARE(run.completions, 1);
    QCOMPARE(run.content.size(), m_file.size());
    QVERIFY(run.content == m_file);
    QVERIFY(!run.progress.isEmpty());
    // The last report must be the full size for both received and total.
    QCOMPARE(run.progress.last(), (QPair<qint64, qint64>{m_file.size(), m_file.size()}));
    // Received bytes must never go down from one report to the next.
    for (qsizetype i = 1; i < run.progress.size(); ++i)
        QVERIFY(run.progress.at(i).first >= run.progress.at(i - 1).first);
    QCOMPARE(run.log.first(), u"GetProxyServer: Kein ProxyServer gefunden."_s);
    QVERIFY(run.log.contains(u"WebDav Stream.size=3000000"_s));
    QVERIFY(run.log.last().startsWith(u"ThreadLog GetFile 0"_s));
}

void TestWebDavDownload::connectionTest_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("error");
    QTest::newRow("store answers") << int(Store::Good) << 0 << QString();
    QTest::newRow("login refused") << int(Store::OtherLogin) << 1 << u"Fehler tmpDAV.Head: HTTP 401"_s;
}

void TestWebDavDownload::connectionTest() {
    QFETCH(int, which);
    QFETCH(int, flag);
    QFETCH(QString, error);
    WebDavStoreProcess& s = store(Store(which));
    // The connectOnly name makes the thread only test the connection, without fetching a file.
    const Run run = download(s.root(), TWebDav_Thread::connectOnly(), s.caFile());
    QCOMPARE(run.flag, flag);
    QVERIFY2(run.error.startsWith(error), qPrintable(run.error));
    // The test alone tells no completion, and it carries no file.
    QVERIFY(!run.completed);
    QVERIFY(run.content.isEmpty());
    QVERIFY(!run.log.contains(u"WebDav Stream.size="_s));
    // The last log line carries 0 on success and -1 otherwise, followed by the error text; on
    // success it ends in a blank.
    QCOMPARE(run.log.last(), u"ThreadLog GetFile %1 %2"_s.arg(flag == 0 ? 0 : -1).arg(run.error));
}

void TestWebDavDownload::failuresAreReportedAsErrors_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("root"); // empty: the store's own
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ca");
    QTest::addColumn<QStringList>("parts");

    const QString getError = u"Fehler tmpDAV.GET: "_s;
    QTest::newRow("certificate of another CA")
        << int(Store::OtherCertificate) << QString() << u"PD_10000.zip"_s << int(Ca::Own)
        << QStringList{getError, u"Zertifikat abgelehnt: "_s, u"issuer"_s};
    QTest::newRow("test CA not trusted")
        << int(Store::Good) << QString() << u"PD_10000.zip"_s << int(Ca::None)
        << QStringList{getError, u"Zertifikat abgelehnt: "_s};
    QTest::newRow("wrong login") << int(Store::OtherLogin) << QString() << u"PD_10000.zip"_s << int(Ca::Own)
                                 << QStringList{getError + u"HTTP 401"_s};
    QTest::newRow("missing file") << int(Store::Good) << QString() << u"PD_99999.zip"_s << int(Ca::Own)
                                  << QStringList{getError + u"HTTP 404 Not Found"_s};
    // A 300 ms connect timeout is passed for the silent server, so this row ends well inside the
    // 10-second bound.
    QTest::newRow("server silent") << int(Store::Silent) << QString() << u"PD_10000.zip"_s << int(Ca::Own)
                                   << QStringList{getError + u"Zeitüberschreitung"_s};
    // A missing CA file fails before any request, in the SSL handler.
    QTest::newRow("CA file missing") << int(Store::Good) << QString() << u"PD_10000.zip"_s << int(Ca::Missing)
                                     << QStringList{u"Fehler SSL-IOHandler WebDAV_GetFile: "_s};
    // A plain http root is refused while the thread is being created; port 1 is never reached.
    QTest::newRow("root without TLS") << int(Store::None) << u"http://127.0.0.1:1/dav/"_s << u"PD_10000.zip"_s
                                      << int(Ca::Own) << QStringList{u"Fehler Create WebDAV_GetFile: "_s};
    QTest::newRow("no root") << int(Store::None) << u"kaputt"_s << u"PD_10000.zip"_s << int(Ca::Own)
                             << QStringList{u"Fehler Create WebDAV_GetFile: "_s};
}

void TestWebDavDownload::failuresAreReportedAsErrors() {
    QFETCH(int, which);
    QFETCH(QString, root);
    QFETCH(QString, name);
    QFETCH(int, ca);
    QFETCH(QStringList, parts);
    const Store s = Store(which);
    // An empty root means the silent server's port under an https address for Silent, or the
    // store's own root otherwise; None rows always give a root.
    if (root.isEmpty())
        root =
            s == Store::Silent ? u"https://127.0.0.1:%1/dav/"_s.arg(m_silent.serverPort()) : store(s).root();
    // For Silent, store(s) is m_store, so Own means the good store's CA file.
    const QString caFile = Ca(ca) == Ca::Own       ? store(s).caFile()
                           : Ca(ca) == Ca::Missing ? store(s).caFile() + u".fehlt"_s
                                                   : QString();
    QElapsedTimer clock;
    clock.start();
    const Run run = download(root, name, caFile, s == Store::Silent ? 300 : 10000);
    QCOMPARE(run.flag, int(TWebDav_Thread::Error));
    // Failed downloads do report a completion, unlike the connection test.
    QVERIFY(run.completed);
    QVERIFY(run.content.isEmpty());
    for (const QString& part : parts)
        QVERIFY2(run.error.contains(part), qPrintable(run.error));
    // GET errors are expected to start with the file name and a blank.
    if (parts.first().startsWith(u"Fehler tmpDAV.GET: "_s))
        QVERIFY(run.error.startsWith(name + u" Fehler tmpDAV.GET: "_s));
    QVERIFY(run.log.last().startsWith(u"ThreadLog GetFile -1 "_s));
    QVERIFY(clock.elapsed() < 10000);
}

void TestWebDavDownload::abortOnFirstProgressKeepsNothing() {
    // The file is large enough that the first progress report comes long before the end.
    const qint64 size = 400'000'000;
    {
        QFile big(m_store.folder() + u"/gross.zip"_s);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // resize grows the file without writing data, so creating it costs next to nothing.
        QVERIFY(big.resize(size)); // sparse: nginx reads zeros
    }
    const Run run = download(m_store.root(), u"gross.zip"_s, m_store.caFile(), 10000,
                             [](TWebDav_Thread& t) { t.abort(); });
    // The file is removed before the checks, because a failing check returns early.
    QFile::remove(m_store.folder() + u"/gross.zip"_s);
    QCOMPARE(run.flag, int(TWebDav_Thread::Aborted));
    QCOMPARE(run.error, u"Download abgebrochen"_s);
    // Even an aborted download reports exactly one completion.
    QCOMPARE(run.completions, 1);
    QVERIFY(run.content.isEmpty());
    QVERIFY(!run.progress.isEmpty());
    // Fewer bytes than the file size means the download really stopped early.
    QVERIFY(run.progress.last().first < size);
    QVERIFY(run.log.contains(u"WebDAV-Thread aborted"_s));
    QVERIFY(!run.log.contains(u"WebDav Stream.size="_s));
}

void TestWebDavDownload::deletingARunningDownloadEndsIt() {
    {
        QFile big(m_store.folder() + u"/gross2.zip"_s);
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(400'000'000));
    }
    // Held on the heap so that reset can destroy it while the download runs.
    auto thread = std::make_unique<TWebDav_Thread>(WebDavAccess::withRoot(Scramble::scramble(m_store.root())),
                                                   u"gross2.zip"_s);
    thread->setCaFile(m_store.caFile());
    QSignalSpy progress(thread.get(), &TWebDav_Thread::progress);
    thread->start();
    // Waiting for the first progress report makes sure the download is under way.
    QVERIFY(progress.wait(10000));
    QElapsedTimer clock;
    clock.start();
    // Destroying the thread must end the download, within the 5-second bound checked next.
    thread.reset();
    QVERIFY(clock.elapsed() < 5000);
    QFile::remove(m_store.folder() + u"/gross2.zip"_s);
}

QTEST_GUILESS_MAIN(TestWebDavDownload)
#include "tst_webdavdownload.moc"
