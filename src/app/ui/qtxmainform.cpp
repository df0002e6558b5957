/*
 * Builds the main window's tab widget, logo and five-panel status bar, then applies what StartUp
 * found in FormCreate; the session and the tabs come from outside through attachSession and
 * registerTab. Every user switch of tab passes two gates. The event filter asks the leaving
 * TabPage (leaving) and, for a click, the target (mayEnter) before the tab bar acts.
 * pageControlChanged catches any switch the filter did not see and restores m_lastPage on refusal.
 * m_codeSwitch and m_leaveAsked keep switches made from code, and events already asked, from being
 * asked twice. Login runs through runLoginSequence and applyLogin, which reveal the tabs and
 * enable the menu; closing goes through FormCloseQuery, which may spin a local event loop around
 * the program-end dialog, and FormClose then hands the window state to Programmende.
 */
#include "qtxmainform.h"

#include "app/programmende.h"
#include "app/startup.h"
#include "app/ui/loginpage.h"
#include "app/ui/mainmenu.h"
#include "app/ui/programmendeform.h"
#include "app/ui/secondaryforms.h"
#include "app/ui/tabpage.h"
#include "app/ui/transportcolours.h"
#include "grid/stringgridmodel.h"
#include "model/scramble.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/logger.h"
#include "platform/platform.h"
#include "platform/registrystore.h"
#include "platform/singleinstance.h"
#include "session/connectionupkeep.h"
#include "session/logincheck.h"
#include "session/session.h"
#include "session/tenantresources.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// Only creates the controls; nothing from StartUp is applied until FormCreate, and no tab enters
// the tab widget until registerTab.
TQTXMainForm::TQTXMainForm(Seams seams, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent)
    , m_s(seams)
    , m_args(arguments) {
    setObjectName(QStringLiteral("QTXMainForm"));
    setWindowTitle(QStringLiteral("Shop Online"));
    setMinimumSize(800, 560);
    m_menu = std::make_unique<MainMenu>(menuBar());
    connect(m_menu->einspeiser(), &QAction::triggered, this, &TQTXMainForm::showEinspeiser);
    createPages();
    createStatusBar();
}

// Only runs FormDestroy when FormCreate got as far as creating StartUp; the memo lines are handed
// over before the memo is cleared.
TQTXMainForm::~TQTXMainForm() {
    // FormDestroy: the memo is kept beside the log for support.
    if (m_startUp) {
        Programmende::FormDestroy(m_s.log, m_s.clock, m_s.ending, m_tsConnection->memoLines());
        m_tsConnection->clearMemo();
    }
}

void TQTXMainForm::createPages() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* header = new QHBoxLayout;
    header->addStretch();
    m_logo = new QLabel(central);
    m_logo->setObjectName(QStringLiteral("Logo"));
    m_logo->setCursor(Qt::PointingHandCursor);
    // A mouse release on the logo is consumed by eventFilter and opens the tenant website through
    // LogoClick.
    m_logo->installEventFilter(this);
    header->addWidget(m_logo);
    layout->addLayout(header);

    m_pageControl = new QTabWidget(central);
    m_pageControl->setObjectName(QStringLiteral("PageControl"));
    // Created without a parent and not added to m_pageControl here; registerTab is the only place
    // that adds tabs.
    m_tsConnection = new LoginPage(m_s.log);
    m_tsConnection->setObjectName(m_tsConnection->name());
    connect(m_tsConnection, &LoginPage::loginRequested, this, &TQTXMainForm::btLoginClick);
    connect(m_tsConnection, &LoginPage::disconnectRequested, this, &TQTXMainForm::btDisConnectClick);

    layout->addWidget(m_pageControl, 1);
    setCentralWidget(central);
    // currentChanged reaches pageControlChanged, the fallback gate for any switch that bypassed
    // the event filter.
    connect(m_pageControl, &QTabWidget::currentChanged, this, &TQTXMainForm::pageControlChanged);
    // The leaving page is asked before the tab bar switches, so that a
    // refusal never shows the other page first.
    m_pageControl->tabBar()->installEventFilter(this);
    // The tab widget itself is filtered as well, because Ctrl+Tab, Ctrl+Backtab and
    // Ctrl+PageUp/PageDown switch tabs without passing through the bar.
    m_pageControl->installEventFilter(this);
}

void TQTXMainForm::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbMain"));
    bar->setSizeGripEnabled(true);
    // Five panels, index 0 to 4; index 4 holds the status texts that attachSession, applyStartUp
    // and showEvent write.
    const int widths[] = {100, 150, 50, 50, 50};
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("sbMainPanel%1").arg(i));
        panel->setMinimumWidth(widths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        // The last panel takes the status texts and the remaining width.
        bar->addWidget(panel, i == 4 ? 1 : 0);
        // The list order is the panel index that showStatusPanel takes.
        m_statusPanels << panel;
    }
}

bool TQTXMainForm::FormCreate() {
    StartUp::Seams seams{m_s.platform, m_s.log, m_s.dialogs, m_s.ending, m_s.clock};
    m_startUp = std::make_unique<StartUp>(seams, m_args);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, StartUp gets a fixed 1280x1024 area at the origin, which also
    // serves as the desktop rectangle.
    const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    const QRect desktop = screen ? screen->virtualGeometry() : workArea;
    // false means StartUp ended the program, so no settings are applied to the window.
    if (!m_startUp->run(workArea, desktop))
        return false;
    applyStartUp();
    return true;
}

void TQTXMainForm::attachSession(Session& session) {
    // Until this runs m_session is null, and login, disconnect, the close question and the
    // supplier list all return early.
    m_session = &session;
    connect(&session, &Session::statusPanelText, this, &TQTXMainForm::showStatusPanel);
    // A dropped connection clears the login flag, so PageControlChange sends the next tab switch
    // back to the login page.
    connect(&session, &Session::connectionClosed, this, [this] {
        m_loggedIn = false;
        m_tsConnection->setDisconnectEnabled(false);
        m_statusPanels[4]->setText(QStringLiteral("Keine Verbindung zum Server."));
    });
    connect(&session, &Session::waitCursor, this, &TQTXMainForm::setWaitCursor);
}

TabPage& TQTXMainForm::loginTab() {
    return *m_tsConnection;
}

void TQTXMainForm::registerTab(TabPage& tab) {
    // Taking a tab in is no change of the user's: no PageControlChanging, no PageControlChange.
    const QSignalBlocker block(m_pageControl);
    QWidget* sheet = tab.page();
    sheet->setObjectName(tab.name());
    m_pageControl->addTab(sheet, tab.caption());
    m_tabs.append(&tab);
    // With signals blocked, the currentChanged that addTab emits for the first tab is swallowed,
    // so m_lastPage stays -1 until tabsRegistered calls setActivePage.
    tab.addMenuItems(*m_menu);
    const int index = m_pageControl->indexOf(sheet);
    // Example: a tab that is not hidden but has onlyLoggedIn true stays invisible before login;
    // applyLogin later shows every tab that is not hidden.
    m_pageControl->setTabVisible(index, !tab.hidden() && (m_loggedIn || !tab.onlyLoggedIn()));
}

void TQTXMainForm::tabsRegistered() {
    // Session state after start-up: only the login page reachable, no menu.
    const QSignalBlocker block(m_pageControl);
    // setActivePage also sets m_lastPage, and the event filter needs it to be at least 0 before it
    // asks any leaving tab.
    setActivePage(m_tsConnection);
    Enable_MainMenuItems(false);
    // Runs after all tabs are registered, so their pages are already descendants of the window and
    // get the font as well.
    useArialEverywhere();
}

TabPage* TQTXMainForm::tabAt(int index) const {
    // Tab-widget indices match m_tabs indices because addTab appends just as m_tabs.append does;
    // an out-of-range index gives null.
    return index >= 0 && index < m_tabs.size() ? m_tabs.at(index) : nullptr;
}

void TQTXMainForm::setWaitCursor(bool wait) {
    // Balanced: one hourglass however often a request reports.
    if (wait == m_waitCursor)
        return;
    // Example: calls with true, true, false; the second true returns early, so the one
    // setOverrideCursor is matched by one restoreOverrideCursor.
    m_waitCursor = wait;
    if (wait)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void TQTXMainForm::showStatusPanel(int panel, const QString& text) {
    if (panel >= 0 && panel < m_statusPanels.size())
        m_statusPanels[panel]->setText(text);
}

void TQTXMainForm::applyStartUp() {
    const StartUp& s = *m_startUp;
    QGuiApplication::setApplicationDisplayName(s.onlineName());
    if (s.hideImportGtc())
        m_menu->hideImportGtc();

    // Only when StartUp holds a single-instance object; its import messages and activation
    // requests then reach this window.
    if (SingleInstance* single = s.singleInstance()) {
        connect(single, &SingleInstance::importMessageReceived, this, &TQTXMainForm::handleImportMessage);
        connect(single, &SingleInstance::activateRequested, this, &TQTXMainForm::bringToFront);
    }

    // Menu items and fonts follow when the tabs are registered (tabsRegistered).
    applyTransportColours(s.endpoints().soap);
    for (QLabel* panel : std::as_const(m_statusPanels))
        panel->clear();
    // This text stays until showEvent replaces it with the connection state.
    m_statusPanels[4]->setText(QStringLiteral("Launching .."));

    QPixmap logo;
    // A missing or undecodable LOGO resource leaves the label empty; applyLogin may set a logo
    // later.
    if (logo.loadFromData(
            TenantResources(&m_s.log, m_s.platform.resourceRoot()).data(QStringLiteral("LOGO"))))
        m_logo->setPixmap(logo);

    const StartupSettings& settings = s.settings();
    // autoOrderMode lifts the minimum size; otherwise the constructor's 800x560 stays.
    if (!settings.autoOrderMode)
        setMinimumSize(800, 560);
    else
        setMinimumSize(0, 0);
    m_tsConnection->setKundennr(settings.kundennr);
    m_tsConnection->setKaldoId(settings.kaldoId);
    // A stored password appears as "***"; runLoginSequence turns that marker back into the stored
    // password.
    m_tsConnection->setPasswort(s.hasStoredPassword() ? QStringLiteral("***") : QString());

    m_tsConnection->setServer(s.endpoints().connectUrl, s.endpoints().labelHint());
    setWindowTitle(s.caption());
}

void TQTXMainForm::applyTransportColours(bool soap) {
    // Only soap changes the colour; false leaves the login page's colour untouched.
    if (soap)
        m_tsConnection->setTransportColour(TransportColours::soap());
}

void TQTXMainForm::useArialEverywhere() {
    // Takes every descendant widget that exists at the time of the call, so widgets created later
    // keep their own font.
    const auto widgets = findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QListWidget*>(w) || qobject_cast<QListView*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QGroupBox*>(w) || qobject_cast<QTableView*>(w)) {
            QFont f = w->font();
            // Only the family changes; size and style of each widget's font stay.
            f.setFamily(QStringLiteral("Arial"));
            w->setFont(f);
        }
    }
}

void TQTXMainForm::Enable_MainMenuItems(bool doit) {
    // Import permission is the value last set by applyLogin or setImportAllowed.
    m_menu->enableItems(doit, m_importAllowed);
}

void TQTXMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Placement happens once, and only after FormCreate has created StartUp; later shows keep the
    // geometry the user left.
    if (m_placed || !m_startUp)
        return;
    m_placed = true;
    const StartupSettings& settings = m_startUp->settings();
    setGeometry(settings.geometry);
    if (settings.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    // The panel tells the truth: connected only once a login made contact.
    m_statusPanels[4]->setText(m_session && m_session->loggedIn()
                                   ? QStringLiteral("Server verbunden.")
                                   : QStringLiteral("Keine Verbindung zum Server."));
    // Keep-alive starts on the first show only, and only if a session was attached by then.
    if (m_session)
        m_session->startKeepAlive();
    // Without a window manager no activation may arrive; the first show counts.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_firstActivation)
                FormActivate();
        },
        Qt::QueuedConnection);
}

void TQTXMainForm::closeEvent(QCloseEvent* event) {
    // The user's close; an end through the ending routines skips the server.
    if (!m_session || !m_ende || m_s.ending.ending() || m_s.ending.closing()) {
        QMainWindow::closeEvent(event);
        return;
    }
    // A refusal ignores the close event, so the window stays open.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    QMainWindow::closeEvent(event);
}

bool TQTXMainForm::FormCloseQuery(bool outside) {
    // A second close while the dialog is open waits for its answer.
    if (!m_ende || m_ende->closeQueryRunning())
        return false;
    // The dialog must be a child of this window; without one, the question is answered as if from
    // outside.
    auto* dialog = findChild<TProgrammendeForm*>();
    const QWidget* page = m_pageControl->currentWidget();
    // The returns tab is recognised by the object name its sheet carries, "tsRuecklieferung".
    const bool onReturns = page && page->objectName() == u"tsRuecklieferung";
    const Programmende::Query q = m_ende->closeQueryStart(onReturns, outside || !dialog, isActiveWindow());
    // When closeQueryStart needs no answer, its canClose is the result and no dialog is shown.
    if (!q.ask)
        return q.canClose;
    if (!outside && dialog) {
        dialog->ask(q, m_session->connection().idleTime);
        // Messages keep flowing while the dialog is open: timers, the idle handler.
        QEventLoop loop;
        // Connected before the visibility check; the loop is entered only if ask() left the dialog
        // visible, and it ends only when the dialog emits hidden.
        connect(dialog, &TProgrammendeForm::hidden, &loop, &QEventLoop::quit);
        if (dialog->isVisible())
            loop.exec();
        // Its timer is stopped and the dialog hidden whether or not the loop ran, so no timer tick
        // reaches it after the answer.
        dialog->timer1().stop();
        dialog->hide();
    }
    // Both flags again carry the case in which nobody could answer.
    return m_ende->closeQueryFinish(outside || !dialog, outside || !dialog);
}

void TQTXMainForm::FormClose() {
    // The help window stores its "nicht mehr zeigen" as it closes: that is
    // a request, so it closes while the user is still logged in, not after
    // the logout, when it would log in again.
    if (auto* hilfe = findChild<QDialog*>(QStringLiteral("HilfeForm")); hilfe && hilfe->isVisible())
        hilfe->close();
    Programmende::Window w;
    // normalGeometry, so a maximized window stores its restored size, while the maximized state
    // goes in a separate field.
    w.geometry = normalGeometry();
    w.maximized = isMaximized();
    w.loginPageShown = m_pageControl->currentWidget() == m_tsConnection;
    // The email ids come from the upkeep when one is set, otherwise from the start-up settings,
    // otherwise the list is empty.
    w.emailIds = m_upkeep ? m_upkeep->emailIds() : m_startUp ? m_startUp->settings().emailIds : QStringList();
    m_ende->FormClose(w);
    // Cleared only after Programmende has taken the window state.
    m_loggedIn = false;
}

void TQTXMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Only the first activation counts; later activations pass through untouched.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_firstActivation)
        FormActivate();
}

void TQTXMainForm::FormActivate() {
    // Runs at most once: whichever comes first, changeEvent's activation or showEvent's queued
    // call, clears m_firstActivation.
    if (!m_startUp || !m_firstActivation)
        return;
    const bool firstCreate = m_firstActivation;
    m_firstActivation = false;
    // Input starts only when the login page is current and reports a login as available; only then
    // do the fields get focus and an automatic login may run.
    const bool inputStarted =
        m_pageControl->currentWidget() == m_tsConnection && m_tsConnection->loginAvailable();
    m_s.log.Log(0,
                QStringLiteral("FormActivate firstcreate=%1 input_started=%2")
                    .arg(firstCreate ? QStringLiteral("TRUE") : QStringLiteral("FALSE"),
                         inputStarted ? QStringLiteral("TRUE") : QStringLiteral("FALSE")),
                1);
    if (inputStarted) {
        m_tsConnection->focusInput();
        // An automatic login goes through btLoginClick, so the same field checks apply to it.
        if (m_startUp->autoLogin())
            btLoginClick();
    }
    m_s.log.Log(0,
                QStringLiteral("Ende FormActivate firstcreate=") +
                    (firstCreate ? QStringLiteral("TRUE") : QStringLiteral("FALSE")),
                1);
}

void TQTXMainForm::btLoginClick() {
    // Checks the three fields before any contact with the server; a failure focuses the field
    // named by focus and warns only when a message text exists.
    const LoginCheck check =
        LoginCheck::check(m_tsConnection->kundennr(), m_tsConnection->kaldoId(), m_tsConnection->passwort());
    if (!check.ok()) {
        m_tsConnection->focusField(check.focus);
        if (!check.message.isEmpty())
            m_s.dialogs.message(windowTitle(), check.message, Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        return;
    }
    runLoginSequence();
}

bool TQTXMainForm::loginAgain() {
    runLoginSequence();
    // true only if the session reports a login afterwards; with no session attached it returns
    // false.
    return m_session && m_session->loggedIn();
}

void TQTXMainForm::runLoginSequence() {
    if (!m_session)
        return;
    // Disabled for the duration of session->login and enabled again whatever the result.
    m_tsConnection->setLoginEnabled(false);
    QString password = m_tsConnection->passwort();
    const QString hash = m_startUp->settings().hash;
    // "***" without a hash stands for the password kept in the INI file.
    if (password == QStringLiteral("***") && hash.isEmpty() && m_startUp->hasStoredPassword())
        password = Scramble::readStored(m_startUp->storedPasswordScrambled());
    // The ids are trimmed; the password is passed as it stands.
    const bool ok = m_session->login(
        {m_tsConnection->kundennr().trimmed(), m_tsConnection->kaldoId().trimmed(), password, hash});
    m_tsConnection->setLoginEnabled(true);
    // The server hint shows the session's status text after a success and after a failure alike.
    m_tsConnection->setServerHint(m_session->statusText());
    if (ok)
        applyLogin();
}

void TQTXMainForm::applyLogin() {
    // Set before any tab switch below, so that PageControlChange does not bounce the user back to
    // the login page.
    m_loggedIn = true;
    // The session's permission overwrites any value given by setImportAllowed.
    m_importAllowed = m_session->importAllowed();
    m_tsConnection->setDisconnectEnabled(true);
    if (!m_session->user().DEB_NR.isEmpty())
        m_tsConnection->setKundennr(m_session->user().DEB_NR);
    // The customer's own logo wins over the tenant library's.
    QPixmap logo;
    const QByteArray picture =
        m_session->customerLogo().isEmpty() ? m_session->tenantTexts().logoKlein : m_session->customerLogo();
    // An empty or unreadable picture keeps the logo already shown.
    if (!picture.isEmpty() && logo.loadFromData(picture))
        m_logo->setPixmap(logo);
    for (TabPage* tab : std::as_const(m_tabs)) {
        // Every tab that is not hidden becomes visible now, login-only ones included; each tab
        // then gets loggedIn.
        m_pageControl->setTabVisible(m_pageControl->indexOf(tab->page()), !tab->hidden());
        tab->loggedIn();
    }
    setWindowTitle(m_session->loginCaption());
    Enable_MainMenuItems(true);
    // The first tab is where the work starts (the draft order).
    QWidget* first = m_tabs.isEmpty() ? m_tsConnection : m_tabs.first()->page();
    // setCurrentWidget on the page that is already current emits no currentChanged, so
    // PageControlChange is called directly to apply the menu and entered().
    if (m_pageControl->currentWidget() == first)
        PageControlChange(m_pageControl->currentIndex());
    else
        setActivePage(first);
    Q_EMIT loginApplied();
}

void TQTXMainForm::applyLogout() {
    // Tabs stay visible; only the flag and each tab's loggedOut change, and PageControlChange then
    // returns any switch to the login page.
    m_loggedIn = false;
    for (TabPage* tab : std::as_const(m_tabs))
        tab->loggedOut();
}

void TQTXMainForm::btDisConnectClick() {
    if (!m_session)
        return;
    m_tsConnection->setDisconnectEnabled(false);
    m_session->do_DisConnect(false, false);
    applyLogout();
    m_tsConnection->setLoginEnabled(true);
    // A switch from code: the leaving tab is not asked, so a refusing page cannot hold the user
    // after the logout.
    setActivePage(m_tsConnection);
}

void TQTXMainForm::setActivePage(QWidget* page) {
    // currentChanged arrives synchronously inside setCurrentWidget, so pageControlChanged sees
    // m_codeSwitch set only for this switch.
    m_codeSwitch = true;
    m_pageControl->setCurrentWidget(page);
    m_codeSwitch = false;
    // setCurrentWidget reports no change when the page is already current.
    m_lastPage = m_pageControl->currentIndex();
}

// A switch passes straight to PageControlChange when no tab has been recorded yet (m_lastPage -1),
// when it comes from code, or when the filter already asked for it.
void TQTXMainForm::pageControlChanged(int index) {
    // A switch the filter did not see first (none is known) is still asked.
    if (m_lastPage >= 0 && m_lastPage != index && !m_codeSwitch && !m_leaveAsked &&
        !PageControlChanging(m_lastPage)) {
        // Back to the tab that refused; its index is still the last one.
        const QSignalBlocker block(m_pageControl);
        m_pageControl->setCurrentIndex(m_lastPage);
        return;
    }
    // m_lastPage follows every accepted switch and names the tab that is asked next time.
    m_lastPage = index;
    PageControlChange(index);
}

bool TQTXMainForm::PageControlChanging(int leavingIndex) {
    m_s.log.Log(0, QStringLiteral("PageControlChanging ActivePage=") + m_pageControl->tabText(leavingIndex),
                1);
    TabPage* tab = tabAt(leavingIndex);
    // With no TabPage at that index, a default-constructed Leave gives the answer.
    const PageControlRules::Leave leave = tab ? tab->leaving() : PageControlRules::Leave();
    if (!leave.log.isEmpty())
        m_s.log.Log(0, leave.log, 1);
    // The message is shown whether or not the leave is allowed.
    if (!leave.message.isEmpty())
        m_s.dialogs.message(windowTitle(), leave.message, Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    return leave.allowed;
}

void TQTXMainForm::PageControlChange(int index) {
    m_s.log.Log(0,
                QStringLiteral("PageControlChange ActivePage=") + m_pageControl->tabText(index) +
                    QLatin1Char(' ') + m_s.log.stampNow(),
                1);
    TabPage* tab = tabAt(index);
    if (!tab)
        return;
    // Before login any tab other than the login page redirects; setActivePage then comes back here
    // for the login page through currentChanged.
    if (!m_loggedIn && tab != m_tsConnection) {
        setActivePage(m_tsConnection);
        return;
    }
    // The menu follows the page first, then entered() runs; entered may itself switch the tab
    // back, as RuecklieferungTab does.
    m_menu->applyPage(tab->menu(), m_importAllowed);
    tab->entered();
}

void TQTXMainForm::showEinspeiser() {
    // The supplier form must already be a child of this window; otherwise nothing opens.
    auto* form = findChild<TEinspeiserForm*>();
    if (!form || !m_session)
        return;
    form->setGrid(m_session->einspeiser());
    // Only the height follows the main window; the width stays the form's own.
    form->resize(form->width(), height());
    form->exec();
}

bool TQTXMainForm::switchesTab(QObject* watched, QEvent* event) const {
    QTabBar* bar = m_pageControl->tabBar();
    const int current = m_pageControl->currentIndex();
    switch (event->type()) {
    // A left press or double click counts only when it hits a tab other than the current one; a
    // click on the current tab or on empty bar area (tabAt -1) goes through unasked.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (watched != bar || e->button() != Qt::LeftButton)
            return false;
        const int target = bar->tabAt(e->position().toPoint());
        return target >= 0 && target != current;
    }
    // Any wheel or shortcut event on the bar counts as a switch, without checking where it would
    // land.
    case QEvent::Wheel:
    case QEvent::Shortcut:
        return watched == bar;
    case QEvent::KeyPress: {
        const auto* e = static_cast<QKeyEvent*>(event);
        const int key = e->key();
        if (watched == bar)
            return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down ||
                   key == Qt::Key_Home || key == Qt::Key_End;
        // On either watched object, Ctrl with Tab, Backtab, PageUp or PageDown counts as a switch.
        return (e->modifiers() & Qt::ControlModifier) && (key == Qt::Key_Tab || key == Qt::Key_Backtab ||
                                                          key == Qt::Key_PageUp || key == Qt::Key_PageDown);
    }
    default:
        return false;
    }
}

bool TQTXMainForm::eventFilter(QObject* watched, QEvent* event) {
    // The logo's mouse release is consumed here and opens the website.
    if (watched == m_logo && event->type() == QEvent::MouseButtonRelease) {
        LogoClick();
        return true;
    }
    // Asked only after tabsRegistered (m_lastPage at least 0), and only once per event while
    // m_leaveAsked is set.
    if ((watched == m_pageControl || watched == m_pageControl->tabBar()) && !m_leaveAsked &&
        m_lastPage >= 0 && switchesTab(watched, event)) {
        // A refusal swallows the event, so the tab bar never moves and the refusing page stays
        // shown.
        if (!PageControlChanging(m_lastPage)) {
            event->accept();
            return true;
        }
        // The tab a click goes to may refuse before it is shown.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            const auto* e = static_cast<QMouseEvent*>(event);
            TabPage* target = tabAt(m_pageControl->tabBar()->tabAt(e->position().toPoint()));
            // The leaving page's leaving() has already run, side effects included, by the time a
            // target refuses; the current tab stays.
            if (target && !target->mayEnter()) {
                event->accept();
                return true;
            }
        }
        // Asked once for this event; the switch it makes follows at once.
        m_leaveAsked = true;
        // Cleared by a zero-delay timer, after the event and the currentChanged it causes have
        // been handled; pageControlChanged skips asking in between.
        QTimer::singleShot(0, this, [this] { m_leaveAsked = false; });
    }
    return QMainWindow::eventFilter(watched, event);
}

void TQTXMainForm::LogoClick() {
    // The WEBSITE text of the tenant resources, trimmed; a blank value opens nothing.
    const QString site =
        TenantResources(&m_s.log, m_s.platform.resourceRoot()).text(QStringLiteral("WEBSITE")).trimmed();
    if (!site.isEmpty())
        m_s.platform.shellOpen(site, {}, QString());
}

void TQTXMainForm::handleImportMessage(int wParam, int lParam) {
    Q_UNUSED(lParam);
    const QString active = m_s.platform.registry().readString(
        RegistryStore::HKEY_CURRENT_USER, Tenant::sharedKey(), QStringLiteral("IMPORTAKTIV"));
    m_s.log.Log(0,
                QStringLiteral("ImportMessage: WParam=") + QString::number(wParam) +
                    QStringLiteral(" Importaktiv=") + active + QStringLiteral(". Es folgt write2Registry=JA"),
                1);
    // The window is brought forward before importHandOver is emitted.
    bringToFront();
    Q_EMIT importHandOver(wParam, active);
}

void TQTXMainForm::bringToFront() {
    // A minimized window is restored first, because raise and activateWindow alone would leave it
    // minimized.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}
