// The article search of the reference server against the plain scan it
// replaces, on the small demo catalogue: the same hits in the same order on
// both of its ways, after changes to articles, and on a database from before
// the text index. Also: every statement behind the common requests finds its
// rows by an index. The extended search by fields, likewise against a scan.

#include "model/answerlayouts.h"
#include "model/records.h"
#include "readpool.h"
#include "store/articlesearch.h"
#include "store/articlestore.h"
#include "store/fieldsearch.h"
#include "store/recordtable.h"
#include "tst_serverfixture.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

// Tests the article search and the field search of the server store against plain SQL scans and
// query plans. The template is seeded once before all tests; each test function then opens the
// store anew and logs in as the demo customer, and cleanup closes it again.
class TestArticleSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sameHitsAsTheScan_data();
    void sameHitsAsTheScan();
    void manyTextsReadTogether();
    void followsArticleChanges();
    void olderDatabaseGetsItsTextIndex();
    void hitListCarriesTheStockOfAllBranches();
    void commonRequestsUseIndexes();
    void searchesRunBesideTheDispatcher();
    void searchRefusedWithoutAReader_data();
    void searchRefusedWithoutAReader();
    void fieldSearchSameHitsAsTheScan_data();
    void fieldSearchSameHitsAsTheScan();
    void fieldSearchReadsInNumberOrder();

private:
    // The search as a scan of the whole table: what the answer must be.
    QStringList scanned(const QString& text, int limit);
    // Returns the first column of the first row, or an empty string when the statement fails or
    // finds no row.
    QString firstValue(const QString& sql);
    // The extended search as a scan of every article and net entry.
    QStringList fieldsScanned(const QString& text, int fields, bool withBlocked, int limit);

    ServerFixture m_server;
};

void TestArticleSearch::initTestCase() {
    QString error;
    QVERIFY2(m_server.seedTemplate(&error), qPrintable(error));
}

void TestArticleSearch::init() {
    QString error;
    QVERIFY2(m_server.open(&error), qPrintable(error));
    QVERIFY(m_server.loginDemo());
}

void TestArticleSearch::cleanup() {
    m_server.close();
}

QString TestArticleSearch::firstValue(const QString& sql) {
    QSqlQuery q(m_server.store().database());
    return q.exec(sql) && q.next() ? q.value(0).toString() : QString();
}

QStringList TestArticleSearch::scanned(const QString& text, int limit) {
    QString t = text.trimmed().toUpper();
    // The text is trimmed and upper-cased, then LIKE's own characters and the backslash are
    // escaped, so "50%" looks for the literal 50% rather than anything that starts with 50.
    t.replace(u"\\"_s, u"\\\\"_s).replace(u"%"_s, u"\\%"_s).replace(u"_"_s, u"\\_"_s);
    QSqlQuery q(m_server.store().database());
    // NOT INDEXED forces a full table scan, so the reference cannot share an index path with the
    // search under test; number, short number and catalogue number must start with the text, the
    // search text must contain it, and hits come in number order up to the limit.
    q.prepare(u"SELECT NUMMER FROM ARTIKEL NOT INDEXED WHERE NUMMER LIKE ? ESCAPE '\\' OR ARTIKELNR_KURZ "
              u"LIKE ? ESCAPE '\\' OR TECDOCNR LIKE ? ESCAPE '\\' OR SUCHTEXT LIKE ? ESCAPE '\\' "
              u"ORDER BY NUMMER LIMIT ?"_s);
    // Binds the three prefix patterns, then the contains pattern, then the limit, matching the
    // order of the placeholders.
    for (int i = 0; i < 3; ++i)
        q.addBindValue(QString(t + u'%'));
    q.addBindValue(QString(u'%' + t + u'%'));
    q.addBindValue(limit);
    QStringList out;
    // A failing statement gives an empty list, which then differs from any search that found hits.
    if (q.exec()) {
        while (q.next())
            out << q.value(0).toString();
    }
    return out;
}

void TestArticleSearch::sameHitsAsTheScan_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    // The path column is what lastPath must report: in these rows short texts and texts with more
    // hits than the limit take the ordered path, the others the indexed one.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("hits");
    // Texts from the data itself: an article's number, short and catalogue number.
    QTest::newRow("word, fewer hits than asked") << u"Bremsscheibe"_s << 200 << u"indexed"_s << true;
    QTest::newRow("word, more hits than asked") << u"Bremsscheibe"_s << 5 << u"ordered"_s << true;
    QTest::newRow("inside a word, umlaut") << u"DÄMPFER HI"_s << 200 << u"indexed"_s << true;
    QTest::newRow("two words over the vehicle") << u"vorne für VW"_s << 200 << u"indexed"_s << true;
    QTest::newRow("number with blank") << u"OC 47"_s << 200 << u"indexed"_s << true;
    QTest::newRow("short number without blank") << u"OC47"_s << 200 << u"indexed"_s << true;
    // Rows of the form @column:length take their text from the data at run time, keeping only that
    // many leading characters.
    QTest::newRow("number prefix, common") << u"@number:3"_s << 3 << u"ordered"_s << true;
    QTest::newRow("number prefix, rare") << u"@number:9"_s << 200 << u"indexed"_s << true;
    QTest::newRow("short number") << u"@short:7"_s << 200 << u"indexed"_s << true;
    QTest::newRow("catalogue number with blanks") << u"@tecdoc:9"_s << 200 << u"indexed"_s << true;
    QTest::newRow("two characters") << u"VW"_s << 200 << u"ordered"_s << true;
    QTest::newRow("one digit") << u"1"_s << 200 << u"ordered"_s << true;
    QTest::newRow("nothing like it") << u"QQXQQX"_s << 200 << u"indexed"_s << false;
    // These texts contain LIKE wildcards, quotes or a backslash and must match literally, so they
    // find nothing here.
    QTest::newRow("percent is a character") << u"50%"_s << 200 << u"indexed"_s << false;
    QTest::newRow("underscore is a character") << u"A_B"_s << 200 << u"indexed"_s << false;
    QTest::newRow("quote and backslash") << u"\"\\x\""_s << 200 << u"indexed"_s << false;
    // An empty path skips the path check, because a blank text runs no search.
    QTest::newRow("blanks only: no search") << u"   "_s << 200 << QString() << false;
}

void TestArticleSearch::sameHitsAsTheScan() {
    QFETCH(QString, text);
    QFETCH(int, limit);
    if (text.startsWith(u'@')) {
        // For "@number:3" the column is "number" and the length 3; the text becomes the first
        // three characters of the chosen value, lower-cased so that the search has to ignore case.
        const QString column = text.section(u':', 0, 0).mid(1);
        const int length = text.section(u':', 1).toInt();
        const QString sql =
            column == u"number"_s  ? u"SELECT NUMMER FROM ARTIKEL WHERE NUMMER GLOB '[A-Z]*' "_s
            : column == u"short"_s ? u"SELECT ARTIKELNR_KURZ FROM ARTIKEL WHERE 1 "_s
                                   : u"SELECT TECDOCNR FROM ARTIKEL WHERE TECDOCNR LIKE '% %' "_s;
        // ORDER BY ROW_ID DESC picks the row with the highest ROW_ID among the matches.
        text = firstValue(sql + u"ORDER BY ROW_ID DESC LIMIT 1"_s).left(length).toLower();
        QVERIFY(!text.isEmpty());
    }
    ArticleSearch search(m_server.store().database());
    const TArtikelShortInfoArray found = search.find<TArtikelShortInfo>(text, limit);
    QStringList numbers;
    for (const TArtikelShortInfo& a : found)
        numbers << a.NUMMER;
    QFETCH(bool, hits);
    // A blank text must give no hits; scanned would turn it into the patterns '%' and '%%' and
    // return every row up to the limit.
    if (text.trimmed().isEmpty())
        QVERIFY(numbers.isEmpty());
    else
        QCOMPARE(numbers, scanned(text, limit));
    // Besides matching the scan, the hits column requires a real hit or a real miss, so a test
    // text that finds nothing on both sides cannot pass unnoticed.
    QCOMPARE(!numbers.isEmpty(), hits);
    QFETCH(QString, path);
    if (!path.isEmpty())
        QCOMPARE(search.lastPath(), path);
}

void TestArticleSearch::manyTextsReadTogether() {
    // Texts whose hits overlap, a text without hits, a common one that is cut.
    const QStringList texts{u"Bremsscheibe"_s, u"scheibe vorne"_s, u"QQXQQX"_s, u"OC47"_s, u"für"_s};
    ArticleSearch search(m_server.store().database());
    // findEach answers every text in one call; each list must still equal a separate scan of its
    // own text, so overlapping texts must not mix their hits, and the common one is cut at 20.
    const QList<TArtikelShortInfoArray> together = search.findEach<TArtikelShortInfo>(texts, 20);
    QCOMPARE(together.size(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QStringList numbers;
        for (const TArtikelShortInfo& a : together.at(i))
            numbers << a.NUMMER;
        QCOMPARE(numbers, scanned(texts.at(i), 20));
    }
}

// The same ArticleSearch object must follow plain SQL inserts, updates and deletes on ARTIKEL
// without reopening: after the update the old word no longer hits and the new one does.
void TestArticleSearch::followsArticleChanges() {
    QSqlDatabase db = m_server.store().database();
    QSqlQuery q(db);
    QVERIFY(q.exec(u"INSERT INTO ARTIKEL (NUMMER, ARTIKELNR_KURZ, SUCHTEXT) VALUES ('ZZ 1', 'ZZ1', "
                   u"'SONDERTEIL KLAPPERSCHLANGE')"_s));
    ArticleSearch search(db);
    QCOMPARE(search.find<TArtikelInfo>(u"klapperschlange"_s, 200).value(0).NUMMER, u"ZZ 1"_s);
    QVERIFY(q.exec(u"UPDATE ARTIKEL SET SUCHTEXT = 'SONDERTEIL BLINDSCHLEICHE' WHERE NUMMER = 'ZZ 1'"_s));
    QVERIFY(search.find<TArtikelInfo>(u"klapperschlange"_s, 200).isEmpty());
    QCOMPARE(search.find<TArtikelInfo>(u"schleiche"_s, 200).value(0).NUMMER, u"ZZ 1"_s);
    QVERIFY(q.exec(u"DELETE FROM ARTIKEL WHERE NUMMER = 'ZZ 1'"_s));
    QVERIFY(search.find<TArtikelInfo>(u"schleiche"_s, 200).isEmpty());
}

void TestArticleSearch::olderDatabaseGetsItsTextIndex() {
    {
        QSqlQuery q(m_server.store().database());
        // Dropping the three triggers and the ARTIKEL_TEXT table imitates a database from before
        // the text index; after reopening, the search must again report the indexed path.
        for (const QString& drop : {u"DROP TRIGGER ARTIKEL_TEXT_EIN"_s, u"DROP TRIGGER ARTIKEL_TEXT_AUS"_s,
                                    u"DROP TRIGGER ARTIKEL_TEXT_NEU"_s, u"DROP TABLE ARTIKEL_TEXT"_s})
            QVERIFY2(q.exec(drop), qPrintable(drop));
    }
    QString error;
    QVERIFY2(m_server.reopen(&error), qPrintable(error));
    ArticleSearch search(m_server.store().database());
    // The count check and the non-empty check together rule out a text index that was recreated
    // but left empty.
    QCOMPARE(search.find<TArtikelInfo>(u"Lambdasonde"_s, 200).size(), scanned(u"Lambdasonde"_s, 200).size());
    QCOMPARE(search.lastPath(), u"indexed"_s);
    QVERIFY(!search.find<TArtikelInfo>(u"Lambdasonde"_s, 200).isEmpty());
}

void TestArticleSearch::hitListCarriesTheStockOfAllBranches() {
    // Request 134 with a search text and an empty second line must succeed and return more than
    // three hits.
    const ServerReply r = m_server.tcp(u"134"_s, {u"Luftfilter"_s, QString()});
    QCOMPARE(r.status, 0);
    TArtikelLongInfoArray hits;
    QVERIFY(RecordCodec::decodeCounted(r.lines, 0, 23, hits));
    QVERIFY(hits.size() > 3);
    const ArticleStore articles(m_server.store().database());
    for (const TArtikelLongInfo& h : hits) {
        int total = 0;
        // VERFUEGBAR must equal the stock summed over all branches, with negative stock counted as
        // zero: branches with 5, -2 and 3 give 8.
        for (const ArticleStore::Stock& s : articles.stock(h.NUMMER))
            total += std::max(0, s.verfuegbar);
        QCOMPARE(h.VERFUEGBAR, QString::number(total));
    }
}

namespace {

// The list the trace callback appends to; null outside a traced section, so that the callback then
// records nothing.
QStringList* traced = nullptr;

// Callback for SQLITE_TRACE_STMT: the last argument is the statement's SQL text, and texts
// starting with "--" are skipped because SQLite reports trigger programs that way; bound values
// are expanded into the text so the statement can be planned again later.
int traceStatement(unsigned, void*, void* statement, void* sql) {
    if (traced && !QByteArray(static_cast<const char*>(sql)).startsWith("--")) {
        // The expanded text is allocated by SQLite and has to be released with sqlite3_free once
        // it has been copied.
        char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        traced->append(QString::fromUtf8(expanded));
        sqlite3_free(expanded);
    }
    return 0;
}

} // namespace

void TestArticleSearch::commonRequestsUseIndexes() {
    QSqlDatabase db = m_server.store().database();
    // The Qt SQLite driver hands out its connection as a QVariant that holds a sqlite3*; the type
    // name check guards the cast on the next line.
    const QVariant handle = db.driver()->handle();
    QCOMPARE(handle.typeName(), "sqlite3*");
    sqlite3* sqlite = *static_cast<sqlite3* const*>(handle.constData());
    // The article with ROW_ID 7 supplies a real number and EAN, and the invoice of customer 10000
    // a real document number, so the requests reach existing rows.
    const QString nummer = firstValue(u"SELECT NUMMER FROM ARTIKEL WHERE ROW_ID = 7"_s);
    const QString ean = firstValue(u"SELECT EAN FROM ARTIKEL WHERE ROW_ID = 7"_s);
    const QString beleg = firstValue(u"SELECT NUMMER FROM DEBITORRECHNUNGSKOPF WHERE KUNDENNR = '10000'"_s);
    QVERIFY(!beleg.isEmpty());

    QStringList statements;
    traced = &statements;
    // Records every statement the requests run, until tracing is switched off after the loop.
    sqlite3_trace_v2(sqlite, SQLITE_TRACE_STMT, traceStatement, nullptr);
    const QList<std::pair<QString, QStringList>> requests{
        {u"104"_s, {u"0"_s, u"10000"_s, u"DEMO"_s, u"demo"_s}},
        {u"131"_s, {u"OC 47"_s}},
        {u"131"_s, {u"Bremsscheibe"_s}},
        {u"131"_s, {u"VW"_s}},
        {u"134"_s, {nummer, QString()}},
        {u"137"_s, QStringList(5, u"0"_s) + QStringList(5, QString()) + QStringList{nummer, u"OC 47"_s}},
        {u"501"_s, {u"0"_s, ean, u"0"_s}},
        {u"130"_s, {u"0"_s, nummer, QString(), u"0"_s, QString()}},
        {u"130"_s, {u"1"_s, nummer, u"BOS"_s, u"0"_s, QString()}},
        {u"135"_s, {nummer, u"1"_s}},
        {u"121"_s, {QString(), QString(), u"F03"_s, u"0"_s, u"1"_s, nummer, u"0"_s, QString()}},
        {u"110"_s, {u"10000"_s, nummer, u"1"_s, u"HEUTE"_s}},
        {u"153"_s, {QString(), u"0"_s, u"10000"_s, u"0"_s}},
        {u"154"_s, {QString(), u"0"_s, u"0"_s, u"10000"_s, QString(), u"1"_s}},
        {u"200"_s, {u"0"_s, QString(), QString(), u"10000"_s, QString(), QString(), QString(), QString()}},
        {u"200"_s, {u"0"_s, beleg, QString(), u"10000"_s, QString(), QString(), QString(), QString()}},
        {u"203"_s,
         {QString(), u"0"_s, u"0"_s, beleg, u"10000"_s, QString(), QString(), QString(), QString(), u"0"_s}},
        {u"184"_s, {u"0"_s, u"0"_s, u"10000"_s, u"0"_s}},
    };
    // A non-negative status is enough here: the test is about which statements run, not about
    // their answers.
    for (const auto& [code, lines] : requests)
        QVERIFY2(m_server.tcp(code, lines).status >= 0, qPrintable(code));
    sqlite3_trace_v2(sqlite, 0, nullptr, nullptr);
    traced = nullptr;
    // More statements than requests shows that the trace actually recorded something.
    QVERIFY(statements.size() > requests.size());

    // Tables that stay small whatever the catalogue and the customers.
    const QSet<QString> small{u"FILIALE"_s,   u"f"_s,          u"EINSPEISER"_s,  u"LIEFERUNG"_s,
                              u"LIEFERART"_s, u"CONFIG"_s,     u"BESTELLZEIT"_s, u"ZUSTELLZEIT"_s,
                              u"TEXTE"_s,     u"WARENGRUPPE"_s};
    // Matches a full scan and captures the table name; the second group marks a scan of the
    // covering index ARTIKEL_SUCHE, which is accepted.
    static const QRegularExpression scan(u"^SCAN (\\w+)( USING COVERING INDEX ARTIKEL_SUCHE)?"_s);
    QSqlQuery plan(db);
    // Each distinct statement is planned once, with its values expanded; column 3 of EXPLAIN QUERY
    // PLAN holds the detail text.
    for (const QString& sql : QSet<QString>(statements.begin(), statements.end())) {
        // The text index's own statements on its shadow tables are SQLite's affair.
        if (!sql.startsWith(u"SELECT"_s, Qt::CaseInsensitive) || sql.contains(u"'main'."_s))
            continue;
        QVERIFY2(plan.exec(u"EXPLAIN QUERY PLAN "_s + sql), qPrintable(sql));
        while (plan.next()) {
            const QString detail = plan.value(3).toString();
            const QRegularExpressionMatch m = scan.match(detail);
            // Only a SCAN of a table that is not in the small set, not virtual and not done
            // through ARTIKEL_SUCHE fails the test; SEARCH rows never match the pattern.
            if (!m.hasMatch() || small.contains(m.captured(1)) || detail.contains(u"VIRTUAL TABLE"_s) ||
                m.hasCaptured(2))
                continue;
            QFAIL(qPrintable(detail + u" in "_s + sql.left(300)));
        }
    }
}

namespace {

// An answer that comes through Dispatcher::handleAsync, now or later. Shared,
// so that a late answer never writes into a finished test.
struct Pending {
    // Set by the callback; the test polls it with QTRY_VERIFY or checks it right after the call.
    bool answered = false;
    ServerReply reply;
};

// The callback may run inside handleAsync or later from the event loop; the lambda holds its own
// reference to the Pending object, so the object outlives the test's pointer.
std::shared_ptr<Pending> ask(Dispatcher& dispatcher, const ServerRequest& request) {
    auto pending = std::make_shared<Pending>();
    dispatcher.handleAsync(request, [pending](const ServerReply& r) {
        pending->reply = r;
        pending->answered = true;
    });
    return pending;
}

} // namespace

void TestArticleSearch::searchesRunBesideTheDispatcher() {
    Dispatcher& dispatcher = m_server.dispatcher();
    ReadPool* pool = dispatcher.readers();
    QVERIFY(pool);
    const int threads = pool->threads();
    // At least two readers are needed: all but one are held first, and the last one later.
    QVERIFY(threads >= 2);
    // Readers held by the test: a search may wait for them, nothing else may.
    QSemaphore started;
    QSemaphore gate;
    // Releases the gate for every thread when the test ends, even after a failed check, so that
    // the held tasks return to the pool.
    const auto release = qScopeGuard([&] { gate.release(threads); });
    // Queues count tasks that each signal started and then block on the gate; the result is true
    // only if all of them started within ten seconds, so they really occupy readers.
    const auto hold = [&](int count) {
        for (int i = 0; i < count; ++i) {
            pool->run([&](ServerStore*) {
                started.release();
                gate.acquire();
            });
        }
        return started.tryAcquire(count, 10000);
    };
    QVERIFY(hold(threads - 1));

    // The one free reader answers as the dispatcher itself would.
    const ServerRequest search = ServerFixture::tcpRequest(u"131"_s, {u"OC 47"_s});
    // The synchronous answer is the reference for the asynchronous one.
    const ServerReply expected = dispatcher.handle(search);
    QVERIFY(expected.lines.size() > 1);
    std::shared_ptr<Pending> p = ask(dispatcher, search);
    QTRY_VERIFY(p->answered);
    QCOMPARE(p->reply.status, 0);
    QCOMPARE(p->reply.lines, expected.lines);

    // A reader sees what was committed after its first read.
    QSqlQuery q(m_server.store().database());
    QVERIFY(q.exec(u"INSERT INTO ARTIKEL (NUMMER, ARTIKELNR_KURZ, SUCHTEXT) VALUES ('ZZ 1', 'ZZ1', "
                   u"'SONDERTEIL KLAPPERSCHLANGE')"_s));
    // This time the request goes over SOAP; the insert above was committed after the reader's
    // earlier read, and the reader must still find the new article.
    p = ask(dispatcher, ServerFixture::soapRequest(u"131"_s, {u"klapperschlange"_s}));
    QTRY_VERIFY(p->answered);
    QCOMPARE(p->reply.status, 0);
    QVERIFY2(p->reply.lines.join(u'|').contains(u"ZZ 1"_s), qPrintable(p->reply.lines.join(u'|')));

    // Every reader busy: the search waits, the dispatcher goes on.
    QVERIFY(hold(1));
    p = ask(dispatcher, ServerFixture::tcpRequest(u"137"_s, QStringList(5, u"0"_s) + QStringList(5, QString())
                                                                << u"OC 47"_s));
    // One round of the event loop must not be enough to answer a search while no reader is free.
    QCoreApplication::processEvents();
    QVERIFY(!p->answered);
    // Request 994 is answered inside handleAsync itself, while every reader is still held.
    const std::shared_ptr<Pending> time = ask(dispatcher, ServerFixture::tcpRequest(u"994"_s, {}));
    QVERIFY(time->answered);
    QCOMPARE(time->reply.status, 0);
    // Freeing one reader lets the waiting search run.
    gate.release();
    QTRY_VERIFY(p->answered);
    QCOMPARE(p->reply.status, 0);
    QVERIFY2(p->reply.lines.join(u'|').contains(u"OC 47"_s), qPrintable(p->reply.lines.join(u'|')));
}

void TestArticleSearch::searchRefusedWithoutAReader_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("soap");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QString>("session");
    // The session c2 names a TCP connection that has not logged in.
    QTest::newRow("tcp, connection not logged in") << u"131"_s << false << QStringList() << u"c2"_s;
    QTest::newRow("soap, wrong password")
        << u"134"_s << true << QStringList{u"10000"_s, u"DEMO"_s, u"falsch"_s, u"0"_s} << QString();
    QTest::newRow("soap, no login header") << u"137"_s << true << QStringList() << QString();
}

void TestArticleSearch::searchRefusedWithoutAReader() {
    QFETCH(QString, code);
    QFETCH(bool, soap);
    QFETCH(QStringList, header);
    QFETCH(QString, session);
    const QStringList parameters{u"OC 47"_s};
    const ServerRequest request = soap ? ServerFixture::soapRequest(code, parameters, header)
                                       : ServerFixture::tcpRequest(code, parameters, session);
    // Refused on the dispatcher's thread, before any reader reads a row.
    const std::shared_ptr<Pending> p = ask(m_server.dispatcher(), request);
    // Answered inside handleAsync with status 60 and no lines.
    QVERIFY(p->answered);
    QCOMPARE(p->reply.status, 60);
    QVERIFY(p->reply.lines.isEmpty());
}

QStringList TestArticleSearch::fieldsScanned(const QString& text, int fields, bool withBlocked, int limit) {
    // In the reference for the extended search '*' is the only wildcard and the whole value must
    // match, ignoring case: "*47*" becomes .*47.* anchored at both ends, and "OC 4*" matches
    // values that start with OC 4.
    QStringList parts = text.trimmed().split(u'*');
    for (QString& part : parts)
        part = QRegularExpression::escape(part);
    const QRegularExpression re(QRegularExpression::anchoredPattern(parts.join(u".*"_s)),
                                QRegularExpression::CaseInsensitiveOption);
    // Each flag bit in fields selects one column; the Dvse flag selects no column in this scan.
    const QList<std::pair<int, QString>> columns{{FieldSearch::TecDoc, u"TECDOCNR"_s},
                                                 {FieldSearch::Bezeichnung, u"BEZEICHNUNG"_s},
                                                 {FieldSearch::Bezeichnung2, u"BEZEICHNUNG2"_s},
                                                 {FieldSearch::LiefArtikel, u"LIEF_ARTIKELNR"_s},
                                                 {FieldSearch::NummerKurz, u"ARTIKELNR_KURZ"_s},
                                                 {FieldSearch::KurzBezeichnung, u"KURZBEZEICHNUNG"_s},
                                                 {FieldSearch::Nummer, u"NUMMER"_s}};
    QSet<QString> networkHits;
    QSqlQuery q(m_server.store().database());
    // An article whose net number matches counts as a hit whatever its own fields hold.
    if ((fields & FieldSearch::Network) && q.exec(u"SELECT ARTIKELNR, NETZARTIKELNR FROM ARTIKELNETZ"_s)) {
        while (q.next()) {
            if (re.match(q.value(1).toString()).hasMatch())
                networkHits.insert(q.value(0).toString());
        }
    }
    QStringList out;
    if (!q.exec(u"SELECT NUMMER, GESPERRT, TECDOCNR, BEZEICHNUNG, BEZEICHNUNG2, LIEF_ARTIKELNR, "
                u"ARTIKELNR_KURZ, KURZBEZEICHNUNG FROM ARTIKEL ORDER BY NUMMER"_s))
        return {u"<scan failed>"_s};
    // Articles are read in number order and the loop stops after limit hits, so the cut falls
    // where the search has to cut; blocked articles (GESPERRT = 1) are skipped unless withBlocked
    // is set.
    while (q.next() && out.size() < limit) {
        if (!withBlocked && q.value(1).toString() == u"1")
            continue;
        bool hit = networkHits.contains(q.value(0).toString());
        for (const auto& [field, column] : columns) {
            if ((fields & field) && re.match(q.record().value(column).toString()).hasMatch())
                hit = true;
        }
        if (hit)
            out << q.value(0).toString();
    }
    return out;
}

void TestArticleSearch::fieldSearchSameHitsAsTheScan_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fields");
    QTest::addColumn<bool>("withBlocked");
    QTest::addColumn<int>("limit");
    const int numbers = FieldSearch::Nummer | FieldSearch::NummerKurz | FieldSearch::TecDoc;
    const int texts = FieldSearch::Bezeichnung | FieldSearch::Bezeichnung2;
    const int standard = numbers | texts | FieldSearch::Network | FieldSearch::Dvse |
                         FieldSearch::LiefArtikel | FieldSearch::KurzBezeichnung;
    // Numbers: a start that is rare, one that is common, none.
    QTest::newRow("number start, rare") << u"OC 4*"_s << numbers << true << 200;
    QTest::newRow("number start, common") << u"F*"_s << numbers << true << 7;
    QTest::newRow("start common in other columns") << u"1*"_s << numbers << true << 5;
    // A limit of one with blocked articles excluded checks that a blocked match does not use up
    // the limit.
    QTest::newRow("blocked first, limit one") << u"TL 3*"_s << numbers << false << 1;
    QTest::newRow("number inside") << u"*47*"_s << numbers << false << 200;
    QTest::newRow("number inside, cut") << u"*47*"_s << numbers << true << 3;
    QTest::newRow("catalogue number with blanks") << u"*1 2*"_s << int(FieldSearch::TecDoc) << true << 50;
    // Descriptions: a rare part, a common part the limit cuts, a part too short for trigrams.
    QTest::newRow("description, rare") << u"*LAMBDA*"_s << texts << true << 200;
    QTest::newRow("description, common") << u"*FÜR*"_s << texts << true << 9;
    QTest::newRow("description, common, many")
        << u"*BREMS*"_s << int(FieldSearch::Bezeichnung) << false << 200;
    QTest::newRow("second description only") << u"*GOLF*"_s << int(FieldSearch::Bezeichnung2) << true << 200;
    QTest::newRow("short parts") << u"*L*F*"_s << texts << true << 30;
    QTest::newRow("anchored at the end") << u"*VORNE"_s << int(FieldSearch::Bezeichnung) << true << 200;
    QTest::newRow("umlaut in another case") << u"*ölfilter*"_s << texts << true << 200;
    // Fields without index and the network.
    QTest::newRow("supplier number") << u"*2 3*"_s << int(FieldSearch::LiefArtikel) << true << 20;
    QTest::newRow("short description") << u"STO*"_s << int(FieldSearch::KurzBezeichnung) << true << 200;
    QTest::newRow("network") << u"*1*"_s << int(FieldSearch::Network) << true << 40;
    QTest::newRow("network of a blocked article") << u"TL 300*"_s << int(FieldSearch::Network) << true << 40;
    QTest::newRow("all options") << u"*OC47*"_s << standard << false << 200;
    QTest::newRow("all options, common") << u"*E*"_s << standard << true << 25;
}

void TestArticleSearch::fieldSearchSameHitsAsTheScan() {
    QFETCH(QString, text);
    QFETCH(int, fields);
    QFETCH(bool, withBlocked);
    QFETCH(int, limit);
    QStringList numbers;
    for (const TArtikelListe& a :
         FieldSearch(m_server.store().database()).find(text, fields, withBlocked, limit))
        numbers << a.ARTIKELNR;
    const QStringList expected = fieldsScanned(text, fields, withBlocked, limit);
    QCOMPARE(numbers, expected);
    // Every row must find something, so two agreeing empty lists cannot pass.
    QVERIFY(!numbers.isEmpty());
}

void TestArticleSearch::fieldSearchReadsInNumberOrder() {
    // Every way of the search runs on indexes, or walks an index in number
    // order (and so stops at the limit), or passes the table once keeping no
    // more rows than asked for. None reads and sorts every row.
    QSqlDatabase db = m_server.store().database();
    // The same handle cast as in commonRequestsUseIndexes, here without the type check.
    sqlite3* sqlite = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
    const QStringList texts{u"OC 4*"_s, u"F*"_s, u"*OC47*"_s, u"*LAMBDA*"_s, u"*FÜR*"_s, u"*L*F*"_s};
    const QList<int> limits{5, 200};
    QHash<QString, int> limitOf;
    FieldSearch search(db);
    for (int limit : limits) {
        QStringList statements;
        traced = &statements;
        sqlite3_trace_v2(sqlite, SQLITE_TRACE_STMT, traceStatement, nullptr);
        for (const QString& text : texts)
            search.find(text, 0x1ff, limit == 5, limit);
        sqlite3_trace_v2(sqlite, 0, nullptr, nullptr);
        traced = nullptr;
        // Texts carry their expanded LIMIT and so usually differ between the rounds; a text seen
        // in both rounds keeps the later limit, 200.
        for (const QString& sql : std::as_const(statements))
            limitOf.insert(sql, limit);
    }
    // Plan rows that search by index, scan json_each or the text index's virtual table, walk
    // ARTIKEL_SUCHE, ARTIKEL_NUMMER or ARTIKELNETZ_NR, or list a subquery are accepted without
    // further checks.
    static const QRegularExpression indexed(
        u"^(SEARCH|SCAN json_each|SCAN ARTIKEL_TEXT VIRTUAL|SCAN ARTIKEL USING (COVERING )?INDEX "
        u"ARTIKEL_(SUCHE|NUMMER)\\b|SCAN ARTIKELNETZ USING INDEX ARTIKELNETZ_NR\\b|LIST SUBQUERY)"_s);
    // Any other row must be a plain pass over ARTIKEL or ARTIKELNETZ or a temporary sort; its
    // statement then needs a LIMIT from 1 up to the round's limit, and a statement with no LIMIT
    // reads as 0 and fails, as does LIMIT -1.
    static const QRegularExpression pass(
        u"^(SCAN ARTIKEL|SCAN ARTIKELNETZ|USE TEMP B-TREE FOR (ORDER|GROUP) BY)$"_s);
    static const QRegularExpression limitClause(u" LIMIT (-?\\d+)$"_s);
    QSqlQuery plan(db);
    int passes = 0;
    for (auto it = limitOf.cbegin(); it != limitOf.cend(); ++it) {
        const QString& sql = it.key();
        if (!sql.startsWith(u"SELECT"_s, Qt::CaseInsensitive) || sql.contains(u"'main'."_s))
            continue;
        QVERIFY2(plan.exec(u"EXPLAIN QUERY PLAN "_s + sql), qPrintable(sql));
        while (plan.next()) {
            const QString detail = plan.value(3).toString();
            if (indexed.match(detail).hasMatch())
                continue;
            QVERIFY2(pass.match(detail).hasMatch(), qPrintable(detail + u" in "_s + sql.left(300)));
            const int rows = limitClause.match(sql).captured(1).toInt();
            QVERIFY2(rows > 0 && rows <= it.value(), qPrintable(detail + u" in "_s + sql.left(300)));
            ++passes;
        }
    }
    // At least one bounded pass must have occurred, so the checks on passes were actually
    // exercised.
    QVERIFY(passes > 0);
}

QTEST_GUILESS_MAIN(TestArticleSearch)
#include "tst_articlesearch.moc"
