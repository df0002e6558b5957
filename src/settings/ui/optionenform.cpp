/*
 * Builds the options dialog out of twelve pages that share one OptionsEditor, and runs each
 * opening of it. showOptions is the entry point: it hands the draft columns to SpaltenPage, and
 * firstPaint starts the editor, lets every page load the editor's options and sets tab visibility.
 * It then builds the order-time rows from the session and opens the window-modal dialog. On "Ok"
 * every page stores into the editor's options and the changes are measured against the editor's
 * snapshot before accepting. Every other close goes through done, which cancels the editor, and
 * for non-SOAP sessions a single-shot timer keeps the connection alive while the window is open.
 */
#include "settings/ui/optionenform.h"

#include "platform/logger.h"
#include "session/session.h"
#include "settings/languagesetup.h"
#include "settings/optionseditor.h"
#include "settings/ui/optionenpages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The order-time rules of the login ("BESTELLZEIT_1", ...: start;end;address;kind)
// and what each delivery address fills in.
QList<BestellzeitenPage::Row> addressRows(const Session& session) {
    // One row per delivery address, with empty times. lieferart is the name of the delivery code
    // equal to LIEFERUNGSCODE, and the last match wins. filiale becomes the lbFiliale entry that
    // starts with the branch code plus a space, so "F01" matches "F01 Hauptlager" but not "F011
    // Nord". kind is the trimmed delivery code.
    QList<BestellzeitenPage::Row> out;
    const CustomerData& data = session.customerData();
    for (const TLieferadresse& a : data.LAdr) {
        QString lieferart;
        for (const TLieferung& l : data.deliveryCodes) {
            // The code is compared untrimmed here; it is trimmed only for kind.
            if (l.CODE == a.LIEFERUNGSCODE)
                lieferart = l.NAME;
        }
        QString filiale = a.TOURFILIALE;
        for (const QString& entry : data.lbFiliale) {
            if (entry.startsWith(a.TOURFILIALE + u' '))
                filiale = entry;
        }
        out.append({QString(), QString(), a.CODE, filiale, a.TOURNR, lieferart, a.SPAET_BESTELLZEIT,
                    a.LIEFERUNGSCODE.trimmed()});
    }
    return out;
}

QList<BestellzeitenPage::Row> ruleRows(const Session& session,
                                       const QList<BestellzeitenPage::Row>& addresses) {
    QList<BestellzeitenPage::Row> out;
    // Keys are read from 1 upward and reading stops at the first missing number, so with
    // BESTELLZEIT_1 and BESTELLZEIT_3 only the first is read.
    for (int n = 1;; ++n) {
        const QString key = u"BESTELLZEIT_"_s + QString::number(n);
        if (!session.options().contains(key))
            break;
        // Missing fields become empty through value(), and the times are cut to five characters,
        // so "07:30:00" becomes "07:30".
        const QStringList parts = session.options().value(key).split(u';');
        BestellzeitenPage::Row row;
        row.von = parts.value(0).trimmed().left(5);
        row.bis = parts.value(1).trimmed().left(5);
        row.adresse = parts.value(2).trimmed();
        row.kind = parts.value(3).trimmed();
        // The address details come from the matching address row, and the last match wins; a rule
        // whose address is among no delivery addresses keeps them empty.
        for (const BestellzeitenPage::Row& a : addresses) {
            if (a.adresse == row.adresse) {
                row.filiale = a.filiale;
                row.tour = a.tour;
                row.lieferart = a.lieferart;
                row.spaet = a.spaet;
            }
        }
        out.append(row);
    }
    return out;
}

} // namespace

TOptionenForm::TOptionenForm(Context context, QWidget* parent)
    : QDialog(parent)
    , m_c(context)
    , m_editor(std::make_unique<OptionsEditor>(OptionsEditor::Seams{context.log, context.dialogs},
                                               context.session, context.ini)) {
    setObjectName(u"OptionenForm"_s);
    setWindowTitle(u"Optionen"_s);
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    m_kunde = new QLabel(this);
    m_kunde->setObjectName(u"lbKundeBenutzer"_s);
    m_kunde->setProperty("tag", 99);
    layout->addWidget(m_kunde);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"PageControlOptionen"_s);
    layout->addWidget(m_pages);

    OptionsEditor& e = *m_editor;
    m_nachrichten = new NachrichtenPage(e, m_pages);
    m_preise = new PreisePage(e, m_pages);
    m_verbindung = new VerbindungPage(e, m_pages);
    m_login = new LoginOptionenPage(e, m_pages);
    m_bestellung = new BestellungPage(e, m_pages);
    m_spalten = new SpaltenPage(e, m_pages);
    m_artikel = new ArtikelPage(e, m_pages);
    m_filial = new FilialPage(e, m_pages);
    m_belege = new BelegeOptionenPage(e, m_pages);
    m_bestellzeiten = new BestellzeitenPage(e, m_pages);
    m_sonstiges = new SonstigesPage(e, m_pages);
    m_verwaltung = new VerwaltungPage(e, m_pages);
    // The order of this list is the tab order, and every loop over the pages (load, store,
    // restriction) uses it.
    m_all = {m_nachrichten, m_preise, m_verbindung, m_login,         m_bestellung, m_spalten,
             m_artikel,     m_filial, m_belege,     m_bestellzeiten, m_sonstiges,  m_verwaltung};
    for (OptionenPage* p : std::as_const(m_all))
        m_pages->addTab(p, p->caption());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(u"Ok"_s, this);
    ok->setObjectName(u"bOptionenOk"_s);
    ok->setDefault(true);
    auto* cancel = new QPushButton(u"Abbrechen"_s, this);
    cancel->setObjectName(u"bOptionenAbbrechen"_s);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    m_timer = new QTimer(this);
    m_timer->setObjectName(u"TimerAlive"_s);
    m_timer->setSingleShot(true);

    connect(ok, &QPushButton::clicked, this, &TOptionenForm::okClicked);
    connect(cancel, &QPushButton::clicked, this, &TOptionenForm::cancelClicked);
    connect(m_timer, &QTimer::timeout, this, &TOptionenForm::timerTriggered);
    connect(m_pages, &QTabWidget::currentChanged, this, &TOptionenForm::pageChanged);
    connect(m_verwaltung, &VerwaltungPage::restrictedChanged, this, &TOptionenForm::setRestricted);
    // switchLanguage may show dialogs; while it runs, the box shows the state it had before the
    // click.
    connect(m_login, &LoginOptionenPage::languageClicked, this, [this](bool checked) {
        // The box shows the outcome, not the click.
        m_login->setLanguageChecked(!checked);
        const bool on = m_c.language.switchLanguage(checked, m_c.session.link(), m_c.dialogs, windowTitle());
        m_login->setLanguageChecked(on);
    });
    resize(980, 640);
}

TOptionenForm::~TOptionenForm() = default;

void TOptionenForm::firstPaint() {
    Session& s = m_c.session;
    // begin runs before the options are read and before any page loads from them.
    m_editor->begin();
    const ClientOptions& o = m_editor->options();
    m_filial->setBranches(s.customerData().lbFiliale);
    // The ping interval is kept in milliseconds and shown in seconds: 30000 becomes 30.
    m_verbindung->setup(s.connection().pingInterval / 1000, s.adminMode());
    m_bestellung->setAdminMode(s.adminMode());
    m_preise->setFilterSource(
        &s.link(), s.options().value(u"_M_PREISDATEI_FILTER_ERLAUBT"_s).trimmed().toUpper() == u"ON");
    m_preise->setPriceFile(m_c.preisdatei);
    for (OptionenPage* p : std::as_const(m_all))
        p->load(o);
    m_login->setLanguageChecked(m_c.language.fileName() == LanguageSetup::kDutchFile);
    // Administration mode shows the branch and administration tabs regardless of the options; the
    // administration tab also accepts "ON" or "1".
    m_pages->setTabVisible(m_pages->indexOf(m_filial), o.showFilialOptions || s.adminMode());
    m_pages->setTabVisible(m_pages->indexOf(m_belege), o.belegSichtbar);
    const QString verwaltung = o.verwaltungSichtbar.trimmed().toUpper();
    m_pages->setTabVisible(m_pages->indexOf(m_verwaltung),
                           verwaltung == u"ON" || verwaltung == u"1" || s.adminMode());
    // Every tab's caption reads whole: the window is as wide as the strip.
    m_pages->tabBar()->setElideMode(Qt::ElideNone);
    // For example, a tab bar hint of 900 with the tab widget at x 9 gives 900 + 18 + 24 = 942. The
    // window is only ever widened here, never narrowed.
    const int strip = m_pages->tabBar()->sizeHint().width() + 2 * m_pages->x() + 24;
    if (width() < strip)
        resize(strip, height());
    m_kunde->setText(u"Kundennummer: %1 Benutzer: %2"_s.arg(s.link().login().KdNr, s.link().login().User));
    // The master password is cleared at each opening.
    m_verwaltung->clearPassword();
    setRestricted(m_editor->masterEntitled());
}

// The columns are handed to the page before firstPaint loads the pages.
void TOptionenForm::showOptions(const DraftColumns& columns) {
    Session& s = m_c.session;
    m_spalten->setGrid(columns.headers, columns.widths, columns.grossAllowed, columns.graduated);
    firstPaint();
    // The flags are reset at each opening; resetting m_closing lets done run again after an
    // earlier close.
    m_columnsChanged = false;
    m_closing = false;
    m_c.log.Log(
        1,
        u"OptionenFormShow ActivepageIndex=%1 DEFS=%2 kein AUTO kein DEBUG"_s.arg(m_pages->currentIndex())
            .arg(s.soap() ? u"SOAP"_s : u"TCP"_s),
        1);
    if (!s.soap()) {
        // The interval is the idle time less ten seconds, floored at zero: 60000 gives 50000, and
        // 5000 is raised to 10000 and gives 0.
        m_timer->setInterval(qMax(s.connection().idleTime, 10000) - 10000);
        m_timer->start();
    }
    // The addresses are built once; they fill the rule rows and also serve the page's lookups when
    // an address is typed.
    const QList<BestellzeitenPage::Row> addresses = addressRows(s);
    m_bestellzeiten->setRows(ruleRows(s, addresses), addresses);
    m_sonstiges->applySwitches();
    // open() shows the dialog window-modal and returns at once; the result arrives through done.
    open();
}

QStringList TOptionenForm::checkedColumns() const {
    return m_spalten->checkedHeaders();
}

// When enabled is true, the receipts tab is shown even if the options hid it; disabling does not
// hide it again.
void TOptionenForm::setRestricted(bool enabled) {
    for (OptionenPage* p : std::as_const(m_all))
        p->setRestrictedEnabled(enabled);
    if (enabled)
        m_pages->setTabVisible(m_pages->indexOf(m_belege), true);
}

void TOptionenForm::pageChanged(int index) {
    // Every tab switch tells the page it is shown, which lets a page load its data only when it is
    // first needed.
    if (auto* page = qobject_cast<OptionenPage*>(m_pages->widget(index)))
        page->shown();
}

void TOptionenForm::okClicked() {
    ClientOptions& o = m_editor->options();
    for (OptionenPage* p : std::as_const(m_all))
        p->store(o);
    // The columns count as changed when the column page says so or when any of the four display
    // options differs from the editor's snapshot.
    m_columnsChanged = m_spalten->changed() || o.gridFontSize != m_editor->snapshot().gridFontSize ||
                       o.spaltenModus != m_editor->snapshot().spaltenModus ||
                       o.showPreis != m_editor->snapshot().showPreis ||
                       o.artikelReferenz != m_editor->snapshot().artikelReferenz;
    // An empty rules string means the grid left the rules as they were.
    m_rulesChanged = !m_bestellzeiten->changedRules().isEmpty();
    m_editor->accept(m_bestellzeiten->changedRules());
    m_verwaltung->clearPassword();
    Q_EMIT stored();
    // accept ends in done with Accepted, so the editor is not cancelled.
    accept();
}

void TOptionenForm::cancelClicked() {
    reject();
}

void TOptionenForm::done(int result) {
    // A second call within one opening is ignored, so the cleanup and QDialog::done run once.
    if (m_closing)
        return;
    m_closing = true;
    m_timer->stop();
    m_preise->dropFilter();
    // Closing by the window's own button or Escape counts as "Abbrechen".
    if (result != QDialog::Accepted)
        m_editor->cancel();
    QDialog::done(result);
}

void TOptionenForm::timerTriggered() {
    // Request_logged and lastactive are always logged as FALSE and 0.
    m_c.log.Log(1,
                u"OptionsForm Timer triggered %1 Interval=%2 Request_logged=%3 lastactive=%4"_s
                    .arg(QTime::currentTime().toString(u"hh:mm:ss"_s))
                    .arg(m_timer->interval())
                    .arg(u"FALSE"_s)
                    .arg(0),
                1);
    QString error;
    // A failed keep-alive does not restart the timer, so no further keep-alive is sent while this
    // opening lasts; a successful one re-arms it with the same interval.
    if (!m_editor->keepAlive(&error)) {
        m_c.log.Log(0, u"OptionsForm Timer jetzt disabled. "_s + error, 1);
        return;
    }
    m_timer->start();
}
