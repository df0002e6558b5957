/*
 * Drives the options window of the real main window through ClientRig against a running qtx-server
 * process, and checks what each control changes in the live session, in the INI file next to the
 * client and in the server's BENUTZER_OPTION table. Each test builds its own ClientRig and calls
 * open to log in as customer 10000 and show the window. It may then unlock the restricted
 * controls, change groups, lists and edits found by object name, press Ok or Abbrechen, and
 * compare the stored values. Server options needed at login are set before open and cleared right
 * after, so only that login sees them.
 */
#include "app/ui/mainmenu.h"
#include "app/ui/shoptab.h"
#include "clientrig.h"
#include "grid/stringgrid.h"
#include "model/uitexts.h"
#include "order/draftorder.h"
#include "order/ui/draftgridview.h"
#include "session/lokalini.h"
#include "settings/optionseditor.h"
#include "settings/ui/formtranslator.h"
#include "settings/ui/optionenform.h"
#include "settings/ui/optionenpages.h"
#include "settings/ui/radiogroup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The options window of the real main window against qtx-server: the
// snapshot and "Abbrechen", the live rules, both stores after "Ok" and after
// a restart, the master options, the keep-alive, and the language file.
class TestOptionen : public QObject {
    Q_OBJECT
private:
    // One server process for the whole run, started once in initTestCase and shared by every
    // test's ClientRig, so rows one test writes on the server stay there for later tests unless
    // removed.
    SoapServerProcess m_server;

    // Shared data function: each test that uses it runs twice, with soap false for TCP and true
    // for SOAP, and the row names label the two runs in the output.
    static void transports() {
        QTest::addColumn<bool>("soap");
        QTest::newRow("TCP") << false;
        QTest::newRow("SOAP") << true;
    }

    // Starts the client, logs in as customer 10000 and shows the main window, then triggers the
    // options action; it returns true only if the options window ends up visible. A failed start
    // or login writes the shown message boxes and the last ten log lines, so the reason appears in
    // the test output.
    static bool open(ClientRig& s, const QString& user = u"DEMO"_s, const QString& password = u"demo"_s) {
        if (!s.start() || !s.login(u"10000"_s, user, password)) {
            qWarning("login failed: %s", qPrintable(s.boxes() + s.lastLog(10)));
            return false;
        }
        if (!s.showWindow())
            return false;
        // Drops the dialogs recorded during login, so later checks of dialogs.shown see only what
        // the options window raised.
        s.dialogs.shown.clear();
        s.child<QAction>(u"miVKKLOptionen"_s)->trigger();
        return s.client->optionen()->isVisible();
    }

    // The master check unlocks the restricted controls.
    static void unlock(ClientRig& s) {
        // CHEF with password chef passes the master check on this server (see masterOptions). The
        // window must already be open, and the dialog the check shows is cleared so callers start
        // with an empty list.
        control<QLineEdit>(s, u"EdMasterBenutzer"_s)->setText(u"CHEF"_s);
        control<QLineEdit>(s, u"EdMasterPasswort"_s)->setText(u"chef"_s);
        control<QPushButton>(s, u"btMasterPruefen"_s)->click();
        s.dialogs.shown.clear();
    }

    // Finds a named child of the options window; findChild yields null when no child of that type
    // and name exists.
    template <typename T> static T* control(ClientRig& s, const QString& name) {
        return s.client->optionen()->findChild<T*>(name);
    }
    static void choose(ClientRig& s, const QString& group, int item) {
        // Clicks the button at position item among the group's radio buttons, as a user would, so
        // the group's handlers and live rules run. A failing QVERIFY2 here returns only from this
        // helper, not from the calling test.
        auto* g = control<RadioGroup>(s, group);
        QVERIFY2(g, qPrintable(group));
        g->findChildren<QRadioButton*>().at(item)->click();
    }
    static int chosen(ClientRig& s, const QString& group) {
        // Reads the selected index of the named group; the tests compare it with the positions
        // that choose clicks.
        return control<RadioGroup>(s, group)->itemIndex();
    }
    static void ok(ClientRig& s) { control<QPushButton>(s, u"bOptionenOk"_s)->click(); }
    static QString ini(ClientRig& s, const QString& section, const QString& key) {
        // Reads the key straight from the INI file on disk, so it shows what was written, not the
        // session's settings in memory.
        return LokalIni(s.beside(u".ini"_s)).read(section, key);
    }
    QString serverOption(const QString& user, const QString& key) const {
        // Queries the server database directly for one login's option of customer 10000; the login
        // '*' selects the customer-wide master rows. The two values are bound in order to the two
        // question marks.
        return ClientRig::serverSql(m_server,
                                    u"SELECT BESE_VALUE FROM BENUTZER_OPTION WHERE KDNR = '10000' AND "
                                    "BENU_LOGIN = ? AND BESE_KEY = ?"_s,
                                    {user, key});
    }

private Q_SLOTS:
    // The server must be up before any test runs; its error text explains a failed start.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    // Txt holds the UI texts for the whole process; resetting makes each test start from the
    // German texts, so a language loaded by one test does not leak into the next.
    void init() { Txt::resetAll(); }
    void cleanup() {
        Txt::resetAll();
        // Removes the master options stored for all users under '*', which masterOptions writes
        // and which would otherwise change what later logins see.
        ClientRig::serverSql(m_server, u"DELETE FROM BENUTZER_OPTION WHERE BENU_LOGIN = '*'"_s);
    }

    // "Abbrechen" after a change of the price display: the draft grid
    // followed at once, and goes back with the settings.
    void cancelRestoresPriceDisplay_data() { transports(); }
    void cancelRestoresPriceDisplay() {
        QFETCH(bool, soap);
        ClientRig s(m_server, soap);
        QVERIFY(open(s));
        // The price display group is one of the restricted controls and is enabled only after the
        // master check.
        unlock(s);
        DraftOrder& draft = s.client->shop()->draft();
        // Starting point for DEMO: the draft and the group both stand at 2.
        QCOMPARE(draft.settings().priceDisplay, 2);
        QCOMPARE(chosen(s, u"rgOptionenPreise"_s), 2);
        choose(s, u"rgOptionenPreise"_s, 0);
        // Choosing item 0 reaches the draft settings and the session at once, before any Ok.
        QCOMPARE(draft.settings().priceDisplay, 0);
        QCOMPARE(s.form->session()->settings().showPreis, 0);
        // Abbrechen restores the snapshot taken when the window opened, so both values return to
        // 2.
        control<QPushButton>(s, u"bOptionenAbbrechen"_s)->click();
        QVERIFY(!s.client->optionen()->isVisible());
        QCOMPARE(draft.settings().priceDisplay, 2);
        QCOMPARE(s.form->session()->settings().showPreis, 2);
        // Nothing was stored.
        QCOMPARE(ini(s, u"OPTIONS"_s, u"SHOWPREIS"_s), QString());
    }

    // Closing the window by Escape counts as "Abbrechen" too.
    void escapeCancels() {
        ClientRig s(m_server, false);
        QVERIFY(open(s));
        unlock(s);
        choose(s, u"rgOptionenPreise"_s, 1);
        QCOMPARE(s.client->shop()->draft().settings().priceDisplay, 1);
        // Escape on the window takes the same cancel path, so the draft goes from 1 back to the
        // snapshot value 2.
        QTest::keyClick(s.client->optionen(), Qt::Key_Escape);
        QVERIFY(!s.client->optionen()->isVisible());
        QCOMPARE(s.client->shop()->draft().settings().priceDisplay, 2);
    }

    void loginRules() {
        ClientRig s(m_server, false);
        QVERIFY(open(s));
        unlock(s);
        // Choosing item 1 of the password group alone leaves auto-login at item 0.
        choose(s, u"RgPasswortspeichern"_s, 1);
        QCOMPARE(chosen(s, u"RgAutoLogin"_s), 0);
        // "Automatisch einloggen" needs the password kept.
        choose(s, u"RgAutoLogin"_s, 1);
        // Choosing auto-login moves the password group to item 0. Ok then stores both as ON, so
        // item 1 means ON in RgAutoLogin but item 0 means ON in RgPasswortspeichern.
        QCOMPARE(chosen(s, u"RgPasswortspeichern"_s), 0);
        ok(s);
        QCOMPARE(ini(s, u"OPTIONS"_s, u"AUTOLOGIN"_s), u"ON"_s);
        QCOMPARE(ini(s, u"OPTIONS"_s, u"LOGIN_PASSWORT_SPEICHERN"_s), u"ON"_s);
    }

    // Two rows: the entry 'keine' stores an empty value and so clears the preset F02, while the
    // entry starting with F07 stores F07.
    void alternativeBranch_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("stored");
        QTest::newRow("keine") << u"keine"_s << QString();
        QTest::newRow("F07") << u"F07"_s << u"F07"_s;
    }
    void alternativeBranch() {
        QFETCH(QString, entry);
        QFETCH(QString, stored);
        ClientRig s(m_server, false);
        // Presets the INI to F02, which the group must open on.
        s.writeIni(u"OPTIONS"_s, u"ALTERNATIVFILIALE"_s, u"F02"_s);
        // SHOW_FILIAL_OPTIONS is read at login, so it is cleared right after open and no later
        // login sees the branch tab.
        QVERIFY(ClientRig::setOption(m_server, u"SHOW_FILIAL_OPTIONS"_s, u"ON"_s));
        QVERIFY(open(s));
        ClientRig::clearOption(m_server, u"SHOW_FILIAL_OPTIONS"_s);
        auto* pages = control<QTabWidget>(s, u"PageControlOptionen"_s);
        QVERIFY(pages->isTabVisible(pages->indexOf(control<QWidget>(s, u"tsFilialOptionen"_s))));
        auto* group = control<RadioGroup>(s, u"rgOptionenAlternativfiliale"_s);
        const QStringList items = group->items();
        // Guards the indexing below against a short list; the joined items become the failure
        // message.
        QVERIFY2(items.size() > 7, qPrintable(items.join(u'|')));
        QVERIFY2(items.at(group->itemIndex()).startsWith(u"F02"_s), qPrintable(items.join(u'|')));
        // Finds the item whose text begins with the entry; if several match, the last one wins,
        // and -1 remains when none does.
        int index = -1;
        for (int i = 0; i < items.size(); ++i) {
            if (items.at(i).startsWith(entry))
                index = i;
        }
        QVERIFY(index >= 0);
        choose(s, u"rgOptionenAlternativfiliale"_s, index);
        ok(s);
        // Ok has to carry the choice to all three places: session settings, INI and the draft's
        // settings.
        QCOMPARE(s.form->session()->settings().alternativFiliale, stored);
        QCOMPARE(ini(s, u"OPTIONS"_s, u"ALTERNATIVFILIALE"_s), stored);
        QCOMPARE(s.client->shop()->draft().settings().alternativeBranch, stored);
    }

    // stored is the INI value before login, selected the index the group must open on, chosen the
    // index then clicked and saved the size written and applied. Items 0 and 2 write 8 and 18. An
    // untouched item 1 keeps a stored 14, but clicking item 1 coming from item 0 writes 12. A
    // stored 10 opens on item 0.
    void fontSize_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("saved");
        QTest::newRow("14 stays the medium size") << u"14"_s << 1 << 1 << 14;
        QTest::newRow("10 is small, medium is 12") << u"10"_s << 0 << 1 << 12;
        QTest::newRow("large") << u"14"_s << 1 << 2 << 18;
        QTest::newRow("small") << u"12"_s << 1 << 0 << 8;
    }
    void fontSize() {
        QFETCH(QString, stored);
        QFETCH(int, selected);
        QFETCH(int, chosen);
        QFETCH(int, saved);
        ClientRig s(m_server, false);
        s.writeIni(u"OPTIONS"_s, u"GRID_SCHRIFT_SIZE"_s, stored);
        QVERIFY(open(s));
        QCOMPARE(chosen == chosen ? TestOptionen::chosen(s, u"RgFontsize"_s) : -1, selected);
        // Clicks only when the index differs, so the first row presses Ok on an untouched group
        // and its stored 14 survives.
        if (chosen != selected)
            choose(s, u"RgFontsize"_s, chosen);
        ok(s);
        QCOMPARE(ini(s, u"OPTIONS"_s, u"GRID_SCHRIFT_SIZE"_s), QString::number(saved));
        // The shop grid takes the new size at once after Ok.
        QCOMPARE(s.client->shop()->shopPage().grid().font().pointSize(), saved);
    }

    // The user's own column choice: unchecked columns go, the note column
    // takes the focus when it is chosen, and the widths are kept in the INI.
    void columnChoice() {
        ClientRig s(m_server, false);
        QVERIFY(open(s));
        // Item 1 of RgAusblenden switches to the user's own column list; the list is enabled only
        // in that mode.
        choose(s, u"RgAusblenden"_s, 1);
        auto* list = control<QListWidget>(s, u"CB_Spalten"_s);
        QVERIFY(list->isEnabled());
        // Returns the list item with exactly this caption, or null, so a missing caption fails the
        // QVERIFY below.
        const auto item = [list](const QString& text) {
            const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
            return found.isEmpty() ? nullptr : found.first();
        };
        QVERIFY(item(u"Spalte \"Karton-Stück\""_s));
        item(u"Spalte \"Karton-Stück\""_s)->setCheckState(Qt::Unchecked);
        // Checking the note column enables the group for the note input.
        item(u"Spalte \"Ihre Bemerkung / Notiz\""_s)->setCheckState(Qt::Checked);
        QVERIFY(control<RadioGroup>(s, u"RgNotizEingabe"_s)->isEnabled());
        ok(s);
        const StringGrid& grid = s.client->shop()->draft().visibleGrid();
        // Columns are found by header text; the unchecked one keeps its index with width 0, and
        // that index forms its INI key Col<n>.
        const int karton = grid.column(u"Karton"_s);
        QCOMPARE(grid.columnWidth(karton), 0);
        QVERIFY(grid.columnWidth(grid.column(u"Bezeichnung"_s)) != 0);
        QCOMPARE(ini(s, u"Spaltenbreite"_s, u"Col"_s + QString::number(karton)), u"0"_s);
        // MODE 1 records the own column mode; the checked note column also stores ARTIKELREFERENZ
        // as ON and sets the draft's artikelReferenz flag.
        QCOMPARE(ini(s, u"SpaltenAnzeige"_s, u"MODE"_s), u"1"_s);
        QCOMPARE(ini(s, u"OPTIONS"_s, u"ARTIKELREFERENZ"_s), u"ON"_s);
        QVERIFY(s.client->shop()->draft().settings().artikelReferenz);

        // Back to the important columns: the note item goes, and with it the focus rule.
        s.child<QAction>(u"miVKKLOptionen"_s)->trigger();
        // The window opens again with the list as saved, Karton-Stück still unchecked; the lambda
        // still points at the same list widget.
        QVERIFY(!item(u"Spalte \"Karton-Stück\""_s)->checkState());
        // Going back to item 0 unchecks the note column and disables the note input group, so
        // after Ok the reference is stored as OFF.
        choose(s, u"RgAusblenden"_s, 0);
        QCOMPARE(item(u"Spalte \"Ihre Bemerkung / Notiz\""_s)->checkState(), Qt::Unchecked);
        QVERIFY(!control<RadioGroup>(s, u"RgNotizEingabe"_s)->isEnabled());
        ok(s);
        QCOMPARE(ini(s, u"OPTIONS"_s, u"ARTIKELREFERENZ"_s), u"OFF"_s);
    }

    // The column choice holds at the next start: the INI's hidden columns
    // stay hidden, the options list shows them unticked.
    void columnsAfterRestart() {
        ClientRig a(m_server, false);
        QVERIFY(open(a));
        choose(a, u"RgAusblenden"_s, 1);
        auto* list = control<QListWidget>(a, u"CB_Spalten"_s);
        // Unchecks two columns by caption; a caption that is not found fails with its text.
        for (const QString& text : {u"Spalte \"Karton-Stück\""_s, u"Spalte \"Packungseinheit\""_s}) {
            const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
            QVERIFY2(!found.isEmpty(), qPrintable(text));
            found.first()->setCheckState(Qt::Unchecked);
        }
        ok(a);

        // The second rig stands for the next start: its own INI is replaced by a copy of the first
        // one's, so only what Ok wrote to disk carries over.
        ClientRig b(m_server, false);
        QFile::remove(b.beside(u".ini"_s));
        QVERIFY(QFile::copy(a.beside(u".ini"_s), b.beside(u".ini"_s)));
        QVERIFY(open(b));
        const DraftGridView& view = b.client->shop()->shopPage().grid();
        // The grid headers differ from the list captions: Karton stands for Karton-Stück and
        // Einheit for Packungseinheit.
        for (const QString& header : {u"Karton"_s, u"Einheit"_s})
            QVERIFY2(view.isColumnHidden(view.grid().column(header)), qPrintable(header));
        QVERIFY(!view.isColumnHidden(view.grid().column(u"Bezeichnung"_s)));
        QCOMPARE(chosen(b, u"RgAusblenden"_s), 1);
        const QList<QListWidgetItem*> karton =
            control<QListWidget>(b, u"CB_Spalten"_s)
                ->findItems(u"Spalte \"Karton-Stück\""_s, Qt::MatchExactly);
        QCOMPARE(karton.value(0)->checkState(), Qt::Unchecked);
        // Abbrechen closes the window without writing, which leaves the copied INI as it was.
        control<QPushButton>(b, u"bOptionenAbbrechen"_s)->click();
    }

    // The grid starts at the default font size 12; with "Spaltenbreite
    // automatisch anpassen" (on by default) every shown header reads whole,
    // at the first start and after "Groß", and "JA" in "Bestellen" too.
    void headersWhole_data() {
        // fontItem -1 leaves the group untouched, so the first row checks the default size 12;
        // items 2 and 0 give 18 and 8.
        QTest::addColumn<int>("fontItem");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("first start") << -1 << 12;
        QTest::newRow("large") << 2 << 18;
        QTest::newRow("small") << 0 << 8;
    }
    void headersWhole() {
        QFETCH(int, fontItem);
        QFETCH(int, pointSize);
        ClientRig s(m_server, false);
        QVERIFY(open(s));
        if (fontItem >= 0)
            choose(s, u"RgFontsize"_s, fontItem);
        ok(s);
        const DraftGridView& view = s.client->shop()->shopPage().grid();
        QCOMPARE(view.font().pointSize(), pointSize);
        QStringList cut;
        for (int c = 0; c < view.grid().columnCount(); ++c) {
            if (view.isColumnHidden(c))
                continue;
            // A shown column narrower than its header's size hint would cut the caption; each such
            // column is collected with header, width and hint for the failure message.
            if (view.columnWidth(c) < view.horizontalHeader()->sectionSizeHint(c))
                cut << u"%1 %2 < %3"_s.arg(view.grid().header(c))
                           .arg(view.columnWidth(c))
                           .arg(view.horizontalHeader()->sectionSizeHint(c));
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u", "_s)));
        // A row is tall enough for its text.
        QVERIFY(view.verticalHeader()->defaultSectionSize() >= QFontMetrics(view.font()).height());
        // The Bestellen column must be strictly wider than JA in bold, which is wider than the
        // regular text.
        QFont bold = view.font();
        bold.setBold(true);
        QVERIFY(view.columnWidth(view.grid().column(u"Bestellen"_s)) >
                QFontMetrics(bold).horizontalAdvance(u"JA"_s));
    }

    // The product groups of the price file, loaded once when "Preise" shows.
    void productGroupFilter_data() {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("allowed") << true;
        QTest::newRow("not allowed") << false;
    }
    void productGroupFilter() {
        QFETCH(bool, allowed);
        ClientRig s(m_server, false);
        // The permission is read at login and cleared right after open; the row that is not
        // allowed never sets it.
        if (allowed)
            QVERIFY(ClientRig::setOption(m_server, u"_M_PREISDATEI_FILTER_ERLAUBT"_s, u"ON"_s));
        QVERIFY(open(s));
        ClientRig::clearOption(m_server, u"_M_PREISDATEI_FILTER_ERLAUBT"_s);
        auto* pages = control<QTabWidget>(s, u"PageControlOptionen"_s);
        // Showing the Preise tab is what loads the product groups.
        pages->setCurrentWidget(control<QWidget>(s, u"tsPreise"_s));
        auto* list = control<QListWidget>(s, u"CheckListWarengruppen"_s);
        QCOMPARE(control<QWidget>(s, u"pnWarengruppen"_s)->isVisible(), allowed);
        // The expected count comes from the server table: with permission there is one list item
        // and one filter entry per WARENGRUPPE row, without it none.
        const int groups = ClientRig::serverSql(m_server, u"SELECT COUNT(*) FROM WARENGRUPPE"_s).toInt();
        QVERIFY(groups > 0);
        QCOMPARE(list->count(), allowed ? groups : 0);
        QCOMPARE(s.client->optionen()->preise().filterList().size(), allowed ? groups : 0);
        // Once: showing the tab again keeps what the user checked.
        if (allowed) {
            // Flips the first item whatever its state, then leaves the tab and shows it again; an
            // unchanged state shows the list was not loaded again.
            list->item(0)->setCheckState(list->item(0)->checkState() == Qt::Checked ? Qt::Unchecked
                                                                                    : Qt::Checked);
            const Qt::CheckState state = list->item(0)->checkState();
            pages->setCurrentIndex(0);
            pages->setCurrentWidget(control<QWidget>(s, u"tsPreise"_s));
            QCOMPARE(list->item(0)->checkState(), state);
        }
        control<QPushButton>(s, u"bOptionenAbbrechen"_s)->click();
        // Abbrechen empties the loaded filter list again.
        QVERIFY(s.client->optionen()->preise().filterList().isEmpty());
    }

    // The order times of the login: one row per rule and an empty one; a bad
    // time is refused, an address number fills in what that address has.
    void orderTimes() {
        ClientRig s(m_server, false);
        // One rule in the server's semicolon-separated form, from time, to time, address and a
        // fourth field; it is read at login together with BESTELLZEITEN_VERWENDEN.
        QVERIFY(ClientRig::setOption(m_server, u"BESTELLZEIT_1"_s, u"07:00;11:30;1;20"_s));
        QVERIFY(ClientRig::setOption(m_server, u"BESTELLZEITEN_VERWENDEN"_s, u"ON"_s));
        QVERIFY(open(s));
        ClientRig::clearOption(m_server, u"BESTELLZEIT_1"_s);
        ClientRig::clearOption(m_server, u"BESTELLZEITEN_VERWENDEN"_s);
        // With order times in use the group opens on item 1.
        QCOMPARE(chosen(s, u"rgBestellzeitEntnahme"_s), 1);
        auto* grid = control<QTableWidget>(s, u"sgBestellzeiten"_s);
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(0, 0)->text(), u"07:00"_s);
        QCOMPARE(grid->item(0, 1)->text(), u"11:30"_s);
        QCOMPARE(grid->item(0, 2)->text(), u"1"_s);
        // Column 4 is filled from address 1 and is not part of the rule text.
        QVERIFY2(grid->item(0, 4) && !grid->item(0, 4)->text().isEmpty(), "the tour of address 1");
        // Headers and branch names read whole.
        for (int c = 0; c < grid->columnCount(); ++c) {
            // Every column is at least as wide as its header's hint and as every cell's hint.
            QVERIFY2(grid->columnWidth(c) >= grid->horizontalHeader()->sectionSizeHint(c),
                     qPrintable(QString::number(c)));
            for (int r = 0; r < grid->rowCount(); ++r)
                QVERIFY2(grid->columnWidth(c) >= grid->sizeHintForIndex(grid->model()->index(r, c)).width(),
                         qPrintable(QString::number(c)));
        }

        // An unfinished time such as '12:' raises no dialog; '25:99' raises exactly one and
        // empties the cell.
        grid->setItem(1, 0, new QTableWidgetItem(u"12:"_s));
        QVERIFY(s.dialogs.shown.isEmpty());
        grid->item(1, 0)->setText(u"25:99"_s);
        QCOMPARE(s.dialogs.shown.size(), 1);
        QVERIFY(s.dialogs.shown.last().text.endsWith(u" ungültige Zeitangabe:25:99"_s));
        QCOMPARE(grid->item(1, 0)->text(), QString());
        // Entering address 2 in column 2 fills column 6 with 17:30 from that address, and the grid
        // adds a new empty row, growing to 3.
        grid->setItem(1, 2, new QTableWidgetItem(u"2"_s));
        QCOMPARE(grid->item(1, 6)->text(), u"17:30"_s);
        QCOMPARE(grid->rowCount(), 3);
        // The new rule is stored with the user's options, the old one kept;
        // the new rule's kind is its address's code (2: parcel service).
        grid->item(1, 0)->setText(u"12:00"_s);
        // With 12:00 to 16:00 for address 2, Ok stores the text '12:00;16:00;2;98'.
        grid->setItem(1, 1, new QTableWidgetItem(u"16:00"_s));
        ok(s);
        QCOMPARE(serverOption(u"DEMO"_s, u"BESTELLZEITEN_VERWENDEN"_s), u"ON"_s);
        // The old rule keeps its key and text, and the new one takes the next number,
        // BESTELLZEIT_2.
        QCOMPARE(serverOption(u"DEMO"_s, u"BESTELLZEIT_1"_s), u"07:00;11:30;1;20"_s);
        QCOMPARE(serverOption(u"DEMO"_s, u"BESTELLZEIT_2"_s), u"12:00;16:00;2;98"_s);
        // Shown again, the grid holds both.
        s.child<QAction>(u"miVKKLOptionen"_s)->trigger();
        // Shown again, the window reads the stored rules back: two rules and the empty row.
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->item(1, 0)->text(), u"12:00"_s);
        control<QPushButton>(s, u"bOptionenAbbrechen"_s)->click();
        // Clears the three keys, since the server is shared with later tests.
        for (const QString& key : {u"BESTELLZEITEN_VERWENDEN"_s, u"BESTELLZEIT_1"_s, u"BESTELLZEIT_2"_s})
            ClientRig::clearOption(m_server, key);
    }

    // The YQ fields show only for the first text; dropping the leading $ or the YQ hides them.
    void sysOption_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");
        QTest::newRow("with $") << u"$*YQ**B*"_s << true;
        QTest::newRow("without $") << u"*YQ**B*"_s << false;
        QTest::newRow("$ without YQ") << u"$*B*"_s << false;
    }
    void sysOption() {
        QFETCH(QString, text);
        QFETCH(bool, shown);
        ClientRig s(m_server, false);
        QVERIFY(ClientRig::setOption(m_server, u"_M_SYSOPTION"_s, text));
        QVERIFY(open(s));
        ClientRig::clearOption(m_server, u"_M_SYSOPTION"_s);
        auto* pages = control<QTabWidget>(s, u"PageControlOptionen"_s);
        pages->setCurrentWidget(control<QWidget>(s, u"tsSonstiges"_s));
        // The edit shows the stored text exactly as set.
        QCOMPARE(control<QLineEdit>(s, u"EdSysOption"_s)->text(), text);
        QCOMPARE(control<QLineEdit>(s, u"EdYQURL"_s)->isVisible(), shown);
        QCOMPARE(control<QLineEdit>(s, u"EdYQLogin"_s)->isVisible(), shown);
    }

    // An order confirmation needs a usable address.
    void confirmationAddress() {
        ClientRig s(m_server, false);
        QVERIFY(open(s));
        unlock(s);
        auto* pages = control<QTabWidget>(s, u"PageControlOptionen"_s);
        pages->setCurrentWidget(control<QWidget>(s, u"tsBestellung"_s));
        // Item 1 asks for the confirmation by e-mail; the address typed below has no @.
        choose(s, u"rgEmailOption"_s, 1);
        auto* edit = control<QLineEdit>(s, u"EdEmailadress"_s);
        edit->setText(u"einkauf-at-werkstatt"_s);
        // Emitting editingFinished runs the check without a change of focus.
        Q_EMIT edit->editingFinished();
        QCOMPARE(s.dialogs.shown.size(), 1);
        QCOMPARE(s.dialogs.shown.last().text, u"Ungültige Email-Adresse."_s);
        // The refused address sets the option back to item 0 but stays in the editor's options as
        // typed.
        QCOMPARE(chosen(s, u"rgEmailOption"_s), 0);
        QCOMPARE(s.client->optionen()->editor().options().bestellEmail, u"einkauf-at-werkstatt"_s);
    }

    // What "Ok" writes is there again after a restart: in the INI and on the server.
    void storedAfterRestart_data() { transports(); }
    void storedAfterRestart() {
        QFETCH(bool, soap);
        ClientRig a(m_server, soap);
        QVERIFY(open(a));
        // Some options land in the INI and others on the server: SHOWMESSAGE and MITVERKAUFEN are
        // read from the INI, the rest from BENUTZER_OPTION.
        choose(a, u"rgOptionenNachrichten"_s, 1);
        choose(a, u"RgAlternativVorschlag"_s, 2);
        choose(a, u"RgMitverkaufen"_s, 2);
        choose(a, u"RgBestellreferenz"_s, 1);
        control<QCheckBox>(a, u"CbMengeAutomatik"_s)->setChecked(true);
        ok(a);
        // Item 1 of the messages group is stored as the word WICHTIG, not as a number.
        QCOMPARE(ini(a, u"OPTIONS"_s, u"SHOWMESSAGE"_s), u"WICHTIG"_s);
        QCOMPARE(ini(a, u"OPTIONS"_s, u"MITVERKAUFEN"_s), u"2"_s);
        QCOMPARE(serverOption(u"DEMO"_s, u"ALTERNATIV_VORSCHLAG"_s), u"2"_s);
        QCOMPARE(serverOption(u"DEMO"_s, u"MENGE_AUTOMATIK"_s), u"ON"_s);
        // Item 1 of RgBestellreferenz is stored as OFF.
        QCOMPARE(serverOption(u"DEMO"_s, u"BESTELLREFERENZ_MANUELL"_s), u"OFF"_s);
        // The document address is kept, the master options are not sent.
        QCOMPARE(serverOption(u"DEMO"_s, u"BELEG_EMAILADRESSE"_s), u"einkauf@werkstatt-demo.de"_s);
        // Without a master check nothing is stored under the login '*'.
        QCOMPARE(serverOption(u"*"_s, u"_M_SHOWPREIS"_s), QString());

        ClientRig b(m_server, soap);
        QFile::remove(b.beside(u".ini"_s));
        QVERIFY(QFile::copy(a.beside(u".ini"_s), b.beside(u".ini"_s)));
        QVERIFY(open(b));
        QCOMPARE(chosen(b, u"rgOptionenNachrichten"_s), 1);
        QCOMPARE(chosen(b, u"RgAlternativVorschlag"_s), 2);
        QCOMPARE(chosen(b, u"RgMitverkaufen"_s), 2);
        QCOMPARE(chosen(b, u"RgBestellreferenz"_s), 1);
        QVERIFY(control<QCheckBox>(b, u"CbMengeAutomatik"_s)->isChecked());
        // The session reads WICHTIG back as message level 1.
        QCOMPARE(b.form->session()->messageLevel(), 1);
        control<QPushButton>(b, u"bOptionenAbbrechen"_s)->click();
        // Deletes these keys for every login of customer 10000, since cleanup removes only the '*'
        // rows.
        for (const QString& key :
             {u"ALTERNATIV_VORSCHLAG"_s, u"MENGE_AUTOMATIK"_s, u"BESTELLREFERENZ_MANUELL"_s})
            ClientRig::serverSql(
                m_server, u"DELETE FROM BENUTZER_OPTION WHERE KDNR = '10000' AND BESE_KEY = ?"_s, {key});
    }

    // A master unlocks the restricted options; what it stores holds for the
    // other users of the customer, whose controls stay locked.
    void masterOptions_data() { transports(); }
    void masterOptions() {
        QFETCH(bool, soap);
        {
            ClientRig chef(m_server, soap);
            QVERIFY(open(chef, u"CHEF"_s, u"chef"_s));
            // The demo's master sees "Verwaltung" (the master save passes it
            // on to the customer's other users, as every master option).
            auto* pages = control<QTabWidget>(chef, u"PageControlOptionen"_s);
            QVERIFY(pages->isTabVisible(pages->indexOf(control<QWidget>(chef, u"tsVerwaltung"_s))));
            // Every tab's caption reads whole.
            QVERIFY2(
                pages->tabBar()->width() >= pages->tabBar()->sizeHint().width(),
                qPrintable(
                    u"%1 < %2"_s.arg(pages->tabBar()->width()).arg(pages->tabBar()->sizeHint().width())));
            // Even for the master the restricted controls stay locked until the check succeeds.
            QVERIFY(!control<RadioGroup>(chef, u"rgOptionenPreise"_s)->isEnabled());
            control<QLineEdit>(chef, u"EdMasterBenutzer"_s)->setText(u"CHEF"_s);
            control<QLineEdit>(chef, u"EdMasterPasswort"_s)->setText(u"falsch"_s);
            control<QPushButton>(chef, u"btMasterPruefen"_s)->click();
            QCOMPARE(chef.dialogs.shown.last().text, u"Berechtigung nicht erfolgreich (Master=0)"_s);
            // The wrong password leaves them locked.
            QVERIFY(!control<RadioGroup>(chef, u"rgOptionenPreise"_s)->isEnabled());

            control<QLineEdit>(chef, u"EdMasterPasswort"_s)->setText(u"chef"_s);
            control<QPushButton>(chef, u"btMasterPruefen"_s)->click();
            QVERIFY(chef.dialogs.shown.last().text.startsWith(u"Prüfung erfolgreich."_s));
            QVERIFY(control<RadioGroup>(chef, u"rgOptionenPreise"_s)->isEnabled());
            // After a successful check the master mode group stands at item 1.
            QCOMPARE(chosen(chef, u"RgMasterMode"_s), 1);
            choose(chef, u"rgOptionenPreise"_s, 0);
            // Ok clears the password field and stores item 0 as _M_SHOWPREIS OFF under the login
            // '*'.
            ok(chef);
            QVERIFY(control<QLineEdit>(chef, u"EdMasterPasswort"_s)->text().isEmpty());
            QCOMPARE(serverOption(u"*"_s, u"_M_SHOWPREIS"_s), u"OFF"_s);
            // A later Ok of the same run stores as well, the master's and the
            // user's own options alike.
            chef.dialogs.shown.clear();
            chef.child<QAction>(u"miVKKLOptionen"_s)->trigger();
            QVERIFY(chef.client->optionen()->isVisible());
            choose(chef, u"rgOptionenPreise"_s, 1);
            const int referenz = chosen(chef, u"RgBestellreferenz"_s);
            // Flips the reference choice whatever it was, so the stored value must change: 0
            // before gives item 1 and OFF.
            choose(chef, u"RgBestellreferenz"_s, referenz == 0 ? 1 : 0);
            ok(chef);
            QCOMPARE(chef.boxes(), QString());
            // Item 1 of the price group is stored as ONMOUSEOVER.
            QCOMPARE(serverOption(u"*"_s, u"_M_SHOWPREIS"_s), u"ONMOUSEOVER"_s);
            QCOMPARE(serverOption(u"CHEF"_s, u"BESTELLREFERENZ_MANUELL"_s),
                     referenz == 0 ? u"OFF"_s : u"ON"_s);
            // A save the server refuses says so.
            ClientRig::serverSql(m_server, u"DELETE FROM MASTER_BENUTZER WHERE BENU_LOGIN = 'CHEF'"_s);
            chef.child<QAction>(u"miVKKLOptionen"_s)->trigger();
            ok(chef);
            ClientRig::serverSql(
                m_server, u"INSERT INTO MASTER_BENUTZER (KDNR, BENU_LOGIN) VALUES ('10000', 'CHEF')"_s);
            QVERIFY2(
                chef.boxes().startsWith(u"Die Optionen konnten nicht auf dem Server gespeichert werden:"_s),
                qPrintable(chef.boxes()));
        }
        // DEMO gets the master's last price choice, item 1, both in its session and in the locked
        // group.
        ClientRig demo(m_server, soap);
        QVERIFY(open(demo));
        QCOMPARE(demo.form->session()->settings().showPreis, 1);
        QCOMPARE(chosen(demo, u"rgOptionenPreise"_s), 1);
        QVERIFY(!control<RadioGroup>(demo, u"rgOptionenPreise"_s)->isEnabled());
        QVERIFY(!control<QListWidget>(demo, u"CheckListBelege"_s)->isEnabled());
        // A user who is no master cannot unlock them.
        control<QLineEdit>(demo, u"EdMasterBenutzer"_s)->setText(u"DEMO"_s);
        control<QLineEdit>(demo, u"EdMasterPasswort"_s)->setText(u"demo"_s);
        control<QPushButton>(demo, u"btMasterPruefen"_s)->click();
        QCOMPARE(demo.dialogs.shown.last().text, u"Berechtigung nicht erfolgreich (Master=0)"_s);
        QVERIFY(!control<RadioGroup>(demo, u"rgOptionenPreise"_s)->isEnabled());
    }

    // While the window is open over TCP, a short query keeps the connection alive.
    void keepAlive() {
        ClientRig s(m_server, false);
        QVERIFY(open(s));
        QTimer* timer = s.client->optionen()->timerAlive();
        QVERIFY(timer->isActive());
        // The interval is the connection's idle time minus 10000 ms, so the query fires ten
        // seconds before that time runs out.
        QCOMPARE(timer->interval(), s.form->session()->connection().idleTime - 10000);
        s.logLines.clear();
        // Fires the timeout at once instead of waiting; the log must show the query ran and that
        // the timer was not disabled.
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
        QVERIFY(s.logLines.join(u'\n').contains(u"OptionsForm Timer triggered"_s));
        QVERIFY2(!s.logLines.join(u'\n').contains(u"Timer jetzt disabled"_s), qPrintable(s.lastLog(10)));
        QVERIFY(timer->isActive());
        control<QPushButton>(s, u"bOptionenAbbrechen"_s)->click();
        // Abbrechen stops the timer.
        QVERIFY(!timer->isActive());
    }

    // Every control of every window can be reached by a language file: it
    // has a name, and no other control of its window has the same.
    void everyControlNamed() {
        ClientRig s(m_server, false);
        QVERIFY(open(s));
        QStringList missing;
        int windows = 0;
        // Walks all top-level windows except unnamed ones and Qt's own qt_ windows;
        // FormTranslator::unreachable lists every control that has no name or shares its name.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName().isEmpty() || w->objectName().startsWith(u"qt_"_s))
                continue;
            ++windows;
            missing += FormTranslator::unreachable(w);
        }
        // More than ten windows guards against a pass where nothing was walked.
        QVERIFY(windows > 10);
        for (const QString& line : std::as_const(missing))
            qWarning("%s", qPrintable(line));
        QCOMPARE(missing.size(), 0);
    }

    // The Dutch file from the server: messages, captions, menu items and tabs.
    void dutch() {
        ClientRig s(m_server, false);
        // The INI names NL.lng before the start, while the file is not yet in the client's folder.
        s.writeIni(u"LANGUAGE"_s, u"LANGUAGE_FILENAME"_s, u"NL.lng"_s);
        QVERIFY(s.start());
        // Not there yet: the first login fetches it and applies it.
        QVERIFY(!QFile::exists(s.dir.filePath(u"NL.lng"_s)));
        QVERIFY(s.login());
        QVERIFY(QFile::exists(s.dir.filePath(u"NL.lng"_s)));
        QCOMPARE(s.child<QAction>(u"miVKKLOptionen"_s)->text(), u"&Opties"_s);
        QCOMPARE(s.form->mainMenu().zeile()->title(), u"&Regel"_s);
        auto* pages = s.child<QTabWidget>(u"PageControl"_s);
        QCOMPARE(pages->tabText(pages->indexOf(s.client->shop()->page())), u"Winkelwagen"_s);
        // Txt::get returns the loaded Dutch text for the key.
        QCOMPARE(Txt::get(Txt::ZeilenLoeschen), u"Regels verwijderen"_s);
        // "§~" is a line break, "#32" a blank.
        QCOMPARE(Txt::get(Txt::Soll_beenden), u"\r\nMoet het programma worden afgesloten ?"_s);
        // Leading blanks of the text are kept.
        QCOMPARE(Txt::get(Txt::Verbindungfrei), u"  is in rust "_s);
        // Keys the file lacks keep their German text.
        QCOMPARE(Txt::get(Txt::Querformat), u"Querformat"_s);

        QVERIFY(s.showWindow());
        s.child<QAction>(u"miVKKLOptionen"_s)->trigger();
        TOptionenForm* o = s.client->optionen();
        QCOMPARE(o->windowTitle(), u"Opties"_s);
        auto* tabs = control<QTabWidget>(s, u"PageControlOptionen"_s);
        QCOMPARE(tabs->tabText(tabs->indexOf(control<QWidget>(s, u"tsPreise"_s))), u"Prijzen"_s);
        QCOMPARE(control<RadioGroup>(s, u"rgOptionenPreise"_s)->items().at(2), u"Nettoprijs altijd tonen"_s);
        // The customer line is the program's own (tag 99).
        QVERIFY(control<QLabel>(s, u"lbKundeBenutzer"_s)->text().startsWith(u"Kundennummer: 10000"_s));
        // The box is checked; unchecking it keeps the file, the next start is German.
        auto* box = control<QCheckBox>(s, u"cbSprache"_s);
        QVERIFY(box->isChecked());
        s.dialogs.shown.clear();
        // Unchecking clears the INI key and shows the notice in Dutch, since this run's texts stay
        // loaded.
        box->click();
        QVERIFY(!box->isChecked());
        QCOMPARE(s.dialogs.shown.last().text,
                 u"Duitse taalversie wordt gebruikt. Start het programma daarvoor opnieuw."_s);
        QCOMPARE(ini(s, u"LANGUAGE"_s, u"LANGUAGE_FILENAME"_s), QString());
        QVERIFY(QFile::exists(s.dir.filePath(u"NL.lng"_s)));
        control<QPushButton>(s, u"bOptionenAbbrechen"_s)->click();

        // Resetting lets the second start read its texts from scratch, as a new process would.
        Txt::resetAll();
        ClientRig b(m_server, false);
        QFile::remove(b.beside(u".ini"_s));
        // Copies both the INI and the language file, so German comes from the cleared INI key and
        // not from a missing file.
        QVERIFY(QFile::copy(s.beside(u".ini"_s), b.beside(u".ini"_s)));
        QVERIFY(QFile::copy(s.dir.filePath(u"NL.lng"_s), b.dir.filePath(u"NL.lng"_s)));
        QVERIFY(b.start());
        QCOMPARE(b.child<QAction>(u"miVKKLOptionen"_s)->text(), u"&Optionen"_s);
        QCOMPARE(Txt::get(Txt::ZeilenLoeschen), u"Zeilen löschen"_s);
    }

    // Checking the box fetches the file and names it for the next start.
    void switchOnLanguage() {
        // Over SOAP with no language named in the INI, the box starts unchecked.
        ClientRig s(m_server, true);
        QVERIFY(open(s));
        auto* box = control<QCheckBox>(s, u"cbSprache"_s);
        QVERIFY(!box->isChecked());
        // Checking the box downloads NL.lng, writes its name into the INI and asks for a restart.
        box->click();
        QVERIFY(box->isChecked());
        QCOMPARE(s.dialogs.shown.last().text,
                 u"Sprachdatei \"NL.lng\" wird verwendet. Dazu bitte Programm neu starten."_s);
        QCOMPARE(ini(s, u"LANGUAGE"_s, u"LANGUAGE_FILENAME"_s), u"NL.lng"_s);
        QVERIFY(QFile::exists(s.dir.filePath(u"NL.lng"_s)));
        // The texts of this run stay German.
        QCOMPARE(Txt::get(Txt::ZeilenLoeschen), u"Zeilen löschen"_s);
        control<QPushButton>(s, u"bOptionenAbbrechen"_s)->click();
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs the private slots as tests.
QTEST_MAIN(TestOptionen)
#include "tst_optionen.moc"
