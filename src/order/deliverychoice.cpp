/*
 * Turns a delivery kind chosen for a draft line into a delivery code, branch and line kind, and
 * checks whether a branch or an article allows night express (code 97) or parcel service (98).
 * choose is the main path: LieferArt2Code maps the kind text to a code, GetLieferungDetails
 * supplies the address's tour, pickup branch and own code, the branch may move and the quantity be
 * taken off, set_Lieferungscode sends the code, and the quantity is placed again at the end. Line
 * changes go through sendChange, set_Menge, set_Filiale and set_Bestellen, while some grid and
 * shadow cells are written directly. Tenant, customer number and the delivery-kind settings switch
 * several steps.
 */
#include "order/deliverychoice.h"

#include "link/requests/articlerequests.h"
#include "link/serverlink.h"
#include "model/codetables.h"
#include "model/linevalues.h"
#include "model/uitexts.h"
#include "order/draftcontext.h"
#include "order/draftorder.h"
#include "order/procurementparams.h"
#include "platform/dialogs.h"
#include "services/stockservice.h"
#include "services/vkklcolumns.h"
#include "session/customerdata.h"

using namespace Qt::StringLiterals;
using namespace VkklColumns;

namespace {

// The position in this list is the index deliveryKinds passes with its request; a kind not in it
// gives index 0.
const QStringList kinds{u"Zustellung"_s, u"Abholung"_s, u"Nachtexpress"_s, u"Paketdienst"_s};

// Whether a branch offers the code's service (night express, parcel service).
bool offersService(const TFilialeKurz2& f, const QString& code) {
    if (code == u"97")
        return f.NACHTEXPRESS.trimmed() == u"1";
    if (code == u"98")
        return f.PAKETDIENST.trimmed() == u"1";
    return false;
}

// Whether the branch list has the branch with the code's service; a branch
// missing from the list offers nothing.
bool offers(const TFilialKurzArray2& branches, const QString& branch, const QString& code) {
    for (const TFilialeKurz2& f : branches) {
        if (f.CODE.trimmed() == branch.trimmed())
            return offersService(f, code);
    }
    return false;
}

} // namespace

void DeliveryChoice::message(const QString& text) const {
    m_d.log(text);
    if (m_d.settings.messagesEnabled())
        m_d.s.dialogs.message(QString(), text);
}

// Outside tenant 1 branch SL serves any code, even one that is no express code. Otherwise the
// customer's branch list decides, passing over entries whose LAGERMASKENINDEX is "0"; without
// customer data nothing is served.
bool DeliveryChoice::branchServes(const QString& branch, const QString& code) const {
    if (m_d.settings.tenant != 1 && branch.trimmed() == u"SL")
        return true;
    if (!m_d.customer)
        return false;
    for (const TFilialeKurz2& f : m_d.customer->branches) {
        if (f.CODE.trimmed() == branch.trimmed() && f.LAGERMASKENINDEX.trimmed() != u"0")
            return offersService(f, code);
    }
    return false;
}

// "Zustellung" gives 20, "Abholung" 1, "Nachtexpress" 97, "Paketdienst" 98; any other text is
// taken as a code, so "05" stays "05". Pick-up then becomes the pick-up code of its branch,
// staying "1" when none matches or customer data is missing.
QString DeliveryChoice::LieferArt2Code(const QString& kind, const QString& addressCode) const {
    const QString k = kind.trimmed();
    if (k == u"Paketdienst")
        return u"98"_s;
    const QString code = k == u"Zustellung"     ? u"20"_s
                         : k == u"Abholung"     ? u"1"_s
                         : k == u"Nachtexpress" ? u"97"_s
                                                : k;
    if (code != u"1" || !m_d.customer)
        return code;
    // Pick-up at the branch the address's details name for a pick-up.
    return pickupCode(GetLieferungDetails(addressCode, u"Abholung"_s).branch, code);
}

// The second argument is compared with the kind text "Abholung", not with a code. Without customer
// data or addresses every field stays empty.
DeliveryChoice::Details DeliveryChoice::GetLieferungDetails(const QString& addressCode,
                                                            const QString& code) const {
    Details d;
    const CustomerData* data = m_d.customer;
    if (!data || data->LAdr.isEmpty())
        return d;
    const TLieferadresseArray& list = data->LAdr;
    // An address code that is not found selects the first address.
    qsizetype at = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).CODE.trimmed() == addressCode.trimmed()) {
            at = i;
            break;
        }
    }
    const TLieferadresse& a = list.at(at);
    d.addressCode = a.CODE.trimmed();
    d.tourBranch = a.TOURFILIALE.trimmed();
    // Only the first address borrows the customer's tour branch when its own is empty.
    if (at == 0 && d.tourBranch.isEmpty())
        d.tourBranch = data->customer.TOURFILIALE.trimmed();
    d.tourNr = a.TOURNR.trimmed();
    d.ownCode = a.LIEFERUNGSCODE.trimmed();
    QString pickup;
    const QString text = CodeTables::lieferTextMitAbholfiliale(d.ownCode, data->deliveryCodes, data->branches,
                                                               m_d.link.vkklEnvironment().context, &pickup);
    // For an address whose code text has no "ABHOLUNG", a pick-up request takes the tour branch as
    // branch, while an express code or a tour branch shorter than 3 characters drops the tour
    // number and puts the default branch as tour branch.
    if (!text.toUpper().contains(u"ABHOLUNG")) {
        if (code.trimmed() == u"Abholung") {
            d.branch = d.tourBranch;
        } else if (CodeTables::isExpressCode(d.ownCode) || d.tourBranch.size() < 3) {
            d.tourNr.clear();
            d.tourBranch = m_d.settings.defaultBranch;
        }
    } else {
        // A pickup address makes the pickup branch the branch and, except for customer 11393 or a
        // customer with MAND_ID "1", the tour branch too.
        d.branch = pickup.trimmed();
        if (m_d.settings.kdnr != u"11393" && data->customer.MAND_ID.trimmed() != u"1")
            d.tourBranch = d.branch;
    }
    // Fallbacks: the customer's delivery code, the customer's branch, and the alternative branch
    // for the tour.
    d.code = d.ownCode.isEmpty() ? data->customer.LIEFERUNGSCODE.trimmed() : d.ownCode;
    if (d.branch.isEmpty())
        d.branch = data->customer.FILIALE.trimmed();
    if (d.tourBranch.isEmpty())
        d.tourBranch = m_d.settings.alternativeBranch;
    return d;
}

void DeliveryChoice::resetQuantity(int row) {
    // The row held another article with a quantity: that quantity goes
    // first, and a procurement line becomes an ordinary one again, or the
    // new article would be procured by express.
    const QString error = m_o.set_Menge(row, u"0"_s);
    if (!error.isEmpty())
        m_d.log(u"set_Menge:"_s + error);
    // Only a "BE" row goes back to line kind "2", with the address's default code; the outcome is
    // only logged.
    if (m_d.grid.cell(iArt, row).trimmed() == u"BE")
        m_d.log(u"set_LieferArt:"_s + Set_LieferArt(u"2"_s, row, QString(), true));
}

void DeliveryChoice::applyAddressBranch(int row) {
    QString branch = SichtfromLieferadr(m_d.grid.cell(iLieferadresse, row));
    // SL becomes the connection branch when one is set; an empty result leaves the row's branch
    // alone.
    if (branch == u"SL" && !m_d.settings.connectionBranch.isEmpty())
        branch = m_d.settings.connectionBranch;
    if (!branch.isEmpty())
        m_o.set_Filiale(row, branch, true);
}

// A night-express address gives the default branch. An address with a tour number, or without a
// pickup branch, gives its tour branch when it has one; otherwise the pickup branch; the
// customer's branch remains when nothing else applies.
QString DeliveryChoice::SichtfromLieferadr(const QString& addressCode) const {
    QString view = m_d.customer ? m_d.customer->customer.FILIALE.trimmed() : QString();
    const Details d = GetLieferungDetails(addressCode, QString());
    if (d.code == u"97")
        return m_d.settings.defaultBranch;
    if (!d.tourNr.isEmpty() || d.branch.isEmpty()) {
        if (!d.tourBranch.isEmpty())
            view = d.tourBranch;
    } else {
        view = d.branch;
    }
    return view;
}

QString DeliveryChoice::Set_LieferArt(const QString& art, int row, const QString& defaultBranch,
                                      bool withDefaultCode) {
    StringGrid& g = m_d.grid;
    // An invalid row, a row without key or a row already of that kind gives an empty string
    // without any change.
    if (row < 1 || row >= g.rowCount() || g.cell(iVkklId, row).trimmed().isEmpty())
        return QString();
    if (g.cell(iArt, row).trimmed() == CodeTables::zeilenartText(art))
        return QString();
    // For kind "2" the branch is the given default or the address's tour branch; branch and, with
    // withDefaultCode, the address's code are set only when the row's code is not express or that
    // branch offers it.
    if (art == u"2" && m_d.customer) {
        const Details d = GetLieferungDetails(g.cell(iLieferadresse, row), QString());
        const QString branch = defaultBranch.isEmpty() ? d.tourBranch : defaultBranch;
        const QString current = g.cell(iLieferungscode, row).trimmed();
        if (!CodeTables::isExpressCode(current) || offers(m_d.customer->branches, branch, current)) {
            m_o.set_Filiale(row, branch, true);
            if (withDefaultCode && !d.code.isEmpty())
                set_Lieferungscode(row, d.code);
        }
    }
    LineValues v = LineValues::forLine(g.cell(iVkklId, row));
    v.set(LineValues::ART, art);
    v.set(LineValues::Rueckstand, m_o.IsRueckstand(row));
    QString error;
    if (!m_o.sendChange(v, row, Art, nullptr, &error)) {
        message(u"Fehler Lieferart: "_s + error);
        return error;
    }
    // Kind "10" also empties the delivery kind cell in grid and shadow after the accepted change.
    if (art == u"10") {
        g.setCell(iLieferungsart, row, QString());
        m_d.shadow.setCell(iLieferungsart, row, QString());
    }
    return QString();
}

// Sends the flag with Rueckstand "0"; the error text is logged even when empty, then returned; no
// grid cell is written here.
QString DeliveryChoice::set_HaendlerPruefung(int row, const QString& flag) {
    StringGrid& g = m_d.grid;
    if (row < 1 || row >= g.rowCount() || g.cell(iVkklId, row).trimmed().isEmpty())
        return QString();
    LineValues v = LineValues::forLine(g.cell(iVkklId, row));
    v.set(LineValues::Rueckstand, u"0"_s);
    v.set(LineValues::KEINEHAENDLERPRUEFUNG, flag);
    QString error;
    m_o.sendChange(v, row, QString(), nullptr, &error);
    m_d.log(u"set_HaendlerPruefung "_s + error);
    return error;
}

// Writes "0" into the Fahrt cell of a valid row and always returns 0.
int DeliveryChoice::checkFahrt(int row) {
    if (row >= 1 && row < m_d.grid.rowCount())
        m_d.grid.setCell(iFahrt, row, u"0"_s);
    return 0;
}

// "JA" must match exactly here; each such row adds its branch, so duplicates stay.
QStringList DeliveryChoice::get_nex_filialen() const {
    QStringList out;
    const StringGrid& g = m_d.grid;
    for (int r = 1; r < g.rowCount(); ++r) {
        if (g.cell(iBestellen, r) == u"JA" && g.cell(iLieferungscode, r).trimmed() == u"97")
            out << g.cell(iFiliale, r).trimmed();
    }
    return out;
}

bool DeliveryChoice::pruefe_nex_filialen(const QString&, const QStringList&) {
    // Night express from several branches in one order is the server's matter.
    return true;
}

bool DeliveryChoice::pruefeNexFilialen(int row) {
    return pruefe_nex_filialen(m_d.grid.cell(iFiliale, row).trimmed(), get_nex_filialen());
}

// Asks the stock service where the quantity fits for night express, starting from the default
// branch. An error, or the default branch taking it all, leaves the quantity alone and gives an
// empty branch. Otherwise the quantity must come off; the branch is returned only when nothing is
// left over and at least one piece is placed: rest 0 at branch B gives B, rest 3 gives an empty
// branch.
QString DeliveryChoice::nexBranchFor(int row, int menge, bool* quantityToZero) {
    *quantityToZero = false;
    const StringGrid& g = m_d.grid;
    const QString artikel = g.cell(iArtikelnummer, row).trimmed();
    if (menge <= 0 || artikel.isEmpty() || !m_d.services.stock)
        return QString();
    const QString home = m_d.settings.defaultBranch;
    const StockService::Placement p =
        m_d.services.stock->SetMengeStatus(artikel, menge, 1, false, home, u"97"_s);
    if (!p.error.isEmpty() || (p.filiale == home && p.rest == 0))
        return QString();
    *quantityToZero = true;
    return p.rest == 0 && p.menge >= 1 ? p.filiale : QString();
}

// Sends kind "2", the branch, Rueckstand "0" and an external warehouse of one blank; with
// clearQuantity also quantity and order flag "0". Only an accepted change clears the external
// branch.
bool DeliveryChoice::resetToBranch(int row, const QString& branch, bool clearQuantity) {
    StringGrid& g = m_d.grid;
    LineValues v = LineValues::forLine(g.cell(iVkklId, row));
    v.set(LineValues::ART, u"2"_s);
    if (clearQuantity)
        v.set(LineValues::MENGE, u"0"_s);
    v.set(LineValues::FILIALE, branch);
    v.set(LineValues::Rueckstand, u"0"_s);
    if (clearQuantity)
        v.set(LineValues::BESTELLEN, u"0"_s);
    v.set(LineValues::EXT_LAGER, u" "_s);
    QString error;
    const bool ok = m_o.sendChange(v, row, Filiale, nullptr, &error);
    m_d.log(u"Packliste, Filiale und Ext_Lager zurücksetzen Error="_s + (ok ? u"0"_s : error));
    if (ok) {
        m_d.setExterneFiliale(row, QString());
    }
    return ok;
}

// Puts every fitting line of the address on the code: same address, not already of that kind, no
// error, with a description, on a branch that serves the code. A line whose quantity the default
// branch holds is then emptied, moved there, given its quantity back and marked; a failed step
// leaves the line where it stopped.
void DeliveryChoice::nightExpressForAddress(const QString& code, const QString& addressCode) {
    StringGrid& g = m_d.grid;
    for (int r = 1; r < g.rowCount(); ++r) {
        if (g.cell(iLieferadresse, r).trimmed() != addressCode.trimmed() ||
            LieferArt2Code(g.cell(iLieferungsart, r), addressCode) == code ||
            !g.cell(iErrorMessage, r).isEmpty() || g.cell(iBezeichnung, r).trimmed().isEmpty() ||
            !branchServes(g.cell(iFiliale, r), code))
            continue;
        if (!set_Lieferungscode(r, code).isEmpty())
            continue;
        const QString menge = g.cell(iMenge, r).trimmed();
        const QString artikel = g.cell(iArtikelnummer, r).trimmed();
        if (menge.toInt() <= 0 || !m_d.services.stock)
            continue;
        // The default branch serves the line when it holds the quantity.
        const QString home = m_d.settings.defaultBranch;
        const StockService::BranchStock stock = m_d.services.stock->branchStock(artikel, home);
        if (!stock.error.isEmpty() || !stock.found ||
            stock.warehouse.verfuegbar.trimmed().toInt() < menge.toInt())
            continue;
        if (!m_o.set_Menge(r, u"0"_s).isEmpty())
            continue;
        m_o.set_Filiale(r, home, true);
        if (m_o.set_Menge(r, menge).isEmpty())
            m_o.set_Bestellen(r, false, false, true, QString(), QString(), u"1"_s);
    }
}

// Codes that are not express pass; for night express an address that allows night delivery passes
// without the article lookup.
QString DeliveryChoice::articleFormCheck(const QString& code, const QString& addressCode,
                                         const QString& artikel) {
    if (!CodeTables::isExpressCode(code))
        return QString();
    if (code == u"97" && m_d.customer) {
        for (const TLieferadresse& a : m_d.customer->LAdr) {
            if (a.CODE.trimmed() == addressCode.trimmed() && a.NACHTANLIEF_MOEGLICH.trimmed() == u"1")
                return QString();
        }
    }
    const LinkAnswer a =
        MyGetArtikelLogistik(m_d.link, {QString(), u"0"_s, m_d.link.login().KdNr, artikel, u"0"_s});
    if (!a.ok())
        return a.errorText;
    if (a.lines.size() == 14 && a.lines.at(code == u"98" ? 4 : 3).trimmed() == u"0")
        return Txt::get(Txt::keinNEXPaket,
                        {artikel, Txt::get(code == u"98" ? Txt::Paketdienst : Txt::Nachtexpress)});
    return QString();
}

QString DeliveryChoice::checkDeliveryCode(int row, const QString& artikelnr) {
    return articleFormCheck(m_d.grid.cell(iLieferungscode, row).trimmed(), m_d.grid.cell(iLieferadresse, row),
                            artikelnr);
}

QString DeliveryChoice::set_Lieferungscode(int row, const QString& code) {
    StringGrid& g = m_d.grid;
    if (row < 1 || row >= g.rowCount() || g.cell(iVkklId, row).trimmed().isEmpty())
        return QString();
    LineValues v = LineValues::forLine(g.cell(iVkklId, row));
    v.set(LineValues::LIEFERUNGSCODE, code);
    const QString branch = m_d.settings.defaultBranch;
    // When the row's branch does not serve an express code, the row moves to the default branch
    // first and the change carries that branch too; without a default branch it stays.
    if (CodeTables::isExpressCode(code) && !branch.isEmpty() && !branchServes(g.cell(iFiliale, row), code)) {
        const QString moved = m_o.set_Filiale(row, branch, true);
        m_d.log(u"set_Lieferungscode set_filiale="_s + branch + u' ' + moved);
        v.set(LineValues::FILIALE, branch);
    }
    v.set(LineValues::Rueckstand, m_o.IsRueckstand(row));
    QString error;
    if (m_o.sendChange(v, row, Lieferungsart, nullptr, &error))
        return QString();
    // For code 97 in row 3 the text gains ', Lieferungscode "97" in Zeile 3 kann nicht gesetzt
    // werden'; the code goes into the error-code cell and the state word becomes "...".
    error += u", Lieferungscode \"%1\" in Zeile %2 kann nicht gesetzt werden"_s.arg(code).arg(row);
    g.setCell(iErrorCode, row, code);
    g.setCell(iLogo, row, u"..."_s);
    m_d.log(error);
    return error;
}

void DeliveryChoice::deliveryKinds(int row, const QString&) {
    const StringGrid& g = m_d.grid;
    // Needs a data row and the delivery-kind setting; tenant 1 with customer 11393 never gets the
    // list.
    if (g.rowCount() < 2 || row < 1 || !m_d.settings.lieferartAuswahl ||
        (m_d.settings.tenant == 1 && m_d.settings.kdnr == u"11393"))
        return;
    const int current = int(kinds.indexOf(g.cell(iLieferungsart, row).trimmed()));
    emit m_o.deliveryKindListRequested(row, std::max(current, 0));
}

// Handles only the delivery-kind column and then reports the edit as taken, whatever choose did.
bool DeliveryChoice::setLieferung(int column, int row, const QString& text) {
    if (column != iLieferungsart)
        return false;
    choose(row, text);
    return true;
}

void DeliveryChoice::choose(int row, const QString& kind) {
    StringGrid& g = m_d.grid;
    if (row < 1 || row >= g.rowCount())
        return;
    if (m_d.settings.tenant == 1 && m_d.settings.kdnr == u"11393")
        return;
    const QString k = kind.trimmed();
    // A disabled kind is refused before anything changes.
    if ((k == u"Abholung" && !m_d.settings.lieferartAbholung) ||
        (k == u"Nachtexpress" && !m_d.settings.lieferartNex)) {
        message(Txt::get(Txt::LieferartFehler));
        return;
    }
    // Zustellung and Abholung form one group, all other kinds the other; a marked "BE" line may
    // switch only within its group.
    const bool group = k == u"Zustellung" || k == u"Abholung";
    const QString current = g.cell(iLieferungsart, row).trimmed();
    const bool currentGroup = current == u"Zustellung" || current == u"Abholung";
    if (g.cell(iArt, row) == u"BE" && g.cell(iBestellen, row) == u"JA" && group != currentGroup) {
        message(Txt::get(Txt::LieferartBeschaff));
        return;
    }
    const QString addressCode = g.cell(iLieferadresse, row).trimmed();
    QString code = LieferArt2Code(k, addressCode);
    Details d = GetLieferungDetails(addressCode, k);
    // Delivery needs a tour: a missing tour branch, "kei" or no tour number refuses it, and a row
    // still on 20 goes back to the address's own code if that differs. Tenant 1 only sees the
    // message; others may put every line of the address on night express.
    if (code == u"20" && (d.tourBranch.isEmpty() || d.tourBranch == u"kei" || d.tourNr.isEmpty())) {
        // No tour: the address keeps its own code.
        if (g.cell(iLieferungscode, row).trimmed() == u"20" && !d.ownCode.isEmpty() && d.ownCode != u"20")
            set_Lieferungscode(row, d.ownCode);
        const QString text = Txt::get(Txt::keineZustellung);
        if (m_d.settings.tenant == 1) {
            message(text);
        } else if (m_d.s.dialogs.question(
                       u"Lieferungsart ändern."_s,
                       text + u"\r\nSollen alle Bestellzeilen mit dieser Lieferadresse auf "
                              u"\"Nachtexpress\" gesetzt werden ?"_s) == Dialogs::Answer::Yes) {
            nightExpressForAddress(u"97"_s, addressCode);
        }
        return;
    }

    // The quantity is read before any change so it can be placed again at the end; zero takes it
    // off at most once and records that only when set_Menge reports no error.
    const QString menge = g.cell(iMenge, row).trimmed();
    const bool hasQuantity = !menge.isEmpty() && menge != u"0";
    const QString before = g.cell(iFiliale, row).trimmed();
    const QString home = m_d.settings.defaultBranch;
    bool zeroed = false;
    const auto zero = [&] {
        if (hasQuantity && !zeroed && m_o.set_Menge(row, u"0"_s).isEmpty())
            zeroed = true;
    };
    // Tenant 6, non-express: the tour branch is used, but when it is the default branch, the
    // customer's own branch differs and the address's code differs from the new one, the
    // customer's branch is used and a pick-up gets its code.
    if (m_d.settings.tenant == 6) {
        if (!CodeTables::isExpressCode(code)) {
            QString branch = d.tourBranch;
            const QString own = m_d.customer ? m_d.customer->customer.FILIALE.trimmed() : QString();
            if (branch == home && own != home && !own.isEmpty() && d.ownCode != code) {
                m_d.log(
                    u"Lieferart=%1 neu:%2 Tourfiliale bisher=%3 neu=%4"_s.arg(d.ownCode, code, branch, own));
                branch = own;
                if (k == u"Abholung")
                    code = pickupCode(branch, code);
            }
            if (CodeTables::isExpressCode(g.cell(iLieferungscode, row).trimmed()))
                set_Lieferungscode(row, code);
            zero();
            const QString moved = m_o.set_Filiale(row, branch, true);
            m_d.log(u"Lieferart=%1 set_filiale %2%3"_s.arg(code, branch, moved));
        } else {
            // Tenant 6, express: a line with a quantity away from the default branch is reset
            // there with its quantity cleared, and zeroed follows that change. A non-empty answer
            // from set_Filiale is shown and ends the choice.
            if (before != home && hasQuantity)
                zeroed = resetToBranch(row, home, true);
            const QString moved = m_o.set_Filiale(row, home, true);
            m_d.log(u" Lieferart=%1 set_filiale %2 %3"_s.arg(code, home, moved));
            if (!moved.isEmpty()) {
                message(moved);
                return;
            }
        }
    }
    // Except under tenant 4, an express code the row's branch does not serve moves the row to the
    // default branch, the quantity taken off first.
    if (m_d.settings.tenant != 4 && CodeTables::isExpressCode(code) &&
        !branchServes(g.cell(iFiliale, row), code)) {
        zero();
        const QString moved = m_o.set_Filiale(row, home, true);
        if (!moved.isEmpty()) {
            message(moved);
            return;
        }
    }
    // Outside tenant 1 an SL row is reset to the connection branch, keeping its quantity.
    if (m_d.settings.tenant != 1 && g.cell(iFiliale, row).trimmed() == u"SL")
        resetToBranch(row, m_d.settings.connectionBranch, false);

    const QString artikel = g.cell(iArtikelnummer, row).trimmed();
    // Only rows with a description are checked; a refusal puts the previous kind back into the
    // cell.
    if (!g.cell(iBezeichnung, row).trimmed().isEmpty()) {
        const QString refusal = articleFormCheck(code, addressCode, artikel);
        if (!refusal.isEmpty()) {
            message(refusal);
            m_o.restoreCell(iLieferungsart, row);
            return;
        }
    }
    if (code == u"97" && m_d.settings.tenant == 4) {
        nightExpressFromOutside(row, menge);
        return;
    }
    // Night express: the branch that has the quantity when the default branch has not.
    QString target;
    // The night-express branch is searched only when the row was not on the default branch both
    // before and now.
    if (code == u"97" && m_d.settings.tenant != 4 &&
        !(before == home && g.cell(iFiliale, row).trimmed() == home)) {
        bool toZero = false;
        target = nexBranchFor(row, menge.toInt(), &toZero);
        if (toZero)
            zero();
    }

    // Its result is always true and is ignored.
    pruefe_nex_filialen(g.cell(iFiliale, row).trimmed(), get_nex_filialen());
    // The state word starts over; the rebuild of an accepted change gives
    // the row its new one.
    g.setCell(iLogo, row, u"..."_s);
    const QString error = set_Lieferungscode(row, code);
    // An error text beginning with "Der Artikel wurde in R" is not treated as a failure. On a
    // failure the status line shows the row's error cell and stock info is requested for rows with
    // a description.
    if (!error.isEmpty() && !error.startsWith(u"Der Artikel wurde in R")) {
        message(error);
        m_o.status(0, u"ERR: \""_s + g.cell(iErrorMessage, row) + u'"');
        g.setCell(iLogo, row, u"..."_s);
        if (!g.cell(iBezeichnung, row).trimmed().isEmpty() && m_d.services.stock)
            m_d.services.stock->stockInfo(row);
        return;
    }
    // The empty line at the end follows a choice for the same address and branch.
    const int next = row + 1;
    if (next == g.rowCount() - 1 && g.cell(iBezeichnung, next).trimmed().isEmpty() &&
        g.cell(iLieferadresse, next).trimmed() == addressCode &&
        g.cell(iFiliale, next).trimmed() == g.cell(iFiliale, row).trimmed() &&
        g.cell(iLieferungscode, next).trimmed() != code)
        set_Lieferungscode(next, code);
    // Only a quantity taken off is placed again, at the night-express branch if one was found. If
    // that fails, the old quantity is written back into the cell and its editor reopened;
    // otherwise the row is marked to order.
    if (!zeroed)
        return;
    // The quantity taken off for the change is placed again.
    if (!target.isEmpty())
        m_o.set_Filiale(row, target, true);
    const QString placed = m_o.set_Menge(row, menge);
    if (!placed.isEmpty()) {
        g.setCell(iMenge, row, menge);
        m_o.reopenEditor(Menge, row);
        return;
    }
    m_o.set_Bestellen(row, false, m_d.isLastRow(row), true, QString(), QString(), u"1"_s);
}

// Tenant 4 night express: the line becomes kind "0" served from the first external branch with
// night express; a missing article or description, or no free stock, restores the cell and stops.
void DeliveryChoice::nightExpressFromOutside(int row, const QString& menge) {
    StringGrid& g = m_d.grid;
    const QString artikel = g.cell(iArtikelnummer, row).trimmed();
    if (artikel.isEmpty() || g.cell(iBezeichnung, row).trimmed().isEmpty()) {
        message(u"Bei Nachtexpress bitte zuerst Artikel eingeben."_s);
        m_o.restoreCell(iLieferungsart, row);
        return;
    }
    const StockService::External outside = m_d.services.stock->freeExternalStock(row, artikel, u"97"_s);
    const Texterne_Filiale* first = nullptr;
    int free = 0;
    // Only branches flagged "1" for night express count, negative availability as 0. Example: 3,
    // -2 and 4 give 7 free; a request for 10 is cut to 7 with a message, an empty quantity asks
    // for 1.
    for (const Texterne_Filiale& w : outside.branches) {
        if (w.nachtexpress.trimmed() != u"1")
            continue;
        if (!first)
            first = &w;
        free += std::max(0, w.verfuegbar.trimmed().toInt());
    }
    if (!first || free <= 0) {
        message(Txt::get(Txt::KeinBestand) + u" für Nachtexpress in "_s + m_d.settings.defaultBranch);
        m_o.restoreCell(iLieferungsart, row);
        return;
    }
    int quantity = std::max(1, menge.toInt());
    if (free < quantity) {
        quantity = free;
        message(u"Maximale Bestellmenge: "_s + QString::number(quantity));
    }
    if (!menge.isEmpty() && menge != u"0")
        m_o.set_Menge(row, u"0"_s);
    // The procurement parameters come from the first fitting branch; when Beschaffung_setzen
    // holds, their delivery branch, code and procurement code go out with order flag "1" and no
    // dealer check, else the default branch.
    const TBeschaffungInfo b =
        ProcurementParams::fetch(m_d, u"Velkor Lieferungscode "_s, u"1"_s, row, *first);
    LineValues v = LineValues::forLine(g.cell(iVkklId, row));
    v.set(LineValues::ART, u"0"_s);
    v.set(LineValues::MENGE, QString::number(quantity));
    v.set(LineValues::FILIALE, b.Beschaffung_setzen ? b.BE_AnlieferFiliale : m_d.settings.defaultBranch);
    v.set(LineValues::Rueckstand, u"0"_s);
    if (b.Beschaffung_setzen) {
        v.set(LineValues::LIEFERUNGSCODE, b.BE_Lieferungscode);
        v.set(LineValues::BESTELLEN, u"1"_s);
        v.set(LineValues::KEINEHAENDLERPRUEFUNG, u"1"_s);
        v.set(LineValues::BESCHAFFUNGSCODE, b.BE_BeschaffungsCode);
    }
    v.set(LineValues::EXT_LAGER, first->Filial_Code);
    QString error;
    const bool ok = m_o.sendChange(v, row, Menge, nullptr, &error);
    m_d.log(u"NewVKKLUpdate errCode=%1 %2"_s.arg(ok ? u"0"_s : u"1"_s, error));
    if (!ok) {
        message(error);
        return;
    }
    m_d.setExterneFiliale(row, first->standardtext);
    m_o.set_Bestellen(row, false, m_d.isLastRow(row), true, QString(), QString(), u"1"_s);
}

// First delivery code whose pickup target equals branch (branch untrimmed), whose name starts with
// "ABHOLUNG" in any case and whose dealer flag is "1"; otherwise fallback.
QString DeliveryChoice::pickupCode(const QString& branch, const QString& fallback) const {
    if (!m_d.customer)
        return fallback;
    for (const TLieferung& l : m_d.customer->deliveryCodes) {
        if (l.ABHOL_ZIELFILIALE.trimmed() == branch && l.NAME.toUpper().startsWith(u"ABHOLUNG") &&
            l.HAENDLER_J_N.trimmed() == u"1")
            return l.CODE.trimmed();
    }
    return fallback;
}
