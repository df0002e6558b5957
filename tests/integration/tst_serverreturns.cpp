/*
 * Exercises the server's return handling against a seeded fixture: which delivered units a
 * customer may return (request 141) and what booking return lines with request 164 does to the
 * tables. Each test starts from a freshly opened server with the demo login and customer 10001
 * logged in on session "c2". It finds the article through a search for "Luftfilter" and replaces
 * that article's rows in RUECKSENDEARTIKEL with 3 units for 10000 (note LS900001) and 2 for 10001
 * (note LS900002). Tests add draft lines with 165, book with 164, and check the result through 141
 * replies, the draft from 160 and SQL counts on the store.
 */
#include "support/fakes.h"
#include "tst_serverfixture.h"

#include "model/answerlayouts.h"
#include "model/documentrecords.h"
#include "model/formatde.h"
#include "model/recordlayout.h"
#include "model/vkklanswers.h"
#include "model/vkklrequests.h"
#include "platform/logger.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// Returnable units (141) and return lines booked by 164: per customer, each
// delivered unit once.
class TestServerReturns : public QObject {
    Q_OBJECT
private slots:
    // Seeds the template once for the whole run; each test then opens its own server from it in
    // init().
    void initTestCase();
    void init();
    void cleanup();
    void unitsOfTheCustomer_data();
    void unitsOfTheCustomer();
    void returnIsBookedOnceAndNoMore();
    void articleWithoutFreeUnitIsRefused();
    void twoCustomersNeverShareUnits();

private:
    // A line of the draft order of the session's customer; its id, empty when refused.
    QString returnLine(const QString& session, const QString& user, const QString& kdnr, const QString& note,
                       const QString& menge);
    // Returns an empty list both when the server refuses and when it has no units, so callers
    // cannot tell these apart.
    TRuecksendeArtikelKurzArray units(const QString& session, const QString& kdnr, const QString& article);
    void addUnits(const QString& kdnr, const QString& note, const QString& invoice, int count);
    // Runs a single-value query and yields -1 when it fails or returns no row, so a broken query
    // cannot pass as a count of 0.
    int count(const QString& sql);

    // Member order matters: members are built in declaration order, so m_clock must precede
    // m_logger, and m_logger, m_ending and m_context must precede m_env.
    ServerFixture m_server;
    ManualClock m_clock;
    Logger m_logger{m_clock};
    RecordingEnding m_ending;
    ModelContext m_context;
    // Answer readers take this environment, so 165, 163 and 160 replies are decoded with the
    // test's logger and ending.
    VkklEnvironment m_env{m_logger, m_ending, m_context};
    // Number of the first article the "Luftfilter" search returns, set anew in every init().
    QString m_article;
};

void TestServerReturns::initTestCase() {
    m_logger.setWriteLogFile(false);
    QString error;
    QVERIFY2(m_server.seedTemplate(&error), qPrintable(error));
}

void TestServerReturns::init() {
    QString error;
    QVERIFY2(m_server.open(&error), qPrintable(error));
    QVERIFY(m_server.loginDemo());
    // Logs customer 10001 in as JÜRGEN on session "c2"; tests then address that customer only
    // through "c2".
    QCOMPARE(m_server.tcp(u"104"_s, {u"0"_s, u"10001"_s, u"JÜRGEN"_s, u"Grüße€1"_s}, u"c2"_s).status, 0);
    TArtikelShortInfoArray hits;
    // Reads a counted list whose records span 16 lines each; a hit is required, because every test
    // works on this article.
    RecordCodec::decodeCounted(m_server.tcp(u"131"_s, {u"Luftfilter"_s}).lines, 0, 16, hits);
    QVERIFY(!hits.isEmpty());
    m_article = hits.first().NUMMER;
    // The article's units are only those each test gives.
    QSqlQuery q(m_server.store().database());
    // Clears existing units of the article so that the counts below are exactly the ones added
    // here.
    q.prepare(u"DELETE FROM RUECKSENDEARTIKEL WHERE ARTIKELNR = ?"_s);
    q.addBindValue(m_article);
    QVERIFY(q.exec());
    // Customer 10000 gets 3 units and 10001 gets 2; the expected sizes in every test come from
    // these counts.
    addUnits(u"10000"_s, u"LS900001"_s, u"RG900001"_s, 3);
    addUnits(u"10001"_s, u"LS900002"_s, u"RG900002"_s, 2);
}

void TestServerReturns::cleanup() {
    m_server.close();
}

void TestServerReturns::addUnits(const QString& kdnr, const QString& note, const QString& invoice, int n) {
    QSqlQuery q(m_server.store().database());
    // Every unit gets the same fixed date and status '0'; unitsOfTheCustomer checks that date in
    // the 141 reply.
    q.prepare(
        u"INSERT INTO RUECKSENDEARTIKEL (KDNR, KUNDENNR, DEBITORNR, ARTIKELNR, LIEFERUNGSNR, RECHNUNGSNR, "
        "DATUM, STATUS) VALUES (?, ?, ?, ?, ?, ?, '01.12.2026', '0')"_s);
    for (int k = 0; k < n; ++k) {
        // Binds in placeholder order; KDNR, KUNDENNR and DEBITORNR all receive the customer
        // number.
        for (const QString& v : {kdnr, kdnr, kdnr, m_article, note, invoice})
            q.addBindValue(v);
        QVERIFY(q.exec());
    }
}

int TestServerReturns::count(const QString& sql) {
    QSqlQuery q(m_server.store().database());
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

TRuecksendeArtikelKurzArray TestServerReturns::units(const QString& session, const QString& kdnr,
                                                     const QString& article) {
    // Only the customer number and the article pattern vary; the other three fields are the same
    // in every 141 request of these tests.
    const ServerReply r = m_server.tcp(u"141"_s, {QString(), u"1"_s, kdnr, u"0"_s, article}, session);
    TRuecksendeArtikelKurzArray out;
    // Each unit takes 7 reply lines after the count line, as unitsOfTheCustomer checks against the
    // raw reply.
    if (r.status != 0 || !RecordCodec::decodeCounted(r.lines, 0, 7, out))
        return {};
    return out;
}

QString TestServerReturns::returnLine(const QString& session, const QString& user, const QString& kdnr,
                                      const QString& note, const QString& menge) {
    LineValues v;
    v.set(LineValues::Client, u"TEST"_s);
    v.set(LineValues::ART, u"10"_s);
    v.set(LineValues::ARTIKELNR, m_article);
    v.set(LineValues::MENGE, menge);
    v.set(LineValues::LIEFERSCHEINNR, note);
    const ServerReply r = m_server.tcp(u"165"_s, VkklRequests::insert165(user, kdnr, v), session);
    const VkklAnswer a = VkklAnswers::readInsert165(r.lines, m_env);
    // An id is returned only when both the transport status and the answer code are 0.
    return r.status == 0 && a.code == 0 ? a.vkklId : QString();
}

void TestServerReturns::unitsOfTheCustomer_data() {
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("kdnr");
    QTest::addColumn<QString>("article"); // "*" is the test's article
    QTest::addColumn<int>("expected");    // -1: refused
    QTest::addColumn<QString>("note");
    QTest::newRow("article") << u"c1"_s << u"10000"_s << u"*"_s << 3 << u"LS900001"_s;
    // A pattern wrapped in % matches the same 3 units as the exact article number.
    QTest::newRow("pattern") << u"c1"_s << u"10000"_s << u"%*%"_s << 3 << u"LS900001"_s;
    QTest::newRow("second customer") << u"c2"_s << u"10001"_s << u"*"_s << 2 << u"LS900002"_s;
    // Session "c2" belongs to 10001, so asking it for 10000's units must fail.
    QTest::newRow("another customer's number") << u"c2"_s << u"10000"_s << u"*"_s << -1 << QString();
    // An unknown article is not refused: the reply holds only the count line.
    QTest::newRow("unknown article") << u"c1"_s << u"10000"_s << u"GIBTESNICHT"_s << 0 << QString();
}

void TestServerReturns::unitsOfTheCustomer() {
    QFETCH(QString, session);
    QFETCH(QString, kdnr);
    QFETCH(QString, article);
    QFETCH(int, expected);
    QFETCH(QString, note);
    // Substitutes the looked-up article, so "%*%" becomes "%" + article + "%".
    article.replace(u'*', m_article);
    const ServerReply r = m_server.tcp(u"141"_s, {QString(), u"1"_s, kdnr, u"0"_s, article}, session);
    if (expected < 0) {
        QVERIFY(r.status != 0);
        return;
    }
    QCOMPARE(r.status, 0);
    // One count line plus 7 per unit: for 3 units that is 1 + 21 = 22 lines; for the unknown
    // article it is 1.
    QCOMPARE(r.lines.size(), 1 + 7 * expected);
    const TRuecksendeArtikelKurzArray list = units(session, kdnr, article);
    for (const TRuecksendeArtikelKurz& u : list) {
        QCOMPARE(u.KUNDENNR, kdnr);
        QCOMPARE(u.ARTIKELNR, m_article);
        QCOMPARE(u.LIEFERUNGSNR, note);
        QCOMPARE(u.DATUM, u"01.12.2026"_s);
    }
}

void TestServerReturns::returnIsBookedOnceAndNoMore() {
    QVERIFY(!returnLine(u"c1"_s, u"DEMO"_s, u"10000"_s, u"LS900001"_s, u"2"_s).isEmpty());
    QCOMPARE(m_server.tcp(u"164"_s, {u"DEMO"_s, u"10000"_s}).status, 0);
    // One booking of a 2-unit line gives one RL header for 10000 and one RL line with quantity 2.
    QCOMPARE(count(u"SELECT COUNT(*) FROM VERKAUFSKOPF WHERE ART = 'RL' AND KUNDENNR = '10000'"_s), 1);
    QCOMPARE(count(u"SELECT COUNT(*) FROM VERKAUFSZEILE WHERE BELEGART = 'RL' AND MENGE = '2'"_s), 1);
    QCOMPARE(
        count(u"SELECT COUNT(*) FROM RUECKSENDEARTIKEL WHERE RUECKSENDUNGSNR <> '' AND KDNR = '10000'"_s), 2);
    QCOMPARE(units(u"c1"_s, u"10000"_s, m_article).size(), 1);

    // Two more from the same note: one unit is left, so the server keeps the line with the reason.
    const QString again = returnLine(u"c1"_s, u"DEMO"_s, u"10000"_s, u"LS900001"_s, u"2"_s);
    QVERIFY(!again.isEmpty());
    QCOMPARE(m_server.tcp(u"164"_s, {u"DEMO"_s, u"10000"_s}).status, 0);
    // Still one header: the second booking created nothing, because the line asked for 2 while
    // only 1 unit was free.
    QCOMPARE(count(u"SELECT COUNT(*) FROM VERKAUFSKOPF WHERE ART = 'RL' AND KUNDENNR = '10000'"_s), 1);
    const VkklAnswer draft = VkklAnswers::readGet160Tcp(
        m_server.tcp(u"160"_s, VkklRequests::get160Tcp(u"0"_s, u"DEMO"_s, u"10000"_s, QString())).lines,
        m_env);
    QCOMPARE(draft.lines.size(), 1);
    QVERIFY(draft.lines.first().FEHLERTEXT.contains(u"rücksendefähig"_s));
    // The refused booking took nothing either, so the one remaining unit is still free.
    QCOMPARE(units(u"c1"_s, u"10000"_s, m_article).size(), 1);
}

void TestServerReturns::articleWithoutFreeUnitIsRefused() {
    // Customer 10001 still has units of the article; 10000 has none left.
    QSqlQuery q(m_server.store().database());
    // Leaves 10000 with no units of the article, while 10001 keeps its 2.
    QVERIFY(q.exec(u"DELETE FROM RUECKSENDEARTIKEL WHERE KDNR = '10000'"_s));
    LineValues empty;
    empty.set(LineValues::Client, u"TEST"_s);
    empty.set(LineValues::ART, u"10"_s);
    const VkklAnswer line = VkklAnswers::readInsert165(
        m_server.tcp(u"165"_s, VkklRequests::insert165(u"DEMO"_s, u"10000"_s, empty)).lines, m_env);
    QVERIFY(!line.vkklId.isEmpty());
    // The article goes into the line as the client puts it there: refused, the line stays empty.
    LineValues article = LineValues::forLine(line.vkklId);
    article.set(LineValues::ARTIKELNR, m_article);
    const VkklAnswer a = VkklAnswers::readUpdate163(
        m_server.tcp(u"163"_s, VkklRequests::update163(u"DEMO"_s, u"10000"_s, article)).lines, m_env);
    // The refusal arrives as answer code 61, and its message names the reason.
    QCOMPARE(a.code, 61);
    QVERIFY(a.message.contains(u"rücksendefähig"_s));
    const VkklAnswer draft = VkklAnswers::readGet160Tcp(
        m_server.tcp(u"160"_s, VkklRequests::get160Tcp(u"0"_s, u"DEMO"_s, u"10000"_s, QString())).lines,
        m_env);
    QCOMPARE(draft.lines.size(), 1);
    // The draft still has exactly one line, and its article stays empty.
    QVERIFY(draft.lines.first().ARTIKELNR.isEmpty());
}

void TestServerReturns::twoCustomersNeverShareUnits() {
    // Each session names the other's delivery note: the booking takes nothing from it.
    QVERIFY(!returnLine(u"c2"_s, u"JÜRGEN"_s, u"10001"_s, u"LS900001"_s, u"1"_s).isEmpty());
    QVERIFY(!returnLine(u"c1"_s, u"DEMO"_s, u"10000"_s, u"LS900002"_s, u"1"_s).isEmpty());
    QCOMPARE(m_server.tcp(u"164"_s, {u"JÜRGEN"_s, u"10001"_s}, u"c2"_s).status, 0);
    QCOMPARE(m_server.tcp(u"164"_s, {u"DEMO"_s, u"10000"_s}).status, 0);
    // Neither booking marked a unit or created an RL header, so both customers keep their full 3
    // and 2 units.
    QCOMPARE(count(u"SELECT COUNT(*) FROM RUECKSENDEARTIKEL WHERE RUECKSENDUNGSNR <> ''"_s), 0);
    QCOMPARE(count(u"SELECT COUNT(*) FROM VERKAUFSKOPF WHERE ART = 'RL'"_s), 0);
    QCOMPARE(units(u"c1"_s, u"10000"_s, m_article).size(), 3);
    QCOMPARE(units(u"c2"_s, u"10001"_s, m_article).size(), 2);

    // Their own notes are taken, each from its own units.
    QVERIFY(!returnLine(u"c2"_s, u"JÜRGEN"_s, u"10001"_s, u"LS900002"_s, u"2"_s).isEmpty());
    QVERIFY(!returnLine(u"c1"_s, u"DEMO"_s, u"10000"_s, u"LS900001"_s, u"1"_s).isEmpty());
    QCOMPARE(m_server.tcp(u"164"_s, {u"JÜRGEN"_s, u"10001"_s}, u"c2"_s).status, 0);
    QCOMPARE(m_server.tcp(u"164"_s, {u"DEMO"_s, u"10000"_s}).status, 0);
    // With their own notes, 10000 books 1 of 3 (2 left) and 10001 books 2 of 2 (none left).
    QCOMPARE(units(u"c1"_s, u"10000"_s, m_article).size(), 2);
    QCOMPARE(units(u"c2"_s, u"10001"_s, m_article).size(), 0);
}

QTEST_GUILESS_MAIN(TestServerReturns)
#include "tst_serverreturns.moc"
