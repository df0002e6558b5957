/*
 * Tests the main window as the composition root builds it, with fake seams for platform, log,
 * dialogs, ending and clock. FormHarness writes the local INI first and then creates the
 * composition, and each test calls start() before it looks up widgets and actions by object name.
 * Apart from the direct menu check, every test looks at the state before any login: tab order and
 * visibility, which menus are enabled, the status panel, the login field checks, the logo link,
 * the log memo and the order of the secondary windows.
 */
#include "app/startup.h"
#include "app/ui/clientcomposition.h"
#include "app/ui/qtxmainform.h"
#include "app/ui/secondaryforms.h"
#include "fakes.h"
#include "platform/logger.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

// Holds the composition and hands it the fake seams it inherits; form points into the window that
// client owns, so it is valid only while client lives.
struct FormHarness : FakeSeams {
    std::unique_ptr<ClientComposition> client;
    TQTXMainForm* form = nullptr;

    // The INI entries go in before the composition is created, so they are in place when the
    // client reads them; AUTOLOGIN is forced OFF after the user entries, so the user entries
    // cannot turn it back on.
    explicit FormHarness(const QList<std::pair<QString, QString>>& userIni = {}) {
        LokalIni ini(beside(QStringLiteral(".ini")));
        for (const auto& [key, value] : userIni)
            ini.write(QStringLiteral("USER"), key, value);
        // Keep the automatic login out of the way unless a test wants it.
        ini.write(QStringLiteral("OPTIONS"), QStringLiteral("AUTOLOGIN"), QStringLiteral("OFF"));
        client = std::make_unique<ClientComposition>(
            ClientComposition::Seams{platform, log, dialogs, ending, clock}, QStringList{});
        form = &client->mainForm();
    }
    // A recursive search by object name; it returns nullptr when nothing matches, which is why
    // tests QVERIFY the pointer before using it where that can happen.
    template <typename T> T* child(const QString& name) { return form->findChild<T*>(name); }
    // The menu bar's top-level actions are searched first, then every QAction below the form, so
    // nested menu items are also found; nullptr if neither search finds the name.
    QAction* item(const QString& name) {
        const auto actions = form->menuBar()->actions();
        for (QAction* a : actions) {
            if (a->objectName() == name)
                return a;
        }
        return form->findChild<QAction*>(name);
    }
};

class TestMainForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Right after start, with nobody logged in: the title, six pages in a fixed order with their
    // captions, only the login page visible and current, and the server label.
    void frameAtStart() {
        FormHarness h;
        QVERIFY(h.client->start());
        QCOMPARE(h.form->windowTitle(), QStringLiteral("Durnak Online, Version 7.1.8000.1"));

        auto* pages = h.child<QTabWidget>(QStringLiteral("PageControl"));
        QVERIFY(pages);
        const QStringList names{QStringLiteral("tsVerkaufskladde"), QStringLiteral("tsConnection"),
                                QStringLiteral("tsAutoOrder"),      QStringLiteral("tsRuecklieferung"),
                                QStringLiteral("tsAltteile"),       QStringLiteral("tsBelege")};
        const QStringList captions{QStringLiteral("Shop"),      QStringLiteral("Login"),
                                   QStringLiteral("AutoOrder"), QStringLiteral("Rücklieferung"),
                                   QStringLiteral("Altteile"),  QStringLiteral("Belege")};
        QCOMPARE(pages->count(), 6);
        // names and captions are paired by index with the pages, so a reordered tab fails here at
        // its index.
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(pages->widget(i)->objectName(), names[i]);
            QCOMPARE(pages->tabText(i), captions[i]);
            // Only the login page is reachable before a login.
            QCOMPARE(pages->isTabVisible(i), i == 1);
        }
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("tsConnection"));

        for (const QString& name :
             {QStringLiteral("edKundennr"), QStringLiteral("edKALDO_ID"), QStringLiteral("edPasswort")})
            QVERIFY2(h.child<QLineEdit>(name), qPrintable(name));
        QVERIFY(h.child<QPushButton>(QStringLiteral("btLogin")));
        // The label shows the SOAP address, while its tooltip gives host and port separately.
        QCOMPARE(h.child<QLabel>(QStringLiteral("LabelWAS_url"))->text(),
                 QStringLiteral("http://shop.durnak.example/QTX_M6/QTX_Server.dll/soap/IQTX_SoapServer"));
        QCOMPARE(h.child<QLabel>(QStringLiteral("LabelWAS_url"))->toolTip(),
                 QStringLiteral("IP=shop.durnak.example Port=52017"));
        QCOMPARE(h.child<QLabel>(QStringLiteral("LabelWAS_url"))->font().family(), QStringLiteral("Arial"));
    }

    void menuAndStatusBar() {
        FormHarness h;
        QVERIFY(h.client->start());
        QCOMPARE(h.form->menuBar()->objectName(), QStringLiteral("QTXMainMenu"));
        // Collected in menu bar order, so the comparison below also checks the order of the
        // visible menus.
        QStringList visible;
        const auto actions = h.form->menuBar()->actions();
        for (QAction* a : actions) {
            if (a->isVisible())
                visible << a->text();
            // The menu is disabled until a login.
            QVERIFY2(!a->isEnabled() || !a->isVisible(), qPrintable(a->objectName()));
        }
        QCOMPARE(visible,
                 (QStringList{QStringLiteral("&Zeile"), QStringLiteral("&Fenster"), QStringLiteral("&Import"),
                              QStringLiteral("&Bestellen F10"), QStringLiteral("&Optionen"),
                              QStringLiteral("Info NEX/Paketdienst"), QStringLiteral("&Hilfe")}));
        QCOMPARE(h.item(QStringLiteral("miVKKLBestellen"))->shortcut(), QKeySequence(Qt::Key_F10));
        QVERIFY(!h.item(QStringLiteral("AutoOrderMenu"))->isVisible());
        QVERIFY(!h.item(QStringLiteral("miTests"))->isVisible());
        QVERIFY(!h.item(QStringLiteral("miVKKLImportGTC"))->isVisible());

        QCOMPARE(h.form->statusBar()->objectName(), QStringLiteral("sbMain"));
        // Only labels that are direct children of the status bar count as panels; panels[4] is the
        // fifth and last.
        const auto panels = h.form->statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(panels.size(), 5);
        // The text changes once the window is shown, so it is read both before and after show().
        QCOMPARE(panels[4]->text(), QStringLiteral("Launching .."));
        h.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.form));
        // Shown before any login, the panel does not claim a connection.
        QCOMPARE(panels[4]->text(), QStringLiteral("Keine Verbindung zum Server."));
    }

    // A click on the logo opens the sales company's web site.
    void logoOpensTheWebSite() {
        FormHarness h;
        QVERIFY(h.client->start());
        auto* logo = h.child<QLabel>(QStringLiteral("Logo"));
        QVERIFY(logo);
        QTest::mouseClick(logo, Qt::LeftButton);
        QCOMPARE(h.platform.opened.size(), 1);
        QCOMPARE(h.platform.opened.first().file, QStringLiteral("https://www.durnak.example/"));
    }

    // With doit false nothing is enabled, even though import is allowed; with doit true,
    // forbidding import disables only the import item.
    void enableMainMenuItems_data() {
        QTest::addColumn<bool>("doit");
        QTest::addColumn<bool>("importAllowed");
        QTest::addColumn<bool>("importEnabled");
        QTest::addColumn<bool>("othersEnabled");
        QTest::newRow("off") << false << true << false << false;
        QTest::newRow("on") << true << true << true << true;
        QTest::newRow("on, import forbidden") << true << false << false << true;
    }
    void enableMainMenuItems() {
        QFETCH(bool, doit);
        QFETCH(bool, importAllowed);
        QFETCH(bool, importEnabled);
        QFETCH(bool, othersEnabled);
        FormHarness h;
        QVERIFY(h.client->start());
        // Set before Enable_MainMenuItems, which must take the permission into account, as the
        // third row shows.
        h.form->setImportAllowed(importAllowed);
        h.form->Enable_MainMenuItems(doit);
        QCOMPARE(h.item(QStringLiteral("miVKKLImport"))->isEnabled(), importEnabled);
        for (const QString& name : {QStringLiteral("miVKKLZeile"), QStringLiteral("miVKKLFenster"),
                                    QStringLiteral("miVKKLBestellen"), QStringLiteral("miVKKLOptionen"),
                                    QStringLiteral("InfoNEX"), QStringLiteral("miHilfe")})
            QCOMPARE(h.item(name)->isEnabled(), othersEnabled);
    }

    // An empty message means no box is expected; an empty focus means the focus is not checked.
    // With nothing filled in, no box appears, but the focus still goes to the customer number
    // field.
    void loginInputChecks_data() {
        QTest::addColumn<QString>("kundennr");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("nothing filled")
            << QString() << QString() << QString() << QString() << QStringLiteral("edKundennr");
        QTest::newRow("customer missing")
            << QString() << QStringLiteral("meier") << QString() << QStringLiteral("Kundennummer fehlt!")
            << QStringLiteral("edKundennr");
        QTest::newRow("user missing") << QStringLiteral("10042") << QString() << QString()
                                      << QStringLiteral("Benutzer fehlt!") << QStringLiteral("edKALDO_ID");
        QTest::newRow("password missing")
            << QStringLiteral("10042") << QStringLiteral("meier") << QString()
            << QStringLiteral("Passwort fehlt!") << QStringLiteral("edPasswort");
        QTest::newRow("complete") << QStringLiteral("10042") << QStringLiteral("meier") << QStringLiteral("x")
                                  << QString() << QString();
    }
    void loginInputChecks() {
        QFETCH(QString, kundennr);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        FormHarness h;
        QVERIFY(h.client->start());
        h.form->show();
        // The window must be active, or focusWidget() below could be null or belong to something
        // else.
        QVERIFY(QTest::qWaitForWindowActive(h.form));
        h.child<QLineEdit>(QStringLiteral("edKundennr"))->setText(kundennr);
        h.child<QLineEdit>(QStringLiteral("edKALDO_ID"))->setText(user);
        h.child<QLineEdit>(QStringLiteral("edPasswort"))->setText(password);
        // Boxes shown during start are dropped, so only those caused by the click are counted.
        h.dialogs.shown.clear();
        QTest::mouseClick(h.child<QPushButton>(QStringLiteral("btLogin")), Qt::LeftButton);
        QCOMPARE(h.dialogs.shown.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(h.dialogs.shown.first().text, message);
        if (!focus.isEmpty())
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    }

    // Customer number and user come from the USER section of the INI; the password is never filled
    // in from it.
    void storedLoginFillsFields() {
        FormHarness h({{QStringLiteral("Kundennr"), QStringLiteral("10042")},
                       {QStringLiteral("KALDO_ID"), QStringLiteral("meier")}});
        QVERIFY(h.client->start());
        QCOMPARE(h.child<QLineEdit>(QStringLiteral("edKundennr"))->text(), QStringLiteral("10042"));
        QCOMPARE(h.child<QLineEdit>(QStringLiteral("edKALDO_ID"))->text(), QStringLiteral("meier"));
        QVERIFY(h.child<QLineEdit>(QStringLiteral("edPasswort"))->text().isEmpty());
    }

    void memoDoubleClickTogglesLogging() {
        FormHarness h;
        QVERIFY(h.client->start());
        auto* memo = h.child<QPlainTextEdit>(QStringLiteral("MainMemo"));
        QVERIFY(memo);
        // The level -1 line replaces the memo's whole content, so only the second line is
        // expected; QTRY_COMPARE retries because the memo may be updated from the event loop.
        h.log.Log(1, QStringLiteral("erste Zeile"), 0);
        h.log.Log(-1, QStringLiteral("einzige Zeile"), 0);
        QTRY_COMPARE(memo->toPlainText(), QStringLiteral("einzige Zeile"));
        // A double click on the memo's viewport turns exitLog on, and the tooltip reports the new
        // state.
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
        QVERIFY(h.log.exitLog());
        QCOMPARE(memo->toolTip(), QStringLiteral("_EXIT_LOG jetzt=TRUE "));
    }

    // As the composition root creates them, children of the main window in
    // the order of the program entry; the options window follows them.
    void secondaryFormsInOrder() {
        // Built directly from FakeSeams without FormHarness, so this test writes no INI of its
        // own.
        FakeSeams seams;
        ClientComposition client(
            ClientComposition::Seams{seams.platform, seams.log, seams.dialogs, seams.ending, seams.clock},
            {});
        QVERIFY(client.start());
        QStringList classes;
        QList<QDialog*> forms;
        // QObject::children() keeps the order in which children were added, so this list follows
        // the order in which the composition created the windows; only QDialog children are kept.
        for (QObject* child : client.mainForm().children()) {
            if (auto* d = qobject_cast<QDialog*>(child)) {
                forms << d;
                classes << QString::fromLatin1(d->metaObject()->className());
            }
        }
        // Fourteen windows in a fixed order plus the options window, which must come last.
        QCOMPARE(classes.size(), 15);
        QCOMPARE(classes.last(), QStringLiteral("TOptionenForm"));
        classes.removeLast();
        QCOMPARE(
            classes,
            (QStringList{QStringLiteral("TLieferadressenForm"), QStringLiteral("TProgrammendeForm"),
                         QStringLiteral("TDruckForm"), QStringLiteral("THilfeForm"),
                         QStringLiteral("TEinspeiserForm"), QStringLiteral("TNachtexpressForm"),
                         QStringLiteral("TArtikelInfoForm"), QStringLiteral("TRueckstand_BeschaffungForm"),
                         QStringLiteral("TBelegversendenForm"), QStringLiteral("TBelegDruckForm"),
                         QStringLiteral("TFTPForm"), QStringLiteral("TLagerauftrag"),
                         QStringLiteral("TDownloadForm"), QStringLiteral("TBrowserForm")}));
        // forms still holds all fifteen dialogs, so its indices match the class list above;
        // forms[9] is TBelegDruckForm.
        QCOMPARE(forms[0]->windowTitle(), QStringLiteral(" Lieferadressen "));
        QCOMPARE(forms[9]->objectName(), QStringLiteral("BelegDruckForm"));
    }
};

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
