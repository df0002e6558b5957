/*
 * Drives the real main window's close against a running server process and checks the question
 * about open draft lines, what each answer leaves on the server, and what the end leaves in the
 * program folder. Each test lays out its draft lines directly in the server's table (arrange),
 * opens a client rig, then builds an Answer whose timer polls for the visible dialog and acts on
 * it while close() waits. Afterwards the test reads the table, the statistics and the client's log
 * lines. The server is started once and shared, so every arrange clears the draft first, and
 * m_article caches the article used for every line.
 */
#include "clientrig.h"

#include "app/programmende.h"
#include "app/ui/programmendeform.h"
#include "platform/logger.h"
#include "recordingservices.h"
#include "transportrows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace Qt::StringLiterals;

// One draft line as a test lays it out in the server's table.
struct Line {
    // Defaults make an unmarked "PL" line: Line{u"2"_s, u"1"_s} is a marked line of 2, and
    // Line{u"4"_s} an unmarked line of 4; an empty zuLiefern is replaced by the quantity in
    // arrange.
    Line(const QString& m = {}, const QString& b = u"0"_s, const QString& a = u"2"_s, const QString& z = {})
        : menge(m)
        , bestellen(b)
        , art(a)
        , zuLiefern(z) {}
    QString menge;
    QString bestellen;
    QString art;       // "2" is "PL"
    QString zuLiefern; // empty: as much as ordered
};
Q_DECLARE_METATYPE(QList<Line>)

// Closing the main window against qtx-server: the question about the open
// lines of the draft order, what each answer does to them on the server,
// and what is left behind in the program folder.
class TestProgrammende : public QObject {
    Q_OBJECT
private:
    // Started once in initTestCase and shared by every test, so server state carries over from one
    // test to the next.
    SoapServerProcess m_server;

    // The lines of 10000/DEMO, in order, with their keys.
    QStringList arrange(const QList<Line>& lines) {
        // Clearing first makes the returned keys exactly this call's lines; any failing step
        // returns an empty list, which callers reject with QVERIFY(!keys.isEmpty()), and an empty
        // lines list also yields an empty result.
        if (!ClientRig::clearDraft(m_server))
            return {};
        // Resolved before the second login; on its first call articleNumber starts and logs in a
        // rig of its own.
        const QString artikel = articleNumber();
        SecondLogin other(m_server);
        if (!other.login())
            return {};
        QStringList keys;
        for (const Line& l : lines) {
            // Each line is inserted with quantity 1 and then overwritten by the UPDATE below with
            // the test's values; an empty key aborts the whole arrangement.
            const QString key = other.insertLine(artikel, u"1"_s);
            if (key.isEmpty())
                return {};
            bool ok = false;
            // ZU_LIEFERN falls back to MENGE: Line{u"3"_s} stores 3 and 3, while Line{u"5"_s,
            // u"0"_s, u"2"_s, u"2"_s} stores MENGE 5 with ZU_LIEFERN 2.
            ClientRig::serverSql(
                m_server,
                u"UPDATE VERKAUFSKLADDE SET MENGE = ?, ZU_LIEFERN = ?, BESTELLEN = ?, ART = ? "
                "WHERE VKKL_ID = ?"_s,
                {l.menge, l.zuLiefern.isEmpty() ? l.menge : l.zuLiefern, l.bestellen, l.art, key}, &ok);
            if (!ok)
                return {};
            // Keys follow the order of lines, so keys.at(i) pairs with lines.at(i) in question and
            // resetLeavesOthers.
            keys << key;
        }
        return keys;
    }
    QString articleNumber() {
        // A failed lookup leaves m_article empty, so the next call tries again; value(0) gives an
        // empty string when no article matches.
        if (m_article.isEmpty()) {
            ClientRig s(m_server, false);
            if (s.start() && s.login())
                m_article = s.articles(u"LUFTFILTER"_s).value(0);
        }
        return m_article;
    }
    // The column name goes into the statement as text and the key as a bound parameter;
    // bookingEndToEnd expects an empty result for a line that is no longer there.
    QString field(const QString& column, const QString& key) const {
        return ClientRig::serverSql(m_server,
                                    u"SELECT %1 FROM VERKAUFSKLADDE WHERE VKKL_ID = ?"_s.arg(column), {key});
    }
    // Gives nullptr while the form has no such child; Answer checks for that, the other callers
    // expect the dialog to exist.
    static TProgrammendeForm* dialog(const ClientRig& s) { return s.form->findChild<TProgrammendeForm*>(); }
    // The items are numbered in the object names: the tests use 0 to delete all lines, 1 to book
    // and 2 to set quantities to 0.
    static QRadioButton* item(const ClientRig& s, int index) {
        return dialog(s)->findChild<QRadioButton*>(u"rgBeenden%1"_s.arg(index));
    }

    // Answers the dialog once it is up, while close() waits for it.
    struct Answer {
        // Polls every 10 ms; it must fire from the event processing that happens while close()
        // waits.
        QTimer timer;
        bool seen = false;
        // Must be built before close() is called; it is declared after the rig, so it is destroyed
        // first and its reference to s stays valid.
        Answer(ClientRig& s, std::function<void(TProgrammendeForm&)> act) {
            timer.setInterval(10);
            // The timer is the context object, so the connection ends when the Answer is
            // destroyed.
            QObject::connect(&timer, &QTimer::timeout, &timer, [this, &s, act] {
                TProgrammendeForm* d = dialog(s);
                // Keeps polling until the dialog exists and is visible; if it never shows, seen
                // stays false, which is how nothingOpen and beforeFirstConnection prove no
                // question was asked.
                if (!d || !d->isVisible())
                    return;
                // Stopped before act runs, so the action happens once even when act itself waits
                // in the event loop, as in timeOut.
                timer.stop();
                seen = true;
                act(*d);
                // A dialog that stays open would keep close() waiting for good.
                QTimer::singleShot(5000, &timer, [&s] {
                    if (TProgrammendeForm* open = dialog(s); open && open->isVisible())
                        click(*open, u"btAbbruch"_s);
                });
            });
            timer.start();
        }
    };
    static void click(TProgrammendeForm& d, const QString& button) {
        d.findChild<QPushButton*>(button)->click();
    }
    // The radio button is checked before OK is pressed, so the dialog acts on the chosen item
    // rather than the preselected one.
    static void choose(TProgrammendeForm& d, int index) {
        d.findChild<QRadioButton*>(u"rgBeenden%1"_s.arg(index))->setChecked(true);
        click(d, u"btBeenden"_s);
    }

    // Filled lazily by articleNumber and reused by every arrange; resetLeavesOthers also reads it
    // to match the logged article.
    QString m_article;

private Q_SLOTS:
    void initTestCase() {
        // The request log lets serverRequests count requests by code later; statistics are
        // switched on for the STATISTIK rows choices reads.
        QVERIFY2(m_server.start({u"--request-log"_s, m_server.directory() + u"/requests.log"_s}),
                 qPrintable(m_server.error()));
        QVERIFY(ClientRig::statisticsOn(m_server));
    }

    // The label counts the marked and the unclear lines; the booking is
    // offered first when lines are marked. Cancelled, nothing changes.
    void question_data() {
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("preselected");
        // Two marked lines and one unmarked line of 4 give 1 unclear and 2 reserved, and marked
        // lines preselect the booking, item 1.
        QTest::newRow("two marked, one unclear")
            << QList<Line>{{u"2"_s, u"1"_s}, {u"3"_s, u"1"_s}, {u"4"_s}}
            << u"Es sind 1 Positionen ungeklärt\r\nEs sind 2 Positionen zur Bestellung reserviert."_s << 1;
        // Unmarked lines of 4 and 1 count as 2 unclear, the line of quantity 0 counts as neither;
        // with no marked line item 0 is preselected and the label still states 0 reserved.
        QTest::newRow("unclear only")
            << QList<Line>{{u"4"_s}, {u"1"_s}, {u"0"_s}}
            << u"Es sind 2 Positionen ungeklärt\r\nEs sind 0 Positionen zur Bestellung "
               "reserviert."_s
            << 0;
        // With no unclear line the label holds only the reserved sentence; the quantity-0 line is
        // not counted.
        QTest::newRow("marked only") << QList<Line>{{u"2"_s, u"1"_s}, {u"0"_s}}
                                     << u"Es sind 1 Positionen zur Bestellung reserviert."_s << 1;
    }
    void question() {
        QFETCH(QList<Line>, lines);
        QFETCH(QString, label);
        QFETCH(int, preselected);
        const QStringList keys = arrange(lines);
        QVERIFY(!keys.isEmpty());
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        QString shown;
        int checked = -1;
        bool onTop = false;
        Answer answer(s, [&](TProgrammendeForm& d) {
            shown = d.findChild<QLabel*>(u"lbBeendenInfo"_s)->text();
            checked = d.itemIndex();
            onTop = d.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            click(d, u"btAbbruch"_s);
        });
        // Cancelling makes close() refuse, so the window stays visible.
        QVERIFY(!s.form->close());
        QVERIFY(answer.seen);
        QCOMPARE(shown, label);
        QCOMPARE(checked, preselected);
        QVERIFY(onTop);
        QVERIFY(s.form->isVisible());
        QVERIFY(!dialog(s)->isVisible());
        // A cancelled question leaves each line's quantity and mark as arranged.
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(field(u"MENGE"_s, keys.at(i)), lines.at(i).menge);
            QCOMPARE(field(u"BESTELLEN"_s, keys.at(i)), lines.at(i).bestellen);
        }
        QVERIFY(s.logLines.contains(u"CloseQuery BorderIcons mit SystemMenu isabort=3"_s));
        // Still running: the same question comes again.
        Answer again(s, [](TProgrammendeForm& d) { click(d, u"btAbbruch"_s); });
        QVERIFY(!s.form->close());
        QVERIFY(again.seen);
    }

    // Nothing open: the window closes without a question and logs out.
    void nothingOpen() {
        // A single line of quantity 0 counts as nothing open.
        QVERIFY(!arrange({{u"0"_s}}).isEmpty());
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        Answer answer(s, [](TProgrammendeForm& d) { click(d, u"btAbbruch"_s); });
        QVERIFY(s.form->close());
        QVERIFY(!answer.seen);
        QVERIFY(!s.form->session()->loggedIn());
        QVERIFY(s.logLines.contains(u"FormCloseQuery Ende CanClose=TRUE "_s + s.log.stampNow()));
        // Only the length of the text after the marker is compared, not its value, so the check
        // does not depend on the clock.
        QCOMPARE(ClientRig::serverSql(m_server,
                                      u"SELECT BESE_VALUE FROM BENUTZER_OPTION WHERE KDNR = '10000' AND "
                                      "BENU_LOGIN = 'DEMO' AND BESE_KEY = 'CLIENTVERSION'"_s)
                     .section(u" LastLogout Close "_s, 1)
                     .size(),
                 19);
    }

    // The answers, over both transports: all lines deleted, or the open
    // ones parked with quantity 0; either lets the window close.
    void choices_data() {
        QTest::addColumn<bool>("soap");
        QTest::addColumn<int>("choice");
        QTest::newRow("TCP delete all") << false << 0;
        QTest::newRow("SOAP delete all") << true << 0;
        QTest::newRow("TCP quantity 0") << false << 2;
        QTest::newRow("SOAP quantity 0") << true << 2;
    }
    void choices() {
        QFETCH(bool, soap);
        QFETCH(int, choice);
        // One marked line of 2 and one unmarked line of 3: both are touched by either answer.
        const QStringList keys = arrange({{u"2"_s, u"1"_s}, {u"3"_s}});
        QVERIFY(!keys.isEmpty());
        // Emptied so the LIKE query below finds only the row written by this close.
        ClientRig::serverSql(m_server, u"DELETE FROM STATISTIK"_s);
        ClientRig s(m_server, soap);
        QVERIFY(s.openShop());
        Answer answer(s, [&](TProgrammendeForm& d) { choose(d, choice); });
        QVERIFY2(s.form->close(), qPrintable(s.lastLog()));
        QVERIFY(answer.seen);
        QVERIFY(!dialog(s)->isVisible());
        if (choice == 0) {
            // Deleting all reports both arranged lines as the row count.
            QVERIFY(s.logLines.contains(u"sgVKKL.rowcount=2"_s));
            QCOMPARE(ClientRig::serverSql(m_server, u"SELECT COUNT(*) FROM VERKAUFSKLADDE WHERE KUNDENNR = "
                                                    "'10000' AND ARTIKELNR <> ''"_s),
                     u"0"_s);
            return;
        }
        // Setting quantities to 0 zeroes both lines, the marked one included, and also clears its
        // mark.
        for (const QString& key : keys) {
            QCOMPARE(field(u"MENGE"_s, key), u"0"_s);
            QCOMPARE(field(u"BESTELLEN"_s, key), u"0"_s);
        }
        // The statistics row is tab separated; fields 13 to 15 hold the chosen item, the label and
        // the number of zeroed lines, here 2.
        const QStringList reset = ClientRig::serverSql(m_server, u"SELECT WERTE FROM STATISTIK WHERE WERTE "
                                                                 "LIKE '52%'"_s)
                                      .split(u'\t');
        QCOMPARE(reset.value(13), u"ProgrammEndeForm ItemIndex=2"_s);
        QCOMPARE(reset.value(14), u"Zeilen Null gesetzt="_s);
        QCOMPARE(reset.value(15), u"2"_s);
    }

    // The newsletter left open with "nicht mehr zeigen" ticked: its choice
    // is stored while the user is still logged in, and the end does not
    // log in again after the logout.
    void newsletterOpenAtTheEnd_data() { addTransportRows(); }
    void newsletterOpenAtTheEnd() {
        QFETCH(bool, soap);
        QVERIFY(!arrange({{u"2"_s}}).isEmpty());
        bool ok = false;
        ClientRig::serverSql(
            m_server,
            u"INSERT OR REPLACE INTO TEXTE (ART, SCHLUESSEL, TEXT) VALUES ('NEWSLETTER', '0', "
            "'-\r\nNEWS-8\r\n-\r\nEins')"_s,
            {}, &ok);
        QVERIFY(ok);
        // Together with the newsletter text just inserted, the cleared option lets HilfeForm come
        // up after login, as the test then checks.
        ClientRig::clearOption(m_server, u"LETZTE_WIKI_NEWS"_s);
        ClientRig s(m_server, soap);
        QVERIFY(s.start());
        QVERIFY(s.login());
        QVERIFY(s.showWindow());
        auto* hilfe = s.child<QDialog>(u"HilfeForm"_s);
        QVERIFY(hilfe && hilfe->isVisible());
        s.child<QCheckBox>(u"CbNewsNichtzeigen"_s)->click();
        // Cleared so that boxes() after the close reports only messages raised by the end.
        s.dialogs.shown.clear();
        // Counted before the close; the later comparison requires the end to send no further
        // request of this code.
        const qsizetype logins = ClientRig::serverRequests(m_server, u"104"_s).size();
        Answer answer(s, [&](TProgrammendeForm& d) { choose(d, 2); });
        QVERIFY2(s.form->close(), qPrintable(s.lastLog()));
        QVERIFY(answer.seen);
        // Taken before the client is destroyed, so it shows the state right after close()
        // returned.
        const bool closedBeforeLogout = !hilfe->isVisible();
        // What follows the close in the program: its windows go.
        s.client.reset();
        QCOMPARE(s.boxes(), QString());
        QCOMPARE(ClientRig::serverRequests(m_server, u"104"_s).size(), logins);
        QCOMPARE(ClientRig::serverSql(m_server,
                                      u"SELECT BESE_VALUE FROM BENUTZER_OPTION WHERE KDNR = '10000' "
                                      "AND BESE_KEY = 'LETZTE_WIKI_NEWS'"_s),
                 u"NEWS-8"_s);
        // Removed before the last check, so a failing closedBeforeLogout does not leave the
        // newsletter for later tests.
        ClientRig::serverSql(m_server, u"DELETE FROM TEXTE WHERE ART = 'NEWSLETTER'"_s);
        QVERIFY(closedBeforeLogout);
    }

    // The booking: a cancelled one keeps the dialog open, a done one ends.
    void booking() {
        QVERIFY(!arrange({{u"2"_s, u"1"_s}}).isEmpty());
        RecordingServices recorder;
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        // The recorder replaces the booking service; bookingResult decides what each do_Bestellung
        // call returns.
        s.client->services().booking = &recorder;
        recorder.bookingResult = u"BestellungAbbruch"_s;
        bool stayed = false;
        // The first booking returns the cancel result and the dialog must stay visible; with the
        // result cleared the second booking ends the program, giving two recorded calls.
        Answer answer(s, [&](TProgrammendeForm& d) {
            choose(d, 1);
            stayed = d.isVisible();
            recorder.bookingResult.clear();
            choose(d, 1);
        });
        QVERIFY(s.form->close());
        QVERIFY(stayed);
        QCOMPARE(recorder.calls.count(u"do_Bestellung"_s), 2);
        QVERIFY(s.logLines.contains(u"tmpstring von do_Bestellung=BestellungAbbruch"_s));
    }

    // The real booking from the dialog: the marked lines become an order and
    // the program ends; the unmarked line stays in the draft order.
    void bookingEndToEnd_data() {
        QTest::addColumn<bool>("soap");
        QTest::newRow("TCP") << false;
        QTest::newRow("SOAP") << true;
    }
    void bookingEndToEnd() {
        QFETCH(bool, soap);
        // Two marked lines become the order's two lines; the unmarked line of quantity 0 must stay
        // in the draft.
        const QStringList keys = arrange({{u"2"_s, u"1"_s}, {u"1"_s, u"1"_s}, {u"0"_s}});
        QVERIFY(!keys.isEmpty());
        const auto orders = [this] {
            return ClientRig::serverSql(
                       m_server,
                       u"SELECT COUNT(*) FROM VERKAUFSKOPF WHERE KUNDENNR = '10000' AND ART = 'AB'"_s)
                .toInt();
        };
        const int before = orders();
        ClientRig s(m_server, soap);
        s.writeIni(u"Bestellung"_s, u"Auftragdrucken"_s, u"0"_s);
        QVERIFY(s.openShop());
        s.dialogs.inputs.enqueue(u"FEIERABEND"_s);
        // The booking's questions are seen: the dialog does not stay above them.
        QStringList underneath;
        // Called for each message the booking shows; any message shown while the dialog still
        // carries the stays-on-top flag is recorded as hidden underneath.
        s.dialogs.look = [&](const ScriptedDialogs::Shown& shown) {
            const QWindow* w = dialog(s)->windowHandle();
            if (w && w->flags().testFlag(Qt::WindowStaysOnTopHint))
                underneath << shown.text;
        };
        Answer answer(s, [&](TProgrammendeForm& d) {
            // Marked lines preselect the booking, so pressing OK alone books.
            QVERIFY(item(s, 1)->isChecked());
            click(d, u"btBeenden"_s);
        });
        QVERIFY2(s.form->close(), qPrintable(s.boxes()));
        QVERIFY(answer.seen);
        QCOMPARE(orders(), before + 1);
        QVERIFY(s.logLines.contains(u"tmpstring von do_Bestellung="_s));
        QVERIFY(s.dialogs.shown.size() >= 2);
        QVERIFY2(underneath.isEmpty(), qPrintable(underneath.join(u" | "_s)));
        QCOMPARE(ClientRig::serverSql(m_server,
                                      u"SELECT COUNT(*) FROM VERKAUFSZEILE WHERE BELEGART = 'AB' AND "
                                      "BELEGNR = (SELECT NUMMER FROM VERKAUFSKOPF WHERE KUNDENNR = "
                                      "'10000' AND ART = 'AB' ORDER BY ROWID DESC LIMIT 1)"_s),
                 u"2"_s);
        // The unmarked line keeps its article while the first, booked line is no longer found in
        // the draft.
        QCOMPARE(field(u"ARTIKELNR"_s, keys.at(2)).isEmpty(), false);
        QCOMPARE(field(u"VKKL_ID"_s, keys.at(0)), QString());
    }

    // Ctrl+Alt and a right click on OK end without touching the lines.
    void secretEnd() {
        const QStringList keys = arrange({{u"3"_s}});
        QVERIFY(!keys.isEmpty());
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        Answer answer(s, [](TProgrammendeForm& d) {
            // Right button with Ctrl and Alt held: the end that leaves every line as it is.
            QTest::mouseClick(d.findChild<QPushButton*>(u"btBeenden"_s), Qt::RightButton,
                              Qt::ControlModifier | Qt::AltModifier);
        });
        QVERIFY(s.form->close());
        QVERIFY(answer.seen);
        QCOMPARE(field(u"MENGE"_s, keys.first()), u"3"_s);
    }

    // Unanswered, the dialog gives up after the idle interval and 5 s.
    void timeOut() {
        const QStringList keys = arrange({{u"3"_s}});
        QVERIFY(!keys.isEmpty());
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        // The timeout is measured on the rig's clock from this idle time, not in real time.
        const qint64 idle = s.form->session()->connection().idleTime;
        bool openBefore = false;
        Answer answer(s, [&](TProgrammendeForm& d) {
            // Advancing to 1 ms short of idle plus 5 s and waiting 1.5 s of real time must leave
            // the dialog open; the last millisecond then crosses the limit, so only the rig's
            // clock ends the wait.
            s.clock.advance(idle + 4999);
            QTest::qWait(1500);
            openBefore = d.isVisible();
            s.clock.advance(1);
        });
        // Giving up counts as a cancel: close() refuses, the same isabort=3 line is logged, and
        // the quantity stays 3.
        QVERIFY(!s.form->close());
        QVERIFY(answer.seen);
        QVERIFY(openBefore);
        QVERIFY(!dialog(s)->isVisible());
        QVERIFY(s.logLines.contains(u"CloseQuery BorderIcons mit SystemMenu isabort=3"_s));
        QCOMPARE(field(u"MENGE"_s, keys.first()), u"3"_s);
    }

    // On the returns page the booking is not offered, marked lines or not.
    void returnsPage() {
        const QStringList keys = arrange({{u"2"_s, u"1"_s}});
        QVERIFY(!keys.isEmpty());
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        // A marked return line: the returns page takes no ordinary lines, and
        // entering the shop made every return line an ordinary one.
        ClientRig::serverSql(m_server, u"UPDATE VERKAUFSKLADDE SET ART = '10' WHERE VKKL_ID = ?"_s,
                             {keys.first()});
        s.client->services().draft->reloadDraftOrder();
        auto* pages = s.child<QTabWidget>(u"PageControl"_s);
        pages->setCurrentWidget(s.child<QWidget>(u"tsRuecklieferung"_s));
        QCOMPARE(pages->currentWidget()->objectName(), u"tsRuecklieferung"_s);
        bool bookingEnabled = true;
        int checked = -1;
        Answer answer(s, [&](TProgrammendeForm& d) {
            // On the returns page the booking item is disabled and item 0 is preselected despite
            // the marked line, while item 2 stays enabled.
            bookingEnabled = d.findChild<QRadioButton*>(u"rgBeenden1"_s)->isEnabled();
            checked = d.itemIndex();
            click(d, u"btAbbruch"_s);
        });
        QVERIFY(!s.form->close());
        QVERIFY(answer.seen);
        QVERIFY(!bookingEnabled);
        QCOMPARE(checked, 0);
        QVERIFY(item(s, 2)->isEnabled());
    }

    // Before the first connection there is nothing to ask about.
    void beforeFirstConnection() {
        QVERIFY(!arrange({{u"3"_s}}).isEmpty());
        ClientRig s(m_server, false);
        // Started without logging in, so the close finds no connection and asks nothing.
        QVERIFY(s.start());
        Answer answer(s, [](TProgrammendeForm& d) { click(d, u"btAbbruch"_s); });
        QVERIFY(s.form->close());
        QVERIFY(!answer.seen);
        QVERIFY(s.logLines.contains(u"FormCloseQuery next Close"_s));
        QVERIFY(s.logLines.contains(u"_Closing=true -> exit"_s));
    }

    // The reset parks open "PL" lines only: other kinds, lines without a
    // quantity and backorder lines stay as they are.
    void resetLeavesOthers_data() {
        QTest::addColumn<bool>("soap");
        QTest::newRow("TCP") << false;
        QTest::newRow("SOAP") << true;
    }
    void resetLeavesOthers() {
        QFETCH(bool, soap);
        // Expected per line: unmarked PL 3 to 0, marked PL 2 to 0, kind 15 stays 4, quantity 0
        // stays 0, and the backorder line of 5 with 2 to deliver stays 5 with ZU_LIEFERN 2.
        const QList<Line> lines{{u"3"_s},
                                {u"2"_s, u"1"_s},
                                {u"4"_s, u"0"_s, u"15"_s},
                                {u"0"_s},
                                {u"5"_s, u"0"_s, u"2"_s, u"2"_s}};
        const QStringList keys = arrange(lines);
        QVERIFY(!keys.isEmpty());
        ClientRig s(m_server, soap);
        QVERIFY(s.openShop());
        Answer answer(s, [](TProgrammendeForm& d) { choose(d, 2); });
        QVERIFY(s.form->close());
        const QStringList expected{u"0"_s, u"0"_s, u"4"_s, u"0"_s, u"5"_s};
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(field(u"MENGE"_s, keys.at(i)), expected.at(i));
        QCOMPARE(field(u"ART"_s, keys.at(2)), u"15"_s);
        QCOMPARE(field(u"ZU_LIEFERN"_s, keys.at(4)), u"2"_s);
        const QString count = u"ProgrammEndeForm ItemIndex=2 MengeNullSetzen SOAP_List.count=4"_s;
        const auto line = std::find_if(s.logLines.cbegin(), s.logLines.cend(),
                                       [&](const QString& l) { return l.startsWith(count); });
        QVERIFY2(line != s.logLines.cend(), qPrintable(s.lastLog()));
        // The logged list names the second line as touched, with its article and its former
        // quantity 2.
        QVERIFY(line->contains(u"Zeile 2: J Artikel=\""_s + m_article + u"\" Menge war 2 "_s));
    }

    // The memo is kept beside the log at the end; memo files of more than
    // seven days go.
    void memoFiles_data() {
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<bool>("kept");
        // Eight days is removed while seven and six are kept: only files older than seven days go.
        QTest::newRow("eight days") << 8 << false;
        QTest::newRow("seven days") << 7 << true;
        QTest::newRow("six days") << 6 << true;
    }
    void memoFiles() {
        QFETCH(int, daysBack);
        QFETCH(bool, kept);
        ClientRig s(m_server, false);
        QVERIFY(s.start());
        const QDir folder(s.dir.path());
        const QDateTime now = s.clock.now();
        // Named from the rig's clock in the memo's own pattern, so its age is judged from the
        // timestamp in the name; the foreign name lacks a timestamp and must survive.
        const QString old = u"QTXLOG_"_s + now.addDays(-daysBack).toString(u"yyyyMMddhhmmss"_s) + u".log"_s;
        const QString foreign = u"QTXLOG_alt.log"_s;
        for (const QString& name : {old, foreign}) {
            QFile f(folder.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Gives the memo a known line to look for.
        s.log.Log(1, u"eine Zeile für das Memo"_s, 0);
        // Destroying the client runs the end, which writes the memo and removes old memo files.
        s.client.reset();
        QCOMPARE(QFile::exists(folder.filePath(old)), kept);
        QVERIFY(QFile::exists(folder.filePath(foreign)));
        QFile memo(folder.filePath(u"QTXLOG_"_s + now.toString(u"yyyyMMddhhmmss"_s) + u".log"_s));
        QVERIFY(memo.open(QIODevice::ReadOnly));
        // The memo is read as bytes: ü appears as the single Latin-1 byte 0xFC and the line ends
        // in CR LF.
        QVERIFY(memo.readAll().contains("eine Zeile f\xfcr das Memo\r\n"));
        QCOMPARE(s.ending.destroyStatus(), int(Ending::Destroyed));
    }
};

QTEST_MAIN(TestProgrammende)
#include "tst_programmende.moc"
