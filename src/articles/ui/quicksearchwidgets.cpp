/*
 * Builds the quick-search controls (field, EAN switch, extended-search button) and three pop-ups
 * laid over the article grid: hit list, info panel and alternatives. It owns a QuickSearch and
 * passes typing, clicks and delays on to it, while ArticleEntry signals decide what the pop-ups
 * show and where the focus goes. Typing restarts a single-shot delay whose timeout hands the text
 * to the search. A single click on a hit waits 300 ms, so that a double click can cancel the
 * browse and take the hit. createControls must run before connectState, because the connections
 * use the widgets it creates.
 */
#include "articles/ui/quicksearchwidgets.h"

#include "articles/articleentry.h"
#include "articles/hitlistmodel.h"
#include "articles/quicksearch.h"
#include "articles/typeahead.h"
#include "articles/ui/articleinfotable.h"
#include "grid/stringgridmodel.h"
#include "services/articlewindows.h"
#include "services/clientservices.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

namespace {

// The hit list's fixed height, which is also the offset below the grid's top at which the info
// panel starts.
constexpr int hitListHeight = 170;
// The width of the info panel and of the alternatives list and its first column.
constexpr int panelWidth = 500;

} // namespace

QuickSearchWidgets::QuickSearchWidgets(QWidget* groupBoxParent, QAbstractItemView* grid, ArticleEntry& entry,
                                       QObject* parent)
    : QObject(parent)
    , m_entry(entry)
    , m_search(std::make_unique<QuickSearch>(entry))
    , m_grid(grid) {
    createControls(groupBoxParent);
    connectState();
}

QuickSearchWidgets::~QuickSearchWidgets() = default;

void QuickSearchWidgets::createControls(QWidget* groupBoxParent) {
    m_box = new QGroupBox(QStringLiteral("Schnellsuche "), groupBoxParent);
    m_box->setObjectName(QStringLiteral("gbSchnellsuche"));
    auto* row = new QHBoxLayout(m_box);
    m_edit = new QLineEdit(m_box);
    m_edit->setObjectName(QStringLiteral("edArtikel"));
    m_ean = new QCheckBox(QStringLiteral("EAN/Barcodenummer"), m_box);
    m_ean->setObjectName(QStringLiteral("CbEAN_Suche"));
    m_ean->setToolTip(
        QStringLiteral("Die Artikelnummer kann als 13-stellige EAN-Barcodenummer eingegeben werden"));
    m_ean->setChecked(m_entry.typeAhead().eanMode());
    auto* sucheAlle = new QPushButton(QStringLiteral("Erweiterte Suche"), m_box);
    sucheAlle->setObjectName(QStringLiteral("BtSucheAlle"));
    row->addWidget(m_edit, 1);
    row->addWidget(m_ean);
    row->addWidget(sucheAlle);
    // The extended search takes the field's text and, opened by the mouse, searches at once.
    connect(sucheAlle, &QPushButton::clicked, this,
            [this] { m_entry.services().articleWindows->startErweiterteSuche(m_edit->text().trimmed()); });
    // The box joins the parent's layout only when the parent has one; otherwise it is left
    // unplaced here.
    if (groupBoxParent && groupBoxParent->layout())
        groupBoxParent->layout()->addWidget(m_box);

    m_typeDelay = new QTimer(this);
    m_typeDelay->setObjectName(QStringLiteral("tTypeDelay"));
    m_typeDelay->setInterval(TypeAhead::delayMs);
    m_typeDelay->setSingleShot(true);
    m_maus = new QTimer(this);
    m_maus->setObjectName(QStringLiteral("tMaus"));
    // A single click browses unless a double click follows.
    m_click = new QTimer(this);
    m_click->setInterval(300);
    m_click->setSingleShot(true);

    // With a grid, the pop-ups are children of the grid, so their geometry is in grid coordinates
    // and they lie over it.
    QWidget* over = m_grid ? static_cast<QWidget*>(m_grid) : groupBoxParent;
    m_hits = new QTableView(over);
    m_hits->setObjectName(QStringLiteral("lvArtikelsuche"));
    m_hits->setModel(&m_entry.hitList());
    m_hits->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_hits->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_hits->setSelectionMode(QAbstractItemView::SingleSelection);
    m_hits->horizontalHeader()->setSectionsClickable(false);
    m_hits->verticalHeader()->hide();
    m_hits->hide();

    m_info = ArticleInfoTable::create(QStringLiteral("lvArtikelInfo"), over);
    m_info->hide();

    m_alternatives = new QTableView(over);
    m_alternatives->setObjectName(QStringLiteral("sgAlternativArtikel"));
    // The model is parented to the view; the grid it shows belongs to the entry's alternatives.
    m_alternativesModel = new StringGridModel(m_entry.alternatives().grid(), m_alternatives);
    m_alternatives->setModel(m_alternativesModel);
    m_alternatives->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_alternatives->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_alternatives->setSelectionMode(QAbstractItemView::SingleSelection);
    m_alternatives->verticalHeader()->hide();
    m_alternatives->horizontalHeader()->setSectionsClickable(true);
    m_alternatives->setColumnWidth(0, panelWidth);
    m_alternatives->setStyleSheet(QStringLiteral("QTableView { background-color: #87ceeb; }"));
    m_alternatives->hide();

    for (QObject* o : {static_cast<QObject*>(m_edit), static_cast<QObject*>(m_hits),
                       static_cast<QObject*>(m_alternatives)})
        o->installEventFilter(this);
}

void QuickSearchWidgets::connectState() {
    // Each user edit restarts the delay, so the search runs only after a pause of
    // TypeAhead::delayMs. setText does not emit textEdited, so text set by the search does not
    // start it again.
    connect(m_edit, &QLineEdit::textEdited, m_typeDelay, qOverload<>(&QTimer::start));
    connect(m_typeDelay, &QTimer::timeout, this,
            [this] { m_search->typeDelayElapsed(m_edit->text(), m_edit->hasFocus()); });
    connect(m_ean, &QCheckBox::toggled, this, &QuickSearchWidgets::eanToggled);

    connect(&m_entry, &ArticleEntry::hitListVisibilityChanged, this, &QuickSearchWidgets::showHitList);
    connect(&m_entry, &ArticleEntry::infoChanged, this, &QuickSearchWidgets::showInfo);
    connect(&m_entry, &ArticleEntry::alternativesChanged, this, &QuickSearchWidgets::showAlternatives);
    connect(&m_entry, &ArticleEntry::fieldHintChanged, m_edit, &QLineEdit::setToolTip);
    connect(&m_entry, &ArticleEntry::focusRequested, this,
            [this](ArticleEntry::Focus target) { focus(int(target)); });

    // The text is set only when it differs, because setText also moves the cursor and resets undo.
    connect(m_search.get(), &QuickSearch::fieldTextChanged, m_edit, [this](const QString& text) {
        if (m_edit->text() != text)
            m_edit->setText(text);
    });
    connect(m_search.get(), &QuickSearch::selectHit, this, [this](int hit) {
        m_hits->selectRow(hit);
        m_hits->setFocus();
    });
    connect(m_search.get(), &QuickSearch::activateCell, this, [this](const QString& header, int row) {
        // The editor opens once the pop-ups are gone.
        QTimer::singleShot(0, this, [this, header, row] { m_entry.draft().reopenEditor(header, row); });
    });
    // The field's Enter handling runs 100 ms later, through enterInField.
    connect(m_search.get(), &QuickSearch::enterLater, this,
            [this] { QTimer::singleShot(100, this, &QuickSearchWidgets::enterInField); });

    // The click only starts the timer; the browse happens on timeout unless a double click has
    // stopped it.
    connect(m_hits, &QAbstractItemView::clicked, m_click, qOverload<>(&QTimer::start));
    connect(m_click, &QTimer::timeout, this, [this] { m_search->browse(selectedHit()); });
    connect(m_hits, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        m_click->stop();
        m_search->takeHit(index.row());
    });
    // A current-row change browses only when m_keyBrowse was set before it. The flag is cleared
    // after every change, so each setting allows one browse.
    connect(m_hits->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (m_keyBrowse && current.isValid())
                    m_search->browse(current.row());
                m_keyBrowse = false;
            });
    connect(m_alternatives, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        m_search->chooseAlternative(StringGridModel::gridRow(index));
    });
    // Clicking the header expands the list to all its rows, shows it again at that height and
    // selects the first row.
    connect(m_alternatives->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] {
        m_entry.alternatives().setExpanded(true);
        showAlternatives();
        m_alternatives->selectRow(0);
    });
}

// The result is -1 when nothing is selected or there is no current index.
int QuickSearchWidgets::selectedHit() const {
    const QModelIndex current = m_hits->currentIndex();
    return m_hits->selectionModel()->hasSelection() && current.isValid() ? current.row() : -1;
}

// Without a grid the list stays hidden. Otherwise it spans the grid's width at its top, 170 pixels
// high, with the columns that the model hides left out.
void QuickSearchWidgets::showHitList(bool visible) {
    if (!visible || !m_grid) {
        m_hits->hide();
        return;
    }
    m_hits->setGeometry(0, 0, m_grid->width(), hitListHeight);
    for (int c = 0; c < m_entry.hitList().columnCount(); ++c)
        m_hits->setColumnHidden(c, HitListModel::isHiddenColumn(c));
    m_hits->resizeColumnsToContents();
    m_hits->clearSelection();
    m_hits->show();
    m_hits->raise();
}

// The table is filled even when it stays hidden. Height is row height × (rows + 1) + 8; for
// example, 30-pixel rows and 6 rows give 218. With the grid at host y 100, the panel goes to y
// 270; in a host 400 high it is lifted to min(270, 400 − 218) = 182, and to no less than 0.
void QuickSearchWidgets::showInfo() {
    const QList<ArticleInfoRow>& rows = m_entry.infoRows();
    ArticleInfoTable::fill(*m_info, rows);
    if (!m_entry.infoVisible()) {
        m_info->hide();
        return;
    }
    m_info->resizeColumnToContents(0);
    const int height = m_info->verticalHeader()->defaultSectionSize() * (int(rows.size()) + 1) + 8;
    // Under the hit list. The grid is often shorter than that, so the panel
    // lies on the page that holds the grid (and goes with it when the tab
    // changes), moved up only as far as it must to be seen whole.
    QWidget* host = m_grid ? panelHost() : m_info->parentWidget();
    if (m_info->parentWidget() != host)
        m_info->setParent(host);
    QPoint at = m_grid ? m_grid->mapTo(host, QPoint(0, hitListHeight)) : QPoint(0, hitListHeight);
    at.setY(std::max(0, std::min(at.y(), host->height() - height)));
    m_info->setGeometry(QRect(at, QSize(panelWidth, height)));
    m_info->show();
    m_info->raise();
}

// Walks up from the grid until the widget whose parent is a QStackedWidget, which is the tab page,
// or up to the top widget. This needs m_grid to be non-null.
QWidget* QuickSearchWidgets::panelHost() const {
    QWidget* page = m_grid;
    while (page->parentWidget() && !qobject_cast<QStackedWidget*>(page->parentWidget()))
        page = page->parentWidget();
    return page;
}

// The info panel's rectangle in grid coordinates, whichever widget it lies on now.
QRect QuickSearchWidgets::infoOnGrid() const {
    QWidget* host = m_info->parentWidget();
    if (!m_grid || host == m_grid)
        return m_info->geometry();
    return QRect(m_grid->mapFrom(host, m_info->pos()), m_info->size());
}

// The height covers all rows plus 10 when expanded, and one row when collapsed. Collapsed while
// the info panel shows, the list sits 20 pixels above the panel with its right edge at the panel's
// right edge; for example, an info y of 270 and a height of 40 give y 210, clamped at 0.
void QuickSearchWidgets::showAlternatives() {
    AlternativeSearch& alt = m_entry.alternatives();
    if (!alt.visible() || !m_grid) {
        m_alternatives->hide();
        return;
    }
    const int rowHeight = m_alternatives->verticalHeader()->defaultSectionSize();
    const int height = (alt.expanded() ? alt.grid().rowCount() : 1) * rowHeight + 10;
    QPoint pos = alt.position();
    if (!alt.expanded() && m_info->isVisible()) {
        // Collapsed over the info panel, right-aligned with it.
        const QRect info = infoOnGrid();
        pos = QPoint(info.right() - panelWidth, info.y() - 20 - height);
        m_alternatives->setGeometry(pos.x(), std::max(0, pos.y()), panelWidth, height);
    } else {
        // With no stored position, the list goes under the article cell of the current row; model
        // rows are one less than the grid's current row.
        if (pos.isNull()) {
            // Below the article cell of the current row.
            const StringGrid& g = m_entry.draft().visibleGrid();
            const QModelIndex cell =
                m_grid->model()
                    ? m_grid->model()->index(g.currentRow() - 1, g.column(QStringLiteral("Artikelnummer")))
                    : QModelIndex();
            const QRect r = m_grid->visualRect(cell);
            pos = m_grid->viewport()->mapTo(m_grid, r.bottomLeft());
        }
        // If the list does not fit below, it flips above the position. If that goes past the top,
        // it goes back to the position itself.
        int top = pos.y() + 2;
        if (top + height > m_grid->height())
            top = pos.y() - height;
        if (top < 0)
            top = pos.y();
        m_alternatives->setGeometry(pos.x() + 2, top, panelWidth, height);
    }
    m_alternatives->setColumnWidth(0, panelWidth);
    m_alternatives->show();
    m_alternatives->raise();
}

// The grid takes the focus only while the shop tab shows; Quantity does nothing here.
void QuickSearchWidgets::focus(int target) {
    switch (ArticleEntry::Focus(target)) {
    case ArticleEntry::Focus::Field:
        m_edit->setFocus();
        break;
    case ArticleEntry::Focus::Grid:
        if (m_grid && onShopTab())
            m_grid->setFocus();
        break;
    case ArticleEntry::Focus::HitList:
        m_hits->setFocus();
        break;
    case ArticleEntry::Focus::Alternatives:
        m_alternatives->setFocus();
        m_alternatives->selectRow(0);
        break;
    case ArticleEntry::Focus::Quantity:
        break;
    }
}

// The pending delay is stopped so that text already handled by Enter is not searched again. A hit
// is passed only while the hit list is visible; otherwise -1 is passed.
void QuickSearchWidgets::enterInField() {
    m_typeDelay->stop();
    m_search->fieldEnter(m_edit->text(), m_entry.hitListVisible() ? selectedHit() : -1);
}

// The search may refuse the mode. The box is then set to the result with its signals blocked, so
// this slot does not run again. On the shop tab the cleared field takes the focus and the delay
// restarts.
void QuickSearchWidgets::eanToggled(bool on) {
    const bool shop = onShopTab();
    const bool result = m_search->setEanMode(on, shop);
    if (result != on) {
        const QSignalBlocker block(m_ean);
        m_ean->setChecked(result);
    }
    m_edit->clear();
    if (shop) {
        m_edit->setFocus();
        m_typeDelay->start();
    }
}

// True when the box would show if its window showed, which is while its tab page is the current
// one, even if the window is not visible yet.
bool QuickSearchWidgets::onShopTab() const {
    return m_box->isVisibleTo(m_box->window());
}

// The field gets the focus back when it owns the hit list or when the shop tab is not showing;
// otherwise the grid does, if there is one.
void QuickSearchWidgets::backToOwner() {
    if (m_entry.hitListOwner() == u"edArtikel" || !onShopTab())
        m_edit->setFocus();
    else if (m_grid)
        m_grid->setFocus();
}
