/*
 * Works out the word a draft-order row shows in its logo cell from the row's error code and
 * message, its kind, its quantities and, for lines served from outside, the free external stock.
 * word checks the cases in a fixed order and returns at the first that fits. On the way it may
 * clear the row's mark cell and write the outside warehouse's text into iExterneFiliale. It also
 * caches the free external count in the iLoeschen cell of grid and shadow, which later calls read
 * back instead of asking the stock service.
 */
#include "order/draftlinestate.h"

#include "grid/stringgrid.h"
#include "model/conversions.h"
#include "model/modelcontext.h"
#include "services/stockservice.h"
#include "services/vkklcolumns.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace VkklColumns;

namespace DraftLineState {

namespace {

// -1 stands for anything that is not a plain whole number: "3" gives 3, while "2.5" gives -1
// because of the dot, as does any text tryToInt refuses.
int wholeNumber(const QString& text) {
    int value = -1;
    if (text.contains(u'.') || !Convert::tryToInt(text, value))
        return -1;
    return value;
}

} // namespace

// shadow and stock are optional; losesMark is written only when given, and then only to true.
QString word(StringGrid& grid, int row, const QString& menge, const ModelContext& context, const Texts& texts,
             StringGrid* shadow, StockService* stock, bool* losesMark) {
    const QString message = grid.cell(iErrorMessage, row);
    const QString nichtGefunden = context.notFound();
    // A not-found answer, by error tag or by the context's own not-found text, clears the mark
    // cell and shows that text.
    if (message.contains(u"ERR_ARTIKEL_NOT_FOUND") || message.contains(nichtGefunden)) {
        grid.setCell(iBestellen, row, QString());
        return nichtGefunden;
    }
    // Return lines and rows without a description are settled before any quantity check.
    if (grid.cell(iArt, row) == u"RL")
        return context.text(u"_LogoRuecklieferung"_s, u"Rücklieferung"_s);
    if (grid.cell(iBezeichnung, row).isEmpty())
        return u"..."_s;

    // q is the row's own quantity and m the one passed in; a fractional or unreadable value
    // becomes -1 and fails every positive test below.
    const int q = wholeNumber(grid.cell(iMenge, row));
    const int m = wholeNumber(menge);
    const QString code = grid.cell(iErrorCode, row).trimmed();
    const QString rueckstand =
        context.text(u"_Rueck_Erfolg2"_s, u"Der Artikel wird bei Bestellung in Rückstand genommen."_s);
    QString result = u"..."_s;
    // Clean means the code sorts at or below "0" as a string (empty or "0", for example) and the
    // message is empty or only the backorder notice; anything else clears the mark cell first.
    const bool clean = code.compare(u"0") <= 0 && (message.isEmpty() || message.contains(rueckstand));
    if (!clean) {
        grid.setCell(iBestellen, row, QString());
        if (message.contains(context.text(u"_KeinBestand"_s, u"Kein Bestand"_s)) ||
            message.contains(u"Es kann nicht die") ||
            message.contains(u"Artikel kann über Beschaffung bestellt werden, bitte anrufen:"))
            return u"KEINEMENGE"_s;
        if (code == u"0" || q < 0)
            return result;
        // A partial quantity, e.g. q=3 against m=5, shows TEILMENGE; only a message naming
        // "Filiale=0" lets the row go on to the checks below, with TEILMENGE as the fallback.
        if (q > 0 && q < m) {
            result = u"TEILMENGE"_s;
            if (!message.contains(u"Filiale=0"))
                return result;
        } else {
            return result;
        }
    }
    if (!(m > 0 && q > 0)) {
        // Nothing to order: a marked row loses its mark.
        if (losesMark && grid.cell(iBestellen, row) == u"JA")
            *losesMark = true;
        return u"..."_s;
    }
    // An unmarked row keeps the fallback, "..." or TEILMENGE.
    if (grid.cell(iBestellen, row) != u"JA")
        return result;
    const QString art = grid.cell(iArt, row);
    const bool extern_ = !grid.cell(iExtLager, row).trimmed().isEmpty();
    if (art == u"BE" && !extern_)
        return context.text(u"_Expressauftrag"_s, u"Expressauftrag"_s);
    // The whole quantity is deliverable.
    if (grid.cell(iMenge, row) == grid.cell(iZuLiefern, row))
        return art == u"BE" ? grid.cell(iExterneFiliale, row) : u"BESTELLT"_s;
    // Empty configured texts fall back to BESTELLT, here and for the outside-warehouse word.
    const QString lagerauftrag = texts.lagerauftrag.isEmpty() ? u"BESTELLT"_s : texts.lagerauftrag;
    if (art == u"PL" && !extern_)
        return lagerauftrag;
    // Served from outside: the free external stock kept for the row decides.
    QString candidate = texts.aussenlager.isEmpty() ? u"BESTELLT"_s : texts.aussenlager;
    const QString express = context.text(u"_Expressauftrag"_s, u"Expressauftrag"_s);
    int free = -1;
    // A whole number in the shadow's iLoeschen cell is the free count cached by an earlier call;
    // the shadow's logo then supplies the word unless it is "...".
    if (shadow && Convert::tryToInt(shadow->cell(iLoeschen, row).trimmed(), free)) {
        if (shadow->cell(iLogo, row) != u"...")
            candidate = shadow->cell(iLogo, row);
    } else if (stock) {
        // Not known yet: the outside warehouses' stock less what other rows take.
        const StockService::External outside = stock->freeExternalStock(
            row, grid.cell(iArtikelnummer, row).trimmed(), grid.cell(iLieferungscode, row).trimmed());
        // No free stock outside at all ends the search: express for BE, otherwise the stock-order
        // word.
        if (outside.total <= 0)
            return art == u"BE" ? express : lagerauftrag;
        free = 0;
        const QString ext = grid.cell(iExtLager, row).trimmed();
        const QString cut = u"("_s + context.text(u"_extZ"_s, u"ext. Z"_s) + u')';
        // Each branch adds its available count, negatives and unreadable values as 0: "5", "-2"
        // and "x" give 5. The row's own external branch also sets the shown name and the word, cut
        // before the "(ext. Z)" marker when that marker is not at the start.
        for (const Texterne_Filiale& w : outside.branches) {
            free += std::max(0, Convert::toIntDef(w.verfuegbar, 0));
            if (w.Filial_Code.trimmed() != ext)
                continue;
            grid.setCell(iExterneFiliale, row, w.standardtext);
            const qsizetype at = w.standardtext.indexOf(cut);
            candidate = at > 0 ? w.standardtext.left(at) : w.standardtext;
        }
    }
    // A known count goes into both grids so the next call takes the cached path; nothing free
    // means the stock-order word, or express for BE.
    if (free != -1) {
        grid.setCell(iLoeschen, row, QString::number(free));
        if (shadow)
            shadow->setCell(iLoeschen, row, QString::number(free));
        if (free <= 0)
            return art == u"BE" ? express : lagerauftrag;
    }
    // A row on branch SL shows the configured nexOstrand text in place of the candidate.
    if (grid.cell(iFiliale, row).trimmed() == u"SL" && !texts.nexOstrand.isEmpty())
        return texts.nexOstrand;
    return candidate;
}

} // namespace DraftLineState
