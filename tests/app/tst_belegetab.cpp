/*
 * Drives the Belege tab of a full client, built by ClientRig against a SoapServerProcess started
 * once per run, and checks the browser's grids, labels, boxes and what lands in the server's
 * tables. Each test builds its own ClientRig and calls open() to start, log in, show the window
 * and switch to the Belege page. It then searches with searchYear(), selects heads with
 * clickHead() and reads results through a Tab that bundles the rig with its DocumentBrowser and
 * BelegePage. init() empties the draft order and cleanup() resets the server options that gateOff
 * and addressFilter change, so later tests start from the same state. Data-driven tests repeat
 * over both transports through the bool soap column passed to ClientRig.
 */
#include "app/startup.h"
#include "app/ui/belegetab.h"
#include "clientrig.h"
#include "documents/documentbrowser.h"
#include "documents/documentkinds.h"
#include "documents/ui/belegepage.h"
#include "documents/ui/belegversendenform.h"
#include "recordingservices.h"
#include "session/lokalini.h"

#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>

using namespace Qt::StringLiterals;

// The "Belege" tab of the real main window against qtx-server: searches of
// every kind, the lines of a head, the gates and filters of the options,
// sorting, printing, the CSV export and the document request.
class TestBelegeTab : public QObject {
    Q_OBJECT
private:
    // One server process for the whole run, started in initTestCase; every ClientRig connects to
    // it, and the static ClientRig helpers take it to query and configure the server between
    // tests.
    SoapServerProcess m_server;

    // Holds references only: the browser and page belong to the rig's client, so a Tab must not be
    // used once the rig or its client is gone, as iniSettings shows by using t before resetting
    // the client.
    struct Tab {
        ClientRig& rig;
        DocumentBrowser& browser;
        BelegePage& page;
    };

    // Returns false at the first failing step, with a warning that carries the shown boxes and
    // recent log, so a failed QVERIFY(open(s)) names the step. Recorded dialogs are cleared after
    // the window shows, so later checks of s.dialogs.shown and s.boxes() see only what the tab
    // produced.
    static bool open(ClientRig& s, const QString& kdnr = u"10000"_s, const QString& user = u"DEMO"_s,
                     const QString& password = u"demo"_s) {
        if (!s.start()) {
            qWarning("start failed");
            return false;
        }
        if (!s.login(kdnr, user, password)) {
            qWarning("login failed: %s", qPrintable(s.boxes() + s.lastLog(10)));
            return false;
        }
        if (!s.showWindow())
            return false;
        s.dialogs.shown.clear();
        auto* pages = s.child<QTabWidget>(u"PageControl"_s);
        pages->setCurrentWidget(&s.client->belege()->belegePage());
        // Success is judged by the current page's object name, not by pointer; a mismatch is only
        // logged here, and the return repeats the check so the caller sees it.
        if (pages->currentWidget()->objectName() != u"tsBelege")
            qWarning("page %s: %s", qPrintable(pages->currentWidget()->objectName()),
                     qPrintable(s.boxes() + s.lastLog(10)));
        return pages->currentWidget()->objectName() == u"tsBelege";
    }

    // Built fresh from the client on each call; heads() and lines() reached through it are the
    // live grids, so reading them after a later search sees the new results.
    static Tab tab(ClientRig& s) {
        return {s, s.client->belege()->browser(), s.client->belege()->belegePage()};
    }

    // A search over the last year by a click on the kind's label.
    static void searchYear(ClientRig& s, const QString& label, int days = 365) {
        // The range ends today and starts days back, 365 by default and 90 in addressFilter; both
        // dates are set before the click so the search uses them, and label is the object name of
        // the kind's button, such as L_Rechnungen.
        s.child<QDateEdit>(u"vonDatum"_s)->setDate(QDate::currentDate().addDays(-days));
        s.child<QDateEdit>(u"bisDatum"_s)->setDate(QDate::currentDate());
        s.child<QPushButton>(label)->click();
    }

    // Row 0 of a StringGrid holds the headers, which is why the tests require rowCount() > 1 for a
    // non-empty result, so data is read from row 1 on.
    static QStringList column(const StringGrid& grid, const QString& header) {
        QStringList cells;
        const int c = grid.column(header);
        for (int r = 1; r < grid.rowCount(); ++r)
            cells << grid.cell(c, r);
        return cells;
    }

    // row counts the grid's header row, so grid row 1 is model row 0. The click goes to the first
    // visible column because a hidden column has no width to click into; the loop expects at least
    // one visible column.
    static void clickHead(ClientRig& s, int row) {
        QTableView* view = s.child<QTableView>(u"sgBelege"_s);
        int visible = 0;
        while (view->isColumnHidden(visible))
            ++visible;
        const QRect r = view->visualRect(view->model()->index(row - 1, visible));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }

    // With -layout and "-" as output the text comes back on stdout, pages separated by form feeds
    // that printToPdf splits on; it waits up to 30 s and returns empty if the tool cannot run.
    static QString pdfText(const QString& file) {
        QProcess p;
        p.start(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private Q_SLOTS:
    // A start failure aborts the whole run with the server's error text.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    // Leaving the Shop tab compares the draft order with the server's.
    void init() { QVERIFY(ClientRig::clearDraft(m_server)); }
    // Runs after every test, passed or failed, and puts both Belege gates back to ON and drops the
    // delivery-address filter on the shared server.
    void cleanup() {
        ClientRig::setOption(m_server, u"_M_BELEGE_BESTELLUNG_ZEIGEN"_s, u"ON"_s);
        ClientRig::setOption(m_server, u"_M_BELEGE_BESTELLUNGPREISE_ZEIGEN"_s, u"ON"_s);
        ClientRig::clearOption(m_server, u"BELEG_LIEFERADRESSE_FILTER"_s);
    }

    // Every head kind by date range, and a click on a head that shows its lines.
    void headsAndLines_data() {
        QTest::addColumn<bool>("soap");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("lineColumn");
        // Each kind gets a TCP row and a SOAP row; kind is what currentKind() must report after
        // that label's search, and lineColumn the header the lines grid must show, Artikel for
        // offers instead of Artikelnummer.
        for (const bool soap : {false, true}) {
            const char* t = soap ? "SOAP" : "TCP";
            QTest::addRow("%s: orders", t) << soap << u"L_Bestellungen"_s << 0 << u"Artikelnummer"_s;
            QTest::addRow("%s: delivery notes", t) << soap << u"L_Lieferscheine"_s << 2 << u"Artikelnummer"_s;
            QTest::addRow("%s: invoices", t) << soap << u"L_Rechnungen"_s << 4 << u"Artikelnummer"_s;
            QTest::addRow("%s: credit notes", t) << soap << u"L_Gutschriften"_s << 6 << u"Artikelnummer"_s;
            QTest::addRow("%s: offers", t) << soap << u"L_Angebote"_s << 10 << u"Artikel"_s;
        }
    }
    void headsAndLines() {
        QFETCH(bool, soap);
        QFETCH(QString, label);
        QFETCH(int, kind);
        QFETCH(QString, lineColumn);
        ClientRig s(m_server, soap);
        QVERIFY(open(s));
        Tab t = tab(s);
        // No box may appear; the boxes and last 15 log lines become the failure message so an
        // unexpected error is visible.
        searchYear(s, label);
        QVERIFY2(s.dialogs.shown.isEmpty(), qPrintable(s.boxes() + s.lastLog(15)));
        QCOMPARE(t.browser.currentKind(), kind);
        QVERIFY(t.browser.heads().rowCount() > 1);
        QVERIFY(s.child<QTableView>(u"sgBelege"_s)->isVisible());
        QCOMPARE(s.child<QLabel>(u"PanBelegArt"_s)->text(),
                 u"Aktuelle Belegart: "_s + DocumentKind::info(kind).label);
        // Every head is the customer's.
        if (kind != 10) {
            // The column is looked up once by header; 10000 is the customer number open() logs in
            // with by default.
            const int kdnr = t.browser.heads().column(u"KUNDENNR"_s);
            for (int r = 1; r < t.browser.heads().rowCount(); ++r)
                QCOMPARE(t.browser.heads().cell(kdnr, r), u"10000"_s);
        }
        clickHead(s, 1);
        QVERIFY2(s.dialogs.shown.isEmpty(), qPrintable(s.boxes()));
        QTableView* lines = s.child<QTableView>(u"sgBelegZeilen"_s);
        QVERIFY(lines->isVisible());
        QVERIFY(t.browser.lines().rowCount() > 1);
        const int c = t.browser.lines().column(lineColumn);
        QVERIFY(c >= 0);
        // c comes from the lines grid and is used directly as a view column, so the check needs
        // grid and view to share column indices.
        QVERIFY(!lines->isColumnHidden(c));
        QVERIFY(!t.browser.lines().cell(c, 1).isEmpty());
        // Both buttons need a loaded head; csvExport and documentRequest press them after the same
        // search and click.
        QVERIFY(s.child<QPushButton>(u"BtSaveCSV"_s)->isEnabled());
        QVERIFY(s.child<QPushButton>(u"BtBelegAnfordern"_s)->isEnabled());
        // The number of the head went into edBelegnr.
        QVERIFY(!s.child<QLineEdit>(u"edBelegnr"_s)->text().isEmpty());
    }

    // Booking lines of a date range (kind 13) fill the lines grid directly.
    void bookingLines_data() {
        QTest::addColumn<bool>("soap");
        QTest::addColumn<bool>("credits");
        QTest::newRow("TCP: invoice lines") << false << false;
        QTest::newRow("SOAP: invoice lines") << true << false;
        QTest::newRow("TCP: credit-note lines") << false << true;
    }
    void bookingLines() {
        QFETCH(bool, soap);
        QFETCH(bool, credits);
        ClientRig s(m_server, soap);
        QVERIFY(open(s));
        Tab t = tab(s);
        // Radios are matched by visible text; if none matches, none is checked and the kind
        // comparison below fails.
        const auto radios = s.form->findChildren<QRadioButton*>();
        for (QRadioButton* r : radios)
            if (r->text() == (credits ? u"Gutschriften"_s : u"Rechnungen"_s))
                r->setChecked(true);
        searchYear(s, u"L_Buchungen"_s);
        QVERIFY2(s.dialogs.shown.isEmpty(), qPrintable(s.boxes()));
        // Booking lines skip the heads grid: the heads view stays hidden and the lines view is
        // shown. Column 0 holds the type code and header 1 the matching number column, RG_NR for
        // invoices and GU_NR for credit notes.
        QCOMPARE(t.browser.currentKind(), credits ? 15 : 13);
        QVERIFY(!s.child<QTableView>(u"sgBelege"_s)->isVisible());
        QVERIFY(s.child<QTableView>(u"sgBelegZeilen"_s)->isVisible());
        QVERIFY(t.browser.lines().rowCount() > 1);
        QCOMPARE(t.browser.lines().cell(0, 1), credits ? u"GU"_s : u"RE"_s);
        QCOMPARE(t.browser.lines().header(1), credits ? u"GU_NR"_s : u"RG_NR"_s);
    }

    // The hover preview of a selected invoice head, in a fixed-width font.
    void preview() {
        ClientRig s(m_server, false);
        QVERIFY(open(s));
        Tab t = tab(s);
        searchYear(s, u"L_Rechnungen"_s);
        // edBelegnr takes the number of the clicked head, as headsAndLines checks, and the preview
        // must repeat it.
        clickHead(s, 2);
        const QString number = s.child<QLineEdit>(u"edBelegnr"_s)->text();
        const QString text = t.page.previewText();
        // The preview is fixed-layout text: the title right-justified to 55 characters, the number
        // row a 22-character label followed by the number right-justified in 21, so other padding
        // fails the check.
        QVERIFY2(text.startsWith(u"R E C H N U N G"_s.rightJustified(55)), qPrintable(text));
        QVERIFY(text.contains(u"Rechnungsnummer:"_s.leftJustified(22) + number.rightJustified(21)));
        QVERIFY(text.contains(u"Leistungsdatum ist Lieferscheindatum"_s));
        QTableView* view = s.child<QTableView>(u"sgBelege"_s);
        // The same text is also the view's tooltip, with Courier New named in its markup.
        QVERIFY(view->toolTip().contains(u"Courier New"_s));
        QVERIFY(view->toolTip().contains(number));
        // Over the selected row the preview shows at once; over another row it goes.
        const QRect selected = view->visualRect(view->currentIndex());
        // Over the current index's rect the PreviewHint label shows at once with exactly
        // previewText(); one row height lower the pointer is over another row and the hint hides.
        QTest::mouseMove(view->viewport(), selected.center());
        auto* hint = t.page.findChild<QLabel*>(u"PreviewHint"_s);
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), text);
        // QFontInfo reports the font actually resolved, so a fixed-pitch request that falls back
        // to a proportional family fails here; the message lists resolved and requested families.
        QVERIFY2(
            QFontInfo(hint->font()).fixedPitch(),
            qPrintable(QFontInfo(hint->font()).family() + u" / "_s + hint->font().families().join(u',')));
        QTest::mouseMove(view->viewport(), selected.center() + QPoint(0, selected.height()));
        QVERIFY(!hint->isVisible());
        // A new search drops the preview.
        searchYear(s, u"L_Gutschriften"_s);
        QCOMPARE(t.page.previewText(), QString());
    }

    // Open backorder lines of the customer, in the lines grid.
    void backorders_data() {
        QTest::addColumn<bool>("soap");
        QTest::newRow("TCP") << false;
        QTest::newRow("SOAP") << true;
    }
    void backorders() {
        QFETCH(bool, soap);
        ClientRig s(m_server, soap);
        QVERIFY(open(s));
        Tab t = tab(s);
        // The button named L_Rueckstaende carries the caption Besorgungen, and the kind label
        // shows the same word after the search.
        QCOMPARE(s.child<QPushButton>(u"L_Rueckstaende"_s)->text(), u"Besorgungen"_s);
        searchYear(s, u"L_Rueckstaende"_s);
        QVERIFY2(s.dialogs.shown.isEmpty(), qPrintable(s.boxes()));
        QCOMPARE(s.child<QLabel>(u"PanBelegArt"_s)->text(), u"Aktuelle Belegart: Besorgungen"_s);
        QVERIFY(!s.child<QTableView>(u"sgBelege"_s)->isVisible());
        const StringGrid& lines = t.browser.lines();
        QVERIFY(lines.rowCount() > 1);
        for (int r = 1; r < lines.rowCount(); ++r) {
            QVERIFY(lines.value(u"Menge"_s, r) != u"0");
            QVERIFY(lines.value(u"Restmenge"_s, r) != u"0");
        }
        QVERIFY(!s.child<QTableView>(u"sgBelegZeilen"_s)->isColumnHidden(lines.column(u"Auftragsdatum"_s)));
        // linesHint counts data rows only: 12 grid rows, the header row included, must give the
        // number 11.
        QCOMPARE(t.browser.view().linesHint,
                 u"Anzahl Rückstandszeilen "_s + QString::number(lines.rowCount() - 1));
    }

    // The column popup of booking lines: hide a column, keep it for the next login.
    void bookingColumns() {
        {
            // This client lives in its own scope and is gone before the saved option is read from
            // the server.
            ClientRig s(m_server, false);
            QVERIFY(open(s));
            Tab t = tab(s);
            searchYear(s, u"L_Buchungen"_s);
            // Checks go by view column index, so hiding Straße must hide column 5 and showing PLZ
            // must make column 5 visible again before the final hides.
            t.browser.hideColumn(u"Straße"_s);
            QVERIFY(s.child<QTableView>(u"sgBelegZeilen"_s)->isColumnHidden(5));
            t.browser.showColumn(u"PLZ"_s);
            QVERIFY(!s.child<QTableView>(u"sgBelegZeilen"_s)->isColumnHidden(5));
            t.browser.hideColumn(u"Straße"_s);
            t.browser.hideColumn(u"Mitgl"_s);
            s.dialogs.shown.clear();
            // An unknown name hides nothing and raises one box quoting it; dialogs were cleared
            // just before, so boxes() holds only that message.
            t.browser.hideColumn(u"Gibtsnicht"_s);
            QCOMPARE(s.boxes(), u"Spalte \"Gibtsnicht\" nicht gefunden, kann nicht ausgeblendet werden."_s);
            t.browser.saveColumnConfig();
        }
        // saveColumnConfig() stores the hidden columns as indices each followed by ';', here the
        // two left hidden by the last hides.
        QCOMPARE(
            ClientRig::serverSql(
                m_server,
                u"SELECT BESE_VALUE FROM BENUTZER_OPTION WHERE BESE_KEY = 'BUCHUNGSZEILEN_SPALTEN_CONFIG'"_s),
            u"5;14;"_s);
        // The reload runs over SOAP though the save ran over TCP, so the hidden columns must come
        // back from the server's stored option; column 6 stays visible.
        ClientRig s(m_server, true);
        QVERIFY(open(s));
        searchYear(s, u"L_Buchungen"_s);
        QTableView* view = s.child<QTableView>(u"sgBelegZeilen"_s);
        QVERIFY(view->isColumnHidden(5) && view->isColumnHidden(14) && !view->isColumnHidden(6));
        ClientRig::clearOption(m_server, u"BUCHUNGSZEILEN_SPALTEN_CONFIG"_s);
    }

    // The date pickers keep from before to.
    void datePickers() {
        ClientRig s(m_server, false);
        QVERIFY(open(s));
        auto* from = s.child<QDateEdit>(u"vonDatum"_s);
        auto* to = s.child<QDateEdit>(u"bisDatum"_s);
        // setDate() does not emit editingFinished, so the test emits it by hand: a from date after
        // to pulls to up to it, and a to date before from pulls from down to it.
        to->setDate(QDate(2026, 11, 30));
        from->setDate(QDate(2026, 12, 5));
        Q_EMIT from->editingFinished();
        QCOMPARE(to->date(), QDate(2026, 12, 5));
        to->setDate(QDate(2026, 11, 1));
        Q_EMIT to->editingFinished();
        QCOMPARE(from->date(), QDate(2026, 11, 1));
    }

    // With the number-search radio checked, the kind button searches for the number in edBelegnr
    // instead of a date range; an unknown number gives one box quoting it and leaves only the
    // header row in the heads grid.
    void numberNotFound() {
        ClientRig s(m_server, false);
        QVERIFY(open(s));
        s.child<QLineEdit>(u"edBelegnr"_s)->setText(u"999999"_s);
        for (QRadioButton* r : s.form->findChildren<QRadioButton*>())
            if (r->text() == u"Suche nach Belegnummer")
                r->setChecked(true);
        s.child<QPushButton>(u"L_Rechnungen"_s)->click();
        QCOMPARE(s.boxes(), u"Belegnummer \"999999\" nicht gefunden."_s);
        QCOMPARE(tab(s).browser.heads().rowCount(), 1);
    }

    // A number of another customer is not found either.
    void anotherCustomersNumberIsNotFound() {
        // Customer 10001 is not the 10000 that open() logs in as, so its invoice number must be
        // refused like an unknown one.
        const QString other = ClientRig::serverSql(
            m_server, u"SELECT NUMMER FROM DEBITORRECHNUNGSKOPF WHERE KUNDENNR = '10001'"_s);
        QVERIFY(!other.isEmpty());
        ClientRig s(m_server, true);
        QVERIFY(open(s));
        s.child<QLineEdit>(u"edBelegnr"_s)->setText(other);
        for (QRadioButton* r : s.form->findChildren<QRadioButton*>())
            if (r->text() == u"Suche nach Belegnummer")
                r->setChecked(true);
        s.child<QPushButton>(u"L_Rechnungen"_s)->click();
        QCOMPARE(s.boxes(), u"Belegnummer \"%1\" nicht gefunden."_s.arg(other));
    }

    // With _M_BELEGE_BESTELLUNG_ZEIGEN OFF, orders and backorders both get the same CRLF-separated
    // two-line box and leave the kind label empty; dialogs are cleared per label so boxes() holds
    // only that search's message.
    void gateOff() {
        QVERIFY(ClientRig::setOption(m_server, u"_M_BELEGE_BESTELLUNG_ZEIGEN"_s, u"OFF"_s));
        ClientRig s(m_server, false);
        QVERIFY(open(s));
        for (const QString& label : {u"L_Bestellungen"_s, u"L_Rueckstaende"_s}) {
            s.dialogs.shown.clear();
            searchYear(s, label);
            QCOMPARE(s.boxes(), u"Diese Belegabfrage ist derzeit nicht freigegeben.\r\nSie können die "
                                u"Einstellungen im Menü \"Optionen\" unter \"Belege\" ändern."_s);
            QCOMPARE(s.child<QLabel>(u"PanBelegArt"_s)->text(), QString());
        }
        // Offers are never gated.
        s.dialogs.shown.clear();
        searchYear(s, u"L_Angebote"_s);
        QVERIFY2(s.dialogs.shown.isEmpty(), qPrintable(s.boxes()));
    }

    void addressFilter() {
        // The option lists the allowed Lieferadr values separated by ';'.
        QVERIFY(ClientRig::setOption(m_server, u"BELEG_LIEFERADRESSE_FILTER"_s, u"1;3"_s));
        ClientRig s(m_server, false);
        QVERIFY(open(s));
        Tab t = tab(s);
        for (const QString& label : {u"L_Bestellungen"_s, u"L_Lieferscheine"_s, u"L_Rechnungen"_s}) {
            searchYear(s, label, 90);
            // Each kind is searched over 90 days. captionHint starts with the server's count as
            // its first space-separated word, which must exceed the rows shown; a caption starting
            // "12 " with 7 rows passes.
            const QStringList addresses = column(t.browser.heads(), u"Lieferadr"_s);
            QVERIFY2(!addresses.isEmpty(), qPrintable(label));
            for (const QString& a : addresses)
                QVERIFY2(a == u"1" || a == u"3", qPrintable(label + u' ' + a));
            // The server reported more than are shown.
            QVERIFY(t.browser.view().captionHint.section(u' ', 0, 0).toInt() > addresses.size());
        }
    }

    // A header click sorts one way, the next the other; dates as dates.
    void sortByDate() {
        ClientRig s(m_server, false);
        QVERIFY(open(s));
        Tab t = tab(s);
        searchYear(s, u"L_Rechnungen"_s);
        QHeaderView* header = s.child<QTableView>(u"sgBelege"_s)->horizontalHeader();
        const int c = t.browser.heads().column(u"Auftragsdatum"_s);
        QVERIFY(c >= 0);
        // Reparses the Auftragsdatum column of the live heads grid as dd.MM.yyyy on each call, so
        // order is checked by date, not by text.
        auto dates = [&] {
            QList<QDate> out;
            for (const QString& d : column(t.browser.heads(), u"Auftragsdatum"_s))
                out << QDate::fromString(d, u"dd.MM.yyyy"_s);
            return out;
        };
        // The click lands 5 pixels inside the column's section at mid height;
        // sectionViewportPosition() is relative to the header's viewport, which is where the click
        // is sent.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(c) + 5, header->height() / 2));
        QList<QDate> first = dates();
        QVERIFY(first.size() > 20);
        // The first click sorts descending (the direction flips from ascending).
        QVERIFY(std::is_sorted(first.rbegin(), first.rend()));
        // Requires the years to differ or the first date to be later, which rules out an all-equal
        // column that is_sorted would pass either way.
        QVERIFY(first.first().year() != first.last().year() || first.first() > first.last());
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(c) + 5, header->height() / 2));
        const QList<QDate> second = dates();
        QVERIFY(std::is_sorted(second.begin(), second.end()));
        QVERIFY(second.first() < second.last());
    }

    // Booking lines of a year run over several pages: page 2 has its footer and no header row.
    void printToPdf() {
        // QTX_PRINT_TO_PDF in the rig's environment sends the print into this file, and the
        // printer label then shows the file's name.
        ClientRig s(m_server, false);
        const QString pdf = s.dir.filePath(u"beleg.pdf"_s);
        s.platform.env.insert(u"QTX_PRINT_TO_PDF"_s, pdf);
        // The document printer's own settings: landscape paper.
        s.writeIni(u"Belegdrucker"_s, u"Seitenformat"_s, u"Querformat"_s);
        QVERIFY(open(s));
        searchYear(s, u"L_Buchungen"_s);
        // More than 60 lines are needed so the print runs past one page.
        QVERIFY2(tab(s).browser.lines().rowCount() > 60,
                 qPrintable(QString::number(tab(s).browser.lines().rowCount())));
        s.child<QPushButton>(u"BtZeilenDrucken"_s)->click();
        TBelegDruckForm* form = s.client->belege()->belegePage().printForm();
        QVERIFY(form && form->isVisible());
        QVERIFY(form->memoText().startsWith(u"Buchungszeilen vom "_s));
        QCOMPARE(form->findChild<QLabel*>(u"LbDruckerOrient"_s)->text(),
                 u"Aktuelle Ausrichtung: Querformat"_s);
        // The print goes to the file, and the window says so.
        QCOMPARE(form->findChild<QLabel*>(u"LbDruckername"_s)->text(), u"Aktueller Drucker: beleg.pdf"_s);
        form->findChild<QPushButton*>(u"BtJetztDrucken"_s)->click();
        QVERIFY2(QFile::exists(pdf), qPrintable(s.boxes()));
        QVERIFY(s.boxes().endsWith(u"Druckauftrag wurde ausgeführt."_s));
        // pdftotext separates pages with form feeds; three or more parts mean at least two pages
        // plus the trailing part.
        const QStringList pages = pdfText(pdf).split(u'\f');
        QVERIFY(pages.size() >= 3);
        QVERIFY(pages.at(0).contains(u"Buchungszeilen vom"_s));
        QVERIFY(pages.at(0).contains(u"Lieferscheinnr"_s));
        QVERIFY(pages.at(0).contains(u"Seite 1 "_s));
        QVERIFY(pages.at(1).contains(u"Seite 2 "_s));
        // The column header Lieferscheinnr appears on page 1 only: page 2 carries its footer
        // without a repeated header row.
        QVERIFY(!pages.at(1).contains(u"Lieferscheinnr"_s));
        QProcess info;
        info.start(u"pdfinfo"_s, {pdf});
        info.waitForFinished(30000);
        // pdfinfo prints the page size as width x height in points; words 0 and 2 after the label
        // are compared, and width greater than height means landscape.
        const QString size =
            QString::fromUtf8(info.readAllStandardOutput()).section(u"Page size:"_s, 1).trimmed();
        QVERIFY2(size.section(u' ', 0, 0).toDouble() > size.section(u' ', 2, 2).toDouble(), qPrintable(size));
        form->close();
    }

    // Searches, head clicks and dispatches are counted by the statistics service.
    void statistics() {
        // The recorder replaces the client's statistics service before open(), and the count of
        // exactly two after one search and one head click requires open() itself to record
        // nothing.
        RecordingServices recorder;
        ClientRig s(m_server, false);
        s.client->services().statistics = &recorder;
        QVERIFY(open(s));
        searchYear(s, u"L_Rechnungen"_s);
        clickHead(s, 1);
        const QString number = s.child<QLineEdit>(u"edBelegnr"_s)->text();
        QCOMPARE(recorder.events.size(), 2);
        QCOMPARE(recorder.events.at(0)._Aktion, 31);
        QCOMPARE(recorder.events.at(0)._Info, u"Beleg-Abfrage Rechnungen"_s);
        QCOMPARE(recorder.events.at(0)._KdNummer, u"10000"_s);
        QCOMPARE(recorder.events.at(1)._Aktion, 31);
        QCOMPARE(recorder.events.at(1)._Info, u"Beleg-Abfrage"_s);
        const TStatistik& e = recorder.events.at(1);
        // The three dummy fields together must spell the kind label, "Nr." and the head number;
        // how the text is split among them is not checked.
        QCOMPARE(e._dummy1 + e._dummy2 + e._dummy3, u"Aktuelle Belegart: Rechnungen Nr."_s + number);
        searchYear(s, u"L_Angebote"_s);
        // An offer search records a different action code from the invoice search and head click
        // above.
        QCOMPARE(recorder.events.last()._Aktion, 37);
    }

    // The line selection and the sort direction come from the INI and go back to it.
    void iniSettings() {
        ClientRig s(m_server, false);
        // Written before open() so the browser reads both keys at start.
        s.writeIni(u"OPTIONS"_s, u"SORTBELEGE"_s, u"1"_s);
        s.writeIni(u"OPTIONS"_s, u"BELEGE_ALLEZEILEN"_s, u"1"_s);
        QVERIFY(open(s));
        Tab t = tab(s);
        QCOMPARE(t.browser.lineSelection(), 1);
        searchYear(s, u"L_Rechnungen"_s);
        const QStringList numbers = column(t.browser.heads(), u"NUMMER"_s);
        QVERIFY(numbers.size() > 2);
        // With SORTBELEGE 1 the heads arrive with NUMMER descending, compared as text.
        QVERIFY(std::is_sorted(numbers.rbegin(), numbers.rend()));
        t.browser.setSortDirection(0);
        // The file name is taken while the client still exists, since the reset below destroys the
        // main form it comes from.
        const QString ini = s.client->mainForm().startUp().ini().fileName();
        // The program ends.
        s.client.reset();
        // The client was reset just above, ending the program; SORTBELEGE must hold the 0 set
        // through setSortDirection(), and BELEGE_ALLEZEILEN the 1 it was started with.
        LokalIni after(ini);
        QCOMPARE(after.read(u"OPTIONS"_s, u"SORTBELEGE"_s), u"0"_s);
        QCOMPARE(after.read(u"OPTIONS"_s, u"BELEGE_ALLEZEILEN"_s), u"1"_s);
    }

    // Columns the caller names are right-aligned on screen as on paper.
    void printFormAlignsRight() {
        // Builds the print form on its own, with scripted dialogs and no client or server.
        ScriptedDialogs dialogs;
        TBelegDruckForm form(dialogs, nullptr, u"Belegdrucker"_s, {}, 2);
        StringGrid grid;
        grid.setHeaders({u"Artikel"_s, u"Wert in Euro einschließlich Pfand"_s});
        grid.appendRow({u"A"_s, u"1"_s});
        grid.appendRow({u"B"_s, u"2"_s});
        // {1} names column 1, the long Euro header, as the one to right-align.
        form.initgrid(grid, {}, true, {1}, u"Altteile"_s, QString());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* view = form.findChild<QTableView*>(u"DruckGrid"_s);
        // Selection and current index are cleared so the cell is drawn without a highlight, which
        // would darken pixels and spoil the scan.
        view->clearSelection();
        view->setCurrentIndex(QModelIndex());
        // The rect is shrunk by 2 pixels on each side so grid lines do not count as ink.
        const QRect cell = view->visualRect(view->model()->index(1, 1)).adjusted(2, 2, -2, -2);
        const QImage image = view->viewport()->grab(cell).toImage();
        // leftmost starts at the width, meaning no dark pixel found, and gray below 100 counts as
        // text; for a 200-pixel-wide cell the first dark pixel must lie beyond x 150.
        int leftmost = image.width();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 100)
                    leftmost = std::min(leftmost, x);
        QVERIFY2(leftmost < image.width() && leftmost > image.width() * 3 / 4,
                 qPrintable(QString::number(leftmost) + u'/' + QString::number(image.width())));
    }

    // The exported file has the visible columns of the lines grid, nothing hidden.
    void csvExport() {
        ClientRig s(m_server, true);
        QVERIFY(open(s));
        Tab t = tab(s);
        searchYear(s, u"L_Rechnungen"_s);
        clickHead(s, 1);
        const QString file = s.dir.filePath(u"zeilen.csv"_s);
        // The queued name answers the save dialog, so the export goes to this path with no real
        // dialog.
        s.dialogs.fileNames.enqueue(file);
        s.child<QPushButton>(u"BtSaveCSV"_s)->click();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(f.readAll()).split(u"\r\n"_s);
        QCOMPARE(lines.at(0), QString());
        const StringGrid& grid = t.browser.lines();
        QStringList visible;
        for (int c = 0; c < grid.columnCount(); ++c)
            if (!grid.isColumnHidden(c))
                visible << grid.header(c);
        QStringList header = lines.at(1).split(u';');
        // Each header line ends with ';', so splitting leaves an empty last field.
        QCOMPARE(header.takeLast(), QString());
        QCOMPARE(header, visible);
        // The hidden first columns are left out: a line starts with the article number.
        QCOMPARE(lines.at(2).section(u';', 0, 0), grid.value(u"Artikelnummer"_s, 1));
        QCOMPARE(lines.size() - 3, grid.rowCount() - 1);
    }

    // "Beleg anfordern" through its window; what the server stored.
    void documentRequest_data() {
        // type is the value the stored DOKUMENTVERSAND row must carry in TYP for that row's kind.
        QTest::addColumn<bool>("soap");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("type");
        QTest::newRow("TCP: invoice") << false << u"L_Rechnungen"_s << u"2"_s;
        QTest::newRow("SOAP: delivery note") << true << u"L_Lieferscheine"_s << u"1"_s;
        QTest::newRow("TCP: offer") << false << u"L_Angebote"_s << u"5"_s;
        QTest::newRow("TCP: open items") << false << u"L_OffenePosten"_s << u"4"_s;
    }
    void documentRequest() {
        QFETCH(bool, soap);
        QFETCH(QString, label);
        QFETCH(QString, type);
        // The table is emptied first so the single-row query below reads this test's record.
        ClientRig::serverSql(m_server, u"DELETE FROM DOKUMENTVERSAND"_s);
        ClientRig s(m_server, soap);
        QVERIFY(open(s));
        Tab t = tab(s);
        const bool openItems = type == u"4";
        QString shownNumber;
        QStringList seen;
        // The window: first an address without a dot, then a good one.
        auto* form = s.form->findChild<TBelegversendenForm*>();
        QVERIFY(form);
        // seen is checked right after the button click, so the send window is answered from a 10
        // ms timer: the first tick that finds it visible stops polling, records the suggested
        // address, submits one without a dot in the domain, records the box and whether the window
        // stayed open, then submits a valid address.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!form->isVisible())
                return;
            poll.stop();
            auto* ziel = form->findChild<QLineEdit*>(u"EdZiel"_s);
            seen << ziel->text();
            ziel->setText(u"buchhaltung@werkstatt"_s);
            form->findChild<QPushButton*>(u"PanOK"_s)->click();
            seen << s.boxes();
            seen << (form->isVisible() ? u"open"_s : u"closed"_s);
            ziel->setText(u"buchhaltung@werkstatt.de"_s);
            form->findChild<QPushButton*>(u"PanOK"_s)->click();
        });
        poll.start();
        // Open items have their own button and need no head, so shownNumber stays empty.
        if (openItems) {
            s.child<QPushButton>(label)->click();
        } else {
            searchYear(s, label);
            clickHead(s, 1);
            shownNumber = s.child<QLineEdit>(u"edBelegnr"_s)->text();
            s.child<QPushButton>(u"BtBelegAnfordern"_s)->click();
        }
        // seen holds, in order, the suggested address, the rejection box for the dotless address,
        // and "open" because the window stayed up after it.
        QCOMPARE(seen.value(0), u"einkauf@werkstatt-demo.de"_s);
        QCOMPARE(seen.value(1), u"Emailadresse ungültig: buchhaltung@werkstatt"_s);
        QCOMPARE(seen.value(2), u"open"_s);
        QVERIFY2(s.boxes().contains(u"Dokumenten-ID="_s), qPrintable(s.boxes()));
        bool ok = false;
        // The fields are joined with '|' in SQL and split below; ok reports whether the query
        // itself ran.
        const QString stored = ClientRig::serverSql(
            m_server,
            u"SELECT TYP || '|' || BELEGNR || '|' || EMPFAENGER || '|' || ZUSATZ FROM DOKUMENTVERSAND"_s, {},
            &ok);
        QVERIFY(ok);
        const QStringList f = stored.split(u'|');
        QCOMPARE(f.value(0), type);
        QCOMPARE(f.value(2), u"buchhaltung@werkstatt.de"_s);
        if (openItems) {
            QCOMPARE(f.value(1), QString());
            // For open items BELEGNR is empty and ZUSATZ holds the rig clock's date as dd.MM.yyyy.
            QCOMPARE(f.value(3), s.clock.now().date().toString(u"dd.MM.yyyy"_s));
            QVERIFY(s.boxes().contains(u"Belegversand wurde durchgeführt.\r\n"_s));
        } else if (type == u"5") {
            // The offer goes by its id, not by the number shown.
            const QString id = ClientRig::serverSql(
                m_server, u"SELECT VAK_ID FROM ANGEBOTSKOPF WHERE Angebotnummer = ?"_s, {shownNumber});
            QCOMPARE(f.value(1), id);
            QVERIFY(f.value(1) != shownNumber);
        } else {
            QCOMPARE(f.value(1), shownNumber);
        }
        QVERIFY(!form->isVisible());
        // After the valid address the window is closed and the browser's view state keeps the
        // request button enabled.
        QVERIFY(t.browser.view().requestEnabled);
    }
};

QTEST_MAIN(TestBelegeTab)
#include "tst_belegetab.moc"
