/*
 * Handles the quick search field, its hit list and the alternatives list, working entirely through
 * the ArticleEntry it holds. An article reaches the current draft row by two paths. fieldEnter
 * takes the first article found for the field text; take handles a hit or an alternative. Both
 * check refused on the article found, write the number into the grid and call set_Artikel. Only
 * when that returns an empty text do they log a statistics event and the deposit hint. browse only
 * shows an article's info, price and stock and may offer a successor. m_fieldText is the state the
 * methods share, and setFieldText signals only real changes.
 */
#include "articles/quicksearch.h"

#include "articles/articleentry.h"
#include "articles/netztyp.h"
#include "grid/stringgrid.h"
#include "link/requests/articlerequests.h"
#include "model/uitexts.h"
#include "platform/dialogs.h"
#include "platform/logger.h"
#include "services/vkklcolumns.h"
#include "session/session.h"

namespace {

using VkklColumns::Artikelnummer;
using VkklColumns::Menge;

} // namespace

QuickSearch::QuickSearch(ArticleEntry& entry, QObject* parent)
    : QObject(parent)
    , m_entry(entry) {}

void QuickSearch::setFieldText(const QString& text) {
    // Setting the same text again is a no-op, so fieldTextChanged fires only on a real change.
    if (text == m_fieldText)
        return;
    m_fieldText = text;
    Q_EMIT fieldTextChanged(text);
}

int QuickSearch::currentRow() const {
    // Row 0 of the visible grid is the header, so the current row is clamped to at least 1; a
    // current row of 0 or -1 gives 1.
    return std::max(1, m_entry.draft().visibleGrid().currentRow());
}

bool QuickSearch::typeDelayElapsed(const QString& text, bool fieldHasFocus) {
    // The text is stored even when typeAhead decides against a search and false is returned.
    m_fieldText = text;
    Session& session = m_entry.session();
    if (!m_entry.typeAhead().shouldSearch(text, fieldHasFocus, session.loggedIn()))
        return false;
    m_entry.typeAhead().searched(text);
    const ArticleResolver::Result r = m_entry.ArtikelNummerChange(QStringLiteral("edArtikel"), text);
    // Only texts of two or more characters that found nothing are logged as event 15. When
    // m_countNotFound is on, they are also counted on the server; a single character that found
    // nothing is silent.
    if (r.Artikelgefunden.isEmpty() && text.size() > 1) {
        m_entry.logEvent(15, QStringLiteral("Schnellsuche nicht gefunden"), text, QString());
        if (m_countNotFound)
            session.read_inkrement(QStringLiteral("_COUNTER_NOTFOUND_SCHNELLSUCHE"), text);
    }
    return true;
}

QString QuickSearch::fieldEntered() const {
    const StringGrid& grid = m_entry.draft().visibleGrid();
    // Nothing is copied while the hit list shows or when the current column is not the article
    // number column.
    if (m_entry.hitListVisible() || grid.header(grid.currentColumn()) != Artikelnummer)
        return QString();
    const QString cell = grid.value(Artikelnummer, grid.currentRow());
    // An empty cell becomes a null text, the header's "nothing is copied".
    return cell.isEmpty() ? QString() : cell;
}

bool QuickSearch::setEanMode(bool on, bool onShopTab) {
    // Turning EAN mode on while on the shop tab and logged in needs confirmation, and any answer
    // but Yes keeps it off. Turning it off, or another tab, asks nothing.
    if (on && onShopTab && m_entry.session().loggedIn() &&
        m_entry.seams().dialogs.question(Txt::get(Txt::EAN_aktivieren2), Txt::get(Txt::EAN_aktivieren1)) !=
            Dialogs::Answer::Yes)
        on = false;
    m_entry.typeAhead().setEanMode(on);
    setFieldText(QString());
    m_entry.hidePopups();
    if (onShopTab)
        Q_EMIT m_entry.focusRequested(ArticleEntry::Focus::Field);
    return on;
}

void QuickSearch::escape() {
    m_entry.hidePopups();
    Q_EMIT m_entry.focusRequested(ArticleEntry::Focus::Grid);
}

void QuickSearch::fieldEnter(const QString& text, int selectedHit) {
    m_fieldText = text;
    // With hits shown and none selected, Enter selects and browses the first hit instead of adding
    // anything. With a selection, that hit's NUMMER replaces the field text before the lookup.
    if (m_entry.hitListVisible() && m_entry.hitList().rowCount() > 0) {
        if (selectedHit < 0) {
            Q_EMIT selectHit(0);
            browse(0);
            return;
        }
        setFieldText(m_entry.hitList().cell(selectedHit, QStringLiteral("NUMMER")));
    }
    TArtikelArray found;
    Session& session = m_entry.session();
    const LinkAnswer a =
        MyGetArtikel(session.link(), QStringLiteral("0"), m_fieldText, QString(), QString(), found);
    // A failed request or an empty result only closes the popups; the row is left unchanged.
    if (!a.ok() || found.isEmpty()) {
        m_entry.hidePopups();
        return;
    }
    const TArtikelInfo& art = found.first();
    if (refused(art, art.NUMMER))
        return;
    setFieldText(art.NUMMER);
    // The quantity is the article's TE as an integer, at least 1: TE " 5" gives "5", an empty or
    // "0" TE gives "1".
    const QString menge = QString::number(std::max(1, art.TE.trimmed().toInt()));
    StringGrid& grid = m_entry.draft().visibleGrid();
    const int row = currentRow();
    grid.setValue(Artikelnummer, row, art.NUMMER);
    // The quantity cell is reset to "0"; set_Artikel gets the real quantity as its own argument.
    grid.setValue(Menge, row, QStringLiteral("0"));
    // A non-empty result from set_Artikel stops here: no log, no statistics, no deposit hint and
    // no quantity cell.
    if (!m_entry.set_Artikel(row, art.NUMMER, menge, false).isEmpty())
        return;
    m_entry.seams().log.Log(1, QStringLiteral("Schnellsuche Artikel in Warenkorb ") + m_fieldText, 1);
    const bool ean = m_entry.typeAhead().eanMode();
    // The statistics record reads the line's values from the grid after set_Artikel has filled
    // them. TOTAL leaves out the header row, so a grid of 6 rows with row 3 current gives "ROW=3
    // TOTAL=5".
    TStatistik e;
    e._VKKL_ID = grid.value(QStringLiteral("VKKL_ID"), row);
    e._Nettopreis = grid.value(QStringLiteral("Nettopreis"), row);
    e._AusFiliale = grid.value(QStringLiteral("Filiale"), row);
    e._Liefercode = grid.value(QStringLiteral("VKKL_Lieferungscode"), row);
    e._Lieferadresse = grid.value(QStringLiteral("Lieferadresse"), row);
    e._Bestellmenge = menge;
    e._dummy1 = QStringLiteral("EAN=") + (ean ? QStringLiteral("TRUE ") : QStringLiteral("FALSE "));
    e._dummy2 = QString::asprintf("ROW=%d TOTAL=%d", row, grid.rowCount() - 1);
    m_entry.logEvent(18, QStringLiteral("Artikel in Warenkorb"), art.NUMMER, art.BUCH_GR, e);
    m_entry.services().prices->depositHint(art);
    m_entry.hidePopups();
    activateQuantity(row);
}

void QuickSearch::browse(int hit) {
    HitListModel& list = m_entry.hitList();
    // An empty list does nothing, and an out-of-range hit falls back to the first hit.
    if (list.rowCount() == 0)
        return;
    if (hit < 0 || hit >= list.rowCount())
        hit = 0;
    Logger& log = m_entry.seams().log;
    // The article is fetched by its ARTI_ID in request mode "4", so without that column there is
    // nothing to look up.
    if (!HitListModel::columnNames().contains(QStringLiteral("ARTI_ID"))) {
        log.Log(1, QStringLiteral("KeyUp lvArtikelsuche: ARTI_ID Spalte ist unbekannt"), 1);
        return;
    }
    ServerLink& link = m_entry.session().link();
    TArtikelArray found;
    const LinkAnswer a = MyGetArtikel(link, QStringLiteral("4"), QString(), QString(),
                                      list.cell(hit, QStringLiteral("ARTI_ID")), found);
    if (!a.ok() || found.isEmpty()) {
        log.Log(1, QStringLiteral("KeyUp lvArtikelsuche: ") + a.errorText, 1);
        return;
    }
    const TArtikelInfo art = found.first();
    QString netPrice;
    QString rawPrice;
    // Prices are asked only for book groups other than "0". A failed price request is logged and
    // leaves both price texts empty, so the panel shows no price and the statistics carry none.
    if (art.BUCH_GR != u"0") {
        TPreisInfo price;
        const LinkAnswer p = MyGetPreis(link, link.login().KdNr, art.NUMMER, price);
        if (!p.ok()) {
            log.Log(1, QStringLiteral("KeyUp lvArtikelsuche: Preisinfo gescheitert: ") + p.errorText, 1);
        } else {
            rawPrice = price.Nettopreis;
            netPrice = m_entry.services().prices->formatPrice(price.Nettopreis, art.VK_PREIS, art.BUCH_GR) +
                       QStringLiteral(" €");
        }
    }
    // Kept for take, which names the supplier in the alternative event while the info panel is
    // visible.
    m_supplier = m_entry.suppliers().name(art.EINSPEISERCODE);
    m_entry.setInfo(
        ArticleInfoPanel::rows(art, m_supplier, netPrice, m_entry.option(QStringLiteral("SHOWPREIS"))));

    const StockService::Stock stock = m_entry.services().stock->showStock(art);
    TStatistik shown;
    shown._Nettopreis = rawPrice;
    shown._BestandGes = stock.total;
    shown._BestandKdFil = stock.customerBranch;
    m_entry.logEvent(14, QStringLiteral("Schnellsuche gefunden"), art.NUMMER, art.BUCH_GR, shown);
    // Event 14 has already been logged; a stock error is then shown, and no alternatives are
    // searched.
    if (!stock.error.isEmpty()) {
        log.Log(1, QStringLiteral("Fehler ArtikelBestand: ") + stock.error, 1);
        m_entry.inform(QStringLiteral("Fehler ArtikelBestand: ") + stock.error);
        return;
    }
    AlternativeSearch& alt = m_entry.alternatives();
    const int accepted =
        alt.suche_alternativ(art.NUMMER, Netztyp::alternatives, QPoint(), false,
                             AlternativeSearch::Target::Field, false, m_entry.alternativeOptions());
    Q_EMIT m_entry.alternativesChanged();
    // An accepted successor replaces the field text and the hit's caption, and enterLater asks for
    // Enter in the field a little later.
    if (accepted == 1) {
        setFieldText(alt.successor());
        list.setCaption(hit, alt.successor());
        Q_EMIT enterLater();
    }
}

void QuickSearch::takeHit(int hit) {
    // A negative hit reads the first row; a hit without a number takes nothing.
    const QString number = m_entry.hitList().cell(std::max(0, hit), QStringLiteral("NUMMER"));
    if (!number.isEmpty())
        take(number, false);
}

void QuickSearch::chooseAlternative(int gridRow) {
    const QString number = AlternativeSearch::numberOf(m_entry.alternatives().grid().cell(0, gridRow));
    // Row 0 of the alternatives grid is its header; the number comes from column 0 of the chosen
    // row.
    if (gridRow < 1 || number.isEmpty())
        return;
    TArtikelLongInfo one;
    one.NUMMER = number;
    // The hit list is replaced by this one article and marked as owned by sgVKKL before it is
    // taken as an alternative.
    m_entry.hitList().setHits({one}, m_entry.suppliers());
    m_entry.setHitListOwner(QStringLiteral("sgVKKL"));
    take(number, true);
}

void QuickSearch::take(const QString& number, bool alternative) {
    StringGrid& grid = m_entry.draft().visibleGrid();
    const ClientServices& services = m_entry.services();
    const int row = currentRow();
    // Row, supplier, original FIXE_TE and quantity are read before anything in the row changes.
    const QString supplier = m_entry.infoVisible() ? m_supplier : QString();
    const QString origTE = grid.value(QStringLiteral("FIXE_TE"), row);
    const QString rowMenge = grid.value(Menge, row).trimmed();
    setFieldText(number);
    const QString keep = QStringLiteral("1");

    // Putting a different article on a row that already holds a nonzero quantity first resets the
    // row's delivery quantity.
    if (number != grid.value(Artikelnummer, row) && !rowMenge.isEmpty() && rowMenge != u"0")
        services.delivery->resetQuantity(row);

    TArtikelArray found;
    const LinkAnswer a =
        MyGetArtikel(m_entry.session().link(), QStringLiteral("0"), number, QString(), QString(), found);
    QString menge = rowMenge;
    if (a.ok() && !found.isEmpty()) {
        const TArtikelInfo& art = found.first();
        if (refused(art, number))
            return;
        if (alternative)
            services.delivery->applyAddressBranch(row);
        // When the row's FIXE_TE differs from the article's TE, the TE becomes the quantity;
        // otherwise it is "1", and either is then rounded by roundToTE. If the lookup fails, the
        // row's old quantity is kept and the number is still written.
        menge = origTE != art.TE ? art.TE : keep;
        menge = services.delivery->roundToTE(menge, art.TE);
    }

    grid.setValue(Artikelnummer, row, number);
    m_entry.seams().log.Log(1,
                            QStringLiteral("set_Artikel Schnellsuche:") + number +
                                QStringLiteral(" fixeTE=") + menge + QStringLiteral(" OrigTE=") + origTE +
                                QStringLiteral(" savemenge=") + keep,
                            1);
    // Event 20 with the supplier marks an alternative, and event 18 an ordinary hit. The deposit
    // hint needs the article from a successful lookup.
    if (m_entry.set_Artikel(row, number, menge, false).isEmpty()) {
        const QString buchGr = grid.value(QStringLiteral("BUCH_GR"), row);
        if (alternative)
            m_entry.logEvent(20, QStringLiteral("Alternativ:") + supplier, number, buchGr);
        else
            m_entry.logEvent(18, QStringLiteral("Artikel in Warenkorb"), number, buchGr);
        if (a.ok() && !found.isEmpty())
            services.prices->depositHint(found.first());
    }
    // A visible Staffelpreis column gets the first character of the graduated-price text ("J", "N"
    // or "?"), even when set_Artikel returned an error.
    const int staffel = grid.column(QStringLiteral("Staffelpreis"));
    if (staffel >= 0 && !grid.isColumnHidden(staffel)) {
        const QString first = services.prices->graduatedPrices(number).left(1);
        if (!first.isEmpty())
            grid.setValue(QStringLiteral("Staffelpreis"), row, first);
    }
    // Unless the article was refused, every take ends with grid focus, closed popups and the
    // quantity cell opened.
    Q_EMIT m_entry.focusRequested(ArticleEntry::Focus::Grid);
    m_entry.hidePopups();
    activateQuantity(row);
}

bool QuickSearch::refused(const TArtikelInfo& art, const QString& number) {
    QString refusal;
    // A blocked article, book group "0" or a number starting with "DLP" gets the general refusal;
    // phone-only book groups get their own text.
    if (ArticleEntry::blocked(art.GESPERRT) || art.BUCH_GR == u"0" || number.startsWith(u"DLP"))
        refusal = ArticleEntry::refusedText(number);
    else if (ArticleEntry::phoneOnly(art.BUCH_GR))
        refusal = m_entry.phoneOnlyText();
    if (refusal.isEmpty())
        return false;
    const bool alternatives = m_entry.alternatives().visible();
    m_entry.seams().dialogs.message(QString(), refusal + m_entry.alternativesEnding(alternatives),
                                    Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    // When alternatives are showing, they are expanded and focused so a replacement can be picked
    // at once.
    if (alternatives) {
        m_entry.alternatives().setExpanded(true);
        Q_EMIT m_entry.alternativesChanged();
        Q_EMIT m_entry.focusRequested(ArticleEntry::Focus::Alternatives);
    }
    return true;
}

void QuickSearch::activateQuantity(int row) {
    const bool reference = m_entry.services().booking->wantsReference(row);
    // Rows that want a reference open the Bestell-Info cell instead of the quantity.
    Q_EMIT activateCell(reference ? QStringLiteral("Bestell-Info") : Menge, row);
}

void QuickSearch::alternativesForRow(int row, QPoint position) {
    const StringGrid& grid = m_entry.draft().visibleGrid();
    const QString number = grid.value(Artikelnummer, row).trimmed();
    // The header row and rows without an article number have no alternatives.
    if (row < 1 || number.isEmpty())
        return;
    AlternativeSearch& alt = m_entry.alternatives();
    alt.suche_alternativ(number, Netztyp::alternatives, position, false, AlternativeSearch::Target::None,
                         true, m_entry.alternativeOptions());
    Q_EMIT m_entry.alternativesChanged();
    // When the search left the list visible, the list gets the focus; otherwise a "none found"
    // message is shown for the number.
    if (alt.visible()) {
        Q_EMIT m_entry.focusRequested(ArticleEntry::Focus::Alternatives);
        return;
    }
    QString text = Txt::get(Txt::keineAlternativ);
    // The stock wording is added when ALTERNATIVARTIKEL_MIT_BESTAND is "0".
    if (m_entry.option(QStringLiteral("ALTERNATIVARTIKEL_MIT_BESTAND")) == u"0")
        text += Txt::get(Txt::mitBestand);
    m_entry.seams().dialogs.message(QString(), text + QStringLiteral("gefunden für ") + number);
    Q_EMIT m_entry.focusRequested(ArticleEntry::Focus::Grid);
}
