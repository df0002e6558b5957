/*
 * Drives the order-confirmation window end to end against a server process that is started once
 * for the whole run. Each server case opens the shop through a ClientRig, enters and marks draft
 * lines, and hands a BookedOrder built from the server's lines to the confirmation. It then checks
 * the print grid, the memo text, the hidden columns, mails in the server's MAIL table, printed
 * PDFs, saved CSV files and the keep-alive timer. The grouping and rowText cases call static
 * helpers of Auftragsbestaetigung on a bare StringGrid or cell list, with no server involved. The
 * draft is cleared before every case, and mail counts are always compared with a count taken just
 * before booking.
 */
#include "app/ui/shoptab.h"
#include "clientrig.h"
#include "grid/stringgrid.h"
#include "order/auftragsbestaetigung.h"
#include "order/ui/draftgridview.h"
#include "order/ui/druckform.h"
#include "services/vkklcolumns.h"
#include "session/lokalini.h"
#include "transportrows.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Fixed server time passed into every booking. Every expected greeting, mail text, PDF title and
// footer is built by concatenating this exact string, so the confirmation must carry it through
// unchanged.
const QString kZeit = u"13.12.2024 10:11:12"_s;

// Extracts the text of a PDF with the external pdftotext tool in layout mode, writing to standard
// output ("-"). It waits up to 30 seconds. If the tool is missing or slow, the result is empty or
// partial, so the callers' contains() checks fail rather than the run hanging.
QString pdfText(const QString& file) {
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A draft row for the grouping rule: kind, quantity, deliverable, warehouse.
void setRow(StringGrid& g, int row, const QString& art, const QString& menge, const QString& zuLiefern,
            const QString& extLager, const QString& externeFiliale = {}) {
    using namespace VkklColumns;
    // All five cells are written on every call, with ExterneFiliale empty by default, so each data
    // row sets every cell it names.
    g.setValue(Art, row, art);
    g.setValue(Menge, row, menge);
    g.setValue(ZuLiefern, row, zuLiefern);
    g.setValue(ExtLager, row, extLager);
    g.setValue(ExterneFiliale, row, externeFiliale);
}

} // namespace

// The order confirmation "Bestellung eingegangen" after a booking, through
// the client as main.cpp builds it against qtx-server: the draft lines are
// entered and marked, then the confirmation is built from the draft grid
// the way the booking hands it over.
class TestDruckForm : public QObject {
    Q_OBJECT
private:
    // One server process shared by all test functions. It is started in initTestCase and queried
    // directly through serverSql for the MAIL table.
    SoapServerProcess m_server;

    // Reaches the confirmation logic owned by the shop.
    static Auftragsbestaetigung& logic(const ClientRig& s) { return s.client->shop()->bestaetigung(); }
    // Finds the TDruckForm as a child of the main form. It is used only after confirm() has built
    // it.
    static TDruckForm* form(const ClientRig& s) { return s.form->findChild<TDruckForm*>(); }
    // The wholesaler's name: the tenant library's, else the shop's own.
    static QString firma(const ClientRig& s) {
        // A tenant name that is only whitespace counts as empty and falls back to the online name.
        const QString name = s.form->session()->tenantTexts().firmenname.trimmed();
        return name.isEmpty() ? s.form->session()->onlineName() : name;
    }
    // Settings of the run, as the options window would set them.
    static void settings(ClientRig& s, const std::function<void(ClientOptions&)>& change) {
        // Copies the current settings, lets the caller change the copy, then writes the whole copy
        // back, so fields the lambda leaves alone keep their values.
        ClientOptions o = s.form->session()->settings();
        change(o);
        s.form->session()->setSettings(o);
    }
    // Articles with their quantities entered and marked, rows from 1.
    static bool enter(ClientRig& s, const QList<QPair<QString, QString>>& lines) {
        // Lines go into consecutive rows in list order, and these row numbers later show up as Pos
        // values. For example, the fourth line entered in sections is Pos 4.
        int row = 1;
        for (const auto& l : lines) {
            // Each line must be accepted as an article, take its quantity in the Menge cell, and
            // then show JA in Bestellen within 10 seconds. The first failure returns false and
            // leaves the remaining lines unentered.
            if (!s.enterArticle(row, l.first) || !s.typeIntoCell(u"Menge"_s, row, l.second) ||
                !QTest::qWaitFor([&] { return s.shown(u"Bestellen"_s, row) == u"JA"; }, 10000))
                return false;
            ++row;
        }
        return true;
    }
    // What the booking hands over.
    static bool confirm(ClientRig& s, bool ruecklieferung = false) {
        // The server's draft lines become the booking's lines, together with the fixed time and
        // reference REF1. initgrid then builds the print grid from the client's draft grid. It
        // returns false when nothing is marked, which nothingBooked relies on.
        BookedOrder order;
        order.VKKL_vorbuchen = s.serverLines();
        order.kaldo_serverzeit = kZeit;
        order.referenz = u"REF1"_s;
        order.ruecklieferung = ruecklieferung;
        return s.client->shop()->confirmation().initgrid(s.grid()->grid(), order);
    }
    // Reads one column of the print grid from row 1 to the last row, skipping row 0. Blank
    // separator rows come out as empty strings, and heading rows as their text.
    static QStringList column(const ClientRig& s, int c) {
        QStringList out;
        for (int r = 1; r < logic(s).DruckGrid.rowCount(); ++r)
            out << logic(s).DruckGrid.cell(c, r);
        return out;
    }
    // Reads one field of the newest MAIL row of the given ART, newest meaning the highest MAIL_ID.
    // The field name is spliced into the SQL text; only the kind is bound as a parameter.
    QString mail(const QString& field, const QString& kind) const {
        return ClientRig::serverSql(
            m_server, u"SELECT "_s + field + u" FROM MAIL WHERE ART = ? ORDER BY MAIL_ID DESC LIMIT 1"_s,
            {kind});
    }
    // Total number of MAIL rows on the server. It only ever grows, so cases compare with a count
    // taken before booking.
    int mails() const { return ClientRig::serverSql(m_server, u"SELECT COUNT(*) FROM MAIL"_s).toInt(); }

private Q_SLOTS:
    // A failed start stops the whole run and reports the server's error text.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    // Clears the server's draft before every test function, so rows from an earlier case cannot be
    // booked again.
    void init() { QVERIFY(ClientRig::clearDraft(m_server)); }

    // Where a marked row is listed: the customer's own warehouse apart
    // (whatever its kind), a partly backordered row in the main list,
    // procurement by tenant, and only rows from an outside warehouse as
    // express; an ordinary row from stock is the order itself.
    void grouping_data() {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("menge");
        QTest::addColumn<QString>("zuLiefern");
        QTest::addColumn<QString>("extLager");
        QTest::addColumn<QString>("externeFiliale");
        QTest::addColumn<int>("tenant");
        QTest::addColumn<bool>("outside");
        QTest::addColumn<int>("section");
        using S = Auftragsbestaetigung::Section;
        // Most rows use tenant 6 with outside false. Only the two tenant-1 rows change these, to
        // show the tenant and outside flags deciding between Backorder and Procurement for a BE
        // row.
        QTest::newRow("ordinary from stock")
            << u"PL"_s << u"2"_s << u"2"_s << u""_s << u""_s << 6 << false << int(S::Main);
        QTest::newRow("backordered part")
            << u"PL"_s << u"5"_s << u"0"_s << u""_s << u""_s << 6 << false << int(S::Main);
        // The own-warehouse marker can sit in ExterneFiliale with a bare code in ExtLager, or
        // directly in ExtLager. Both forms go to OwnWarehouse, even with nothing deliverable.
        QTest::newRow("own warehouse, bare code")
            << u"BE"_s << u"2"_s << u"2"_s << u"L77"_s << u"[4]L77"_s << 6 << false << int(S::OwnWarehouse);
        QTest::newRow("own warehouse, not deliverable")
            << u"BE"_s << u"2"_s << u"0"_s << u"[4]L77"_s << u""_s << 6 << false << int(S::OwnWarehouse);
        // A BE row with warehouse F20 goes to Backorder for tenant 6 even though outside is false.
        QTest::newRow("procurement, tenant 6")
            << u"BE"_s << u"1"_s << u"1"_s << u"F20"_s << u""_s << 6 << false << int(S::Backorder);
        QTest::newRow("outside warehouse, tenant 1")
            << u"BE"_s << u"1"_s << u"1"_s << u"F20"_s << u""_s << 1 << true << int(S::Backorder);
        // A BE row with no warehouse goes to Procurement for tenant 1, where an F20 row flagged as
        // outside went to Backorder.
        QTest::newRow("procurement, tenant 1")
            << u"BE"_s << u"1"_s << u"1"_s << u""_s << u""_s << 1 << false << int(S::Procurement);
        // The same F20 warehouse as the BE rows, but kind PL puts the row into Express instead.
        QTest::newRow("express from outside")
            << u"PL"_s << u"1"_s << u"1"_s << u"F20"_s << u""_s << 6 << false << int(S::Express);
    }
    void grouping() {
        QFETCH(QString, art);
        QFETCH(QString, menge);
        QFETCH(QString, zuLiefern);
        QFETCH(QString, extLager);
        QFETCH(QString, externeFiliale);
        QFETCH(int, tenant);
        QFETCH(bool, outside);
        QFETCH(int, section);
        StringGrid g;
        // The visible columns are set up with 6 and false whatever the row's tenant; only
        // sectionOf receives the tenant. Row 0 stays empty, and the row under test is row 1.
        VkklColumns::setupVisible(g, 6, false);
        g.setRowCount(2);
        setRow(g, 1, art, menge, zuLiefern, extLager, externeFiliale);
        // Sections are compared as ints because the data column carries the enum as int.
        QCOMPARE(int(Auftragsbestaetigung::sectionOf(g, 1, tenant, outside)), section);
    }

    // A row as mailed and saved: shown cells only, empty and title rows cut.
    void rowText_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("text");
        // Index 2 ("Stk") is absent from the column list. The output is therefore 1;2;X;;K1: the
        // empty cell keeps its place between X and K1, and nothing follows K1.
        QTest::newRow("line") << QStringList{u"1"_s, u"2"_s, u"Stk"_s, u"X"_s, u""_s, u"K1"_s}
                              << u"1;2;X;;K1"_s;
        // A row whose only text is in the first cell is a title and comes out as that text alone,
        // with no separators.
        QTest::newRow("title") << QStringList{u"Titel"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}
                               << u"Titel"_s;
        // Seven empty cells give an empty string, not a run of semicolons.
        QTest::newRow("empty") << QStringList(7) << u""_s;
    }
    void rowText() {
        QFETCH(QStringList, cells);
        QFETCH(QString, text);
        // Column 2 hidden.
        QCOMPARE(Auftragsbestaetigung::rowText(cells, {0, 1, 3, 4, 5, 6}), text);
    }

    // The sections of a booking with an ordinary line, a backorder, the
    // customer's own warehouse and an outside warehouse; the own-warehouse
    // lines go by mail to the customer's warehouse address.
    void sections() {
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        // A warehouse address is set so that the own-warehouse line EL 77 can be mailed.
        settings(s, [](ClientOptions& o) { o.debitorBestellEmail = u"lager@kunde.example"_s; });
        QVERIFY(enter(
            s, {{u"BS 300"_s, u"1"_s}, {u"EL 77"_s, u"2"_s}, {u"EX 900"_s, u"1"_s}, {u"RB 10"_s, u"5"_s}}));
        const int before = mails();
        QVERIFY(confirm(s));
        const QString own = u"Bestellzeilen per Email übermittelt an "_s +
                            s.form->session()->customerData().customer.NAME.trimmed();
        // Grid order: the two main lines BS 300 and RB 10, a blank row, the own-warehouse heading,
        // EL 77, another blank, the outside-warehouse heading, then EX 900. Heading rows carry
        // their text in the Pos column, so the article column is empty there.
        QCOMPARE(column(s, Auftragsbestaetigung::cArtikel),
                 (QStringList{u"BS 300"_s, u"RB 10"_s, u""_s, u""_s, u"EL 77"_s, u""_s, u""_s, u"EX 900"_s}));
        QCOMPARE(column(s, Auftragsbestaetigung::cPos),
                 (QStringList{u"1"_s, u"4"_s, u""_s, own, u"2"_s, u""_s,
                              u"Folgende Positionen wurden als Auftrag für das Aussenlager angenommen:"_s,
                              u"3"_s}));
        // Row 1 is BS 300; its delivery kind, branch and net amount are checked.
        QCOMPARE(logic(s).DruckGrid.cell(Auftragsbestaetigung::cLiefArt, 1), u"Zuste."_s);
        QCOMPARE(logic(s).DruckGrid.cell(Auftragsbestaetigung::cFiliale, 1), u"Filiale Hannover"_s);
        // The grid writes amounts with € and a trailing space, while the mail text below uses EUR
        // and contains no € at all.
        QCOMPARE(logic(s).DruckGrid.cell(Auftragsbestaetigung::cNettoBetrag, 1), u"49,40€ "_s);

        // This booking writes exactly one mail, the one to the warehouse address.
        QCOMPARE(mails(), before + 1);
        QCOMPARE(mail(u"EMPFAENGER"_s, u"100"_s), u"lager@kunde.example"_s);
        QCOMPARE(mail(u"BETREFF"_s, u"100"_s),
                 u"LAGERAUFTRAG Kunde-Kunde \"REF1\" durch "_s + firma(s) + u" ist eingegangen"_s);
        const QString text = mail(u"TEXT"_s, u"100"_s);
        QVERIFY2(text.startsWith(u"Bestellung REF1 ist bei uns eingegangen am "_s + kZeit), qPrintable(text));
        // Each mailed line starts after a CRLF as Pos;Menge;Einh.;article. EL 77 was row 2 with
        // quantity 2, giving 2;2;Stk;EL 77.
        QVERIFY(text.contains(u"\r\n2;2;Stk;EL 77;"_s));
        QVERIFY(text.contains(u"72,20EUR"_s));
        QVERIFY(!text.contains(u"€"_s));
        QVERIFY(text.contains(u"Gesamt: 1 Bestellzeile(n) aus Ihrem Lager"_s));
        // The client log records the count of own-warehouse lines, the address, and an empty error
        // text.
        QVERIFY(s.logLines.join(u'\n').contains(
            u"DruckForm.initgrid DebitorLagerzeilen=1 Email=lager@kunde.example ErrMess="_s));
    }

    // Without the customer's warehouse address the own-warehouse lines are
    // only listed; nothing is mailed.
    void ownWarehouseWithoutAddress() {
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        // The address is cleared explicitly rather than relying on a default.
        settings(s, [](ClientOptions& o) { o.debitorBestellEmail.clear(); });
        QVERIFY(enter(s, {{u"EL 77"_s, u"1"_s}}));
        const int before = mails();
        QVERIFY(confirm(s));
        QCOMPARE(mails(), before);
        // The missing address shows up only as the error text in the log. No message box appears,
        // as the empty boxes() check confirms.
        QVERIFY(s.logLines.join(u'\n').contains(u"ErrMess=DEBITOR_BESTELL_EMAIL nicht definiert"_s));
        QCOMPARE(s.boxes(), QString());
    }

    // Prices only at the highest display level; gross price and discount,
    // and the retail price, only when chosen; the sums with them.
    void columnsByPriceLevel_data() {
        QTest::addColumn<int>("showPreis");
        QTest::addColumn<bool>("brutto");
        QTest::addColumn<bool>("vk");
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<bool>("sums");
        using A = Auftragsbestaetigung;
        // cKey is hidden in every row. At level 2 without the extras, only gross price, discount
        // and retail price are hidden besides it.
        QTest::newRow("prices, nothing extra")
            << 2 << false << false << QList<int>{A::cBruttoPreis, A::cRabatt, A::cVkPreis, A::cKey} << true;
        QTest::newRow("prices with all") << 2 << true << true << QList<int>{A::cKey} << true;
        // At levels 1 and 0, both amount columns are hidden as well, whatever brutto and vk say,
        // and no sum line is written.
        QTest::newRow("on mouse-over")
            << 1 << true << true << QList<int>{A::cBruttoPreis,  A::cRabatt,  A::cNettoBetrag,
                                               A::cBruttoBetrag, A::cVkPreis, A::cKey}
            << false;
        QTest::newRow("never") << 0 << false << false
                               << QList<int>{A::cBruttoPreis,  A::cRabatt,  A::cNettoBetrag,
                                             A::cBruttoBetrag, A::cVkPreis, A::cKey}
                               << false;
    }
    void columnsByPriceLevel() {
        QFETCH(int, showPreis);
        QFETCH(bool, brutto);
        QFETCH(bool, vk);
        QFETCH(QList<int>, hidden);
        QFETCH(bool, sums);
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        settings(s, [&](ClientOptions& o) {
            o.showPreis = showPreis;
            o.bruttoRabatt = brutto;
            o.vkPreis = vk;
        });
        QVERIFY(enter(s, {{u"BS 300"_s, u"1"_s}, {u"RB 10"_s, u"5"_s}}));
        QVERIFY(confirm(s));
        auto* view = form(s)->findChild<QTableView*>(u"DruckGrid"_s);
        QList<int> hiddenNow;
        // Hidden columns are collected in ascending index order, so each expected list must be
        // written in column-index order.
        for (int c = 0; c < Auftragsbestaetigung::ColumnCount; ++c) {
            if (view->isColumnHidden(c))
                hiddenNow << c;
        }
        QCOMPARE(hiddenNow, hidden);
        const QStringList memo = logic(s).Memo1.split(u"\r\n"_s);
        QCOMPARE(memo.value(0), u"Bestellung REF1 ist bei "_s + firma(s) + u" eingegangen am "_s + kZeit);
        QVERIFY2(memo.value(1).startsWith(u"Ihre Kundennummer: 10000 - Benutzer: DEMO"_s),
                 qPrintable(memo.value(1)));
        if (sums) {
            // 49,40 + 342,00 net; 58,79 + 406,98 gross.
            QCOMPARE(memo.value(2),
                     u"Gesamtbetrag netto:   391,40 EUR;  Gesamtbetrag   465,77 EUR inkl. 19% MWSt."_s);
        }
        QCOMPARE(memo.last(),
                 u"Alle Angaben ohne Gewähr, ausschließlich Beschaffungs-, Fracht- und Pfandkosten"_s);
        QCOMPARE(memo.size(), sums ? 4 : 3);
        // The widget shows the same memo with plain LF breaks.
        QCOMPARE(form(s)->findChild<QPlainTextEdit*>(u"Memo1"_s)->toPlainText(),
                 QString(logic(s).Memo1).replace(u"\r\n"_s, u"\n"_s));
    }

    // A return: its kind, its columns and text; the document number column
    // says whether a delivery note belongs to the line.
    void ruecklieferung() {
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        // vkPreis is switched on to show that a return drops the retail-price column anyway.
        settings(s, [](ClientOptions& o) { o.vkPreis = true; });
        QVERIFY(enter(s, {{u"BS 300"_s, u"1"_s}}));
        QVERIFY(confirm(s, true));
        const Auftragsbestaetigung& b = logic(s);
        QCOMPARE(b.Auftragsart, u"Rücklieferungsauftrag"_s);
        QCOMPARE(b.Auftragstyp, 1);
        // In a return, the LiefArt and Filiale columns get different headings.
        QCOMPARE(b.DruckGrid.header(Auftragsbestaetigung::cLiefArt), u"BelegNummer"_s);
        QCOMPARE(b.DruckGrid.header(Auftragsbestaetigung::cFiliale), u"Rücklieferung an"_s);
        QVERIFY(!b.zeigeSpalten.contains(Auftragsbestaetigung::cVkPreis));
        // Row 1's document number ends in " R".
        QVERIFY(b.DruckGrid.cell(Auftragsbestaetigung::cLiefArt, 1).endsWith(u" R"_s));
        QVERIFY(b.Memo1.contains(
            u"\r\nMit unserer nächsten Liefertour zu Ihnen erhalten Sie die Rücksendeunterlagen.\r\n"_s));
        // No sum line is written for a return.
        QVERIFY(!b.Memo1.contains(u"Gesamtbetrag"_s));
        QCOMPARE(b.caption(), u"Rücklieferungsauftrag eingegangen. Programmversion="_s +
                                  s.form->session()->clientVersion());
    }

    // Nothing marked: nothing to show.
    void nothingBooked() {
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        QVERIFY(enter(s, {{u"BS 300"_s, u"1"_s}}));
        // Clearing Bestellen unmarks the only row, so initgrid returns false and shows a single
        // box.
        s.grid()->grid().setValue(VkklColumns::Bestellen, 1, QString());
        QVERIFY(!confirm(s));
        QCOMPARE(s.boxes(), u"Keine Zeilen zur Buchung vorhanden."_s);
    }

    // Printed into a PDF: the title, the text, the lines, the totals and
    // the page footer.
    void printToPdf() {
        ClientRig s(m_server, false);
        const QString pdf = s.dir.filePath(u"bestellung.pdf"_s);
        // The output file is set in the rig's environment before the shop opens, so the print
        // button writes there instead of to a printer.
        s.platform.env.insert(u"QTX_PRINT_TO_PDF"_s, pdf);
        QVERIFY(s.openShop());
        QVERIFY(enter(s, {{u"BS 300"_s, u"1"_s}, {u"EX 900"_s, u"1"_s}}));
        QVERIFY(confirm(s));
        TDruckForm* f = form(s);
        f->show();
        QCOMPARE(f->windowTitle(),
                 u"Bestellung eingegangen. Programmversion="_s + s.form->session()->clientVersion());
        // Portrait orientation is what the window reports here.
        QCOMPARE(f->findChild<QLabel*>(u"LbDruckerOrient"_s)->text(), u"Aktuelle Ausrichtung: Hochformat"_s);
        f->findChild<QPushButton*>(u"BtDrucken"_s)->click();
        // On failure, the message boxes shown are printed to explain why.
        QVERIFY2(QFile::exists(pdf), qPrintable(s.boxes()));
        QVERIFY(s.boxes().endsWith(u"Druckauftrag wurde ausgeführt."_s));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(u"Bestellung bei "_s + firma(s) + u" am "_s + kZeit), qPrintable(text));
        QVERIFY(text.contains(u"Gesamtbetrag netto:"_s));
        QVERIFY(text.contains(u"BS 300"_s));
        QVERIFY(text.contains(u"EX 900"_s));
        QVERIFY(text.contains(u"Folgende Positionen wurden als Auftrag für das Aussenlager angenommen:"_s));
        // The page footer carries the page number, the reference and the server time.
        QVERIFY2(text.contains(u"Seite 1 Bestellung REF1 eingegangen am "_s + kZeit), qPrintable(text));
        f->close();
    }

    // Without a printer of the system and without QTX_PRINT_TO_PDF:
    // "Jetzt drucken" lets the user choose where the print goes, and "In
    // PDF-Datei drucken" with a file there prints into that file; the
    // window names the file and the INI keeps it for the next start.
    void printToPdfChosenInTheDialog() {
        // The dialog path applies only when the system has no default printer.
        if (!QPrinterInfo::defaultPrinterName().isEmpty())
            QSKIP("a system printer is set up here: nothing to choose");
        ClientRig s(m_server, false);
        const QString pdf = s.dir.filePath(u"gewaehlt.pdf"_s);
        QVERIFY(s.openShop());
        QVERIFY(enter(s, {{u"BS 300"_s, u"1"_s}}));
        QVERIFY(confirm(s));
        TDruckForm* f = form(s);
        f->show();
        bool chosen = false;
        // The print dialog runs its own modal loop inside click(). A 20 ms timer therefore polls
        // for it as the active modal widget and fills it in from within that loop.
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped as soon as the dialog is found, so it is handled only once.
            watch.stop();
            // The dialog's own controls: the printer list's PDF entry and the file name.
            auto* printers = dialog->findChild<QComboBox*>(u"printers"_s);
            auto* file = dialog->findChild<QLineEdit*>(u"filename"_s);
            // If the controls are not found under these object names, the dialog is rejected.
            // click() then returns and the chosen check fails instead of hanging.
            if (!printers || !file) {
                dialog->reject();
                return;
            }
            // Picks the last entry of the printer list as the PDF entry.
            printers->setCurrentIndex(printers->count() - 1);
            file->setText(pdf);
            chosen = true;
            dialog->accept();
        });
        watch.start();
        // Dialogs recorded so far are cleared before printing.
        s.dialogs.shown.clear();
        f->findChild<QPushButton*>(u"BtDrucken"_s)->click();
        QVERIFY(chosen);
        QVERIFY2(QFile::exists(pdf), qPrintable(s.boxes()));
        QVERIFY(s.boxes().endsWith(u"Druckauftrag wurde ausgeführt."_s));
        QVERIFY(pdfText(pdf).contains(u"BS 300"_s));
        QCOMPARE(f->findChild<QLabel*>(u"LbDruckername"_s)->text(), u"Aktueller Drucker: gewaehlt.pdf"_s);
        // The chosen file is kept under Bestelldrucker/PdfDatei in the INI next to the program.
        QCOMPARE(LokalIni(s.beside(u".ini"_s)).read(u"Bestelldrucker"_s, u"PdfDatei"_s), pdf);
        f->close();
    }

    // Print option 2: the window prints at once and closes itself.
    void printAtOnce() {
        ClientRig s(m_server, false);
        const QString pdf = s.dir.filePath(u"sofort.pdf"_s);
        s.platform.env.insert(u"QTX_PRINT_TO_PDF"_s, pdf);
        QVERIFY(s.openShop());
        settings(s, [](ClientOptions& o) { o.auftragDrucken = 2; });
        QVERIFY(enter(s, {{u"BS 300"_s, u"1"_s}}));
        QVERIFY(confirm(s));
        bool timedOut = false;
        // A 20-second guard rejects the window if it never closes on its own. showModal then
        // returns and the timedOut check fails instead of the run hanging.
        QTimer::singleShot(20000, form(s), [&] {
            timedOut = true;
            form(s)->reject();
        });
        // showModal blocks until the window has printed and closed.
        s.client->shop()->confirmation().showModal();
        QVERIFY(!timedOut);
        QVERIFY(!form(s)->isVisible());
        QVERIFY(pdfText(pdf).contains(u"BS 300"_s));
    }

    // Saved as a file in the data folder: the text, the header and the rows.
    void savedFile() {
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        settings(s, [](ClientOptions& o) { o.bestelldatei = true; });
        QVERIFY(enter(s, {{u"BS 300"_s, u"1"_s}, {u"EL 77"_s, u"1"_s}}));
        // The folder is taken before booking. Exactly one file must appear, named DEMO_ plus the
        // rig clock's time as yyyyMMddhhmmss, plus .csv.
        const QDir folder(s.form->session()->dataFolder() + u"/Bestellungen"_s);
        QVERIFY(confirm(s));
        const QStringList files = folder.entryList({u"DEMO_*.csv"_s}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first(), u"DEMO_"_s + s.clock.now().toString(u"yyyyMMddhhmmss"_s) + u".csv"_s);
        QFile file(folder.filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is read as Latin-1 and split on CRLF.
        const QStringList lines = QString::fromLatin1(file.readAll()).split(u"\r\n"_s);
        QCOMPARE(lines.value(0), u"Bestellung REF1 ist bei "_s + firma(s) + u" eingegangen am "_s + kZeit);
        // The column header is searched for rather than expected at a fixed line, because the text
        // lines before it precede the table.
        const qsizetype header = lines.indexOf(u"Pos;Menge;Einh.;Artikelnummer;Bezeichnung;LAdr;LiefArt;"
                                               "Entnahmefiliale;NettoBetr.;BruttoBetr.;Ihre Bemerkung"_s);
        QVERIFY2(header > 0, qPrintable(lines.join(u'\n')));
        QVERIFY(lines.value(header + 1).startsWith(u"1;1;Stk;BS 300;"_s));
        // After the BS 300 line come a blank row and the own-warehouse heading, then EL 77, in the
        // same order as the print grid.
        QCOMPARE(lines.value(header + 2), QString());
        QVERIFY(lines.value(header + 3).startsWith(u"Bestellzeilen per Email übermittelt an "_s));
        QVERIFY(lines.value(header + 4).startsWith(u"2;1;Stk;EL 77;"_s));
    }

    // The confirmation by mail: sent at once, asked first (and declined),
    // or refused for an address without "@" and ".".
    void mailed_data() {
        QTest::addColumn<int>("emailSenden");
        QTest::addColumn<int>("auftragDrucken");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("box");
        // emailSenden 2 sends at once, 1 asks first and 0 never mails; auftragDrucken is set per
        // row as given.
        QTest::newRow("always")
            << 2 << 1 << u"kunde@werkstatt.example"_s << true
            << u"Auftragsbestätigung wurde als Email gesendet an \"kunde@werkstatt.example\""_s;
        // The queued No answer declines the question, so nothing is sent and the question is the
        // only box.
        QTest::newRow("asked, no") << 1 << 0 << u"kunde@werkstatt.example"_s << false
                                   << u"Wollen Sie die Auftragsbestätigung als Email senden an "
                                      "\"kunde@werkstatt.example\" ?"_s;
        // With emailSenden 2 but an address lacking both "@" and ".", a box explains the problem
        // and nothing is sent.
        QTest::newRow("invalid address")
            << 2 << 1 << u"kunde-werkstatt"_s << false
            << u"Emailadresse \"kunde-werkstatt\" ungültig oder nicht definiert.)\r\n"
               "Definieren Sie Ihre Emailadresse im Optionen-Fenster."_s;
        QTest::newRow("never") << 0 << 1 << u"kunde@werkstatt.example"_s << false << QString();
    }
    void mailed() {
        QFETCH(int, emailSenden);
        QFETCH(int, auftragDrucken);
        QFETCH(QString, address);
        QFETCH(bool, sent);
        QFETCH(QString, box);
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        settings(s, [&](ClientOptions& o) {
            o.emailSenden = emailSenden;
            o.auftragDrucken = auftragDrucken;
            o.bestellEmail = address;
        });
        QVERIFY(enter(s, {{u"BS 300"_s, u"1"_s}}));
        // One No is queued for any question; rows that ask nothing leave it unused.
        s.dialogs.answers.enqueue(Dialogs::Answer::No);
        const int before = mails();
        QVERIFY(confirm(s));
        QCOMPARE(mails(), before + (sent ? 1 : 0));
        QCOMPARE(s.boxes(), box);
        if (!sent)
            return;
        QCOMPARE(mail(u"EMPFAENGER"_s, u"100"_s), address);
        QCOMPARE(mail(u"BETREFF"_s, u"100"_s), u"Ihr Auftrag REF1 bei "_s + firma(s) + u" ist eingegangen"_s);
        const QString text = mail(u"TEXT"_s, u"100"_s);
        QVERIFY(text.startsWith(u"Bestellung REF1 ist bei "_s + firma(s) + u" eingegangen am "_s + kZeit));
        QVERIFY(text.contains(u"\r\n1;1;Stk;BS 300;"_s));
        // The net amount of BS 300 is written with EUR.
        QVERIFY(text.contains(u"49,40EUR"_s));
        QVERIFY(!text.contains(u"€"_s));
        // MemoEmail starts with the same first line as the mailed text.
        QCOMPARE(logic(s).MemoEmail.split(u"\r\n"_s).value(0),
                 u"Bestellung REF1 ist bei "_s + firma(s) + u" eingegangen am "_s + kZeit);
    }

    // "Email jetzt senden" on the panel mails without asking.
    void mailFromPanel() {
        ClientRig s(m_server, false);
        QVERIFY(s.openShop());
        settings(s, [](ClientOptions& o) {
            o.emailSenden = 1;
            o.auftragDrucken = 1;
            o.bestellEmail = u"kunde@werkstatt.example"_s;
        });
        QVERIFY(enter(s, {{u"BS 300"_s, u"1"_s}}));
        const int before = mails();
        QVERIFY(confirm(s));
        // With these settings, no mail goes out at booking time.
        QCOMPARE(mails(), before);
        TDruckForm* f = form(s);
        f->show();
        QVERIFY(f->findChild<QWidget*>(u"PanelEmail"_s)->isVisible());
        QCOMPARE(f->findChild<QLabel*>(u"LbEmail"_s)->text(),
                 u" Bestellung als Email senden an: kunde@werkstatt.example"_s);
        // The button sends at once, without asking, and reports with the same box as automatic
        // sending.
        f->findChild<QPushButton*>(u"BtEmailSenden"_s)->click();
        QCOMPARE(mails(), before + 1);
        QCOMPARE(s.boxes(), u"Auftragsbestätigung wurde als Email gesendet an \"kunde@werkstatt.example\""_s);
        f->close();
    }

    // While the window is open over TCP its keep-alive sends the short
    // search at the idle interval less 2 seconds; over SOAP it keeps none.
    void keepAlive_data() { addTransportRows(); }
    void keepAlive() {
        QFETCH(bool, soap);
        // Runs once for each transport row, with soap selecting the transport.
        ClientRig s(m_server, soap);
        QVERIFY(s.openShop());
        QVERIFY(enter(s, {{u"BS 300"_s, u"1"_s}}));
        QVERIFY(confirm(s));
        TDruckForm* f = form(s);
        f->show();
        auto* timer = f->findChild<QTimer*>(u"AliveTimer1"_s);
        QCOMPARE(timer->isActive(), !soap);
        const QString log = s.logLines.join(u'\n');
        QVERIFY(log.contains(u"AliveTimer.Interval="_s));
        if (!soap) {
            QCOMPARE(timer->interval(), s.form->session()->connection().idleTime - 2000);
            // Fires timeout by hand instead of waiting a full interval. The log then shows the
            // search was triggered, and the timer keeps running afterwards.
            QMetaObject::invokeMethod(timer, "timeout");
            QVERIFY(s.logLines.join(u'\n').contains(u"DruckForm Timer triggered "_s));
            QVERIFY(timer->isActive());
        }
        f->close();
        // Closing the window stops the timer.
        QVERIFY(!timer->isActive());
    }
};

// QTEST_MAIN creates a QApplication, which the widgets and print dialogs need.
QTEST_MAIN(TestDruckForm)
#include "tst_druckform.moc"
