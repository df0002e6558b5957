/*
 * Tests the draft order window's booking action against one server process, started once in
 * initTestCase and shared by every test. Each test first resets the customer's draft lines on that
 * server, because the server keeps what earlier tests left there. It then builds the marked lines,
 * either in the window through a ClientRig or beside it through a second login. Answers and typed
 * inputs for the booking's questions go into the rig's dialog queues before book() is called.
 * Afterwards the test reads order headers, order lines, draft lines, options, mails and report
 * files back to check the result. The history test calls Booking::appendHistory directly and needs
 * no server.
 */
#include "clientrig.h"
#include "link/requests/draftrequests.h"
#include "order/booking.h"
#include "order/ui/draftgridview.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// "&Bestellen F10" in the real main window against qtx-server: the marked
// lines become an order document, the rest stays in the draft order.
class TestBooking : public QObject {
    Q_OBJECT
private:
    SoapServerProcess m_server;

    // The static form takes the server explicitly and gives back the server's answer as text;
    // callers convert it, for example with toInt.
    static QString sql(const SoapServerProcess& server, const QString& statement,
                       const QStringList& binds = {}) {
        return ClientRig::serverSql(server, statement, binds);
    }
    QString sql(const QString& statement, const QStringList& binds = {}) const {
        return sql(m_server, statement, binds);
    }
    // Counts the customer's headers of type AB. The server keeps orders from earlier tests, so the
    // tests compare the count before and after booking rather than an absolute number.
    int orders(const QString& kdnr = u"10000"_s) const {
        return sql(u"SELECT COUNT(*) FROM VERKAUFSKOPF WHERE KUNDENNR = ? AND ART = 'AB'"_s, {kdnr}).toInt();
    }
    // The articles of the newest order of a customer, in line order.
    QStringList lastOrderArticles(const QString& kdnr = u"10000"_s) const {
        // The newest order is the header with the highest ROWID.
        const QString number = sql(u"SELECT NUMMER FROM VERKAUFSKOPF WHERE KUNDENNR = ? AND ART = 'AB' "
                                   "ORDER BY ROWID DESC LIMIT 1"_s,
                                   {kdnr});
        return sql(u"SELECT GROUP_CONCAT(NUMMER, '|') FROM (SELECT TRIM(NUMMER) AS NUMMER FROM VERKAUFSZEILE "
                   "WHERE BELEGNR = ? AND BELEGART = 'AB' ORDER BY CAST(LFD_NR AS INTEGER))"_s,
                   {number})
            .split(u'|', Qt::SkipEmptyParts);
    }
    // Keeps the order and any duplicates of the lines and drops only those with a blank article
    // number.
    static QStringList articlesOf(const TVerkaufskladdeArray& lines) {
        QStringList out;
        // The empty line at the end is a line of the draft order too.
        for (const TVerkaufskladde& l : lines) {
            if (!l.ARTIKELNR.trimmed().isEmpty())
                out << l.ARTIKELNR.trimmed();
        }
        return out;
    }
    // Marked lines put in beside the window, with their references.
    bool markedLines(const QStringList& articles, const QStringList& references = {}) const {
        // Lines inserted through a second login are already on the server when the window opens
        // them.
        SecondLogin other(m_server);
        if (!other.login())
            return false;
        // A missing reference gives references.value(i) an empty string, so the default list
        // leaves REFERENZ empty. The loop stops at the first failure; lines already inserted stay
        // in place.
        for (qsizetype i = 0; i < articles.size(); ++i) {
            const QString key = other.insertLine(articles.at(i), u"1"_s);
            if (key.isEmpty())
                return false;
            bool ok = false;
            ClientRig::serverSql(
                m_server, u"UPDATE VERKAUFSKLADDE SET BESTELLEN = '1', REFERENZ = ? WHERE VKKL_ID = ?"_s,
                {references.value(i), key}, &ok);
            if (!ok)
                return false;
        }
        return true;
    }
    // Articles the customer's branch Hannover has 25 of each.
    static QStringList plentiful() { return {u"FT4103456057"_s, u"BL1113300583"_s, u"KS3114557331"_s}; }
    // The tests read results as soon as this returns, so every answer and input that the booking's
    // questions need is queued before the call.
    static void book(ClientRig& s) { s.child<QAction>(u"miVKKLBestellen"_s)->trigger(); }
    // Puts the cursor in the Bestellen column of the row and types J or N. It then waits until the
    // displayed JA matches the wanted state, and returns false if the wait times out.
    static bool markRow(ClientRig& s, int row, bool ja) {
        DraftGridView* view = s.grid();
        view->setFocus();
        view->setCurrentCell(view->grid().column(u"Bestellen"_s), row);
        QTest::keyClick(view, ja ? Qt::Key_J : Qt::Key_N);
        return QTest::qWaitFor([&] { return (s.shown(u"Bestellen"_s, row) == u"JA"_s) == ja; });
    }
    static QStringList reports(const ClientRig& s) {
        QStringList out;
        // Searches the rig's directory and its subdirectories for error report files; an empty
        // list means no booking wrote a report.
        QDirIterator it(s.dir.path(), {u"FEHLER_BUCHUNG_*.txt"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        // The booking's usage event is to reach the server.
        QVERIFY(ClientRig::statisticsOn(m_server));
    }

    // Three articles entered, two of them marked, F10 and "Ja": an order
    // with exactly those two, the third stays in the draft order.
    void twoOfThree_data() {
        // Each row runs the same test with one of the two transports, where false is TCP.
        QTest::addColumn<bool>("soap");
        QTest::newRow("TCP") << false;
        QTest::newRow("SOAP") << true;
    }
    void twoOfThree() {
        QFETCH(bool, soap);
        // Without this, lines left by earlier tests would be booked too.
        QVERIFY(ClientRig::clearDraft(m_server));
        ClientRig s(m_server, soap);
        // Setting this to 1 makes the confirmation window appear; the other tests set it to 0.
        s.writeIni(u"Bestellung"_s, u"Auftragdrucken"_s, u"1"_s);
        QVERIFY2(s.openShop(), qPrintable(s.lastLog()));
        const QStringList articles = plentiful();
        // Rows start at 1, so row r gets articles[r - 1].
        for (int row = 1; row <= 3; ++row) {
            QVERIFY2(s.enterArticle(row, articles.at(row - 1)), qPrintable(s.lastLog()));
            QVERIFY(s.typeIntoCell(u"Menge"_s, row, u"1"_s));
            // A line is marked JA once it has a quantity, so all three rows start out marked.
            QTRY_COMPARE(s.shown(u"Bestellen"_s, row), u"JA"_s);
        }
        // Unmarking row 2 leaves articles 0 and 2 to be booked.
        QVERIFY(markRow(s, 2, false));
        const int before = orders();
        // Clearing the list first means the boxes checked below come from this booking only.
        s.dialogs.shown.clear();
        // This becomes the answer to the reference question and must reach the order header.
        s.dialogs.inputs.enqueue(u"WERKSTATT 7"_s);
        // The confirmation window, modal: what it shows, then "Schließen".
        QStringList confirmed;
        QString caption;
        // The callback copies the title and grid of DruckForm while the window is open; BtEnde
        // then closes it.
        WindowWatch look(s, u"DruckForm"_s, u"BtEnde"_s, [&](QDialog& window) {
            caption = window.windowTitle();
            const QAbstractItemModel* model = window.findChild<QTableView*>(u"DruckGrid"_s)->model();
            for (int r = 0; r < model->rowCount(); ++r) {
                QStringList cells;
                // The first four columns hold position, quantity, unit and article.
                for (int c = 0; c < 4; ++c)
                    cells << model->index(r, c).data().toString().trimmed();
                confirmed << cells.join(u'|');
            }
        });
        book(s);
        // An empty list means the confirmation window never opened, so the failure prints the
        // boxes that did appear.
        QVERIFY2(!confirmed.isEmpty(), qPrintable(s.boxes()));
        QVERIFY2(caption.startsWith(u"Bestellung eingegangen. Programmversion="_s), qPrintable(caption));
        // Both ordered lines in the main section, position, quantity, unit, article.
        QCOMPARE(confirmed.filter(articles.at(0)).size(), 1);
        QCOMPARE(confirmed.filter(articles.at(2)).size(), 1);
        QCOMPARE(confirmed.filter(articles.at(1)).size(), 0);
        // The first row has position 1 and quantity 1.
        QVERIFY2(confirmed.first().startsWith(u"1|1|"_s), qPrintable(confirmed.join(u'\n')));

        QCOMPARE(orders(), before + 1);
        QCOMPARE(lastOrderArticles(), (QStringList{articles.at(0), articles.at(2)}));
        QCOMPARE(sql(u"SELECT IHRE_REFERENZ FROM VERKAUFSKOPF WHERE KUNDENNR = '10000' ORDER BY ROWID DESC "
                     "LIMIT 1"_s)
                     .trimmed(),
                 u"WERKSTATT 7"_s);
        // Only the unmarked article remains on the server. It moves up to row 1, and the last row
        // is the empty line.
        QCOMPARE(articlesOf(s.serverLines()), QStringList{articles.at(1)});
        QCOMPARE(s.shown(u"Artikelnummer"_s, 1), articles.at(1));
        QVERIFY(s.shown(u"Artikelnummer"_s, s.rows() - 1).isEmpty());
        // The question named the count and the reference; the history has the booking.
        QVERIFY2(s.boxes().contains(u"Wollen Sie die ausgewählten Zeilen (2 Positionen) bestellen ? "
                                    "Referenz=WERKSTATT 7"_s),
                 qPrintable(s.boxes()));
        QVERIFY(
            sql(u"SELECT BESE_VALUE FROM BENUTZER_OPTION WHERE KDNR = '10000' AND BENU_LOGIN = 'DEMO' AND "
                "BESE_KEY = 'LETZTE_BUCHUNG'"_s)
                .contains(u" 2 Zeilen gebucht am "_s));
        // No line was refused, so no error report may exist.
        QVERIFY(reports(s).isEmpty());
        // The usage event of the booking went to the server with it.
        QVERIFY2(
            sql(u"SELECT COUNT(*) FROM STATISTIK WHERE KDNR = '10000' AND WERTE LIKE '%Buchung 2 Zeilen%'"_s)
                    .toInt() >= 1,
            qPrintable(s.logLines.filter(u"Statisti"_s).join(u'\n')));
    }

    // The server keeps a line the customer's credit does not cover: the
    // rest is booked, the customer learns how much, the wholesaler gets the
    // report by mail, and the kept row shows why.
    void refusedLine_data() {
        QTest::addColumn<bool>("soap");
        QTest::newRow("TCP") << false;
        QTest::newRow("SOAP") << true;
    }
    void refusedLine() {
        QFETCH(bool, soap);
        // Removes customer 10006's lines directly, so that only the two lines entered below are
        // booked.
        sql(u"DELETE FROM VERKAUFSKLADDE WHERE KUNDENNR = '10006'"_s);
        ClientRig s(m_server, soap);
        // With 0, no confirmation window opens and nothing has to close it.
        s.writeIni(u"Bestellung"_s, u"Auftragdrucken"_s, u"0"_s);
        QVERIFY(s.start());
        QVERIFY(s.login(u"10006"_s, u"KREDIT"_s, u"kredit"_s));
        QVERIFY(s.showWindow());
        const QStringList articles = plentiful().mid(0, 2);
        for (int row = 1; row <= 2; ++row) {
            QVERIFY2(s.enterArticle(row, articles.at(row - 1)), qPrintable(s.boxes() + u'\n' + s.lastLog()));
            QVERIFY(s.typeIntoCell(u"Menge"_s, row, u"1"_s));
            QTRY_COMPARE(s.shown(u"Bestellen"_s, row), u"JA"_s);
        }
        // The credit covers the first line only.
        const double first = QString(s.serverLine(1).NETTOBETRAG).replace(u',', u'.').toDouble();
        QVERIFY(first > 0);
        // The limit is set just above the first line's net amount, so it covers that line and not
        // both. For example, 12.5 is written as "12,501".
        sql(u"UPDATE DEBITOR SET KREDITMAX = ? WHERE NUMMER = '10006'"_s,
            {QString::number(first + 0.001, 'f', 3).replace(u'.', u',')});
        const int before = orders(u"10006"_s);
        // The mail count before booking, so that exactly one new mail can be checked.
        const QString mails = sql(u"SELECT COUNT(*) FROM MAIL WHERE ART = '200'"_s);
        // This reference appears again in the mail subject checked below.
        s.dialogs.inputs.enqueue(u"KREDIT-1"_s);
        s.dialogs.shown.clear();
        book(s);

        QCOMPARE(orders(u"10006"_s), before + 1);
        QCOMPARE(lastOrderArticles(u"10006"_s), QStringList{articles.at(0)});
        QVERIFY2(s.boxes().contains(
                     u"Ihr Auftrag konnte nicht vollständig durchgeführt werden.\r\n1 Zeilen wurden "
                     "in Auftrag gegeben."_s),
                 qPrintable(s.boxes()));
        // The kept line, unmarked, with the server's reason in its row.
        TVerkaufskladdeArray kept = s.serverLines();
        // Drops the empty line so that first() is the kept article.
        kept.removeIf([](const TVerkaufskladde& l) { return l.ARTIKELNR.trimmed().isEmpty(); });
        QCOMPARE(articlesOf(kept), QStringList{articles.at(1)});
        // The server unmarks the line it kept, and the grid no longer shows JA for it.
        QCOMPARE(kept.first().BESTELLEN.trimmed(), u"0"_s);
        QVERIFY(s.shown(u"Bestellen"_s, 1) != u"JA"_s);
        QVERIFY2(s.grid()->grid().value(u"ErrorMessage"_s, 1).contains(u"hat Auftragssperre"_s),
                 qPrintable(s.grid()->grid().value(u"ErrorMessage"_s, 1)));
        // The report with the sums of the kept line, and its mail.
        const QStringList files = reports(s);
        QCOMPARE(files.size(), 1);
        QFile file(files.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString report = QString::fromUtf8(file.readAll());
        const double keptNet = QString(kept.first().NETTOBETRAG).replace(u',', u'.').toDouble();
        // The number must match the report's format exactly, padded to width 8; for example, 12.5
        // is written as "   12.50".
        QVERIFY2(report.contains(QString::asprintf("GesamtNetto =%8.2f", keptNet)), qPrintable(report));
        QVERIFY(report.contains(u"GesamtBrutto="_s));
        QVERIFY(report.contains(articles.at(1)));
        // The kept line's row carries the server's reason in the report and the mail.
        QVERIFY2(report.contains(u"hat Auftragssperre"_s), qPrintable(report));
        QVERIFY(sql(u"SELECT TEXT FROM MAIL WHERE ART = '200' ORDER BY MAIL_ID DESC LIMIT 1"_s)
                    .contains(u"hat Auftragssperre"_s));
        QCOMPARE(sql(u"SELECT COUNT(*) FROM MAIL WHERE ART = '200'"_s).toInt(), mails.toInt() + 1);
        const QString subject =
            sql(u"SELECT BETREFF FROM MAIL WHERE ART = '200' ORDER BY MAIL_ID DESC LIMIT 1"_s);
        QVERIFY2(subject.startsWith(u"Fehler Buchung KREDIT-1 Kd. 10006"_s), qPrintable(subject));
        QCOMPARE(sql(u"SELECT EMPFAENGER FROM MAIL WHERE ART = '200' ORDER BY MAIL_ID DESC LIMIT 1"_s),
                 u"QTX_ERROR"_s);
        // Sets the credit limit of customer 10006 to a fixed value after the test.
        sql(u"UPDATE DEBITOR SET KREDITMAX = '60,00' WHERE NUMMER = '10006'"_s);
    }

    // A simulation books nothing and writes no history; with deletion the
    // marked lines are gone afterwards, without it they stay.
    void simulation_data() {
        QTest::addColumn<bool>("loeschen");
        QTest::newRow("Buchung_Loeschen ON") << true;
        QTest::newRow("Buchung_Loeschen OFF") << false;
    }
    void simulation() {
        QFETCH(bool, loeschen);
        QVERIFY(ClientRig::clearDraft(m_server));
        // Both lines carry the same reference, so the booking does not ask for one.
        QVERIFY(markedLines({u"ZK9115080976"_s, u"KS3114557331"_s}, {u"SIM"_s, u"SIM"_s}));
        // Old history entries are removed, so the count below shows whether the simulation wrote
        // any.
        sql(u"DELETE FROM BENUTZER_OPTION WHERE BESE_KEY = 'LETZTE_BUCHUNG'"_s);
        ClientRig s(m_server, false);
        s.writeIni(u"Bestellung"_s, u"Auftragdrucken"_s, u"0"_s);
        s.writeIni(u"RUNTIME"_s, u"Buchung_Simulieren"_s, u"ON"_s);
        s.writeIni(u"RUNTIME"_s, u"Buchung_Loeschen"_s, loeschen ? u"ON"_s : u"OFF"_s);
        QVERIFY(s.openShop());
        const int before = orders();
        book(s);
        // A simulation adds no order header.
        QCOMPARE(orders(), before);
        QVERIFY2(s.boxes().contains(u"Auftrag wird simuliert."_s), qPrintable(s.boxes()));
        // With deletion on, the marked lines are gone; with it off, both remain.
        QCOMPARE(articlesOf(s.serverLines()).size(), loeschen ? 0 : 2);
        QCOMPARE(sql(u"SELECT COUNT(*) FROM BENUTZER_OPTION WHERE BESE_KEY = 'LETZTE_BUCHUNG'"_s), u"0"_s);
    }

    // The reference: one reference among the rows is taken without asking,
    // two different ones ask; a cancelled question books nothing.
    void reference_data() {
        // Each row holds the references of the two marked lines, the inputs queued for the
        // question, whether the question is asked, and the reference expected on the order.
        QTest::addColumn<QStringList>("references");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("expected"); // empty: nothing booked
        QTest::newRow("one reference, one without")
            << QStringList{u"ABC"_s, u""_s} << QStringList{} << false << u"ABC"_s;
        QTest::newRow("two references: asked")
            << QStringList{u"ABC"_s, u"XYZ"_s} << QStringList{u"NEU"_s} << true << u"NEU"_s;
        // A 24-character input is stored cut to its first 20 characters.
        QTest::newRow("none: asked, cut to 20 characters")
            << QStringList{u""_s, u""_s} << QStringList{u"123456789012345678901234"_s} << true
            << u"12345678901234567890"_s;
        // No input is queued, so the asked question ends cancelled.
        QTest::newRow("asked and cancelled")
            << QStringList{u"A"_s, u"B"_s} << QStringList{} << true << QString();
    }
    void reference() {
        QFETCH(QStringList, references);
        QFETCH(QStringList, typed);
        QFETCH(bool, asked);
        QFETCH(QString, expected);
        QVERIFY(ClientRig::clearDraft(m_server));
        QVERIFY(markedLines({u"ZK9115080976"_s, u"KS3114557331"_s}, references));
        ClientRig s(m_server, false);
        s.writeIni(u"Bestellung"_s, u"Auftragdrucken"_s, u"0"_s);
        QVERIFY(s.openShop());
        for (const QString& t : typed)
            s.dialogs.inputs.enqueue(t);
        const int before = orders();
        book(s);
        // The reference question is recognised by its window title among the dialogs shown.
        const bool question =
            std::any_of(s.dialogs.shown.cbegin(), s.dialogs.shown.cend(),
                        [](const auto& b) { return b.title == u"Bestellnummer/Ihre Referenz"_s; });
        QCOMPARE(question, asked);
        // Nothing was booked, so no new order exists and both lines remain on the server.
        if (expected.isEmpty()) {
            QCOMPARE(orders(), before);
            QCOMPARE(articlesOf(s.serverLines()).size(), 2);
            return;
        }
        QCOMPARE(orders(), before + 1);
        QCOMPARE(sql(u"SELECT IHRE_REFERENZ FROM VERKAUFSKOPF WHERE KUNDENNR = '10000' ORDER BY ROWID DESC "
                     "LIMIT 1"_s)
                     .trimmed(),
                 expected);
        // After a successful booking, no line with an article is left in the draft order.
        QVERIFY(articlesOf(s.serverLines()).isEmpty());
    }

    // A line served from the customer's own warehouse is confirmed but not
    // booked: it leaves the draft order, the order holds the other line.
    void ownWarehouseLine() {
        QVERIFY(ClientRig::clearDraft(m_server));
        ClientRig s(m_server, false);
        s.writeIni(u"Bestellung"_s, u"Auftragdrucken"_s, u"0"_s);
        QVERIFY(s.openShop());
        QVERIFY(s.enterArticle(1, u"EL 77"_s));
        QVERIFY(s.typeIntoCell(u"Menge"_s, 1, u"2"_s));
        QTRY_COMPARE(s.shown(u"Bestellen"_s, 1), u"JA"_s);
        // Checks that the line is the own-warehouse case before booking.
        QCOMPARE(s.grid()->grid().value(u"ExterneFiliale"_s, 1), u"[4]L77"_s);
        QVERIFY(s.enterArticle(2, u"FT4103456057"_s));
        QVERIFY(s.typeIntoCell(u"Menge"_s, 2, u"1"_s));
        QTRY_COMPARE(s.shown(u"Bestellen"_s, 2), u"JA"_s);
        // The line's reference input; the second line, FT4103456057, is the one that goes into the
        // order.
        s.dialogs.inputs.enqueue(u"EIGENLAGER"_s);
        const int before = orders();
        book(s);
        QCOMPARE(orders(), before + 1);
        // The own-warehouse line is not part of the order, yet it has left the draft order too.
        QCOMPARE(lastOrderArticles(), QStringList{u"FT4103456057"_s});
        QVERIFY2(articlesOf(s.serverLines()).isEmpty(), qPrintable(articlesOf(s.serverLines()).join(u',')));
        // The log must report the own-warehouse line deleted exactly once before booking.
        QVERIFY(s.logLines.filter(u"vor Buchung DebitorLagerbestand 1 Zeilen gelöscht. Error=0"_s).size() ==
                1);
    }

    // A marked night-express line whose deadline at "F15" has passed: the
    // question first; "Nein" books nothing, "Ja" books.
    void nightExpressDeadline_data() {
        QTest::addColumn<bool>("go");
        QTest::newRow("Nein") << false;
        QTest::newRow("Ja") << true;
    }
    void nightExpressDeadline() {
        QFETCH(bool, go);
        QVERIFY(ClientRig::clearDraft(m_server));
        QVERIFY(markedLines({u"ZK9115080976"_s}, {u"NEX"_s}));
        // Changes the delivery code of customer 10000's lines, which here is the one marked line.
        sql(u"UPDATE VERKAUFSKLADDE SET LIEFERUNGSCODE = '97' WHERE KUNDENNR = '10000'"_s);
        // The branch's deadline is saved, set to 00:00 so that it has passed, and restored right
        // after booking, before the checks that could end the test.
        const QString deadline = sql(u"SELECT ENDEZEIT FROM BESTELLZEIT WHERE FILIALE = 'F15' AND "
                                     "LIEFERUNGSART = 'N'"_s);
        sql(u"UPDATE BESTELLZEIT SET ENDEZEIT = '00:00' WHERE FILIALE = 'F15' AND LIEFERUNGSART = 'N'"_s);
        ClientRig s(m_server, false);
        s.writeIni(u"Bestellung"_s, u"Auftragdrucken"_s, u"0"_s);
        QVERIFY(s.openShop());
        // The answer is given to the night-express notice, which is the first dialog shown.
        s.dialogs.answers.enqueue(go ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        const int before = orders();
        book(s);
        sql(u"UPDATE BESTELLZEIT SET ENDEZEIT = ? WHERE FILIALE = 'F15' AND LIEFERUNGSART = 'N'"_s,
            {deadline});
        QVERIFY(!s.dialogs.shown.isEmpty());
        QCOMPARE(s.dialogs.shown.first().title, u"Hinweis Nachtexpress"_s);
        QVERIFY(s.dialogs.shown.first().text.startsWith(
            u"Es gibt Positionen bei denen Nachtexpress heute nicht mehr durchgeführt werden kann."_s));
        QCOMPARE(orders(), before + (go ? 1 : 0));
        QCOMPARE(articlesOf(s.serverLines()).size(), go ? 0 : 1);
    }

    // After the booking the rows are corrected: a "Diverse Artikel" message
    // goes, and with a fixed delivery address a line on an address the
    // customer does not have moves to the first one it has.
    void correctionsAfterBooking() {
        QVERIFY(ClientRig::clearDraft(m_server));
        QVERIFY(
            markedLines({u"ZK9115080976"_s, u"KS3114557331"_s, u"FT4103456057"_s}, {u"K"_s, u"K"_s, u"K"_s}));
        // Looks up a line's key by its article; each article occurs once in this draft order.
        const auto key = [&](const QString& artikel) {
            return sql(u"SELECT VKKL_ID FROM VERKAUFSKLADDE WHERE KUNDENNR = '10000' AND ARTIKELNR = ?"_s,
                       {artikel});
        };
        const QString diverse = key(u"KS3114557331"_s);
        const QString elsewhere = key(u"FT4103456057"_s);
        // Unmarked with a "Diverse Artikel" message, which must be gone from the row after
        // booking.
        sql(u"UPDATE VERKAUFSKLADDE SET BESTELLEN = '0', FEHLERTEXT = 'Diverse Artikel: bitte anrufen' "
            "WHERE VKKL_ID = ?"_s,
            {diverse});
        // Unmarked with delivery address 9; after booking it must be on address 2.
        sql(u"UPDATE VERKAUFSKLADDE SET BESTELLEN = '0', LIEFERADR = '9' WHERE VKKL_ID = ?"_s, {elsewhere});
        // The option is set only while the window opens and is cleared whether or not opening
        // succeeded, so it does not remain on the server for later tests.
        QVERIFY(ClientRig::setOption(m_server, u"FESTE_LIEFERADRESSEN"_s, u"2"_s));
        ClientRig s(m_server, false);
        s.writeIni(u"Bestellung"_s, u"Auftragdrucken"_s, u"0"_s);
        const bool opened = s.openShop();
        ClientRig::clearOption(m_server, u"FESTE_LIEFERADRESSEN"_s);
        QVERIFY(opened);
        book(s);
        // Only the two unmarked lines remain, in their original order.
        QCOMPARE(articlesOf(s.serverLines()), (QStringList{u"KS3114557331"_s, u"FT4103456057"_s}));
        QVERIFY2(!s.logLines.filter(u" Error war: Diverse Artikel: bitte anrufen"_s).isEmpty(),
                 qPrintable(s.lastLog()));
        const StringGrid& g = s.grid()->grid();
        // Finds the "Diverse Artikel" line's row by its key and expects its message cleared.
        for (int row = 1; row < g.rowCount(); ++row) {
            if (g.value(u"VKKL_ID"_s, row) == diverse)
                QCOMPARE(g.value(u"ErrorMessage"_s, row), QString());
        }
        QCOMPARE(sql(u"SELECT LIEFERADR FROM VERKAUFSKLADDE WHERE VKKL_ID = ?"_s, {elsewhere}).trimmed(),
                 u"2"_s);
    }

    // Nothing marked: the message, and nothing asked or booked.
    void nothingMarked() {
        QVERIFY(ClientRig::clearDraft(m_server));
        ClientRig s(m_server, true);
        QVERIFY(s.openShop());
        const int before = orders();
        book(s);
        QCOMPARE(orders(), before);
        // The exact text, and no other box.
        QCOMPARE(s.boxes(), u"Es ist keine Zeile zur Bestellung markiert! "_s);
    }

    // "Nein" on the question books nothing and keeps the lines marked.
    void declined() {
        QVERIFY(ClientRig::clearDraft(m_server));
        QVERIFY(markedLines({u"ZK9115080976"_s}, {u"X"_s}));
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        // "No" to the booking question.
        s.dialogs.answers.enqueue(Dialogs::Answer::No);
        const int before = orders();
        book(s);
        QCOMPARE(orders(), before);
        // The line stays marked both on the server and in the grid.
        QCOMPARE(s.serverLines().value(0).BESTELLEN.trimmed(), u"1"_s);
        QCOMPARE(s.shown(u"Bestellen"_s, 1), u"JA"_s);
    }

    // The history keeps its newest 2000 characters or so: before an entry
    // is appended, a longer history loses its oldest entry.
    void history_data() {
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("expected");
        // Each entry ends with ';', which marks where the oldest entry stops.
        const QString entry = u" 3 Zeilen gebucht am 10.12.2026 09:00:00;"_s;
        QTest::newRow("empty") << QString() << entry;
        const QString oldest = u" 1 Zeilen gebucht am 01.01.2026 08:00:00;"_s;
        QString rest;
        // The oldest entry has 41 characters and so does each repeated one. The loop stops at 51
        // repeats, 2091 characters, because 41 + 2091 = 2132 > 2100. That history exceeds 2000, so
        // only the oldest 41 go.
        while (oldest.size() + rest.size() <= 2100)
            rest += u" 2 Zeilen gebucht am 02.01.2026 08:00:00;"_s;
        QTest::newRow("over 2000: the oldest goes") << oldest + rest << rest + entry;
        // Exactly 2000 characters is not over the limit, so nothing is cut.
        const QString exactly = QString(2000, u'x');
        QTest::newRow("2000 exactly stays") << exactly << exactly + entry;
        // Without a ';' there is no oldest entry to cut, so the whole history goes.
        QTest::newRow("over 2000 without separator: all goes") << QString(2100, u'x') << entry;
    }
    void history() {
        QFETCH(QString, history);
        QFETCH(QString, expected);
        // Needs no server or window, only the static function.
        QCOMPARE(Booking::appendHistory(history, u" 3 Zeilen gebucht am 10.12.2026 09:00:00;"_s), expected);
    }
};

QTEST_MAIN(TestBooking)
#include "tst_booking.moc"
