/*
 * Drives the server's old-part listing (252) and hand-back (253) through the fixture's TCP path
 * and checks each result both in the reply and directly in the ALTTEIL table. Before every test
 * function, init opens the fixture from the seeded template, logs session c1 in through loginDemo
 * and session c2 in as customer 10001 by request 104, and deletes all old parts of customers 10000
 * and 10001, so the only rows are those that addPart inserts. The helpers insert a part, read its
 * STATUS back by key, list the keys a session is offered and hand one part back. The tests combine
 * them to show that a part moves from offen to abgeholt once, and that sessions see and change
 * only their own customer's parts.
 */
#include "support/fakes.h"
#include "tst_serverfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// Returnable old parts (252) and their hand-back (253): per customer, each
// part once.
class TestServerAltteile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listedPerCustomerWithValues();
    void handBack_data();
    void handBack();
    void twoCustomersNeverShareParts();

private:
    // ALTVZ_IDs of the old parts a session is offered.
    QStringList offered(const QString& session, const QString& kdnr);
    ServerReply handBackPart(const QString& session, const QString& kdnr, const QString& id);
    QString addPart(const QString& kdnr, const QString& article, const QString& value);
    QString partStatus(const QString& id);

    // Opened in init and closed in cleanup around each test function; initTestCase seeds its
    // template once for the whole class.
    ServerFixture m_server;
};

void TestServerAltteile::initTestCase() {
    QString error;
    QVERIFY2(m_server.seedTemplate(&error), qPrintable(error));
}

void TestServerAltteile::init() {
    QString error;
    QVERIFY2(m_server.open(&error), qPrintable(error));
    QVERIFY(m_server.loginDemo(u"c1"_s));
    // Gives the two-customer test a second live session for customer 10001; any status but 0 stops
    // the test before it runs.
    QCOMPARE(m_server.tcp(u"104"_s, {u"0"_s, u"10001"_s, u"JÜRGEN"_s, u"Grüße€1"_s}, u"c2"_s).status, 0);
    QSqlQuery q(m_server.store().database());
    // Removes both customers' old parts so that listings hold exactly the rows added in the
    // running test.
    QVERIFY(q.exec(u"DELETE FROM ALTTEIL WHERE KDNR IN ('10000', '10001')"_s));
}

void TestServerAltteile::cleanup() {
    m_server.close();
}

// Inserts one open part on document LS1 with OELIWERT 0 and a fixed date, and returns the new
// ALTVZ_ID as text, or an empty string when the insert fails.
QString TestServerAltteile::addPart(const QString& kdnr, const QString& article, const QString& value) {
    QSqlQuery q(m_server.store().database());
    q.prepare(u"INSERT INTO ALTTEIL (KDNR, BELEG, STATUS, ARTIKELNR, BEZEICHNUNG, ALTWERT, OELIWERT, DATUM) "
              "VALUES (?, 'LS1', 'offen', ?, 'Altteil', ?, '0', '01.12.2026')"_s);
    q.addBindValue(kdnr);
    q.addBindValue(article);
    q.addBindValue(value);
    if (!q.exec())
        return {};
    return q.lastInsertId().toString();
}

QString TestServerAltteile::partStatus(const QString& id) {
    QSqlQuery q(m_server.store().database());
    q.prepare(u"SELECT STATUS FROM ALTTEIL WHERE ALTVZ_ID = ?"_s);
    // The key is bound as a number: a text such as "x" becomes 0, and a key that matches no row
    // yields an empty string.
    q.addBindValue(id.toLongLong());
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

QStringList TestServerAltteile::offered(const QString& session, const QString& kdnr) {
    // The customer number goes in the seventh parameter of 252.
    const ServerReply r = m_server.tcp(
        u"252"_s, {QString(), u"0"_s, u"1"_s, u"0"_s, QString(), QString(), kdnr, QString(), u"0"_s},
        session);
    const int n = r.lines.value(0).toInt();
    // A refused request and an empty list both return an empty list, which also keeps n from being
    // a divisor of zero below.
    if (r.status != 0 || n == 0)
        return {};
    // The reply is a count line followed by n records of equal width, and the key is the last
    // field of each record. Example: one 17-field record gives 18 lines, so fields = 17 and the
    // key is at 1 + 0 + 16 = 17.
    const qsizetype fields = (r.lines.size() - 1) / n;
    QStringList ids;
    for (int i = 0; i < n; ++i)
        ids << r.lines.at(1 + i * fields + fields - 1);
    return ids;
}

ServerReply TestServerAltteile::handBackPart(const QString& session, const QString& kdnr, const QString& id) {
    // The customer number is the fourth parameter and the part key the ninth; the other values are
    // the same in every call.
    return m_server.tcp(u"253"_s,
                        {QString(), u"0"_s, u"1"_s, kdnr, u"DEMO"_s, u"hash"_s, u"2"_s, u"3"_s, id, u"0"_s},
                        session);
}

// The answer's record: 17 fields, the deposit value and the old part's key last.
void TestServerAltteile::listedPerCustomerWithValues() {
    const QString id = addPart(u"10000"_s, u"ALT-1"_s, u"12,5"_s);
    const ServerReply r = m_server.tcp(
        u"252"_s, {QString(), u"0"_s, u"1"_s, u"0"_s, QString(), QString(), u"10000"_s, QString(), u"0"_s});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.lines, (QStringList{u"1"_s, u"1"_s, u"LS1"_s, u"offen"_s, u"10000"_s, u"0"_s, QString(),
                                   QString(), u"01"_s, u"ALT-1"_s, u"Altteil"_s, u"0"_s, u"12,5"_s, u"0"_s,
                                   u"0"_s, u"0"_s, u"01.12.2026"_s, id}));
    // A request with too few parameters gets status 1 instead of a list.
    QCOMPARE(m_server.tcp(u"252"_s, {u"too"_s, u"short"_s}).status, 1);
}

void TestServerAltteile::handBack_data() {
    QTest::addColumn<bool>("handedBackBefore");
    QTest::addColumn<QString>("idText");
    QTest::addColumn<int>("status");
    // An empty idText hands back the freshly added part's own key; 999999 and "x" match no part.
    QTest::newRow("open part") << false << QString() << 0;
    QTest::newRow("handed back before") << true << QString() << 22;
    QTest::newRow("unknown key") << false << u"999999"_s << 21;
    QTest::newRow("no number") << false << u"x"_s << 21;
}

// One part per request; a part handed back once is refused the second time.
void TestServerAltteile::handBack() {
    QFETCH(bool, handedBackBefore);
    QFETCH(QString, idText);
    QFETCH(int, status);
    const QString id = addPart(u"10000"_s, u"ALT-1"_s, u"7"_s);
    if (handedBackBefore)
        QCOMPARE(handBackPart(u"c1"_s, u"10000"_s, id).status, 0);
    const ServerReply r = handBackPart(u"c1"_s, u"10000"_s, idText.isEmpty() ? id : idText);
    QCOMPARE(r.status, status);
    // Trace: "open part" gives 0 and abgeholt; "handed back before" gives 22 while the first call
    // keeps it abgeholt; both unknown keys leave it offen.
    QCOMPARE(partStatus(id), status == 0 || handedBackBefore ? u"abgeholt"_s : u"offen"_s);
    // Only a part that is still offen appears again in the 252 list.
    QCOMPARE(offered(u"c1"_s, u"10000"_s).contains(id), status != 0 && !handedBackBefore);
}

// Two customers' sessions at once: each sees and hands back only its own parts.
void TestServerAltteile::twoCustomersNeverShareParts() {
    const QString mine = addPart(u"10000"_s, u"ALT-1"_s, u"7"_s);
    const QString theirs = addPart(u"10001"_s, u"ALT-1"_s, u"9"_s);
    QCOMPARE(offered(u"c1"_s, u"10000"_s), QStringList{mine});
    QCOMPARE(offered(u"c2"_s, u"10001"_s), QStringList{theirs});
    // Asking for the other customer's list is refused, not answered.
    QCOMPARE(offered(u"c1"_s, u"10001"_s), QStringList());
    // Only a nonzero status is required when the foreign customer number is used.
    QVERIFY(handBackPart(u"c1"_s, u"10001"_s, theirs).status != 0);
    // The session's own number paired with the other customer's key is answered like an unknown
    // key, 21.
    QCOMPARE(handBackPart(u"c1"_s, u"10000"_s, theirs).status, 21);
    QCOMPARE(partStatus(theirs), u"offen"_s);
    // Only the owning session c2 can collect the part, and doing so leaves c1's part offen.
    QCOMPARE(handBackPart(u"c2"_s, u"10001"_s, theirs).status, 0);
    QCOMPARE(partStatus(theirs), u"abgeholt"_s);
    QCOMPARE(partStatus(mine), u"offen"_s);
}

QTEST_GUILESS_MAIN(TestServerAltteile)
#include "tst_serveraltteile.moc"
