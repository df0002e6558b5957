/*
 * Assembles the client: the constructor builds only the main form, and start() builds everything
 * else in an order where each object finds the ones it needs. m_services is a shared table of
 * pointers that start() fills as prices, import identification, statistics, the price file,
 * article windows and import are built, and that later objects read. Window adapters and print
 * forms are bound to children of the main form found by type or object name. The destructor
 * detaches windows, filters and the ending target before resetting the parts, the session last.
 * After bindEnding it is the ending routines' target, answering connection queries, disconnecting
 * and quitting.
 */
#include "app/ui/clientcomposition.h"

#include "app/endingroutines.h"
#include "app/programmende.h"
#include "app/programmendeauswahl.h"
#include "app/sessionconfig.h"
#include "app/startup.h"
#include "app/tenant.h"
#include "app/ui/addresslabel.h"
#include "app/ui/altteiletab.h"
#include "app/ui/articlewindowsui.h"
#include "app/ui/belegetab.h"
#include "app/ui/downloadform.h"
#include "app/ui/emptytab.h"
#include "app/ui/importmenus.h"
#include "app/ui/qtxmainform.h"
#include "app/ui/ruecklieferungtab.h"
#include "app/ui/secondaryforms.h"
#include "app/ui/shoptab.h"
#include "app/ui/upkeepwindowsui.h"
#include "articles/articleentry.h"
#include "articles/importidentification.h"
#include "articles/preise.h"
#include "articles/ui/artikelinfoform.h"
#include "documents/documentbrowser.h"
#include "import/importrun.h"
#include "import/usagestatistics.h"
#include "order/backorderdecision.h"
#include "order/draftorder.h"
#include "order/lieferadressen.h"
#include "order/ui/druckform.h"
#include "order/ui/lagerauftragform.h"
#include "order/ui/lieferadressenform.h"
#include "order/ui/lieferadressenwindowsui.h"
#include "order/ui/nachtexpressform.h"
#include "order/ui/procurementwindowsui.h"
#include "order/ui/rueckstandbeschaffungform.h"
#include "platform/dialogs.h"
#include "platform/logger.h"
#include "platform/platform.h"
#include "session/connectionupkeep.h"
#include "session/counterfile.h"
#include "session/session.h"
#include "settings/languagesetup.h"
#include "settings/newsletter.h"
#include "settings/optionseditor.h"
#include "settings/preisdatei.h"
#include "settings/ui/browserform.h"
#include "settings/ui/formtranslator.h"
#include "settings/ui/hilfeform.h"
#include "settings/ui/optionenform.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

// m_services starts from the services of m_notBuilt; start() later compares the statistics entry
// with it to see whether a test set its own.
ClientComposition::ClientComposition(Seams seams, const QStringList& arguments)
    : m_s(seams)
    , m_services(m_notBuilt.services()) {
    m_form = std::make_unique<TQTXMainForm>(seams, arguments);
}

ClientComposition::~ClientComposition() {
    // The ending routines stop reaching this object before any part goes.
    if (m_ending)
        m_ending->setTarget(nullptr);
    // Tabs that go one by one are no change of the user's: no leaving or entering rules run.
    if (auto* pages = m_form->findChild<QTabWidget*>(QStringLiteral("PageControl")))
        pages->blockSignals(true);
    // The windows read the tabs' grids: they go first, the session last.
    if (m_shop)
        m_shop->decision().setWindows(nullptr);
    if (m_shop)
        m_shop->addresses().setWindows(nullptr);
    m_addressWindows.reset();
    // The application-wide filter is removed before the object it points to is destroyed.
    if (m_upkeepInput)
        qApp->removeEventFilter(m_upkeepInput.get());
    m_upkeepInput.reset();
    // Upkeep uses the upkeep windows for both roles, so both are cleared before they go.
    if (m_upkeep) {
        m_upkeep->setWindows(nullptr);
        m_upkeep->setNightlyWork(nullptr);
    }
    m_upkeepWindows.reset();
    // The session drops the download form, a child of the main form, before that form is
    // destroyed.
    if (m_session)
        m_session->setDownloadWindow(nullptr);
    m_secondaryForms.clear();
    // The documents tab writes its settings into the INI the window holds.
    m_belege.reset();
    m_altteile.reset();
    m_returns.reset();
    m_form.reset();
    m_shop.reset();
    m_emptyTabs.clear();
    m_programmendeAuswahl.reset();
    m_programmende.reset();
    m_preisdatei.reset();
    m_importArticles.reset();
    m_session.reset();
}

bool ClientComposition::start() {
    // If the form cannot be created nothing else is built; the destructor copes with the empty
    // members.
    if (!m_form->FormCreate())
        return false;
    const StartUp& startUp = m_form->startUp();
    // The session needs the startup data that FormCreate produced.
    m_session = std::make_unique<Session>(m_s, sessionConfig(startUp, m_s.platform), m_services);
    m_preise = std::make_unique<Preise>(*m_session, m_s.dialogs, m_s.log);
    // Each part is entered into m_services as soon as it exists, so those built after it can reach
    // it.
    m_services.prices = m_preise.get();
    m_importArticles = std::make_unique<ImportIdentification>(*m_session);
    m_services.importArticles = m_importArticles.get();
    m_form->attachSession(*m_session);
    // A test may have put its own statistics in place before the start.
    m_statistics = std::make_unique<UsageStatistics>(m_s.log, m_s.clock, *m_session, m_services);
    // The built statistics are entered only while the entry is still the one from m_notBuilt;
    // otherwise the test's statistics stay in place.
    if (m_services.statistics == m_notBuilt.services().statistics)
        m_services.statistics = m_statistics.get();
    // The tabs need the session and the services above; the secondary forms below take parts of
    // the Shop tab.
    createTabs();
    m_preisdatei = std::make_unique<Preisdatei>(m_s, *m_session, *m_services.statistics, &startUp.ini());
    m_services.priceFile = m_preisdatei.get();
    m_counters = std::make_unique<CounterFile>(m_s.log, startUp.fileBeside(QStringLiteral(".cnt")));
    // The statistics entry is read on each save, so whichever service is current then gets the
    // info.
    m_counters->saveStatistics = [this](const QString& info) { m_services.statistics->saveLocally(info); };
    // The main form is the context, so the connection ends when the form is destroyed.
    QObject::connect(m_session.get(), &Session::counterSaveRequested, m_form.get(),
                     [this](const QString& info) { saveCounter(info); });
    m_programmende = std::make_unique<Programmende>(Programmende::Seams{m_s.log, m_s.clock, m_s.ending},
                                                    *m_session, m_services, &startUp.ini());
    m_programmendeAuswahl =
        std::make_unique<ProgrammendeAuswahl>(m_s.log, m_s.clock, *m_programmende, m_services);
    m_form->setProgrammende(m_programmende.get());
    m_secondaryForms = createSecondaryForms(
        m_form.get(), SecondaryFormDeps{m_s.dialogs,
                                        &startUp.ini(),
                                        {m_session->onlineName(), m_session->clientVersion()},
                                        m_session->messageLevel(),
                                        &m_shop->rueckstand(),
                                        &m_shop->lagerauftrag(),
                                        m_programmendeAuswahl.get(),
                                        &m_shop->addresses(),
                                        &m_shop->entry(),
                                        m_preisdatei.get()});
    m_session->setDownloadWindow(m_form->findChild<TDownloadForm*>());
    m_articleWindows = std::make_unique<ArticleWindowsUi>(m_form->findChild<TArtikelInfoForm*>());
    m_services.articleWindows = m_articleWindows.get();
    // The findChild results are dereferenced, so both forms must be children of the main form.
    m_procurementWindows = std::make_unique<ProcurementWindowsUi>(
        *m_form->findChild<TRueckstand_BeschaffungForm*>(), *m_form->findChild<TLagerauftrag*>());
    m_shop->decision().setWindows(m_procurementWindows.get());
    // The order confirmation shows in its window; tests may print into a PDF file.
    if (auto* druckForm = m_form->findChild<TDruckForm*>()) {
        druckForm->bind(m_shop->bestaetigung());
        druckForm->setPdfOutput(m_s.platform.environment(QStringLiteral("QTX_PRINT_TO_PDF")));
    }
    m_addressWindows = std::make_unique<LieferadressenWindowsUi>(
        m_shop->addresses(), *m_form->findChild<TLieferadressenForm*>(),
        *m_form->findChild<TNachtexpressForm*>(), m_shop->shopPage());
    m_shop->addresses().setWindows(m_addressWindows.get());
    m_belege->belegePage().setForms(m_form->findChild<TBelegversendenForm*>(),
                                    m_form->findChild<TBelegDruckForm*>());
    // The Altteile tab prints its confirmation in the documents' print form, with the same PDF
    // variable as the order confirmation.
    m_altteile->setPrintForm(m_form->findChild<TBelegDruckForm*>(),
                             m_s.platform.environment(QStringLiteral("QTX_PRINT_TO_PDF")));
    m_language = std::make_unique<LanguageSetup>(startUp.ini(), startUp.programFolder(), m_s.log);
    // The options form is owned by m_secondaryForms; m_optionen stays valid until that list is
    // cleared in the destructor.
    auto optionen = std::make_unique<TOptionenForm>(TOptionenForm::Context{m_s.log, m_s.dialogs, *m_session,
                                                                           startUp.ini(), *m_language,
                                                                           m_preisdatei.get()},
                                                    m_form.get());
    m_optionen = optionen.get();
    m_secondaryForms.push_back(std::move(optionen));
    QObject::connect(m_optionen, &TOptionenForm::stored, m_form.get(), [this] { optionsStored(); });
    // Live changes reapply the options to the shop with no column change.
    QObject::connect(&m_optionen->editor(), &OptionsEditor::liveChanged, m_form.get(),
                     [this] { m_shop->applyOptions(false, {}); });
    if (auto* item = m_form->findChild<QAction*>(QStringLiteral("miVKKLOptionen")))
        QObject::connect(item, &QAction::triggered, m_form.get(), [this] { showOptions(); });
    loadLanguage();
    // Runs at every login, but refreshLanguage does its work once.
    QObject::connect(m_form.get(), &TQTXMainForm::loginApplied, m_form.get(), [this] { refreshLanguage(); });
    // The empty last line takes the address of the order time, once the Shop tab shows.
    QObject::connect(m_form.get(), &TQTXMainForm::loginApplied, m_form.get(),
                     [this] { m_services.addresses->pruefe_bestellzeit(); });
    if (auto* item = m_form->findChild<QAction*>(QStringLiteral("InfoNEX")))
        QObject::connect(item, &QAction::triggered, m_form.get(),
                         [this] { m_shop->addresses().showDeadlines(); });
    // createHelp connects to m_optionen, and createUpkeep passes m_secondaryForms and
    // m_programmende, so both run after these are built.
    createHelp();
    createUpkeep();
    m_importRun = std::make_unique<ImportRun>(m_s, *m_session, m_services);
    m_services.import = m_importRun.get();
    // An import is pending when the startup says so or any argument contains "IMPORT="; the
    // arguments are joined with spaces before the search.
    m_importRun->setStartParameters(Tenant::sharedKey(), startUp.importParameter(),
                                    startUp.pendingImport() ||
                                        startUp.arguments().join(u' ').contains(QStringLiteral("IMPORT=")),
                                    startUp.executablePath());
    m_importMenus = new ImportMenus(*m_form, *m_importRun, *m_shop, m_s, m_session->tenant());
    return true;
}

void ClientComposition::createHelp() {
    m_newsLetter =
        std::make_unique<NewsLetter>(*m_session, m_s.log, m_s.clock, m_s.dialogs, &m_form->startUp().ini());
    m_services.help = m_newsLetter.get();
    // Whether the embedded browser can run is checked once; the reason is kept for the log and for
    // a later click.
    m_newsLetter->setBrowser(EmbeddedBrowser::checkHere());
    if (!m_newsLetter->browser().available)
        m_s.log.Log(
            1, QStringLiteral("Eingebetteter Browser nicht verfügbar: ") + m_newsLetter->browser().reason, 1);
    // Without a help form the newsletter gets no window and the help menu item stays unconnected.
    if (auto* hilfe = m_form->findChild<THilfeForm*>()) {
        hilfe->bind(*m_newsLetter, m_s.log);
        m_newsLetter->setWindow(hilfe);
        if (auto* item = m_form->findChild<QAction*>(QStringLiteral("miVkklHelp")))
            QObject::connect(item, &QAction::triggered, hilfe, [hilfe] { hilfe->showHelp(false); });
    }
    // The copy filter belongs to the label and goes with it.
    if (auto* label = m_form->findChild<QLabel*>(QStringLiteral("LabelWAS_url")))
        new AddressLabelCopy(*label, m_s.dialogs);
    // The button sits in the menu bar's right corner and stays hidden until showButton allows it.
    m_buttonBrowser = new QPushButton(QStringLiteral("Browser"), m_form->menuBar());
    m_buttonBrowser->setObjectName(QStringLiteral("ButtonBrowser"));
    m_form->menuBar()->setCornerWidget(m_buttonBrowser, Qt::TopRightCorner);
    m_buttonBrowser->hide();
    QObject::connect(m_buttonBrowser, &QPushButton::clicked, m_form.get(), [this] { miBrowserClick(); });
    // The button follows the "*B*" switch of the SysOption.
    auto showButton = [this] {
        // Shown only when the switches apply and include the browser.
        const ClientOptions::SysSwitches sys = ClientOptions::sysSwitches(m_session->settings().sysOption);
        m_buttonBrowser->setVisible(sys.applies && sys.browser);
    };
    // Checked again at each login and each time options are stored.
    QObject::connect(m_form.get(), &TQTXMainForm::loginApplied, m_buttonBrowser, showButton);
    QObject::connect(m_optionen, &TOptionenForm::stored, m_buttonBrowser, showButton);
}

void ClientComposition::miBrowserClick() {
    auto* browser = m_form->findChild<TBrowserForm*>();
    if (!browser)
        return;
    // A browser that cannot run is reported in the log and in a message, and the window stays
    // closed.
    if (!m_newsLetter->browser().available) {
        m_s.log.Log(1, QStringLiteral("Browser nicht geöffnet: ") + m_newsLetter->browser().reason, 1);
        m_s.dialogs.message(QStringLiteral("Browser"), m_newsLetter->browser().reason);
        return;
    }
    // Without addresses in the INI the catalogue's pages are those of the server.
    browser->bind(*m_session, m_s.log,
                  BrowserSites::read(&m_form->startUp().ini(), m_session->link().requestProxyUrl()));
    // The window takes the main form's height, keeps its own width and blocks the other windows
    // while open.
    browser->resize(browser->width(), m_form->height());
    browser->setWindowModality(Qt::ApplicationModal);
    browser->show();
    browser->raise();
}

void ClientComposition::createUpkeep() {
    m_upkeep = std::make_unique<ConnectionUpkeep>(*m_session, *m_services.statistics, m_s);
    // The upkeep windows serve both as windows and as nightly work.
    m_upkeepWindows =
        std::make_unique<UpkeepWindowsUi>(*m_form, *m_shop, m_secondaryForms, *m_programmende, m_services);
    m_upkeep->setWindows(m_upkeepWindows.get());
    m_upkeep->setNightlyWork(m_upkeepWindows.get());
    // The setting is divided by 1000, so a value of 2500 becomes 2.5.
    m_upkeep->setNightlyThreshold(m_form->startUp().settings().nightlyThreshold / 1000.0);
    m_form->setUpkeep(m_upkeep.get());
    m_upkeep->setEmailIds(m_form->startUp().settings().emailIds);
    QObject::connect(m_upkeep.get(), &ConnectionUpkeep::statusPanelText, m_form.get(),
                     &TQTXMainForm::showStatusPanel);
    // The idle timer and the mail confirmations run while logged in.
    QObject::connect(m_form.get(), &TQTXMainForm::loginApplied, m_upkeep.get(), [this] {
        m_upkeep->idleTimer().start();
        if (!m_upkeep->emailIds().isEmpty())
            m_upkeep->emailTimer().start();
    });
    // Installed on the application, the filter sees the events of every window.
    m_upkeepInput = std::make_unique<UpkeepInputFilter>(*m_upkeep);
    qApp->installEventFilter(m_upkeepInput.get());
}

void ClientComposition::showOptions() {
    // Options open only with a logged-in session.
    if (!m_session || !m_session->loggedIn())
        return;
    // The documents tab keeps its two settings while it runs.
    ClientOptions settings = m_session->settings();
    // The documents browser's current line selection and sort order go into the settings first, so
    // the form shows them.
    settings.belegeAlleZeilen = m_belege->browser().lineSelection();
    settings.sortBelege = m_belege->browser().sortDirection();
    m_session->setSettings(settings);
    TOptionenForm::DraftColumns columns;
    // The form receives the header and width of each column of the draft's visible grid.
    const StringGrid& grid = m_shop->draft().visibleGrid();
    for (int c = 0; c < grid.columnCount(); ++c) {
        columns.headers << grid.header(c);
        columns.widths << grid.columnWidth(c);
    }
    // Centers the options form over the main form.
    m_optionen->move(m_form->geometry().center() - m_optionen->rect().center());
    m_optionen->showOptions(columns);
}

void ClientComposition::optionsStored() {
    const ClientOptions& o = m_session->settings();
    // The reverse of showOptions: the stored settings go back to the documents browser, then to
    // the shop.
    m_belege->browser().setLineSelection(o.belegeAlleZeilen);
    m_belege->browser().setSortDirection(o.sortBelege);
    m_shop->applyOptions(m_optionen->columnsChanged(), m_optionen->checkedColumns());
    // New order-time rules take effect at once, not only at the next login.
    if (m_optionen->orderTimesChanged())
        m_services.addresses->loadOrderDeadlines();
    // The order time is checked after every store, even when the rules are unchanged.
    m_services.addresses->pruefe_bestellzeit();
}

void ClientComposition::loadLanguage() {
    FormTranslator::translateAll(m_language->load());
}

void ClientComposition::refreshLanguage() {
    // The connection exists from the first login on: the file named in the
    // INI is fetched again; a file that was missing at start applies now.
    if (m_languageRefreshed || m_language->fileName().isEmpty() || !m_language->loadFromServer())
        return;
    // The flag is set before the fetch, so a failed fetch is not tried again at a later login.
    m_languageRefreshed = true;
    const bool hadFile = QFileInfo::exists(m_language->filePath());
    QString error;
    if (!m_language->fetch(m_session->link(), m_language->fileName(), &error)) {
        m_s.log.Log(0, QStringLiteral("Sprachdatei %1 nicht geladen: %2").arg(m_language->fileName(), error),
                    1);
        return;
    }
    // Only when no file existed at start is the fetched file applied now.
    if (!hadFile)
        FormTranslator::translateAll(m_language->load());
}

void ClientComposition::createTabs() {
    using Page = PageControlRules::Page;
    // The Shop tab is built first: the return and Altteile tabs take its draft, grid, booking and
    // entry.
    m_shop = std::make_unique<ShopTab>(ShopTab::Seams{m_s.log, m_s.dialogs, m_s.ending, m_s.clock},
                                       *m_session, m_services, &m_form->startUp().ini());
    QObject::connect(m_shop.get(), &ShopTab::statusText, m_form.get(), &TQTXMainForm::showStatusPanel);
    m_form->registerTab(*m_shop);
    m_form->registerTab(m_form->loginTab());
    // Tabs whose content is not built yet.
    m_emptyTabs.push_back(std::make_unique<EmptyTab>(QStringLiteral("tsAutoOrder"), Page::AutoOrder, true));
    for (const auto& tab : m_emptyTabs)
        m_form->registerTab(*tab);
    m_returns = std::make_unique<RuecklieferungTab>(
        m_s, *m_session, m_services,
        RuecklieferungTab::Shop{m_shop->draft(), m_shop->shopPage().grid(), m_shop->booking()});
    m_form->registerTab(*m_returns);
    // The return tab watches the tab widget itself.
    m_returns->watch(m_form->findChild<QTabWidget*>(QStringLiteral("PageControl")));
    m_altteile = std::make_unique<AltteileTab>(m_s, *m_session, m_services, &m_shop->entry());
    // Both the Altteile and the Belege tab switch to the shop page when they ask for it.
    QObject::connect(m_altteile.get(), &AltteileTab::shopRequested, m_form.get(), [this] {
        if (auto* pages = m_form->findChild<QTabWidget*>(QStringLiteral("PageControl")))
            pages->setCurrentWidget(m_shop->page());
    });
    m_form->registerTab(*m_altteile);
    m_belege = std::make_unique<BelegeTab>(m_s, *m_session, m_services, &m_form->startUp().ini());
    QObject::connect(m_belege.get(), &BelegeTab::shopRequested, m_form.get(), [this] {
        if (auto* pages = m_form->findChild<QTabWidget*>(QStringLiteral("PageControl")))
            pages->setCurrentWidget(m_shop->page());
    });
    m_form->registerTab(*m_belege);
    // tabsRegistered runs once every tab is known to the form.
    m_form->tabsRegistered();
}

void ClientComposition::bindEnding(EndingRoutines& ending) {
    // The link goes both ways; the destructor clears the target again.
    m_ending = &ending;
    ending.setTarget(this);
}

bool ClientComposition::isTcp() const {
    // True only with a session that does not use SOAP.
    return m_session && !m_session->soap();
}

void ClientComposition::setTimeoutsTo100() {
    if (!m_session)
        return;
    // Both timeouts are set to 100; without a session nothing changes.
    m_session->client().setConnectTimeout(100);
    m_session->client().setReadTimeout(100);
}

bool ClientComposition::connectionClosing() const {
    // Counts as closing when there is no session or its client is not connected.
    return !m_session || !m_session->client().isConnected();
}

void ClientComposition::disconnect() {
    if (m_session)
        m_session->client().disconnectFromServer();
}

void ClientComposition::saveCounter(const QString& info) {
    // Without a counter file the info is dropped.
    if (m_counters)
        m_counters->save_counter(info, nullptr);
}

void ClientComposition::quit() {
    // Queued, so that an end requested before the message loop runs still ends it.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}
