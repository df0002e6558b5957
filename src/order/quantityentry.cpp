/*
 * Handles a quantity typed into a draft order line. enter checks, caps and rounds the quantity,
 * resets the line, and hands a line with a description to distribute. distribute spreads the
 * quantity in order: the customer's own warehouse in DEBITOR_LAGER_MODUS 2 (placeOwnWarehouse),
 * then branch placements from StockService in a loop, then outside warehouses (placeOutside), with
 * whatever is left going to decideRest and the procurement decision. The first portion goes into
 * the typed row; later portions become inserted lines built by portionLine, and outside portions
 * are written with outsideLine. All steps share the visible grid, the shadow grid and storedMenge
 * through DraftContext, and appendEmptyLine keeps an empty line at the end.
 */
#include "order/quantityentry.h"

#include "link/serverlink.h"
#include "model/linevalues.h"
#include "model/modelcontext.h"
#include "model/uitexts.h"
#include "order/deliverychoice.h"
#include "order/draftcontext.h"
#include "order/draftorder.h"
#include "order/procurementparams.h"
#include "order/quantityrules.h"
#include "platform/dialogs.h"
#include "services/articlewindows.h"
#include "services/clientservices.h"
#include "services/deliveryaddresses.h"
#include "services/deliveryrules.h"
#include "services/procurementdecision.h"
#include "services/statisticsservice.h"
#include "services/stockservice.h"
#include "services/vkklcolumns.h"
#include "session/customerdata.h"

using namespace Qt::StringLiterals;
using namespace VkklColumns;

// Every message is logged. A dialog appears only when messages are enabled and no import is
// running, so an import never waits on a box.
void QuantityEntry::message(const QString& text) const {
    m_d.log(text);
    if (m_d.settings.messagesEnabled() && !m_d.settings.importRunning)
        m_d.s.dialogs.message(QString(), text);
}

// The quantity goes to 0, the backorder flag to 0 and EXT_LAGER to " ". The row's local
// outside-warehouse name is cleared only when the server accepted the change, so a failed reset
// leaves the row as it stood.
bool QuantityEntry::resetLine(int row) {
    LineValues v = LineValues::forLine(m_d.grid.cell(iVkklId, row));
    v.set(LineValues::MENGE, u"0"_s);
    v.set(LineValues::Rueckstand, u"0"_s);
    v.set(LineValues::EXT_LAGER, u" "_s);
    QString error;
    const bool ok = m_o.sendChange(v, row, Menge, nullptr, &error);
    m_d.log(u"Menge setzen Ext_Lager zurücksetzen Error="_s + (ok ? u"0"_s : error));
    if (ok)
        m_d.setExterneFiliale(row, QString());
    return ok;
}

void QuantityEntry::enter(int row, const QString& text) {
    StringGrid& g = m_d.grid;
    // Rows outside 1 to rowCount-1 are ignored.
    if (row < 1 || row >= g.rowCount())
        return;
    bool isNumber = false;
    int menge = text.trimmed().toInt(&isNumber);
    // For a non-number or a negative value, the cell gets back its earlier value and the editor
    // reopens so the user can type again. This box goes straight to the dialogs and is not logged.
    if (!isNumber || menge < 0) {
        if (m_d.settings.messagesEnabled())
            m_d.s.dialogs.message(QString(), Txt::get(Txt::MengeEingabeFehler, {text}));
        m_o.restoreCell(iMenge, row);
        m_o.reopenEditor(Menge, row);
        return;
    }
    // Example: a value above maxMenge shows the message, then continues with exactly maxMenge.
    if (menge > QuantityRules::maxMenge) {
        message(u"Es können maximal %1 Artikel bestellt werden."_s.arg(QuantityRules::maxMenge));
        menge = QuantityRules::maxMenge;
    }
    // A number that found nothing stands in the row over the line's earlier
    // article: a quantity now would order that one, which nobody typed.
    const QString nichtGefunden = m_d.link.vkklEnvironment().context.notFound();
    if (g.cell(iLogo, row) == nichtGefunden) {
        message(nichtGefunden + u"\r\n"_s + Txt::get(Txt::nichtfertig));
        m_o.restoreCell(iMenge, row);
        return;
    }
    const QString artikel = g.cell(iArtikelnummer, row).trimmed();
    if (!artikel.isEmpty()) {
        // A non-empty refusal from the delivery rules sets the quantity to 0 and ends the entry.
        const QString refusal = m_d.services.delivery->checkDeliveryCode(row, artikel);
        if (!refusal.isEmpty()) {
            message(refusal);
            m_o.set_Menge(row, u"0"_s);
            return;
        }
    }
    const QString te = g.cell(iFixeTe, row);
    const bool fixed = g.cell(iIstFix, row).trimmed() == u"1";
    // Zero is not rounded. Any other quantity is rounded to the technical unit given by iFixeTe
    // and the fixed flag.
    if (menge != 0)
        menge = DeliveryRules::roundToUnit(te, QString::number(menge), fixed, false);
    // A line already marked "JA" is unmarked before the new quantity is placed.
    if (g.cell(iBestellen, row) == u"JA")
        m_o.set_Bestellen(row, false, false, true, QString(), QString(), u"0"_s);
    // What the line holds already would hide the stock it is placed from:
    // it is reset first, unless the server holds 0 for it already and the
    // quantity is the one last confirmed for the row.
    const auto stored = m_d.storedMenge.constFind(g.cell(iVkklId, row));
    // Example: storedMenge holds "0" for this VKKL id and the shadow quantity reads "5". Typing 5
    // skips the reset, while typing 6 or 0 resets the line.
    const bool heldNothing = stored != m_d.storedMenge.cend() && stored.value() == u"0";
    if (!(menge != 0 && heldNothing && QString::number(menge) == m_d.shadow.cell(iMenge, row).trimmed()))
        resetLine(row);

    // A quantity makes an ordinary line of all but a procurement line.
    if (menge != 0 && g.cell(iArt, row).trimmed() != u"BE")
        m_o.deliveryChoice().Set_LieferArt(u"2"_s, row, QString(), true);

    // A line without a description, or a quantity of 0, only gets its quantity set; nothing is
    // distributed.
    if (g.cell(iBezeichnung, row).trimmed().isEmpty() || menge == 0) {
        const QString error = m_o.set_Menge(row, QString::number(menge));
        if (!error.isEmpty())
            message(error);
        return;
    }
    distribute(row, artikel, menge, te, fixed);
}

void QuantityEntry::distribute(int row, const QString& artikel, int menge, const QString& te, bool fixed) {
    StringGrid& g = m_d.grid;

    // The wanted quantity over the branches: the first portion in this line,
    // each further one in a new line of the same article.
    const QString code = g.cell(iLieferungscode, row).trimmed();
    const QString adresse = g.cell(iLieferadresse, row).trimmed();
    // Delivery codes "97" and "98" count as express, here and in placeOutside.
    const bool express = code == u"97" || code == u"98";
    // For tenant 4 the quantity is only written into the grid cell here. The delivery choice then
    // handles the line.
    if (express && m_d.settings.tenant == 4) {
        // Tenant "4" takes night express from its outside warehouses.
        g.setCell(iMenge, row, QString::number(menge));
        m_o.deliveryChoice().choose(row, u"Nachtexpress"_s);
        return;
    }
    // Night express and parcel service stay on the line's branch; other
    // lines start at the branch their address sees.
    QString start =
        express ? g.cell(iFiliale, row).trimmed() : m_o.deliveryChoice().SichtfromLieferadr(adresse);
    // A start branch "SL" is replaced by the connection branch when one is configured.
    if (start == u"SL" && !m_d.settings.connectionBranch.isEmpty())
        start = m_d.settings.connectionBranch;
    m_d.log(u"set_Filiale %1 %2"_s.arg(start, m_o.set_Filiale(row, start, true)));
    m_d.record(18, u"Artikel in Warenkorb Menge"_s, row);
    // unit is what roundToUnit makes of a single piece. portionOf and SetMengeStatus use it as the
    // step that portions are cut to.
    const int unit = DeliveryRules::roundToUnit(te, u"1"_s, fixed, false);
    // Further lines are appended: the empty line at the end goes first.
    m_o.dropEmptyLastRow(row);
    int rest = menge;
    // placeOwnWarehouse takes row by reference and may move it to a line it inserted. If that call
    // places everything, only the empty last line is added.
    if (m_d.settings.debitorLagerModus == 2) {
        rest = placeOwnWarehouse(row, artikel, code, unit, rest);
        if (rest <= 0) {
            appendEmptyLine();
            return;
        }
    }
    int last = row;
    int lines = 0;
    // Each SetMengeStatus call places part of rest and reports the new rest in p.rest. Example:
    // rest 10, first placement 6 at branch A with p.rest 4 goes into the typed row; the next
    // placement of 4 at branch B becomes an inserted line, and rest 0 ends the loop. The loop also
    // stops on an error, on status 1, on a non-positive amount or on an empty branch.
    while (rest > 0) {
        const StockService::Placement p =
            m_d.services.stock->SetMengeStatus(artikel, rest, unit, fixed, start, code);
        if (!p.error.isEmpty()) {
            m_d.log(p.error);
            break;
        }
        if (p.status == 1 || p.menge <= 0 || p.filiale.isEmpty())
            break;
        // The first portion updates the typed row: branch first, then quantity. A failure at
        // either step ends the whole distribution with only an empty line appended.
        if (lines == 0) {
            QString error = m_o.set_Filiale(row, p.filiale, true);
            if (error.isEmpty())
                error = m_o.set_Menge(row, QString::number(p.menge));
            if (!error.isEmpty()) {
                m_d.log(u"setMengeStatus -99 Restmenge=%1 %2"_s.arg(rest).arg(error));
                message(error);
                appendEmptyLine();
                return;
            }
            // The order-time check may assign another address for the chosen branch. The line
            // moves only when the check applies and the address differs.
            const DeliveryAddresses::OrderTimeAddress moved =
                m_d.services.addresses->orderTimeAddress(adresse, p.filiale);
            if (moved.applies && moved.address != adresse)
                moveToAddress(row, moved.address);
        } else {
            const QString at = m_d.services.addresses->orderTimeAddress(adresse, p.filiale).address;
            LineValues v = portionLine(artikel, u"2"_s, p.menge, code, p.filiale, at);
            // insertLine returns 0 on failure, which stops placing. last follows the newest
            // inserted row.
            const int added = m_o.insertLine(v, Menge);
            if (added == 0)
                break;
            last = added;
            m_d.record(18, u"Set_Menge Insert"_s, last);
        }
        // The iFahrt flag goes to the row that took this portion; for the first portion last is
        // still the typed row.
        g.setCell(iFahrt, last, p.fahrt ? u"1"_s : u"0"_s);
        ++lines;
        rest = p.rest;
    }
    // Outside warehouses are asked only when the branches left a rest. lines and last are updated
    // by reference there.
    if (rest > 0)
        rest = placeOutside(row, artikel, code, adresse, unit, rest, lines, last);

    // Nothing had a unit: the line itself carries all that is left, which
    // the decision writes as its rest.
    if (lines == 0)
        last = row;
    // When portions were placed, the typed row is marked ordered and decideRest puts the rest into
    // a new line next to last. When nothing was placed, the typed row itself goes to the decision.
    if (rest > 0) {
        // The portions are ordered; the rest is for the decision.
        if (lines > 0)
            m_o.set_Bestellen(row, false, false, true, QString(), QString(), u"1"_s);
        decideRest(last, lines > 0, artikel, code, adresse, rest, menge);
        return;
    }
    // The first line is marked last; with several portions the co-sale
    // articles follow the last portion, which the insert marked already.
    const bool more = lines > 1;
    m_o.set_Bestellen(row, !more, false, more, QString(), QString::number(menge), u"1"_s);
    appendEmptyLine();
    // dropEmptyLastRow removed the trailing empty line earlier, so after appendEmptyLine the row
    // before the new empty line is the last inserted portion. The article and "JA" checks make
    // sure of that before the co-sale articles are added.
    const int lastPortion = g.rowCount() - 2;
    if (more && lastPortion > row && g.cell(iArtikelnummer, lastPortion).trimmed() == artikel &&
        g.cell(iBestellen, lastPortion) == u"JA")
        m_o.addMitverkauf(artikel, lastPortion, QString::number(menge));
    // Quick entry goes on with the next article.
    if (rest <= 0 && m_d.services.quickSearch && m_d.services.quickSearch->quickEntry())
        m_o.reopenEditor(Artikelnummer, g.rowCount() - 1);
}

// The backorder flag is resent as IsRueckstand reports it for the row. Errors are shown to the
// user.
void QuantityEntry::moveToAddress(int row, const QString& adresse) {
    LineValues v = LineValues::forLine(m_d.grid.cell(iVkklId, row));
    v.set(LineValues::LIEFERADR, adresse);
    v.set(LineValues::Rueckstand, m_o.IsRueckstand(row));
    QString error;
    if (!m_o.sendChange(v, row, Lieferadresse, nullptr, &error))
        message(error);
}

void QuantityEntry::decideRest(int last, bool ownLine, const QString& artikel, const QString& code,
                               const QString& adresse, int rest, int menge) {
    StringGrid& g = m_d.grid;
    int target = last;
    // With ownLine, the rest gets a new line at the branch of last. A failed insert ends with only
    // an empty line appended.
    if (ownLine) {
        const QString filiale = g.cell(iFiliale, last).trimmed();
        const int added = m_o.insertLine(portionLine(artikel, u"2"_s, rest, code, filiale, adresse), Menge);
        if (added == 0) {
            appendEmptyLine();
            return;
        }
        target = added;
    }
    // The parameters come from the outside warehouse that branchStock reports for the target's
    // branch, looked up with the tenant's rest kind.
    const StockService::BranchStock stock =
        m_d.services.stock->branchStock(artikel, g.cell(iFiliale, target).trimmed());
    const TBeschaffungInfo b =
        ProcurementParams::fetch(m_d, u"Seteditor nach leerräumen2 "_s,
                                 ProcurementParams::restKind(m_d.settings.tenant), target, stock.warehouse);
    m_d.log(
        u"setEditText nach leerräumen Lagerauftrag oder Express beschaffen: Rest=%1 Beschaffungsparameter=%2"_s
            .arg(rest)
            .arg(b.Beschaffung_setzen ? u"1"_s : u"0"_s));
    const ProcurementDecision::Outcome o =
        m_d.services.procurement->Setze_Rueck_Beschaff(target, true, b, u"1"_s, QString::number(menge), rest);
    // On a refusal with alternative article numbers, the user sees a message and the alternative
    // list, and control falls through to appendEmptyLine. Without alternatives, the row keeps its
    // refusal reason.
    if (!o.accepted) {
        const bool alternatives = !m_d.services.quickSearch->alternativeNumbers(target).isEmpty();
        if (alternatives) {
            const QString text =
                Txt::get(Txt::KeinArtikelBestand, {artikel}) + Txt::get(Txt::Alternativ_vorhanden);
            m_d.log(u"setEditText Setze_Rueck_Beschaffung nicht erfolgreich. "_s + text);
            if (m_d.settings.messagesEnabled())
                m_d.s.dialogs.message(QString(), text);
            m_d.services.quickSearch->showAlternativeList();
        } else {
            // The refused row keeps its reason and the status says it,
            // also past the re-read that the new line below brings.
            const QString error = g.cell(iErrorMessage, target);
            const QString id = g.cell(iVkklId, target);
            appendEmptyLine();
            // appendEmptyLine may re-read the grid. The error goes back only when the same VKKL id
            // still stands in that row and its error cell came back empty.
            if (target < g.rowCount() && g.cell(iVkklId, target) == id &&
                g.cell(iErrorMessage, target).isEmpty()) {
                m_d.grid.setCell(iErrorMessage, target, error);
                m_d.shadow.setCell(iErrorMessage, target, error);
            }
            m_o.status(0, u"ERR: \""_s + error + u'"');
            return;
        }
    } else if (o.serverMessage.contains(u"Artikel hat SEZ=0. Bitte "_s) ||
               o.serverMessage.contains(u"Der Artikel wurde in R"_s)) {
        if (m_d.isLastRow(target))
            m_o.Neue_Zeile();
        m_o.reopenEditor(Artikelnummer, std::min(target + 1, g.rowCount() - 1));
    }
    appendEmptyLine();
}

void QuantityEntry::appendEmptyLine() {
    const StringGrid& g = m_d.grid;
    // Only a last row with a description gets a new line after it, so an empty last row is never
    // doubled.
    if (!g.cell(iBezeichnung, g.rowCount() - 1).trimmed().isEmpty())
        m_o.Neue_Zeile();
}

// The values carry no VKKL id, so they describe a new line. The delivery code and the address are
// left out when empty.
LineValues QuantityEntry::portionLine(const QString& artikel, const QString& art, int menge,
                                      const QString& code, const QString& filiale,
                                      const QString& adresse) const {
    LineValues v;
    v.set(LineValues::ARTIKELNR, artikel);
    v.set(LineValues::ART, art);
    v.set(LineValues::MENGE, QString::number(menge));
    if (!code.isEmpty())
        v.set(LineValues::LIEFERUNGSCODE, code);
    v.set(LineValues::FILIALE, filiale);
    if (!adresse.isEmpty())
        v.set(LineValues::LIEFERADR, adresse);
    return v;
}

// Example: verfuegbar "17", rest 20, unit 6 gives min 17, then 17 - 5 = 12. A non-numeric
// verfuegbar converts to 0, which callers skip as below 1.
int QuantityEntry::portionOf(const Texterne_Filiale& w, int rest, int unit) {
    int portion = std::min(w.verfuegbar.trimmed().toInt(), rest);
    if (unit > 1)
        portion -= portion % unit;
    return portion;
}

// The line is always ordered and skips the dealer check. The procurement code and supplier come
// only from parameters that matched, and EXT_LAGER names the warehouse by its Filial_Code.
LineValues QuantityEntry::outsideLine(int row, const QString& art, int menge, const QString& branch,
                                      const QString& rueckstand, const TBeschaffungInfo& b,
                                      const Texterne_Filiale& w) const {
    LineValues v = LineValues::forLine(m_d.grid.cell(iVkklId, row));
    v.set(LineValues::ART, art);
    v.set(LineValues::MENGE, QString::number(menge));
    v.set(LineValues::FILIALE, branch);
    v.set(LineValues::Rueckstand, rueckstand);
    v.set(LineValues::BESTELLEN, u"1"_s);
    v.set(LineValues::KEINEHAENDLERPRUEFUNG, u"1"_s);
    v.set(LineValues::BESCHAFFUNGSCODE,
          b.Beschaffung_setzen ? b.BE_BeschaffungsCode : LineValues::unchanged());
    v.set(LineValues::LIEFERANTENNR, b.Beschaffung_setzen ? b.BE_Lieferant : LineValues::unchanged());
    v.set(LineValues::EXT_LAGER, w.Filial_Code);
    return v;
}

// Only warehouses with Verkaufsart "4" are used, each written as kind "15" without backorder, on
// the row's branch. After every portion that leaves a rest, an empty line of the article is
// inserted at the same branch and address, and the next portion goes there.
int QuantityEntry::placeOwnWarehouse(int& row, const QString& artikel, const QString& code, int unit,
                                     int rest) {
    StringGrid& g = m_d.grid;
    const StockService::External outside = m_d.services.stock->freeExternalStock(row, artikel, code);
    for (const Texterne_Filiale& w : outside.branches) {
        if (rest <= 0 || w.Verkaufsart.trimmed() != u"4")
            continue;
        const int taken = portionOf(w, rest, unit);
        if (taken < 1)
            continue;
        const TBeschaffungInfo b =
            ProcurementParams::fetch(m_d, u"Seteditor Debitorbestand "_s, u"2"_s, row, w);
        const LineValues v = outsideLine(row, u"15"_s, taken, g.cell(iFiliale, row).trimmed(), u"0"_s, b, w);
        QString error;
        // When the send fails, the rest is returned without this portion.
        if (!m_o.sendChange(v, row, Menge, nullptr, &error)) {
            message(error);
            return rest;
        }
        m_d.setExterneFiliale(row, w.standardtext);
        rest -= taken;
        if (rest <= 0)
            break;
        // The rest goes on in a new line of the article, at the same address.
        const int added =
            m_o.insertLine(portionLine(artikel, u"2"_s, 0, code, g.cell(iFiliale, row).trimmed(),
                                       g.cell(iLieferadresse, row).trimmed()),
                           Artikelnummer);
        if (added == 0)
            return 0;
        row = added;
    }
    return rest;
}

// Mirrors placeOwnWarehouse for the remaining warehouses in list order. The first portion reuses
// row while no portion is placed yet; later portions are inserted.
int QuantityEntry::placeOutside(int row, const QString& artikel, const QString& code, const QString& adresse,
                                int unit, int rest, int& lines, int& last) {
    const StockService::External outside = m_d.services.stock->freeExternalStock(row, artikel, code);
    if (!outside.error.isEmpty()) {
        m_d.log(outside.error);
        return rest;
    }
    const bool express = code == u"97" || code == u"98";
    for (const Texterne_Filiale& w : outside.branches) {
        // In mode 2, warehouses with Verkaufsart "4" are skipped.
        if (w.Verkaufsart.trimmed() == u"4" && m_d.settings.debitorLagerModus == 2)
            continue; // the own warehouse had its turn first
        if (rest <= 0)
            break;
        const int portion = portionOf(w, rest, unit);
        if (portion < 1)
            continue;
        const TBeschaffungInfo b =
            ProcurementParams::fetch(m_d, u"Seteditor nach leerräumen1 "_s, u"2"_s, row, w);
        // A warehouse that leaves a rest as backorder serves an ordinary line;
        // any other is procured from, received where its parameters say.
        const bool backorder = w.Rueckstanderlaubt.trimmed() == u"1" || !b.Beschaffung_setzen;
        QString branch =
            express ? m_d.settings.defaultBranch : m_o.deliveryChoice().SichtfromLieferadr(adresse);
        if (!backorder) {
            branch = b.BE_AnlieferFiliale;
            if (express && !m_o.deliveryChoice().branchServes(branch, code))
                branch = m_d.settings.defaultBranch;
        }
        m_d.log(
            u"setEditText nach leerräumen extern beschaffen: Rest=%1 Beschaffungsparameter=%2 %3"_s.arg(rest)
                .arg(b.Beschaffung_setzen ? u"1"_s : u"0"_s, w.BE_Param));
        const QString art = backorder ? u"2"_s : u"0"_s;
        int target = row;
        if (lines > 0) {
            // The inserted line carries the portion already; outsideLine then writes the full
            // update onto it through its VKKL id.
            target = m_o.insertLine(portionLine(artikel, art, portion, code, branch, adresse), Menge);
            if (target == 0)
                break;
        }
        const LineValues v = outsideLine(target, art, portion, branch, u"1"_s, b, w);
        QString error;
        // On a failed send the loop stops, and the returned rest still includes this portion.
        if (!m_o.sendChange(v, target, Menge, nullptr, &error)) {
            message(error);
            break;
        }
        m_d.record(50, u"Ext Filiale Beschaffung"_s, target);
        m_d.setExterneFiliale(target, w.standardtext);
        last = target;
        ++lines;
        // rest falls only by portions the server accepted.
        rest -= portion;
    }
    return rest;
}
