/*
 * Serves the draft grid's QuickSearchService by forwarding to the ArticleEntry and QuickSearch it
 * holds. It owns m_coSale, a second AlternativeSearch on the same link, dialogs and log. Co-sale
 * lookups therefore fill their own grid and leave the alternatives list the user sees untouched.
 */
#include "articles/quicksearchprovider.h"

#include "articles/articleentry.h"
#include "articles/netztyp.h"
#include "articles/quicksearch.h"
#include "session/session.h"

QuickSearchProvider::QuickSearchProvider(ArticleEntry& entry, QuickSearch& search)
    : m_entry(entry)
    , m_search(search)
    , m_coSale(entry.session().link(), entry.seams().dialogs, entry.seams().log) {}

void QuickSearchProvider::alternatives(int row) {
    m_search.alternativesForRow(row, QPoint());
}

void QuickSearchProvider::hidePopups() {
    m_entry.hidePopups();
}

bool QuickSearchProvider::hitListShown() const {
    return m_entry.hitListVisible();
}

QStringList QuickSearchProvider::mitverkaufsArtikel(const QString& artikel) {
    m_coSale.suche_alternativ(artikel, Netztyp::mitverkauf, QPoint(), true, AlternativeSearch::Target::Grid,
                              true, m_entry.alternativeOptions());
    QStringList numbers;
    const StringGrid& grid = m_coSale.grid();
    // Row 0 is the header; numbers are trimmed, and empty ones are skipped.
    for (int r = 1; r < grid.rowCount(); ++r) {
        const QString number = AlternativeSearch::numberOf(grid.cell(0, r)).trimmed();
        if (!number.isEmpty())
            numbers << number;
    }
    return numbers;
}

bool QuickSearchProvider::quickEntry() const {
    return m_entry.typeAhead().eanMode();
}

QStringList QuickSearchProvider::alternativeNumbers(int row) {
    const QString number =
        m_entry.draft().visibleGrid().value(QStringLiteral("Artikelnummer"), row).trimmed();
    if (row < 1 || number.isEmpty())
        return {};
    AlternativeSearch& alt = m_entry.alternatives();
    // At the article cell of the grid: no successor question in the middle
    // of the decision, which lists the alternatives itself.
    alt.suche_alternativ(number, Netztyp::alternatives, QPoint(), false, AlternativeSearch::Target::Grid,
                         true, m_entry.alternativeOptions());
    // The decision dialog lists them; the grid's own list stays hidden.
    alt.setVisible(false);
    Q_EMIT m_entry.alternativesChanged();
    QStringList numbers;
    const StringGrid& grid = alt.grid();
    // Unlike mitverkaufsArtikel, empty numbers are kept, so index i of the result matches
    // alternatives grid row i + 1, as takeAlternative expects.
    for (int r = 1; r < grid.rowCount(); ++r)
        numbers << AlternativeSearch::numberOf(grid.cell(0, r)).trimmed();
    return numbers;
}

void QuickSearchProvider::showAlternativeList() {
    m_entry.showAlternatives(true);
    Q_EMIT m_entry.focusRequested(ArticleEntry::Focus::Alternatives);
}

void QuickSearchProvider::takeAlternative(int row, int index) {
    StringGrid& grid = m_entry.draft().visibleGrid();
    // The current cell moves to the row, keeping its column, because take writes into the current
    // row. The 0-based index becomes grid row index + 1, past the header.
    grid.setCurrentCell(grid.currentColumn(), row);
    m_search.chooseAlternative(index + 1);
}
