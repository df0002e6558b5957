/*
 * Builds the returns tab: a table over the draft order's visible grid, whose headers and editing
 * rules come from Ruecklieferung, a hidden unit table, and three overlays over the table for the
 * article list, the document choice of a line and the choice among ambiguous articles. Input in
 * these widgets goes to the Ruecklieferung logic (commitCell, enterArticle, pickDocument,
 * chooseAddress). The logic answers through signals that fill the hint, the state label, the
 * article list and the overlays. As a TabPage it answers the main window's leaving, mayEnter and
 * entered calls. watch keeps the tab last current, so that a refused entry can switch back to it.
 * The booking's returns-page flag is set on entering and cleared on an allowed leave and on
 * logout.
 */
#include "app/ui/ruecklieferungtab.h"

#include "grid/stringgridmodel.h"
#include "order/booking.h"
#include "order/draftorder.h"
#include "order/ruecklieferung.h"
#include "order/ui/draftgridview.h"
#include "platform/logger.h"
#include "services/clientservices.h"
#include "services/draftinterfaces.h"
#include "services/vkklcolumns.h"
#include "session/customerdata.h"
#include "session/session.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace VkklColumns;

namespace {

// The draft grid as the returns tab shows it: four headers read differently.
class ReturnGridModel : public StringGridModel {
public:
    // Holds the logic by reference; the tab's destructor deletes the sheet, and this model with
    // it, before the tab's m_logic member is destroyed.
    ReturnGridModel(StringGrid& grid, const Ruecklieferung& logic, QObject* parent)
        : StringGridModel(grid, parent)
        , m_logic(logic) {}

    // Horizontal display headers come from the logic with CR-LF turned into LF, so the header view
    // breaks them; for example "A\r\nB" shows as A over B.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_logic.headerText(section).replace(u"\r\n"_s, u"\n"_s);
        // Vertical headers and other roles keep the base model's answer.
        return StringGridModel::headerData(section, orientation, role);
    }

private:
    const Ruecklieferung& m_logic;
};

// An overlay frame that is a child of the table itself; it stays hidden until its user places,
// shows and raises it.
QFrame* panel(QWidget* parent, const QString& name) {
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    // Filled background so the grid does not show through the overlay.
    p->setAutoFillBackground(true);
    p->hide();
    return p;
}

} // namespace

RuecklieferungTab::RuecklieferungTab(ClientSeams seams, Session& session, ClientServices& services, Shop shop,
                                     QObject* parent)
    : QObject(parent)
    , m_s(seams)
    , m_session(session)
    , m_shop(shop) {
    // Created before buildPage because the models, the unit table and the signal connections all
    // need m_logic.
    m_logic = std::make_unique<Ruecklieferung>(shop.draft, session, *services.statistics,
                                               Ruecklieferung::Seams{seams.log, seams.dialogs, seams.clock});
    buildPage();
}

RuecklieferungTab::~RuecklieferungTab() {
    // The views read the draft grid and the unit grid: they go first, and
    // without the page control announcing another tab to a half-gone one.
    const QSignalBlocker block(m_pages.data());
    // Its widgets no longer report to this tab while they are taken down.
    if (m_sheet) {
        for (QObject* child : m_sheet->findChildren<QObject*>())
            child->removeEventFilter(this);
    }
    // Views, models and overlays go with the sheet while m_logic is still alive.
    delete m_sheet.data();
}

void RuecklieferungTab::buildPage() {
    // Created without a parent; the main window's registerTab passes it to addTab, which reparents
    // it into the tab widget.
    m_sheet = new QWidget;
    m_sheet->setObjectName(name());
    auto* layout = new QVBoxLayout(m_sheet);
    layout->setContentsMargins(2, 2, 2, 2);

    auto* top = new QHBoxLayout;
    m_cbArtikelListe = new QCheckBox(u"Artikelliste anzeigen"_s, m_sheet);
    m_cbArtikelListe->setObjectName(u"CbRueckArtikelzeigen"_s);
    m_cbEan = new QCheckBox(u"Suche EAN-Nummer"_s, m_sheet);
    m_cbEan->setObjectName(u"CbEAN_SucheRL"_s);
    m_state = new QLabel(m_sheet);
    m_state->setObjectName(u"LRueckBelegAnzahl"_s);
    m_abholBox = new QGroupBox(u"Abholadresse "_s, m_sheet);
    m_abholBox->setObjectName(u"GbAbholadresse"_s);
    auto* abhol = new QHBoxLayout(m_abholBox);
    m_abholAdresse = new QLabel(m_abholBox);
    m_abholAdresse->setObjectName(u"LabelRuecklieferadresse"_s);
    m_abholAdresse->setMinimumWidth(260);
    abhol->addWidget(m_abholAdresse);
    top->addWidget(m_cbArtikelListe);
    top->addWidget(m_cbEan);
    top->addSpacing(12);
    top->addWidget(m_state, 1);
    top->addWidget(m_abholBox);
    layout->addLayout(top);

    // The model shares the draft's visible grid by reference, so edits made here change the draft
    // order's lines.
    StringGrid& grid = m_shop.draft.visibleGrid();
    m_view = new QTableView(m_sheet);
    m_view->setObjectName(u"sgVKKLRueck"_s);
    m_model = new ReturnGridModel(grid, *m_logic, m_view);
    // Editable only below the header row 0, in columns the logic allows, and on lines with a VKKL
    // id; for example a row with a blank iVkklId cell is read-only in every column.
    m_model->editable = [this](int column, int row) {
        return row >= 1 && m_logic->editable(column) &&
               !m_shop.draft.visibleGrid().cell(iVkklId, row).trimmed().isEmpty();
    };
    m_model->commitEdit = [this](int column, int row, const QString& text) {
        m_logic->commitCell(column, row, text);
    };
    m_view->setModel(m_model);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    layout->addWidget(m_view, 1);
    // The table is filtered for the address keys and its viewport for right clicks, because mouse
    // events arrive at the viewport.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // gridRow turns the model index into the grid row that the logic works with.
        cellClicked(index.column(), StringGridModel::gridRow(index));
    });
    // Moving the current cell updates the pick-up address label for that line.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    rowSelected(StringGridModel::gridRow(current));
            });

    m_hint = new QLabel(m_sheet);
    m_hint->setObjectName(u"PanRueckHinweis"_s);
    m_hint->setFrameShape(QFrame::Panel);
    m_hint->setFrameShadow(QFrame::Sunken);
    layout->addWidget(m_hint);

    // The units stay out of sight; the administration mode shows them.
    m_unitView = new QTableView(m_sheet);
    m_unitView->setObjectName(u"sgRuecklieferArtikel"_s);
    m_unitModel = new StringGridModel(m_logic->units(), m_unitView);
    m_unitView->setModel(m_unitModel);
    m_unitView->hide();
    layout->addWidget(m_unitView);

    // The article list panel over the grid's right edge.
    m_articlePanel = panel(m_view, u"PanRuecksendeArtikel"_s);
    auto* al = new QVBoxLayout(m_articlePanel);
    al->setContentsMargins(4, 4, 4, 4);
    al->addWidget(new QLabel(u"Suchfilter:"_s, m_articlePanel));
    m_filter = new QLineEdit(m_articlePanel);
    m_filter->setObjectName(u"EdSuchfilter"_s);
    al->addWidget(m_filter);
    m_articleList = new QListView(m_articlePanel);
    m_articleList->setObjectName(u"LbRueckArtikel"_s);
    m_articles = new QStringListModel(m_articleList);
    m_articleList->setModel(m_articles);
    m_articleList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    al->addWidget(m_articleList, 1);
    // Hidden until articleListProgress reports loading that is still under way.
    auto* progress = new QProgressBar(m_articlePanel);
    progress->setObjectName(u"PbRueckArtikel"_s);
    progress->setTextVisible(false);
    progress->setMaximumHeight(8);
    progress->hide();
    al->addWidget(progress);

    // The document choice of a line.
    m_documentPanel = panel(m_view, u"PanBelegauswahl"_s);
    auto* dl = new QVBoxLayout(m_documentPanel);
    dl->setContentsMargins(4, 4, 4, 4);
    m_documentCaption = new QLabel(u"Rechnungen/Lieferscheine für"_s, m_documentPanel);
    m_documentCaption->setObjectName(u"LBelegauswahl"_s);
    dl->addWidget(m_documentCaption);
    m_documents = new QListWidget(m_documentPanel);
    m_documents->setObjectName(u"LbBelegauswahl"_s);
    dl->addWidget(m_documents, 1);
    // Filtered for Escape and for focus loss, both of which close the document panel.
    m_documents->installEventFilter(this);

    m_ambiguous = new QListWidget(m_view);
    m_ambiguous->setObjectName(u"LvArtikelsucheRueck"_s);
    m_ambiguous->hide();
    m_ambiguous->installEventFilter(this);

    // The checkbox alone drives the article panel: toggled shows or hides it.
    connect(m_cbArtikelListe, &QCheckBox::toggled, this, &RuecklieferungTab::showArticleList);
    connect(m_filter, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The filter is forced to upper case as it is typed; for example "ab1" becomes "AB1" in
        // the field and in the query. setText does not emit textEdited, so this does not loop.
        const QString upper = text.toUpper();
        if (upper != text)
            m_filter->setText(upper);
        m_logic->articleList(upper);
    });
    connect(m_articleList, &QListView::clicked, this, [this](const QModelIndex& index) {
        const QString article = index.data().toString();
        if (article.isEmpty())
            return;
        // Unchecking the box hides the panel through toggled; the article then goes into the
        // grid's last row.
        m_cbArtikelListe->setChecked(false);
        const int last = m_shop.draft.visibleGrid().rowCount() - 1;
        m_view->setCurrentIndex(m_model->indexOf(iArtikelnummer, last));
        m_logic->enterArticle(last, article);
    });
    connect(m_documents, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The row is saved before the panel closes and m_documentRow returns to -1.
        const int row = m_documentRow;
        m_documentPanel->hide();
        m_documentRow = -1;
        m_logic->pickDocument(row, item->text());
    });
    connect(m_ambiguous, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The row was recorded when the ambiguous signal placed the list.
        const int row = m_ambiguousRow;
        m_ambiguous->hide();
        m_logic->enterArticle(row, item->text());
    });

    connect(m_logic.get(), &Ruecklieferung::hintChanged, m_hint, &QLabel::setText);
    connect(m_logic.get(), &Ruecklieferung::stateTextChanged, m_state, &QLabel::setText);
    connect(m_logic.get(), &Ruecklieferung::articleListChanged, m_articles, &QStringListModel::setStringList);
    connect(m_logic.get(), &Ruecklieferung::articleListProgress, progress, [progress](int done, int total) {
        // std::max(total, 1) keeps the range non-empty; for example 0 of 0 gives range 0..1, and
        // the bar hides because 0 < 0 is false.
        progress->setRange(0, std::max(total, 1));
        progress->setValue(done);
        progress->setVisible(done < total);
    });
    // The logic moves the cursor to a cell it needs filled.
    connect(m_logic.get(), &Ruecklieferung::cellRequested, this,
            [this](int column, int row) { m_view->setCurrentIndex(m_model->indexOf(column, row)); });
    connect(m_logic.get(), &Ruecklieferung::ambiguous, this, [this](int row, const QStringList& articles) {
        m_ambiguousRow = row;
        m_ambiguous->clear();
        m_ambiguous->addItems(articles);
        // visualRect is in viewport coordinates while the list is a child of the table, so the
        // header height is added; the list is placed below the article cell at a fixed 260x160.
        const QRect cell = m_view->visualRect(m_model->indexOf(iArtikelnummer, row));
        m_ambiguous->setGeometry(cell.left(), cell.bottom() + m_view->horizontalHeader()->height(), 260, 160);
        // The first entry is preselected so that Return picks it at once.
        m_ambiguous->setCurrentRow(0);
        m_ambiguous->show();
        m_ambiguous->raise();
        m_ambiguous->setFocus();
    });
}

// The main window gives this name to the sheet and uses it to recognise the returns tab during the
// close question.
QString RuecklieferungTab::name() const {
    return u"tsRuecklieferung"_s;
}

QString RuecklieferungTab::caption() const {
    return PageControlRules::caption(PageControlRules::Page::Ruecklieferung);
}

QWidget* RuecklieferungTab::page() {
    return m_sheet;
}

PageControlRules::Menu RuecklieferungTab::menu() const {
    return PageControlRules::menuFor(PageControlRules::Page::Ruecklieferung);
}

void RuecklieferungTab::watch(QTabWidget* pages) {
    m_pages = pages;
    if (!pages)
        return;
    m_current = pages->currentIndex();
    // Connected after the window's own handler: at entering, m_current still
    // names the tab left. A change made inside that handler has happened by
    // the time this runs, so the page control says which tab is current.
    connect(pages, &QTabWidget::currentChanged, this, [this] { m_current = m_pages->currentIndex(); });
}

PageControlRules::Leave RuecklieferungTab::leaving() {
    // While switching back from a refused entry, or when nobody is logged in, a default Leave
    // answers without the page rules.
    if (m_goingBack || !m_session.loggedIn())
        return {};
    PageControlRules::Callbacks callbacks;
    callbacks.draftChangedElsewhere = [this](PageControlRules::Page) {
        // A draft without a resolver counts as not changed elsewhere.
        ArticleResolver* resolver = m_shop.draft.context().resolver;
        return resolver &&
               resolver->mehrfach_gefunden(u"PageControlChanging true true:"_s, name(), true, true);
    };
    callbacks.basketHasItems = [this](PageControlRules::Page) { return m_logic->hasLines(); };
    const PageControlRules::Leave leave =
        PageControlRules(callbacks).changing(PageControlRules::Page::Ruecklieferung);
    // Only an allowed leave clears the returns flag and closes the overlays; a refusal leaves
    // everything as shown.
    if (leave.allowed) {
        m_shop.booking.setReturnsPage(false);
        m_documentPanel->hide();
        m_ambiguous->hide();
    }
    return leave;
}

bool RuecklieferungTab::mayEnter() {
    return m_logic->mayEnter();
}

void RuecklieferungTab::entered() {
    // When the logic refuses entry, the tab switches back to m_current, the tab that was left,
    // which watch keeps one change behind.
    if (!m_logic->enter()) {
        // Back to the tab the user came from; the way back needs no check.
        if (m_pages && m_current >= 0 && m_current != m_pages->indexOf(m_sheet)) {
            // Set around setCurrentIndex because the main window may ask this page's leaving() for
            // the switch back.
            m_goingBack = true;
            m_pages->setCurrentIndex(m_current);
            m_goingBack = false;
        }
        return;
    }
    m_shop.booking.setReturnsPage(true);
    // The administration sees the units behind the lines.
    m_unitView->setVisible(m_session.adminMode());
    // The EAN option is read again from the session settings on every entry.
    m_cbEan->setChecked(m_session.settings().eanSucheAktiv);
    // Fonts, row height and column widths follow the draft view each time the tab is entered.
    copyGridLayout();
    m_cbArtikelListe->setChecked(false);
    m_view->setFocus();
    // The cursor goes to the article column of the last row, and only when there is a row below
    // the header (last of at least 1).
    const int last = m_shop.draft.visibleGrid().rowCount() - 1;
    if (last >= 1)
        m_view->setCurrentIndex(m_model->indexOf(iArtikelnummer, last));
}

void RuecklieferungTab::loggedOut() {
    m_shop.booking.setReturnsPage(false);
}

void RuecklieferungTab::copyGridLayout() {
    const DraftGridView& draft = m_shop.draftView;
    const QFont font = draft.font();
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_view, m_unitView, m_articleList, m_documents, m_ambiguous})
        w->setFont(font);
    m_view->verticalHeader()->setDefaultSectionSize(draft.verticalHeader()->defaultSectionSize());
    const QFontMetrics metrics(font);
    const int columns = m_model->columnCount();
    for (int c = 0; c < columns; ++c) {
        int width = 0;
        // A column the logic hides gets width 0 and is hidden; a visible one takes the draft
        // view's width, apart from the two columns sized to their text.
        if (m_logic->visible(c)) {
            width = draft.columnWidth(c);
            // The address column fits its header text plus 8; the delivery-type column fits
            // "Lieferschein/HH" plus 16.
            if (c == iLieferadresse)
                width = metrics.horizontalAdvance(m_logic->headerText(c)) + 8;
            else if (c == iLieferungsart)
                width = metrics.horizontalAdvance(u"Lieferschein/HH"_s) + 16;
            // A zero width from the draft view falls back to the header's first line plus 8; for
            // example header "A\r\nBC" is measured as "A".
            if (width <= 0)
                width = metrics.horizontalAdvance(m_logic->headerText(c).section(u"\r\n"_s, 0, 0)) + 8;
        }
        m_view->setColumnHidden(c, width == 0);
        if (width > 0)
            m_view->setColumnWidth(c, width);
    }
    // Two-line headers need two lines.
    m_view->horizontalHeader()->setMinimumHeight(2 * metrics.height() + 6);
    const int articleWidth = m_view->columnWidth(iArtikelnummer);
    // Panel width is the article column plus 40 when that column is at least 180 wide, otherwise
    // 220; for example 150 gives 220 and 200 gives 240.
    m_articlePanel->resize(articleWidth >= 180 ? articleWidth + 40 : 220, m_articlePanel->height());
}

void RuecklieferungTab::placeArticleList() {
    // The scroll bar's width is subtracted only while it is visible.
    const int scroll = m_view->verticalScrollBar()->isVisible() ? m_view->verticalScrollBar()->width() : 0;
    const int right = m_view->width() - scroll - 2;
    const int top = m_view->horizontalHeader()->height() + 4;
    // Right-aligned below the header and at least 80 high; for example with a table 300 high and a
    // header 40 high, top is 44 and height is 248.
    m_articlePanel->setGeometry(right - m_articlePanel->width(), top, m_articlePanel->width(),
                                std::max(80, m_view->height() - top - 8));
}

void RuecklieferungTab::showArticleList(bool on) {
    if (!on) {
        m_articlePanel->hide();
        return;
    }
    // Differs only when called other than through the checkbox; setChecked then emits toggled,
    // which enters this method again.
    if (m_cbArtikelListe->isChecked() != on)
        m_cbArtikelListe->setChecked(on);
    // Every article the customer may send back that begins with the filter.
    m_logic->loadUnits(u"%"_s + m_filter->text().trimmed() + u"%"_s);
    m_logic->remark(QString());
    m_logic->articleList(m_filter->text().trimmed());
    placeArticleList();
    m_articlePanel->show();
    m_articlePanel->raise();
}

void RuecklieferungTab::showDocumentChoice(int row) {
    const StringGrid& g = m_shop.draft.visibleGrid();
    // No choice is offered for the header row, for rows out of range, for lines with JA in
    // iBestellen, or for lines without an article number.
    if (row < 1 || row >= g.rowCount() || g.cell(iBestellen, row) == u"JA" ||
        g.cell(iArtikelnummer, row).trimmed().isEmpty())
        return;
    QString caption;
    // documentChoice also fills the caption through the pointer it is given.
    const QStringList entries = m_logic->documentChoice(row, &caption);
    m_documentCaption->setText(caption.replace(u"\r\n"_s, u"\n"_s));
    m_documents->clear();
    m_documents->addItems(entries);
    // Kept for itemClicked, which hands it to pickDocument.
    m_documentRow = row;
    const QRect cell = m_view->visualRect(m_model->indexOf(iLieferungsart, row));
    const int top = cell.bottom() + m_view->horizontalHeader()->height() + 2;
    // Width 280 and height clamped between 120 and 220 to the room below the cell; for example
    // room 100 gives 120 and room 300 gives 220.
    m_documentPanel->setGeometry(std::max(0, cell.left()), top, 280,
                                 std::min(220, std::max(120, m_view->height() - top - 4)));
    m_documentPanel->show();
    m_documentPanel->raise();
    m_documents->setFocus();
}

void RuecklieferungTab::cellClicked(int column, int row) {
    // Only lines that carry a VKKL id are deleted; a click on a line without one does nothing.
    if (column == iLoeschen) {
        if (!m_shop.draft.visibleGrid().cell(iVkklId, row).trimmed().isEmpty())
            m_shop.draft.deleteLine(row);
        return;
    }
    if (column == iLieferungsart)
        showDocumentChoice(row);
}

void RuecklieferungTab::rowSelected(int row) {
    // The line's address code is expanded to name, street and place when a customer address
    // matches; an empty or unknown code is shown as it stands, and among several matches the last
    // one wins.
    const QString code = m_shop.draft.visibleGrid().cell(iLieferadresse, row).trimmed();
    QString text = code;
    for (const TLieferadresse& a : m_session.customerData().addresses) {
        if (a.CODE.trimmed() == code && !code.isEmpty())
            text = a.NAME + u", "_s + a.STRASSE + u", "_s + a.PLZ_ORT;
    }
    m_abholAdresse->setText(text);
    m_abholAdresse->setToolTip(text);
}

bool RuecklieferungTab::eventFilter(QObject* watched, QEvent* event) {
    // The pick-up address: F6 or a digit in the address column, or a right click on it.
    if (watched == m_view && event->type() == QEvent::KeyPress &&
        m_view->currentIndex().column() == iLieferadresse) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A digit is a single-character key text that is a digit; it goes to chooseAddress, while
        // F6 passes an empty string.
        const bool digit = key->text().size() == 1 && key->text().at(0).isDigit();
        if (key->key() == Qt::Key_F6 || digit) {
            m_logic->chooseAddress(StringGridModel::gridRow(m_view->currentIndex()),
                                   digit ? key->text() : QString());
            return true;
        }
    }
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        const QModelIndex index = m_view->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (index.isValid() && index.column() == iLieferadresse) {
            // The clicked cell becomes current before chooseAddress runs for its row.
            m_view->setCurrentIndex(index);
            m_logic->chooseAddress(StringGridModel::gridRow(index), QString());
            return true;
        }
    }
    // Escape closes whichever list is focused, and the key goes no further.
    if ((watched == m_documents || watched == m_ambiguous) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (watched == m_documents)
            m_documentPanel->hide();
        else if (watched == m_ambiguous)
            m_ambiguous->hide();
        return true;
    }
    // Return takes the highlighted ambiguous article, but only when one is selected.
    if (event->type() == QEvent::KeyPress && watched == m_ambiguous &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return && m_ambiguous->currentItem()) {
        const int row = m_ambiguousRow;
        const QString article = m_ambiguous->currentItem()->text();
        m_ambiguous->hide();
        m_logic->enterArticle(row, article);
        return true;
    }
    // Losing focus closes the document panel, but the event is still passed on.
    if (event->type() == QEvent::FocusOut && watched == m_documents)
        m_documentPanel->hide();
    return QObject::eventFilter(watched, event);
}
