/*
 * Integration tests for the server's offer, document dispatch, price file, product group filter
 * and card note requests. Each test sends a numeric request code with a list of lines over the TCP
 * front, the SOAP front or both, then checks the status, the answer lines and, through SQL, the
 * rows the request left in the store. initTestCase seeds the template once, and init opens the
 * fixture and logs in the demo customer 10000 before every test function; cleanup closes it
 * afterwards. Tests that need a second customer log in 10002 on session "c9" or 10001 on session
 * "c2" next to the demo session. The helpers in the anonymous namespace read counted answers,
 * which are a first line N followed by N records of equal length.
 */
#include "tst_serverfixture.h"

#include "model/clientrecords.h"
#include "model/documentrecords.h"
#include "model/formatde.h"
#include "model/recordlayout.h"
#include "model/scramble.h"
#include "store/offerstore.h"

#include <QSqlQuery>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The client's offer records in their field order.
// As the document browser reads offers: with more than one line the first is
// the count N, and each record has (remaining lines) / N fields.
template <class R, std::size_t K>
QList<R> decodeOffers(const QStringList& lines, QString R::*const (&fields)[K],
                      qsizetype* fieldCount = nullptr) {
    // A one-line answer is only its count, and a count that is not a number converts to 0, so both
    // give n = 0. For example, "2" followed by 30 lines gives n = 2, with 15 fields per record.
    const qsizetype n = lines.size() > 1 ? lines.first().toLongLong() : 0;
    // A zero or negative count returns before fieldCount is written, so callers see the value they
    // set beforehand.
    if (n <= 0)
        return {};
    if (fieldCount)
        *fieldCount = (lines.size() - 1) / n;
    // Decoding starts after the count line. The field table assigns the record's fields in the
    // order of the K member pointers.
    return RecordCodec::decode<R>(lines, 1, n, (lines.size() - 1) / n, FieldTable<R>(fields));
}

QString today() {
    // The date in the server's German format, the same format the requests' date lines use.
    return FormatDE::formatDate(QDate::currentDate());
}

// The second customer's login, on its own connection or in its own header.
const QStringList juergenHeader{u"10001"_s, u"JÜRGEN"_s, u"Grüße€1"_s, u"0"_s};
// The same three credentials as the SOAP header above, in the line order of a 104 login, with the
// leading "0" first.
const QStringList juergenLogin{u"0"_s, u"10001"_s, u"JÜRGEN"_s, u"Grüße€1"_s};

// The value at `field` of each record of a counted answer ("N", then N
// records of equal length); false when the answer is not of that form.
bool fieldOfRecords(const QStringList& lines, qsizetype field, QStringList* values) {
    // Cleared first, so a false return always leaves values empty.
    values->clear();
    bool ok = false;
    // value(0) yields an empty string for an empty answer, which fails the conversion and is
    // rejected below.
    const qsizetype n = lines.value(0).toLongLong(&ok);
    // This rejects a count that is not a number, a negative count, "0" followed by more lines, and
    // records that do not split evenly. For example, "2" followed by 5 lines gives 5 % 2 = 1, so
    // the answer is rejected.
    if (!ok || n < 0 || (n == 0 && lines.size() != 1) || (n > 0 && (lines.size() - 1) % n != 0))
        return false;
    for (qsizetype k = 0; k < n; ++k)
        values->append(lines.at(1 + k * ((lines.size() - 1) / n) + field));
    return true;
}

// The heads of customer 10000 over the last 90 days in one of the four head requests.
template <class R> QList<R> recentHeads(ServerFixture& server, const QString& code) {
    // The search window runs from 90 days back up to today.
    const QString from = FormatDE::formatDate(QDate::currentDate().addDays(-90));
    // Code 181 takes an extra "1" on its second line and carries the number on the third line. The
    // other codes leave the second line for the number. In every layout the first line "1" is the
    // date-range search mode, the customer is on the fourth line and the dates are on the sixth
    // and seventh.
    const QStringList lines = code == u"181"
                                  ? QStringList{u"1"_s, u"1"_s, {}, u"10000"_s, {}, from, today(), {}}
                                  : QStringList{u"1"_s, {}, {}, u"10000"_s, {}, from, today(), {}};
    QList<R> heads;
    const ServerReply r = server.tcp(code, lines);
    // A non-zero status or an answer that is not counted gives an empty list, which the caller's
    // non-empty check turns into a failure.
    if (r.status != 0 || !RecordCodec::decodeCounted(r.lines, 0, RecordCodec::fieldCount<R>(), heads))
        heads.clear();
    return heads;
}

} // namespace

// Offers, document dispatch, price file and product-group filter, and card
// notes: the answers on both fronts, what they store and what they refuse.
class TestServerDocuments : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void offersOfTheCustomer();
    void offerRequestsAreChecked_data();
    void offerRequestsAreChecked();
    void documentDispatch_data();
    void documentDispatch();
    void headsCarryDeliveryAddresses_data();
    void headsCarryDeliveryAddresses();
    void searchModes_data();
    void searchModes();
    void sessionsSeeOnlyTheirOwnDocuments_data();
    void sessionsSeeOnlyTheirOwnDocuments();
    void aYearOfInvoicesComesWhole();
    void priceFileCopyLifecycle();
    void priceFileRequestsAreChecked_data();
    void priceFileRequestsAreChecked();
    void productGroupFilter();
    void productGroupFilterIsChecked_data();
    void productGroupFilterIsChecked();
    void cardNotes();

private:
    // Sends the same code and lines over the chosen front, so a loop over {false, true} runs one
    // case on both.
    ServerReply call(bool soap, const QString& code, const QStringList& lines) {
        return soap ? m_server.soap(code, lines) : m_server.tcp(code, lines);
    }
    QString firstValue(const QString& sql);

    // One fixture for the whole test object. init and cleanup open and close it around every test
    // function.
    ServerFixture m_server;
};

void TestServerDocuments::initTestCase() {
    QString error;
    // Seeded once for the run. The per-test open in init builds on this template.
    QVERIFY2(m_server.seedTemplate(&error), qPrintable(error));
}

void TestServerDocuments::init() {
    QString error;
    QVERIFY2(m_server.open(&error), qPrintable(error));
    // The demo customer 10000 is the default session that every plain tcp or soap call uses.
    QVERIFY(m_server.loginDemo());
}

void TestServerDocuments::cleanup() {
    m_server.close();
}

QString TestServerDocuments::firstValue(const QString& sql) {
    QSqlQuery q(m_server.store().database());
    // Returns an empty string when the query fails or finds no row, so callers can use isEmpty as
    // the check that a value was found.
    return q.exec(sql) && q.next() ? q.value(0).toString() : QString();
}

void TestServerDocuments::offersOfTheCustomer() {
    // An offer that ran out yesterday is not listed any more.
    TAngebotsKopfSatz expired;
    // A number the listing can be checked against, to show that this head is missing from the
    // answer.
    expired.Angebotnummer = u"599999"_s;
    expired.kundennr = u"10000"_s;
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // The offer was valid from 31 days ago up to yesterday. A non-empty return from insertHead
    // counts as a successful insert.
    QVERIFY(!OfferStore(m_server.store().database())
                 .insertHead(expired, yesterday.addDays(-30), yesterday)
                 .isEmpty());

    // Request 184 carries the customer on its third line.
    const ServerReply heads = m_server.tcp(u"184"_s, {u"0"_s, u"0"_s, u"10000"_s, u"0"_s});
    QCOMPARE(heads.status, 0);
    qsizetype fields = 0;
    const QList<TAngebotsKopf> offers = decodeOffers(heads.lines, TAngebotsKopfFields, &fields);
    QVERIFY(!offers.isEmpty());
    // Checks the width derived in decodeOffers, not only the record count.
    QCOMPARE(fields, 15); // the head's fields and the offer id
    for (const TAngebotsKopf& h : offers) {
        QCOMPARE(h.kundennr, u"10000"_s);
        // Every listed offer is still valid today, which shows that the expired head was filtered
        // out by its end date.
        QVERIFY(FormatDE::parseDate(h.gueltig_bis) >= QDate::currentDate());
        QVERIFY(h.Angebotnummer != expired.Angebotnummer);
        // The id must be present, because request 185 asks for an offer's lines by it.
        QVERIFY(!h.vkk_id.isEmpty());
    }

    // The lines of an offer are asked for by its id.
    const TAngebotsKopf& offer = offers.first();
    // Request 185 takes the offer id on its second line and the customer on its third.
    const ServerReply lines = m_server.tcp(u"185"_s, {u"0"_s, offer.vkk_id, u"10000"_s, u"0"_s});
    QCOMPARE(lines.status, 0);
    const QList<TAngebotsZeile> zeilen = decodeOffers(lines.lines, TAngebotsZeileFields, &fields);
    QVERIFY(!zeilen.isEmpty());
    QCOMPARE(fields, 23);
    for (qsizetype k = 0; k < zeilen.size(); ++k) {
        QCOMPARE(zeilen.at(k).vzbelegnr, offer.Angebotnummer);
        // Line numbers run 1, 2, 3 and so on in answer order.
        QCOMPARE(zeilen.at(k).vzlfd_nr, QString::number(k + 1));
        QVERIFY(!zeilen.at(k).vznummer.isEmpty());
    }
    // By the offer number instead of the id there is nothing.
    QCOMPARE(m_server.tcp(u"185"_s, {u"0"_s, offer.Angebotnummer, u"10000"_s, u"0"_s}).lines,
             QStringList{u"0"_s});

    // Another customer sees his own offers only, and none of these lines.
    QVERIFY(m_server.tcp(u"104"_s, {u"0"_s, u"10002"_s, u"LAGER"_s, u"lager"_s}, u"c9"_s).status == 0);
    // Session c9 was logged in as 10002 by the 104 call above, so this lists 10002's offers.
    const QList<TAngebotsKopf> others = decodeOffers(
        m_server.tcp(u"184"_s, {u"0"_s, u"0"_s, u"10002"_s, u"0"_s}, u"c9"_s).lines, TAngebotsKopfFields);
    for (const TAngebotsKopf& h : others)
        QCOMPARE(h.kundennr, u"10002"_s);
    // The demo customer's offer id asked for under 10002 yields an empty count, not the lines.
    QCOMPARE(m_server.tcp(u"185"_s, {u"0"_s, offer.vkk_id, u"10002"_s, u"0"_s}, u"c9"_s).lines,
             QStringList{u"0"_s});
    // Asking for 10000's offers on a session logged in as 10002 is refused with status 60.
    QCOMPARE(m_server.tcp(u"184"_s, {u"0"_s, u"0"_s, u"10000"_s, u"0"_s}, u"c9"_s).status, 60);
}

void TestServerDocuments::offerRequestsAreChecked_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("lines");
    // Three lines where four are expected.
    QTest::newRow("184 too few") << u"184"_s << QStringList{u"0"_s, u"0"_s, u"10000"_s};
    // An offer id that is only a blank.
    QTest::newRow("185 no offer id") << u"185"_s << QStringList{u"0"_s, u" "_s, u"10000"_s, u"0"_s};
    // Five lines where four are expected.
    QTest::newRow("185 too many") << u"185"_s << QStringList{u"0"_s, u"1"_s, u"10000"_s, u"0"_s, u"0"_s};
}

void TestServerDocuments::offerRequestsAreChecked() {
    QFETCH(QString, code);
    QFETCH(QStringList, lines);
    const ServerReply r = m_server.tcp(code, lines);
    // A refusal is expected to carry both a non-zero status and an error text.
    QVERIFY(r.status != 0);
    QVERIFY(!r.errorText.isEmpty());
}

void TestServerDocuments::documentDispatch_data() {
    // "$AB", "$LS", "$RG", "$GS": a document of the kind of customer 10000,
    // "$RG1": an invoice of customer 10001, "$ANG": an offer id of 10000.
    QTest::addColumn<QStringList>("lines");
    // The first line picks the kind (0 to 5 as in the rows), the fourth line the dispatch mode (2
    // by mail with the address on the sixth line, 0 by post), and the eighth line a date, or a
    // flag for offers.
    QTest::addColumn<bool>("accepted");
    const QString mail = u"kunde@example.org"_s;
    // Every dated row uses today's date in the server's format.
    const QString t = today();
    QTest::newRow("order confirmation by mail")
        << QStringList{u"0"_s, u"10000"_s, u"$AB"_s, u"2"_s, u"1"_s, mail, {}, t} << true;
    QTest::newRow("delivery note neutral")
        << QStringList{u"1"_s, u"10000"_s, u"$LS"_s, u"2"_s, u"1"_s, mail, {}, t} << true;
    QTest::newRow("invoice by post") << QStringList{u"2"_s, u"10000"_s, u"$RG"_s, u"0"_s, u"1"_s, {}, {}, t}
                                     << true;
    QTest::newRow("credit note by mail")
        << QStringList{u"3"_s, u"10000"_s, u"$GS"_s, u"2"_s, u"0"_s, mail, {}, t} << true;
    QTest::newRow("open items") << QStringList{u"4"_s, u"10000"_s, {}, u"2"_s, u"1"_s, mail, {}, t} << true;
    QTest::newRow("offer with serial ids")
        << QStringList{u"5"_s, u"10000"_s, u"$ANG"_s, u"2"_s, u"0"_s, mail, {}, u"J"_s} << true;
    // The same request by post is refused for an order confirmation, while an invoice by post is
    // accepted.
    QTest::newRow("order confirmation by post")
        << QStringList{u"0"_s, u"10000"_s, u"$AB"_s, u"0"_s, u"1"_s, {}, {}, t} << false;
    // An address whose domain has no dot is refused.
    QTest::newRow("address without dot")
        << QStringList{u"2"_s, u"10000"_s, u"$RG"_s, u"2"_s, u"0"_s, u"kunde@example"_s, {}, t} << false;
    QTest::newRow("unknown type") << QStringList{u"?"_s, u"10000"_s, u"$RG"_s, u"2"_s, u"0"_s, mail, {}, t}
                                  << false;
    QTest::newRow("another customer's invoice")
        << QStringList{u"2"_s, u"10000"_s, u"$RG1"_s, u"2"_s, u"0"_s, mail, {}, t} << false;
    // "1" is not a placeholder, so it is sent as written and names no invoice of 10000.
    QTest::newRow("invoice that does not exist")
        << QStringList{u"2"_s, u"10000"_s, u"1"_s, u"2"_s, u"0"_s, mail, {}, t} << false;
    // The open items request is refused as soon as a document number is given.
    QTest::newRow("open items with a number")
        << QStringList{u"4"_s, u"10000"_s, u"$AB"_s, u"2"_s, u"1"_s, mail, {}, t} << false;
    // Only "J" passes as the offer flag, and "ja" is refused.
    QTest::newRow("offer flag no flag")
        << QStringList{u"5"_s, u"10000"_s, u"$ANG"_s, u"2"_s, u"0"_s, mail, {}, u"ja"_s} << false;
    QTest::newRow("date no date") << QStringList{u"2"_s, u"10000"_s, u"$RG"_s, u"2"_s,
                                                 u"0"_s, mail,       {},       u"heute"_s}
                                  << false;
    // Only four of the eight lines are sent.
    QTest::newRow("too few lines") << QStringList{u"2"_s, u"10000"_s, u"$RG"_s, u"2"_s} << false;
}

void TestServerDocuments::documentDispatch() {
    QFETCH(QStringList, lines);
    QFETCH(bool, accepted);
    // Placeholders are resolved from the seeded store at run time, so the rows need no fixed
    // document numbers. firstValue takes whichever row the query returns first.
    const QHash<QString, QString> numbers = {
        {u"$AB"_s, firstValue(u"SELECT NUMMER FROM VERKAUFSKOPF WHERE KUNDENNR = '10000'"_s)},
        {u"$LS"_s, firstValue(u"SELECT NUMMER FROM DEBITORLIEFERKOPF WHERE KUNDENNR = '10000'"_s)},
        {u"$RG"_s, firstValue(u"SELECT NUMMER FROM DEBITORRECHNUNGSKOPF WHERE KUNDENNR = '10000'"_s)},
        {u"$GS"_s, firstValue(u"SELECT NUMMER FROM DEBITORGUTSCHRIFTSKOPF WHERE KUNDENNR = '10000'"_s)},
        {u"$RG1"_s, firstValue(u"SELECT NUMMER FROM DEBITORRECHNUNGSKOPF WHERE KUNDENNR = '10001'"_s)},
        {u"$ANG"_s, firstValue(u"SELECT VAK_ID FROM ANGEBOTSKOPF WHERE kundennr = '10000'"_s)},
    };
    // Rows whose third line is not a placeholder keep it unchanged.
    if (numbers.contains(lines.at(2))) {
        // Fails with the placeholder's name if the seed holds no such document.
        QVERIFY2(!numbers.value(lines.at(2)).isEmpty(), qPrintable(lines.at(2)));
        lines[2] = numbers.value(lines.at(2));
    }
    QStringList ids;
    // Each accepted send writes its own DOKUMENTVERSAND row, so two rows with different ids are
    // expected.
    for (const bool soap : {false, true}) {
        const ServerReply r = call(soap, u"411"_s, lines);
        if (!accepted) {
            QVERIFY(r.status != 0);
            QVERIFY(!r.errorText.isEmpty());
            // Refused sends are checked only for status and text here. Their absence from the
            // store is checked after the loop.
            continue;
        }
        QVERIFY2(r.status == 0, qPrintable(r.errorText));
        // The first line is dropped by the client; the rest is the document id.
        QCOMPARE(r.lines.size(), 2);
        QCOMPARE(r.lines.first(), u"OK"_s);
        // The id of each front's send is kept to compare the two ids after the loop.
        ids.append(r.lines.at(1));
        QSqlQuery q(m_server.store().database());
        q.prepare(
            u"SELECT KDNR, TYP, BELEGNR, VERSANDART, EMPFAENGER FROM DOKUMENTVERSAND WHERE VERSAND_ID = ?"_s);
        q.addBindValue(r.lines.at(1));
        // The id returned to the client must name a stored row.
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toString(), u"10000"_s);
        QCOMPARE(q.value(1).toString(), lines.at(0));
        QCOMPARE(q.value(2).toString(), lines.at(2));
        QCOMPARE(q.value(3).toString(), lines.at(3));
        // The recipient is stored only for mode 2 (mail). Other modes leave it empty.
        QCOMPARE(q.value(4).toString(), lines.at(3) == u"2" ? lines.at(5) : QString());
    }
    // Two accepted sends get distinct ids. Refused rows must leave the dispatch table empty after
    // both fronts, which assumes it starts empty.
    if (accepted)
        QVERIFY(ids.at(0) != ids.at(1));
    else
        QCOMPARE(firstValue(u"SELECT COUNT(*) FROM DOKUMENTVERSAND"_s), u"0"_s);
}

void TestServerDocuments::headsCarryDeliveryAddresses_data() {
    QTest::addColumn<QString>("code");
    QTest::newRow("orders") << u"181"_s;
    QTest::newRow("delivery notes") << u"191"_s;
    QTest::newRow("invoices") << u"200"_s;
    QTest::newRow("credit notes") << u"210"_s;
}

// The heads name where they were delivered, and addresses differ from head
// to head: a filter on delivery addresses keeps some and drops others.
void TestServerDocuments::headsCarryDeliveryAddresses() {
    QFETCH(QString, code);
    // The delivery fields that the four head record types share, gathered into one shape.
    struct Head {
        QString liefernr, name, strasse, ort, lieferungscode, filiale;
    };
    QList<Head> heads;
    // A generic lambda, so one body takes a list of any of the four head types.
    const auto take = [&heads](const auto& list) {
        for (const auto& h : list) {
            // Credit notes are delivered nowhere: they have no delivery code.
            QString lieferungscode = u"-"_s;
            // A compile-time test for the member. Types without LIEFERUNGSCODE keep "-", which
            // still passes the non-empty check below.
            if constexpr (requires { h.LIEFERUNGSCODE; })
                lieferungscode = h.LIEFERUNGSCODE;
            heads.append(
                {h.LIEFERNR, h.LIEFERNAME, h.LIEFERSTRASSE, h.LIEFERORT, lieferungscode, h.AUFTRAGSFILIALE});
        }
    };
    // The request code chooses the record type that recentHeads decodes with.
    if (code == u"181")
        take(recentHeads<TVerkaufsKopf>(m_server, code));
    else if (code == u"191")
        take(recentHeads<TDebitorLieferKopf>(m_server, code));
    else if (code == u"200")
        take(recentHeads<TDebitorRechnungsKopf>(m_server, code));
    else
        take(recentHeads<TDebitorGutschriftsKopf>(m_server, code));
    QVERIFY(!heads.isEmpty());
    // Delivery numbers 1 and 3 form the filter that must keep some heads and drop others.
    const QStringList filter{u"1"_s, u"3"_s};
    qsizetype kept = 0;
    for (const Head& h : heads) {
        // Each delivery number must be one of 0 to 3. A failure prints the offending value.
        QVERIFY2(QStringList({u"0"_s, u"1"_s, u"2"_s, u"3"_s}).contains(h.liefernr), qPrintable(h.liefernr));
        QVERIFY(!h.name.isEmpty() && !h.strasse.isEmpty() && !h.ort.isEmpty());
        QVERIFY(!h.lieferungscode.isEmpty());
        // Every seeded head of 10000 carries branch F03.
        QCOMPARE(h.filiale, u"F03"_s);
        // The bool adds 1 when the filter keeps the head.
        kept += filter.contains(h.liefernr);
    }
    // Strictly between zero and all heads, so the filter both keeps and drops. The message prints
    // kept of total.
    QVERIFY2(kept > 0 && kept < heads.size(), qPrintable(u"%1 of %2"_s.arg(kept).arg(heads.size())));
}

void TestServerDocuments::searchModes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("number");   // "$NR": the newest head's number
    QTest::addColumn<bool>("dates");       // the last 90 days are sent
    QTest::addColumn<QString>("expected"); // "range", "one", "none"
    const QList<QPair<QString, QString>> kinds{{u"181"_s, u"VERKAUFSKOPF"_s},
                                               {u"191"_s, u"DEBITORLIEFERKOPF"_s},
                                               {u"200"_s, u"DEBITORRECHNUNGSKOPF"_s},
                                               {u"210"_s, u"DEBITORGUTSCHRIFTSKOPF"_s}};
    // Six rows for each of the four head kinds. The table names the store table whose rows the
    // server lists.
    for (const auto& [code, table] : kinds) {
        // addRow takes a printf-style format, so the code is passed as a Latin-1 C string.
        const QByteArray c = code.toLatin1();
        // A date search does not care for a number left in the field.
        QTest::addRow("%s date range", c.constData())
            << code << table << u"1"_s << QString() << true << u"range"_s;
        QTest::addRow("%s date range, a number in the field", c.constData())
            << code << table << u"1"_s << u"$NR"_s << true << u"range"_s;
        QTest::addRow("%s by number", c.constData())
            << code << table << u"2"_s << u"$NR"_s << false << u"one"_s;
        QTest::addRow("%s by number, dates sent too", c.constData())
            << code << table << u"2"_s << u"$NR"_s << true << u"one"_s;
        QTest::addRow("%s by an unknown number", c.constData())
            << code << table << u"2"_s << u"999999999"_s << false << u"none"_s;
        // Mode 2 with an empty number finds nothing, not the whole range.
        QTest::addRow("%s by number, none given", c.constData())
            << code << table << u"2"_s << QString() << false << u"none"_s;
    }
}

// The search mode decides: 1 searches the date range whatever the number
// field holds, 2 the number whatever dates come along.
void TestServerDocuments::searchModes() {
    QFETCH(QString, code);
    QFETCH(QString, table);
    QFETCH(QString, mode);
    QFETCH(QString, number);
    QFETCH(bool, dates);
    QFETCH(QString, expected);
    const QDate fromDate = QDate::currentDate().addDays(-90);
    // The newest head's number, with ties on SORTDATUM broken by the higher number.
    const QString newest =
        firstValue(u"SELECT NUMMER FROM %1 WHERE KUNDENNR = '10000' ORDER BY SORTDATUM DESC, "
                   "NUMMER DESC LIMIT 1"_s.arg(table));
    QVERIFY(!newest.isEmpty());
    // The expected range count is read from the store with ISO dates, which compare as text
    // against SORTDATUM.
    const QString inRange =
        firstValue(u"SELECT COUNT(*) FROM %1 WHERE KUNDENNR = '10000' AND SORTDATUM >= '%2' "
                   "AND SORTDATUM <= '%3'"_s.arg(table, fromDate.toString(Qt::ISODate),
                                                 QDate::currentDate().toString(Qt::ISODate)));
    // More than one head in range, so that "range" and "one" give different counts.
    QVERIFY(inRange.toInt() > 1);
    // The placeholder becomes the newest head's number. Any other value, including an empty one,
    // is sent as written.
    if (number == u"$NR")
        number = newest;
    // When no dates are sent, the date lines stay empty.
    const QString from = dates ? FormatDE::formatDate(fromDate) : QString();
    const QString to = dates ? today() : QString();
    // Same line layout as recentHeads, with the mode and number taken from the row.
    const QStringList lines = code == u"181" ? QStringList{mode, u"1"_s, number, u"10000"_s, {}, from, to, {}}
                                             : QStringList{mode, number, {}, u"10000"_s, {}, from, to, {}};
    const ServerReply r = m_server.tcp(code, lines);
    QCOMPARE(r.status, 0);
    // The count line. An empty answer yields an empty string, which fails every compare below.
    const QString count = r.lines.value(0);
    if (expected == u"range")
        QCOMPARE(count, inRange);
    else if (expected == u"one")
        QCOMPARE(count, u"1"_s);
    else
        QCOMPARE(count, u"0"_s);
}

void TestServerDocuments::sessionsSeeOnlyTheirOwnDocuments_data() {
    // request: the request's lines from the customer "$KD", the document
    // number "$NR" and the date range "$VON"/"$BIS"; byNumber: the same
    // request for one head by its number (heads only); numbers: SQL for a
    // document number of customer %1 (none: the request takes no number);
    // customerField: where a record of the answer has its customer number.
    QTest::addColumn<bool>("soap");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("request");
    QTest::addColumn<QStringList>("byNumber");
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<int>("customerField");
    const QStringList head181{u"1"_s, u"1"_s, {}, u"$KD"_s, {}, u"$VON"_s, u"$BIS"_s, {}};
    const QStringList number181{u"2"_s, u"1"_s, u"$NR"_s, u"$KD"_s, {}, {}, {}, {}};
    const QStringList head{u"1"_s, {}, {}, u"$KD"_s, {}, u"$VON"_s, u"$BIS"_s, {}};
    const QStringList number{u"2"_s, u"$NR"_s, {}, u"$KD"_s, {}, {}, {}, {}};
    // The lines requests carry the number on the fourth line and the customer on the fifth.
    const QStringList shortLines{{}, u"0"_s, u"0"_s, u"$NR"_s, u"$KD"_s, {}, {}, {}, {}, u"0"_s};
    // The booking requests carry the customer on the fourth line and the dates on the fifth and
    // sixth, but no number.
    const QStringList booking{{}, u"0"_s, {}, u"$KD"_s, u"$VON"_s, u"$BIS"_s, {}, {}, u"0"_s};
    // QString::arg with two arguments replaces %1 and %2 in one pass, so the inserted "%1"
    // survives as a placeholder that later gets the customer number.
    const auto newest = [](const char* table) {
        return u"SELECT NUMMER FROM %1 WHERE KUNDENNR = '%2' ORDER BY SORTDATUM DESC"_s.arg(
            QLatin1String(table), u"%1"_s);
    };
    for (const bool soap : {false, true}) {
        // Prefixes each row name with its front, so every request appears once for TCP and once
        // for SOAP.
        const auto row = [soap](const char* name) -> QTestData& {
            return QTest::addRow("%s %s", soap ? "SOAP" : "TCP", name);
        };
        row("181 order heads") << soap << u"181"_s << head181 << number181 << newest("VERKAUFSKOPF") << 1;
        row("191 delivery note heads")
            << soap << u"191"_s << head << number << newest("DEBITORLIEFERKOPF") << 0;
        row("200 invoice heads") << soap << u"200"_s << head << number << newest("DEBITORRECHNUNGSKOPF") << 0;
        row("210 credit note heads") << soap << u"210"_s << head << number << newest("DEBITORGUTSCHRIFTSKOPF")
                                     << 0;
        // Order lines take the number on the third line and no customer line, so only the document
        // number checks apply to them.
        row("180 order lines") << soap << u"180"_s << QStringList{u"0"_s, u"1"_s, u"$NR"_s, {}}
                               << QStringList() << newest("VERKAUFSKOPF") << 1;
        row("193 delivery note lines")
            << soap << u"193"_s << shortLines << QStringList() << newest("DEBITORLIEFERKOPF") << 0;
        row("203 invoice lines") << soap << u"203"_s << shortLines << QStringList()
                                 << newest("DEBITORRECHNUNGSKOPF") << 0;
        row("213 credit note lines") << soap << u"213"_s << shortLines << QStringList()
                                     << newest("DEBITORGUTSCHRIFTSKOPF") << 0;
        row("185 offer lines") << soap << u"185"_s << QStringList{u"0"_s, u"$NR"_s, u"$KD"_s, u"0"_s}
                               << QStringList() << u"SELECT VAK_ID FROM ANGEBOTSKOPF WHERE kundennr = '%1'"_s
                               << 1;
        // No numbers query, because booking requests take no document number.
        row("204 invoice booking lines") << soap << u"204"_s << booking << QStringList() << QString() << 1;
        row("215 credit note booking lines")
            << soap << u"215"_s << booking << QStringList() << QString() << 1;
    }
}

// Two customers at the same time, their calls interleaved: each sees its own
// documents only, is refused the other's customer number and finds nothing
// under the other's document numbers.
void TestServerDocuments::sessionsSeeOnlyTheirOwnDocuments() {
    QFETCH(bool, soap);
    QFETCH(QString, code);
    QFETCH(QStringList, request);
    QFETCH(QStringList, byNumber);
    QFETCH(QString, numbers);
    QFETCH(int, customerField);
    // Logs 10001 in on session c2, next to the demo session, so the two parties' calls can be
    // interleaved.
    QCOMPARE(m_server.tcp(u"104"_s, juergenLogin, u"c2"_s).status, 0);

    struct Party {
        QString kdnr, number;
        std::function<ServerReply(const QStringList&)> call;
    };
    // The demo party uses the default TCP session, or SOAP without an extra header.
    Party demo{u"10000"_s, {}, [this, soap, code](const QStringList& lines) {
                   return soap ? m_server.soap(code, lines) : m_server.tcp(code, lines);
               }};
    // The 10001 party uses session c2 over TCP, or sends its own login header over SOAP.
    Party juergen{u"10001"_s, {}, [this, soap, code](const QStringList& lines) {
                      return soap ? m_server.soap(code, lines, juergenHeader)
                                  : m_server.tcp(code, lines, u"c2"_s);
                  }};
    // Each party's own document number comes from the store. This is skipped when the request
    // takes no number.
    for (Party* p : {&demo, &juergen}) {
        if (numbers.isEmpty())
            continue;
        p->number = firstValue(numbers.arg(p->kdnr));
        QVERIFY2(!p->number.isEmpty(), qPrintable(numbers.arg(p->kdnr)));
    }
    // The pattern is taken by value, so the row's lists stay as placeholders for the next fill.
    // $VON lies 100 days back.
    const auto fill = [](QStringList pattern, const QString& kdnr, const QString& nr) {
        for (QString& line : pattern) {
            if (line == u"$KD")
                line = kdnr;
            else if (line == u"$NR")
                line = nr;
            else if (line == u"$VON")
                line = FormatDE::formatDate(QDate::currentDate().addDays(-100));
            else if (line == u"$BIS")
                line = today();
        }
        return pattern;
    };
    // A failed or uncounted answer becomes a one-entry list naming the status and error text, so
    // the compare below fails with a readable message.
    const auto customersIn = [customerField](const ServerReply& r) {
        QStringList values;
        if (r.status != 0 || !fieldOfRecords(r.lines, customerField, &values))
            values = {u"status %1: %2"_s.arg(r.status).arg(r.errorText)};
        return values;
    };

    // Each asks for its own, in turn; the answers are its own and not empty.
    QHash<QString, QStringList> own;
    // Two rounds of demo, 10001, demo, 10001. Each answer must be non-empty and hold only that
    // party's customer number.
    for (int round = 0; round < 2; ++round) {
        for (const Party* p : {&demo, &juergen}) {
            const ServerReply r = p->call(fill(request, p->kdnr, p->number));
            const QStringList found = customersIn(r);
            QVERIFY2(!found.isEmpty(), qPrintable(p->kdnr));
            // A list of found.size() copies of the party's number, which matches only if every
            // record belongs to the party.
            QCOMPARE(found, QStringList(found.size(), p->kdnr));
            // The second round is answered as the first.
            if (round == 0)
                own.insert(p->kdnr, r.lines);
            else
                QCOMPARE(r.lines, own.value(p->kdnr));
        }
    }
    // Each check runs both ways, with demo asking about 10001 and 10001 asking about demo.
    for (const auto& [asking, other] : {std::pair{&demo, &juergen}, std::pair{&juergen, &demo}}) {
        // The other's customer number in the customer line is refused.
        if (request.contains(u"$KD"_s)) {
            const ServerReply r = asking->call(fill(request, other->kdnr, other->number));
            // Refused with status 60 and no answer lines.
            QCOMPARE(r.status, 60);
            QVERIFY(r.lines.isEmpty());
        }
        // The other's document number with the own customer line: nothing.
        if (request.contains(u"$NR"_s)) {
            const ServerReply r = asking->call(fill(request, asking->kdnr, other->number));
            // Either refused or an empty count. The message shows the count and the number that
            // was asked for.
            QVERIFY2(r.status != 0 || r.lines == QStringList{u"0"_s},
                     qPrintable(u"%1 lines from %2"_s.arg(r.lines.value(0), other->number)));
        }
        // A head by its number: the own is found, the other's is not.
        if (!byNumber.isEmpty()) {
            // The party's own head by number comes back as exactly one record with the party's own
            // customer number.
            const ServerReply mine = asking->call(fill(byNumber, asking->kdnr, asking->number));
            QCOMPARE(customersIn(mine), QStringList{asking->kdnr});
            QVERIFY(mine.lines.contains(asking->number));
            // The other's number with the own customer line is not refused, but it finds nothing.
            const ServerReply theirs = asking->call(fill(byNumber, asking->kdnr, other->number));
            QCOMPARE(theirs.status, 0);
            QCOMPARE(theirs.lines, QStringList{u"0"_s});
        }
    }
}

// A warehouse customer has thousands of invoices a year; the client lists
// what comes, so none may be cut off.
void TestServerDocuments::aYearOfInvoicesComesWhole() {
    QSqlQuery q(m_server.store().database());
    // A recursive CTE inserts 4000 invoices numbered 900001 to 904000. i % 350 + 2 spreads their
    // dates from 2 to 351 days ago, all inside the year searched below.
    QVERIFY(q.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                   "INSERT INTO DEBITORRECHNUNGSKOPF (KUNDENNR, NUMMER, SORTDATUM) "
                   "SELECT '10000', 900000 + i, date('now', '-' || (i % 350 + 2) || ' days') FROM n"_s));
    const QDate from = QDate::currentDate().addDays(-365);
    // Counts the seeded invoices and the inserted ones from one year back onward.
    const int stored = firstValue(u"SELECT COUNT(*) FROM DEBITORRECHNUNGSKOPF WHERE KUNDENNR = '10000' AND "
                                  "SORTDATUM >= '%1'"_s.arg(from.toString(Qt::ISODate)))
                           .toInt();
    // More than 4000 means that seeded invoices fall in the range as well.
    QVERIFY(stored > 4000);
    const ServerReply r =
        m_server.tcp(u"200"_s, {u"1"_s, {}, {}, u"10000"_s, {}, FormatDE::formatDate(from), today(), {}});
    QCOMPARE(r.status, 0);
    // The count line must match the store, and the line total must equal 1 + stored × fields per
    // record, so no record is cut off.
    QCOMPARE(r.lines.value(0).toInt(), stored);
    QCOMPARE(r.lines.size(), 1 + stored * RecordCodec::fieldCount<TDebitorRechnungsKopf>());
}

void TestServerDocuments::priceFileCopyLifecycle() {
    // The third line is the mode (0 gives the file information, 1 provides a copy, 2 deletes by
    // name), the fourth the customer, the fifth the file name and the sixth the extension.
    const auto request = [](const QString& mode, const QString& name, const QString& extension) {
        return QStringList{{}, u"0"_s, mode, u"10000"_s, name, extension, u"0"_s};
    };
    for (const bool soap : {false, true}) {
        const ServerReply info = call(soap, u"420"_s, request(u"0"_s, {}, u".zip"_s));
        QCOMPARE(info.status, 0);
        // Four lines: a scrambled location, the file name, a number and a timestamp.
        QCOMPARE(info.lines.size(), 4);
        // The location line is compared only after unscrambling.
        QCOMPARE(Scramble::unscramble(info.lines.at(0)), u"https://127.0.0.1/dav/"_s);
        QCOMPARE(info.lines.at(1), u"PD_10000.zip"_s);
        QCOMPARE(info.lines.at(2), u"2483117"_s);
        QVERIFY(FormatDE::parseDateTime(info.lines.at(3)).isValid());
        // Nothing provided yet: nothing to delete.
        QVERIFY(call(soap, u"420"_s, request(u"2"_s, u"PD_10000.zip"_s, {})).status != 0);

        const ServerReply copy = call(soap, u"420"_s, request(u"1"_s, {}, u".zip"_s));
        QCOMPARE(copy.status, 0);
        QVERIFY(copy.lines.size() >= 4);
        // The provided copy's name is on the second line, prefixed DL_ and ending in the offered
        // name.
        const QString provided = copy.lines.at(1);
        QVERIFY(provided.startsWith(u"DL_"_s) && provided.endsWith(u"PD_10000.zip"_s));
        // The provided copy outlives a restart and is deleted by its own name only.
        QString error;
        // After a reopen the session must log in again before the next call.
        QVERIFY2(m_server.reopen(&error), qPrintable(error));
        QVERIFY(m_server.loginDemo());
        // The offered name is still refused for deletion. Only the copy's own name works.
        QVERIFY(call(soap, u"420"_s, request(u"2"_s, u"PD_10000.zip"_s, {})).status != 0);
        // The first delete succeeds and a second delete of the same name is refused, so the copy
        // is gone.
        QCOMPARE(call(soap, u"420"_s, request(u"2"_s, provided, {})).status, 0);
        QVERIFY(call(soap, u"420"_s, request(u"2"_s, provided, {})).status != 0);
        // The offered file itself stays.
        QCOMPARE(call(soap, u"420"_s, request(u"0"_s, {}, u".zip"_s)).lines.value(1), u"PD_10000.zip"_s);
    }
}

void TestServerDocuments::priceFileRequestsAreChecked_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("session");
    // The status the request must get.
    QTest::addColumn<int>("status");
    QTest::newRow("unknown mode") << QStringList{{}, u"0"_s, u"7"_s, u"10000"_s, {}, {}, u"0"_s} << u"c1"_s
                                  << 1;
    QTest::newRow("too few lines") << QStringList{{}, u"0"_s, u"0"_s, u"10000"_s} << u"c1"_s << 1;
    QTest::newRow("another customer")
        << QStringList{{}, u"0"_s, u"0"_s, u"10001"_s, {}, {}, u"0"_s} << u"c1"_s << 60;
    // Customer 10002 on session c9 has no price file. The status is 1 and the text is checked
    // below.
    QTest::newRow("customer without price file")
        << QStringList{{}, u"0"_s, u"0"_s, u"10002"_s, {}, u".zip"_s, u"0"_s} << u"c9"_s << 1;
}

void TestServerDocuments::priceFileRequestsAreChecked() {
    QFETCH(QStringList, lines);
    QFETCH(QString, session);
    QFETCH(int, status);
    // Logs 10002 in on c9 for every row, although only the last row uses that session.
    QCOMPARE(m_server.tcp(u"104"_s, {u"0"_s, u"10002"_s, u"LAGER"_s, u"lager"_s}, u"c9"_s).status, 0);
    const ServerReply r = m_server.tcp(u"420"_s, lines, session);
    QCOMPARE(r.status, status);
    // The client tells "no price file" by this text.
    if (QTest::currentDataTag() == QByteArray("customer without price file"))
        QVERIFY(r.errorText.contains(u"404 Not Found"_s));
}

void TestServerDocuments::productGroupFilter() {
    const QStringList get{u"0"_s, u"10000"_s, u"0"_s};
    // Skips the count line and steps six lines per group, keeping five of them, so index 4 is the
    // active flag. The loop bound drops a trailing partial group.
    const auto entries = [](const ServerReply& r) {
        // Count line, then per group: an unused line, id, book group, description, short description, active.
        QList<QStringList> out;
        for (qsizetype k = 1; k + 6 <= r.lines.size(); k += 6)
            out.append(r.lines.mid(k + 1, 5));
        return out;
    };
    const ServerReply first = m_server.tcp(u"421"_s, get);
    QCOMPARE(first.status, 0);
    const QList<QStringList> groups = entries(first);
    QVERIFY(groups.size() >= 3);
    // The count line must equal the number of whole groups read, and no lines may be left over.
    QCOMPARE(groups.size(), first.lines.value(0).toInt());
    QCOMPARE(first.lines.size(), 1 + groups.size() * 6);
    for (const QStringList& g : groups)
        QCOMPARE(g.at(4), u"1"_s); // never chosen: everything is in the file
    // Both fronts give the same answer line for line.
    QCOMPARE(m_server.soap(u"421"_s, get).lines, first.lines);

    // The standard filter without the first two groups, over SOAP.
    QStringList standard{u"0"_s, u"10000"_s, QString::number(groups.size())};
    for (qsizetype k = 0; k < groups.size(); ++k)
        standard << groups.at(k).at(0) << (k < 2 ? u"0"_s : u"1"_s) << u"0"_s;
    standard << u"0"_s;
    QCOMPARE(m_server.soap(u"422"_s, standard).status, 0);
    QString error;
    // The reopen and fresh login show that the saved filter lives in the store, not in the
    // session.
    QVERIFY2(m_server.reopen(&error), qPrintable(error));
    QVERIFY(m_server.loginDemo());
    const QList<QStringList> saved = entries(m_server.tcp(u"421"_s, get));
    QCOMPARE(saved.size(), groups.size());
    for (qsizetype k = 0; k < saved.size(); ++k)
        QCOMPARE(saved.at(k).at(4), k < 2 ? u"0"_s : u"1"_s);

    // A one-shot build needs its own filter, which leaves the standard alone.
    QVERIFY(m_server.tcp(u"423"_s, get).status != 0);
    // Two one-shot entries: group 0 unchecked and group 2 checked.
    QStringList once{u"0"_s, u"10000"_s, u"2"_s, groups.at(0).at(0), u"0"_s, u"1"_s, groups.at(2).at(0),
                     u"1"_s, u"1"_s,     u"0"_s};
    QCOMPARE(m_server.tcp(u"422"_s, once).status, 0);
    // The standard filter still reads as it was saved.
    QCOMPARE(entries(m_server.tcp(u"421"_s, get)), saved);
    const ServerReply batch = m_server.soap(u"423"_s, get);
    QCOMPARE(batch.status, 0);
    QCOMPARE(batch.lines.value(0), u"OK"_s);
    QSqlQuery q(m_server.store().database());
    q.prepare(u"SELECT KDNR, WARENGRUPPEN FROM DEBITOR_PD_BATCH WHERE BATCH_ID = ?"_s);
    q.addBindValue(batch.lines.value(1));
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toString(), u"10000"_s);
    // The batch row lists only the checked one-shot group, group 2.
    QCOMPARE(q.value(1).toString(), groups.at(2).at(0));
    // A one-shot filter with nothing chosen builds nothing.
    QCOMPARE(m_server.tcp(u"422"_s, {u"0"_s, u"10000"_s, u"1"_s, groups.at(2).at(0), u"0"_s, u"1"_s, u"0"_s})
                 .status,
             0);
    // After a one-shot filter with no checked group is set, request 423 has nothing to build and
    // is refused again.
    QVERIFY(m_server.tcp(u"423"_s, get).status != 0);
}

void TestServerDocuments::productGroupFilterIsChecked_data() {
    QTest::addColumn<QStringList>("lines");
    // Group id 9999 is not in the group list.
    QTest::newRow("unknown group") << QStringList{u"0"_s, u"10000"_s, u"1"_s, u"9999"_s,
                                                  u"1"_s, u"0"_s,     u"0"_s};
    // "ja" where a 0 or 1 flag is expected.
    QTest::newRow("checked no flag") << QStringList{u"0"_s,  u"10000"_s, u"1"_s, u"1"_s,
                                                    u"ja"_s, u"0"_s,     u"0"_s};
    // One standard entry and one one-shot entry in the same request.
    QTest::newRow("standard and one-shot mixed")
        << QStringList{u"0"_s, u"10000"_s, u"2"_s, u"1"_s, u"1"_s, u"0"_s, u"2"_s, u"1"_s, u"1"_s, u"0"_s};
    // The count says 2 but only one entry follows.
    QTest::newRow("count and entries differ")
        << QStringList{u"0"_s, u"10000"_s, u"2"_s, u"1"_s, u"1"_s, u"0"_s, u"0"_s};
    // Customer 10001 asked for on the demo session.
    QTest::newRow("another customer")
        << QStringList{u"0"_s, u"10001"_s, u"1"_s, u"1"_s, u"1"_s, u"0"_s, u"0"_s};
}

void TestServerDocuments::productGroupFilterIsChecked() {
    QFETCH(QStringList, lines);
    QVERIFY(m_server.tcp(u"422"_s, lines).status != 0);
    // A refused request writes no filter rows at all.
    QCOMPARE(firstValue(u"SELECT COUNT(*) FROM DEBITOR_WARENGRUPPENFILTER"_s), u"0"_s);
}

void TestServerDocuments::cardNotes() {
    // An article that has a note of kind EINBAU and also a note of customer 10000.
    const QString withNotes =
        firstValue(u"SELECT ARTIKELNR FROM KARTEIBEMERKUNG WHERE PARAMETER = 'EINBAU' AND ARTIKELNR IN "
                   "(SELECT ARTIKELNR FROM KARTEIBEMERKUNG WHERE KDNR = '10000')"_s);
    QVERIFY(!withNotes.isEmpty());
    // The number of notes for everyone on that article, stored with an empty KDNR.
    const int general =
        firstValue(
            u"SELECT COUNT(*) FROM KARTEIBEMERKUNG WHERE KDNR = '' AND ARTIKELNR = '%1'"_s.arg(withNotes))
            .toInt();
    const QString without = firstValue(
        u"SELECT NUMMER FROM ARTIKEL WHERE NUMMER NOT IN (SELECT ARTIKELNR FROM KARTEIBEMERKUNG)"_s);
    // The third line is the customer, the fourth the article and the fifth the kind of note. An
    // empty kind asks for all notes.
    const auto request = [](const QString& kdnr, const QString& article, const QString& parameter) {
        return QStringList{{}, u"0"_s, kdnr, article, parameter, u"0"_s};
    };
    for (const bool soap : {false, true}) {
        // Count line, then the notes: those for everyone, then the customer's own.
        const ServerReply all = call(soap, u"425"_s, request(u"10000"_s, withNotes, {}));
        QCOMPARE(all.status, 0);
        // Exactly one note of 10000's own follows the general ones, and it comes last.
        QCOMPARE(all.lines.value(0).toInt(), general + 1);
        QCOMPARE(all.lines.size(), general + 2);
        QCOMPARE(all.lines.last(), u"Sonderpreis nach Absprache mit dem Außendienst."_s);
        const ServerReply mounting = call(soap, u"425"_s, request(u"10000"_s, withNotes, u"EINBAU"_s));
        // The EINBAU kind narrows the answer to its single note.
        QCOMPARE(mounting.lines, (QStringList{u"1"_s, u"Anzugsdrehmoment laut Herstellerangabe."_s}));
        // An article without any notes gives an empty count.
        QCOMPARE(call(soap, u"425"_s, request(u"10000"_s, without, {})).lines, QStringList{u"0"_s});
    }
    // Another customer does not read 10000's own note.
    QCOMPARE(m_server.tcp(u"104"_s, {u"0"_s, u"10002"_s, u"LAGER"_s, u"lager"_s}, u"c9"_s).status, 0);
    const ServerReply other = m_server.tcp(u"425"_s, request(u"10002"_s, withNotes, {}), u"c9"_s);
    // 10002 gets only the general notes and never 10000's own note.
    QCOMPARE(other.lines.value(0).toInt(), general);
    QVERIFY(!other.lines.contains(u"Sonderpreis nach Absprache mit dem Außendienst."_s));
    // Without the kind line every note comes; an unknown article is refused.
    QCOMPARE(m_server.tcp(u"425"_s, {{}, u"0"_s, u"10000"_s, withNotes, u"0"_s}).lines,
             m_server.tcp(u"425"_s, request(u"10000"_s, withNotes, {})).lines);
    // Seven lines, one more than the usual six, are refused.
    QVERIFY(m_server.tcp(u"425"_s, {{}, u"0"_s, u"10000"_s, withNotes, {}, {}, u"0"_s}).status != 0);
    // An article that does not exist is refused with status 61.
    QCOMPARE(m_server.tcp(u"425"_s, request(u"10000"_s, u"GIBTSNICHT"_s, {})).status, 61);
}

QTEST_GUILESS_MAIN(TestServerDocuments)
#include "tst_serverdocuments.moc"
