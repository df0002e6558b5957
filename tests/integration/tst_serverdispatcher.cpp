/*
 * Drives the server dispatcher in-process through a ServerFixture. Each request is a numbered code
 * with a list of string parameters, sent either over a TCP-style path keyed by a session name or
 * over a SOAP-style path that carries a login header. The client's request builders and decoders
 * check the reply's status, error text and answer lines. initTestCase seeds once, init opens the
 * fixture before each test and cleanup closes it after. Most tests log in first with code 104 on
 * the default session, because later requests on that session are judged against that login.
 * Status 60 comes back wherever a request names a customer other than the session's own, or the
 * session never logged in.
 */
#include "support/fakes.h"
#include "tst_serverfixture.h"

#include "model/answerlayouts.h"
#include "model/compositerecords.h"
#include "model/conversions.h"
#include "model/documentrecords.h"
#include "model/formatde.h"
#include "model/records.h"
#include "model/vkklanswers.h"
#include "model/vkklrequests.h"
#include "platform/logger.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The dispatcher in-process on a fresh store with the small demo data: the
// client's request builders in, the client's decoders on the answers.
class TestServerDispatcher : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loginAnswers_data();
    void loginAnswers();
    void malformedRequestsGetErrors_data();
    void malformedRequestsGetErrors();
    void optionsPersist();
    void customerDataOfTheLogin();
    void articleStockAndPrice();
    void insertedLineCarriesServerValues();
    void refusedChangeReportsInTheLine();
    void bookingMakesAnOrderAndEmptiesTheDraft();
    void lineSurvivesRestart();
    void otherCustomersLinesStayHidden();
    void statisticsAndMail();
    void listAnswersDecode_data();
    void listAnswersDecode();
    void emptyDraftIsAnAnswer();

private:
    // The session name identifies the connection. A login made on one session only covers requests
    // sent with that same name, so "c1" is the main customer's connection and other names stand
    // for separate clients.
    ServerReply tcp(const QString& code, const QStringList& parameters, const QString& session = u"c1"_s) {
        return m_server.tcp(code, parameters, session);
    }
    // There is no session here: the header carries customer number, user, password and a fourth
    // field, and every SOAP call is judged on that header alone. A wrong password in the header
    // gives status 60.
    ServerReply soap(const QString& code, const QStringList& parameters, const QStringList& header) {
        return m_server.soap(code, parameters, header);
    }
    // Returns the new line's key, or an empty string when the transport status or the answer's own
    // code is nonzero.
    QString insertLine(const QString& artikel, const QString& menge);
    // Returns an empty array when the transport status is nonzero, so a failed read and an empty
    // draft look the same to callers that only compare sizes.
    TVerkaufskladdeArray readDraft();
    void openServer();

    ServerFixture m_server;
    ManualClock m_clock;
    // Members initialise in declaration order, so the clock has to stay above the logger, and the
    // logger, ending and context above m_env, which binds to all three.
    Logger m_logger{m_clock};
    RecordingEnding m_ending;
    ModelContext m_context;
    VkklEnvironment m_env{m_logger, m_ending, m_context};
};

// Reopens the fixture on the same store without seeding it again. Whatever a test finds afterwards
// must have been written to the store before the restart.
void TestServerDispatcher::openServer() {
    QString error;
    QVERIFY2(m_server.reopen(&error), qPrintable(error));
}

// Runs once for the whole run, before the first init opens a store from it.
void TestServerDispatcher::initTestCase() {
    QString error;
    QVERIFY2(m_server.seedTemplate(&error), qPrintable(error));
}

void TestServerDispatcher::init() {
    // Log-file writing is switched off before the store opens, so that no test run writes a log
    // file.
    m_logger.setWriteLogFile(false);
    QString error;
    QVERIFY2(m_server.open(&error), qPrintable(error));
}

void TestServerDispatcher::cleanup() {
    // Closing after every test lets the next init open the store again.
    m_server.close();
}

QString TestServerDispatcher::insertLine(const QString& artikel, const QString& menge) {
    LineValues v;
    // Every inserted line is for customer 10000 and user DEMO, with only client, article number
    // and quantity set.
    v.set(LineValues::Client, u"TEST"_s);
    v.set(LineValues::ARTIKELNR, artikel);
    v.set(LineValues::MENGE, menge);
    const ServerReply r = tcp(u"165"_s, VkklRequests::insert165(u"DEMO"_s, u"10000"_s, v));
    const VkklAnswer a = VkklAnswers::readInsert165(r.lines, m_env);
    // Both checks are needed: status is the dispatcher's verdict on the request, while a.code is
    // the answer's own result for the line.
    return r.status == 0 && a.code == 0 ? a.vkklId : QString();
}

TVerkaufskladdeArray TestServerDispatcher::readDraft() {
    // Mode "0" with an empty key reads the whole draft. Elsewhere, mode "4" with a key reads a
    // single line.
    const ServerReply r = tcp(u"160"_s, VkklRequests::get160Tcp(u"0"_s, u"DEMO"_s, u"10000"_s, QString()));
    if (r.status != 0)
        return {};
    return VkklAnswers::readGet160Tcp(r.lines, m_env).lines;
}

void TestServerDispatcher::loginAnswers_data() {
    // Each row holds the mode, customer number, user and password or hash, plus the expected
    // status. Mode "0" logs in with a password and mode "1" with a hash that an earlier login
    // issued.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("status");
    QTest::newRow("password") << QStringList{u"0"_s, u"10000"_s, u"demo"_s, u"demo"_s} << 0;
    // The umlauts and the euro sign must reach the store's comparison unchanged for this row to
    // log in.
    QTest::newRow("umlauts and euro") << QStringList{u"0"_s, u"10001"_s, u"JÜRGEN"_s, u"Grüße€1"_s} << 0;
    // User "DEMO" logs in with "demo" elsewhere, so the status 60 here comes from the password
    // "Demo".
    QTest::newRow("wrong password") << QStringList{u"0"_s, u"10000"_s, u"DEMO"_s, u"Demo"_s} << 60;
    QTest::newRow("unknown user") << QStringList{u"0"_s, u"10000"_s, u"NIEMAND"_s, u"demo"_s} << 60;
    // A blocked customer gets its own status, 86, not the generic 60.
    QTest::newRow("blocked customer") << QStringList{u"0"_s, u"10003"_s, u"SPERRE"_s, u"sperre"_s} << 86;
    QTest::newRow("hash that was never issued") << QStringList{u"1"_s, u"10000"_s, u"DEMO"_s, u"ABC"_s} << 60;
    QTest::newRow("bad mode") << QStringList{u"7"_s, u"10000"_s, u"DEMO"_s, u"demo"_s} << 1;
}

void TestServerDispatcher::loginAnswers() {
    QFETCH(QStringList, lines);
    QFETCH(int, status);
    const ServerReply r = tcp(u"104"_s, lines);
    QCOMPARE(r.status, status);
    if (status != 0) {
        QVERIFY(!r.errorText.isEmpty());
        // The error text must not echo the password or hash that was sent.
        QVERIFY(!r.errorText.contains(lines.at(3)));
        return;
    }
    // The answer is a 13-line user header followed by one name line and one value line per option.
    QVERIFY(r.lines.size() >= 13);
    TBenutzer2Kopf head;
    RecordCodec::decodeInto(head, r.lines, 0, 13);
    QCOMPARE(head.DEB_NR, lines.at(1));
    QVERIFY(head.BENU_PASSWORDHASH.size() >= 32);
    // Example: a 17-line answer leaves (17 - 13) / 2 = 2 option pairs, so the header's option
    // count must read "2".
    QCOMPARE((r.lines.size() - 13) / 2, head.sNumOptions.toInt());
    // The issued hash works for the automatic login, and over SOAP as login header.
    QCOMPARE(tcp(u"104"_s, {u"1"_s, lines.at(1), lines.at(2), head.BENU_PASSWORDHASH}, u"c2"_s).status, 0);
    // Code 153 is sent with the password login as the SOAP header, customer 10000 in both header
    // and parameters.
    QCOMPARE(soap(u"153"_s, {QString(), u"0"_s, lines.at(1), u"0"_s},
                  {lines.at(1), lines.at(2), lines.at(3), u"0"_s})
                 .status,
             0);
}

void TestServerDispatcher::malformedRequestsGetErrors_data() {
    // Each row is a request code with parameters that are too short, unparsable or name something
    // the demo data lacks.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("lines");
    const QStringList none;
    QTest::newRow("unknown code") << u"777"_s << none;
    QTest::newRow("code is text") << u"abc"_s << none;
    QTest::newRow("104 too few") << u"104"_s << QStringList{u"0"_s};
    QTest::newRow("105 too few") << u"105"_s << QStringList{u"0"_s, u"10000"_s};
    QTest::newRow("106 count no number")
        << u"106"_s << QStringList{u"10000"_s, u"DEMO"_s, u""_s, u""_s, u""_s, u"x"_s};
    QTest::newRow("106 count and pairs differ")
        << u"106"_s << QStringList{u"10000"_s, u"DEMO"_s, u""_s, u""_s, u""_s, u"2"_s, u"K"_s, u"V"_s};
    QTest::newRow("110 quantity no number")
        << u"110"_s << QStringList{u"10000"_s, u"X"_s, u"eins"_s, u"HEUTE"_s};
    QTest::newRow("121 too few") << u"121"_s << QStringList{u""_s, u""_s};
    QTest::newRow("130 bad mode") << u"130"_s << QStringList{u"9"_s, u"X"_s, u""_s, u"0"_s, u""_s};
    QTest::newRow("130 unknown article")
        << u"130"_s << QStringList{u"0"_s, u"GIBTSNICHT"_s, u""_s, u"0"_s, u""_s};
    QTest::newRow("131 no text") << u"131"_s << none;
    QTest::newRow("153 too few") << u"153"_s << QStringList{u""_s};
    QTest::newRow("160 too few") << u"160"_s << QStringList{u""_s, u"0"_s};
    QTest::newRow("161 unknown key") << u"161"_s << QStringList{u"999999"_s};
    QTest::newRow("163 too few") << u"163"_s << QStringList{u""_s, u"0"_s, u"DEMO"_s};
    QTest::newRow("164 too few") << u"164"_s << none;
    // Seventeen parameters are one short of what the 165 insert checks for.
    QTest::newRow("165 too few") << u"165"_s << QStringList(17, u"-1"_s);
    QTest::newRow("168 field code no number") << u"168"_s << QStringList(18, u"x"_s);
    QTest::newRow("174 mask length no number") << u"174"_s << QStringList{u""_s, u"1"_s, u"x"_s, u""_s};
    // The mask length parses as a number but exceeds what 174 accepts, unlike the row above where
    // it does not parse at all.
    QTest::newRow("174 mask length too big") << u"174"_s << QStringList{u""_s, u"1"_s, u"99999"_s, u""_s};
    QTest::newRow("181 date no date")
        << u"181"_s << QStringList{u"1"_s, u"1"_s, u""_s, u"10000"_s, u""_s, u"gestern"_s, u""_s, u""_s};
    QTest::newRow("305 count no number") << u"305"_s << QStringList{u""_s, u"0"_s, u"0"_s, u"19"_s, u"x"_s};
    QTest::newRow("305 lines missing")
        << u"305"_s << QStringList{u""_s, u"0"_s, u"0"_s, u"19"_s, u"1"_s, u"a"_s};
    QTest::newRow("400 no lines") << u"400"_s << QStringList{u"100"_s, u""_s, u"a@b.de"_s, u"Betreff"_s};
    QTest::newRow("401 empty id") << u"401"_s << QStringList{u""_s};
    QTest::newRow("412 quantity no number")
        << u"412"_s
        << QStringList{u""_s, u"4"_s, u"0"_s, u"X"_s, u""_s, u""_s, u"viel"_s, u"0"_s, u"1.1.2026"_s};
    QTest::newRow("422 count no number") << u"422"_s << QStringList{u"0"_s, u"10000"_s, u"x"_s, u"0"_s};
    QTest::newRow("136 flag no flag")
        << u"136"_s << QStringList{u"10000"_s, u""_s, u""_s, u"x"_s, u"1"_s, u"1"_s,
                                   u"0"_s,     u""_s, u""_s, u""_s,  u""_s,  u"A"_s};
    // Eleven parameters fill the fixed part of 136 but name no article. The next row adds one that
    // does not exist.
    QTest::newRow("136 no articles") << u"136"_s << QStringList(11, u"0"_s);
    QTest::newRow("136 unknown article") << u"136"_s << (QStringList(11, u"0"_s) << u"GIBTSNICHT"_s);
    QTest::newRow("137 no search texts") << u"137"_s << QStringList(10, u"0"_s);
    QTest::newRow("139 too few") << u"139"_s << QStringList(10, u"0"_s);
    QTest::newRow("139 empty text") << u"139"_s << (QStringList(10, u"0"_s) << u" "_s);
    QTest::newRow("142 count no number") << u"142"_s << QStringList{u"x"_s, u""_s, u"A"_s};
    QTest::newRow("142 blocks uneven") << u"142"_s << QStringList{u"2"_s, u""_s, u"A"_s, u""_s};
    QTest::newRow("183 bad output type") << u"183"_s << QStringList(15, u"9"_s);
    QTest::newRow("183 date no date")
        << u"183"_s << QStringList{u""_s, u"0"_s,      u"1"_s, u"2"_s, u""_s, u"10000"_s, u""_s, u""_s,
                                   u""_s, u"morgen"_s, u""_s,  u""_s,  u""_s, u""_s,      u"3"_s};
    QTest::newRow("204 too few") << u"204"_s << QStringList{u""_s, u"0"_s};
    QTest::newRow("215 address no number")
        << u"215"_s
        << QStringList{u""_s, u"0"_s, u""_s, u"10000"_s, u""_s, u""_s, u"irgendwo"_s, u""_s, u"0"_s};
    QTest::newRow("425 no article") << u"425"_s << QStringList{u""_s, u"0"_s, u"10000"_s, u""_s, u"0"_s};
    QTest::newRow("426 unknown article")
        << u"426"_s << QStringList{u""_s, u"0"_s, u"10000"_s, u"GIBTSNICHT"_s, u"0"_s};
}

void TestServerDispatcher::malformedRequestsGetErrors() {
    QFETCH(QString, code);
    QFETCH(QStringList, lines);
    // Without a connection key the request's own lines decide, so the checks themselves answer.
    const ServerReply r = tcp(code, lines, QString());
    // The code goes into the failure message so that a failing data row shows which request got
    // through.
    QVERIFY2(r.status != 0, qPrintable(code));
    QVERIFY(!r.errorText.isEmpty());
}

void TestServerDispatcher::optionsPersist() {
    QCOMPARE(tcp(u"104"_s, {u"0"_s, u"10000"_s, u"DEMO"_s, u"demo"_s}).status, 0);
    // Master options need a master: a user cannot lift a lock himself.
    QCOMPARE(tcp(u"106"_s, {u"10000"_s, u"DEMO"_s, QString(), QString(), QString(), u"2"_s, u"FARBE"_s,
                            u"blau"_s, u"_M_LIMIT"_s, u"5"_s})
                 .status,
             133);
    // Naming DEMO as its own master is refused with the same 133 as naming no master at all.
    QCOMPARE(tcp(u"106"_s, {u"10000"_s, u"DEMO"_s, QString(), u"DEMO"_s, u"demo"_s, u"2"_s, u"FARBE"_s,
                            u"blau"_s, u"_M_LIMIT"_s, u"5"_s})
                 .status,
             133);
    // Only CHEF is accepted as master, and only then are both pairs saved.
    QCOMPARE(tcp(u"106"_s, {u"10000"_s, u"DEMO"_s, QString(), u"CHEF"_s, u"chef"_s, u"2"_s, u"FARBE"_s,
                            u"blau"_s, u"_M_LIMIT"_s, u"5"_s})
                 .status,
             0);
    openServer(); // a restart in between
    QCOMPARE(tcp(u"104"_s, {u"0"_s, u"10000"_s, u"DEMO"_s, u"demo"_s}).status, 0);
    // Mode "1" reads one option by name. The answer is a count line followed by the name and value
    // lines.
    const ServerReply one = tcp(u"105"_s, {u"1"_s, u"10000"_s, u"DEMO"_s, u"FARBE"_s});
    QCOMPARE(one.lines, (QStringList{u"1"_s, u"FARBE"_s, u"blau"_s}));
    // Mode "0" with an empty name lists all of the user's options.
    const ServerReply all = tcp(u"105"_s, {u"0"_s, u"10000"_s, u"DEMO"_s, QString()});
    QVERIFY(all.lines.contains(u"_M_LIMIT"_s));
    // The master's options hold for every user of the customer, and come first.
    QCOMPARE(tcp(u"104"_s, {u"0"_s, u"10000"_s, u"CHEF"_s, u"chef"_s}).status, 0);
    const ServerReply chef = tcp(u"105"_s, {u"0"_s, u"10000"_s, u"CHEF"_s, QString()});
    // CHEF sees _M_LIMIT right after the count line but not FARBE. So the "_M_" option from DEMO's
    // request became a master option, while FARBE stayed with DEMO.
    QCOMPARE(chef.lines.mid(1, 2), (QStringList{u"_M_LIMIT"_s, u"5"_s}));
    QVERIFY(!chef.lines.contains(u"FARBE"_s));
    // Another customer's options are not for this connection.
    QCOMPARE(tcp(u"105"_s, {u"0"_s, u"10001"_s, u"JÜRGEN"_s, QString()}).status, 60);
}

void TestServerDispatcher::customerDataOfTheLogin() {
    QCOMPARE(tcp(u"104"_s, {u"0"_s, u"10000"_s, u"DEMO"_s, u"demo"_s}).status, 0);
    // The first answer line is the count "1", and the debitor record is decoded from the line
    // after it.
    const ServerReply debitor = tcp(u"153"_s, {QString(), u"0"_s, u"10000"_s, u"0"_s});
    QCOMPARE(debitor.status, 0);
    QCOMPARE(debitor.lines.value(0), u"1"_s);
    QCOMPARE(AnswerLayouts::decodeDebitor(debitor.lines, 1).NUMMER, u"10000"_s);
    const ServerReply addresses = tcp(u"154"_s, {QString(), u"0"_s, u"0"_s, u"10000"_s, QString(), u"1"_s});
    TLieferadresseArray list;
    // The 154 answer holds the login customer's delivery addresses, among them the one with
    // delivery code 98.
    QVERIFY(AnswerLayouts::decodeLieferadressen(addresses.lines, 0, u"1"_s, list));
    QCOMPARE(list.size(), 3);
    QVERIFY(std::any_of(list.begin(), list.end(), [](const auto& a) { return a.LIEFERUNGSCODE == u"98"_s; }));
    TFilialKurzArray2 branches;
    QVERIFY(AnswerLayouts::decodeFilialen2(tcp(u"221"_s, {}).lines, 0, branches));
    // Fourteen branches, matching the 14 branch stocks that the 121 request returns below.
    QCOMPARE(branches.size(), 14);
    TLieferungArray codes;
    // Delivery codes come as a count line, then 16 lines per record.
    QVERIFY(RecordCodec::decodeCounted(tcp(u"152"_s, {u"0"_s}).lines, 0, 16, codes));
    QCOMPARE(codes.size(), 6);
    QVERIFY(tcp(u"170"_s, {}).lines.size() >= 5);
    const ServerReply nex = tcp(u"175"_s, {u"0"_s, u"1"_s, u"7"_s, u"0"_s});
    // Example: a count of "2" must come with 1 + 2 × 3 = 7 lines.
    QCOMPARE((nex.lines.size() - 1) / 3, nex.lines.value(0).toInt());
    // Another customer's record is refused.
    QCOMPARE(tcp(u"153"_s, {QString(), u"0"_s, u"10001"_s, u"0"_s}).status, 60);
}

void TestServerDispatcher::articleStockAndPrice() {
    QCOMPARE(tcp(u"104"_s, {u"0"_s, u"10000"_s, u"DEMO"_s, u"demo"_s}).status, 0);
    const ServerReply search = tcp(u"131"_s, {u"Bremsscheibe"_s});
    QCOMPARE(search.status, 0);
    TArtikelShortInfoArray hits;
    // A free-text article search answers with a count line and 16 lines per hit.
    QVERIFY(RecordCodec::decodeCounted(search.lines, 0, 16, hits));
    QVERIFY(!hits.isEmpty());
    const QString nummer = hits.first().NUMMER;
    const ServerReply info = tcp(u"130"_s, {u"0"_s, nummer, QString(), u"0"_s, QString()});
    const TArtikelArray articles = AnswerLayouts::decodeArtikelInfo(info.lines, 1, 1);
    QCOMPARE(articles.value(0).NUMMER, nummer);
    // The EAN of the article found by 130 must find exactly one article through 501.
    QCOMPARE(tcp(u"501"_s, {u"0"_s, articles.value(0).EAN, u"0"_s}).lines.value(0), u"1"_s);

    const ServerReply stock =
        tcp(u"121"_s, {QString(), QString(), u"F03"_s, u"0"_s, u"1"_s, nummer, u"0"_s, QString()});
    // The stock query names F03, and the answer must still cover all 14 branches.
    const TBestandsInfo bestand = AnswerLayouts::decodeBestandsInfo(stock.lines, &m_logger);
    QCOMPARE(bestand.FilialBestand.size(), 14);
    int sum = 0;
    QStringList kinds;
    for (const TBestandsInfoFiliale& f : bestand.FilialBestand) {
        sum += f.Verfuegbar.toInt();
        // Each branch is recorded as code=order kind, so the check below can require one branch of
        // each kind.
        kinds << f.Code + u'=' + f.Auftrag;
    }
    // Every kind of branch: wholesaler, virtual, not for delivery, own and external warehouse.
    for (const QString& k : {u"F01=1"_s, u"F99=2"_s, u"F10=3"_s, u"L77=4"_s, u"F20=5"_s})
        QVERIFY2(kinds.contains(k), qPrintable(kinds.join(u' ')));
    // The first branch entry names F01 as head office.
    QCOMPARE(bestand.FilialBestand.first().Zentrale, u"F01"_s);
    // The total available must equal the sum of the branch figures, so no branch may be left out
    // of the total or counted twice.
    QCOMPARE(bestand.GesamtVerfuegbar.toInt(), sum);

    const ServerReply price = tcp(u"110"_s, {u"10000"_s, nummer, u"1"_s, u"HEUTE"_s});
    // The price answer is exactly one 11-line record with no count line.
    QCOMPARE(price.lines.size(), 11);
    TPreisInfo p;
    RecordCodec::decodeInto(p, price.lines, 0, 11);
    QCOMPARE(p.VkPreis, articles.value(0).VK_PREIS);
    // Both prices fall back to 0 when they do not parse, so an empty net price passes against any
    // gross price.
    QVERIFY(Convert::toFloatDef(p.Nettopreis, 0) <= Convert::toFloatDef(p.Bruttopreis, 0));
}

void TestServerDispatcher::insertedLineCarriesServerValues() {
    QCOMPARE(tcp(u"104"_s, {u"0"_s, u"10000"_s, u"DEMO"_s, u"demo"_s}).status, 0);
    const TArtikelShortInfoArray hits = [&] {
        TArtikelShortInfoArray h;
        // The lambda lets the hit list be const after it is filled.
        RecordCodec::decodeCounted(tcp(u"131"_s, {u"Ölfilter"_s}).lines, 0, 16, h);
        return h;
    }();
    QVERIFY(!hits.isEmpty());
    const QString id = insertLine(hits.first().NUMMER, u"100"_s);
    QVERIFY(!id.isEmpty());
    const TVerkaufskladdeArray draft = readDraft();
    QCOMPARE(draft.size(), 1);
    const TVerkaufskladde& line = draft.first();
    QCOMPARE(line.VKKL_ID, id);
    // "0" in the error-number field means the server accepted the line without a complaint.
    QCOMPARE(line.FEHLERNUMMER, u"0"_s);
    // The server chose F03 for the line, the same branch the stock query below is asked for.
    QCOMPARE(line.FILIALE, u"F03"_s);
    QVERIFY(!line.NETTOPREIS.isEmpty());
    // 100 pieces are more than any branch holds: the deliverable quantity is what F03 has.
    QVERIFY(line.ZU_LIEFERN.toInt() < 100);
    const ServerReply stock =
        tcp(u"121"_s, {QString(), QString(), u"F03"_s, u"0"_s, u"1"_s, line.ARTIKELNR, u"0"_s, QString()});
    const TBestandsInfo bestand = AnswerLayouts::decodeBestandsInfo(stock.lines, &m_logger);
    const auto f03 = std::find_if(bestand.FilialBestand.begin(), bestand.FilialBestand.end(),
                                  [](const auto& f) { return f.Code == u"F03"_s; });
    // After the insert F03 shows nothing available and at least the line's deliverable quantity
    // reserved. Example: if F03 held 7 pieces, the line gets 7 to deliver, and F03 reads 0
    // available with 7 or more reserved.
    QCOMPARE(f03->Verfuegbar, u"0"_s);
    QCOMPARE(f03->Reserviert.toInt() >= line.ZU_LIEFERN.toInt(), true);
}

void TestServerDispatcher::refusedChangeReportsInTheLine() {
    QCOMPARE(tcp(u"104"_s, {u"0"_s, u"10000"_s, u"DEMO"_s, u"demo"_s}).status, 0);
    TArtikelShortInfoArray hits;
    RecordCodec::decodeCounted(tcp(u"131"_s, {u"Zündkerze"_s}).lines, 0, 16, hits);
    QVERIFY(!hits.isEmpty());
    const QString id = insertLine(hits.first().NUMMER, u"2"_s);
    LineValues change = LineValues::forLine(id);
    // A negative quantity is refused inside the answer, with code 120 and a message, and the
    // stored line keeps quantity 2.
    change.set(LineValues::MENGE, u"-5"_s);
    const VkklAnswer a = VkklAnswers::readUpdate163(
        tcp(u"163"_s, VkklRequests::update163(u"DEMO"_s, u"10000"_s, change)).lines, m_env);
    QCOMPARE(a.code, 120);
    QVERIFY(!a.message.isEmpty());
    QCOMPARE(readDraft().value(0).MENGE, u"2"_s);

    LineValues branch = LineValues::forLine(id);
    branch.set(LineValues::FILIALE, u"F01"_s);
    // Code 174 changes the branch through the standard mask and sends the changed line back in the
    // answer, so F01 can be read directly from it.
    const VkklAnswer b = VkklAnswers::readUpdate174(
        tcp(u"174"_s, VkklRequests::update174(branch, VkklRequests::MaskStandard, 20)).lines, false, m_env);
    QCOMPARE(b.code, 0);
    QCOMPARE(b.lines.value(0).FILIALE, u"F01"_s);

    // Night express from a branch without it (F02) is refused; from Hannover it is taken.
    for (const auto& [filiale, status] : {std::pair{u"F02"_s, 158}, std::pair{u"F03"_s, 0}}) {
        LineValues nex = LineValues::forLine(id);
        nex.set(LineValues::LIEFERUNGSCODE, u"97"_s);
        nex.set(LineValues::FILIALE, filiale);
        const VkklAnswer n = VkklAnswers::readUpdate163(
            tcp(u"163"_s, VkklRequests::update163(u"DEMO"_s, u"10000"_s, nex)).lines, m_env);
        QCOMPARE(n.code, status);
    }
    QCOMPARE(readDraft().value(0).LIEFERUNGSCODE, u"97"_s);
    QCOMPARE(readDraft().value(0).FILIALE, u"F03"_s);

    // A single-field update carries field code, new value, an empty field and the line key. Its
    // answer includes the changed line.
    VkklRequests::FieldUpdate menge{VkklRequests::FieldCode::Menge, u"3"_s, QString(), id};
    const VkklAnswer c =
        VkklAnswers::readUpdate168(tcp(u"168"_s, VkklRequests::update168Tcp(menge)).lines, m_env);
    QCOMPARE(c.code, 0);
    QCOMPARE(c.lines.value(0).MENGE, u"3"_s);
}

void TestServerDispatcher::bookingMakesAnOrderAndEmptiesTheDraft() {
    QCOMPARE(tcp(u"104"_s, {u"0"_s, u"10000"_s, u"DEMO"_s, u"demo"_s}).status, 0);
    TArtikelShortInfoArray hits;
    RecordCodec::decodeCounted(tcp(u"131"_s, {u"Luftfilter"_s}).lines, 0, 16, hits);
    // Two hits are needed so that one line can be booked while the other stays in the draft.
    QVERIFY(hits.size() >= 2);
    const QString booked = insertLine(hits.at(0).NUMMER, u"1"_s);
    const QString kept = insertLine(hits.at(1).NUMMER, u"1"_s);
    // Clearing the order flag on the second line keeps it out of the booking.
    VkklRequests::FieldUpdate unmark{VkklRequests::FieldCode::Bestellen, u"0"_s, QString(), kept};
    QCOMPARE(tcp(u"168"_s, VkklRequests::update168Tcp(unmark)).status, 0);

    // Code 164 books the marked lines of DEMO/10000. Only the unmarked line is left in the draft.
    QCOMPARE(tcp(u"164"_s, {u"DEMO"_s, u"10000"_s}).status, 0);
    const TVerkaufskladdeArray draft = readDraft();
    QCOMPARE(draft.size(), 1);
    QCOMPARE(draft.first().VKKL_ID, kept);

    // The order-head search covers today only, in German date format, so it finds the order that
    // was just booked.
    const QString today = FormatDE::formatDate(QDate::currentDate());
    const ServerReply heads =
        tcp(u"181"_s, {u"1"_s, u"1"_s, QString(), u"10000"_s, QString(), today, today, QString()});
    QList<TVerkaufsKopf> orders;
    // Order heads come as a count line and 106 lines per head, and the new one is of kind "AB".
    QVERIFY(RecordCodec::decodeCounted(heads.lines, 0, 106, orders));
    QVERIFY(!orders.isEmpty());
    const TVerkaufsKopf& order = orders.first();
    QCOMPARE(order.ART, u"AB"_s);
    const ServerReply lines = tcp(u"180"_s, {u"0"_s, u"1"_s, order.NUMMER, QString()});
    QList<TVerkaufsZeile> orderLines;
    // Order lines come as a count line and 127 lines per line. The order holds only the booked
    // article.
    QVERIFY(RecordCodec::decodeCounted(lines.lines, 0, 127, orderLines));
    QCOMPARE(orderLines.size(), 1);
    QCOMPARE(orderLines.first().NUMMER, hits.at(0).NUMMER);
    Q_UNUSED(booked);
    // Nothing marked any more: a second booking is refused.
    VkklRequests::FieldUpdate stillUnmarked{VkklRequests::FieldCode::Bestellen, u"0"_s, QString(), kept};
    QCOMPARE(tcp(u"168"_s, VkklRequests::update168Tcp(stillUnmarked)).status, 0);
    // With no line marked for ordering, 164 answers 116.
    QCOMPARE(tcp(u"164"_s, {u"DEMO"_s, u"10000"_s}).status, 116);
}

void TestServerDispatcher::lineSurvivesRestart() {
    QCOMPARE(tcp(u"104"_s, {u"0"_s, u"10000"_s, u"DEMO"_s, u"demo"_s}).status, 0);
    TArtikelShortInfoArray hits;
    RecordCodec::decodeCounted(tcp(u"131"_s, {u"Wasserpumpe"_s}).lines, 0, 16, hits);
    QVERIFY(!hits.isEmpty());
    const QString id = insertLine(hits.first().NUMMER, u"2"_s);
    QVERIFY(!id.isEmpty());
    openServer();
    // After the reopen, the test logs in again before reading the draft.
    QCOMPARE(tcp(u"104"_s, {u"0"_s, u"10000"_s, u"DEMO"_s, u"demo"_s}).status, 0);
    const TVerkaufskladdeArray draft = readDraft();
    QCOMPARE(draft.size(), 1);
    QCOMPARE(draft.first().VKKL_ID, id);
}

void TestServerDispatcher::otherCustomersLinesStayHidden() {
    QCOMPARE(tcp(u"104"_s, {u"0"_s, u"10000"_s, u"DEMO"_s, u"demo"_s}).status, 0);
    TArtikelShortInfoArray hits;
    RecordCodec::decodeCounted(tcp(u"131"_s, {u"Anlasser"_s}).lines, 0, 16, hits);
    QVERIFY(!hits.isEmpty());
    const QString id = insertLine(hits.first().NUMMER, u"1"_s);
    // A second connection logged in as another customer.
    QCOMPARE(tcp(u"104"_s, {u"0"_s, u"10002"_s, u"LAGER"_s, u"lager"_s}, u"c9"_s).status, 0);
    // Reading c1's line by its key from the other customer's session gives 121.
    QCOMPARE(tcp(u"161"_s, {id}, u"c9"_s).status, 121);
    // Asking for the key as a line of customer 10002 gives 113, the same status as for a key that
    // does not exist.
    QCOMPARE(tcp(u"160"_s, VkklRequests::get160Tcp(u"4"_s, u"LAGER"_s, u"10002"_s, id), u"c9"_s).status, 113);
    // Naming customer 10000 from a session logged in as 10002 gives 60.
    QCOMPARE(tcp(u"160"_s, VkklRequests::get160Tcp(u"0"_s, u"DEMO"_s, u"10000"_s, QString()), u"c9"_s).status,
             60);
    // A connection that never logged in gets nothing.
    QCOMPARE(tcp(u"160"_s, VkklRequests::get160Tcp(u"0"_s, u"DEMO"_s, u"10000"_s, QString()), u"c8"_s).status,
             60);
    // c1's draft still holds its one line, so none of the refused requests changed it.
    QCOMPARE(readDraft().size(), 1);
}

void TestServerDispatcher::statisticsAndMail() {
    QCOMPARE(tcp(u"104"_s, {u"0"_s, u"10000"_s, u"DEMO"_s, u"demo"_s}).status, 0);
    // The count "2" with 19 fields per entry requires 2 × 19 = 38 value lines. The malformed row
    // "305 lines missing" sends count 1 with a single line.
    QStringList stats{QString(), u"0"_s, u"0"_s, u"19"_s, u"2"_s};
    for (int i = 0; i < 38; ++i)
        stats.append(QString::number(i));
    QCOMPARE(tcp(u"305"_s, stats).lines, QStringList{u"OK"_s});
    // A mail request is a number, an empty field, the address and the subject, followed by the
    // body lines. The answer's first line is the new mail's id.
    const ServerReply mail = tcp(
        u"400"_s, {u"100"_s, QString(), u"kunde@example.org"_s, u"Bestellung"_s, u"Zeile 1"_s, u"Zeile 2"_s});
    QCOMPARE(mail.status, 0);
    const QString id = mail.lines.value(0);
    QVERIFY(!id.isEmpty());
    QCOMPARE(tcp(u"401"_s, {id}).lines, QStringList{u"Ok"_s});
    // An id that was never issued answers 20.
    QCOMPARE(tcp(u"401"_s, {u"999999"_s}).status, 20);
    // Over SOAP with the login header.
    const QStringList header{u"10000"_s, u"DEMO"_s, u"demo"_s, u"0"_s};
    // Over SOAP the same id is checked against the header's login, and a wrong password there
    // gives 60.
    QCOMPARE(soap(u"401"_s, {id}, header).lines, QStringList{u"Ok"_s});
    QCOMPARE(soap(u"401"_s, {id}, {u"10000"_s, u"DEMO"_s, u"falsch"_s, u"0"_s}).status, 60);
}

void TestServerDispatcher::listAnswersDecode_data() {
    // "$A" stands for an article the demo holds, "$F" and "$T" for a date range
    // that covers the demo's documents.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("lines");
    // The short names stand for an empty field, "0" and "1".
    const QString e;
    const QString z = u"0"_s;
    const QString o = u"1"_s;
    QTest::newRow("136 info list") << u"136"_s
                                   << QStringList{u"10000"_s, e, e, o, o, o, z, e, e, e, e, u"$A"_s, u"$A"_s};
    QTest::newRow("137 search all 2") << u"137"_s << QStringList{o, o, o, o, o, e, e, e, e, e, u"$A"_s};
    QTest::newRow("139 search all 3") << u"139"_s << (QStringList(10, o) << u"$A"_s);
    QTest::newRow("142 web shop") << u"142"_s
                                  << QStringList{u"2"_s,          e, u"$A"_s, e, e,     e, u"J"_s, e,
                                                 u"GIBTSNICHT"_s, e, e,       e, u"J"_s};
    QTest::newRow("183 backorders") << u"183"_s
                                    << QStringList{e, z,       o,       u"2"_s, e, u"10000"_s, e,     e,
                                                   e, u"$F"_s, u"$T"_s, e,      e, e,          u"3"_s};
    QTest::newRow("204 invoice lines")
        << u"204"_s << QStringList{e, z, e, u"10000"_s, u"$F"_s, u"$T"_s, u"-1"_s, e, z};
    QTest::newRow("215 credit-note lines")
        << u"215"_s << QStringList{e, z, e, u"10000"_s, u"$F"_s, u"$T"_s, u"-1"_s, e, z};
    QTest::newRow("425 card note") << u"425"_s << QStringList{e, z, u"10000"_s, u"$A"_s, e, z};
    QTest::newRow("426 logistics") << u"426"_s << QStringList{e, z, u"10000"_s, u"$A"_s, z};
}

void TestServerDispatcher::listAnswersDecode() {
    QFETCH(QString, code);
    QFETCH(QStringList, lines);
    QCOMPARE(tcp(u"104"_s, {u"0"_s, u"10000"_s, u"DEMO"_s, u"demo"_s}).status, 0);
    TArtikelShortInfoArray hits;
    RecordCodec::decodeCounted(tcp(u"131"_s, {u"Bremsscheibe"_s}).lines, 0, 16, hits);
    QVERIFY(!hits.isEmpty());
    const QString article = hits.first().NUMMER;
    // $F is one year back and $T tomorrow, so the range covers anything the demo dated today or
    // within the past year.
    for (QString& line : lines) {
        if (line == u"$A")
            line = article;
        else if (line == u"$F")
            line = FormatDE::formatDate(QDate::currentDate().addYears(-1));
        else if (line == u"$T")
            line = FormatDE::formatDate(QDate::currentDate().addDays(1));
    }
    const ServerReply r = tcp(code, lines);
    QVERIFY2(r.status == 0, qPrintable(r.errorText));
    // QString::toInt gives 0 for a missing or non-numeric first line, so a count check against it
    // fails rather than crashing.
    const auto countLine = [&r] { return r.lines.value(0).toInt(); };

    if (code == u"136") {
        TArtikelInfoListe liste;
        QVERIFY(AnswerLayouts::decodeArtikelInfoListe(r.lines, 0, liste));
        QCOMPARE(liste.ArtikelInfo.size(), 1); // asked twice, listed once
        QCOMPARE(liste.ArtikelInfo.first().NUMMER, article);
        QCOMPARE(liste.NUMMER, u"10000"_s);
        QCOMPARE(liste.ArtikelPreise.size(), 3); // a piece, a carton, a pallet
        QVERIFY(!liste.Filialen.isEmpty());
        QCOMPARE(liste.Artikelbestand.size(), liste.Filialen.size());
        // Network articles come as blocks of 9 lines each.
        QCOMPARE(liste.Netzartikel.size() % 9, 0);
        // Each section index points at that section's count line.
        QCOMPARE(r.lines.value(liste.FilialenIndex.toInt()), liste.NumFilialen);
        QCOMPARE(r.lines.value(liste.ArtikelIndex.toInt()), liste.NumArtikel);
        QCOMPARE(r.lines.value(liste.PreiseIndex.toInt()), liste.NumPreise);
        QCOMPARE(r.lines.value(liste.BestandIndex.toInt()), liste.NumBestand);
        QCOMPARE(r.lines.value(liste.NetzartikelIndex.toInt()), liste.NumNetzartikel);
    } else if (code == u"137" || code == u"139") {
        // Name line, count line, data lines; 139 counts one more than it sends.
        QCOMPARE(r.lines.value(0), article);
        // Example: a 5-line answer has 3 data lines, so 137 must count "3" and 139 must count "4".
        const int data = int(r.lines.size()) - 2;
        QVERIFY(data >= 1);
        QCOMPARE(r.lines.value(1).toInt(), code == u"139" ? data + 1 : data);
        // Each data line is 7 semicolon-separated fields, starting with the article number.
        QCOMPARE(r.lines.value(2).split(u';').value(0), article);
        QCOMPARE(r.lines.value(2).split(u';').size(), 7);
    } else if (code == u"142") {
        // Of the two blocks only the known article comes back, under a count of "1".
        QCOMPARE(r.lines, (QStringList{u"1"_s, article}));
    } else if (code == u"183") {
        QVERIFY(countLine() > 0);
        // Each backorder is a 42-line record plus a date line. Example: a count of 2 requires 1 +
        // 2 × 43 = 87 lines.
        QCOMPARE(r.lines.size() - 1, countLine() * 43);
        for (qsizetype k = 1; k < r.lines.size(); k += 43) {
            TVKZ_KURZ_QTX line;
            RecordCodec::decodeInto(line, r.lines, k, 42);
            QCOMPARE(line.KUNDENNR, u"10000"_s);
            QVERIFY(line.RESTAUFTRAG_MENGE.toInt() > 0);
            // The extra line after each record must parse as a date.
            QVERIFY(FormatDE::parseDate(r.lines.at(k + 42)).isValid());
        }
    } else if (code == u"204" || code == u"215") {
        // Count line, then 34 fields per booking line.
        QVERIFY(countLine() >= 1);
        QCOMPARE(r.lines.size() - 1, countLine() * 34);
        if (countLine() > 0)
            QCOMPARE(r.lines.at(2), u"10000"_s);
    } else if (code == u"425") {
        // Code 425 answers with a count line followed by exactly that many note lines.
        QCOMPARE(r.lines.size() - 1, countLine());
    } else if (code == u"426") {
        // Code 426 has a fixed 14-line answer: the article first, then two flag lines at positions
        // 3 and 4 that must each be "0" or "1".
        QCOMPARE(r.lines.size(), 14);
        QCOMPARE(r.lines.at(0), article);
        QVERIFY(r.lines.at(3) == u"0"_s || r.lines.at(3) == u"1"_s);
        QVERIFY(r.lines.at(4) == u"0"_s || r.lines.at(4) == u"1"_s);
    }
    // Another customer's data is refused where the request names a customer.
    if (code == u"183" || code == u"204" || code == u"425" || code == u"426") {
        QStringList other = lines;
        // The same request is sent again with 10000 replaced by 10001 in every parameter that
        // contains it.
        other.replaceInStrings(u"10000"_s, u"10001"_s);
        QCOMPARE(tcp(code, other).status, 60);
    }
}

void TestServerDispatcher::emptyDraftIsAnAnswer() {
    // An empty draft order is a count "0", not a failure, on both fronts.
    QCOMPARE(tcp(u"104"_s, {u"0"_s, u"10000"_s, u"DEMO"_s, u"demo"_s}).status, 0);
    const ServerReply r = tcp(u"160"_s, VkklRequests::get160Tcp(u"0"_s, u"DEMO"_s, u"10000"_s, QString()));
    QCOMPARE(r.status, 0);
    // Over TCP an empty draft is the single count line "0".
    QCOMPARE(r.lines, QStringList{u"0"_s});
    const ServerReply older =
        tcp(u"169"_s, VkklRequests::get169Tcp(u"0"_s, u"DEMO"_s, u"10000"_s, QString()));
    QCOMPARE(older.status, 0);
    QCOMPARE(older.lines, QStringList{u"0"_s});
    const QStringList header{u"10000"_s, u"DEMO"_s, u"demo"_s, u"0"_s};
    const ServerReply overSoap = soap(u"169"_s, VkklRequests::get169Soap(QString()), header);
    QCOMPARE(overSoap.status, 0);
    // The SOAP answer names its count as a NUMKLADDEN/0 pair.
    QCOMPARE(overSoap.lines, (QStringList{u"NUMKLADDEN"_s, u"0"_s}));
    // A single line that does not exist stays a failure.
    QCOMPARE(tcp(u"160"_s, VkklRequests::get160Tcp(u"4"_s, u"DEMO"_s, u"10000"_s, u"999999"_s)).status, 113);
    QCOMPARE(soap(u"169"_s, VkklRequests::get169Soap(u"999999"_s), header).status, 113);
}

QTEST_GUILESS_MAIN(TestServerDispatcher)
#include "tst_serverdispatcher.moc"
