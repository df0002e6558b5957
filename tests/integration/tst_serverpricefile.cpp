/*
 * Runs the server against a WebDAV store folder, or a plain temporary folder when no store can
 * start, and checks its price-file request 420 over one logged-in TCP session. initTestCase must
 * run first: it starts both processes, logs in as customer 10000 and switches off the first two
 * product groups with request 422, so every later test sees the same filter. Mode "0" reports
 * root, name and size, mode "1" writes a DL_ copy into the folder and mode "2" deletes a copy by
 * name; cleanup removes DL_ files after each test. The copy is checked by its ZIP entry, against
 * the server's SQLite database and price request 110, and by a real download through
 * TWebDav_Thread.
 */
#include "link/framing.h"
#include "link/tcpconnection.h"
#include "link/tcpframings.h"
#include "link/textcodec.h"
#include "model/scramble.h"
#include "settings/twebdavthread.h"
#include "settings/webdavstoreprocess.h"
#include "settings/zipfixtures.h"
#include "settings/zipunpacker.h"
#include "soapserverprocess.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One logged-in TCP session with qtx-server.
class TcpSession {
public:
    // Connects, waits up to five seconds for the greeting line, then logs in with request 104 as
    // customer 10000 with DEMO; the && chain stops at the first step that fails, so a refused
    // connection never sends the login.
    bool open(quint16 port) {
        m_connection.setHost(u"127.0.0.1"_s);
        m_connection.setPort(port);
        m_connection.setReadTimeout(20000);
        QString error;
        QString greeting;
        return m_connection.connectToServer(&error) &&
               m_connection.stream().readLine(&greeting, 5000) == TcpStream::Read::Ok &&
               call(u"104"_s, {u"0"_s, u"10000"_s, u"DEMO"_s, u"demo"_s}).result == 0;
    }
    // Chooses the sender by the framing FramingTable gives for the code; a code the table lacks
    // gets a default FramingInfo. Every sender writes onto the one stream of this connection, so
    // calls run one after another.
    TcpResult call(const QString& code, const QStringList& p) {
        const FramingInfo f = FramingTable::forCode(code).value_or(FramingInfo{});
        TcpStream& s = m_connection.stream();
        switch (f.framing) {
        case Framing::Status:
            return TcpFraming::SendRequestStatus(s, code + u": "_s, code, p);
        case Framing::Acknowledge:
            return TcpFraming::SendRequestAck(s, code + u": "_s, code, p);
        case Framing::ParameterLines: {
            // The first f.parameters entries go as parameters and the rest as a list, sent only
            // when the framing takes one; with parameters 3 and five entries, entries 0 to 2 are
            // parameters and 3 to 4 the list.
            const QStringList list = p.mid(f.parameters);
            return TcpFraming::sendParameterLines(s, code + u": "_s, code, p.mid(0, f.parameters),
                                                  f.withList ? &list : nullptr);
        }
        case Framing::Command: {
            CommandRequest c;
            c.code = code;
            c.parameters = p;
            return TcpFraming::sendCommand(s, c);
        }
        default:
            return TcpFraming::SendRequest(s, code + u": "_s, code, p);
        }
    }

private:
    TcpConnection m_connection;
};

// Builds the seven fields of request 420 for customer 10000: mode at index 2, the file name at 4,
// and ".zip" at 5 except for mode "2", which sends it empty; priceFileRequest(u"2", name) gives
// {"", "0", "2", "10000", name, "", "0"}.
QStringList priceFileRequest(const QString& mode, const QString& name = {}) {
    return {QString(), u"0"_s, mode, u"10000"_s, name, mode == u"2" ? QString() : u".zip"_s, u"0"_s};
}

// Hidden files count too and names come sorted, so a listing can be compared with a QStringList
// directly.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A missing or unreadable file yields an empty array, which then fails the caller's comparison
// instead of stopping here.
QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The price file of qtx-server with a store folder: the copy provided for
// download is a real ZIP of the customer's net prices for the groups of his
// filter, and it goes again when the client deletes it; the client's
// download worker fetches it from the WebDAV store (nginx) and unpacks it.
class TestServerPriceFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void infoTellsTheSizeOfTheFileProvided();
    void providedCopyHoldsTheFilteredNetPrices();
    void deleteRemovesTheCopy();
    void clientDownloadsAndUnpacksTheCopy();

private:
    QString provide();
    QStringList activeGroups();

    // Started only when WebDavStoreProcess::available() is true; its folder and root then replace
    // the fallback ones.
    WebDavStoreProcess m_store;
    // Fallback folder when no store runs; it lives as long as the test object.
    QTemporaryDir m_plainFolder;
    QString m_folder;
    QString m_root;
    SoapServerProcess m_server;
    // One session serves every test, so the login and filter set in initTestCase stay in force
    // throughout.
    TcpSession m_tcp;
};

void TestServerPriceFile::initTestCase() {
    // Without nginx the server still writes into a plain folder.
    if (WebDavStoreProcess::available()) {
        // The store gets the built-in WebDAV user and password after Scramble::unscramble; on a
        // failed start its error text is shown.
        QVERIFY2(m_store.start({u"--user"_s, Scramble::unscramble(WebDavAccess::builtIn().user),
                                u"--password"_s, Scramble::unscramble(WebDavAccess::builtIn().password)}),
                 qPrintable(m_store.error()));
        m_folder = m_store.folder();
        m_root = m_store.root();
    } else {
        m_folder = m_plainFolder.path();
        // Without a store nothing is downloaded, so this root only has to come back unchanged in
        // the info reply.
        m_root = u"https://127.0.0.1:1/dav/"_s;
    }
    QVERIFY2(m_server.start({u"--webdav-folder"_s, m_folder, u"--webdav-root"_s, m_root}),
             qPrintable(m_server.error()));
    QVERIFY(m_tcp.open(m_server.tcpPort()));

    // The standard filter leaves out the first two product groups.
    const TcpResult groups = m_tcp.call(u"421"_s, {u"0"_s, u"10000"_s, u"0"_s});
    QCOMPARE(groups.result, 0);
    const int n = groups.lines.value(0).toInt();
    // At least four groups are needed so that two stay active once the first two are switched off.
    QVERIFY(n >= 4);
    // Filter for 422: customer fields and the count, then per group the second line of its block,
    // a flag ("0" for the first two, "1" otherwise) and "0", then a final "0"; with n = 4 that is
    // 3 + 12 + 1 = 16 fields.
    QStringList filter{u"0"_s, u"10000"_s, QString::number(n)};
    for (int k = 0; k < n; ++k)
        filter << groups.lines.at(1 + k * 6 + 1) << (k < 2 ? u"0"_s : u"1"_s) << u"0"_s;
    filter << u"0"_s;
    QCOMPARE(m_tcp.call(u"422"_s, filter).result, 0);
}

void TestServerPriceFile::cleanup() {
    // Only DL_ copies are removed, so no test finds copies left by another; every other file in
    // the folder stays.
    for (const QString& f : filesIn(m_folder)) {
        if (f.startsWith(u"DL_"_s))
            QFile::remove(QDir(m_folder).filePath(f));
    }
}

QString TestServerPriceFile::provide() {
    const TcpResult r = m_tcp.call(u"420"_s, priceFileRequest(u"1"_s));
    return r.result == 0 && r.lines.size() >= 4 ? r.lines.at(1) : QString();
}

// The book groups the CSV must hold, by the filter as the server reports it.
QStringList TestServerPriceFile::activeGroups() {
    const TcpResult groups = m_tcp.call(u"421"_s, {u"0"_s, u"10000"_s, u"0"_s});
    QStringList out;
    for (qsizetype k = 1; k + 6 <= groups.lines.size(); k += 6) {
        if (groups.lines.at(k + 5) == u"1")
            out.append(groups.lines.at(k + 2));
    }
    return out;
}

void TestServerPriceFile::infoTellsTheSizeOfTheFileProvided() {
    const TcpResult info = m_tcp.call(u"420"_s, priceFileRequest(u"0"_s));
    QCOMPARE(info.result, 0);
    // The info reply has four lines: the scrambled root, the base name, the size in bytes and a
    // fourth field that the copy's reply must repeat.
    QCOMPARE(info.lines.size(), 4);
    QCOMPARE(Scramble::unscramble(info.lines.at(0)), m_root);
    QCOMPARE(info.lines.at(1), u"PD_10000.zip"_s);
    // Asking puts nothing into the store.
    QCOMPARE(filesIn(m_folder).filter(u"DL_"_s), QStringList());

    // The size announced before any copy exists must be the size of the copy written next.
    const TcpResult copy = m_tcp.call(u"420"_s, priceFileRequest(u"1"_s));
    QCOMPARE(copy.result, 0);
    const QString path = QDir(m_folder).filePath(copy.lines.at(1));
    QVERIFY(QFile::exists(path));
    QCOMPARE(QFileInfo(path).size(), info.lines.at(2).toLongLong());
    QCOMPARE(copy.lines.at(2), info.lines.at(2));
    QCOMPARE(copy.lines.at(3), info.lines.at(3));
}

void TestServerPriceFile::providedCopyHoldsTheFilteredNetPrices() {
    const QString copy = provide();
    // Copy names carry a DL_ prefix and end in the base name, which keeps them apart from files
    // that cleanup leaves alone.
    QVERIFY(copy.startsWith(u"DL_"_s) && copy.endsWith(u"_PD_10000.zip"_s));
    QMap<QByteArray, QByteArray> entries;
    QVERIFY(ZipFixtures::read(contentOf(QDir(m_folder).filePath(copy)), &entries));
    QCOMPARE(entries.keys(), QList<QByteArray>{"PD_10000.csv"});
    const QStringList lines = TextCodec::decodeList(entries.first());
    QCOMPARE(lines.value(0), u"Artikelnummer;Bezeichnung;Warengruppe;PE;Listenpreis;Rabatt;Nettopreis"_s);

    const QStringList active = activeGroups();
    QVERIFY(!active.isEmpty());
    QSet<QString> seenGroups;
    QHash<QString, QStringList> firstOfGroup;
    bool discounted = false;
    // Every data line has seven fields and a group from the active list, so an article of a
    // switched-off group fails here.
    for (const QString& line : lines.mid(1)) {
        const QStringList f = line.split(u';');
        QCOMPARE(f.size(), 7);
        QVERIFY2(active.contains(f.at(2)), qPrintable(line));
        seenGroups.insert(f.at(2));
        if (!firstOfGroup.contains(f.at(2)))
            firstOfGroup.insert(f.at(2), f);
        // A discount other than "0,00" on at least one line shows that the net prices reflect the
        // customer's price group.
        discounted = discounted || f.at(5) != u"0,00"_s;
    }
    QVERIFY(discounted); // the customer's price group shows

    // Every article of the active groups, counted in the server's database.
    {
        // A named read-only connection to the server's own database; the inner block destroys db
        // and q before removeDatabase, which Qt needs to drop the connection without a warning.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"pricefile"_s);
        db.setDatabaseName(m_server.directory() + u"/server.sqlite"_s);
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(u"SELECT BUCH_GR, COUNT(*) FROM ARTIKEL GROUP BY BUCH_GR"_s));
        qsizetype expected = 0;
        while (q.next()) {
            if (active.contains(q.value(0).toString()))
                expected += q.value(1).toLongLong();
        }
        // The data lines must equal the summed article counts of the active groups, and every
        // active group must occur at least once.
        QCOMPARE(lines.size() - 1, expected);
        QCOMPARE(seenGroups.size(), active.size());
    }
    QSqlDatabase::removeDatabase(u"pricefile"_s);

    // The net price of each group's first article is the one the price request gives.
    for (const QStringList& f : std::as_const(firstOfGroup)) {
        const TcpResult price = m_tcp.call(u"110"_s, {u"10000"_s, f.at(0), u"1"_s, u"HEUTE"_s});
        QCOMPARE(price.result, 0);
        QCOMPARE(f.at(6), price.lines.value(2)); // Nettopreis
        QCOMPARE(f.at(4), price.lines.value(1)); // Bruttopreis
    }
}

void TestServerPriceFile::deleteRemovesTheCopy() {
    const QString first = provide();
    QVERIFY(!first.isEmpty());
    // A second copy replaces the first one in the store too.
    QTest::qWait(2);
    // The short wait comes before the second request, whose copy must get a different name.
    const QString second = provide();
    QVERIFY(!second.isEmpty() && second != first);
    // Only the second copy is left in the folder.
    QCOMPARE(filesIn(m_folder).filter(u"DL_"_s), QStringList{second});

    // The replaced first copy is gone, so deleting it fails while the second copy stays.
    QVERIFY(m_tcp.call(u"420"_s, priceFileRequest(u"2"_s, first)).result != 0);
    QVERIFY(QFile::exists(QDir(m_folder).filePath(second)));
    QCOMPARE(m_tcp.call(u"420"_s, priceFileRequest(u"2"_s, second)).result, 0);
    QCOMPARE(filesIn(m_folder).filter(u"DL_"_s), QStringList());
    // Deleting the same copy twice fails the second time.
    QVERIFY(m_tcp.call(u"420"_s, priceFileRequest(u"2"_s, second)).result != 0);
    // A path in the name reaches nothing outside the folder.
    QVERIFY(m_tcp.call(u"420"_s, priceFileRequest(u"2"_s, u"../server.sqlite"_s)).result != 0);
    QVERIFY(QFile::exists(m_server.directory() + u"/server.sqlite"_s));
}

void TestServerPriceFile::clientDownloadsAndUnpacksTheCopy() {
    // The plain-folder setup has nothing to download from, so this test needs the real store.
    if (!WebDavStoreProcess::available())
        QSKIP("nginx is not installed (scripts/setup-deps.sh installs it)");
    // The info reply supplies the root for the download and the size the downloaded bytes must
    // have.
    const TcpResult info = m_tcp.call(u"420"_s, priceFileRequest(u"0"_s));
    const QString copy = provide();
    QVERIFY(!copy.isEmpty());

    // Downloads the copy in its own thread with the store's CA file and waits up to 30 seconds for
    // completed; on timeout it returns an empty array and leaves flag and error untouched,
    // otherwise it copies the signal's flag and message out.
    const auto fetch = [&](int* flag, QString* error) {
        TWebDav_Thread thread(WebDavAccess::withRoot(info.lines.value(0)), copy);
        thread.setCaFile(m_store.caFile());
        QSignalSpy completed(&thread, &TWebDav_Thread::completed);
        thread.start();
        if (!completed.wait(30000))
            return QByteArray();
        *flag = completed.at(0).at(0).toInt();
        *error = completed.at(0).at(1).toString();
        return thread.content();
    };
    // -1 is not Success, so a timed-out download fails the check below.
    int flag = -1;
    QString error;
    const QByteArray zip = fetch(&flag, &error);
    QVERIFY2(flag == TWebDav_Thread::Success, qPrintable(error));
    QCOMPARE(zip.size(), info.lines.at(2).toLongLong());

    QTemporaryDir target;
    // The archive must unpack into exactly one file, PD_10000.csv.
    const ZipUnpacker::Result r = ZipUnpacker::unpack(zip, target.path());
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.count, 1);
    QCOMPARE(r.firstName, u"PD_10000.csv"_s);
    QMap<QByteArray, QByteArray> entries;
    QVERIFY(ZipFixtures::read(zip, &entries));
    // The unpacked bytes must equal the entry the fixture reader takes from the same ZIP.
    QCOMPARE(contentOf(target.filePath(u"PD_10000.csv"_s)), entries.value("PD_10000.csv"));

    // Once deleted, the store no longer has it.
    QCOMPARE(m_tcp.call(u"420"_s, priceFileRequest(u"2"_s, copy)).result, 0);
    // After the delete the fetch returns nothing, with the Error flag and a message naming 404.
    QVERIFY(fetch(&flag, &error).isEmpty());
    QCOMPARE(flag, int(TWebDav_Thread::Error));
    QVERIFY2(error.contains(u"404"_s), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestServerPriceFile)
#include "tst_serverpricefile.moc"
