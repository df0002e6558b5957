/*
 * Handles user actions on cells of the draft order grid: marking lines for ordering, committing
 * edited cells, copying from the row above, clicking the logo cell, and building status and hover
 * texts. Each commit is routed by column to the order, to the delivery service or to a server
 * update through MyVKKLUpdate. set_Bestellen is the main path: when marking it checks lineReady,
 * sends the mark and backorder flag, merges the answer back with UpdateVKKL, then moves the cursor
 * and may add add-on sales. Row 0 is the header row, so data rows run from 1 to rowCount() - 1.
 * The logo hint caches one row's delivery time text in m_lieferzeitRow and m_lieferzeit.
 */
#include "order/draftcellactions.h"

#include "order/deliverychoice.h"

#include "link/requests/draftrequests.h"
#include "link/serverlink.h"
#include "model/codetables.h"
#include "model/conversions.h"
#include "model/linevalues.h"
#include "model/uitexts.h"
#include "order/draftcontext.h"
#include "order/draftlineops.h"
#include "order/draftorder.h"
#include "platform/dialogs.h"
#include "services/articlewindows.h"
#include "services/deliveryaddresses.h"
#include "services/deliveryrules.h"
#include "services/priceservice.h"
#include "services/procurementdecision.h"
#include "services/vkklcolumns.h"
#include "session/customerdata.h"

using namespace Qt::StringLiterals;
using namespace VkklColumns;

// Flips the mark: a cell reading "JA" is sent as mark "0", anything else as "1". The arguments
// follow set_Bestellen's order, with the fourth one (nurBestellen) set, so the cursor stays put
// and no add-on sales are added.
void DraftCellActions::toggleMark(int row) {
    if (m_d.grid.cell(iBestellen, row) == u"JA")
        m_o.set_Bestellen(row, false, false, true, QString(), QString(), u"0"_s);
    else
        m_o.set_Bestellen(row, false, false, true, QString(), QString(), u"1"_s);
}

// Rows outside 1..rowCount()-1 are ignored, so header and out-of-range rows never reach the
// server.
void DraftCellActions::applyJaNein(int row, bool ja) {
    if (row < 1 || row >= m_d.grid.rowCount())
        return;
    // Unmarking needs no checks, while marking does.
    if (!ja) {
        m_o.set_Bestellen(row, false, false, false, QString(), QString(), u"0"_s);
        return;
    }
    if (!m_o.lineReady(row, true))
        return;
    const QString code = m_d.grid.cell(iLieferungscode, row).trimmed();
    // Codes "97" and "98" also go through the delivery service's pruefeNexFilialen; when it
    // refuses, the line stays unmarked.
    if ((code == u"97" || code == u"98") && !m_d.services.delivery->pruefeNexFilialen(row))
        return;
    m_o.set_Bestellen(row, false, m_d.isLastRow(row), false, QString(), QString(), u"1"_s);
}

// Enter on a column left of iLieferungsart does nothing. Otherwise the row is marked with
// mitverkauf set and the row's quantity, and the last row gets a new line after it.
void DraftCellActions::enterOnRow(int column, int row) {
    if (column < iLieferungsart)
        return;
    m_o.set_Bestellen(row, true, m_d.isLastRow(row), false, QString(), m_d.grid.cell(iMenge, row), u"1"_s);
}

void DraftCellActions::copyFromRowAbove(int column, int row) {
    // Row 1 has no row above, hence row >= 2. Only the columns below copy; every other column is
    // ignored.
    if (row < 2 || row >= m_d.grid.rowCount())
        return;
    const QString above = m_d.grid.cell(column, row - 1);
    switch (column) {
    // The copied mark goes through applyJaNein, so the same readiness and night-express checks
    // apply as for typing.
    case iBestellen:
        applyJaNein(row, above == u"JA");
        break;
    case iArtikelnummer:
    case iMenge:
        m_d.grid.setCell(column, row, above);
        m_o.reopenEditor(m_d.grid.header(column), row);
        break;
    // Delivery columns go through setLieferung, not setCell, so the server-side delivery logic
    // runs for the copied value.
    case iLieferungsart:
    case iLieferadresse:
        m_d.services.delivery->setLieferung(column, row, above);
        break;
    default:
        break;
    }
}

void DraftCellActions::commitCell(int column, int row, const QString& text) {
    if (row < 1 || row >= m_d.grid.rowCount())
        return;
    switch (column) {
    // Empty or blank article text restores the previous cell value instead of searching.
    case iArtikelnummer:
        // A typed number or search text is resolved like one from the quick
        // search; the resolver writes the article into the line of the current row.
        if (m_d.resolver && !text.trimmed().isEmpty()) {
            m_d.grid.setCurrentCell(column, row);
            m_d.resolver->ArtikelNummerChange(u"sgVKKL"_s, text.trimmed());
        } else {
            m_o.restoreCell(column, row);
        }
        break;
    case iMenge:
        m_o.enterQuantity(row, text);
        break;
    case iBestellInfo:
        commitBestellInfo(row, text);
        break;
    case iBestellen:
        // "ja" in any case and with surrounding blanks marks the line; any other text unmarks it.
        applyJaNein(row, text.trimmed().toUpper() == u"JA");
        break;
    default:
        // Columns other than delivery kind, delivery address and procurement, or a value that
        // setLieferung refuses, get their previous content back.
        if ((column != iLieferungsart && column != iLieferadresse && column != iBeschaffung) ||
            !m_d.services.delivery->setLieferung(column, row, text))
            m_o.restoreCell(column, row);
        break;
    }
}

void DraftCellActions::commitBestellInfo(int row, const QString& text) {
    // A single "." clears the note; it is sent as an empty text.
    const QString note = text == u"." ? QString() : text;
    if (!m_o.set_ZeilenReferenz(m_d.grid.cell(iVkklId, row), note, row))
        return;
    // For a line that is not ready, the editor reopens on the article column when it is empty,
    // otherwise on the quantity.
    if (!m_o.lineReady(row, false)) {
        m_o.reopenEditor(m_d.grid.cell(iArtikelnummer, row).isEmpty() ? Artikelnummer : Menge, row);
        return;
    }
    // An unmarked line is marked with add-on sales. On the last row a new line is appended whether
    // or not a mark was set.
    if (m_d.grid.cell(iBestellen, row) != u"JA")
        m_o.set_Bestellen(row, true, m_d.isLastRow(row), false, QString(), m_d.grid.cell(iMenge, row),
                          u"1"_s);
    if (m_d.isLastRow(row))
        m_o.Neue_Zeile();
}

QString DraftCellActions::shownMessage(int row, bool procuredFirst) const {
    const QString message = m_d.grid.cell(iErrorMessage, row);
    const DraftSettings& s = m_d.settings;
    // Replacement texts are used only for tenant 1 and only when the message contains the
    // backorder sentence; every other message is shown as stored. An empty configured text
    // switches its replacement off.
    if (s.tenant != 1 || !message.contains(u"Der Artikel wird bei Bestellung in Rückstand genommen."_s))
        return message;
    const bool outside = !m_d.grid.cell(iExterneFiliale, row).isEmpty() && !s.aussenlagerText.isEmpty();
    const bool procured = !s.lagerauftragText.isEmpty() && !s.besorgtText.isEmpty() &&
                          m_d.grid.cell(iLogo, row).contains(s.lagerauftragText);
    // Example: the row has an outside branch and its logo contains the stock-order text. With
    // procuredFirst true the result is besorgtText; with false it is aussenlagerText.
    if (procured && (procuredFirst || !outside))
        return s.besorgtText;
    if (outside)
        return s.aussenlagerText;
    return message;
}

QString DraftCellActions::selectionStatus(int column, int row) const {
    // Example: header Menge, value 5, error code 12 gives Menge: "5"  ERR [12]: followed by the
    // message. A code of "0" or empty only appends the message, if there is one.
    QString text = m_d.grid.header(column) + u": \""_s + m_d.grid.cell(column, row) + u'"';
    const QString code = m_d.grid.cell(iErrorCode, row).trimmed();
    const QString message = shownMessage(row, false);
    if (!code.isEmpty() && code != u"0")
        text += u"  ERR ["_s + code + u"]: "_s + message;
    else if (!message.isEmpty())
        text += u"  "_s + message;
    return text;
}

QString DraftCellActions::hintFor(int column, int row) {
    // No hover texts while an import runs.
    if (m_d.settings.importRunning)
        return QString();
    // The header row and the delete column show the column description. The net price columns show
    // nothing when priceDisplay is below 2.
    if (row == 0 || column == iLoeschen) {
        if (m_d.settings.priceDisplay < 2 && (column == iNettopreis || column == iNettobetrag))
            return QString();
        return description(column);
    }
    if (row >= m_d.grid.rowCount())
        return QString();
    // Any column other than the logo drops the cached delivery time, so the next logo hover asks
    // the address service again.
    if (column != iLogo)
        m_lieferzeitRow = -1;
    // For a marked row the delivery time text wins; when it is empty, the branch hint below is
    // used.
    if (column == iLogo && m_d.grid.cell(iBestellen, row) == u"JA") {
        const QString lieferzeit = logoHint(row);
        if (!lieferzeit.isEmpty())
            return lieferzeit;
    }
    if (column == iLogo) {
        const QString name =
            m_d.customer ? CodeTables::filialName(m_d.grid.cell(iFiliale, row), m_d.customer->branches)
                         : m_d.grid.cell(iFiliale, row);
        QString hint = Txt::get(Txt::Entnahme_aus, {name});
        if (m_d.grid.cell(iLogo, row).startsWith(u"ext. Z"))
            hint += u"\r\n"_s + m_d.grid.cell(iLogo, row);
        return hint;
    }
    // With priceDisplay 1, the recommended price column shows the net price as its hint.
    if (m_d.settings.priceDisplay == 1 && column == iEmpfVkPreis)
        return m_d.grid.cell(iNettopreis, row);
    if (column == iStaffelpreis && !m_d.grid.cell(iArtikelnummer, row).trimmed().isEmpty())
        return m_d.services.prices->graduatedPricesHint(m_d.grid.cell(iArtikelnummer, row).trimmed());
    const QString message = shownMessage(row, true);
    // Line messages appear only on columns left of iBruttobetrag, prefixed by the line position
    // and, unless the code is "0", the code in brackets.
    if (!message.isEmpty() && column < iBruttobetrag) {
        QString hint = u"Zeile "_s + m_d.grid.cell(iPos, row) + u":\r\n"_s;
        const QString code = m_d.grid.cell(iErrorCode, row).trimmed();
        if (code != u"0")
            hint += u" ["_s + code + u"]"_s;
        return hint + message;
    }
    if (column == iLieferungsart) {
        // Return lines ("RL") show their order info. Other lines show the delivery text, and codes
        // 20, 97 and 98 leave out the bracketed code.
        if (m_d.grid.cell(iArt, row) == u"RL")
            return m_d.grid.cell(iBestellInfo, row);
        const QString code = m_d.grid.cell(iLieferungscode, row).trimmed();
        QString hint = m_d.deliveryText(code, m_d.grid.cell(iFiliale, row));
        if (code != u"20" && code != u"97" && code != u"98")
            hint += u" ["_s + code + u"]"_s;
        return hint;
    }
    if (column == iArtikelnummer && !m_d.grid.cell(iBezeichnung, row).isEmpty())
        return QString();
    if (column > iBruttobetrag)
        return u"Art="_s + m_d.grid.cell(iArt, row) + u" Beschaffungscode=\""_s +
               m_d.grid.cell(iBeschaffung, row) + u"\" "_s + m_d.grid.cell(iFiliale, row) + u' ' +
               m_d.grid.cell(iReferenz, row);
    return QString();
}

QString DraftCellActions::logoHint(int row) {
    // Repeated hovers over the same row reuse the text; it is fetched again only after another row
    // or column was hovered.
    if (m_lieferzeitRow != row) {
        m_lieferzeit = m_d.services.addresses->lieferzeitText(row);
        m_lieferzeitRow = row;
    }
    return m_lieferzeit;
}

void DraftCellActions::logoClicked(int row) {
    if (row < 1 || row >= m_d.grid.rowCount())
        return;
    const QString logo = m_d.grid.cell(iLogo, row);
    const ModelContext& context = m_d.link.vkklEnvironment().context;
    const QString artikel = m_d.grid.cell(iArtikelnummer, row);
    // A not-found logo opens the extended search when the row has an article number, and nothing
    // else.
    if (logo == context.notFound()) {
        if (!artikel.isEmpty())
            m_d.services.articleWindows->startErweiterteSuche(artikel);
        return;
    }
    // A procurement decision opens for no quantity, an express order, or a "BE" line without an
    // outside warehouse; other logos do nothing.
    const bool decision = logo == u"KEINEMENGE" ||
                          logo == context.text(u"_Expressauftrag"_s, u"Expressauftrag"_s) ||
                          (m_d.grid.cell(iArt, row) == u"BE" && m_d.grid.cell(iExtLager, row).isEmpty());
    if (decision)
        m_d.services.procurement->openBeschaffung(row);
}

bool DraftCellActions::lineReady(int row, bool report) {
    // A non-numeric quantity counts as 0 and so as not entered.
    const int menge = Convert::toIntDef(m_d.grid.cell(iMenge, row), 0);
    const QString logo = m_d.grid.cell(iLogo, row);
    const ModelContext& context = m_d.link.vkklEnvironment().context;
    const QString nichtGefunden = context.notFound();
    const QString keinBestand = context.text(u"_KeinBestand"_s, u"Kein Bestand"_s);
    QString reason;
    if (menge <= 0) {
        reason = u"Keine Menge eingegeben"_s;
    } else if (logo == nichtGefunden) {
        reason = nichtGefunden;
    } else if (logo == keinBestand) {
        VkklAnswer answer;
        const QString id = m_d.grid.cell(iVkklId, row);
        const LinkAnswer a = MyVKKLGet(m_d.link, u"4"_s, QString(), QString(), QString(), id, answer);
        if (!a.ok() || answer.lines.isEmpty() || answer.lines.first().MENGE.trimmed() == u"0")
            reason = Txt::get(Txt::KeinArtikelBestand, {m_d.grid.cell(iArtikelnummer, row)});
    }
    if (reason.isEmpty())
        return true;
    if (report) {
        const QString text = reason + u"\r\n"_s + Txt::get(Txt::nichtfertig);
        m_d.log(text);
        m_d.s.dialogs.message(QString(), text);
    }
    return false;
}

bool DraftCellActions::set_Bestellen(int row, bool mitverkauf, bool neueZeile, bool nurBestellen,
                                     const QString& rueckstand, const QString& mitverkaufMenge,
                                     const QString& mark) {
    if (row < 1 || row >= m_d.grid.rowCount())
        return false;
    // Only mark "1" sets; any other value unmarks, and only setting requires a ready line.
    const bool setting = mark == u"1";
    if (setting && !lineReady(row, true))
        return false;
    const QString id = m_d.grid.cell(iVkklId, row);
    LineValues values = LineValues::forLine(id);
    // When marking, the given backorder value is used, or IsRueckstand(row) when none is given;
    // unmarking always sends "1".
    values.set(LineValues::Rueckstand,
               setting ? (rueckstand.isEmpty() ? m_o.IsRueckstand(row) : rueckstand) : u"1"_s);
    values.set(LineValues::BESTELLEN, mark);
    VkklAnswer out;
    const LinkAnswer a = MyVKKLUpdate(m_d.link, values, out);
    if (!a.ok()) {
        // Answer lines from a failed update are still merged. The status prefers the message
        // already in the row over the link's error text.
        if (!out.lines.isEmpty())
            m_o.UpdateVKKL(Bestellen, out.lines, row, id, u"4"_s);
        if (m_d.settings.messagesEnabled())
            m_d.s.dialogs.message(QString(), a.errorText);
        const QString message =
            m_d.grid.cell(iErrorMessage, row).isEmpty() ? a.errorText : m_d.grid.cell(iErrorMessage, row);
        m_o.status(0, u"ERR: \""_s + message + u'"');
        m_d.log(u"set_Bestellen Zeile %1: %2"_s.arg(row).arg(a.errorText));
        return false;
    }
    // Tenants other than 1 clear the delete cell when a line is unmarked.
    if (!setting && m_d.settings.tenant != 1)
        m_d.grid.setCell(iLoeschen, row, QString());
    // The message is cleared in both grid and shadow before UpdateVKKL, so only a message from the
    // server's answer remains.
    m_d.grid.setCell(iErrorMessage, row, QString());
    m_d.shadow.setCell(iErrorMessage, row, QString());
    m_o.UpdateVKKL(Bestellen, out.lines, row, id, u"4"_s);
    if (setting)
        m_o.deliveryChoice().checkFahrt(row); // a marked line keeps no planned trip

    if (nurBestellen)
        return true;
    const QString artikel = m_d.grid.cell(iArtikelnummer, row);
    // Without a new line, the cursor moves to the article cell of the next row, clamped to the
    // last row.
    if (neueZeile)
        m_o.Neue_Zeile();
    else
        m_d.grid.setCurrentCell(iArtikelnummer, std::min(row + 1, m_d.grid.rowCount() - 1));
    // Add-on sales are added only when marking and only when mitverkauf is set.
    if (mitverkauf && setting)
        m_o.addMitverkauf(artikel, row, mitverkaufMenge);
    return true;
}

bool DraftCellActions::set_ZeilenReferenz(const QString& vkklId, const QString& text, int row) {
    // The note is sent together with the row's current backorder flag.
    LineValues values = LineValues::forLine(vkklId);
    values.set(LineValues::KUNDENNOTIZ, text);
    values.set(LineValues::Rueckstand, m_o.IsRueckstand(row));
    VkklAnswer out;
    const LinkAnswer a = MyVKKLUpdate(m_d.link, values, out);
    // Answer lines are merged and the logo shows "..." even when the update fails.
    if (!out.lines.isEmpty())
        m_o.UpdateVKKL(BestellInfo, out.lines, row, vkklId, u"4"_s);
    m_d.grid.setCell(iLogo, row, u"..."_s);
    if (a.ok())
        return true;
    // The dialog is skipped while an import runs; the status line and the log always get the
    // error.
    if (m_d.settings.messagesEnabled() && !m_d.settings.importRunning)
        m_d.s.dialogs.message(QString(), a.errorText);
    m_o.status(0, u"ERR: \""_s + a.errorText + u'"');
    m_d.log(a.errorText);
    return false;
}
