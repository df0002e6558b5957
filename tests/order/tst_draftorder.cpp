/*
 * Qt Test suite that drives DraftOrder against a SOAP server process. The process is started once
 * in initTestCase and shared by every test. Each test builds a Harness that owns a Session and a
 * DraftOrder wired to fake seams and RecordingServices. Most tests then log in, rebuild the
 * server-side draft lines with `prepare`, call `load`, and exercise one DraftOrder method. They
 * check the visible grid, the shadow grid, the lines read back from the server, the dialogs shown
 * and the recorded statistics events. Tests whose `_data` calls `transports()` run once for each
 * row in the bool `soap` column.
 */
#include "link/requests/articlerequests.h"
#include "link/requests/draftrequests.h"
#include "order/deliverychoice.h"
#include "order/draftorder.h"
#include "serversession.h"
#include "services/vkklcolumns.h"
#include "session/customerdata.h"
#include "session/lokalini.h"
#include "session/session.h"
#include "soapserverprocess.h"
#include "support/fakes.h"
#include "support/recordingservices.h"
#include "transportrows.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace VkklColumns;

namespace {

// A logged-in session against qtx-server with the draft order on top.
struct Harness : FakeSeams {
    // Members are initialized in declaration order, so `recorder` exists before `services` copies
    // its services and before `events` binds to its draft event list. `session` and `order` are
    // only created in the constructor body, after all of these.
    LokalIni ini{beside(u".ini"_s)};
    std::unique_ptr<Session> session;
    // Declared after `session`, so it is destroyed before the session whose link it was given.
    std::unique_ptr<DraftOrder> order;
    RecordingServices recorder;
    ClientServices services = recorder.services();
    // A reference into `recorder`, so it sees every event recorded after construction without
    // being copied again.
    QList<StatistikEvent>& events = recorder.draftEvents;
    // Article numbers found at login; `prepare` cycles through them.
    QStringList articles;

    // `soap` selects the transport passed to the server session config; `false` is used by the
    // tests that do not take transport rows.
    Harness(const SoapServerProcess& server, bool soap) {
        session = std::make_unique<Session>(Session::Seams{platform, log, dialogs, ending, clock},
                                            serverSessionConfig(server, soap, dir.path(), &ini), services);
        order =
            std::make_unique<DraftOrder>(link(), services, DraftOrder::Seams{log, dialogs, clock, ending});
    }
    ServerLink& link() { return session->link(); }
    StringGrid& grid() { return order->visibleGrid(); }
    StringGrid& shadow() { return order->shadowGrid(); }

    // Logs in as the demo customer, then hands the order a pointer to the session's customer data,
    // which stays valid while the session lives. It fails if login or the article search fails, or
    // if fewer than three articles come back, because `prepare(3)` and the co-sale test need
    // distinct articles.
    bool login() {
        if (!session->login({u"10000"_s, u"DEMO"_s, u"demo"_s, QString()}))
            return false;
        order->setCustomerData(&session->customerData());
        TArtikelShortInfoArray hits;
        if (!MySucheArtikelKurz(link(), u"Bremsbelagsatz"_s, hits).ok())
            return false;
        for (const TArtikelShortInfo& a : hits)
            articles.append(a.NUMMER);
        return articles.size() >= 3;
    }
    TVerkaufskladdeArray serverLines() {
        // Clearing the cache first makes the following Get read the server's current lines instead
        // of an earlier answer.
        link().vkklCache().clear();
        VkklAnswer out;
        MyVKKLGet(link(), u"0"_s, QString(), QString(), QString(), u"0"_s, out);
        return out.lines;
    }
    // An empty draft order on the server, then n lines with articles.
    void prepare(int n, const QString& menge = u"2"_s) {
        // Removes every existing line, so each test starts from an empty draft on the server.
        for (const TVerkaufskladde& l : serverLines())
            MyVKKLDelete(link(), l.VKKL_ID);
        for (int i = 0; i < n; ++i) {
            LineValues v;
            v.set(LineValues::ART, u"2"_s);
            // With three articles, n = 5 uses articles 0, 1, 2, 0, 1.
            v.set(LineValues::ARTIKELNR, articles.at(i % articles.size()));
            v.set(LineValues::MENGE, menge);
            // Lines start unmarked, so the marking tests can see the change to "1".
            v.set(LineValues::BESTELLEN, u"0"_s);
            VkklAnswer out;
            MyVKKLInsert(link(), v, out);
        }
        // Drops cached answers and recorded dialogs, so a later `load` reads fresh data and
        // `shown()` reports only dialogs of the step under test.
        link().vkklCache().clear();
        dialogs.shown.clear();
    }
    // Joins all shown dialog texts with " | ". An empty result means no dialog appeared, which is
    // how several tests assert silence.
    QString shown() const {
        QStringList texts;
        for (const auto& s : dialogs.shown)
            texts << s.text;
        return texts.join(u" | "_s);
    }
};

} // namespace

// Test slots are the private Q_SLOTS; the helpers above them are not run as tests.
class TestDraftOrder : public QObject {
    Q_OBJECT
private:
    // One server process for the whole run; each Harness opens its own session against it.
    SoapServerProcess m_server;

    // Adds the rows that give the bool `soap` column fetched by the transport-parameterized tests.
    void transports() { addTransportRows(); }

private Q_SLOTS:
    // Aborts the whole run with the server's error text if the process cannot start.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // The delivery details of an address: which branch serves it, its tour,
    // and the code it gives a line.
    void deliveryDetails_data() {
        // Each address entry splits on ':' into address code, tour branch, tour number and the
        // address's own delivery code. For example, "2:F05:12:20" is address 2 on tour 12 of
        // branch F05 with code 20.
        QTest::addColumn<QString>("addresses"); // "code:tour branch:tour:own code", ... (first is address 0)
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("kdnr");
        QTest::addColumn<QString>("expected"); // address|code|branch|tour|tour branch
        // Address 3 carries code 97 and address 5 code 03, the pick-up code set up in the test.
        // Address 4's tour branch "X" is one character long.
        const QString list = u"0::T1:20,2:F05:12:20,3:F07:14:97,4:X:9:20,5:F02:7:03"_s;
        // With no addresses the customer data has an empty address list, and every field is
        // expected empty.
        QTest::newRow("no address") << QString() << u"2"_s << QString() << u"10000"_s << u"||||"_s;
        QTest::newRow("delivery on the address's tour")
            << list << u"2"_s << QString() << u"10000"_s << u"2|20|F03|12|F05"_s;
        QTest::newRow("pick-up asked: the tour branch serves")
            << list << u"2"_s << u"Abholung"_s << u"10000"_s << u"2|20|F05|12|F05"_s;
        // Code 97 gives no tour, so the tour branch falls back to the default branch F15 set in
        // the test.
        QTest::newRow("night-express address: no tour, the default branch")
            << list << u"3"_s << QString() << u"10000"_s << u"3|97|F03||F15"_s;
        QTest::newRow("tour branch too short: the default branch")
            << list << u"4"_s << QString() << u"10000"_s << u"4|20|F03||F15"_s;
        // Code 03 matches the pick-up delivery whose target branch is F15, so F15 is both branch
        // and tour branch.
        QTest::newRow("pick-up address: its pick-up branch serves and is the tour branch")
            << list << u"5"_s << QString() << u"10000"_s << u"5|03|F15|7|F15"_s;
        // Same input as the row above, but customer 11393 keeps the address's own tour branch F02.
        QTest::newRow("pick-up address of customer 11393 keeps its tour branch")
            << list << u"5"_s << QString() << u"11393"_s << u"5|03|F15|7|F02"_s;
        // Address 9 is not in the list. The expectation uses address 0, the customer's delivery
        // code 20 and the customer's tour branch F04.
        QTest::newRow("unknown address: the first, with the customer's tour branch")
            << list << u"9"_s << QString() << u"10000"_s << u"0|20|F03|T1|F04"_s;
    }
    // Runs without login. Customer data and settings are built locally, and only
    // `GetLieferungDetails` is called, so no server line is touched.
    void deliveryDetails() {
        QFETCH(QString, addresses);
        QFETCH(QString, address);
        QFETCH(QString, kind);
        QFETCH(QString, kdnr);
        QFETCH(QString, expected);
        Harness h(m_server, false);
        CustomerData data;
        data.customer.FILIALE = u"F03"_s;
        data.customer.TOURFILIALE = u"F04"_s;
        data.customer.LIEFERUNGSCODE = u"20"_s;
        // `section` returns an empty string for a missing or empty field, so "0::T1:20" gives
        // address 0 an empty tour branch.
        for (const QString& a : addresses.split(u',', Qt::SkipEmptyParts)) {
            TLieferadresse l;
            l.CODE = a.section(u':', 0, 0);
            l.TOURFILIALE = a.section(u':', 1, 1);
            l.TOURNR = a.section(u':', 2, 2);
            l.LIEFERUNGSCODE = a.section(u':', 3, 3);
            data.LAdr.append(l);
        }
        TLieferung pickup;
        pickup.CODE = u"03"_s;
        pickup.NAME = u"Abholung Ostrand"_s;
        pickup.ABHOL_ZIELFILIALE = u"F15"_s;
        // Marks the pick-up code as a dealer pick-up, which the test sets only on code 03.
        pickup.HAENDLER_J_N = u"1"_s;
        TLieferung delivery;
        delivery.CODE = u"20"_s;
        delivery.NAME = u"Zustellung"_s;
        data.deliveryCodes = {delivery, pickup};
        // The order keeps only the pointer; `data` must stay alive while `deliveryChoice()` is
        // used below.
        h.order->setCustomerData(&data);
        DraftSettings settings = h.order->settings();
        settings.defaultBranch = u"F15"_s;
        settings.kdnr = kdnr;
        h.order->setSettings(settings);
        const DeliveryChoice::Details d = h.order->deliveryChoice().GetLieferungDetails(address, kind);
        // Joins the five fields in the same order as the `expected` column.
        QCOMPARE(QStringList({d.addressCode, d.code, d.branch, d.tourNr, d.tourBranch}).join(u'|'), expected);
    }

    void loadBuildsRows_data() { transports(); }
    // After `load`, row 0 is the header, so three server lines give four grid rows.
    void loadBuildsRows() {
        QFETCH(bool, soap);
        Harness h(m_server, soap);
        QVERIFY(h.login());
        h.prepare(3);
        h.order->load();
        QCOMPARE(h.grid().rowCount(), 4);
        QCOMPARE(h.shadow().rowCount(), 4);
        // The shadow grid has one column beyond the visible grid; its first `count` columns must
        // equal the visible row.
        QCOMPARE(h.shadow().columnCount(), h.grid().columnCount() + 1);
        const TVerkaufskladdeArray lines = h.serverLines();
        for (int r = 1; r <= 3; ++r) {
            // Positions are right-justified to width 4, for example row 1 gives "   1".
            QCOMPARE(h.grid().value(Pos, r), QString::number(r).rightJustified(4));
            QCOMPARE(h.grid().value(VkklId, r), lines.at(r - 1).VKKL_ID);
            QCOMPARE(h.grid().value(Artikelnummer, r), lines.at(r - 1).ARTIKELNR);
            QCOMPARE(h.grid().value(Menge, r), u"2"_s);
            // Lines inserted with ART "2" are shown as "PL".
            QCOMPARE(h.grid().value(Art, r), u"PL"_s);
            QCOMPARE(h.shadow().row(r).mid(0, count), h.grid().row(r));
        }
        // What the client keeps of a line survives a reload.
        h.shadow().setValue(Fahrt, 2, u"1"_s);
        // Fahrt is set in both grids to act as a client-only value; after the reload it must still
        // read "1".
        h.grid().setValue(Fahrt, 2, u"1"_s);
        h.order->load();
        QCOMPARE(h.grid().value(Fahrt, 2), u"1"_s);
        QVERIFY(h.order->summenLabel().startsWith(u"  Gesamt netto EUR "_s));
    }

    void emptyDraftGetsOneLine_data() { transports(); }
    // An empty draft must not load as zero rows: `load` creates one server line with an id but no
    // article.
    void emptyDraftGetsOneLine() {
        QFETCH(bool, soap);
        Harness h(m_server, soap);
        QVERIFY(h.login());
        h.prepare(0);
        h.order->load();
        QCOMPARE(h.grid().rowCount(), 2);
        QVERIFY(!h.grid().value(VkklId, 1).isEmpty());
        QVERIFY(h.grid().value(Artikelnummer, 1).isEmpty());
        // Exactly one line exists on the server afterwards, so the load did not create duplicates.
        QCOMPARE(h.serverLines().size(), 1);
    }

    void refusedChangeKeepsConfirmedValues_data() { transports(); }
    // Covers three outcomes: a local refusal, a server refusal, and acceptance through
    // `UpdateVKKL`.
    void refusedChangeKeepsConfirmedValues() {
        QFETCH(bool, soap);
        Harness h(m_server, soap);
        QVERIFY(h.login());
        h.prepare(2);
        h.order->load();
        const QString text = h.grid().value(Bezeichnung, 1);

        // A negative quantity never reaches the server: the typed value goes.
        h.grid().setValue(Menge, 1, u"-5"_s);
        // `commitCell` rejects the negative value before any server call, so both the grid and the
        // server keep 2.
        h.order->commitCell(h.grid().column(Menge), 1, u"-5"_s);
        QCOMPARE(h.grid().value(Menge, 1), u"2"_s);
        QCOMPARE(h.serverLines().at(0).MENGE, u"2"_s);
        // The server refuses an unknown branch: the branch stays, the error shows.
        const QString branch = h.grid().value(Filiale, 1);
        // `set_Filiale` returns a non-empty error text when the server refuses XQ8. The grid keeps
        // the old branch and records the error code and message.
        QVERIFY(!h.order->set_Filiale(1, u"XQ8"_s, true).isEmpty());
        QCOMPARE(h.grid().value(Filiale, 1), branch);
        QCOMPARE(h.shadow().value(Menge, 1), u"2"_s);
        QVERIFY(h.grid().value(ErrorCode, 1) != u"0");
        QVERIFY(!h.grid().value(ErrorMessage, 1).isEmpty());

        // A refused line given to mode "4": only the shadow's values show.
        TVerkaufskladde refused = h.serverLines().at(1);
        // The line is altered locally to look like a server refusal with error 115; the server
        // line itself is not changed.
        refused.TEXT = u"Anderer Text"_s;
        refused.MENGE = u"9"_s;
        refused.FEHLERNUMMER = u"115"_s;
        refused.FEHLERTEXT = u"ERR_VERKAUFSKLADDE_UPDATE"_s;
        // Mode "4" returns 0 even for a refused line. The row's data columns are restored from the
        // shadow, and only the error fields take the answer's values.
        QCOMPARE(h.order->UpdateVKKL(Bestellen, {refused}, 2, refused.VKKL_ID, u"4"_s), 0);
        QCOMPARE(h.grid().value(Menge, 2), u"2"_s);
        QCOMPARE(h.grid().value(Bezeichnung, 2), h.shadow().value(Bezeichnung, 2));
        QVERIFY(h.grid().value(Bezeichnung, 2) != u"Anderer Text"_s);
        QCOMPARE(h.grid().value(ErrorCode, 2), u"115"_s);
        QVERIFY(h.grid().value(ErrorMessage, 2).contains(u"ERR_VERKAUFSKLADDE_UPDATE"_s));

        // An accepted one replaces the row.
        TVerkaufskladde accepted = h.serverLines().at(1);
        // Without FEHLERNUMMER the answer counts as accepted, so its text replaces the row and the
        // error code returns to "0".
        accepted.TEXT = u"Neuer Text"_s;
        QCOMPARE(h.order->UpdateVKKL(Bestellen, {accepted}, 2, accepted.VKKL_ID, u"4"_s), 0);
        QCOMPARE(h.grid().value(Bezeichnung, 2), u"Neuer Text"_s);
        QCOMPARE(h.grid().value(ErrorCode, 2), u"0"_s);
        // Row 1 must be untouched by updates aimed at row 2.
        QCOMPARE(h.grid().value(Bezeichnung, 1), text);
    }

    void reloadKeepsRefusedRow_data() { transports(); }
    void reloadKeepsRefusedRow() {
        QFETCH(bool, soap);
        Harness h(m_server, soap);
        QVERIFY(h.login());
        h.prepare(1);
        // A line the server keeps with its own error: an unknown branch.
        LineValues v;
        // This line is written directly with branch XQ9, so the server stores it carrying its own
        // error. That error must show after `load`.
        v.set(LineValues::ART, u"2"_s);
        v.set(LineValues::ARTIKELNR, h.articles.first());
        v.set(LineValues::MENGE, u"2"_s);
        v.set(LineValues::FILIALE, u"XQ9"_s);
        VkklAnswer out;
        MyVKKLInsert(h.link(), v, out);
        h.link().vkklCache().clear();
        h.order->load();
        QCOMPARE(h.grid().rowCount(), 3);
        // Row 2 is the XQ9 line, after the header and the prepared line, and carries error 89.
        QCOMPARE(h.grid().value(ErrorCode, 2), u"89"_s);
        const QString branchError = h.grid().value(ErrorMessage, 2);
        QVERIFY(branchError.contains(u"XQ9"_s));

        // A refused change on that row, then a reload: the row keeps the
        // confirmed values and both messages, once each.
        QVERIFY(!h.order->set_Filiale(2, u"XQ8"_s, true).isEmpty());
        // The refused XQ8 change must leave the quantity in place.
        QCOMPARE(h.grid().value(Menge, 2), u"2"_s);
        // Loading twice checks that merging the kept message with the server's message does not
        // repeat it on each reload.
        h.order->load();
        h.order->load();
        QCOMPARE(h.grid().value(Menge, 2), u"2"_s);
        QCOMPARE(h.grid().value(Filiale, 2), u"XQ9"_s);
        const QString message = h.grid().value(ErrorMessage, 2);
        // The server's message for XQ9 appears exactly once, and the refused XQ8 message is kept
        // alongside it.
        QCOMPARE(message.count(branchError), 1);
        QVERIFY(message.contains(u"XQ8"_s));
        QCOMPARE(h.shadow().value(ErrorMessage, 2), message);

        // Selecting a cell of the row names the error; the hint too.
        const QString status = h.order->selectionStatus(h.grid().column(Menge), 2);
        // The status line has the form `Menge: "2"  ERR [code]: message`. The hint puts "Zeile",
        // the right-justified row number, CRLF, then the code and message.
        const QString code = h.grid().value(ErrorCode, 2);
        QCOMPARE(status, u"Menge: \"2\"  ERR ["_s + code + u"]: "_s + message);
        QCOMPARE(h.order->hintFor(h.grid().column(Menge), 2),
                 u"Zeile    2:\r\n ["_s + code + u"]"_s + message);
        // Row 0 is the header, so its hint is the column description rather than a line error.
        QCOMPARE(h.order->hintFor(h.grid().column(Menge), 0), u"Bestellmenge"_s);

        // The clean row shows no error after the reload.
        QCOMPARE(h.grid().value(ErrorCode, 1), u"0"_s);
        // Only the row with errors keeps messages; the clean row has code "0" and an empty
        // message.
        QCOMPARE(h.grid().value(ErrorMessage, 1), QString());
    }

    // Tenant "1" words the backorder notice after where the row is served
    // from; the status prefers the outside warehouse, the hint the procurement.
    void backorderNoticeOfTenantOne_data() {
        // Rows trace as follows: tenant 6 keeps the stored notice. Tenant 1 with only an outside
        // warehouse shows AUSSEN in both places. With only "LA-Auftrag" it shows BESORGT. With
        // both, the status shows AUSSEN and the hint BESORGT. With neither, the notice stays.
        QTest::addColumn<int>("tenant");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("externeFiliale");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("hint");
        const QString notice = u"Der Artikel wird bei Bestellung in Rückstand genommen."_s;
        QTest::newRow("tenant 6 keeps it") << 6 << u"LA-Auftrag"_s << u"Lager Nord"_s << notice << notice;
        QTest::newRow("outside warehouse") << 1 << QString() << u"Lager Nord"_s << u"AUSSEN"_s << u"AUSSEN"_s;
        QTest::newRow("procured") << 1 << u"LA-Auftrag"_s << QString() << u"BESORGT"_s << u"BESORGT"_s;
        QTest::newRow("both") << 1 << u"LA-Auftrag"_s << u"Lager Nord"_s << u"AUSSEN"_s << u"BESORGT"_s;
        QTest::newRow("neither") << 1 << QString() << QString() << notice << notice;
    }
    // Runs without login. The grid is filled by hand with one row, so only the text selection in
    // `selectionStatus` and `hintFor` is exercised.
    void backorderNoticeOfTenantOne() {
        QFETCH(int, tenant);
        QFETCH(QString, logo);
        QFETCH(QString, externeFiliale);
        QFETCH(QString, status);
        QFETCH(QString, hint);
        Harness h(m_server, false);
        DraftSettings s = h.order->settings();
        s.tenant = tenant;
        // `lagerauftragText` equals the "LA-Auftrag" logo used in the data rows, so a row with
        // that logo counts as procured.
        s.lagerauftragText = u"LA-Auftrag"_s;
        s.aussenlagerText = u"AUSSEN"_s;
        s.besorgtText = u"BESORGT"_s;
        h.order->setSettings(s);
        StringGrid& g = h.grid();
        g.setRowCount(2);
        // Columns are addressed by their header names here; the same values are set elsewhere
        // through the VkklColumns constants.
        g.setValue(u"POS."_s, 1, u"   1"_s);
        g.setValue(u"Logo"_s, 1, logo);
        g.setValue(u"ExterneFiliale"_s, 1, externeFiliale);
        g.setValue(u"ErrorCode"_s, 1, u"0"_s);
        g.setValue(ErrorMessage, 1, u"Der Artikel wird bei Bestellung in Rückstand genommen."_s);
        QCOMPARE(h.order->selectionStatus(g.column(Menge), 1), u"Menge: \"\"  "_s + status);
        QCOMPARE(h.order->hintFor(g.column(Menge), 1), u"Zeile    1:\r\n"_s + hint);
    }

    // Lines are prepared with quantity 0, and an empty line is added as row 3 to show it is
    // skipped.
    void fillQuantities() {
        Harness h(m_server, false);
        QVERIFY(h.login());
        h.prepare(2, u"0"_s);
        h.order->load();
        h.order->Neue_Zeile();
        // Row 1 starts at 0, so the fill to "1" below is a real change.
        QCOMPARE(h.grid().value(Menge, 1), u"0"_s);
        h.order->fillQuantities();
        for (int r = 1; r <= 2; ++r) {
            QCOMPARE(h.grid().value(Menge, r), u"1"_s);
            QCOMPARE(h.grid().value(Bestellen, r), u"JA"_s);
        }
        // The empty line has no article and stays as it is.
        QCOMPARE(h.grid().value(Menge, 3), u"0"_s);
        // Without an article the empty row keeps quantity 0 and gets no mark.
        QCOMPARE(h.grid().value(Bestellen, 3), QString());
    }

    void updateRefusesBadArguments_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        // The row inputs are mode, row, id and the expected dialog text. Each row breaks one
        // check: a mode that is not a number, the unsupported mode 3, header row 0, or an empty
        // line id.
        QTest::newRow("no number") << u"x"_s << 1 << u"5"_s
                                   << u"StrToInt of Mode \"x\" failed (UpdateVKKL)!"_s;
        QTest::newRow("mode 3") << u"3"_s << 1 << u"5"_s << u"Mode \"3\" not supported (UpdateVKKL)."_s;
        QTest::newRow("header") << u"4"_s << 0 << u"5"_s
                                << u"Header Zeile kann nicht geändert werden (UpdateVKKL)."_s;
        QTest::newRow("no key") << u"4"_s << 1 << QString() << u"sVKKL_ID \"\" ist leer (UpdateVKKL)."_s;
    }
    // Runs without login. The test expects each bad argument to be caught before any server call,
    // with a non-zero return and exactly one dialog text.
    void updateRefusesBadArguments() {
        QFETCH(QString, mode);
        QFETCH(int, row);
        QFETCH(QString, id);
        QFETCH(QString, message);
        Harness h(m_server, false);
        QVERIFY(h.order->UpdateVKKL(QString(), {}, row, id, mode) != 0);
        QCOMPARE(h.shown(), message);
    }

    // Non-zero amounts arriving with quantity 0 must be displayed as "0,00" in both amount
    // columns.
    void zeroQuantityShowsNoAmounts() {
        Harness h(m_server, false);
        QVERIFY(h.login());
        h.prepare(1);
        h.order->load();
        TVerkaufskladde l = h.serverLines().first();
        l.MENGE = u"0"_s;
        l.NETTOBETRAG = u"12,50"_s;
        l.BRUTTOBETRAG = u"14,88"_s;
        h.order->UpdateVKKL(Menge, {l}, 1, l.VKKL_ID, u"4"_s);
        QCOMPARE(h.grid().value(Nettobetrag, 1), u"0,00"_s);
        QCOMPARE(h.grid().value(Bruttobetrag, 1), u"0,00"_s);
    }

    // Checks that a mode "4" answer for a different line id replaces the whole row, instead of
    // merging with cells of the line that was there before.
    void oneRowTakesNoOtherLinesCells() {
        Harness h(m_server, false);
        QVERIFY(h.login());
        h.prepare(2);
        h.order->load();
        const TVerkaufskladde second = h.serverLines().at(1);
        // Row 1 gets the second line (rows moved under the grid): none of
        // the first line's confirmed cells may stay in it.
        TVerkaufskladde moved = second;
        // The quantity 7 exists only in this answer, so finding it in row 1 proves the row took
        // the answer's values.
        moved.MENGE = u"7"_s;
        h.order->UpdateVKKL(Artikelnummer, {moved}, 1, moved.VKKL_ID, u"4"_s);
        QCOMPARE(h.grid().value(VkklId, 1), second.VKKL_ID);
        QCOMPARE(h.grid().value(Menge, 1), u"7"_s);
        QCOMPARE(h.shadow().value(VkklId, 1), second.VKKL_ID);

        // A row appended without a line yet takes the whole first answer.
        h.grid().appendRow();
        // The shadow grid is grown together with the visible grid, so row 3 exists in both before
        // the update. Row 3 follows the header and two lines.
        h.shadow().appendRow();
        h.order->UpdateVKKL(Bestellen, {second}, 3, second.VKKL_ID, u"4"_s);
        QCOMPARE(h.grid().value(Menge, 3), u"2"_s);
        QCOMPARE(h.grid().value(Artikelnummer, 3), second.ARTIKELNR);
    }

    void hiddenPricesGiveZeroTotals_data() {
        QTest::addColumn<int>("priceDisplay");
        QTest::addColumn<bool>("zero");
        QTest::newRow("never") << 0 << true;
        QTest::newRow("mouse-over") << 1 << true;
        QTest::newRow("always") << 2 << false;
    }
    // Price display 0 or 1 hides prices, so the totals label must show zero even though each line
    // has a net amount.
    void hiddenPricesGiveZeroTotals() {
        QFETCH(int, priceDisplay);
        QFETCH(bool, zero);
        Harness h(m_server, false);
        QVERIFY(h.login());
        h.prepare(2);
        DraftSettings s = h.order->settings();
        s.priceDisplay = priceDisplay;
        // Settings are applied before `load`, so the label is computed with the chosen display
        // mode.
        h.order->setSettings(s);
        h.order->load();
        double netto = 0;
        for (int r = 1; r < h.grid().rowCount(); ++r)
            netto += h.grid().value(Nettobetrag, r).replace(u',', u'.').toDouble();
        QVERIFY(netto > 0);
        const QString first = h.order->summenLabel().section(u'\n', 0, 0);
        const QString expected = zero ? u"0,00"_s : QString::number(netto, 'f', 2).replace(u'.', u',');
        // The total is right-justified to width 8 after the label, for example 25.5 gives "
        // 25,50".
        QCOMPARE(first, u"  Gesamt netto EUR "_s + expected.rightJustified(8));
    }

    void deleteLastLineLeavesOneEmptyRow_data() { transports(); }
    // Deleting the only line must leave one empty server line with a new id, not an empty draft.
    void deleteLastLineLeavesOneEmptyRow() {
        QFETCH(bool, soap);
        Harness h(m_server, soap);
        QVERIFY(h.login());
        h.prepare(1);
        h.order->load();
        const QString id = h.grid().value(VkklId, 1);
        h.order->deleteLine(1);
        QCOMPARE(h.grid().rowCount(), 2);
        QVERIFY(h.grid().value(Artikelnummer, 1).isEmpty());
        QVERIFY(!h.grid().value(VkklId, 1).isEmpty());
        QVERIFY(h.grid().value(VkklId, 1) != id);
        const TVerkaufskladdeArray lines = h.serverLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().ARTIKELNR.isEmpty());
        QCOMPARE(h.events.size(), 1);
        // One "Gelöscht" statistics event names the deleted line's id and its position as ROW=1 of
        // TOTAL=1.
        QCOMPARE(h.events.first().name, u"Gelöscht"_s);
        QCOMPARE(h.events.first().data._VKKL_ID, id);
        QCOMPARE(h.events.first().data._Info, u"ROW=1 TOTAL=1"_s);
    }

    void copyRow_data() { transports(); }
    // The first half copies an empty line and expects a refusal. The second half copies a line
    // with quantity 3.
    void copyRow() {
        QFETCH(bool, soap);
        Harness h(m_server, soap);
        QVERIFY(h.login());
        h.prepare(0);
        h.order->load();
        const QString before = h.serverLines().first().GEAENDERT_AM;
        h.order->newLineWithCopy(1);
        QCOMPARE(h.shown(), u"Leere Zeile kann nicht kopiert werden."_s);
        QCOMPARE(h.grid().rowCount(), 2);
        QCOMPARE(h.serverLines().size(), 1);
        // An unchanged GEAENDERT_AM shows the refused copy did not write to the server line.
        QCOMPARE(h.serverLines().first().GEAENDERT_AM, before);

        h.prepare(1, u"3"_s);
        h.order->load();
        h.order->newLineWithCopy(1);
        QCOMPARE(h.shown(), QString());
        // The rows are: header, original, copy, and a trailing empty row.
        QCOMPARE(h.grid().rowCount(), 4);
        QCOMPARE(h.grid().value(Artikelnummer, 2), h.grid().value(Artikelnummer, 1));
        QCOMPARE(h.grid().value(Menge, 2), u"3"_s);
        // The copy keeps the article and quantity and is marked.
        QCOMPARE(h.grid().value(Bestellen, 2), u"JA"_s);
        QVERIFY(h.grid().value(Artikelnummer, 3).isEmpty());
    }

    void markNeedsQuantity_data() { transports(); }
    // Marking a line without a quantity is refused with a message and leaves the server line
    // unmarked and unchanged.
    void markNeedsQuantity() {
        QFETCH(bool, soap);
        Harness h(m_server, soap);
        QVERIFY(h.login());
        h.prepare(0);
        h.order->load();
        h.order->applyJaNein(1, true);
        QCOMPARE(h.shown(),
                 u"Keine Menge eingegeben\r\nDie ausgewählte Zeile ist noch nicht fertig zum Buchen!\r\n"
                 "Evtl. Menge erneut eingeben."_s);
        QCOMPARE(h.grid().value(Bestellen, 1), QString());
        QCOMPARE(h.serverLines().first().BESTELLEN, u"0"_s);
        QCOMPARE(h.serverLines().first().GEAENDERT_AM, QString());

        // A line with a quantity is marked and unmarked on the server.
        h.prepare(1);
        // Each prepared line has quantity 2, so marking now goes through.
        h.order->load();
        h.order->toggleMark(1);
        QCOMPARE(h.shown(), QString());
        QCOMPARE(h.grid().value(Bestellen, 1), u"JA"_s);
        QCOMPARE(h.serverLines().first().BESTELLEN, u"1"_s);

        // The hint over "Logo" of a marked row is its delivery time, asked once
        // while the mouse stays in the column.
        int asked = 0;
        // Counts how often the recorder's delivery-time lookup runs, to show that `hintFor` caches
        // the hint per row while the column stays the same.
        h.recorder.lieferzeit = [&](int row) {
            ++asked;
            return u"Zustellung morgen (Zeile %1)"_s.arg(row);
        };
        const int logo = h.grid().column(u"Logo"_s);
        QCOMPARE(h.order->hintFor(logo, 1), u"Zustellung morgen (Zeile 1)"_s);
        QCOMPARE(h.order->hintFor(logo, 1), u"Zustellung morgen (Zeile 1)"_s);
        QCOMPARE(asked, 1);
        // Hovering another column drops the cached hint, so the next hint over "Logo" asks again.
        h.order->hintFor(h.grid().column(Menge), 1);
        h.order->hintFor(logo, 1);
        QCOMPARE(asked, 2);
        h.order->toggleMark(1);
        QCOMPARE(h.grid().value(Bestellen, 1), QString());
        QCOMPARE(h.serverLines().first().BESTELLEN, u"0"_s);
    }

    void enterMarksWithCoSale_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("added") << true;
        QTest::newRow("declined") << false;
    }
    // Pressing Enter in the Lieferungsart column marks the line and offers its co-sale article in
    // a Yes/No dialog.
    void enterMarksWithCoSale() {
        QFETCH(bool, yes);
        Harness h(m_server, false);
        QVERIFY(h.login());
        h.prepare(1);
        h.order->load();
        const QString companion = h.articles.at(1);
        // Only the first article has a companion, so only row 1 triggers the question.
        h.recorder.coSale = [&](const QString& artikel) {
            return artikel == h.articles.first() ? QStringList{companion} : QStringList();
        };
        h.dialogs.answers.enqueue(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        h.order->enterOnRow(h.grid().column(Lieferungsart), 1);
        QCOMPARE(h.dialogs.shown.first().title, u"Mitverkaufs-Artikel wurden gefunden."_s);
        QCOMPARE(h.grid().value(Bestellen, 1), u"JA"_s);
        // With "yes" the companion line is added after row 1, giving header, line, companion and a
        // trailing empty row. With "no" only the empty row is added.
        QCOMPARE(h.grid().rowCount(), yes ? 4 : 3);
        if (yes) {
            QCOMPARE(h.grid().value(Artikelnummer, 2), companion);
            QCOMPARE(h.grid().value(Menge, 2), u"2"_s);
            QCOMPARE(h.grid().value(Bestellen, 2), u"JA"_s);
        }
        QVERIFY(h.grid().value(Artikelnummer, h.grid().rowCount() - 1).isEmpty());
        // Once the dialog is answered, no co-sale question stays pending.
        QVERIFY(!h.order->mitverkaufFrageOffen());
    }

    void markAndClearAll_data() { transports(); }
    // The three prepared lines are marked. The empty line added by `Neue_Zeile` has no quantity
    // and stays unmarked, without any dialog.
    void markAndClearAll() {
        QFETCH(bool, soap);
        Harness h(m_server, soap);
        QVERIFY(h.login());
        h.prepare(3);
        h.order->load();
        h.order->Neue_Zeile();
        // The rows are: header, three lines, and the new empty line.
        QCOMPARE(h.grid().rowCount(), 5);
        h.order->markAll();
        QCOMPARE(h.shown(), QString());
        for (int r = 1; r <= 3; ++r)
            QCOMPARE(h.grid().value(Bestellen, r), u"JA"_s);
        QCOMPARE(h.grid().value(Bestellen, 4), QString());
        // Clearing is checked on the server, where every line must read BESTELLEN "0" again.
        h.order->clearAllMarks();
        for (const TVerkaufskladde& l : h.serverLines())
            QCOMPARE(l.BESTELLEN, u"0"_s);
    }

    // Tenant "4" takes night express from the first outside warehouse that
    // offers it (here the external warehouse F20 with 5 free), as far as its
    // free stock goes.
    void nightExpressFromOutsideOfTenantFour_data() {
        // The `line` column holds the expected kind, quantity, outside warehouse and mark after
        // the choice. An empty value means the server line must not change.
        QTest::addColumn<QString>("menge");
        QTest::addColumn<int>("free");
        QTest::addColumn<bool>("withArticle");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("line"); // kind, quantity, outside warehouse, mark; empty: unchanged
        QTest::newRow("served") << u"3"_s << 5 << true << QString() << u"0 3 F20 1"_s;
        QTest::newRow("cut to the free stock")
            << u"8"_s << 5 << true << u"Maximale Bestellmenge: 5"_s << u"0 5 F20 1"_s;
        QTest::newRow("nothing free")
            << u"3"_s << 0 << true << u"Kein Bestand für Nachtexpress in F15"_s << QString();
        QTest::newRow("no article yet")
            << u"0"_s << 5 << false << u"Bei Nachtexpress bitte zuerst Artikel eingeben."_s << QString();
    }
    // F99 comes first in the list but does not offer night express, so F20 must be picked. With 0
    // free, nothing is changed and a box reports no stock.
    void nightExpressFromOutsideOfTenantFour() {
        QFETCH(QString, menge);
        QFETCH(int, free);
        QFETCH(bool, withArticle);
        QFETCH(QString, box);
        QFETCH(QString, line);
        Harness h(m_server, false);
        QVERIFY(h.login());
        h.prepare(withArticle ? 1 : 0, menge);
        h.order->load();
        if (!withArticle) {
            // Without an article, an empty line is added and the dialogs from that step are
            // cleared, so only the choice's message is compared.
            h.order->Neue_Zeile();
            h.dialogs.shown.clear();
        }
        DraftSettings settings = h.order->settings();
        settings.tenant = 4;
        settings.defaultBranch = u"F15"_s;
        h.order->setSettings(settings);
        Texterne_Filiale f20;
        f20.Filial_Code = u"F20"_s;
        f20.Verkaufsart = u"5"_s;
        f20.nachtexpress = u"1"_s;
        f20.verfuegbar = QString::number(free);
        f20.standardtext = u"Fremdlager Süd"_s;
        Texterne_Filiale noNex = f20;
        noNex.Filial_Code = u"F99"_s;
        noNex.nachtexpress = u"0"_s;
        noNex.verfuegbar = u"50"_s;
        h.recorder.outside.branches = {noNex, f20};
        // The total counts both warehouses' free stock.
        h.recorder.outside.total = free + 50;
        const TVerkaufskladde before = h.serverLines().first();
        h.order->deliveryChoice().choose(1, u"Nachtexpress"_s);
        QCOMPARE(h.shown(), box);
        const TVerkaufskladde after = h.serverLines().first();
        if (line.isEmpty()) {
            QCOMPARE(after.EXT_LAGER, before.EXT_LAGER);
            QCOMPARE(after.MENGE, before.MENGE);
            return;
        }
        QCOMPARE(QStringList({after.ART.trimmed(), after.MENGE.trimmed(), after.EXT_LAGER.trimmed(),
                              after.BESTELLEN.trimmed()})
                     .join(u' '),
                 line);
        // The line's branch becomes the default branch F15, and the grid shows the outside
        // warehouse's standard text.
        QCOMPARE(after.FILIALE.trimmed(), u"F15"_s);
        QCOMPARE(h.grid().value(u"ExterneFiliale"_s, 1), u"Fremdlager Süd"_s);
        QCOMPARE(h.grid().value(Bestellen, 1), u"JA"_s);
    }

    // Delivery for address 2 (which goes by parcel service, so has no tour):
    // refused, and night express for all its lines is offered; "yes" moves
    // them to night express on the default branch and marks them.
    void deliveryWithoutTourOffersNightExpress_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    // Both lines are moved to delivery address 2 on the server before loading, so the order sees
    // the address that has no tour.
    void deliveryWithoutTourOffersNightExpress() {
        QFETCH(bool, yes);
        Harness h(m_server, false);
        QVERIFY(h.login());
        h.prepare(2);
        for (const TVerkaufskladde& l : h.serverLines()) {
            // `forLine` builds an update for an existing line id; only the address field is set on
            // it.
            LineValues v = LineValues::forLine(l.VKKL_ID);
            v.set(LineValues::LIEFERADR, u"2"_s);
            VkklAnswer out;
            QVERIFY(MyVKKLUpdate(h.link(), v, out).ok());
        }
        h.link().vkklCache().clear();
        h.order->load();
        DraftSettings settings = h.order->settings();
        settings.defaultBranch = u"F03"_s;
        h.order->setSettings(settings);
        // The default branch holds enough of every article.
        h.recorder.branch.found = true;
        // With 99 free at the default branch, the move to night express is not cut back by stock.
        h.recorder.branch.warehouse.verfuegbar = u"99"_s;
        h.dialogs.shown.clear();
        h.dialogs.answers.enqueue(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        h.order->deliveryChoice().choose(1, u"Zustellung"_s);
        // Exactly one dialog is shown: the offer to move all lines of this address.
        QCOMPARE(h.dialogs.shown.size(), 1);
        QCOMPARE(h.dialogs.shown.first().title, u"Lieferungsart ändern."_s);
        QCOMPARE(
            h.dialogs.shown.first().text,
            u"Für die gewählte Lieferadresse ist keine Zustellung möglich.\r\nSollen alle Bestellzeilen mit "
            "dieser Lieferadresse auf \"Nachtexpress\" gesetzt werden ?"_s);
        // The line chosen on takes the address's own code (parcel service)
        // at once; the other line changes only with "yes".
        const TVerkaufskladdeArray lines = h.serverLines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).LIEFERUNGSCODE.trimmed(), yes ? u"97"_s : u"98"_s);
        QCOMPARE(lines.at(1).LIEFERUNGSCODE.trimmed(), yes ? u"97"_s : u"20"_s);
        for (const TVerkaufskladde& l : lines) {
            if (yes) {
                QCOMPARE(l.FILIALE.trimmed(), u"F03"_s);
                QCOMPARE(l.BESTELLEN.trimmed(), u"1"_s);
            }
        }
    }

    // A marked line whose quantity becomes 0 has nothing to order: it loses
    // its mark on the server too.
    void aMarkedLineWithoutQuantityLosesItsMark() {
        // Marking happens through `markAll`, and the quantity is then set to 0 through
        // `set_Menge`.
        Harness h(m_server, false);
        QVERIFY(h.login());
        h.prepare(1);
        h.order->load();
        h.order->markAll();
        QCOMPARE(h.grid().value(Bestellen, 1), u"JA"_s);
        // An empty return from `set_Menge` means the change was accepted.
        QCOMPARE(h.order->set_Menge(1, u"0"_s), QString());
        QCOMPARE(h.grid().value(Bestellen, 1), QString());
        QCOMPARE(h.serverLines().first().BESTELLEN.trimmed(), u"0"_s);
    }

    void referenceForAll_data() { transports(); }
    // The reference entered once is written to every line on the server and shown in every row.
    void referenceForAll() {
        QFETCH(bool, soap);
        Harness h(m_server, soap);
        QVERIFY(h.login());
        h.prepare(3);
        h.order->load();
        // The queued input answers the prompt whose text is checked below.
        h.dialogs.inputs.enqueue(u"REF-77"_s);
        h.order->setReferenceForAll();
        QCOMPARE(h.dialogs.shown.first().text, u"Bestellnummer/Ihre Referenz"_s);
        for (const TVerkaufskladde& l : h.serverLines())
            QCOMPARE(l.REFERENZ, u"REF-77"_s);
        for (int r = 1; r <= 3; ++r)
            QCOMPARE(h.grid().value(Referenz, r), u"REF-77"_s);

        // Cancelled: nothing changes.
        h.order->setReferenceForAll();
        // No input is queued for this second prompt; the reference must stay REF-77.
        QCOMPARE(h.serverLines().first().REFERENZ, u"REF-77"_s);
    }

    void deleteAllWritesStatistics_data() {
        QTest::addColumn<bool>("soap");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("events");
        // With TCP, 12 lines give one summary event while 10 lines give one event per line. SOAP
        // gives one summary event for 12 lines.
        QTest::newRow("TCP 12") << false << 12 << 1;
        QTest::newRow("TCP 10") << false << 10 << 10;
        QTest::newRow("SOAP 12") << true << 12 << 1;
    }
    // Deleting all lines leaves one empty server line and one empty row. Either a single "N
    // Zeilen" event or per-line events with line ids are recorded.
    void deleteAllWritesStatistics() {
        QFETCH(bool, soap);
        QFETCH(int, lines);
        QFETCH(int, events);
        Harness h(m_server, soap);
        QVERIFY(h.login());
        h.prepare(lines);
        h.order->load();
        QCOMPARE(h.grid().rowCount(), lines + 1);
        h.order->deleteAllLines();
        QCOMPARE(h.dialogs.shown.first().text, u"Möchten Sie wirklich alle Zeilen löschen?"_s);
        QCOMPARE(h.events.size(), events);
        for (const StatistikEvent& e : h.events)
            QCOMPARE(e.name, u"Gelöscht"_s);
        if (events == 1)
            QCOMPARE(h.events.first().data._Info, u"%1 Zeilen"_s.arg(lines));
        else
            QVERIFY(!h.events.last().data._VKKL_ID.isEmpty());
        QCOMPARE(h.grid().rowCount(), 2);
        QCOMPARE(h.serverLines().size(), 1);
        QVERIFY(h.serverLines().first().ARTIKELNR.isEmpty());
    }

    // Answering "no" to the confirmation must delete nothing and record no statistics event.
    void deleteAllAsksFirst() {
        Harness h(m_server, false);
        QVERIFY(h.login());
        h.prepare(2);
        h.order->load();
        h.dialogs.answers.enqueue(Dialogs::Answer::No);
        h.order->deleteAllLines();
        QVERIFY(h.events.isEmpty());
        QCOMPARE(h.serverLines().size(), 2);
    }

    // `extract_kladde` joins 12 fields with 11 semicolons, starting with the right-justified
    // position.
    void extractAndBackorder() {
        Harness h(m_server, false);
        QVERIFY(h.login());
        h.prepare(1);
        h.order->load();
        QCOMPARE(h.order->extract_kladde(1).count(u';'), 11);
        QVERIFY(h.order->extract_kladde(1).startsWith(u"   1;"_s));
        h.grid().setValue(ZuLiefern, 1, u"1"_s);
        // `IsRueckstand` returns "1" for ZuLiefern "1" and "0" for ZuLiefern "2".
        QCOMPARE(h.order->IsRueckstand(1), u"1"_s);
        h.grid().setValue(ZuLiefern, 1, u"2"_s);
        QCOMPARE(h.order->IsRueckstand(1), u"0"_s);
        // `ChkVKKL` returns 0 for the freshly loaded row and 1 after the row's GeaendertAm is set
        // to an old timestamp.
        QCOMPARE(h.order->ChkVKKL(false), 0);
        h.grid().setValue(GeaendertAm, 1, u"01.01.2000 00:00:00"_s);
        QCOMPARE(h.order->ChkVKKL(false), 1);
    }
};

// Runs the suite with a QCoreApplication, since no widgets are needed.
QTEST_GUILESS_MAIN(TestDraftOrder)
#include "tst_draftorder.moc"
