/*
 * Builds the order-entry tab and owns the objects behind it: draft order, article entry, change
 * guard, quick search, stock panel, backorder, warehouse-order, confirmation, address, booking and
 * import objects. Most of these are also registered as raw pointers in ClientServices, so they
 * stay valid only while the tab lives. A ShopPage widget shows the draft's visible grid, and
 * signals from the draft and the article entry drive its sums label, its editor and the status
 * bar. After login, loggedIn fills the pick lists and applies the grid font and stored columns.
 * applyOptions turns the session options into DraftSettings and writes column widths back to the
 * INI.
 */
#include "app/ui/shoptab.h"

#include "app/ui/mainmenu.h"
#include "app/ui/transportcolours.h"
#include "articles/articleentry.h"
#include "articles/quicksearch.h"
#include "articles/quicksearchprovider.h"
#include "articles/ui/quicksearchwidgets.h"
#include "articles/ui/stockpanel.h"

#include "order/auftragsbestaetigung.h"
#include "order/backorderdecision.h"
#include "order/booking.h"
#include "order/deliverychoice.h"
#include "order/draftchangeguard.h"
#include "order/draftorder.h"
#include "order/importinsertion.h"
#include "order/lagerauftrag.h"
#include "order/lieferadressen.h"
#include "order/rueckstandbeschaffung.h"
#include "order/ui/deliverykindlist.h"
#include "order/ui/draftgridview.h"
#include "order/ui/importwidgets.h"
#include "order/ui/shoppage.h"
#include "platform/logger.h"
#include "services/clientservices.h"
#include "session/lokalini.h"
#include "session/session.h"
#include "settings/draftcolumnchoice.h"
#include <QTableView>
#include <QTableWidget>

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ShopTab::ShopTab(Seams seams, Session& session, ClientServices& services, const LokalIni* ini,
                 QObject* parent)
    : QObject(parent)
    , m_s(seams)
    , m_session(session)
    , m_ini(ini) {
    // Order matters here. The entry needs the draft, the draft then gets the entry as its article
    // resolver, and the guard needs both.
    m_draft = std::make_unique<DraftOrder>(
        session.link(), services, DraftOrder::Seams{seams.log, seams.dialogs, seams.clock, seams.ending});
    m_entry = std::make_unique<ArticleEntry>(
        session, *m_draft, services, ArticleEntry::Seams{seams.dialogs, seams.ending, seams.log}, ini);
    m_draft->setArticleResolver(m_entry.get());
    m_guard = std::make_unique<DraftChangeGuard>(*m_draft, *m_entry, session.link(), seams.log, name());

    // The sheet gets no Qt parent here; page() hands it out to the caller.
    m_sheet = new QWidget;
    m_sheet->setObjectName(name());
    auto* layout = new QVBoxLayout(m_sheet);
    layout->setContentsMargins(2, 2, 2, 2);
    m_page = new ShopPage(m_sheet, m_draft->visibleGrid(), *m_guard, services, seams.log);
    layout->addWidget(m_page, 1);
    m_vkklStatusBar = new QLabel(m_sheet);
    m_vkklStatusBar->setObjectName(QStringLiteral("VKKLStatusBar"));
    m_vkklStatusBar->setAutoFillBackground(true);
    QFont bold = m_vkklStatusBar->font();
    bold.setBold(true);
    m_vkklStatusBar->setFont(bold);
    QPalette palette = m_vkklStatusBar->palette();
    // The status bar's background shows the transport, with one colour for SOAP sessions and
    // another otherwise.
    palette.setColor(QPalette::Window, session.soap() ? TransportColours::soap() : TransportColours::tcp());
    m_vkklStatusBar->setPalette(palette);
    m_importMemo = new ImportMemo(m_sheet);
    // Inserted at the page's index, so the import memo sits directly above the grid.
    layout->insertWidget(layout->indexOf(m_page), m_importMemo);
    connect(m_importMemo, &ImportMemo::closed, this, [this] { m_page->grid().setFocus(); });
    auto* statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->addWidget(m_vkklStatusBar, 1);
    m_importBar = new ImportProgressBar(seams.dialogs, m_sheet);
    statusRow->addWidget(m_importBar, 1);
    layout->addLayout(statusRow);
    // Pick lists of the draft grid; hidden until a cell asks for them.
    m_lbFiliale = new QListWidget(m_sheet);
    m_lbFiliale->setObjectName(QStringLiteral("lbFiliale"));
    m_lbFiliale->hide();
    m_lbLieferungscode = new DeliveryKindList(m_sheet);

    // The quick-search widgets live on the page's search panel and grid, and the provider wraps
    // their search for the services.
    m_quick = std::make_unique<QuickSearchWidgets>(&m_page->schnellsuchePanel(), &m_page->grid(), *m_entry);
    m_provider = std::make_unique<QuickSearchProvider>(*m_entry, m_quick->search());
    services.quickSearch = m_provider.get();
    // Other parts reach the draft through this tab itself, not through the DraftOrder.
    services.draft = this;
    m_stock = std::make_unique<StockPanel>(session, services, *m_draft, &m_page->grid(),
                                           StockPanel::Seams{seams.dialogs, seams.log});
    m_stock->setSearchAnchor(m_quick->lvArtikelInfo(), m_quick->lvArtikelsuche());
    services.stock = m_stock.get();
    // Points into the draft order, so it stays valid only as long as m_draft does.
    m_delivery = &m_draft->deliveryChoice();
    services.delivery = m_delivery;
    m_rueckstand = std::make_unique<RueckstandBeschaffung>(
        RueckstandBeschaffung::Context{session, seams.log, seams.clock, seams.dialogs});
    m_lagerauftrag = std::make_unique<Lagerauftrag>(*m_draft, session);
    m_bestaetigung = std::make_unique<Auftragsbestaetigung>(
        Auftragsbestaetigung::Context{session, seams.log, seams.clock, seams.dialogs, services});
    m_decision = std::make_unique<BackorderDecision>(*m_draft, session, *m_rueckstand);
    services.procurement = m_decision.get();
    m_addresses =
        std::make_unique<Lieferadressen>(*m_draft, session, Lieferadressen::Seams{seams.log, seams.dialogs});
    services.addresses = m_addresses.get();
    m_booking = std::make_unique<Booking>(*m_draft, session, ini);
    // Booking gets the confirmation object created just above, so m_bestaetigung must exist before
    // this line.
    m_booking->setConfirmation(&confirmation());
    services.booking = m_booking.get();
    m_importDraft = std::make_unique<ImportInsertion>(*m_draft, session);
    services.importDraft = m_importDraft.get();
    // The draft counts grid rows with row 0 as the header, while the model's rows start at 0; for
    // example draft row 3 is model row 2. The list opens over that row's Lieferungsart cell after
    // scrolling it into view.
    connect(m_draft.get(), &DraftOrder::deliveryKindListRequested, this, [this](int row, int preselect) {
        DraftGridView& view = m_page->grid();
        const QModelIndex cell =
            view.model()->index(row - 1, m_draft->visibleGrid().column(QStringLiteral("Lieferungsart")));
        view.scrollTo(cell);
        m_lbLieferungscode->openAt(&view, view.visualRect(cell), row, preselect);
    });
    // Focus returns to the grid before the choice is applied, so a dialog raised by choose does
    // not leave focus on the closed list.
    connect(m_lbLieferungscode, &DeliveryKindList::chosen, this, [this](int row, const QString& kind) {
        m_page->grid().setFocus();
        m_delivery->choose(row, kind);
    });
    connect(m_lbLieferungscode, &DeliveryKindList::closed, this, [this] { m_page->grid().setFocus(); });

    // From here on the draft and entry signals are wired to the page and the status bar; both
    // status sources meet in ShopTab::statusText.
    connect(m_draft.get(), &DraftOrder::summenLabelChanged, m_page.data(), &ShopPage::setSummen);
    connect(m_draft.get(), &DraftOrder::editorRequested, m_page.data(), &ShopPage::reopenEditor);
    connect(m_draft.get(), &DraftOrder::statusText, this, &ShopTab::statusText);
    connect(m_entry.get(), &ArticleEntry::statusText, this, &ShopTab::statusText);
    connect(m_page.data(), &ShopPage::statusTextChanged, m_vkklStatusBar, &QLabel::setText);
}

ShopTab::~ShopTab() {
    // The page's views read the grids and the hit list of the draft order and
    // the quick search: they go before those.
    delete m_page;
}

QString ShopTab::name() const {
    return QStringLiteral("tsVerkaufskladde");
}

QString ShopTab::caption() const {
    return PageControlRules::caption(PageControlRules::Page::Shop);
}

QWidget* ShopTab::page() {
    return m_sheet;
}

PageControlRules::Menu ShopTab::menu() const {
    return PageControlRules::menuFor(PageControlRules::Page::Shop);
}

void ShopTab::addMenuItems(MainMenu& menu) {
    menu.zeile()->addActions(m_page->zeileActions());
    menu.fenster()->addActions(m_page->createFensterActions());
    QAction* nex = menu.fenster()->addAction(QStringLiteral("&NEX spät. Bestellzeit"));
    nex->setObjectName(QStringLiteral("miNEXBestellzeit"));
    connect(nex, &QAction::triggered, m_addresses.get(), &Lieferadressen::showDeadlines);
    connect(menu.bestellen(), &QAction::triggered, m_page.data(), &ShopPage::bookOrder);
}

// When logged out, a default-constructed Leave is returned and no change check runs.
PageControlRules::Leave ShopTab::leaving() {
    if (!m_session.loggedIn())
        return {};
    PageControlRules::Callbacks callbacks;
    // A change made elsewhere is checked through the article entry with both flags true and a
    // fixed log tag.
    callbacks.draftChangedElsewhere = [this](PageControlRules::Page) {
        return m_entry->mehrfach_gefunden(QStringLiteral("PageControlChanging true true:"), name(), true,
                                          true);
    };
    return PageControlRules(callbacks).changing(PageControlRules::Page::Shop);
}

void ShopTab::entered() {
    // Lines left over from the returns page become ordinary lines here.
    returnLinesToDelivery();
    // The quick search's lists are transient: what another page's work left
    // in them (an article typed on the returns page) does not cover the grid.
    m_entry->hidePopups();
    m_page->grid().setFocus();
}

// Replaces, not appends, the branch and delivery-kind lists with the customer data of this login.
void ShopTab::loggedIn() {
    const CustomerData& data = m_session.customerData();
    m_lbFiliale->clear();
    m_lbFiliale->addItems(data.lbFiliale);
    m_lbLieferungscode->clear();
    m_lbLieferungscode->addItems(data.lbLieferungscode);
    // The grid's font size as the INI names it (12 without one), from 8 on.
    const int size = m_session.settings().gridFontSize;
    // Sizes below 8 are never applied. Before any font was set (m_gridFontSize still -1) the size
    // is only recorded: a first login with 10 applies 10, but one with 6 just stores 6.
    if (size >= 8 && size != m_gridFontSize)
        applyGridFont(size);
    else if (m_gridFontSize < 0)
        m_gridFontSize = size;
    applyStoredColumns();
}

// Applies the INI's column choice, which only comes into play when stored widths exist or a
// non-zero column mode is set.
void ShopTab::applyStoredColumns() {
    // The columns as the options window left them in the INI: a stored
    // width of 0 is a hidden column.
    const ClientOptions& o = m_session.settings();
    m_page->grid().setFitHeaders(o.autoBreite);
    const QString section = QStringLiteral("Spaltenbreite");
    if (!m_ini || (!m_ini->contains(section, u"Col0"_s) && o.spaltenModus == 0))
        return;
    const StringGrid& grid = m_draft->visibleGrid();
    QStringList visible;
    for (int c = 0; c < grid.columnCount(); ++c) {
        // A missing key reads as -1 and so counts as visible; only an explicit stored 0 hides a
        // column. For example Col2=0 drops header 2 from the list.
        if (m_ini->read(section, u"Col"_s + QString::number(c), u"-1"_s).toInt() != 0)
            visible << grid.header(c);
    }
    applyOptions(true, visible);
}

// Starts from the draft's current settings, so any field not set below keeps its value.
DraftSettings ShopTab::settingsFromOptions() const {
    DraftSettings s = m_draft->settings();
    s.tenant = m_session.tenant();
    const ClientOptions& o = m_session.settings();
    s.messageLevel = o.showMessage;
    s.priceDisplay = o.showPreis;
    s.mitverkaufen = o.mitverkaufen;
    const TenantTexts& texts = m_session.tenantTexts();
    s.lagerauftragText = texts.lagerauftrag;
    s.aussenlagerText = texts.artikelAussenlager;
    s.aussenlagerWort = texts.aussenlager;
    s.nexOstrandText = texts.nexOstrand;
    s.besorgtText = texts.artikelBesorgt;
    // Any value other than OFF (trimmed, case-insensitive) counts as allowed, including an empty
    // option.
    const auto on = [this](const QString& key) {
        return m_entry->option(key).trimmed().compare(u"OFF", Qt::CaseInsensitive) != 0;
    };
    s.lieferartAuswahl = on(QStringLiteral("LIEFERART_AUSWAHL_ERLAUBT"));
    s.lieferartNex = on(QStringLiteral("LIEFERART_NEX_ERLAUBT"));
    s.lieferartAbholung = on(QStringLiteral("LIEFERART_ABHOLUNG_ERLAUBT"));
    s.defaultBranch = m_session.defaultBranch();
    s.kdnr = m_session.link().login().KdNr;
    s.connectionBranch = m_session.connectionBranch();
    // A branch named on the server wins over the local choice.
    const QString serverBranch = m_entry->option(QStringLiteral("ALTERNATIVFILIALE")).trimmed().left(3);
    s.alternativeBranch = serverBranch.isEmpty() ? o.alternativFiliale.left(3) : serverBranch;
    // Zero unless the customer keeps its own warehouse; a non-numeric option also gives 0 through
    // toInt.
    s.debitorLagerModus = m_session.customerData().ownWarehouseMode
                              ? m_entry->option(QStringLiteral("DEBITOR_LAGER_MODUS")).trimmed().toInt()
                              : 0;
    // On if set locally or if the server option equals ON ignoring case; this one is not trimmed
    // before comparing.
    s.artikelReferenz =
        o.artikelReferenz ||
        m_entry->option(QStringLiteral("ARTIKELREFERENZ")).compare(u"ON", Qt::CaseInsensitive) == 0;
    // New lines carry the client identification of the start-up.
    s.clientIdent = m_session.clientIdent();
    return s;
}

// Records the size first, so the later comparisons in loggedIn and applyOptions see it.
void ShopTab::applyGridFont(int size) {
    m_gridFontSize = size;
    DraftGridView& view = m_page->grid();
    QFont font = view.font();
    font.setPointSize(size);
    view.setFont(font);
    // From 9 points on a row is the font's height plus 7 pixels.
    if (size >= 9)
        view.verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 7);
    // The header row is twice the row height.
    view.horizontalHeader()->setMinimumHeight(2 * view.verticalHeader()->defaultSectionSize());
}

// Always pushes fresh settings to the draft and refits the font if it changed, then stops unless
// the columns changed.
void ShopTab::applyOptions(bool columnsChanged, const QStringList& checkedColumns) {
    const ClientOptions& o = m_session.settings();
    m_draft->setSettings(settingsFromOptions());
    DraftGridView& view = m_page->grid();
    if (o.gridFontSize != m_gridFontSize)
        applyGridFont(o.gridFontSize);
    if (!columnsChanged)
        return;
    StringGrid& grid = m_draft->visibleGrid();
    QStringList headers;
    QList<int> stored;
    // The first widths seen on the first column change become the standard widths for every later
    // call.
    if (m_standardWidths.isEmpty()) {
        for (int c = 0; c < grid.columnCount(); ++c)
            m_standardWidths << grid.columnWidth(c);
    }
    const QString section = QStringLiteral("Spaltenbreite");
    for (int c = 0; c < grid.columnCount(); ++c) {
        headers << grid.header(c);
        // Here a missing key reads as 0, unlike the -1 in applyStoredColumns.
        stored << (m_ini ? m_ini->read(section, u"Col"_s + QString::number(c), u"0"_s).toInt() : 0);
    }
    view.setFitHeaders(o.autoBreite);
    // Fitted widths are measured anew: the font may have changed since they were stored.
    if (o.autoBreite)
        stored.fill(0);
    // The third field is true only when showPreis is 2.
    const DraftColumnChoice::Choice choice{o.spaltenModus, checkedColumns, o.showPreis == 2};
    const QList<int> widths = DraftColumnChoice::widths(headers, m_standardWidths, stored, choice, false);
    for (int c = 0; c < widths.size(); ++c)
        grid.setColumnWidth(c, widths.at(c));
    m_s.log.Log(1, u"Spaltenbreite anzahlcol=%1"_s.arg(widths.size()), 1);
    if (!m_ini)
        return;
    // The widths as shown: measured ones are kept from now on.
    for (int c = 0; c < widths.size(); ++c)
        m_ini->write(section, u"Col"_s + QString::number(c),
                     QString::number(widths.at(c) == 0 ? 0 : view.columnWidth(c)));
    m_s.log.Log(1, u"schreiben von maxspalten=%1"_s.arg(widths.size()), 1);
}

// Customer data and settings go to the draft before load, so the load already uses them; the
// tenant is shown as its number.
void ShopTab::loadDraftOrder() {
    m_draft->setCustomerData(&m_session.customerData());
    m_draft->setSettings(settingsFromOptions());
    DraftLogo::Texts texts;
    texts.warehouseOrder = m_session.tenantTexts().lagerauftrag;
    texts.tenant = QString::number(m_session.tenant());
    m_page->setLogoTexts(texts);
    m_draft->load();
}

ConfirmationWindow& ShopTab::confirmation() const {
    return *m_bestaetigung;
}

const StringGrid* ShopTab::draftGrid() const {
    return &m_draft->visibleGrid();
}

// Returns true only if no row from 1 on has a non-blank article number after the deletion; if the
// draft has no Artikelnummer column it returns true.
bool ShopTab::deleteAllQuietly() {
    {
        // No question at the end: the program-end dialog was the question.
        const QScopedValueRollback<int> quiet(m_draft->context().settings.messageLevel, 0);
        m_draft->deleteAllLines();
    }
    // The reload after the deletion may bring a new empty line: that is no position.
    const StringGrid& grid = m_draft->visibleGrid();
    const int artikel = grid.column(QStringLiteral("Artikelnummer"));
    for (int r = 1; r < grid.rowCount(); ++r) {
        if (artikel >= 0 && !grid.cell(artikel, r).trimmed().isEmpty())
            return false;
    }
    return true;
}

void ShopTab::reloadDraftOrder() {
    m_draft->UpdateVKKL(QString(), {}, 0, QStringLiteral("0"), QStringLiteral("0"));
}

// Only runs if the draft has an ART column. Each row marked RL is set to delivery kind 2 through
// the draft's delivery choice.
void ShopTab::returnLinesToDelivery() {
    const StringGrid& grid = m_draft->visibleGrid();
    const int art = grid.column(QStringLiteral("ART"));
    for (int r = 1; art >= 0 && r < grid.rowCount(); ++r) {
        if (grid.cell(art, r).trimmed() == u"RL")
            m_draft->deliveryChoice().Set_LieferArt(QStringLiteral("2"), r, QString(), true);
    }
}

QString ShopTab::statusBarText() const {
    // Guarded so it returns an empty string if the status bar has not been created.
    return m_vkklStatusBar ? m_vkklStatusBar->text() : QString();
}

int ShopTab::kladdenZahl() const {
    // The grid keeps one empty line for input; it is no draft order.
    int count = 0;
    const StringGrid& grid = m_draft->visibleGrid();
    // Counts rows from 1 on with a non-blank VKKL_ID; a draft without that column gives 0.
    const int id = grid.column(QStringLiteral("VKKL_ID"));
    for (int r = 1; r < grid.rowCount(); ++r) {
        if (id >= 0 && !grid.cell(id, r).trimmed().isEmpty())
            ++count;
    }
    return count;
}
