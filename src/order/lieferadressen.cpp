/*
 * Implements the delivery-address logic of a draft order on its visible grid. It reads the
 * customer's addresses and order-time table from the session, asks the server for its time, the
 * latest order times and delivery times, and writes address changes back through the draft order.
 * Address changes reach changeAddress from several paths: the choice dialog (pickAddress, then
 * dialogKey or dialogClick, then choose), pruefe_bestellzeit and correctAfterBooking. Dialog state
 * lives in m_dialog from pickAddress until choose or dialogCancelled. The latest order times load
 * lazily while m_datenGeholt is false, and loadOrderDeadlines resets that flag.
 */
#include "order/lieferadressen.h"

#include "link/requests/customerrequests.h"
#include "link/requests/sessionrequests.h"
#include "link/serverlink.h"
#include "model/codetables.h"
#include "model/linevalues.h"
#include "order/bestellzeiten.h"
#include "order/deliverychoice.h"
#include "order/draftorder.h"
#include "order/lieferadressenwindows.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/logger.h"
#include "services/stockservice.h"
#include "services/vkklcolumns.h"
#include "session/session.h"

#include <utility>

using namespace Qt::StringLiterals;
using namespace VkklColumns;

namespace {

// dialogKey and dialogClick compare the clock's tick count with m_dialog.showtick, so any key or
// click within 500 ms of the dialog opening is ignored.
constexpr qint64 keyDelayMs = 500;

// Maps a blank cell to address code "0": "  " gives "0" and " 3 " gives "3".
QString trimmedOr0(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? u"0"_s : t;
}

} // namespace

Lieferadressen::Lieferadressen(DraftOrder& draft, Session& session, Seams seams, QObject* parent)
    : QObject(parent)
    , m_draft(draft)
    , m_session(session)
    , m_s(seams) {
    // Seven columns, in the same order in which fillDialogList fills each list row.
    m_sgLAdr.setHeaders(
        {u"Nr."_s, u"Name"_s, u"Strasse"_s, u"PLZ Ort"_s, u"Lieferungsart"_s, u"Tour"_s, u"Tournr"_s});
    // Both deadline grids get the same header layout from Bestellzeiten, so its row helpers can
    // read either one.
    m_sgBestellzeit.setHeaders(Bestellzeiten::deadlineHeader());
    m_sgPaketdienst.setHeaders(Bestellzeiten::deadlineHeader());
}

Lieferadressen::~Lieferadressen() = default;

DraftContext& Lieferadressen::context() const {
    return m_draft.context();
}

StringGrid& Lieferadressen::grid() const {
    return m_draft.visibleGrid();
}

// Trimmed codes in the order of customerData().addresses. Callers test membership with it, and
// correctAfterBooking takes its first entry as a fallback.
QStringList Lieferadressen::addressCodes() const {
    QStringList codes;
    for (const TLieferadresse& a : m_session.customerData().addresses)
        codes << a.CODE.trimmed();
    return codes;
}

// True only for tenant 1 when the login's customer number is "11393". Several methods then refuse
// or replace address "0" and hide one tour.
bool Lieferadressen::isCustomer11393() const {
    return m_session.tenant() == 1 && m_session.link().login().KdNr.trimmed() == u"11393";
}

// ok must not be null. It becomes true only when the request succeeded and a valid time came back,
// so callers must check it before using the result.
QDateTime Lieferadressen::serverTime(const QString& caller, bool* ok) const {
    QDateTime time;
    const LinkAnswer a = MyGetServerTime(m_session.link(), caller, time);
    *ok = a.ok() && time.isValid();
    return time;
}

int Lieferadressen::fontSize() const {
    return m_session.settings().gridFontSize;
}

// --- Order times

void Lieferadressen::loadOrderDeadlines() {
    // The entries are kept even when reading produced a message; that message is both logged and
    // shown.
    const Bestellzeiten::Table table = Bestellzeiten::read(m_session.options());
    m_bestellzeiten = table.entries;
    if (!table.message.isEmpty()) {
        m_s.log.Log(1, table.message, 1);
        m_s.dialogs.message(QString(), table.message);
    }
    // The latest order times belong to the login: the next need loads them again.
    m_datenGeholt = false;
    // Both deadline grids are emptied so that nothing from an earlier login is shown before the
    // reload.
    m_sgBestellzeit.setDataRows({});
    m_sgPaketdienst.setDataRows({});
    // The customer label is refreshed, and when LAdr has entries, the address label shows its
    // first entry.
    set_KundeLabel();
    const TLieferadresseArray& all = m_session.customerData().LAdr;
    if (!all.isEmpty())
        Q_EMIT addressTextChanged(addressText(all.first().CODE.trimmed()));
}

QString Lieferadressen::orderTimeRule(const QString& adresse, const QDateTime& serverTime) const {
    return Bestellzeiten::rule(m_bestellzeiten, addressCodes(), adresse, serverTime);
}

DeliveryAddresses::OrderTimeAddress Lieferadressen::orderTimeAddress(const QString& adresse,
                                                                     const QString& branch) {
    // Each early return keeps the given address with the flag false. This happens when there is no
    // table, no valid server time, the rule returns the trimmed input itself, or the rule returns
    // a code the customer doesn't have.
    if (m_bestellzeiten.isEmpty())
        return {adresse, false};
    bool ok = false;
    const QDateTime now = serverTime(u"sgVKKLSetEditText pruefe_Lieferadresse"_s, &ok);
    if (!ok)
        return {adresse, false};
    const QString x = orderTimeRule(adresse, now);
    if (x == adresse.trimmed() || !addressCodes().contains(x))
        return {adresse, false};
    const TLieferadresseArray& all = m_session.customerData().addresses;
    // If the line's branch equals the first address's tour branch, address "0" is forced with the
    // flag true. Otherwise the rule's code is used, flagged only when option BESTELLZEIT_BEI_MENGE
    // is "ON" after trimming and upper-casing.
    if (!all.isEmpty() && branch.trimmed() == all.first().TOURFILIALE.trimmed())
        return {u"0"_s, true};
    return {x, m_session.options().value(u"BESTELLZEIT_BEI_MENGE"_s).trimmed().toUpper() == u"ON"};
}

void Lieferadressen::pruefe_bestellzeit() {
    StringGrid& g = grid();
    // Requires a table, at least one row below row 0 and, when windows are bound, the Shop tab.
    // Only the last row is checked, and only while its Bezeichnung cell is still empty.
    if (m_bestellzeiten.isEmpty() || g.rowCount() < 2 || (m_windows && !m_windows->shopTabCurrent()))
        return;
    const int last = g.rowCount() - 1;
    if (!g.cell(iBezeichnung, last).trimmed().isEmpty())
        return;
    bool ok = false;
    const QDateTime now = serverTime(u"pruefe_bestellzeit"_s, &ok);
    if (!ok)
        return;
    const QString current = trimmedOr0(g.cell(iLieferadresse, last));
    QString code = orderTimeRule(current, now);
    // When order times are not to be used, a current address "1" goes back to "0" whatever the
    // rule said. For example, current "1" with rule "1" gives "0", so changeAddress(last, "0")
    // runs.
    if (!m_session.settings().bestellzeitenVerwenden && current == u"1")
        code = u"0"_s;
    if (code == current) {
        m_s.log.Log(1, u"pruefe_bestellzeit Lieferadresse nicht geändert"_s, 1);
        return;
    }
    m_s.log.Log(1, u"pruefe_bestellzeit Lieferadresse wird geändert von %1 auf %2"_s.arg(current, code), 1);
    changeAddress(last, code);
}

// --- Address texts

QString Lieferadressen::deliveryTextOf(const QString& code) const {
    const CustomerData& data = m_session.customerData();
    return CodeTables::lieferTextMitAbholfiliale(code, data.deliveryCodes, data.branches,
                                                 m_session.link().vkklEnvironment().context, nullptr);
}

// Looks up the trimmed code (blank meaning "0") in LAdr and falls back to the first entry when
// nothing matches. The result is seven CRLF-joined parts: code, name, street, postcode and town,
// tour start times, an empty part and the delivery kind.
QString Lieferadressen::addressText(const QString& adresse) const {
    const TLieferadresseArray& all = m_session.customerData().LAdr;
    if (all.isEmpty())
        return QString();
    const QString wanted = adresse.trimmed().isEmpty() ? u"0"_s : adresse.trimmed();
    const TLieferadresse* a = &all.first();
    for (const TLieferadresse& l : all) {
        if (l.CODE.trimmed() == wanted) {
            a = &l;
            break;
        }
    }
    const QString tour =
        u"\r\nTour-Startzeiten: \r\n"_s + Bestellzeiten::spaeteBestellzeit(a->SPAET_BESTELLZEIT) + u" Uhr"_s;
    const QString kind = u"Lieferart: "_s + deliveryTextOf(a->LIEFERUNGSCODE);
    return QStringList{a->CODE, a->NAME, a->STRASSE, a->PLZ_ORT, tour, QString(), kind}.join(u"\r\n"_s);
}

// The late order time comes from the LAdr entry with code "0". With no such entry, or a blank
// time, "-" is shown.
QString Lieferadressen::kundeText() const {
    const CustomerData& data = m_session.customerData();
    const TDebitor& k = data.customer;
    QString late;
    for (const TLieferadresse& a : data.LAdr) {
        if (a.CODE.trimmed() == u"0") {
            late = Bestellzeiten::spaeteBestellzeit(a.SPAET_BESTELLZEIT);
            break;
        }
    }
    if (late.trimmed().isEmpty())
        late = u"-"_s;
    const QString tour = u"\r\nTour-Startzeiten: \r\n"_s + late + u" Uhr"_s;
    return QStringList{k.NUMMER,
                       k.NAME,
                       k.STRASSE,
                       k.PLZ_ORT,
                       tour,
                       QString(),
                       u"Lieferart: "_s + deliveryTextOf(k.LIEFERUNGSCODE)}
        .join(u"\r\n"_s);
}

void Lieferadressen::set_KundeLabel() {
    Q_EMIT kundeTextChanged(kundeText());
}

// --- Address change

QString Lieferadressen::set_Lieferadresse(int row, const QString& adresse) {
    // This customer's address "0" is refused before any request is sent.
    if (isCustomer11393() && adresse.trimmed() == u"0")
        return u"An diese Lieferadresse kann nicht geliefert werden."_s;
    // The line's values carry the new address and its backorder flag. An empty return means
    // accepted; otherwise the return holds the server's error or a generic message naming the
    // address.
    LineValues v = LineValues::forLine(grid().cell(iVkklId, row));
    v.set(LineValues::LIEFERADR, adresse.trimmed());
    v.set(LineValues::Rueckstand, m_draft.IsRueckstand(row));
    QString error;
    if (m_draft.sendChange(v, row, Lieferadresse, nullptr, &error))
        return QString();
    return error.isEmpty() ? u"Lieferadresse %1 kann nicht gesetzt werden"_s.arg(adresse) : error;
}

bool Lieferadressen::changeAddress(int row, const QString& adresse) {
    StringGrid& g = grid();
    // Rows outside 1..rowCount-1 return false with nothing changed.
    if (row < 1 || row >= g.rowCount())
        return false;
    DraftContext& d = context();
    DeliveryChoice& choice = m_draft.deliveryChoice();
    const DeliveryChoice::Details details = choice.GetLieferungDetails(adresse, QString());
    const QString c = details.code;
    // For express codes the tour branch is the default branch from the context's settings;
    // otherwise it is the branch from the address's delivery details.
    const QString tourBranch = CodeTables::isExpressCode(c) ? d.settings.defaultBranch : details.tourBranch;
    // Except on tenant 6, an express line's branch is set before the address is sent. The address
    // label updates even if the server then refuses.
    if (m_session.tenant() != 6 && CodeTables::isExpressCode(c))
        m_draft.set_Filiale(row, tourBranch, true);
    Q_EMIT addressTextChanged(addressText(adresse));

    const QString refused = set_Lieferadresse(row, adresse);
    if (!refused.isEmpty()) {
        d.report(refused);
        // On refusal the message goes to the context and the Logo cell shows "...".
        g.setCell(iLogo, row, u"..."_s);
        return false;
    }

    const QString rowCode = g.cell(iLieferungscode, row).trimmed();
    // With no tour number and row code "20", the code comes from the details, with "20" written as
    // "97". Otherwise, unless the line is a "BE" line, the code is mapped from the delivery kind
    // and written only when it differs.
    if (details.tourNr.isEmpty() && rowCode == u"20") {
        if (CodeTables::isExpressCode(c))
            m_draft.set_Filiale(row, tourBranch, true);
        choice.set_Lieferungscode(row, c == u"20" ? u"97"_s : c);
    } else if (g.cell(iArt, row).trimmed() != u"BE") {
        const QString code = choice.LieferArt2Code(c, adresse);
        if (code != rowCode)
            choice.set_Lieferungscode(row, code);
    }

    // A backorder row (IsRueckstand "1") moves to the tour branch only when that branch text is
    // longer than two characters.
    if (m_draft.IsRueckstand(row) == u"1" && tourBranch.size() > 2)
        backorderToTourBranch(row, tourBranch, c);
    Q_EMIT gridFocusRequested();
    return true;
}

void Lieferadressen::backorderToTourBranch(int row, const QString& tourBranch, const QString& code) {
    StringGrid& g = grid();
    // An empty result from set_Filiale ends the move before any quantity is touched.
    if (m_draft.set_Filiale(row, tourBranch, true).isEmpty())
        return;
    const int menge = g.cell(iMenge, row).trimmed().toInt();
    if (menge <= 0)
        return;
    // For example, with quantity 5 the cell is set to "0", placement is asked for 5, and on status
    // 0 the cell gets "5" back.
    m_draft.set_Menge(row, u"0"_s);
    const StockService::Placement p = m_draft.services().stock->SetMengeStatus(
        g.cell(iArtikelnummer, row).trimmed(), menge, g.cell(iFixeTe, row).trimmed().toInt(),
        g.cell(iIstFix, row).trimmed() == u"1", g.cell(iFiliale, row).trimmed(),
        CodeTables::isExpressCode(code) ? code : QString());
    // The message cell shows the placement's error if there is one, otherwise its info text.
    g.setCell(iErrorMessage, row, p.error.isEmpty() ? p.info : p.error);
    // Ordering is switched on only when placement returned status 0 and restoring the quantity
    // returned empty.
    if (p.status == 0 && m_draft.set_Menge(row, QString::number(menge)).isEmpty())
        m_draft.set_Bestellen(row, false, false, true, QString(), QString(), u"1"_s);
}

// --- The address choice

void Lieferadressen::fillDialogList() {
    const TLieferadresseArray& all = m_session.customerData().addresses;
    QList<QStringList> rows;
    // addressOfRow maps list rows to address positions because this customer's tour 151556 is
    // skipped. If position 1 is skipped, list rows 1 and 2 map to positions 0 and 2.
    m_dialog.addressOfRow.clear();
    for (int i = 0; i < all.size(); ++i) {
        const TLieferadresse& a = all.at(i);
        if (isCustomer11393() && a.TOURNR.trimmed() == u"151556")
            continue;
        rows.append({a.CODE, a.NAME, a.STRASSE, a.PLZ_ORT, deliveryTextOf(a.LIEFERUNGSCODE), a.TOURFILIALE,
                     a.TOURNR});
        m_dialog.addressOfRow.append(i);
    }
    m_sgLAdr.setDataRows(rows);
}

// Returns a 1-based row and falls back to 1 when the current code isn't listed, so the first row
// is preselected.
int Lieferadressen::currentListRow() const {
    const TLieferadresseArray& all = m_session.customerData().addresses;
    for (int r = 0; r < m_dialog.addressOfRow.size(); ++r) {
        if (all.at(m_dialog.addressOfRow.at(r)).CODE.trimmed() == m_dialog.Code)
            return r + 1;
    }
    return 1;
}

void Lieferadressen::addressChoice(int row, const QString& digit) {
    StringGrid& g = grid();
    // Rows outside the data rows are ignored; this path has no pick target.
    if (g.rowCount() < 2 || row < 1 || row >= g.rowCount())
        return;
    pickAddress(row, g.cell(iLieferadresse, row), digit, nullptr, 0);
}

void Lieferadressen::pickAddress(int draftRow, const QString& current, const QString& digit,
                                 AddressPickTarget* target, int targetRow) {
    const TLieferadresseArray& all = m_session.customerData().addresses;
    if (all.isEmpty())
        return;
    const QString code = trimmedOr0(current);
    const QString fixed = m_session.customerData().fixedAddress.trimmed();
    // With one address there is nothing to choose.
    if (all.size() < 2) {
        const QString only = !fixed.isEmpty() ? fixed : code;
        if (draftRow > 0)
            changeAddress(draftRow, only);
        if (target)
            target->addressPicked(targetRow, only);
        return;
    }
    m_dialog.row = draftRow;
    m_dialog.target = target;
    m_dialog.targetRow = targetRow;
    // A typed digit wins when it names one of the customer's addresses; otherwise the row's
    // current code is used.
    m_dialog.Code = addressCodes().contains(digit.trimmed()) ? digit.trimmed() : code;
    fillDialogList();
    // Index becomes the preselected row's address position, or -1 when the list is empty.
    m_dialog.Index = m_dialog.addressOfRow.value(currentListRow() - 1, -1);
    // The Old values let dialogCancelled restore the state from before the dialog opened.
    m_dialog.OldCode = m_dialog.Code;
    m_dialog.OldIndex = m_dialog.Index;
    m_dialog.showtick = m_session.link().clock().tickCount();
    m_dialog.firsttime = false;
    if (m_windows)
        m_windows->openAddressDialog(draftRow);
}

Lieferadressen::DialogAnswer Lieferadressen::dialogKey(int key, int listRow) {
    // Within the delay, keys are ignored. Esc cancels, Return or Enter chooses the selected row,
    // and every other key is ignored.
    if (m_session.link().clock().tickCount() - m_dialog.showtick < keyDelayMs)
        return DialogAnswer::Ignored;
    if (key == Qt::Key_Escape) {
        dialogCancelled();
        return DialogAnswer::Closed;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return choose(listRow);
    return DialogAnswer::Ignored;
}

void Lieferadressen::dropPickTarget(const AddressPickTarget* target) {
    // Only the registered target is cleared, so a later choice doesn't reach a target that has
    // withdrawn.
    if (m_dialog.target == target)
        m_dialog.target = nullptr;
}

void Lieferadressen::dialogCancelled() {
    m_dialog.Code = m_dialog.OldCode;
    m_dialog.Index = m_dialog.OldIndex;
    m_dialog.target = nullptr;
    if (m_windows)
        m_windows->closeAddressDialog();
    // The cell is restored only while the dialog's draft row still lies within the grid.
    if (m_dialog.row > 0 && m_dialog.row < grid().rowCount())
        m_draft.restoreCell(iLieferadresse, m_dialog.row);
    Q_EMIT gridFocusRequested();
}

Lieferadressen::DialogAnswer Lieferadressen::dialogClick(int listRow) {
    if (m_session.link().clock().tickCount() - m_dialog.showtick < keyDelayMs)
        return DialogAnswer::Ignored;
    return choose(listRow);
}

Lieferadressen::DialogAnswer Lieferadressen::choose(int listRow) {
    // listRow is 1-based; rows outside the list are ignored.
    if (listRow < 1 || listRow > m_dialog.addressOfRow.size())
        return DialogAnswer::Ignored;
    const TLieferadresse& a = m_session.customerData().addresses.at(m_dialog.addressOfRow.at(listRow - 1));
    // For this customer address "0" is refused and the dialog stays open.
    if (isCustomer11393() && a.CODE.trimmed() == u"0") {
        m_s.dialogs.message(QString(), u"An diese Lieferadresse kann nicht geliefert werden."_s);
        return DialogAnswer::Stays;
    }
    m_dialog.Code = a.CODE.trimmed();
    m_dialog.Index = m_dialog.addressOfRow.at(listRow - 1);
    if (m_windows)
        m_windows->closeAddressDialog();
    // The target is taken out of m_dialog before the closing steps, so it is told at most once.
    AddressPickTarget* const target = std::exchange(m_dialog.target, nullptr);
    const int row = m_dialog.row;
    StringGrid& g = grid();
    // Without a valid draft row the target just receives the code.
    if (row < 1 || row >= g.rowCount()) {
        if (target)
            target->addressPicked(m_dialog.targetRow, m_dialog.Code);
        return DialogAnswer::Closed;
    }
    const QString artikel = g.cell(iArtikelnummer, row).trimmed();
    // When the row has an article, the form check may refuse it; the cell is then restored and the
    // target is not told.
    if (!artikel.isEmpty()) {
        const QString refusal =
            m_draft.deliveryChoice().articleFormCheck(a.LIEFERUNGSCODE.trimmed(), m_dialog.Code, artikel);
        if (!refusal.isEmpty()) {
            context().report(refusal);
            m_draft.restoreCell(iLieferadresse, row);
            Q_EMIT gridFocusRequested();
            return DialogAnswer::Closed;
        }
    }
    // The target hears of the code only if changeAddress accepted it.
    if (changeAddress(row, m_dialog.Code) && target)
        target->addressPicked(m_dialog.targetRow, m_dialog.Code);
    return DialogAnswer::Closed;
}

// --- After a booking

void Lieferadressen::correctAfterBooking() {
    StringGrid& g = grid();
    const QString fixed = m_session.customerData().fixedAddress.trimmed();
    const QStringList codes = addressCodes();
    // Each data row falls into at most one of three cases. A "Diverse Artikel" message is logged,
    // cleared in both grids and its ordering reset with "0". For this customer, address "0"
    // becomes "1". Otherwise, with a fixed address, an address that isn't among the codes becomes
    // the first code.
    for (int r = 1; r < g.rowCount(); ++r) {
        const QString message = g.cell(iErrorMessage, r);
        const QString adresse = g.cell(iLieferadresse, r).trimmed();
        if (message.contains(u"Diverse Artikel")) {
            m_s.log.Log(1,
                        u"Zeile "_s + QString::number(r) + u" Error war: "_s + message + u" Code: "_s +
                            g.cell(iErrorCode, r),
                        1);
            g.setCell(iErrorMessage, r, QString());
            m_draft.shadowGrid().setCell(iErrorMessage, r, QString());
            m_draft.set_Bestellen(r, false, false, true, QString(), QString(), u"0"_s);
        } else if (isCustomer11393()) {
            if (adresse == u"0")
                changeAddress(r, u"1"_s);
        } else if (!fixed.isEmpty() && !codes.isEmpty() && !codes.contains(adresse)) {
            changeAddress(r, codes.first());
        }
    }
}

// --- Latest order times

void Lieferadressen::load_bestellzeiten() {
    // The flag is set first, so a failed load isn't repeated until loadOrderDeadlines clears it.
    m_datenGeholt = true;
    m_sgBestellzeit.setDataRows({});
    m_sgPaketdienst.setDataRows({});
    ServerLink& link = m_session.link();
    const LinkAnswer nex = MyGetBestellzeitListe(link, u"7"_s);
    if (!nex.ok() || nex.lines.isEmpty()) {
        context().report(u"Keine NEX-Bestellzeiten gefunden: \r\n"_s + nex.errorText);
    } else if (m_session.tenant() == 4 && nex.lines.size() <= 1) {
        const QString branch = m_session.connectionBranch();
        m_sgBestellzeit.setDataRows(
            {{branch, CodeTables::filialName(branch, m_session.customerData().branches), QString()}});
    } else {
        m_sgBestellzeit.setDataRows(Bestellzeiten::deadlineRows(nex.lines));
    }
    // The second list is requested only when the customer has paketdienst. Four or more lines are
    // needed for it to count as found.
    m_paketdienstShown = m_session.customerData().paketdienst;
    if (!m_paketdienstShown)
        return;
    const LinkAnswer paket = MyGetBestellzeitListe(link, u"8"_s);
    if (!paket.ok() || paket.lines.size() <= 3)
        context().report(u"Keine Paket-Bestellzeiten gefunden: \r\n"_s + paket.errorText);
    else
        m_sgPaketdienst.setDataRows(Bestellzeiten::deadlineRows(paket.lines));
}

void Lieferadressen::showDeadlines() {
    // Loads the latest order times on first need before the windows show them.
    if (!m_datenGeholt)
        load_bestellzeiten();
    if (m_windows)
        m_windows->showDeadlines();
}

QString Lieferadressen::nexBestellzeit(const QString& filiale) {
    if (!m_datenGeholt)
        load_bestellzeiten();
    const QString time = Bestellzeiten::deadlineOf(m_sgBestellzeit, filiale);
    // Any time containing "KEIN NEX", in any case, is returned as exactly "KEIN NEX".
    return time.toUpper().contains(u"KEIN NEX") ? u"KEIN NEX"_s : time;
}

QString Lieferadressen::NEX_zeit(const QString& filiale, const QString& defaultText) {
    if (!m_datenGeholt)
        load_bestellzeiten();
    return Bestellzeiten::nexZeit(m_sgBestellzeit, filiale, defaultText);
}

bool Lieferadressen::check_NEXfahrt(const QString& filiale, const QDateTime& zeit) {
    if (!m_datenGeholt)
        load_bestellzeiten();
    bool found = false;
    const QString time = Bestellzeiten::deadlineOf(m_sgBestellzeit, filiale, &found);
    // A branch missing from the grid gives false. Any reason the deadline check produces is logged
    // with the branch and time.
    if (!found)
        return false;
    QString reason;
    const bool before = Bestellzeiten::beforeDeadline(time, zeit, &reason);
    if (!reason.isEmpty())
        m_s.log.Log(1, u"Check_NEXfahrt "_s + reason + u" Filiale="_s + filiale + u" Uhrzeit="_s + time, 1);
    return before;
}

// --- Delivery time

QString Lieferadressen::lieferzeit(int row, int mode) {
    StringGrid& g = grid();
    if (row < 1 || row >= g.rowCount())
        return QString();
    const QString adresse = g.cell(iLieferadresse, row).trimmed();
    const QString code = g.cell(iLieferungscode, row).trimmed();
    const QString extLager = g.cell(iExtLager, row).trimmed();
    // The warehouse is the external store when its cell starts with "EXT", otherwise the row's
    // branch. The view is the branch for express codes, otherwise the one derived from the
    // address.
    const QString warehouse =
        extLager.toUpper().startsWith(u"EXT") ? extLager : g.cell(iFiliale, row).trimmed();
    DeliveryChoice& choice = m_draft.deliveryChoice();
    const QString view = CodeTables::isExpressCode(code) ? g.cell(iFiliale, row).trimmed()
                                                         : choice.SichtfromLieferadr(adresse);
    // A tour number is sent only for code "20".
    const QString tour = code == u"20" ? choice.GetLieferungDetails(adresse, QString()).tourNr : QString();
    const QStringList lines{adresse,
                            g.cell(iVkklId, row).trimmed(),
                            warehouse,
                            view,
                            code,
                            g.cell(iLieferant, row).trimmed(),
                            g.cell(iBeschaffung, row).trimmed(),
                            tour,
                            QString(),
                            u"0"_s};
    const LinkAnswer a = MyGetZustellZeit(m_session.link(), lines);
    m_s.log.Log(1,
                u"MyGetZustellZeit ErrCode=%1 %2 OutListe.count=%3 Outliste=%4"_s.arg(a.result)
                    .arg(a.errorText)
                    .arg(a.lines.size())
                    .arg(a.lines.join(u"\r\n"_s)),
                1);
    // Anything other than exactly two answer lines yields "row ? result error"; for row 3 with
    // result 5 that is "3 ? 5 …".
    if (a.lines.size() != 2)
        return u"%1 ? %2 %3"_s.arg(row).arg(a.result).arg(a.errorText);
    if (mode == 1)
        return a.lines.at(1);
    const CustomerData& data = m_session.customerData();
    QString pickup;
    CodeTables::lieferTextMitAbholfiliale(code, data.deliveryCodes, data.branches,
                                          m_session.link().vkklEnvironment().context, &pickup);
    // Both answer lines are returned when the warehouse equals the code's pickup branch; otherwise
    // only the second line.
    if (!pickup.trimmed().isEmpty() && warehouse == pickup.trimmed())
        return a.lines.at(0) + u"\r\n"_s + a.lines.at(1);
    return a.lines.at(1);
}
