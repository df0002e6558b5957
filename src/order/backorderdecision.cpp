/*
 * Decides what becomes of the unserved rest of a draft line. Setze_Rueck_Beschaff moves the row to
 * its backorder branch, sends the rest with the backorder flag through DraftOrder::sendChange, and
 * writes the normalised answer into the grid and its shadow. When the answer or the row calls for
 * it, it prepares RueckstandBeschaffung, shows it through ProcurementWindows if set, and lets
 * applyChoice carry out the chosen action before the co-sale quantity is ordered. openBeschaffung
 * is the grid's entry: it gathers stock and procurement info and passes the row's quantity on as
 * the rest.
 */
#include "order/backorderdecision.h"

#include "model/codetables.h"

#include "model/linevalues.h"
#include "model/servermessage.h"
#include "model/uitexts.h"
#include "model/vkklanswers.h"
#include "order/deliverychoice.h"
#include "order/draftcontext.h"
#include "order/draftorder.h"
#include "order/procurementparams.h"
#include "order/procurementwindows.h"
#include "platform/dialogs.h"
#include "services/articlewindows.h"
#include "services/stockservice.h"
#include "services/vkklcolumns.h"
#include "session/session.h"

using namespace Qt::StringLiterals;
using namespace VkklColumns;

namespace {

QString yesNo(bool on) {
    return on ? u"TRUE"_s : u"FALSE"_s;
}

} // namespace

BackorderDecision::BackorderDecision(DraftOrder& order, Session& session, RueckstandBeschaffung& dialog)
    : m_o(order)
    , m_d(order.context())
    , m_session(session)
    , m_dialog(dialog) {}

// Any value but "OFF" (trimmed, any case), an empty one included, leaves backorders allowed.
bool BackorderDecision::backordersAllowed() const {
    return m_session.options()
               .value(u"GENERELL_RUECKSTAND_ERLAUBT"_s)
               .trimmed()
               .compare(u"OFF", Qt::CaseInsensitive) != 0;
}

// A customer with DEBI_ID "0" and LAND_ID "1" keeps every backorder on its own FILIALE; otherwise
// the row's central cell wins, and the row's branch is used only when that cell is empty.
QString BackorderDecision::backorderBranch(int row) const {
    const TDebitor& k = m_session.customerData().customer;
    if (k.DEBI_DEBI_ID.trimmed() == u"0" && k.DEBI_LAND_ID.trimmed() == u"1")
        return k.FILIALE.trimmed();
    const QString central = m_d.grid.cell(iZentrale, row).trimmed();
    return central.isEmpty() ? m_d.grid.cell(iFiliale, row).trimmed() : central;
}

QString BackorderDecision::assignedCentral(const QString& branch) const {
    // The first entry with this code and a non-empty assigned central decides.
    for (const TFilialeKurz2& f : m_session.customerData().branches) {
        if (f.CODE.trimmed() == branch.trimmed() && !f.ZUGEORDNETE_ZENTRALE.trimmed().isEmpty())
            return f.ZUGEORDNETE_ZENTRALE.trimmed();
    }
    return branch.trimmed();
}

bool BackorderDecision::branchOffersNex(const QString& branch) const {
    bool nex = false;
    // The loop does not stop at a match, so with duplicate codes the last entry's NACHTEXPRESS
    // flag counts.
    for (const TFilialeKurz2& f : m_session.customerData().branches) {
        if (f.CODE.trimmed() == branch)
            nex = f.NACHTEXPRESS.trimmed() == u"1";
    }
    // An empty valid-branch list admits every branch; otherwise the branch must be one of its ";"
    // parts, so "01;07" admits "07" but not "7".
    const QString valid = m_session.customerData().gueltigeFilialen.trimmed();
    return nex && (valid.isEmpty() || valid.split(u';', Qt::SkipEmptyParts).contains(branch));
}

void BackorderDecision::moveRow(int row, const QString& branch) {
    // The quantity to deliver is zeroed first; a set_Filiale error is only logged.
    m_d.grid.setCell(iZuLiefern, row, u"0"_s);
    const QString error = m_o.set_Filiale(row, branch, true);
    if (!error.isEmpty())
        m_d.log(u"Setze_Rueckstand set_Filiale %1: %2"_s.arg(branch, error));
}

ProcurementDecision::Outcome
BackorderDecision::Setze_Rueck_Beschaff(int row, bool show, const TBeschaffungInfo& beschaffung,
                                        const QString& wunsch, const QString& mitverkaufMenge, int rest) {
    Outcome out;
    StringGrid& g = m_d.grid;
    // Row 0 is never handled; an out-of-range row returns a default Outcome without any server
    // call.
    if (row < 1 || row >= g.rowCount())
        return out;
    QString W = wunsch;
    QString C = mitverkaufMenge;
    const QString artikel = g.cell(iArtikelnummer, row).trimmed();
    m_d.log(u"Setze_Rueckstand Reihe=%1 Restmenge=%2 Mitbestellmenge=%3 Rückstand=%4 show=%5 Artikel=%6"_s
                .arg(row)
                .arg(rest)
                .arg(C, W, yesNo(show), artikel));
    out.message = Txt::get(Txt::Rueck_Debitorfehler2);
    const QString id = g.cell(iVkklId, row);
    m_o.UpdateVKKL(Filiale, {}, row, id, u"4"_s);

    // The branch the backorder is kept on.
    const QString branch = backorderBranch(row);
    QString used = branch;
    // An express code on a branch without night express moves the row to the default branch;
    // otherwise it moves only when its branch differs. used keeps the branch the later choice
    // works with.
    if (CodeTables::isExpressCode(g.cell(iLieferungscode, row).trimmed()) && !branchOffersNex(branch)) {
        used = m_d.settings.defaultBranch;
        moveRow(row, used);
    } else if (g.cell(iFiliale, row).trimmed() != branch) {
        moveRow(row, branch);
    }
    const bool allowed = backordersAllowed();
    // With backorders off the server is asked for none.
    if (!allowed)
        W = u"0"_s;

    // The rest, asked for as backorder.
    LineValues v = LineValues::forLine(id);
    v.set(LineValues::MENGE, QString::number(rest));
    v.set(LineValues::Rueckstand, W);
    v.set(LineValues::EXT_LAGER, LineValues::empty());
    VkklAnswer answer;
    QString error;
    const bool accepted = m_o.sendChange(v, row, Menge, &answer, &error);
    m_d.setExterneFiliale(row, QString());
    // The first answer line's error text wins; without lines an accepted change gives no message
    // and a refused one the call's error.
    out.serverMessage =
        answer.lines.isEmpty() ? (accepted ? QString() : error) : answer.lines.first().FEHLERTEXT;
    const ModelContext& context = m_session.link().vkklEnvironment().context;
    const QString normalised = ServerMessage::normalise(out.serverMessage, context);
    const QString debitorFehler = Txt::get(Txt::Rueck_Debitorfehler2);
    // Grid and shadow get the same message; a debtor error also marks the logo cell KEINEMENGE in
    // both.
    if (!normalised.isEmpty()) {
        g.setCell(iErrorMessage, row, normalised);
        m_d.shadow.setCell(iErrorMessage, row, normalised);
        if (normalised.contains(debitorFehler)) {
            g.setCell(iLogo, row, u"KEINEMENGE"_s);
            m_d.shadow.setCell(iLogo, row, u"KEINEMENGE"_s);
        }
    }
    out.accepted = accepted;
    out.message = accepted ? QString() : normalised;
    // The quantity cell takes the rest even when the server refused it.
    g.setCell(iMenge, row, QString::number(rest));

    // What the user is told.
    QString text;
    // Only one text is shown, tested in this order: debtor error, article error (with SEZ prefix
    // and hotline), branch error.
    if (normalised.contains(debitorFehler))
        text = debitorFehler;
    else if (normalised.contains(Txt::get(Txt::Rueck_Artikelfehler2)))
        text = u"Artikel hat SEZ=0. "_s + Txt::get(Txt::Rueck_Artikelfehler2) + u"\r\n"_s + context.hotline;
    else if (normalised.contains(Txt::get(Txt::Rueck_Filialfehler2)))
        text = Txt::get(Txt::Rueck_Filialfehler2);
    if (show && !text.isEmpty())
        m_d.s.dialogs.message(QString(), text);

    // Both flags are read from the raw server message; SEZ=0 is also looked up for the article
    // itself.
    const bool kundeOhneRueckstand = out.serverMessage.contains(u"Der Kunde erlaubt keine R"_s);
    const bool sez0 = out.serverMessage.contains(u"Artikel hat SEZ=0. Bitte "_s) ||
                      ProcurementParams::articleSez0(m_session.link(), artikel);
    // Stops on a refused change, or when the caller asked for no backorder while they are allowed;
    // the "0" forced by backorders being off does not stop here.
    if (!accepted || (W == u"0" && allowed))
        return out;
    m_o.set_Bestellen(row, false, false, true, u"1"_s, QString(), u"1"_s);

    // The success notice is searched in the error cell written above.
    const bool notice = g.cell(iErrorMessage, row)
                            .contains(context.text(u"_Rueck_Erfolg2"_s, Txt::germanText(Txt::Rueck_Erfolg2)));
    const bool be = g.cell(iArt, row).trimmed() == u"BE";
    // Without backorders for the login the rest would be left with no way
    // on: the user chooses between express and an alternative.
    if (show && (notice || kundeOhneRueckstand || sez0 || be || !allowed)) {
        // The customer counts as allowing backorders only when the server did not refuse them and
        // the login allows them; only then does an express row get the stock note.
        RueckstandBeschaffung::Setup setup;
        setup.alternatives = m_d.services.quickSearch->alternativeNumbers(row);
        setup.artikel = artikel;
        setup.wunschmenge = QString::number(rest);
        setup.sez0 = sez0;
        setup.kundeErlaubtRueckstand = !kundeOhneRueckstand && allowed;
        setup.beschaffung = beschaffung;
        setup.beRow = be;
        if (CodeTables::isExpressCode(g.cell(iLieferungscode, row).trimmed()) && setup.kundeErlaubtRueckstand)
            setup.note = nexNote(row, rest);
        m_dialog.prepare(setup);
        if (m_windows)
            m_windows->showDecision();
        // With no action chosen (also when no windows are set and nothing is shown), a BE row
        // defaults to express and any other to backorder.
        if (m_dialog.Aktion == RueckstandBeschaffung::None)
            m_dialog.Aktion = be ? RueckstandBeschaffung::Express : RueckstandBeschaffung::Backorder;
        if (!applyChoice(row, rest, C, used, out))
            return out;
    }
    // Co-sale articles of the entered quantity.
    if (C > u"0"_s)
        m_o.set_Bestellen(row, true, m_d.isLastRow(row), false, QString(), C, u"1"_s);
    return out;
}

QString BackorderDecision::nexNote(int row, int rest) const {
    // Stock is looked up at the customer's branch. Example: rest 5 and total 3 give the second
    // text with 3 and 5; total 0 or a lookup error gives no note.
    const StockService::BranchStock stock = m_d.services.stock->branchStock(
        m_d.grid.cell(iArtikelnummer, row).trimmed(), m_session.customerData().customer.FILIALE.trimmed());
    if (!stock.error.isEmpty())
        return {};
    if (stock.total >= rest)
        return Txt::get(Txt::tecAndereLager1);
    if (stock.total > 0)
        return Txt::get(Txt::tecAndereLager2, {stock.total, rest});
    return {};
}

bool BackorderDecision::applyChoice(int row, int& rest, QString& mitverkauf, const QString& used,
                                    Outcome& out) {
    StringGrid& g = m_d.grid;
    const QString id = g.cell(iVkklId, row);
    switch (m_dialog.Aktion) {
    // The quantity is zeroed and a PL row set to delivery type "2" before the alternative is
    // taken. A different positive fixed unit becomes the rest: unit "1" before, "5" after writes
    // 5. False skips the co-sale step.
    case RueckstandBeschaffung::Alternative: {
        mitverkauf = u"0"_s;
        m_d.log(u"set_Menge:"_s + m_o.set_Menge(row, u"0"_s));
        if (g.cell(iArt, row).trimmed() == u"PL")
            m_d.log(u"set_LieferArt:"_s + m_o.deliveryChoice().Set_LieferArt(u"2"_s, row, QString(), true));
        const QString unitBefore = g.cell(iFixeTe, row).trimmed();
        m_d.services.quickSearch->takeAlternative(row, m_dialog.selectedAlternative);
        out.serverMessage = u"AlternativArtikel gewählt"_s;
        const QString unit = g.cell(iFixeTe, row).trimmed();
        if (unit != unitBefore && unit.toInt() > 0)
            rest = unit.toInt();
        g.setCell(iMenge, row, QString::number(rest));
        return false;
    }
    case RueckstandBeschaffung::Express: {
        const LineValues v = ProcurementParams::expressLine(id, QString::number(m_dialog.iteccom_menge), used,
                                                            m_dialog.Beschaff_Info);
        QString error;
        // The update sets the quantity as well (the one the supplier
        // confirmed): the row takes it from the answer, or a row whose
        // backorder had been refused would still show 0 and lose its mark.
        const bool accepted = m_o.sendChange(v, row, Menge, nullptr, &error);
        m_d.log(u"Aktion Expressbeschaffung Error="_s + (accepted ? QString() : error));
        // Only on acceptance is the external branch cleared and the row moved to the central
        // assigned to the branch used; either way the co-sale step follows.
        if (accepted) {
            m_d.setExterneFiliale(row, QString());
            const QString error2 = m_o.set_Filiale(row, assignedCentral(used), true);
            if (!error2.isEmpty())
                m_d.log(u"Aktion Expressbeschaffung set_Filiale: "_s + error2);
        }
        return true;
    }
    case RueckstandBeschaffung::Backorder:
        // Only PL rows get a further change, with type "2", backorder and order flags and the rest
        // on the branch used.
        if (g.cell(iArt, row).trimmed() == u"PL") {
            LineValues v = LineValues::forLine(id);
            v.set(LineValues::ART, u"2"_s);
            v.set(LineValues::MENGE, QString::number(rest));
            v.set(LineValues::LIEFERUNGSCODE, g.cell(iLieferungscode, row).trimmed());
            v.set(LineValues::FILIALE, used);
            v.set(LineValues::Rueckstand, u"1"_s);
            v.set(LineValues::BESTELLEN, u"1"_s);
            QString error;
            if (!m_o.sendChange(v, row, Menge, nullptr, &error))
                m_d.log(u"Aktion Lagerauftrag Error="_s + error);
        }
        return true;
    // None or any other action ends without the co-sale step.
    default:
        return false;
    }
}

void BackorderDecision::openBeschaffung(int row) {
    StringGrid& g = m_d.grid;
    if (row < 1 || row >= g.rowCount())
        return;
    g.setCurrentCell(g.currentColumn(), row);
    // A row on "SL" is looked up on the connection branch when one is set.
    QString branch = g.cell(iFiliale, row).trimmed();
    if (branch == u"SL" && !m_d.settings.connectionBranch.isEmpty())
        branch = m_d.settings.connectionBranch;
    const StockService::BranchStock stock =
        m_d.services.stock->branchStock(g.cell(iArtikelnummer, row).trimmed(), branch);
    // A stock error is only logged; the procurement info is still fetched with the warehouse the
    // lookup returned.
    if (!stock.error.isEmpty())
        m_d.log(u"Click LOGO_COL Bestand: "_s + stock.error);
    const TBeschaffungInfo b = ProcurementParams::fetch(
        m_d, u"Click LOGO_COL "_s, ProcurementParams::restKind(m_d.settings.tenant), row, stock.warehouse);
    // Always shown, asking for a backorder with no co-sale; a non-numeric quantity gives rest 0.
    Setze_Rueck_Beschaff(row, true, b, u"1"_s, u"0"_s, g.cell(iMenge, row).trimmed().toInt());
}

void BackorderDecision::LagerauftragExpress() {
    if (m_windows)
        m_windows->showLagerauftrag();
}
