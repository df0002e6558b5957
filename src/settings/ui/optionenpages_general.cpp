// The tabs "Nachrichten", "Preise", "Verbindung", "Login" and "Bestellung".

#include "platform/dialogs.h"
#include "session/clientoptions.h"
#include "settings/optionseditor.h"
#include "settings/preisdatei.h"
#include "settings/ui/optionenpages.h"
#include "settings/ui/radiogroup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Builds a single three-level radio group whose item index is the stored showMessage value: 0 for
// no messages up to 2 for all.
NachrichtenPage::NachrichtenPage(OptionsEditor& editor, QWidget* parent)
    : OptionenPage(u"tsNachrichten"_s, u"Nachrichten"_s, editor, parent) {
    m_level = radio(u"rgOptionenNachrichten"_s, u"Nachrichten"_s,
                    {u"Keine Nachrichten"_s, u"Wichtige Nachrichten"_s, u"Alle Nachrichten"_s});
}

void NachrichtenPage::load(const ClientOptions& o) {
    m_level->setItemIndex(o.showMessage);
}

// A negative index from the group is stored as 0, the first item, so showMessage never goes below
// zero.
void NachrichtenPage::store(ClientOptions& o) const {
    o.showMessage = qMax(0, m_level->itemIndex());
}

// Builds the price display and price-file mode groups, then two panels that start hidden.
// setPriceFile later reveals the price-file buttons and setFilterSource reveals the product-group
// filter list.
PreisePage::PreisePage(OptionsEditor& editor, QWidget* parent)
    : OptionenPage(u"tsPreise"_s, u"Preise"_s, editor, parent) {
    m_preise = radio(u"rgOptionenPreise"_s, u"Nettopreis"_s,
                     {u"Nettopreis nie anzeigen"_s, u"Nettopreis beim Maus drüberschieben anzeigen"_s,
                      u"Nettopreis immer anzeigen"_s});
    m_preisdatei = radio(u"RgPreisdatei"_s, u"Preisdatei"_s,
                         {u"Automatisch bei Programmstart nach Downloads prüfen"_s, u"Nur manuell prüfen"_s});
    // The two buttons here only forward to m_priceFile. That pointer is set later and may be null,
    // so each click handler checks it first.
    m_priceFilePanel = new QWidget(this);
    m_priceFilePanel->setObjectName(u"pnPreisdatei"_s);
    auto* pl = new QHBoxLayout(m_priceFilePanel);
    pl->setContentsMargins(0, 0, 0, 0);
    auto* check = new QPushButton(u"Jetzt prüfen"_s, m_priceFilePanel);
    check->setObjectName(u"BtPreisdateiPruefen"_s);
    auto* folder = new QPushButton(u"Speicherort der Preisdatei zeigen"_s, m_priceFilePanel);
    folder->setObjectName(u"BtPreisdateiOrdner"_s);
    pl->addWidget(check);
    pl->addWidget(folder);
    pl->addStretch();
    place(m_priceFilePanel, true);
    // The panel stays hidden until setPriceFile passes a price file whose allowed() is true.
    m_priceFilePanel->hide();
    connect(check, &QPushButton::clicked, this, [this] {
        if (m_priceFile)
            m_priceFile->jetztPruefen();
    });
    connect(folder, &QPushButton::clicked, this, [this] {
        if (m_priceFile)
            m_priceFile->zeigeSpeicherort();
    });
    // Holds the product-group check list and its buttons. Row i of the list always stands for
    // entry i of m_filter, which saveFilter relies on.
    m_filterPanel = new QWidget(this);
    m_filterPanel->setObjectName(u"pnWarengruppen"_s);
    auto* fl = new QVBoxLayout(m_filterPanel);
    fl->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(u"Warengruppen der Preisdatei"_s, m_filterPanel);
    caption->setObjectName(u"lbWarengruppen"_s);
    m_filterList = new QListWidget(m_filterPanel);
    m_filterList->setObjectName(u"CheckListWarengruppen"_s);
    m_filterList->setMinimumHeight(200);
    auto* fetch = new QPushButton(u"Hole Filter"_s, m_filterPanel);
    fetch->setObjectName(u"btHoleFilter"_s);
    auto* all = new QPushButton(u"Alle Filter aktivieren"_s, m_filterPanel);
    all->setObjectName(u"BtFilterAlle"_s);
    auto* none = new QPushButton(u"Alle Filter wegschalten"_s, m_filterPanel);
    none->setObjectName(u"BtFilterKeine"_s);
    auto* standard = new QPushButton(u"Filter als Standard speichern"_s, m_filterPanel);
    standard->setObjectName(u"BtFilterStandard"_s);
    auto* once = new QPushButton(u"Preisdatei einmalig erzeugen"_s, m_filterPanel);
    once->setObjectName(u"BtPreisdateiEinmalig"_s);
    // Row 0 holds fetch, all and none side by side. In row 1, the standard button spans the first
    // two columns and the one-shot button takes the third.
    auto* buttons = new QGridLayout;
    buttons->addWidget(fetch, 0, 0);
    buttons->addWidget(all, 0, 1);
    buttons->addWidget(none, 0, 2);
    buttons->addWidget(standard, 1, 0, 1, 2);
    buttons->addWidget(once, 1, 2);
    fl->addWidget(caption);
    fl->addWidget(m_filterList);
    fl->addLayout(buttons);
    // All/none only change the check marks in the list. m_filter is untouched until saveFilter
    // hands both on: false saves as standard, true for a one-time run.
    connect(all, &QPushButton::clicked, this, [this] { checkAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { checkAll(false); });
    connect(standard, &QPushButton::clicked, this, [this] { saveFilter(false); });
    connect(once, &QPushButton::clicked, this, [this] { saveFilter(true); });
    place(m_filterPanel, true);
    // The panel stays hidden until setFilterSource is called with allowed set to true.
    m_filterPanel->hide();
    // The draft grid follows the price display at once.
    connect(m_preise, &RadioGroup::itemChosen, this, [this](int index) { m_editor.setShowPreis(index); });
    // The fetch button always reloads, even when shown() has already loaded the filter once.
    connect(fetch, &QPushButton::clicked, this, &PreisePage::loadFilter);
}

// Stores the link and shows or hides the filter panel. The link may be null, and then loadFilter
// does nothing until a link arrives.
void PreisePage::setFilterSource(ServerLink* link, bool allowed) {
    m_link = link;
    m_filterAllowed = allowed;
    m_filterPanel->setVisible(allowed);
}

// Loads the filter lazily on the first show while it is allowed. A failed load also sets
// m_filterLoaded, so later shows do not retry; only the fetch button or dropFilter start a new
// load.
void PreisePage::shown() {
    if (m_filterAllowed && !m_filterLoaded)
        loadFilter();
}

void PreisePage::loadFilter() {
    // Returns before marking the filter loaded, so the next shown() tries again once a link is
    // set.
    if (!m_link)
        return;
    // Set before the request so a failure also counts as loaded: the warning appears once, not on
    // every visit to the tab.
    m_filterLoaded = true;
    QString error;
    // On failure the list widget keeps its previous rows and the error text is shown in a warning
    // box.
    if (!ProductGroupFilter::load(*m_link, m_filter, &error)) {
        m_editor.dialogs().message(u"Optionen"_s, error, Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        return;
    }
    // The list is rebuilt in m_filter order, one checkable row per entry. Row and entry positions
    // line up.
    m_filterList->clear();
    for (const TFilterListe& entry : std::as_const(m_filter)) {
        auto* item = new QListWidgetItem(ProductGroupFilter::itemText(entry), m_filterList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Only rAktiv equal to "1" starts checked; any other value, empty included, starts
        // unchecked.
        item->setCheckState(entry.rAktiv == u"1" ? Qt::Checked : Qt::Unchecked);
    }
}

// The buttons are shown only for a non-null price file that reports allowed(); passing null hides
// them again.
void PreisePage::setPriceFile(Preisdatei* preisdatei) {
    m_priceFile = preisdatei;
    m_priceFilePanel->setVisible(preisdatei && preisdatei->allowed());
}

void PreisePage::checkAll(bool on) {
    for (int i = 0; i < m_filterList->count(); ++i)
        m_filterList->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Collects one bool per list row, in row order, and passes them with m_filter so they pair by
// position. Without a price file nothing is saved.
void PreisePage::saveFilter(bool oneShot) {
    if (!m_priceFile)
        return;
    QList<bool> checked;
    for (int i = 0; i < m_filterList->count(); ++i)
        checked << (m_filterList->item(i)->checkState() == Qt::Checked);
    m_priceFile->filterSpeichern(m_filter, checked, oneShot);
}

// Clearing m_filterLoaded makes the next shown() fetch the filter again if it is still allowed.
void PreisePage::dropFilter() {
    m_filter.clear();
    m_filterList->clear();
    m_filterLoaded = false;
}

// Radio indexes map directly to the stored showPreis and preisdateiModus values.
void PreisePage::load(const ClientOptions& o) {
    m_preise->setItemIndex(o.showPreis);
    m_preisdatei->setItemIndex(o.preisdateiModus);
}

void PreisePage::store(ClientOptions& o) const {
    o.showPreis = qMax(0, m_preise->itemIndex());
    o.preisdateiModus = qMax(0, m_preisdatei->itemIndex());
}

// Only the two radio groups are locked. The price-file and filter panels keep their own visibility
// and stay usable.
void PreisePage::setRestrictedEnabled(bool on) {
    m_preise->setEnabled(on);
    m_preisdatei->setEnabled(on);
}

// The second item of the ping group carries a "%d" that setup replaces with the ping interval in
// seconds.
VerbindungPage::VerbindungPage(OptionsEditor& editor, QWidget* parent)
    : OptionenPage(u"tsVerbindung"_s, u"Verbindung"_s, editor, parent) {
    m_verbindung = radio(u"rgOptionenVerbindung"_s, u"Serververbindung"_s,
                         {u"Keine Prüfung"_s, u"Serververbindung regelmäßig prüfen (%d Sek)"_s});
    m_fahrt =
        radio(u"RgFahrtpruefen"_s, u"Fahrtprüfung"_s, {u"Keine Fahrtprüfung"_s, u"Prüfung durchführen"_s});
}

// The pattern is captured from the item on the first call only, so later calls still find "%d".
// For example, pingSeconds 30 gives "(30 Sek)", and a second call with 60 gives "(60 Sek)" rather
// than keeping 30.
void VerbindungPage::setup(int pingSeconds, bool adminMode) {
    // The item as designed or translated, kept with its "%d" for the interval.
    if (m_pingPattern.isEmpty())
        m_pingPattern = m_verbindung->items().value(1);
    m_verbindung->setItemText(1, QString(m_pingPattern).replace(u"%d"_s, QString::number(pingSeconds)));
    // The trip check group is shown only in admin mode.
    m_fahrt->setVisible(adminMode);
}

void VerbindungPage::load(const ClientOptions& o) {
    // The bool ping maps to index 1 when true and 0 when false.
    m_verbindung->setItemIndex(o.ping ? 1 : 0);
    m_fahrt->setItemIndex(o.fahrtpruefen);
}

void VerbindungPage::store(ClientOptions& o) const {
    // Only index 1 turns ping on; index 0 or any negative index turns it off.
    o.ping = m_verbindung->itemIndex() == 1;
    o.fahrtpruefen = qMax(0, m_fahrt->itemIndex());
}

// Automatic login and password saving are coupled through the editor. Each group writes its choice
// to the editor and then reloads the other group from the editor options.
LoginOptionenPage::LoginOptionenPage(OptionsEditor& editor, QWidget* parent)
    : OptionenPage(u"tsLogin"_s, u"Login"_s, editor, parent) {
    m_autoLogin =
        radio(u"RgAutoLogin"_s, u"Login"_s, {u"Nicht automatisch einloggen"_s, u"Automatisch einloggen"_s});
    m_passwort = radio(u"RgPasswortspeichern"_s, u"Passwort"_s,
                       {u"Passwort wird gespeichert"_s, u"Passwort nicht speichern"_s});
    m_sprache = check(u"cbSprache"_s, u"Niederländische Version"_s);
    // A click (mouse or space) switches; setting it from the program does not.
    connect(m_sprache, &QCheckBox::clicked, this, &LoginOptionenPage::languageClicked);
    m_lieferadresse0 = radio(u"RgLieferadresse0"_s, u"Lieferadresse bei Programmstart"_s,
                             {u"zuletzt verwendete Lieferadresse"_s, u"immer Lieferadresse 0 setzen"_s});
    // After setAutoLogin, the password group is reset from the editor's passwortSpeichern.
    // Whatever that setter does to the password flag shows at once; note the password group uses
    // index 0 for saving.
    connect(m_autoLogin, &RadioGroup::itemChosen, this, [this](int index) {
        m_editor.setAutoLogin(index == 1);
        m_passwort->setItemIndex(m_editor.options().passwortSpeichern ? 0 : 1);
    });
    // The mirror image: after setPasswortSpeichern, the auto-login group is reloaded from the
    // editor's autoLogin flag.
    connect(m_passwort, &RadioGroup::itemChosen, this, [this](int index) {
        m_editor.setPasswortSpeichern(index == 0);
        m_autoLogin->setItemIndex(m_editor.options().autoLogin ? 1 : 0);
    });
}

// The password mapping is inverted: passwortSpeichern true is index 0 and false is index 1.
void LoginOptionenPage::load(const ClientOptions& o) {
    m_autoLogin->setItemIndex(o.autoLogin ? 1 : 0);
    m_passwort->setItemIndex(o.passwortSpeichern ? 0 : 1);
    m_lieferadresse0->setItemIndex(o.lieferadresse0);
}

// Reverses the mappings of load. Auto-login is on only at index 1, and the password is saved only
// at index 0.
void LoginOptionenPage::store(ClientOptions& o) const {
    o.autoLogin = m_autoLogin->itemIndex() == 1;
    o.passwortSpeichern = m_passwort->itemIndex() == 0;
    o.lieferadresse0 = qMax(0, m_lieferadresse0->itemIndex());
}

// Only the password group is locked; auto-login, language and delivery address stay editable.
void LoginOptionenPage::setRestrictedEnabled(bool on) {
    m_passwort->setEnabled(on);
}

void LoginOptionenPage::setLanguageChecked(bool on) {
    m_sprache->setChecked(on);
}

// Builds the print, e-mail and format groups, the two address fields and three check boxes. The
// e-mail group and the address field validate each other through the editor.
BestellungPage::BestellungPage(OptionsEditor& editor, QWidget* parent)
    : OptionenPage(u"tsBestellung"_s, u"Bestellung"_s, editor, parent) {
    m_drucken =
        radio(u"rgDrucken"_s, u"Auftrag drucken"_s,
              {u"Nie drucken, nie fragen"_s, u"Druckauftrag zeigen"_s, u"Automatisch immer drucken"_s});
    m_email = radio(u"rgEmailOption"_s, u"Bestellbestätigung"_s,
                    {u"Niemals Bestellbestätigung senden"_s, u"Fragen ob Email geschickt werden soll"_s,
                     u"Immer automatisch Email verschicken"_s});
    m_adresse = edit(u"EdEmailadress"_s, u"Email-Zieladresse:"_s, u"lbEmailadress"_s);
    m_debitorAdresse = edit(u"EdDebitorEmailadress"_s, u"Email bei Bestellung aus eigenem Lager:"_s,
                            u"lbDebitorEmailadress"_s);
    m_debitorAdresse->setToolTip(u"Email bei Bestellung aus eigenem Lager"_s);
    m_datei = check(u"CbDateispeichern"_s, u"Bestellung in Datei speichern"_s);
    m_brutto = check(u"CbBruttoRabatt"_s, u"zusätzlich Bruttopreis anzeigen"_s);
    m_vk = check(u"CbVK_Preis"_s, u"zusätzlich empf. VK-Preis anzeigen"_s);
    m_format = radio(u"RgBestellFormat"_s, u"Format"_s, {u"Textformat"_s, u"HTML-Format"_s});
    m_referenz = radio(u"RgBestellreferenz"_s, u"Bestellreferenz"_s,
                       {u"manuell setzen (Abfrage)"_s, u"automatisch erzeugen (keine Abfrage)"_s});
    // The choice is written into the editor's options at once, not on store. For index 1 or 2
    // focus jumps to the address field, except while load() sets the group.
    connect(m_email, &RadioGroup::itemChosen, this, [this](int index) {
        m_editor.options().emailSenden = index;
        if (index != 0 && !m_loading)
            m_adresse->setFocus();
    });
    // When confirmEmail rejects the typed address, sending is switched back to "never".
    connect(m_adresse, &QLineEdit::editingFinished, this, [this] {
        if (!m_editor.confirmEmail(m_adresse->text()))
            m_email->setItemIndex(0);
    });
}

// The order format group is visible only in admin mode.
void BestellungPage::setAdminMode(bool on) {
    m_format->setVisible(on);
}

void BestellungPage::load(const ClientOptions& o) {
    // m_loading keeps the e-mail handler from moving focus while stored values are applied. It
    // must be cleared again at the end.
    m_loading = true;
    m_drucken->setItemIndex(o.auftragDrucken);
    m_email->setItemIndex(o.emailSenden);
    m_adresse->setText(o.bestellEmail);
    m_debitorAdresse->setText(o.debitorBestellEmail);
    m_datei->setChecked(o.bestelldatei);
    m_brutto->setChecked(o.bruttoRabatt);
    m_vk->setChecked(o.vkPreis);
    m_format->setItemIndex(o.bestellFormat);
    m_referenz->setItemIndex(o.bestellreferenz);
    m_loading = false;
}

// Both addresses are stored trimmed, while negative radio indexes are stored as 0.
void BestellungPage::store(ClientOptions& o) const {
    o.auftragDrucken = qMax(0, m_drucken->itemIndex());
    o.emailSenden = qMax(0, m_email->itemIndex());
    o.bestellEmail = m_adresse->text().trimmed();
    o.debitorBestellEmail = m_debitorAdresse->text().trimmed();
    o.bestelldatei = m_datei->isChecked();
    o.bruttoRabatt = m_brutto->isChecked();
    o.vkPreis = m_vk->isChecked();
    o.bestellFormat = qMax(0, m_format->itemIndex());
    o.bestellreferenz = qMax(0, m_referenz->itemIndex());
}

// Locks only the e-mail settings, both addresses and the three check boxes. Printing, format and
// order reference stay enabled.
void BestellungPage::setRestrictedEnabled(bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_email, m_adresse, m_debitorAdresse, m_datei, m_brutto, m_vk})
        w->setEnabled(on);
}
