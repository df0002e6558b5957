// The tabs "Bestellzeiten", "Sonstiges" and "Verwaltung".

#include "platform/dialogs.h"
#include "session/clientoptions.h"
#include "settings/optionseditor.h"
#include "settings/ui/optionenpages.h"
#include "settings/ui/radiogroup.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>

using namespace Qt::StringLiterals;

BestellzeitenPage::BestellzeitenPage(OptionsEditor& editor, QWidget* parent)
    : OptionenPage(u"tsBestellzeiten"_s, u"Bestellzeiten"_s, editor, parent) {
    // Index 0 means the rules are not used and index 1 that they are; load and store map the flag
    // to these indexes.
    m_verwenden = radio(u"rgBestellzeitEntnahme"_s, u"Bestellzeiten"_s,
                        {u"nicht verwenden"_s, u"Bestellzeiten verwenden"_s});
    // The column order is fixed: 0 and 1 hold the times, 2 the address and 3 to 6 the looked-up
    // details. cellEdited and changedRules depend on these numbers.
    m_grid = new QTableWidget(0, 7, this);
    m_grid->setObjectName(u"sgBestellzeiten"_s);
    const QStringList headers{u"Bestellung\tvon Uhrzeit"_s,
                              u"Bestellung\tbis Uhrzeit"_s,
                              u"Liefer-\tadresse"_s,
                              u"Entnahme-Filiale   "_s,
                              u"Tour     "_s,
                              u"Lieferart         "_s,
                              u"spät.Bestellzeit "_s};
    QStringList shown;
    // The tab in each header becomes a line break, giving two-line headers, which is why the
    // header row is made twice as high.
    for (const QString& h : headers)
        shown << QString(h).replace(u'\t', u'\n');
    m_grid->setHorizontalHeaderLabels(shown);
    // The header row is twice the normal height.
    m_grid->horizontalHeader()->setMinimumHeight(2 * m_grid->verticalHeader()->defaultSectionSize());
    m_grid->verticalHeader()->hide();
    place(m_grid, true);
    connect(m_grid, &QTableWidget::cellChanged, this, &BestellzeitenPage::cellEdited);
}

// m_filling keeps cellEdited from reacting while the items are set, and setting the row count to
// zero drops the rows of an earlier opening.
void BestellzeitenPage::setRows(const QList<Row>& rows, const QList<Row>& addresses) {
    m_addresses = addresses;
    m_rules = rows;
    m_filling = true;
    m_grid->setRowCount(0);
    // A last empty row takes new entries.
    m_grid->setRowCount(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r) {
        const Row& row = rows.at(r);
        const QStringList cells{row.von,  row.bis,       row.adresse, row.filiale,
                                row.tour, row.lieferart, row.spaet};
        for (int c = 0; c < cells.size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    m_filling = false;
    // Headers and branch names read whole.
    m_grid->resizeColumnsToContents();
}

// This counts every row with a start time, even one whose end or address is missing, which
// changedRules would skip.
int BestellzeitenPage::ruleCount() const {
    int n = 0;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        if (m_grid->item(r, 0) && !m_grid->item(r, 0)->text().trimmed().isEmpty())
            ++n;
    }
    return n;
}

// A cell that was never filled has no item and reads as an empty string.
QString BestellzeitenPage::text(int row, int column) const {
    const QTableWidgetItem* item = m_grid->item(row, column);
    return item ? item->text().trimmed() : QString();
}

// A row lacking a start, an end or an address is skipped, and so is a row whose kind cannot be
// found.
QString BestellzeitenPage::changedRules() const {
    QStringList values;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QString von = text(r, 0), bis = text(r, 1), adresse = text(r, 2);
        if (von.isEmpty() || bis.isEmpty() || adresse.isEmpty())
            continue;
        // A rule keeps its kind while its address stays; a new one takes its address's code.
        QString kind;
        // Row r is matched by position with the rule loaded at r, so a rule whose address was
        // changed takes the new address's code.
        if (r < m_rules.size() && m_rules.at(r).adresse == adresse)
            kind = m_rules.at(r).kind;
        for (const Row& a : m_addresses) {
            if (kind.isEmpty() && a.adresse == adresse)
                kind = a.kind;
        }
        if (kind.isEmpty())
            continue;
        values << u"%1;%2;%3;%4"_s.arg(von, bis, adresse, kind);
    }
    QStringList before;
    for (const Row& r : m_rules)
        before << u"%1;%2;%3;%4"_s.arg(r.von, r.bis, r.adresse, r.kind);
    // The result equals the loaded rules only when every complete row matches its rule in text and
    // order.
    if (values == before)
        return {};
    QString out;
    // Two rules give "BESTELLZEIT_1\t07:00;10:00;2;K\tBESTELLZEIT_2\t...\t", numbered afresh from
    // 1.
    for (int n = 0; n < values.size(); ++n)
        out += u"BESTELLZEIT_%1\t%2\t"_s.arg(n + 1).arg(values.at(n));
    return out;
}

void BestellzeitenPage::cellEdited(int row, int column) {
    if (m_filling)
        return;
    QTableWidgetItem* item = m_grid->item(row, column);
    const QString text = item ? item->text().trimmed() : QString();
    if (column <= 1) {
        // A time that is empty or ends with ':' is left unchecked while it is still being typed.
        if (text.isEmpty() || text.endsWith(u':'))
            return;
        // "7:30" and "7:30:15" pass, while "25:00" or "7.30" gets a warning and the cell is
        // emptied. The blocker keeps the clearing from re-entering this method.
        if (!QTime::fromString(text, u"H:mm"_s).isValid() &&
            !QTime::fromString(text, u"H:mm:ss"_s).isValid()) {
            m_editor.dialogs().message(u"Optionen"_s,
                                       QTime::currentTime().toString(u"HH:mm:ss"_s) +
                                           u" ungültige Zeitangabe:"_s + text,
                                       Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
            const QSignalBlocker block(m_grid);
            item->setText(QString());
        }
        return;
    }
    if (column != 2)
        return;
    // An address that matches a delivery address fills columns 3 to 6 from the first match; an
    // unknown address leaves them as they are. The blocker keeps each setItem from re-entering
    // this method.
    for (const Row& a : std::as_const(m_addresses)) {
        if (a.adresse != text)
            continue;
        const QSignalBlocker block(m_grid);
        const QStringList cells{a.filiale, a.tour, a.lieferart, a.spaet};
        for (int c = 0; c < cells.size(); ++c)
            m_grid->setItem(row, 3 + c, new QTableWidgetItem(cells.at(c)));
        m_grid->resizeColumnsToContents();
        break;
    }
    // Only an address entered in the last row reaches this point and adds a new empty row, whether
    // or not the address was known.
    if (row == m_grid->rowCount() - 1)
        m_grid->setRowCount(row + 2);
}

void BestellzeitenPage::load(const ClientOptions& o) {
    m_verwenden->setItemIndex(o.bestellzeitenVerwenden ? 1 : 0);
}

void BestellzeitenPage::store(ClientOptions& o) const {
    // The rules count as used only when chosen and at least one row has a start time.
    o.bestellzeitenVerwenden = m_verwenden->itemIndex() == 1 && ruleCount() > 0;
}

SonstigesPage::SonstigesPage(OptionsEditor& editor, QWidget* parent)
    : OptionenPage(u"tsSonstiges"_s, u"Sonstiges"_s, editor, parent) {
    m_katalog =
        radio(u"rgSonstigesKatalog"_s, u"Katalog"_s, {u"COPARTS Online (Standard)"_s, u"Coparts Dolphin"_s});
    m_sysOption = edit(u"EdSysOption"_s, u"SysOption"_s, u"lbSysOption"_s);
    m_yqUrl = edit(u"EdYQURL"_s, u"YQ-URL"_s, u"lbYQURL"_s);
    auto* label = new QLabel(u"YQ Login/PW"_s, this);
    label->setObjectName(u"lbYQLogin"_s);
    auto* row = new QWidget(this);
    row->setObjectName(u"pnYQLogin"_s);
    auto* rl = new QHBoxLayout(row);
    rl->setContentsMargins(0, 0, 0, 0);
    m_yqLogin = new QLineEdit(row);
    m_yqLogin->setObjectName(u"EdYQLogin"_s);
    m_yqPasswort = new QLineEdit(row);
    m_yqPasswort->setObjectName(u"EdYQPasswort"_s);
    m_yqPasswort->setEchoMode(QLineEdit::Password);
    rl->addWidget(m_yqLogin);
    rl->addWidget(m_yqPasswort);
    auto* cell = new QWidget(this);
    auto* cl = new QVBoxLayout(cell);
    cl->setContentsMargins(0, 0, 0, 0);
    label->setParent(cell);
    row->setParent(cell);
    cl->addWidget(label);
    cl->addWidget(row);
    place(cell);
    // The YQ URL edit, its label (found by the name passed to edit), the login label and the login
    // row are switched together.
    m_yq = {m_yqUrl, findChild<QLabel*>(u"lbYQURL"_s), label, row};
    // Hidden from program start until a "SysOption" shows them.
    for (QWidget* w : std::as_const(m_yq))
        w->setVisible(false);
    // The trimmed text goes straight into the editor's options before "Ok", so applySwitches works
    // from the new value.
    connect(m_sysOption, &QLineEdit::editingFinished, this, [this] {
        m_editor.options().sysOption = m_sysOption->text().trimmed();
        applySwitches();
    });
}

void SonstigesPage::applySwitches() {
    const ClientOptions::SysSwitches s = m_editor.sysSwitches();
    // When the SysOption does not switch, the fields keep their current visibility, so they are
    // not hidden again.
    if (!s.applies)
        return;
    for (QWidget* w : std::as_const(m_yq))
        w->setVisible(s.yq);
}

void SonstigesPage::load(const ClientOptions& o) {
    m_katalog->setItemIndex(o.sonstigesKatalog);
    m_sysOption->setText(o.sysOption);
    m_yqUrl->setText(o.yqUrl);
    m_yqLogin->setText(o.yqLogin);
    m_yqPasswort->setText(o.yqPasswort);
}

void SonstigesPage::store(ClientOptions& o) const {
    // When no catalogue is chosen, the index -1 is stored as 0.
    o.sonstigesKatalog = qMax(0, m_katalog->itemIndex());
    o.sysOption = m_sysOption->text().trimmed();
    o.yqUrl = m_yqUrl->text().trimmed();
    o.yqLogin = m_yqLogin->text().trimmed();
    o.yqPasswort = m_yqPasswort->text().trimmed();
}

VerwaltungPage::VerwaltungPage(OptionsEditor& editor, QWidget* parent)
    : OptionenPage(u"tsVerwaltung"_s, u"Verwaltung"_s, editor, parent) {
    m_user = edit(u"EdMasterBenutzer"_s, u"Master-Benutzer"_s, u"lbMasterBenutzer"_s);
    m_password = edit(u"EdMasterPasswort"_s, u"Master-Passwort"_s, u"lbMasterPasswort"_s);
    m_password->setEchoMode(QLineEdit::Password);
    // A successful check enables the mode group, selects "Alle Optionen änderbar" and emits
    // restrictedChanged(true), which enables the restricted controls on every page.
    auto* checkButton = new QPushButton(u"Erlaubnis prüfen, Optionen freigeben"_s, this);
    checkButton->setObjectName(u"btMasterPruefen"_s);
    place(checkButton);
    m_mode = radio(u"RgMasterMode"_s, u"Master-Modus"_s,
                   {u"Optionen eingeschränkt änderbar"_s, u"Alle Optionen änderbar"_s});
    // The group stays disabled until a master check succeeds or load finds the master entitlement.
    m_mode->setEnabled(false);
    // The administration panel's buttons have no function.
    auto* panel = new QWidget(this);
    panel->setObjectName(u"pnAdministration"_s);
    auto* pl = new QHBoxLayout(panel);
    for (const auto& [name, text] : {std::pair{u"btOptionenLesen"_s, u"Optionen lesen"_s},
                                     std::pair{u"btOptionenSchreiben"_s, u"Optionen schreiben"_s},
                                     std::pair{u"btOptionenLoeschen"_s, u"Option(en)  löschen"_s}}) {
        auto* b = new QPushButton(text, panel);
        b->setObjectName(name);
        b->setEnabled(false);
        pl->addWidget(b);
    }
    place(panel, true);
    connect(checkButton, &QPushButton::clicked, this, &VerwaltungPage::checkClicked);
    connect(m_mode, &RadioGroup::itemChosen, this, &VerwaltungPage::modeChosen);
}

void VerwaltungPage::checkClicked() {
    // The user name is trimmed but the password is passed as typed.
    if (!m_editor.checkMaster(m_user->text().trimmed(), m_password->text()))
        return;
    m_mode->setEnabled(true);
    m_mode->setItemIndex(1);
    Q_EMIT restrictedChanged(true);
}

void VerwaltungPage::modeChosen(int index) {
    // Only the choice "eingeschränkt" acts. Answering no puts the selection back on "Alle";
    // answering yes restricts the editor at once, disables the group and emits false to disable
    // the restricted controls.
    if (index != 0)
        return;
    const Dialogs::Answer a = m_editor.dialogs().message(
        u"Optionen einschränken"_s,
        u"Wollen Sie die Änderung von Optionen einschränken?\r\nDie Einschränkung kann nicht rückgängig gemacht werden!"_s,
        Dialogs::Buttons::YesNo, Dialogs::Icon::Question);
    if (a != Dialogs::Answer::Yes) {
        m_mode->setItemIndex(1);
        return;
    }
    m_editor.restrict();
    m_mode->setEnabled(false);
    Q_EMIT restrictedChanged(false);
}

void VerwaltungPage::load(const ClientOptions&) {
    // The options are ignored here; the group mirrors the editor's master entitlement.
    m_mode->setItemIndex(m_editor.masterEntitled() ? 1 : 0);
    m_mode->setEnabled(m_editor.masterEntitled());
}

// Nothing is stored on "Ok", because restricting took effect in the editor at the moment it was
// chosen.
void VerwaltungPage::store(ClientOptions&) const {}

void VerwaltungPage::clearPassword() {
    m_password->clear();
}
