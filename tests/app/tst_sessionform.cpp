/*
 * Qt Test suite that drives the real main window against one live server process started in
 * initTestCase and shared by every test. Each test builds a fresh ClientRig-based fixture, starts
 * the client, fills the login edits by object name, clicks buttons, and then checks the session
 * state, the captured dialogs, the visible tabs and the enabled menu items. The data-driven tests
 * pair each _data function with QFETCH/QTEST columns. menuPerTab changes a server option through
 * the static ClientRig helpers and removes it again at the end of each row.
 */
#include "app/ui/qtxmainform.h"
#include "app/ui/secondaryforms.h"
#include "clientrig.h"
#include "fakes.h"
#include "session/lokalini.h"
#include "session/session.h"
#include "soapserverprocess.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

// The login page against a real qtx-server: caption, tabs and menu after the
// login, and the input checks that send nothing.
class TestSessionForm : public QObject {
    Q_OBJECT
private:
    // Because this process is a member, it lives for the whole suite; every test assumes
    // initTestCase started it successfully.
    SoapServerProcess m_server;

    // The false passed to ClientRig is the same flag that wrongPassword takes from its soap
    // column, so every Form uses the non-SOAP transport.
    struct Form : ClientRig {
        explicit Form(const SoapServerProcess& server)
            : ClientRig(server, false) {}
        // The three edits are set exactly as given, empty strings included;
        // missingInputSendsNothing relies on this to leave a single field blank.
        void fill(const QString& kdnr, const QString& user, const QString& password) {
            child<QLineEdit>(u"edKundennr"_s)->setText(kdnr);
            child<QLineEdit>(u"edKALDO_ID"_s)->setText(user);
            child<QLineEdit>(u"edPasswort"_s)->setText(password);
        }
    };

private Q_SLOTS:
    // A failing QVERIFY2 here stops the whole suite and reports the server's own error text.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void loginThroughTheWindow() {
        Form f(m_server);
        QVERIFY(f.client->start());
        auto* pages = f.child<QTabWidget>(u"PageControl"_s);
        // Tab 0 is hidden before login; after login the tab checks below find their tabs by object
        // name, not by index.
        QVERIFY(!pages->isTabVisible(0));
        f.fill(u"10000"_s, u"DEMO"_s, u"demo"_s);
        f.child<QPushButton>(u"btLogin"_s)->click();
        QVERIFY2(f.form->session()->loggedIn(), qPrintable(f.form->session()->statusText()));
        // The demo users carry every entry the login needs: no box.
        QVERIFY2(f.dialogs.shown.isEmpty(), qPrintable(f.dialogs.shown.value(0).text));
        // Only this fixed fragment with customer and user is compared; the text after the opening
        // parenthesis is not checked.
        QVERIFY2(f.form->windowTitle().contains(u" für Kunde \"10000\", Benutzer \"DEMO\" ("_s),
                 qPrintable(f.form->windowTitle()));
        QCOMPARE(pages->currentWidget()->objectName(), u"tsVerkaufskladde"_s);
        for (const QString& name :
             {u"tsVerkaufskladde"_s, u"tsRuecklieferung"_s, u"tsAltteile"_s, u"tsBelege"_s})
            QVERIFY2(pages->isTabVisible(pages->indexOf(f.child<QWidget>(name))), qPrintable(name));
        // The auto-order tab stays hidden for this user while the four work tabs above are shown.
        QVERIFY(!pages->isTabVisible(pages->indexOf(f.child<QWidget>(u"tsAutoOrder"_s))));
        QVERIFY(f.child<QPushButton>(u"btLogin"_s)->isEnabled());

        // The pick lists hold what the login loaded.
        const CustomerData& data = f.form->session()->customerData();
        auto* lbFiliale = f.child<QListWidget>(u"lbFiliale"_s);
        // Counts and first entries come from the CustomerData the session loaded, so the check
        // follows the server's data; only the delivery code's first text is fixed.
        QCOMPARE(lbFiliale->count(), int(data.lbFiliale.size()));
        QCOMPARE(lbFiliale->item(0)->text(), data.lbFiliale.first());
        auto* lbLieferungscode = f.child<QListWidget>(u"lbLieferungscode"_s);
        QCOMPARE(lbLieferungscode->count(), int(data.lbLieferungscode.size()));
        QCOMPARE(lbLieferungscode->item(0)->text(), u"Zustellung"_s);

        // Disconnect ends the session and brings the login tab back to the front.
        f.child<QPushButton>(u"btDisConnect"_s)->click();
        QVERIFY(!f.form->session()->loggedIn());
        QCOMPARE(pages->currentWidget()->objectName(), u"tsConnection"_s);
    }

    // A wrong password reads as one on every transport, also where the
    // server names the TCP address (no SERVERIP in the INI): a box says
    // so, and nothing speaks of a connection error.
    void wrongPassword_data() {
        QTest::addColumn<bool>("soap");
        QTest::addColumn<bool>("addressFromIni");
        QTest::newRow("TCP, address from the server") << false << false;
        QTest::newRow("TCP, address from the INI") << false << true;
        QTest::newRow("SOAP") << true << true;
    }
    void wrongPassword() {
        QFETCH(bool, soap);
        QFETCH(bool, addressFromIni);
        ClientRig f(m_server, soap);
        // For the row with the address from the server, SERVERIP is blanked and IP_VON_INI is set
        // to OFF, so the INI supplies no TCP address.
        if (!addressFromIni) {
            f.writeIni(u"RUNTIME"_s, u"SERVERIP"_s, QString());
            f.writeIni(u"RUNTIME"_s, u"IP_VON_INI"_s, u"OFF"_s);
        }
        QVERIFY(f.start());
        // login returns false when the server refuses; the refusal must reach the user as a box,
        // not as a connection failure.
        QVERIFY(!f.login(u"10000"_s, u"DEMO"_s, u"falsch"_s));
        const QString refusal = u"Kunde, Benutzer oder Passwort ist falsch"_s;
        // The failure message joins the box texts and the status text, so either one can explain a
        // miss.
        QVERIFY2(f.boxes().contains(refusal),
                 qPrintable(f.boxes() + u" / "_s + f.form->session()->statusText()));
        QVERIFY2(!f.form->session()->statusText().contains(u"Verbindungsfehler"_s),
                 qPrintable(f.form->session()->statusText()));
    }

    // The menu rule against the window's real menu bar: after a switch to a
    // tab, exactly these top-level items are enabled.
    void menuPerTab_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("importOption");
        QTest::addColumn<QStringList>("enabled");
        // QCOMPARE on QStringList also checks order, so every expected list must follow the order
        // of the menu bar.
        const QStringList all{u"&Zeile"_s,         u"&Fenster"_s,  u"&Import"_s,
                              u"&Bestellen F10"_s, u"&Optionen"_s, u"Info NEX/Paketdienst"_s,
                              u"&Hilfe"_s};
        const QStringList optionsAndHelp{u"&Optionen"_s, u"&Hilfe"_s};
        QTest::newRow("Shop") << u"tsVerkaufskladde"_s << QString() << all;
        // With the import option OFF, only &Import drops out of the shop tab's list.
        QTest::newRow("Shop, import OFF")
            << u"tsVerkaufskladde"_s << u"OFF"_s
            << QStringList{
                   u"&Zeile"_s, u"&Fenster"_s, u"&Bestellen F10"_s, u"&Optionen"_s, u"Info NEX/Paketdienst"_s,
                   u"&Hilfe"_s};
        QTest::newRow("Rücklieferung") << u"tsRuecklieferung"_s << QString()
                                       << QStringList{u"&Zeile"_s, u"&Bestellen F10"_s, u"&Optionen"_s,
                                                      u"Info NEX/Paketdienst"_s, u"&Hilfe"_s};
        QTest::newRow("Altteile") << u"tsAltteile"_s << QString() << optionsAndHelp;
        QTest::newRow("Belege") << u"tsBelege"_s << QString() << optionsAndHelp;
        QTest::newRow("Login") << u"tsConnection"_s << QString() << optionsAndHelp;
    }
    void menuPerTab() {
        QFETCH(QString, tab);
        QFETCH(QString, importOption);
        QFETCH(QStringList, enabled);
        // Every row first clears the draft on the server through a static helper, so rows do not
        // see each other's lines.
        QVERIFY(ClientRig::clearDraft(m_server));
        // An empty column removes the option so the server default applies; clearing it here also
        // undoes a value left behind when an earlier row stopped before its final cleanup.
        if (importOption.isEmpty())
            ClientRig::clearOption(m_server, u"_M_DATEI_IMPORT_ERLAUBT"_s);
        else
            QVERIFY(ClientRig::setOption(m_server, u"_M_DATEI_IMPORT_ERLAUBT"_s, importOption));
        Form f(m_server);
        QVERIFY(f.openShop());
        auto* pages = f.child<QTabWidget>(u"PageControl"_s);
        // Through another tab, so that the switch to the tab under test is a change.
        pages->setCurrentWidget(f.child<QWidget>(u"tsBelege"_s));
        pages->setCurrentWidget(f.child<QWidget>(tab));
        QCOMPARE(pages->currentWidget()->objectName(), tab);
        QStringList on;
        // Only top-level actions that are both visible and enabled are collected; a hidden item
        // never counts as enabled.
        for (QAction* item : f.form->menuBar()->actions())
            if (item->isVisible() && item->isEnabled())
                on.append(item->text());
        QCOMPARE(on, enabled);
        // The option is removed again so that later tests run without it.
        ClientRig::clearOption(m_server, u"_M_DATEI_IMPORT_ERLAUBT"_s);
    }

    // The supplier window shows the grid the login filled, headers from row 0.
    void supplierWindow() {
        Form f(m_server);
        QVERIFY(f.client->start());
        // The form is parented to the main window and created before login; its title is fixed and
        // does not depend on session data.
        TEinspeiserForm einspeiser(f.form);
        QCOMPARE(einspeiser.windowTitle(), u"Liste aller Einspeiser"_s);
        f.fill(u"10000"_s, u"DEMO"_s, u"demo"_s);
        f.child<QPushButton>(u"btLogin"_s)->click();
        QVERIFY(f.form->session()->loggedIn());
        einspeiser.setGrid(f.form->session()->einspeiser());
        QTableView* grid = einspeiser.findChild<QTableView*>(u"sgEinspeiser"_s);
        QVERIFY(grid);
        QCOMPARE(grid->font().family(), u"Lucida Console"_s);
        const StringGrid& sg = f.form->session()->einspeiser();
        // Row 0 of the StringGrid holds the headers, so the view has one row fewer; e.g. a grid of
        // 5 rows shows 4 data rows.
        QCOMPARE(grid->model()->rowCount(), sg.rowCount() - 1);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), u"Code"_s);
        // View row 0 maps to grid row 1, so the first data row's Name cell must match.
        QCOMPARE(grid->model()->index(0, 1).data().toString(), sg.value(u"Name"_s, 1));
    }

    // Each row leaves exactly one field empty and names the message expected for it.
    void missingInputSendsNothing_data() {
        QTest::addColumn<QString>("kdnr");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("customer") << QString() << u"DEMO"_s << u"demo"_s << u"Kundennummer fehlt!"_s;
        QTest::newRow("user") << u"10000"_s << QString() << u"demo"_s << u"Benutzer fehlt!"_s;
        QTest::newRow("password") << u"10000"_s << u"DEMO"_s << QString() << u"Passwort fehlt!"_s;
    }
    void missingInputSendsNothing() {
        QFETCH(QString, kdnr);
        QFETCH(QString, user);
        QFETCH(QString, password);
        Form f(m_server);
        QVERIFY(f.client->start());
        f.fill(kdnr, user, password);
        f.child<QPushButton>(u"btLogin"_s)->click();
        // Exactly one dialog must appear, so a missing field produces neither a second box nor a
        // server message.
        QCOMPARE(f.dialogs.shown.size(), 1);
        // QTEST compares against the "message" column of the current data row.
        QTEST(f.dialogs.shown.first().text, "message");
        // Not even the first contact ran.
        QVERIFY(f.form->session()->firstContactTrace().isEmpty());
        // The client also has no open connection, so the check ends before any network use.
        QVERIFY(!f.form->session()->client().isConnected());
    }
};

QTEST_MAIN(TestSessionForm)
#include "tst_sessionform.moc"
