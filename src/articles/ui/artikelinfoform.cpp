/*
 * Binds the extended-search dialog to the ErweiterteSuche it owns. The Suche tab passes the text,
 * option list and switches to the search and shows its hit model. The Info tab shows the info
 * page's rows and two string grids. The search reports back through signals (info, caption, stock
 * loading, close), which fillInfo and lambdas turn into widget state. start must run before each
 * opening: it loads the saved options and switches and raises the TCP read time-out, and done
 * writes the switches back and restores the time-out. Stock is fetched for the rows in view, and
 * an event filter handles mouse presses on three children.
 */
#include "articles/ui/artikelinfoform.h"

#include "articles/articleentry.h"
#include "articles/erweitertesuche.h"
#include "articles/ui/articleinfotable.h"
#include "grid/stringgridmodel.h"
#include "link/tcpconnection.h"
#include "session/lokalini.h"
#include "session/session.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The TCP read time-out while the window is open: searches over many fields take time.
constexpr int searchReadTimeout = 60000;

// The basket picture for what may be ordered, the info picture on every row.
class HitPictures final : public QStyledItemDelegate {
public:
    // Keeps a reference to the model, so the model must outlive this delegate; the two icons are
    // loaded once here rather than on every paint.
    HitPictures(const SuchErgebnisModel& model, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
        , m_basket(u":/icons/warenkorb.svg"_s)
        , m_info(u":/icons/info.svg"_s) {}

protected:
    // Every InfoCol cell gets the info icon, but a WarenkorbCol cell gets the centred basket only
    // when the model calls its hit orderable. All other cells keep the base style. HasDecoration
    // is added so that the style draws the icon at all.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == SuchErgebnisModel::InfoCol) {
            option->icon = m_info;
            option->features |= QStyleOptionViewItem::HasDecoration;
        } else if (index.column() == SuchErgebnisModel::WarenkorbCol &&
                   SuchErgebnisModel::bestellbar(m_model.hit(index.row()))) {
            option->icon = m_basket;
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->decorationAlignment = Qt::AlignCenter;
        }
    }

private:
    const SuchErgebnisModel& m_model;
    QIcon m_basket;
    QIcon m_info;
};

} // namespace

// Both pages are built before anything is connected, because the connections use m_caption,
// m_loading and m_hits, which buildSuche creates. A non-empty stockLoading text swaps the hit list
// for the loading label, and an empty text swaps it back. closeRequested accepts the dialog, so it
// runs through done.
TArtikelInfoForm::TArtikelInfoForm(ArticleEntry& entry, const LokalIni* ini, QWidget* parent)
    : QDialog(parent)
    , m_entry(entry)
    , m_ini(ini)
    , m_suche(std::make_unique<ErweiterteSuche>(entry)) {
    setObjectName(u"ArtikelInfoForm"_s);
    setWindowTitle(u"Erweiterte Suche"_s);
    setModal(true);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(900, 560);

    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"PcArtikelInfo"_s);
    auto* suche = new QWidget(m_pages);
    suche->setObjectName(u"tsSuche"_s);
    buildSuche(suche);
    m_pages->addTab(suche, u"Suche"_s);

    auto* info = new QWidget(m_pages);
    info->setObjectName(u"tsInfo"_s);
    buildInfo(info);
    m_pages->addTab(info, u"Info"_s);
    layout->addWidget(m_pages);

    connect(m_pages, &QTabWidget::currentChanged, this, &TArtikelInfoForm::pageChanged);
    connect(m_suche.get(), &ErweiterteSuche::infoChanged, this, &TArtikelInfoForm::fillInfo);
    connect(m_suche.get(), &ErweiterteSuche::captionChanged, m_caption, &QLabel::setText);
    connect(m_suche.get(), &ErweiterteSuche::stockLoading, this, [this](const QString& text) {
        m_loading->setText(text);
        m_loading->setVisible(!text.isEmpty());
        m_hits->setVisible(text.isEmpty());
    });
    connect(m_suche.get(), &ErweiterteSuche::closeRequested, this, &QDialog::accept);
}

TArtikelInfoForm::~TArtikelInfoForm() {
    // The children outlive this part of the window: they stop reporting to it first.
    for (QObject* watched : {static_cast<QObject*>(m_zurueck), static_cast<QObject*>(m_hits->viewport()),
                             static_cast<QObject*>(m_options->viewport())})
        watched->removeEventFilter(this);
}

// The order button starts disabled with the bare "Artikel: " text until fillInfo receives a
// non-empty page. The link-styled label stays hidden until there is a return text, and a left
// press on it reaches eventFilter.
void TArtikelInfoForm::buildInfo(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    auto* buttons = new QHBoxLayout;
    m_inWarenkorb = new QPushButton(QIcon(u":/icons/warenkorb.svg"_s), u"Artikel: "_s, page);
    m_inWarenkorb->setObjectName(u"BtInWarenkorb"_s);
    m_inWarenkorb->setToolTip(u"Suche beenden, Artikel in den Warenkorb"_s);
    m_inWarenkorb->setEnabled(false);
    auto* back = new QPushButton(u"Zurück zur Suche"_s, page);
    back->setObjectName(u"BtZurueckSuche"_s);
    auto* shop = new QPushButton(u"Zurück zum Shop"_s, page);
    shop->setObjectName(u"BtZurueckShop"_s);
    buttons->addWidget(m_inWarenkorb);
    buttons->addWidget(back);
    buttons->addWidget(shop);
    buttons->addStretch(1);
    m_zurueck = new QLabel(page);
    m_zurueck->setObjectName(u"LbZurueck"_s);
    m_zurueck->setCursor(Qt::PointingHandCursor);
    m_zurueck->setStyleSheet(u"color: palette(link); text-decoration: underline;"_s);
    m_zurueck->hide();
    m_zurueck->installEventFilter(this);
    buttons->addWidget(m_zurueck);
    layout->addLayout(buttons);

    auto* body = new QHBoxLayout;
    m_infoList = ArticleInfoTable::create(u"ListArtikelInfo"_s, page);
    m_infoList->setSelectionMode(QAbstractItemView::NoSelection);
    m_infoList->verticalHeader()->setDefaultSectionSize(m_infoList->fontMetrics().height() + 6);
    body->addWidget(m_infoList, 3);

    auto* right = new QVBoxLayout;
    // Each StringGridModel is parented to its view and dies with it. The grids it shows belong to
    // the info page of m_suche, which outlives the views.
    const auto gridView = [page](const QString& name, StringGrid& grid) {
        auto* view = new QTableView(page);
        view->setObjectName(name);
        view->setModel(new StringGridModel(grid, view));
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->verticalHeader()->hide();
        view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
        view->horizontalHeader()->setStretchLastSection(true);
        return view;
    };
    ArtikelInfoSeite& seite = m_suche->infoSeite();
    m_filialbestand = gridView(u"SgFilialbestand"_s, seite.filialbestand());
    m_netzartikel = gridView(u"SgNetzartikel"_s, seite.netzartikel());
    m_netzartikel->setToolTip(u"Doppelklick bringt Infos zum Netzartikel"_s);
    right->addWidget(m_filialbestand, 1);
    right->addWidget(m_netzartikel, 1);
    body->addLayout(right, 4);
    layout->addLayout(body, 1);

    // Going back to tab 0 runs pageChanged(0), which clears the info page. "Zurück zum Shop"
    // rejects, so done does not move the focus to the grid.
    connect(back, &QPushButton::clicked, this, [this] { m_pages->setCurrentIndex(0); });
    connect(shop, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_inWarenkorb, &QPushButton::clicked, this, [this] { m_suche->infoInWarenkorb(); });
    // The double-clicked row is turned into the grid's own row by StringGridModel::gridRow before
    // the search gets it.
    connect(m_netzartikel, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { m_suche->netzartikelInfo(StringGridModel::gridRow(index)); });
}

// m_switching is set while fillInfo changes the tab itself, and that switch is ignored here. Going
// to the Suche tab clears the info page. Going to Info loads the selected hit only when the page
// is still empty, so a page already filled from the info column is kept.
void TArtikelInfoForm::pageChanged(int index) {
    if (m_switching)
        return;
    if (index == 0) {
        m_suche->leereInfo();
        return;
    }
    // The "Info" tab shows the selected hit.
    const QModelIndexList selected = m_hits->selectionModel()->selectedRows();
    if (m_suche->infoSeite().empty() && !selected.isEmpty())
        m_suche->zeigeInfo(selected.first().row());
}

void TArtikelInfoForm::fillInfo(bool showPage) {
    const ArtikelInfoSeite& seite = m_suche->infoSeite();
    // The button can be used only while the page holds an article; its text comes from the page.
    m_inWarenkorb->setEnabled(!seite.empty());
    m_inWarenkorb->setText(seite.buttonText());
    ArticleInfoTable::fill(*m_infoList, seite.rows());
    m_infoList->resizeColumnToContents(0);
    // Column 2 of the branch-stock grid is shown or hidden as the page decides for night express.
    m_filialbestand->setColumnHidden(2, seite.nexColumnHidden());
    for (QTableView* view : {m_filialbestand, m_netzartikel}) {
        view->resizeColumnsToContents();
        // The last column takes the rest of the width again.
        view->horizontalHeader()->setStretchLastSection(false);
        view->horizontalHeader()->setStretchLastSection(true);
    }
    m_zurueck->setText(m_suche->zurueckText());
    m_zurueck->setVisible(!m_suche->zurueckText().isEmpty());
    // The switch is guarded so that pageChanged does not ask for the selected hit's info again
    // while the page is being shown.
    if (showPage && m_pages->currentIndex() != 1) {
        m_switching = true;
        m_pages->setCurrentIndex(1);
        m_switching = false;
    }
    if (showPage)
        m_netzartikel->setFocus();
}

// All three switches start checked here, and start overwrites them from the saved values before
// each opening.
void TArtikelInfoForm::buildSuche(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    m_text = new QLineEdit(page);
    m_text->setObjectName(u"EdSucheAlle"_s);
    m_text->setToolTip(u"Beispiel für Platzhalter: OC4* findet OC4, OC47, OC470 etc."_s);
    left->addWidget(m_text);
    m_autoWildcard = new QCheckBox(u"Automatisch *  benutzen"_s, page);
    m_autoWildcard->setObjectName(u"CbAutowildcard"_s);
    m_umlaute = new QCheckBox(u"Umlaute als Platzhalter"_s, page);
    m_umlaute->setObjectName(u"cbUmlautePlatzhalter"_s);
    m_nurMitBestand = new QCheckBox(u"nur Artikel mit Bestand zeigen"_s, page);
    m_nurMitBestand->setObjectName(u"cbArtikelBestandausblenden"_s);
    for (QCheckBox* box : {m_autoWildcard, m_umlaute, m_nurMitBestand}) {
        box->setChecked(true);
        left->addWidget(box);
    }
    auto* run = new QPushButton(u"Suche ausführen"_s, page);
    run->setObjectName(u"BtSuche"_s);
    left->addWidget(run);
    auto* example = new QLabel(u"Beispiel für Platzhalter: OC4* findet OC4, OC47, OC470 etc."_s, page);
    example->setObjectName(u"MemoBeispiel"_s);
    example->setWordWrap(true);
    left->addWidget(example);
    left->addStretch(1);
    top->addLayout(left, 1);

    m_options = new QListWidget(page);
    m_options->setObjectName(u"CBSuchOption"_s);
    m_options->setToolTip(u"Rechte Maustaste speichert die Auswahl"_s);
    // Each option is a checkable row that starts checked. options() reads the rows back in this
    // same order.
    for (const QString& name : ErweiterteSuche::optionNames()) {
        auto* item = new QListWidgetItem(name, m_options);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // The list is capped at ten rows plus both frames and a 4-pixel margin; more options scroll.
    m_options->setMaximumHeight(m_options->sizeHintForRow(0) * 10 + 2 * m_options->frameWidth() + 4);
    m_options->viewport()->installEventFilter(this);
    top->addWidget(m_options, 1);
    layout->addLayout(top);

    m_caption = new QLabel(u"Suchergebnis"_s, page);
    m_caption->setObjectName(u"PanSuchErgebnis"_s);
    m_caption->setFrameShape(QFrame::Panel);
    m_caption->setFrameShadow(QFrame::Sunken);
    layout->addWidget(m_caption);

    m_hits = new QTableView(page);
    m_hits->setObjectName(u"SgArtikelListe"_s);
    m_hits->setModel(&m_suche->model());
    m_hits->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_hits->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_hits->setSelectionMode(QAbstractItemView::SingleSelection);
    m_hits->verticalHeader()->hide();
    m_hits->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_hits->verticalHeader()->setDefaultSectionSize(m_hits->fontMetrics().height() + 6);
    m_hits->setItemDelegate(new HitPictures(m_suche->model(), m_hits));
    m_hits->horizontalHeader()->setStretchLastSection(true);
    // Mouse presses arrive at the viewport, not at the view, so the filter goes on the viewport.
    m_hits->viewport()->installEventFilter(this);
    layout->addWidget(m_hits, 1);
    // The loading label takes the same stretch as the hit list and is shown in its place.
    m_loading = new QLabel(page);
    m_loading->setObjectName(u"PanBestandabruf"_s);
    m_loading->setAlignment(Qt::AlignCenter);
    m_loading->hide();
    layout->addWidget(m_loading, 1);

    connect(run, &QPushButton::clicked, this, &TArtikelInfoForm::runSearch);
    // Enter starts a search only when the text is not blank, but the button always starts one.
    connect(m_text, &QLineEdit::returnPressed, this, [this] {
        if (!m_text->text().trimmed().isEmpty())
            runSearch();
    });
    // Scrolling brings new rows into view, and their stock is then asked for.
    connect(m_hits->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TArtikelInfoForm::visibleRowsChanged);
    // Stock is fetched for the rows in view first, so the filter can then judge them. The filter
    // is then applied again to every row.
    connect(m_nurMitBestand, &QCheckBox::toggled, this, [this] {
        visibleRowsChanged();
        applyStockFilter();
    });
    // Stock comes block by block: only the rows of the block change.
    connect(
        &m_suche->model(), &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& from, const QModelIndex& to) { applyStockFilter(from.row(), to.row()); });
}

// One flag per option row in list order, true when the row is checked.
QList<bool> TArtikelInfoForm::options() const {
    QList<bool> out;
    for (int i = 0; i < m_options->count(); ++i)
        out.append(m_options->item(i)->checkState() == Qt::Checked);
    return out;
}

// The client's read time-out is remembered and raised to 60000 ms only when it is lower; done
// restores the remembered value. Saved options apply by index, and options past the end of the
// saved list default to checked. Hits, info and button text are reset before open(), which returns
// at once; showEvent then runs any autostart.
void TArtikelInfoForm::start(const QString& text, bool autostart) {
    Session& session = m_entry.session();
    m_readTimeout = session.client().readTimeout();
    if (m_readTimeout < searchReadTimeout)
        session.client().setReadTimeout(searchReadTimeout);
    m_entry.hidePopups();
    m_pages->setCurrentIndex(0);
    const QList<bool> saved = m_suche->gespeicherteOptionen();
    for (int i = 0; i < m_options->count(); ++i)
        m_options->item(i)->setCheckState(saved.value(i, true) ? Qt::Checked : Qt::Unchecked);
    m_autoWildcard->setChecked(m_suche->schalter(u"EWS_PLATZHALTER_AUTO"_s));
    m_umlaute->setChecked(m_suche->schalter(u"EWS_PLATZHALTER_UMLAUTE"_s));
    m_nurMitBestand->setChecked(m_suche->schalter(u"EWS_ARTIKELBESTAND_AUSBLENDEN"_s));
    m_text->setText(text);
    m_suche->model().setHits({});
    m_suche->leereInfo();
    m_caption->setText(u"Suchergebnis"_s);
    m_inWarenkorb->setEnabled(false);
    m_inWarenkorb->setText(u"Artikel: "_s);
    m_autostart = autostart;
    open();
}

// Only the first showing places the window. For example, a main window with left 0, bottom 1000
// and width 1280, and this window 560 high, gives x 0, y 440, width 1280. Later showings keep the
// position the user left.
void TArtikelInfoForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_firstShow && parentWidget()) {
        // At the main window's left edge, along its bottom, as wide as it.
        m_firstShow = false;
        const QRect main = parentWidget()->frameGeometry();
        setGeometry(main.left(), main.bottom() - height(), main.width(), height());
    }
    // How many articles are asked at once; read anew at every opening.
    m_suche->setMaxAbrufen(m_ini ? m_ini->read(u"OPTIONS"_s, u"Maxabrufen"_s, u"50"_s).toInt() : 50);
    m_text->setFocus();
    // The flag is cleared so that a later showing does not search again. The search runs 100 ms
    // after showEvent has returned.
    if (m_autostart) {
        m_autostart = false;
        QTimer::singleShot(100, this, &TArtikelInfoForm::runSearch);
    }
}

// The switches are saved on every close, accepted or rejected. The time-out is restored only when
// start recorded a positive value. Only an accepted close sends the focus back to the grid.
void TArtikelInfoForm::done(int result) {
    m_suche->schalterSpeichern(m_autoWildcard->isChecked(), m_umlaute->isChecked(),
                               m_nurMitBestand->isChecked());
    if (m_readTimeout > 0)
        m_entry.session().client().setReadTimeout(m_readTimeout);
    QDialog::done(result);
    if (result == QDialog::Accepted)
        Q_EMIT m_entry.focusRequested(ArticleEntry::Focus::Grid);
}

void TArtikelInfoForm::runSearch() {
    // A refused search leaves the field, the columns and the filter as they were.
    if (!m_suche->suche(m_text->text(), options(), m_autoWildcard->isChecked(), m_umlaute->isChecked()))
        return;
    // With auto wildcard, the field shows the text as the search actually used it.
    if (m_autoWildcard->isChecked())
        m_text->setText(m_suche->shownText());
    m_hits->resizeColumnsToContents();
    applyStockFilter();
}

// rowAt(0) is -1 when no row is in view, and then nothing is asked. rowAt at the viewport's bottom
// is -1 when the rows end above it, and the last model row is used instead. For example, with 8
// hits in a tall view, first is 0 and last is 7.
void TArtikelInfoForm::visibleRowsChanged() {
    const int first = m_hits->rowAt(0);
    if (first < 0)
        return;
    int last = m_hits->rowAt(m_hits->viewport()->height() - 1);
    if (last < 0)
        last = m_suche->model().rowCount() - 1;
    // Block by block until every row in view has its stock; each block
    // settles at least one row, so this ends.
    bool asked = false;
    while (m_suche->bestandFuer(first, last) > 0)
        asked = true;
    if (asked)
        applyStockFilter();
}

// An empty last, or one past the end, becomes the last hit, and a negative first becomes 0. For
// example, with 120 hits, (100, 200) covers rows 100 to 119. Only stock text that trims to exactly
// "0" hides a row, so rows whose stock has not been asked yet (other text) stay visible. Grid
// lines are off while the filter is on.
void TArtikelInfoForm::applyStockFilter(int first, int last) {
    // Rows without stock fold away; rows still to be asked stay.
    const bool only = m_nurMitBestand->isChecked();
    const QList<SuchErgebnisModel::Hit>& hits = m_suche->model().hits();
    if (last < 0 || last >= hits.size())
        last = int(hits.size()) - 1;
    for (int r = std::max(0, first); r <= last; ++r)
        m_hits->setRowHidden(r, only && hits.at(r).bestand.trimmed() == u"0");
    m_hits->setShowGrid(!only);
}

// Rows out of range are ignored. The basket column hands the row to the search, and the info
// column selects the row and shows its info. Other columns do nothing here, and the view's own
// selection handles them.
void TArtikelInfoForm::hitPressed(int row, int column) {
    if (row < 0 || row >= m_suche->model().rowCount())
        return;
    if (column == SuchErgebnisModel::WarenkorbCol) {
        m_suche->inWarenkorb(row);
        return;
    }
    if (column == SuchErgebnisModel::InfoCol) {
        m_hits->selectRow(row);
        m_suche->zeigeInfo(row);
    }
}

// Left presses on the return label and right presses on the option list are consumed, so the list
// neither toggles nor selects; a right press saves the checked options. Left presses on a hit run
// hitPressed and then pass on, so the view still selects the row. A double click on any cell of a
// hit opens its info as if the info column had been pressed.
bool TArtikelInfoForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == m_zurueck && mouse->button() == Qt::LeftButton) {
            m_suche->zurueckZumArtikel();
            return true;
        }
        if (watched == m_options->viewport() && mouse->button() == Qt::RightButton) {
            m_suche->optionenSpeichern(options());
            return true;
        }
        if (watched == m_hits->viewport() && mouse->button() == Qt::LeftButton) {
            const QModelIndex index = m_hits->indexAt(mouse->position().toPoint());
            if (index.isValid())
                hitPressed(index.row(), index.column());
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_hits->viewport()) {
        const QModelIndex index = m_hits->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (index.isValid())
            hitPressed(index.row(), SuchErgebnisModel::InfoCol);
    }
    return QDialog::eventFilter(watched, event);
}
