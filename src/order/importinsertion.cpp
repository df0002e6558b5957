/*
 * Turns the lines of an import run into draft order lines, both in the shared grid and on the
 * server. beginImport takes delivery defaults and a note from the grid's last row, and removes
 * that row if it holds no article. insertLines indexes the records by line and by article, works
 * out each line's delivery, then either places the article (place, newRow, insert2) or creates a
 * failed row (failedNewRow). finishImport adds or refreshes the trailing line and writes the
 * requested values back into failed rows. The grid and its shadow always gain and lose rows
 * together, and m_point, m_note, m_failed and the record indexes hold one run's state, so calls
 * must go in the order beginImport, insertLines, finishImport.
 */
#include "order/importinsertion.h"

#include "link/requests/articlerequests.h"
#include "link/requests/draftrequests.h"
#include "model/codetables.h"
#include "model/conversions.h"
#include "model/linevalues.h"
#include "order/deliverychoice.h"
#include "order/draftcontext.h"
#include "order/draftorder.h"
#include "order/procurementparams.h"
#include "order/quantityentry.h"
#include "order/quantityrules.h"
#include "platform/clock.h"
#include "platform/ending.h"
#include "platform/logger.h"
#include "services/deliveryrules.h"
#include "services/procurementdecision.h"
#include "services/stockservice.h"
#include "services/vkklcolumns.h"
#include "session/customerdata.h"
#include "session/session.h"

#include <QElapsedTimer>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;
using namespace VkklColumns;

namespace {

// Serves both as message text and as the iLogo state of a failed row, so finishImport and
// failedNewRow mark failed rows the same way.
const QString nichtGefunden = u"Artikel nicht gefunden"_s;
// The relation type of an article sold along with another.
constexpr int coSaleType = 4;

} // namespace

ImportInsertion::ImportInsertion(DraftOrder& order, Session& session)
    : m_o(order)
    , m_d(order.context())
    , m_session(session) {}

// Options are compared as trimmed text, so an "OFF" written with surrounding spaces still switches
// a feature off.
QString ImportInsertion::option(const QString& key) const {
    return m_session.options().value(key).trimmed();
}

bool ImportInsertion::isEmpty() const {
    const StringGrid& g = m_d.grid;
    // Row 0 is the header. A grid holding only the header, or one data row whose article is blank
    // (for example rowCount 2 with article "  "), counts as empty.
    return g.rowCount() < 2 || (g.rowCount() == 2 && g.cell(iArtikelnummer, 1).trimmed().isEmpty());
}

void ImportInsertion::deleteAll() {
    // messageLevel is 0 while deleteAllLines runs and gets its old value back when quiet leaves
    // scope.
    const QScopedValueRollback<int> quiet(m_d.settings.messageLevel, 0);
    m_o.deleteAllLines();
}

QString ImportInsertion::firstBestellInfo() const {
    // Returns an empty string when the grid has no data row.
    return m_d.grid.rowCount() > 1 ? m_d.grid.cell(iBestellInfo, 1).trimmed() : QString();
}

void ImportInsertion::reapplyLastQuantity() {
    const StringGrid& g = m_d.grid;
    const int last = g.rowCount() - 1;
    // Only a last data row that carries an error message gets its quantity cell entered again.
    if (last >= 1 && !g.cell(iErrorMessage, last).trimmed().isEmpty())
        m_o.enterQuantity(last, g.cell(iMenge, last));
}

ImportDraft::InsertionPoint ImportInsertion::beginImport() {
    StringGrid& g = m_d.grid;
    // Cleared here so that finishImport restores only rows that failed in this run.
    m_failed.clear();
    const int last = g.rowCount() - 1;
    InsertionPoint p;
    m_note.clear();

    // The last data row's address, code, branch and line id become the insertion point, and its
    // note goes into every row newRow writes.
    if (last >= 1) {
        p.address = g.cell(iLieferadresse, last).trimmed();
        p.code = g.cell(iLieferungscode, last).trimmed();
        p.branch = g.cell(iFiliale, last).trimmed();
        p.vkklId = g.cell(iVkklId, last).trimmed();
        m_note = g.cell(iBestellInfo, last).trimmed();
        if (g.cell(iArtikelnummer, last).trimmed().isEmpty()) {
            // An unused empty line: the imported lines take its place.
            if (!p.vkklId.isEmpty()) {
                // The server line is deleted first. A failure there is only logged, and the row is
                // removed locally either way.
                const LinkAnswer a = MyVKKLDelete(m_d.link, p.vkklId);
                if (!a.ok())
                    m_d.log(u"Import Leerzeile löschen: "_s + a.errorText);
            }
            // Shadow and grid lose the same row so their indexes stay aligned.
            m_d.shadow.removeRow(last);
            g.removeRow(last);
        }
    }
    // Without a last row or address, "0" is the address passed on to GetLieferungDetails.
    if (p.address.isEmpty())
        p.address = u"0"_s;
    // The pick-up branch of the insertion point's delivery kind.
    const DeliveryChoice::Details details = m_o.deliveryChoice().GetLieferungDetails(p.address, p.code);
    // Code and branch come from the details only where the last row left them empty.
    if (p.code.isEmpty())
        p.code = details.code;
    if (p.branch.isEmpty())
        p.branch = details.branch;
    // Kept for delivery(), which falls back on it for lines without their own address, code or
    // branch.
    m_point = p;
    return p;
}

// The code is the line's own code if it has one; otherwise the point's code when the line has no
// address; otherwise the details' code for the line's address. Example: a line with no address or
// code, point code "20", no tour in the details and not in-house ends with "97".
ImportInsertion::Delivery ImportInsertion::delivery(const ImportLine& line, const Options& options) const {
    Delivery d;
    d.address = line.lieferadresse.isEmpty() ? m_point.address : line.lieferadresse;
    const DeliveryChoice::Details details =
        m_o.deliveryChoice().GetLieferungDetails(d.address, line.lieferungscode);
    d.noTour = details.tourNr.isEmpty();
    d.code = !line.lieferungscode.isEmpty() ? line.lieferungscode
             : line.lieferadresse.isEmpty() ? m_point.code
                                            : details.code;
    // Empty codes fall back to "20" before the in-house rules compare against it.
    if (d.code.isEmpty())
        d.code = u"20"_s;
    if (options.inHouse) {
        // In-house lines are never night express; without a tour the
        // delivery is picked up (tenant "1") or goes by night express.
        if (d.code == u"97")
            d.code = u"20"_s;
        // For tenant 1 the details' ownCode may be empty; the check after this block then sets
        // "20".
        if (d.code == u"20" && d.noTour)
            d.code = m_d.settings.tenant == 1 ? details.ownCode : u"97"_s;
    } else if (d.code == u"20" && d.noTour) {
        d.code = u"97"_s;
    }
    if (d.code.isEmpty())
        d.code = u"20"_s;
    const QString branch = line.filiale.isEmpty() ? m_point.branch : line.filiale;
    d.text = m_d.deliveryText(d.code, branch);
    // A delivery whose text is "Abholung" takes the details' branch instead of the line's or
    // point's branch.
    d.branch = d.text == u"Abholung" ? details.branch : branch;
    if (d.branch.isEmpty())
        d.branch = details.branch;
    return d;
}

// Writes only local cells and makes no server call, so the caller follows with insert2 for the
// same row. The new row's index is the last index after grid and shadow each gained one row.
int ImportInsertion::newRow(const QString& artikel, int menge, const Delivery& d, const QString& filiale,
                            const QString& referenz, const QString& buchGr, const QString& te, bool fixed) {
    StringGrid& g = m_d.grid;
    g.appendRow();
    m_d.shadow.appendRow();
    const int row = g.rowCount() - 1;
    g.setCell(iLieferadresse, row, d.address);
    g.setCell(iArtikelnummer, row, artikel);
    g.setCell(iMenge, row, QString::number(menge));
    g.setCell(iLieferungsart, row, d.text);
    g.setCell(iLieferungscode, row, d.code);
    g.setCell(iFiliale, row, filiale);
    g.setCell(iReferenz, row, referenz);
    g.setCell(iBestellInfo, row, m_note);
    g.setCell(iBuchGr, row, buchGr);
    g.setCell(iFixeTe, row, te);
    g.setCell(iIstFix, row, fixed ? u"1"_s : u"0"_s);
    return row;
}

// Returns 0 on success, -1 when the link asks to end the program, and otherwise the server's
// result code. On every failure path *error is written, so error must not be null.
int ImportInsertion::insert2(int row, const QString& artikel, int menge, const Delivery& d,
                             const QString& filiale, const QString& referenz, QString* error) {
    StringGrid& g = m_d.grid;
    LineValues v;
    v.set(LineValues::Client, m_d.settings.clientIdent);
    v.set(LineValues::LIEFERADR, d.address);
    v.set(LineValues::ART, u"2"_s);
    // The article number sent to the server is cut to 25 characters; the grid cell keeps the full
    // text.
    v.set(LineValues::ARTIKELNR, artikel.left(25));
    v.set(LineValues::MENGE, QString::number(menge));
    v.set(LineValues::LIEFERUNGSCODE, d.code);
    v.set(LineValues::FILIALE, filiale);
    v.set(LineValues::REFERENZ, referenz);
    v.set(LineValues::KUNDENNOTIZ, m_note);
    VkklAnswer out;
    bool end = false;
    const LinkAnswer a = MyVKKLInsert2(m_d.link, v, out, &end);
    m_d.log(u"MyVKKLinsert2 ID=%1 %2 %3 Menge=%4 Lieferart=%5 %6"_s.arg(out.vkklId, artikel, filiale)
                .arg(menge)
                .arg(d.code, a.errorText));
    // Terminates and returns -1 so the caller treats the row as failed.
    if (end) {
        m_d.s.ending.myterminate(u"MyVKKLInsert2"_s, QString());
        return -1;
    }
    // A missing line id counts as failure even when the answer is ok. A failure with result 0
    // still returns -1, so callers always see non-zero.
    if (!a.ok() || out.vkklId.trimmed().isEmpty()) {
        *error = u"IVKKLinsert2:"_s + a.errorText;
        g.setCell(iErrorCode, row, QString::number(a.result));
        g.setCell(iErrorMessage, row, a.errorText);
        m_d.log(
            u"Nach Fehler durch MyVKKLinsert2 Ersatzweise IVKKLInit2 %1 Menge=%2 Error=%3 %4"_s.arg(artikel)
                .arg(menge)
                .arg(a.result)
                .arg(a.errorText));
        return a.result == 0 ? -1 : a.result;
    }
    // iPos receives the row index, and iBestellen is set to "1" before UpdateVKKL fills the row
    // from the server's answer lines.
    g.setCell(iVkklId, row, out.vkklId.trimmed());
    g.setCell(iPos, row, QString::number(row));
    g.setCell(iBestellen, row, u"1"_s);
    m_o.UpdateVKKL(Menge, out.lines, row, out.vkklId.trimmed(), u"4"_s);
    // The server may have put the line on another branch than wanted.
    if (g.cell(iFiliale, row).trimmed() != filiale && !filiale.isEmpty()) {
        // A non-empty return means the branch change was refused. This is only logged, and insert2
        // still reports success.
        const QString refused = m_o.set_Filiale(row, filiale, true);
        if (!refused.isEmpty())
            m_d.log(u"Fehler Filiale ändern: %1 Zeile %2"_s.arg(filiale).arg(row));
    }
    return 0;
}

// Looks up the article's network with kind "4" and keeps only relations of coSaleType. Each one is
// fetched and kept unless its booking group is "0" or it is blocked. An empty id or a failed
// network lookup gives an empty list; failed single fetches are skipped.
TArtikelArray ImportInsertion::companions(const QString& artiId) const {
    TArtikelArray out;
    TArtikelnetzArray net;
    if (artiId.trimmed().isEmpty() || !MySucheNetzArtikelKurz2(m_d.link, artiId, u"4"_s, net).ok())
        return out;
    for (const TArtikelnetz& n : std::as_const(net)) {
        if (Convert::toIntDef(n.TYP, 0) != coSaleType)
            continue;
        TArtikelArray found;
        if (!MyGetArtikel(m_d.link, u"0"_s, n.ARTIKELNR, QString(), QString(), found).ok() || found.isEmpty())
            continue;
        const TArtikelInfo& a = found.first();
        if (a.BUCH_GR.trimmed() != u"0" && a.GESPERRT.trimmed() != u"1")
            out << a;
    }
    return out;
}

// Each attempt writes a row with the remaining quantity and lets importPlacement choose a branch
// and amount, which updates stock. Example: menge 10, where branch A takes 6 (rest 4) and branch B
// takes 4 (rest 0), gives two rows and an empty return. Attempts are capped at the branch count
// plus one.
QString ImportInsertion::place(const QString& artikel, int menge, TBestandsInfo& stock, const QString& buchGr,
                               const QString& te, bool fixed, const Delivery& d, const QString& referenz,
                               ImportLog& log) {
    StringGrid& g = m_d.grid;
    int rest = menge;
    int last = 0;
    int status = 0;
    const int attempts = int(stock.FilialBestand.size()) + 1;
    QString message;
    for (int attempt = 0; rest > 0 && attempt < attempts; ++attempt) {
        const int row = newRow(artikel, rest, d, d.branch, referenz, buchGr, te, fixed);
        const StockService::Placement p = m_d.services.stock->importPlacement(g, row, rest, stock);
        // Nothing placed ends the branch loop. The row's error text is kept for the final message,
        // the row is removed, and status 1 unlocks the outside and backorder steps below.
        if (p.status == 1 || p.menge <= 0 || p.filiale.isEmpty()) {
            status = 1;
            message = g.cell(iErrorMessage, row);
            m_d.shadow.removeRow(row);
            g.removeRow(row);
            break;
        }
        QString error;
        // The row is inserted with the amount and branch the placement chose, not with rest.
        const int code = insert2(row, artikel, p.menge, d, p.filiale, referenz, &error);
        // A server failure leaves the row in the grid, marked failed, and stops the whole
        // placement with that error.
        if (code != 0) {
            failedRow(row, code, error, g.cell(iLogo, row), log);
            return error;
        }
        if (p.fahrt)
            g.setCell(iFahrt, row, u"1"_s);
        // The insert marks the line; a further update only when the mark or
        // the backorder flag is still missing.
        const QString marked = g.cell(iBestellen, row).trimmed();
        const QString rueckstand = m_o.IsRueckstand(row);
        // Marking runs when the insert left no "JA" or "1" mark, or when the row is a backorder.
        if ((marked != u"JA" && marked != u"1") || rueckstand == u"1") {
            if (!m_o.set_Bestellen(row, false, false, true, rueckstand, QString(), u"1"_s)) {
                const QString text =
                    g.cell(iErrorMessage, row) + u", Bestellen  in Datenzeile %1 kann nicht gesetzt "
                                                 u"werden (\"%2\")"_s.arg(row)
                                                     .arg(g.cell(iErrorMessage, row));
                failedRow(row, 0, text, g.cell(iLogo, row), log);
                return text;
            }
            // checkFahrt runs only after a successful marking.
            m_o.deliveryChoice().checkFahrt(row);
        }
        last = row;
        rest = p.rest;
    }
    // If the attempts run out without status 1, rest stays positive, the outside and backorder
    // steps are skipped, and the row fails with "Kein Bestand".
    if (rest <= 0)
        return {};

    // What no branch has: a line of its own for it, served from outside or
    // decided as backorder or procurement.
    const int row = newRow(artikel, rest, d, d.branch, referenz, buchGr, te, fixed);
    QString error;
    const int code = insert2(row, artikel, rest, d, d.branch, referenz, &error);
    if (code != 0) {
        failedRow(row, code, error, g.cell(iLogo, row), log);
        return error;
    }
    last = row;
    const int unit = DeliveryRules::roundToUnit(te, u"1"_s, fixed, false);
    // Outside warehouses are tried only after a failed placement, when EXT_FILIALE_IMPORT_AKZEPT
    // is not OFF, and for express codes only when GENERELL_NEX_LEER is not OFF.
    if (status == 1 && option(u"EXT_FILIALE_IMPORT_AKZEPT"_s) != u"OFF" &&
        (!CodeTables::isExpressCode(d.code) || option(u"GENERELL_NEX_LEER"_s) != u"OFF")) {
        int lines = 0;
        const int before = rest;
        // Returns the quantity still open; lines and last are updated through their references.
        rest = m_o.quantities().placeOutside(row, artikel, d.code, d.address, unit, rest, lines, last);
        if (rest != before)
            m_d.log(u"InsertMenge2 nach leerräumen extern beschaffen: Rest=%1"_s.arg(rest));
        if (rest > 0 && lines > 0) {
            // The outside warehouses took the line; the rest needs one more.
            const int more = newRow(artikel, rest, d, d.branch, referenz, buchGr, te, fixed);
            if (insert2(more, artikel, rest, d, d.branch, referenz, &error) != 0) {
                // Recorded with code 1 whatever insert2 returned.
                failedRow(more, 1, error, g.cell(iLogo, more), log);
                return error;
            }
            last = more;
        }
    }
    if (rest <= 0)
        return {};
    // The backorder decision works on the last row, using the warehouse of that row's branch and
    // the open quantity rest.
    if (status == 1 && option(u"GENERELL_RUECKSTAND_ERLAUBT"_s) != u"OFF") {
        const StockService::BranchStock branch =
            m_d.services.stock->branchStock(artikel, g.cell(iFiliale, last).trimmed());
        const TBeschaffungInfo b = ProcurementParams::fetch(m_d, u"Import Rückstand "_s,
                                                            ProcurementParams::restKind(m_d.settings.tenant),
                                                            last, branch.warehouse);
        // Companions are the import's own: none through the decision.
        const ProcurementDecision::Outcome o =
            m_d.services.procurement->Setze_Rueck_Beschaff(last, false, b, u"1"_s, QString(), rest);
        if (o.accepted)
            return {};
        // The decision's own message is preferred over the server's.
        message = o.message.isEmpty() ? o.serverMessage : o.message;
    }
    if (message.isEmpty())
        message = u"Kein Bestand"_s;
    // last is the row holding the open remainder, so the failure is shown on that row.
    failedRow(last, 1, message, g.cell(iLogo, last), log);
    return message;
}

QString ImportInsertion::insertArticle(int lineNo, const ImportLine& line, const TArtikelRecord& record,
                                       QList<TArtikelRecord>& records, const Delivery& d,
                                       const QString& referenz, ImportLog& log, Result& result) {
    const QString artikel = record.ArtikelNummer;
    const bool fixed = record.TE_IST_FIX.trimmed() == u"1";
    // A quantity whose integer part is 0 takes the fixed trading unit. A non-numeric part reads as
    // 1 and keeps the line's text: "0.5" becomes FIXE_TE, while "abc" stays "abc".
    QString menge = Convert::toIntDef(line.menge.section(u'.', 0, 0), 1) == 0 ? record.FIXE_TE : line.menge;
    QHash<QString, int> divisors;
    // QHash::insert replaces existing keys, so a booking group listed twice keeps its last
    // divisor.
    for (const Buchgruppe_divisor& b : CodeTables::buchgruppenDivisoren(m_session.options().list()))
        divisors.insert(b.Buchgruppe, b.divisor);
    const QuantityRules::Divided q =
        QuantityRules::divideByBookingGroup(lineNo, artikel, record.BUCH_Gruppe, menge, divisors,
                                            Convert::isFlagSet(option(u"BENUTZE_BUCHGRUPPENLISTE"_s)),
                                            record.FIXE_TE, fixed, option(u"TE_MENGE_ERHOEHEN"_s) == u"ON");
    QStringList messages;
    // A hint goes to the debug log, the import log and the returned messages.
    if (!q.hint.isEmpty()) {
        m_d.log(q.hint);
        log.add(q.hint);
        messages << q.hint;
    }

    // place changes this copy; shareStock then gives every record of the article the reduced
    // stock.
    TBestandsInfo stock = record.ArtBestand;
    QString message =
        place(artikel, q.menge, stock, record.BUCH_Gruppe, record.FIXE_TE, fixed, d, referenz, log);
    // Later lines of the same article see what this one took.
    shareStock(records, artikel, stock);
    if (!message.isEmpty())
        messages << message;

    // Companions are placed only when mitverkaufenImport is 0.
    if (m_session.settings().mitverkaufenImport == 0) {
        for (const TArtikelInfo& info : companions(record.ART_ID_Nummer)) {
            const QString companion = info.NUMMER;
            TBestandsInfo cstock;
            bool known = false;
            // A companion that is itself an article of the run uses the stock of its first found
            // record. Otherwise importStock fetches its stock for the delivery's branch.
            for (qsizetype at : m_recordsOfArticle.value(companion)) {
                if (records.at(at).gefunden) {
                    cstock = records.at(at).ArtBestand;
                    known = true;
                    break;
                }
            }
            if (!known)
                m_d.services.stock->importStock(companion, d.branch, &cstock);
            const QString m =
                place(companion, q.menge, cstock, info.BUCH_GR, info.TE.trimmed(), false, d, referenz, log);
            shareStock(records, companion, cstock);
            // Counted whether or not the companion's placement succeeded.
            ++result.companions;
            if (!m.isEmpty())
                messages << m;
        }
    }
    // Messages are joined with CRLF; the result is empty when every placement succeeded.
    return messages.join(u"\r\n"_s);
}

void ImportInsertion::shareStock(QList<TArtikelRecord>& records, const QString& artikel,
                                 const TBestandsInfo& stock) const {
    // Writes to each record listed for the article, so all of them see the same stock.
    for (qsizetype at : m_recordsOfArticle.value(artikel))
        records[at].ArtBestand = stock;
}

void ImportInsertion::failedRow(int row, int code, const QString& message, const QString& state,
                                ImportLog& log) {
    StringGrid& g = m_d.grid;
    QString text = message;
    const QString procure = u"Artikel kann über Beschaffung bestellt werden, bitte anrufen:"_s;
    // A text starting with the procurement notice is cut down to that notice without its final
    // colon.
    if (text.startsWith(procure))
        text = procure.chopped(1);
    log.add(u"Zeile %1 - %2"_s.arg(row).arg(text));
    log.add(m_o.extract_kladde(row));
    // Code 0 leaves the row's error cells as they are; iLogo is always written.
    if (code != 0) {
        g.setCell(iErrorCode, row, QString::number(code));
        g.setCell(iErrorMessage, row, text);
    }
    g.setCell(iLogo, row, state);
}

int ImportInsertion::failedNewRow(const ImportLine& line, const Delivery& d, const QString& shown, int code,
                                  const QString& message, ImportLog& log) {
    StringGrid& g = m_d.grid;
    // An empty server line that the user can correct.
    LineValues v;
    v.set(LineValues::Client, m_d.settings.clientIdent);
    v.set(LineValues::LIEFERADR, d.address);
    v.set(LineValues::ART, u"2"_s);
    v.set(LineValues::MENGE, u"0"_s);
    v.set(LineValues::LIEFERUNGSCODE, d.code);
    v.set(LineValues::FILIALE, d.branch);
    v.set(LineValues::REFERENZ, line.referenz);
    // Creates a server line with quantity 0 through insertLine. A returned row of 0 means it
    // failed: this is logged, 0 is returned and nothing is recorded.
    const int row = m_o.insertLine(v, Artikelnummer);
    if (row == 0) {
        m_d.log(u"Fehler init2 bei do_error:"_s + message);
        return 0;
    }
    // The requested article and quantity are written only locally, since the server line holds
    // neither.
    g.setCell(iArtikelnummer, row, shown);
    g.setCell(iMenge, row, line.menge);
    failedRow(row, code, message, nichtGefunden, log);
    g.setCell(iBestellen, row, QString());
    // Keyed by the server line id so finishImport can find the row again. A repeated id replaces
    // the earlier entry.
    m_failed.insert(g.cell(iVkklId, row).trimmed(),
                    {shown, line.menge, QString::number(code), g.cell(iErrorMessage, row)});
    m_d.log(message + u" -getArtikelzeile-> "_s + shown);
    return row;
}

ImportDraft::Result ImportInsertion::insertLines(QList<ImportLine>& lines, QList<TArtikelRecord>& records,
                                                 const Options& options, ImportProgress& progress,
                                                 ImportLog& log) {
    Result result;
    QElapsedTimer timer;
    // The timer covers all lines; its result goes into insertMs.
    timer.start();
    StringGrid& g = m_d.grid;
    const int start = g.rowCount();
    m_recordOfLine.clear();
    m_recordsOfArticle.clear();
    // Positions stay valid because records does not change size during the run (the header's
    // rule).
    for (qsizetype at = 0; at < records.size(); ++at) {
        // A line with two records goes by the last, as a scan from the front finds it.
        m_recordOfLine.insert(records.at(at).VKKL_index, at);
        m_recordsOfArticle[records.at(at).ArtikelNummer].append(at);
    }
    for (int i = 0; i < lines.size(); ++i) {
        // Progress counts rows added since the start, which can exceed the line index when a line
        // is split over branches.
        progress.setPosition(g.rowCount() - start);
        const ImportLine& line = lines.at(i);
        const Delivery d = delivery(line, options);
        const QString referenz = line.referenz.isEmpty() ? options.orderNumber : line.referenz;
        // A refused line becomes a failed row with code 61 and the refusal as its message, without
        // any article lookup.
        if (!line.refusal.isEmpty()) {
            failedNewRow(line, d, line.shownNumber.isEmpty() ? line.artikelNr : line.shownNumber, 61,
                         line.refusal, log);
            ++result.failedRows;
        } else {
            // The record of the line, and whether its article was found.
            const auto at = m_recordOfLine.constFind(i);
            const TArtikelRecord* record = at == m_recordOfLine.cend() ? nullptr : &records.at(*at);
            QString buchGr = record ? record->BUCH_Gruppe : u"0"_s;
            // A blocked record is treated like booking group "0", so it takes the not-found path
            // with the "nicht lieferbar" prefix.
            if (record && record->Gesperrt.trimmed() == u"1")
                buchGr = u"0"_s;
            bool accepted = false;
            // A line counts as accepted if any record of the same article was found, not only this
            // line's record.
            if (record)
                for (qsizetype other : m_recordsOfArticle.value(record->ArtikelNummer))
                    accepted = accepted || records.at(other).gefunden;
            if (accepted && buchGr.trimmed() != u"0") {
                const QString message =
                    insertArticle(i + 1, line, *record, records, d, referenz, log, result);
                if (!message.isEmpty())
                    result.messages << message;
            } else {
                QString shown = line.shownNumber;
                // If there is no shown number, the catalogue number is used when both it and the
                // feeder code are set, then the article number, then the catalogue number.
                if (shown.isEmpty())
                    shown = !line.katalogNr.isEmpty() && !line.einspeiserCode.isEmpty() ? line.katalogNr
                            : !line.artikelNr.isEmpty()                                 ? line.artikelNr
                                                                                        : line.katalogNr;
                QString message =
                    (buchGr.trimmed() == u"0" ? u"Artikel nicht lieferbar bzw. "_s : QString()) +
                    nichtGefunden;
                // A line's failureDetail replaces the generic detail listing article, catalogue
                // number and feeder.
                message += line.failureDetail.isEmpty()
                               ? u" (\"%1\",\"%2\" Einspeiser=%3)"_s.arg(line.artikelNr, line.katalogNr,
                                                                         line.einspeiserCode)
                               : line.failureDetail;
                failedNewRow(line, d, shown, 61, message, log);
                result.messages << message;
                ++result.failedRows;
            }
        }
        // Cancellation is checked only after a line is finished, so a line is never left half
        // inserted.
        if (progress.cancelled()) {
            result.cancelled = true;
            break;
        }
    }
    result.insertMs = timer.elapsed();
    return result;
}

void ImportInsertion::finishImport(bool linesRead) {
    StringGrid& g = m_d.grid;
    if (linesRead) {
        // A new empty line is added unless the last data row is already empty.
        if (g.rowCount() < 2 || !g.cell(iArtikelnummer, g.rowCount() - 1).trimmed().isEmpty())
            m_o.Neue_Zeile();
    } else {
        // Without lines read, UpdateVKKL is called with empty values and row 0.
        m_o.UpdateVKKL(QString(), {}, 0, u"0"_s, u"0"_s);
    }
    // The server keeps a failed row as an empty line: after the reading the
    // grid shows again what the file asked for and why it failed.
    for (int row = 1; row < g.rowCount(); ++row) {
        const auto it = m_failed.constFind(g.cell(iVkklId, row).trimmed());
        // Only rows whose id failed in this run and whose article the server left empty are
        // rewritten.
        if (it == m_failed.cend() || !g.cell(iArtikelnummer, row).trimmed().isEmpty())
            continue;
        g.setCell(iArtikelnummer, row, it->artikel);
        g.setCell(iMenge, row, it->menge);
        g.setCell(iErrorCode, row, it->code);
        g.setCell(iErrorMessage, row, it->message);
        g.setCell(iLogo, row, nichtGefunden);
        g.setCell(iBestellen, row, QString());
    }
    // Cleared so a later run starts without this run's failures.
    m_failed.clear();
}

void ImportInsertion::setImportRunning(bool running) {
    // Writes the flag into the shared settings.
    m_d.settings.importRunning = running;
}
