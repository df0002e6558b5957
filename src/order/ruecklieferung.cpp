/*
 * Runs the return-delivery mode of a draft order. Return lines have kind "RL" and delivery kind
 * "10", and each is tied to a delivery note or an invoice the customer may send back. m_units
 * holds the returnable units loaded from the server, one per row with row 0 as headers. A unit is
 * free while uArtikel holds its article, and taken once uArtikel is cleared and uVkklId holds the
 * line's id. loadUnits fills the grid; remark, markUnits, releaseUnits and pickDocument move units
 * between free and taken; findFree picks the next free unit from the top or the bottom, as the
 * server link says. enterArticle resolves the article and prepares the units, and enterQuantity
 * writes one line per unit step with its document, quantity and note. Signals tell the view about
 * hints, state, candidates, progress and which cell to edit.
 */
#include "order/ruecklieferung.h"

#include "link/errortable.h"
#include "link/requests/articlerequests.h"
#include "link/serverlink.h"
#include "model/conversions.h"
#include "model/linevalues.h"
#include "model/uitexts.h"
#include "model/vkklanswers.h"
#include "order/deliverychoice.h"
#include "order/draftorder.h"
#include "platform/dialogs.h"
#include "platform/logger.h"
#include "services/clientservices.h"
#include "services/deliveryaddresses.h"
#include "services/statisticsservice.h"
#include "services/vkklcolumns.h"
#include "session/session.h"

#include <QSet>

using namespace Qt::StringLiterals;
using namespace VkklColumns;

namespace {

// Every return line is set to this delivery kind through Set_LieferArt.
const QString kReturnKind = u"10"_s;
const QString kSender = u"sgVKKLRueckSetEditText"_s;
const QString kPage = u"tsRuecklieferung"_s;

bool isRl(const StringGrid& g, int row) {
    return g.cell(iArt, row).trimmed() == u"RL";
}

} // namespace

Ruecklieferung::Ruecklieferung(DraftOrder& draft, Session& session, StatisticsService& statistics,
                               Seams seams, QObject* parent)
    : QObject(parent)
    , m_draft(draft)
    , m_session(session)
    , m_statistics(statistics)
    , m_s(seams) {
    // The server gives seven values per unit. loadUnits appends an empty eighth value, which is
    // the uVkklId column set here.
    m_units.setHeaders({u"KUNDENNR"_s, u"DEBITORNR"_s, Txt::get(Txt::ArtikelNummer), u"LIEFERUNGSNR"_s,
                        u"RECHNUNGSNR"_s, u"DATUM"_s, u"STATUS"_s, u"VKKL_ID"_s});
}

Ruecklieferung::~Ruecklieferung() {
    // Unregisters this object, which chooseAddress passed to pickAddress as the target.
    m_draft.services().addresses->dropPickTarget(this);
}

void Ruecklieferung::chooseAddress(int row, const QString& digit) {
    const StringGrid& g = m_draft.visibleGrid();
    // Only data rows that carry a VKKL id get the address picker.
    if (row < 1 || row >= g.rowCount() || g.cell(iVkklId, row).trimmed().isEmpty())
        return;
    m_draft.services().addresses->pickAddress(row, g.cell(iLieferadresse, row), digit, this, row);
}

void Ruecklieferung::pickupAddressChosen(int row, const QString& code) {
    DeliveryChoice& choice = m_draft.deliveryChoice();
    const DeliveryChoice::Details d = choice.GetLieferungDetails(code, QString());
    // The goods are picked up: an address whose code is one to fetch from gets the pick-up code.
    if (d.code == u"97" || d.code == u"98")
        choice.set_Lieferungscode(row, choice.LieferArt2Code(Txt::get(Txt::Abholung), code));
    // The branch comes from the address details, falling back to the tour branch when it is empty.
    m_draft.set_Filiale(row, d.branch.isEmpty() ? d.tourBranch : d.branch, true);
}

void Ruecklieferung::message(const QString& text) const {
    m_s.dialogs.message(QString(), text, Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
}

void Ruecklieferung::setHint(const QString& text) {
    m_hint = text;
    Q_EMIT hintChanged(text);
}

bool Ruecklieferung::hasOrdinaryLines() const {
    const StringGrid& g = m_draft.visibleGrid();
    for (int row = 1; row < g.rowCount(); ++row) {
        // An ordinary line is one with a description whose kind is not "RL".
        if (!g.cell(iBezeichnung, row).trimmed().isEmpty() && !isRl(g, row))
            return true;
    }
    return false;
}

bool Ruecklieferung::hasLines() const {
    const StringGrid& g = m_draft.visibleGrid();
    for (int row = 1; row < g.rowCount(); ++row) {
        if (!g.cell(iBezeichnung, row).trimmed().isEmpty())
            return true;
    }
    return false;
}

bool Ruecklieferung::mayEnter() const {
    // A return is never mixed with ordinary order lines.
    if (!hasOrdinaryLines())
        return true;
    message(Txt::get(Txt::ArtikelimWarenkorb));
    return false;
}

bool Ruecklieferung::enter() {
    if (!mayEnter())
        return false;
    StringGrid& g = m_draft.visibleGrid();
    // The first data row becomes a return line at once. The unit grid drops to its header row and
    // the filter is cleared, so no earlier units remain.
    if (g.rowCount() > 1)
        m_draft.deliveryChoice().Set_LieferArt(kReturnKind, 1, QString(), false);
    m_state = Txt::get(Txt::min3Zeichen);
    Q_EMIT stateTextChanged(m_state);
    m_units.setRowCount(1);
    m_units.setColumnWidth(uVkklId, 80);
    m_filter.clear();
    m_s.log.Log(1, u"Init_Ruecklieferung "_s + m_s.log.stampNow(), 1);
    return true;
}

QString Ruecklieferung::headerText(int column) const {
    switch (column) {
    case iLogo:
        return Txt::get(Txt::RuecklieferStatus);
    case iBestellen:
        return u"Rückliefern JA/NEIN"_s;
    case iLieferadresse:
        return Txt::get(Txt::abholadr);
    case iLieferungsart:
        return Txt::get(Txt::RueckLieferschein);
    default:
        return m_draft.visibleGrid().header(column);
    }
}

bool Ruecklieferung::visible(int column) const {
    // Visible columns are those up to iLogo plus the listed ones.
    return column <= iLogo || column == iLieferadresse || column == iArtikelnummer ||
           column == iBezeichnung || column == iMenge || column == iLieferungsart;
}

bool Ruecklieferung::editable(int column) const {
    // BestellInfo can be edited only in admin mode.
    return column == iArtikelnummer || column == iMenge || (column == iBestellInfo && m_session.adminMode());
}

void Ruecklieferung::commitCell(int column, int row, const QString& text) {
    if (column == iArtikelnummer)
        enterArticle(row, text);
    else if (column == iMenge && !m_draft.visibleGrid().cell(iArtikelnummer, row).trimmed().isEmpty())
        enterQuantity(row, text);
    else if (column == iBestellInfo && editable(column))
        m_draft.commitCell(column, row, text);
}

QString Ruecklieferung::refusal(const QString& article) const {
    return Txt::get(Txt::RuecklieferFehler, {article}) + m_session.tenantTexts().hotline;
}

// Example: a fixed line with iFixeTe "6" gives 6. A line that is not fixed gives 1, and a fixed
// value of "0" or one that cannot be read also gives 1.
int Ruecklieferung::te(int row) const {
    const StringGrid& g = m_draft.visibleGrid();
    if (g.cell(iIstFix, row).trimmed() != u"1")
        return 1;
    return std::max(1, Convert::toIntDef(g.cell(iFixeTe, row).trimmed(), 1));
}

bool Ruecklieferung::fromTop() const {
    return m_session.link().returnsFromTop();
}

// Returns the number of units read, or -1 when the call failed; the grid is reset to its header
// row either way.
int Ruecklieferung::loadUnits(const QString& article) {
    m_units.setRowCount(1);
    ServerLink& link = m_session.link();
    m_s.log.Log(1, u"Es folgt IGetRuecksendefaehigeArtikel: "_s + article, 1);
    const LinkAnswer a = link.call(LinkRequest(141, {QString(), u"1"_s, link.login().KdNr, u"0"_s, article}));
    if (!a.ok()) {
        const QString text = a.errorText.isEmpty() ? a.message : a.errorText;
        m_s.log.Log(1,
                    u"ERR: IGetRuecksendefaehigeArtikel-["_s + ErrorTable::GetErrorText(a.result) + u"], "_s +
                        text,
                    1);
        if (m_session.settings().showMessage > 0)
            message(text);
        return -1;
    }
    m_s.log.Log(1, u"Rücksendfähige Artikel Strings="_s + QString::number(a.lines.size()), 1);
    const int n = Convert::toIntDef(a.lines.value(0), 0);
    QList<QStringList> rows;
    rows.reserve(n);
    // The answer starts with a count, then seven values per unit. Example: ["2", a1..a7, b1..b7]
    // gives two rows. The loop stops when fewer than seven values are left, so a count larger than
    // the data reads only complete units.
    for (int k = 0; k < n && 1 + (k + 1) * 7 <= a.lines.size(); ++k) {
        QStringList row = a.lines.mid(1 + k * 7, 7);
        row.append(QString());
        rows.append(row);
    }
    m_units.setDataRows(rows);
    m_s.log.Log(1, u"Rücksendfähige Artikel fertig in stringgrid "_s + m_s.log.stampNow(), 1);
    return int(rows.size());
}

// Walks from fromRow in the direction fromTop gives, taking consecutive rows up to count. It stops
// at the first row with another article; a taken row has an empty uArtikel, so it stops there too.
void Ruecklieferung::markUnits(int fromRow, int count, const QString& article, const QString& vkklId) {
    const int step = fromTop() ? 1 : -1;
    for (int row = fromRow; count > 0 && row >= 1 && row < m_units.rowCount(); row += step) {
        if (m_units.cell(uArtikel, row) != article)
            break;
        m_units.setCell(uVkklId, row, vkklId);
        m_units.setCell(uArtikel, row, QString());
        --count;
    }
}

// Every unit taken by vkklId becomes free again. The article has to be passed in because a taken
// row has its uArtikel cleared.
void Ruecklieferung::releaseUnits(const QString& vkklId, const QString& article) {
    for (int row = 1; row < m_units.rowCount(); ++row) {
        if (m_units.cell(uVkklId, row) != vkklId)
            continue;
        m_units.setCell(uVkklId, row, QString());
        m_units.setCell(uArtikel, row, article);
    }
}

// Returns the number of taken units over the whole grid, not only for article.
int Ruecklieferung::remark(const QString& article) {
    // Called right after a load: the units come with their articles and unmarked.
    for (int row = 1; row < m_units.rowCount(); ++row)
        m_units.setCell(uVkklId, row, QString());
    const StringGrid& g = m_draft.visibleGrid();
    for (int line = 1; line < g.rowCount(); ++line) {
        const QString lineArticle = g.cell(iArtikelnummer, line);
        // Only ordered return lines are re-applied, limited to article when one is given.
        if (g.cell(iBestellen, line) != u"JA" || lineArticle.isEmpty() || !isRl(g, line) ||
            (!article.isEmpty() && lineArticle != article))
            continue;
        const QString number = g.cell(iLieferungsart, line).trimmed();
        for (int row = 1; row < m_units.rowCount(); ++row) {
            if (!m_units.cell(uVkklId, row).isEmpty() || m_units.cell(uArtikel, row) != lineArticle)
                continue;
            // The line's document number in iLieferungsart may match either a delivery note or an
            // invoice. From the first free unit that matches, te(line) consecutive units of the
            // article are taken, scanning downward.
            if (m_units.cell(uLieferungsnr, row).trimmed() == number ||
                m_units.cell(uRechnungsnr, row).trimmed() == number) {
                int count = te(line);
                for (int r = row; count > 0 && r < m_units.rowCount(); ++r, --count) {
                    if (m_units.cell(uArtikel, r) != lineArticle)
                        break;
                    m_units.setCell(uVkklId, r, g.cell(iVkklId, line));
                    m_units.setCell(uArtikel, r, QString());
                }
                break;
            }
        }
    }
    int used = 0;
    for (int row = 1; row < m_units.rowCount(); ++row)
        used += m_units.cell(uVkklId, row).isEmpty() ? 0 : 1;
    return used;
}

// Units without any document number are skipped. A delivery note is preferred to an invoice: type
// 1 for a note, type 2 for an invoice. When nothing is free, only the refusal text is set.
Ruecklieferung::FreeUnit Ruecklieferung::findFree(const QString& article) const {
    FreeUnit u;
    const bool top = fromTop();
    const int first = top ? 1 : m_units.rowCount() - 1;
    const int step = top ? 1 : -1;
    for (int row = first; row >= 1 && row < m_units.rowCount(); row += step) {
        if (m_units.cell(uArtikel, row) != article)
            continue;
        const QString note = m_units.cell(uLieferungsnr, row).trimmed();
        const QString number = note.isEmpty() ? m_units.cell(uRechnungsnr, row).trimmed() : note;
        if (number.isEmpty())
            continue;
        u.row = row;
        u.number = number;
        u.type = note.isEmpty() ? 2 : 1;
        return u;
    }
    u.error = refusal(article);
    return u;
}

void Ruecklieferung::enterArticle(int row, const QString& text) {
    StringGrid& g = m_draft.visibleGrid();
    if (row < 1 || row >= g.rowCount() || g.cell(iVkklId, row).trimmed().isEmpty())
        return;
    m_draft.deliveryChoice().Set_LieferArt(kReturnKind, row, QString(), false);
    // A line already marked "JA" is not changed here: UpdateVKKL runs for its id and the entry
    // ends.
    if (g.cell(iBestellen, row) == u"JA") {
        m_s.log.Log(1, u"Bestellen bereits gesetzt, zur Änderung löschen und neu eingeben"_s, 1);
        m_draft.UpdateVKKL(Artikelnummer, {}, row, g.cell(iVkklId, row), u"4"_s);
        return;
    }
    ArticleResolver* resolver = m_draft.context().resolver;
    // Nothing happens without a resolver, or when mehrfach_gefunden returns true.
    if (!resolver || resolver->mehrfach_gefunden(kSender, kPage, true, false))
        return;
    const QString input = text.trimmed().toUpper();
    const ArticleResolver::Result r = resolver->ArtikelNummerChange(u"sgVKKLRueck"_s, input);
    // A result of "?" counts as not found, like an empty one.
    const bool found = !r.Artikelgefunden.isEmpty() && r.Artikelgefunden != u"?";
    if (!found) {
        // The article cell goes back to its shadow value before any message.
        g.setCell(iArtikelnummer, row, m_draft.shadowGrid().cell(iArtikelnummer, row));
        if (input.size() <= 2) {
            message(Txt::get(Txt::Artikel_zu_kurz));
        } else if (r.Artikelgefunden == u"?" || !r.myARTI_ID.isEmpty()) {
            // Several articles match: offer those the customer can send back.
            loadUnits(u"%"_s + input + u"%"_s);
            const QStringList candidates = articleList(QString());
            m_s.log.Log(1, u"sgVKKLRueckSetEditText Artikel nicht eindeutig:"_s + candidates.join(u' '), 1);
            if (candidates.isEmpty())
                message(refusal(input));
            else
                Q_EMIT ambiguous(row, candidates);
        } else if (!r.FehlerMessage.isEmpty() && r.FehlerMessage != u"OK") {
            message(r.FehlerMessage);
        }
        return;
    }
    const QString article = r.Artikelgefunden;
    TBestandsInfo stock;
    // The stock request must succeed; a failure is only logged and ends the entry.
    const LinkAnswer s = MyGetArtikelBestand2(m_session.link(), QString(), u"4"_s, article, stock);
    if (!s.ok()) {
        m_s.log.Log(1, u"lARTI_ID="_s + r.myARTI_ID + u' ' + s.errorText, 1);
        return;
    }
    // When the same article is entered again while the line holds a quantity, its units are freed
    // and the quantity set to 0 before reloading.
    if (g.cell(iArtikelnummer, row) == article && Convert::toIntDef(g.cell(iMenge, row), 0) != 0) {
        releaseUnits(g.cell(iVkklId, row), article);
        setQuantity(row, 0);
    }
    // remark right after the load marks again the units that other return lines of this article
    // hold. The hint shows a failed load as 0.
    const int received = loadUnits(article);
    const int used = remark(article);
    setHint(QString::asprintf("%d rücksendefähige Artikel für %s, davon bereits verwendet:%d",
                              std::max(0, received), qUtf8Printable(article), used));
    // One box says why: the refusal with the server's reason.
    const QString error = resolver->set_Artikel(row, article, QString(), false, true);
    if (!error.isEmpty()) {
        m_s.log.Log(1, error, 1);
        message(refusal(article) + u"\r\n"_s + error);
        g.setCell(iArtikelnummer, row, QString());
        return;
    }
    // Without a free unit, the article stays set but no quantity is entered.
    const FreeUnit u = findFree(article);
    if (u.row < 0) {
        message(u.error);
        return;
    }
    Q_EMIT cellRequested(iMenge, row);
    // Entry starts with one technical unit.
    enterQuantity(row, QString::number(te(row)));
}

bool Ruecklieferung::setDocument(int row, const QString& number, int type) {
    StringGrid& g = m_draft.visibleGrid();
    LineValues v = LineValues::forLine(g.cell(iVkklId, row));
    // Type 1 writes a delivery note number and type 2 an invoice number; the other field stays
    // unchanged.
    v.set(LineValues::LIEFERSCHEINNR, type == 1 ? number : LineValues::unchanged());
    v.set(LineValues::RECHNUNGSNR, type == 2 ? number : LineValues::unchanged());
    v.set(LineValues::Rueckstand, u"0"_s);
    QString error;
    if (!m_draft.sendChange(v, row, Lieferungsart, nullptr, &error)) {
        message(u"Fehler Belegnummer:"_s + error);
        return false;
    }
    return true;
}

bool Ruecklieferung::setQuantity(int row, int menge) {
    StringGrid& g = m_draft.visibleGrid();
    LineValues v = LineValues::forLine(g.cell(iVkklId, row));
    v.set(LineValues::MENGE, QString::number(menge));
    v.set(LineValues::Rueckstand, u"0"_s);
    VkklAnswer answer;
    QString error;
    if (!m_draft.sendChange(v, row, Menge, &answer, &error)) {
        // The message includes the code from the server's answer.
        message(u"Fehler Rücklieferung: "_s + error + QString::asprintf(" [%d]", answer.code));
        return false;
    }
    return true;
}

void Ruecklieferung::record(int row, const QString& info, int total) {
    const StringGrid& g = m_draft.visibleGrid();
    // The detail joins the line's fields with ";" and adds the row and the total quantity asked
    // for.
    const QString detail = g.cell(iArtikelnummer, row) + u';' + g.cell(iVkklId, row) + u';' +
                           g.cell(iBuchGr, row) + u';' + g.cell(iNettopreis, row) + u';' +
                           QString::number(te(row)) + u';' + g.cell(iFiliale, row) + u';' +
                           g.cell(iLieferungscode, row) + u';' + g.cell(iLieferadresse, row) +
                           QString::asprintf(" ROW=%d TOTAL=%d", row, total);
    TStatistik e = set_statistik_record(18, u"RL-Artikel in Warenkorb Menge"_s, detail);
    e._Info = info;
    m_statistics.recordDraft({u"RL-Artikel in Warenkorb Menge"_s, e});
}

// A new line is added when row is the last one or the last line already has an article. The last
// row is returned only when it lies after row and carries a VKKL id, else -1.
int Ruecklieferung::nextLine(int row) {
    StringGrid& g = m_draft.visibleGrid();
    const int last = g.rowCount() - 1;
    if (last <= row || !g.cell(iArtikelnummer, last).trimmed().isEmpty())
        m_draft.Neue_Zeile();
    const int next = g.rowCount() - 1;
    if (next <= row || g.cell(iVkklId, next).trimmed().isEmpty())
        return -1;
    return next;
}

void Ruecklieferung::ensureEmptyLastLine() {
    StringGrid& g = m_draft.visibleGrid();
    // A grid with fewer than two rows, or whose last line has an article, gets a new line.
    if (g.rowCount() < 2 || !g.cell(iArtikelnummer, g.rowCount() - 1).trimmed().isEmpty())
        m_draft.Neue_Zeile();
    // The line waiting for the next article is a return line already.
    if (g.rowCount() > 1)
        m_draft.deliveryChoice().Set_LieferArt(kReturnKind, g.rowCount() - 1, QString(), false);
}

void Ruecklieferung::enterQuantity(int row, const QString& text) {
    StringGrid& g = m_draft.visibleGrid();
    if (row < 1 || row >= g.rowCount())
        return;
    int menge = 0;
    if (!Convert::tryToInt(text.trimmed(), menge) || menge < 0) {
        message(QString::asprintf("Bitte ganzzahlige Menge eingeben.\r\nIhre Eingabe war \"%s\"",
                                  qUtf8Printable(text)));
        g.setCell(iMenge, row, m_draft.shadowGrid().cell(iMenge, row));
        return;
    }
    const int unit = te(row);
    // Example: with unit 6, 12 is accepted while 8 and 3 are refused, and the cell gets back its
    // shadow value.
    if (g.cell(iIstFix, row).trimmed() == u"1" && (menge < unit || menge % unit != 0)) {
        message(Txt::get(Txt::RueckgabeTE, {unit}));
        g.setCell(iMenge, row, m_draft.shadowGrid().cell(iMenge, row));
        return;
    }
    // Zero changes nothing and keeps the units the line holds.
    if (menge == 0)
        return;
    const QString article = g.cell(iArtikelnummer, row);
    // The line hands back the units it held before it takes its share again.
    releaseUnits(g.cell(iVkklId, row), article);
    const int total = menge;
    int current = row;
    // Each pass writes one unit step into a line. Example: 12 pieces with unit 6 gives two lines
    // of 6, each tied to its own document. The unit of the first row is used for every line.
    while (menge > 0) {
        const FreeUnit u = findFree(article);
        if (u.row < 0) {
            articleList(m_filter);
            message(u.error);
            break;
        }
        if (!setDocument(current, u.number, u.type) || !setQuantity(current, unit))
            break;
        // When the server leaves the quantity at "0", the line is marked not ordered and no unit
        // is taken.
        if (g.cell(iMenge, current).trimmed() != u"0") {
            m_draft.set_Bestellen(current, false, false, true, u"0"_s, QString(), u"1"_s);
            const QString info = (u.type == 2 ? u"Rechnung "_s : u"Lieferschein "_s) + u.number + u" vom "_s +
                                 m_units.cell(uDatum, u.row);
            // Kept as the line's note, so that a reload and the confirmation still name the document.
            LineValues note = LineValues::forLine(g.cell(iVkklId, current));
            note.set(LineValues::KUNDENNOTIZ, info);
            note.set(LineValues::Rueckstand, u"0"_s);
            // When the server refuses the note, the text still goes into the visible and shadow
            // grids.
            if (!m_draft.sendChange(note, current, BestellInfo)) {
                g.setCell(iBestellInfo, current, info);
                m_draft.shadowGrid().setCell(iBestellInfo, current, info);
            }
            record(current, info, total);
            // unit units are taken starting at the chosen row.
            markUnits(u.row, unit, article, g.cell(iVkklId, current));
        } else {
            m_draft.set_Bestellen(current, false, false, true, u"0"_s, QString(), u"0"_s);
        }
        menge -= unit;
        if (menge <= 0) {
            articleList(m_filter);
            break;
        }
        // Without a free unit no further line is made: the refusal comes before any change.
        if (const FreeUnit more = findFree(article); more.row < 0) {
            articleList(m_filter);
            message(more.error);
            break;
        }
        const int next = nextLine(current);
        if (next < 0)
            break;
        m_draft.deliveryChoice().Set_LieferArt(kReturnKind, next, QString(), false);
        // Without a resolver the error is "-", which ends the loop just as a real error does.
        const QString error = m_draft.context().resolver
                                  ? m_draft.context().resolver->set_Artikel(next, article, QString(), false)
                                  : u"-"_s;
        if (!error.isEmpty())
            break;
        current = next;
    }
    // The entry always ends with an empty return line and the editor on its article cell.
    ensureEmptyLastLine();
    Q_EMIT cellRequested(iArtikelnummer, g.rowCount() - 1);
}

// The filter is stored for later refreshes. Only free units count, and each one's uKundennr is
// overwritten with a running number per article: three free units of one article get 1, 2 and 3.
// The filter is uppercased and matched as a prefix. The result lists each article once, sorted,
// and progress is reported every 200 rows.
QStringList Ruecklieferung::articleList(const QString& filter) {
    m_filter = filter;
    const QString prefix = filter.toUpper();
    QSet<QString> seen;
    QHash<QString, int> running;
    QStringList out;
    const int total = m_units.rowCount() - 1;
    for (int row = 1; row < m_units.rowCount(); ++row) {
        if (row % 200 == 0)
            Q_EMIT articleListProgress(row, total);
        const QString article = m_units.cell(uArtikel, row);
        if (article.isEmpty())
            continue;
        m_units.setCell(uKundennr, row, QString::number(++running[article]));
        if (article.startsWith(prefix) && !seen.contains(article)) {
            seen.insert(article);
            out.append(article);
        }
    }
    out.sort();
    Q_EMIT articleListProgress(total, total);
    Q_EMIT articleListChanged(out);
    return out;
}

// The choice lists free units of the line's article plus units this line already holds. Entries
// read "L <note> | <date>" or "R <invoice> | <date>"; duplicates are dropped and the list is
// sorted.
QStringList Ruecklieferung::documentChoice(int row, QString* caption) const {
    const StringGrid& g = m_draft.visibleGrid();
    const QString article = g.cell(iArtikelnummer, row);
    const QString id = g.cell(iVkklId, row);
    m_s.log.Log(1, article + u" Beleg="_s + g.cell(iLieferungsart, row), 1);
    QStringList out;
    for (int r = 1; r < m_units.rowCount(); ++r) {
        const bool mine = !id.isEmpty() && m_units.cell(uVkklId, r) == id;
        if (!mine && (m_units.cell(uArtikel, r) != article || !m_units.cell(uVkklId, r).isEmpty()))
            continue;
        const QString note = m_units.cell(uLieferungsnr, r).trimmed();
        const QString entry =
            (note.isEmpty() ? u"R "_s + m_units.cell(uRechnungsnr, r).trimmed() : u"L "_s + note) + u" | "_s +
            m_units.cell(uDatum, r);
        if (!out.contains(entry))
            out.append(entry);
    }
    out.sort();
    if (caption)
        *caption = u"Rechnungen/Lieferscheine für\r\n"_s + article;
    return out;
}

bool Ruecklieferung::pickDocument(int row, const QString& entry) {
    StringGrid& g = m_draft.visibleGrid();
    const QString article = g.cell(iArtikelnummer, row);
    const QString id = g.cell(iVkklId, row);
    m_s.log.Log(1,
                QString::asprintf("isRow=%d Artikel=%s VKKL=%s idx=%d", row, qUtf8Printable(article),
                                  qUtf8Printable(id), int(documentChoice(row, nullptr).indexOf(entry))),
                1);
    // Example: "L 123 | ..." gives a delivery note with number "123". Text after the two-character
    // prefix is cut at " | ".
    const bool note = entry.startsWith(u"L ");
    const QString number = entry.mid(2).section(u" | "_s, 0, 0).trimmed();
    if (number.isEmpty() || id.isEmpty())
        return false;
    // Picking the document the line already has changes nothing.
    if (number == g.cell(iLieferungsart, row).trimmed())
        return true;
    if (!setDocument(row, number, note ? 1 : 2))
        return false;
    // The line's units move to the picked document, as many as the line holds.
    releaseUnits(id, article);
    int count = te(row);
    // After the release, te(row) free units with the picked number are taken, scanning from the
    // top whatever fromTop says; units with other numbers are passed over.
    for (int r = 1; count > 0 && r < m_units.rowCount(); ++r) {
        if (m_units.cell(uArtikel, r) != article || !m_units.cell(uVkklId, r).isEmpty())
            continue;
        if ((note ? m_units.cell(uLieferungsnr, r) : m_units.cell(uRechnungsnr, r)).trimmed() != number)
            continue;
        m_units.setCell(uVkklId, r, id);
        m_units.setCell(uArtikel, r, QString());
        --count;
    }
    return true;
}
