/*
 * Builds the old-parts return page and ties its widgets to an Altteile object the tab owns. The
 * table view shows Altteile's grid through a StringGridModel, with a pick list and filter beside
 * it, the pick-up address above and an administration list below. Edits, clicks and the F4, F5, F6
 * and F10 keys go to Altteile, and its signals update the search label, the address, the focus and
 * the print form. The current cell is mirrored both ways between the view and the grid, and
 * entered() refreshes the page on each entry or asks for the shop instead.
 */
#include "app/ui/altteiletab.h"

#include "documents/ui/belegdruckform.h"
#include "grid/stringgridmodel.h"
#include "services/draftinterfaces.h"
#include "services/vkklcolumns.h"
#include "session/session.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace VkklColumns;

AltteileTab::AltteileTab(ClientSeams seams, Session& session, ClientServices& services,
                         ArticleResolver* resolver, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_resolver(resolver) {
    m_altteile = std::make_unique<Altteile>(
        Altteile::Seams{seams.log, seams.dialogs, seams.clock, seams.ending}, session, services, resolver);
    // The page has no parent and is deleted by the destructor; the QPointer turns null if
    // something else deletes it first, and the destructor then skips it.
    m_page = new QWidget;
    m_page->setObjectName(u"tsAltteile"_s);
    auto* layout = new QVBoxLayout(m_page);

    auto* top = new QHBoxLayout;
    auto* group = new QGroupBox(u"Abholadresse "_s, m_page);
    group->setObjectName(u"GbAltteiladresse"_s);
    auto* groupLayout = new QHBoxLayout(group);
    m_address = new QLabel(group);
    m_address->setObjectName(u"LAltteiladresse"_s);
    groupLayout->addWidget(m_address);
    top->addWidget(group, 1);
    m_searching = new QLabel(m_page);
    m_searching->setObjectName(u"LAltteileSuche"_s);
    m_searching->hide();
    top->addWidget(m_searching);
    auto* send = new QPushButton(u"F10 Altteilrückgabe\nAuftrag absenden"_s, m_page);
    send->setObjectName(u"BtF10Altteile"_s);
    top->addWidget(send);
    layout->addLayout(top);

    auto* body = new QHBoxLayout;
    m_grid = new QTableView(m_page);
    m_grid->setObjectName(u"sgAltteile"_s);
    m_model = new StringGridModel(m_altteile->grid(), m_grid);
    // Only the article-number column can be edited; the row argument is ignored.
    m_model->editable = [](int column, int) { return column == iArtikelnummer; };
    // An entry that is blank after trimming is dropped; any other text goes to chooseTyped
    // untrimmed.
    m_model->commitEdit = [this](int column, int, const QString& text) {
        if (column == iArtikelnummer && !text.trimmed().isEmpty())
            m_altteile->chooseTyped(text);
    };
    m_grid->setModel(m_model);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // Key presses arrive at the view and mouse presses at its viewport, so both must be filtered
    // for eventFilter to see them.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    body->addWidget(m_grid, 1);

    auto* side = new QVBoxLayout;
    m_showList = new QCheckBox(u"Artikelliste anzeigen"_s, m_page);
    m_showList->setObjectName(u"cbAltteilArtikelzeigen"_s);
    m_filter = new QLineEdit(m_page);
    m_filter->setObjectName(u"EdAltteilSuchfilter"_s);
    m_filter->setPlaceholderText(u"Suchfilter"_s);
    m_pick = new QListView(m_page);
    m_pick->setObjectName(u"LbAltteile"_s);
    m_pick->setModel(&m_altteile->pickList());
    m_pick->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pick->setFixedWidth(180);
    side->addWidget(m_showList);
    side->addWidget(m_filter);
    side->addWidget(m_pick, 1);
    body->addLayout(side);
    layout->addLayout(body, 1);

    // The returnable list itself is for the administration only.
    m_liste = new QTableView(m_page);
    m_liste->setObjectName(u"sgAltteilliste"_s);
    m_liste->setModel(new StringGridModel(m_altteile->liste(), m_liste));
    m_liste->hide();
    layout->addWidget(m_liste);

    connect(send, &QPushButton::clicked, m_altteile.get(), &Altteile::send);
    // F10 only fires while the focus is on the page or one of its children.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), m_page);
    f10->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f10, &QShortcut::activated, m_altteile.get(), &Altteile::send);
    connect(m_showList, &QCheckBox::toggled, m_pick, &QWidget::setVisible);
    connect(m_showList, &QCheckBox::toggled, m_filter, &QWidget::setVisible);
    // textEdited comes only from user input, so the upper-casing setText does not call this again;
    // the cursor is put back because setText moves it to the end.
    connect(m_filter, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int cursor = m_filter->cursorPosition();
        m_filter->setText(text.toUpper());
        m_filter->setCursorPosition(cursor);
        m_altteile->setFilter(text);
    });
    // The clicked entry is chosen by its display text, and focus returns to the grid for the next
    // entry.
    connect(m_pick, &QListView::clicked, this, [this](const QModelIndex& index) {
        m_altteile->choose(index.data().toString());
        m_grid->setFocus();
    });
    // An empty search text hides the label.
    connect(m_altteile.get(), &Altteile::searching, this, [this](const QString& text) {
        m_searching->setText(text);
        m_searching->setVisible(!text.isEmpty());
    });
    // A click in the delete column removes that row; gridRow turns the model index into the grid's
    // row number.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == iLoeschen)
            m_altteile->deleteLine(StringGridModel::gridRow(index));
    });
    connect(m_altteile.get(), &Altteile::focusGrid, m_grid, qOverload<>(&QWidget::setFocus));
    connect(m_altteile.get(), &Altteile::addressChanged, this, [this] {
        showAddress();
        m_grid->setFocus();
    });
    connect(m_altteile.get(), &Altteile::confirm, this, &AltteileTab::showConfirmation);
    // Altteile moved its current cell: the view follows and the address label shows that row. The
    // inequality check skips setCurrentIndex when the view is already there, so currentChanged
    // does not echo back.
    connect(&m_altteile->grid(), &StringGrid::currentCellChanged, this, [this](int column, int row) {
        const QModelIndex index = m_model->indexOf(column, row);
        if (index.isValid() && m_grid->currentIndex() != index)
            m_grid->setCurrentIndex(index);
        showAddress();
    });
    // The other direction: the user's current cell is written to the grid, which may signal
    // currentCellChanged again; the check above then finds the view already at that index.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    m_altteile->grid().setCurrentCell(current.column(), StringGridModel::gridRow(current));
            });
    fitColumns();
}

AltteileTab::~AltteileTab() {
    // The page shows the grids of the order: it goes first, and its widgets
    // no longer report to this tab while they are taken down.
    if (m_page) {
        // findChildren searches all levels, so the grid and its viewport lose this filter too.
        for (QObject* child : m_page->findChildren<QObject*>())
            child->removeEventFilter(this);
    }
    delete m_page.data();
}

void AltteileTab::setPrintForm(TBelegDruckForm* form, const QString& pdfOutput) {
    m_printForm = form;
    m_pdfOutput = pdfOutput;
}

QString AltteileTab::name() const {
    return u"tsAltteile"_s;
}

QString AltteileTab::caption() const {
    return PageControlRules::caption(PageControlRules::Page::Altteile);
}

QWidget* AltteileTab::page() {
    return m_page;
}

PageControlRules::Menu AltteileTab::menu() const {
    return PageControlRules::menuFor(PageControlRules::Page::Altteile);
}

PageControlRules::Leave AltteileTab::leaving() {
    // Without a login the default Leave is returned and no rule is asked.
    if (!m_session.loggedIn())
        return {};
    PageControlRules::Callbacks callbacks;
    callbacks.draftChangedElsewhere = [this](PageControlRules::Page) {
        return m_resolver &&
               m_resolver->mehrfach_gefunden(u"PageControlChanging true true:"_s, name(), true, true);
    };
    callbacks.basketHasItems = [this](PageControlRules::Page) { return m_altteile->hasItems(); };
    callbacks.pageReady = [this] { return m_altteile->ready(); };
    return PageControlRules(callbacks).changing(PageControlRules::Page::Altteile);
}

void AltteileTab::entered() {
    // The administration list follows the session's mode each time; the pick list and filter are
    // shown again and the check box set, whatever the user chose before.
    m_liste->setVisible(m_session.adminMode());
    m_showList->setChecked(true);
    m_pick->show();
    m_filter->show();
    m_grid->setFont(m_page->font());
    // When prepare fails, the shop is asked for and the columns and address are not refreshed.
    if (!m_altteile->prepare()) {
        Q_EMIT shopRequested();
        return;
    }
    fitColumns();
    showAddress();
}

// Each visible column gets the width of a sample text in the grid's font plus 8 pixels, and a grid
// width of 0 hides the column; a sample that measures 72 pixels gives a column of 80.
void AltteileTab::fitColumns() {
    const StringGrid& g = m_altteile->grid();
    const QFontMetrics metrics(m_grid->font());
    for (int c = 0; c < g.columnCount(); ++c) {
        if (g.columnWidth(c) == 0) {
            m_grid->setColumnHidden(c, true);
            continue;
        }
        m_grid->setColumnHidden(c, false);
        QString sample = g.widthTemplate(c);
        if (c == iLieferungsart)
            sample = u"Kaufdatum.."_s;
        else if (c == iTecDoc)
            sample = u"Altteilwert.."_s;
        else if (c == iLieferadresse || c == iBestellen || c == iLoeschen)
            sample = g.header(c).trimmed(); // the draft grid's narrow codes would cut these headers
        else if (c == iPreiseinheit)
            sample = g.header(c) + u".."_s;
        else if (c == iErrorMessage)
            sample = u"Altteil Zeile Status kann nicht"_s;
        m_grid->setColumnWidth(c, metrics.horizontalAdvance(sample) + 8);
    }
    // Room for two header lines: with a font height of 16 pixels the header is at least 40 pixels
    // high.
    m_grid->horizontalHeader()->setMinimumHeight(QFontMetrics(m_grid->font()).height() * 2 + 8);
}

void AltteileTab::showAddress() {
    // Any current row below 1, such as 0 or -1, falls back to row 1, so the first line's address
    // shows.
    const int row = std::max(1, m_altteile->grid().currentRow());
    const QString text = m_altteile->addressText(row);
    m_address->setText(text);
    m_address->setToolTip(text);
}

void AltteileTab::showConfirmation(const Altteile::Confirmation& c) {
    // Nothing shows without a print form or without a grid to print.
    if (!m_printForm || !c.grid)
        return;
    m_printForm->setMessageLevel(m_session.messageLevel());
    m_printForm->setPdfOutput(m_pdfOutput);
    m_printForm->initgrid(*c.grid, c.received, true, c.rightAligned, c.caption, c.text);
    m_printForm->open();
}

bool AltteileTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int row = StringGridModel::gridRow(m_grid->currentIndex());
        // In the iLieferadresse column F6 or a single digit picks an address: F6 passes an empty
        // text, the digit 3 passes "3". Returning true keeps the key from the view.
        if (m_grid->currentIndex().column() == iLieferadresse &&
            (key->key() == Qt::Key_F6 || (key->text().size() == 1 && key->text().at(0).isDigit()))) {
            m_altteile->chooseAddress(row, key->key() == Qt::Key_F6 ? QString() : key->text());
            return true;
        }
        // F4 and F5 work in any column: F4 deletes the current row, F5 calls deleteAll.
        switch (key->key()) {
        case Qt::Key_F4:
            m_altteile->deleteLine(row);
            return true;
        case Qt::Key_F5:
            m_altteile->deleteAll();
            return true;
        default:
            break;
        }
    }
    // A right click on an iLieferadresse cell first makes it current, then opens the choice as F6
    // does; right clicks elsewhere pass through.
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        const QModelIndex index = m_grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (index.isValid() && index.column() == iLieferadresse) {
            m_grid->setCurrentIndex(index);
            m_altteile->chooseAddress(StringGridModel::gridRow(index), QString());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
