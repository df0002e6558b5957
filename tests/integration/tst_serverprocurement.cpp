/*
 * Checks the server's TecCom availability answer 412, the backorder rules applied by update 163,
 * the procurement fields that update stores, and the stock answer 121, on the seeded demo data.
 * initTestCase seeds the template once; init opens the server before every test and cleanup closes
 * it after. Requests go through ServerFixture by TCP, with a session key, or by SOAP, and the
 * answers are parsed by VkklAnswers and AnswerLayouts with m_env. Line tests chain the helpers:
 * logIn as a customer, insertLine at quantity 0, update with 163, and storedLine reads the line
 * back with request 160.
 */
#include "support/fakes.h"
#include "tst_serverfixture.h"

#include "link/framing.h"
#include "link/tcprequestparser.h"
#include "model/answerlayouts.h"
#include "model/compositerecords.h"
#include "model/records.h"
#include "model/vkklanswers.h"
#include "model/vkklrequests.h"
#include "platform/logger.h"
#include "store/articlestore.h"
#include "store/servicestore.h"
#include "tcpfront.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// What the backorder and procurement decision meets on the server: the
// supplier's TecCom answer (412), the backorder rules of update 163, the
// procurement fields an express or warehouse order stores, and the
// procurement parameters of the stock answer, on the demo data.
class TestServerProcurement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void teccomAnswers_data();
    void teccomAnswers();
    void teccomFailureFramedOnTcp();
    void teccomTimesOfAnOlderDatabase();
    void backorderRules_data();
    void backorderRules();
    void procurementStored_data();
    void procurementStored();
    void procurementKeepsWhatIsNotSent();
    void stockRowsCarryProcurementParameters();

private:
    // session is the key sent with each TCP call, so each customer keeps its own session.
    struct Login {
        QString kdnr, user, password, session;
    };
    // 10004 and 10005 have their own users; any other number yields customer 10000 with DEMO, so
    // login(u"99999").kdnr is "10000".
    static Login login(const QString& kdnr);
    // Request 104 under the login's session; true only on status 0.
    bool logIn(const Login& l) {
        return m_server.tcp(u"104"_s, {u"0"_s, l.kdnr, l.user, l.password}, l.session).status == 0;
    }
    // A line of the article on the branch with quantity 0; its key.
    QString insertLine(const Login& l, const QString& artikel, const QString& filiale);
    VkklAnswer update(const Login& l, const LineValues& values);
    TVerkaufskladde storedLine(const Login& l, const QString& id);
    // A new ArticleStore over the database the server has open now, so each call sees what earlier
    // requests changed.
    int available(const QString& artikel, const QString& filiale) {
        return ArticleStore(m_server.store().database()).available(artikel, filiale);
    }

    ServerFixture m_server;
    ManualClock m_clock;
    // m_logger takes m_clock, and m_env takes references to logger, ending and context; members
    // are built in declaration order, so m_clock must stay before m_logger and all three before
    // m_env.
    Logger m_logger{m_clock};
    RecordingEnding m_ending;
    ModelContext m_context;
    VkklEnvironment m_env{m_logger, m_ending, m_context};
};

TestServerProcurement::Login TestServerProcurement::login(const QString& kdnr) {
    if (kdnr == u"10004")
        return {kdnr, u"EXPRESS"_s, u"express"_s, u"c4"_s};
    if (kdnr == u"10005")
        return {kdnr, u"FILIALE"_s, u"filiale"_s, u"c5"_s};
    return {u"10000"_s, u"DEMO"_s, u"demo"_s, u"c1"_s};
}

void TestServerProcurement::initTestCase() {
    m_logger.setWriteLogFile(false);
    QString error;
    QVERIFY2(m_server.seedTemplate(&error), qPrintable(error));
}

void TestServerProcurement::init() {
    QString error;
    QVERIFY2(m_server.open(&error), qPrintable(error));
}

void TestServerProcurement::cleanup() {
    m_server.close();
}

// Client TEST, article, branch and quantity 0 go with request 165; the line key comes from the
// answer, or an empty string when the status or the answer code is nonzero.
QString TestServerProcurement::insertLine(const Login& l, const QString& artikel, const QString& filiale) {
    LineValues v;
    v.set(LineValues::Client, u"TEST"_s);
    v.set(LineValues::ARTIKELNR, artikel);
    v.set(LineValues::MENGE, u"0"_s);
    v.set(LineValues::FILIALE, filiale);
    const ServerReply r = m_server.tcp(u"165"_s, VkklRequests::insert165(l.user, l.kdnr, v), l.session);
    const VkklAnswer a = VkklAnswers::readInsert165(r.lines, m_env);
    return r.status == 0 && a.code == 0 ? a.vkklId : QString();
}

// A nonzero transport status becomes an answer with that code, the error text and no lines;
// otherwise the 163 reply is parsed, and a refusal can then still arrive with its own code and
// lines.
VkklAnswer TestServerProcurement::update(const Login& l, const LineValues& values) {
    const ServerReply r = m_server.tcp(u"163"_s, VkklRequests::update163(l.user, l.kdnr, values), l.session);
    if (r.status != 0) {
        VkklAnswer failed;
        failed.code = r.status;
        failed.message = r.errorText;
        return failed;
    }
    return VkklAnswers::readUpdate163(r.lines, m_env);
}

// Request 160 with mode "4" and the line key; returns the first parsed line, or a default
// TVerkaufskladde when the reply holds none.
TVerkaufskladde TestServerProcurement::storedLine(const Login& l, const QString& id) {
    const ServerReply r =
        m_server.tcp(u"160"_s, VkklRequests::get160Tcp(u"4"_s, l.user, l.kdnr, id), l.session);
    return VkklAnswers::readGet160Tcp(r.lines, m_env).lines.value(0);
}

void TestServerProcurement::teccomAnswers_data() {
    // The inquiry on a Wednesday; "$today" stands for the server's today.
    QTest::addColumn<bool>("soap");
    QTest::addColumn<QString>("artikel");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("status");
    // Expected lines are the confirmed quantity, the next order time and the parcel time, or none
    // when the request fails.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("error");
    const QString wed = u"16.12.2026"_s;
    const QString nex = wed + u" 18:30:00"_s;
    const QString parcel = wed + u" 15:00:00"_s;
    const QString mon = u"21.12.2026"_s;
    // Today moves forward to a workday: a Saturday (day 6) becomes the Monday two days later. The
    // "unreadable date" row expects this day's times.
    QDate today = QDate::currentDate();
    while (today.dayOfWeek() > 5)
        today = today.addDays(1);
    const QString workday = today.toString(u"dd.MM.yyyy"_s);
    // Every case runs twice, over TCP and over SOAP, and the prefix keeps row names unique; "no
    // more than wanted" asks for 25 and expects 20, and Saturday or Sunday inquiries expect
    // Monday's times.
    for (const bool soap : {false, true}) {
        const char* t = soap ? "SOAP" : "TCP";
        // Returns the address of the new QTestData, so each row is filled by streaming into
        // *row(name).
        const auto row = [&](const char* name) {
            return &QTest::newRow(qPrintable(QLatin1String(t) + u' ' + QLatin1String(name)));
        };
        *row("full confirmation") << soap << u"RB 10"_s << u"5"_s << wed << 0
                                  << QStringList{u"5"_s, nex, parcel} << QString();
        *row("no more than wanted") << soap << u"RB 10"_s << u"25"_s << wed << 0
                                    << QStringList{u"20"_s, nex, parcel} << QString();
        *row("partial confirmation") << soap << u"RB 20"_s << u"5"_s << wed << 0
                                     << QStringList{u"3"_s, nex, parcel} << QString();
        *row("no supplier stock") << soap << u"RB 30"_s << u"5"_s << wed << 0
                                  << QStringList{u"0"_s, QString(), QString()} << QString();
        *row("parcel service only") << soap << u"RB 40"_s << u"2"_s << wed << 0
                                    << QStringList{u"2"_s, QString(), wed + u" 18:30:00"_s} << QString();
        *row("no order time") << soap << u"RB 50"_s << u"2"_s << wed << 0
                              << QStringList{u"2"_s, QString(), QString()} << QString();
        *row("unknown to the supplier") << soap << u"SZ 20"_s << u"1"_s << wed << 0
                                        << QStringList{u"0"_s, QString(), QString()} << QString();
        *row("supplier's system fails") << soap << u"RB 60"_s << u"1"_s << wed << 199 << QStringList()
                                        << u"ORA-20001: Lieferant nicht erreichbar"_s;
        *row("unknown article") << soap << u"XX 0"_s << u"1"_s << wed << 61 << QStringList() << QString();
        *row("saturday: monday's times")
            << soap << u"RB 10"_s << u"1"_s << u"19.12.2026"_s << 0
            << QStringList{u"1"_s, mon + u" 18:30:00"_s, mon + u" 15:00:00"_s} << QString();
        *row("sunday: monday's times")
            << soap << u"RB 10"_s << u"1"_s << u"20.12.2026"_s << 0
            << QStringList{u"1"_s, mon + u" 18:30:00"_s, mon + u" 15:00:00"_s} << QString();
        *row("two-digit year") << soap << u"RB 10"_s << u"1"_s << u"16.12.26"_s << 0
                               << QStringList{u"1"_s, nex, parcel} << QString();
        *row("unreadable date: today")
            << soap << u"RB 10"_s << u"1"_s << u"morgen"_s << 0
            << QStringList{u"1"_s, workday + u" 18:30:00"_s, workday + u" 15:00:00"_s} << QString();
    }
}

void TestServerProcurement::teccomAnswers() {
    QFETCH(bool, soap);
    QFETCH(QString, artikel);
    QFETCH(QString, wanted);
    QFETCH(QString, date);
    QFETCH(int, status);
    QFETCH(QStringList, lines);
    QFETCH(QString, error);
    // Nine fields with the article at index 3, the wanted quantity at 6 and the date at 8.
    const QStringList request{QString(), u"4"_s, u"0"_s, artikel, {}, {}, wanted, u"0"_s, date};
    // Only TCP needs the demo login; the || skips it for SOAP.
    QVERIFY(soap || m_server.loginDemo());
    const ServerReply r = soap ? m_server.soap(u"412"_s, request) : m_server.tcp(u"412"_s, request);
    QCOMPARE(r.status, status);
    // The error text is compared only for a failure with an expected text, so "unknown article"
    // checks just status 61 and no lines.
    if (status != 0 && !error.isEmpty())
        QCOMPARE(r.errorText, error);
    QCOMPARE(r.lines, lines);
}

void TestServerProcurement::teccomFailureFramedOnTcp() {
    // The stream framing: the message stands in the error line, and nothing follows.
    TcpParsedRequest request;
    request.code = u"412"_s;
    request.framing = FramingTable::forCode(u"412"_s).value_or(FramingInfo{});
    QVERIFY(m_server.loginDemo());
    const ServerReply r = m_server.tcp(
        u"412"_s, {QString(), u"4"_s, u"0"_s, u"RB 60"_s, {}, {}, u"1"_s, u"0"_s, u"16.12.2026"_s});
    // A failed 412 is framed as its message and CRLF, with no data lines after it.
    QCOMPARE(TcpFront::frameReply(request, r, Fault()),
             QByteArray("ORA-20001: Lieferant nicht erreichbar\r\n"));
}

void TestServerProcurement::teccomTimesOfAnOlderDatabase() {
    // A database from before the order times: its availability keeps answering.
    QTemporaryDir dir;
    // The table lacks the order-time columns of the current schema.
    const QString path = dir.filePath(u"alt.sqlite"_s);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"alt"_s);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(u"CREATE TABLE TECCOM_VERFUEGBARKEIT (EINSPEISER TEXT NOT NULL, ARTIKELNR TEXT NOT "
                       "NULL, MENGE INTEGER NOT NULL, LIEFERDATUM TEXT NOT NULL, PRIMARY KEY (EINSPEISER, "
                       "ARTIKELNR))"_s));
        QVERIFY(q.exec(u"INSERT INTO TECCOM_VERFUEGBARKEIT VALUES ('E001', 'AB 1', 7, '17.12.2026')"_s));
        db.close();
    }
    QSqlDatabase::removeDatabase(u"alt"_s);
    ServerStore store;
    QString error;
    QVERIFY2(store.open(path, &error, false), qPrintable(error));
    const auto a = ServiceStore(store.database()).teccom(u"E001"_s, u"AB 1"_s);
    QVERIFY(a.has_value());
    QCOMPARE(a->menge, 7);
    // Times missing from the table come back as 18:30:00 and 15:00:00, the same times
    // teccomAnswers expects.
    QCOMPARE(a->nexZeit, u"18:30:00"_s);
    QCOMPARE(a->paketZeit, u"15:00:00"_s);
    QCOMPARE(a->fehler, QString());
}

void TestServerProcurement::backorderRules_data() {
    // A quantity on a line with the backorder flag; "stored" whether the line
    // took the quantity. "shown" is what the client makes of the text.
    QTest::addColumn<QString>("kdnr");
    QTest::addColumn<QString>("artikel");
    QTest::addColumn<QString>("filiale");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("stored");
    const QString notice = u"Der Artikel wurde in Rückstand genommen."_s;
    const QString noBackorder = u"Der Kunde erlaubt keine Rückstände."_s;
    const QString sez = u"Artikel hat SEZ=0. Bitte telefonisch in Ihrer Filiale bestellen."_s;
    const QString branch = u"Filialrückstände sind nicht erlaubt."_s;
    // The rows fix the order: customer 10004's rule comes before SEZ 0, and SEZ 0 before customer
    // 10005's branch refusal, which comes with code 199 while a backorder on F01 is taken.
    QTest::newRow("backorder taken") << u"10000"_s << u"RB 10"_s << u"F03"_s << u"1"_s << 0 << notice
                                     << u"Der Artikel wird bei Bestellung in Rückstand genommen."_s << true;
    QTest::newRow("customer takes no backorder")
        << u"10004"_s << u"RB 10"_s << u"F02"_s << u"1"_s << 0 << noBackorder
        << u"Auf Kundenwunsch ist kein Rückstand möglich, Artikel kann beschafft werden."_s << false;
    QTest::newRow("customer without backorder, part in stock")
        << u"10004"_s << u"RA 10"_s << u"F03"_s << u"1"_s << 0 << noBackorder
        << u"Auf Kundenwunsch ist kein Rückstand möglich, Artikel kann beschafft werden."_s << false;
    QTest::newRow("customer without backorder, no rest")
        << u"10004"_s << u"RA 10"_s << u"F01"_s << u"1"_s << 0 << QString() << QString() << true;
    QTest::newRow("customer without backorder, flag not set")
        << u"10004"_s << u"RB 10"_s << u"F02"_s << u"0"_s << 0 << QString() << QString() << true;
    QTest::newRow("SEZ 0") << u"10000"_s << u"SZ 10"_s << u"F03"_s << u"1"_s << 0 << sez
                           << u"Artikel kann über Beschaffung bestellt werden, bitte anrufen:"_s << false;
    QTest::newRow("customer's rule before SEZ 0")
        << u"10004"_s << u"SZ 10"_s << u"F02"_s << u"1"_s << 0 << noBackorder
        << u"Auf Kundenwunsch ist kein Rückstand möglich, Artikel kann beschafft werden."_s << false;
    QTest::newRow("branch backorder refused")
        << u"10005"_s << u"RB 10"_s << u"F05"_s << u"1"_s << 199 << branch << branch << false;
    QTest::newRow("branch backorder refused, part in stock")
        << u"10005"_s << u"RA 10"_s << u"F03"_s << u"1"_s << 199 << branch << branch << false;
    QTest::newRow("backorder on the central branch")
        << u"10005"_s << u"RB 10"_s << u"F01"_s << u"1"_s << 0 << notice
        << u"Der Artikel wird bei Bestellung in Rückstand genommen."_s << true;
    QTest::newRow("SEZ 0 before the branch rule")
        << u"10005"_s << u"SZ 10"_s << u"F05"_s << u"1"_s << 0 << sez
        << u"Artikel kann über Beschaffung bestellt werden, bitte anrufen:"_s << false;
}

void TestServerProcurement::backorderRules() {
    QFETCH(QString, kdnr);
    QFETCH(QString, artikel);
    QFETCH(QString, filiale);
    QFETCH(QString, flag);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(bool, stored);
    const Login l = login(kdnr);
    QVERIFY(logIn(l));
    const QString id = insertLine(l, artikel, filiale);
    QVERIFY(!id.isEmpty());
    // Stock before the update, compared with the stock after it below.
    const int before = available(artikel, filiale);
    LineValues v = LineValues::forLine(id);
    v.set(LineValues::MENGE, u"5"_s);
    v.set(LineValues::Rueckstand, flag);
    const VkklAnswer a = update(l, v);
    QCOMPARE(a.code, code);
    QCOMPARE(a.lines.size(), 1);
    QCOMPARE(a.lines.first().FEHLERTEXT, text);
    QVERIFY2(a.message.startsWith(shown), qPrintable(a.message));
    // A refused rest leaves the line and the branch's stock as they were.
    const TVerkaufskladde line = storedLine(l, id);
    // The line keeps quantity 5 only when the backorder is allowed; otherwise it stays at the
    // inserted 0.
    QCOMPARE(line.MENGE, stored ? u"5"_s : u"0"_s);
    QCOMPARE(a.lines.first().MENGE, line.MENGE);
    // Stock drops by the stored ZU_LIEFERN; with 8 available and ZU_LIEFERN "3", 5 must remain.
    QCOMPARE(available(artikel, filiale), before - line.ZU_LIEFERN.toInt());
    // Every row expects F01 as the central branch.
    QCOMPARE(line.ZENTRALE, u"F01"_s);
}

void TestServerProcurement::procurementStored_data() {
    // An express procurement (kind "0") of a line whose rest no stock covers.
    QTest::addColumn<QString>("kdnr");
    QTest::addColumn<QString>("artikel");
    QTest::addColumn<QString>("filiale");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("supplier");
    QTest::newRow("code and supplier") << u"10000"_s << u"RB 10"_s << u"F01"_s << u"EXP"_s << u"L0815"_s;
    QTest::newRow("neither code nor supplier") << u"10000"_s << u"RB 20"_s << u"F03"_s << u"-1"_s << u"-1"_s;
    QTest::newRow("customer without backorders")
        << u"10004"_s << u"RB 10"_s << u"F02"_s << u"EXP"_s << u"L4711"_s;
    QTest::newRow("SEZ 0") << u"10000"_s << u"SZ 10"_s << u"F03"_s << u"EXP"_s << u"L0815"_s;
    QTest::newRow("customer without branch backorders")
        << u"10005"_s << u"RB 10"_s << u"F05"_s << u"EXP"_s << u"L0815"_s;
    QTest::newRow("part of it in stock") << u"10000"_s << u"RA 10"_s << u"F03"_s << u"EXP"_s << u"L0815"_s;
}

void TestServerProcurement::procurementStored() {
    QFETCH(QString, kdnr);
    QFETCH(QString, artikel);
    QFETCH(QString, filiale);
    QFETCH(QString, code);
    QFETCH(QString, supplier);
    const Login l = login(kdnr);
    QVERIFY(logIn(l));
    // The line starts on F01 and the update moves it to the row's branch.
    const QString id = insertLine(l, artikel, u"F01"_s);
    QVERIFY(!id.isEmpty());
    LineValues v = LineValues::forLine(id);
    v.set(LineValues::ART, u"0"_s);
    v.set(LineValues::MENGE, u"5"_s);
    v.set(LineValues::FILIALE, filiale);
    v.set(LineValues::Rueckstand, u"1"_s);
    v.set(LineValues::BESTELLEN, u"1"_s);
    // Without parameters KEINEHAENDLERPRUEFUNG is "-1" too, so all three fields go as not sent.
    const bool withParameters = code != u"-1";
    v.set(LineValues::KEINEHAENDLERPRUEFUNG, withParameters ? u"1"_s : u"-1"_s);
    v.set(LineValues::BESCHAFFUNGSCODE, code);
    v.set(LineValues::LIEFERANTENNR, supplier);
    // A single space is sent for EXT_LAGER, and the stored value must be empty.
    v.set(LineValues::EXT_LAGER, u" "_s);
    const VkklAnswer a = update(l, v);
    QCOMPARE(a.code, 0);
    // Its rest is procured, not kept as backorder: no notice.
    QCOMPARE(a.lines.value(0).FEHLERTEXT, QString());
    const TVerkaufskladde line = storedLine(l, id);
    // The answer's first line and the line read back must both hold the fields; without parameters
    // all three are empty.
    for (const TVerkaufskladde& x : {a.lines.value(0), line}) {
        QCOMPARE(x.ART, u"0"_s);
        QCOMPARE(x.MENGE, u"5"_s);
        QCOMPARE(x.FILIALE, filiale);
        QCOMPARE(x.BESTELLEN, u"1"_s);
        QCOMPARE(x.KEINEHAENDLERPRUEFUNG, withParameters ? u"1"_s : QString());
        QCOMPARE(x.BESCHAFFUNGSCODE, withParameters ? code : QString());
        QCOMPARE(x.LIEFERANTENNR, withParameters ? supplier : QString());
        QCOMPARE(x.EXT_LAGER, QString());
    }
}

void TestServerProcurement::procurementKeepsWhatIsNotSent() {
    // Express procurement, again without parameters, then back to a warehouse
    // order: "-1" leaves code and supplier as they were.
    const Login l = login(u"10000"_s);
    QVERIFY(logIn(l));
    const QString id = insertLine(l, u"RB 10"_s, u"F01"_s);
    LineValues express = LineValues::forLine(id);
    express.set(LineValues::ART, u"0"_s);
    express.set(LineValues::MENGE, u"3"_s);
    express.set(LineValues::Rueckstand, u"1"_s);
    express.set(LineValues::BESTELLEN, u"1"_s);
    express.set(LineValues::KEINEHAENDLERPRUEFUNG, u"1"_s);
    express.set(LineValues::BESCHAFFUNGSCODE, u"EXP"_s);
    express.set(LineValues::LIEFERANTENNR, u"L4711"_s);
    express.set(LineValues::EXT_LAGER, u" "_s);
    // The first update stores code EXP, supplier L4711 and KEINEHAENDLERPRUEFUNG 1.
    QCOMPARE(update(l, express).code, 0);

    // The second update sets none of those three fields, only a new quantity of 4.
    LineValues again = LineValues::forLine(id);
    again.set(LineValues::ART, u"0"_s);
    again.set(LineValues::MENGE, u"4"_s);
    again.set(LineValues::Rueckstand, u"1"_s);
    again.set(LineValues::BESTELLEN, u"1"_s);
    again.set(LineValues::EXT_LAGER, u" "_s);
    QCOMPARE(update(l, again).code, 0);
    TVerkaufskladde line = storedLine(l, id);
    QCOMPARE(line.MENGE, u"4"_s);
    QCOMPARE(line.BESCHAFFUNGSCODE, u"EXP"_s);
    QCOMPARE(line.LIEFERANTENNR, u"L4711"_s);
    QCOMPARE(line.KEINEHAENDLERPRUEFUNG, u"1"_s);

    // A warehouse order of kind "2" with LIEFERUNGSCODE 20 gets the backorder notice and still
    // keeps code and supplier.
    LineValues warehouse = LineValues::forLine(id);
    warehouse.set(LineValues::ART, u"2"_s);
    warehouse.set(LineValues::MENGE, u"4"_s);
    warehouse.set(LineValues::LIEFERUNGSCODE, u"20"_s);
    warehouse.set(LineValues::FILIALE, u"F01"_s);
    warehouse.set(LineValues::Rueckstand, u"1"_s);
    warehouse.set(LineValues::BESTELLEN, u"1"_s);
    const VkklAnswer a = update(l, warehouse);
    QCOMPARE(a.code, 0);
    QCOMPARE(a.lines.value(0).FEHLERTEXT, u"Der Artikel wurde in Rückstand genommen."_s);
    line = storedLine(l, id);
    QCOMPARE(line.ART, u"2"_s);
    QCOMPARE(line.LIEFERUNGSCODE, u"20"_s);
    QCOMPARE(line.BESCHAFFUNGSCODE, u"EXP"_s);
    QCOMPARE(line.LIEFERANTENNR, u"L4711"_s);
}

void TestServerProcurement::stockRowsCarryProcurementParameters() {
    // Groups in Eingang (count) and Bestand (values) of every row: Hannover a
    // group for kind "2" before the one for kind "3", Hamburg one for kind "3",
    // Ostrand none; the external warehouse keeps its terms.
    QVERIFY(m_server.loginDemo());
    // Request 121 for branch F03 at index 2 and article RB 10 at index 5.
    const ServerReply r = m_server.tcp(
        u"121"_s, {QString(), QString(), u"F03"_s, u"0"_s, u"1"_s, u"RB 10"_s, u"0"_s, QString()});
    QCOMPARE(r.status, 0);
    const TBestandsInfo info = AnswerLayouts::decodeBestandsInfo(r.lines, &m_logger);
    QHash<QString, QPair<QString, QString>> params;
    // Keyed by branch code: Eingang holds the number of groups, Bestand their values.
    for (const TBestandsInfoFiliale& f : info.FilialBestand)
        params.insert(f.Code, {f.Eingang, f.Bestand});
    // F03 has two groups of six fields each, the second ending in an empty field; F01 has one, F15
    // none, and F20 is checked only for its count of two.
    QCOMPARE(params.value(u"F03"_s), (QPair{u"2"_s, u"2;F01;L4711;20;EXT;12,50;3;F01;L0815;20;EXP;"_s}));
    QCOMPARE(params.value(u"F01"_s), (QPair{u"1"_s, u"3;F01;L4711;20;EXP;19,90"_s}));
    QCOMPARE(params.value(u"F15"_s), (QPair{u"0"_s, QString()}));
    QCOMPARE(params.value(u"F20"_s).first, u"2"_s);
    // The total available of the answer must be "0".
    QCOMPARE(info.GesamtVerfuegbar, u"0"_s);
}

QTEST_MAIN(TestServerProcurement)
#include "tst_serverprocurement.moc"
