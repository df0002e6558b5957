/*
 * Drives the whole client the way a person would, with real key and mouse events on an X display,
 * and checks the server's database afterwards. User polls the top-level windows every 20 ms. It
 * runs the armed window handlers one at a time, in arming order, and answers each modal message
 * box, input dialog or file dialog once from its queues. TestJourney arms a handler or fills a
 * queue before the action that opens the window, then waits with QTRY until the handler list is
 * empty or an expected box text appears. The single test runs its numbered steps in order, and
 * each step relies on the draft lines, order and return that the earlier steps left on the server.
 */
#include "app/ui/hintstyle.h"
#include "app/ui/qtxapplication.h"
#include "app/ui/widgetdialogs.h"
#include "articles/erweitertesuche.h"
#include "articles/ui/artikelinfoform.h"
#include "clientrig.h"
#include "grid/stringgridmodel.h"
#include "order/ui/draftgridview.h"
#include "services/vkklcolumns.h"
#include "settings/ui/optionenform.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// A user at keyboard and mouse. Keys go to the window that has the focus
// widget, clicks to the middle of a widget or cell. Boxes, input dialogs and
// file dialogs that open are answered as the user would: a box by Enter (its
// default button), an input dialog by typing the next of inputs, a file
// dialog by typing the next of files. Other windows are met by the handlers
// a step arms before its action.
class User : public QObject {
public:
    // Each message box seen, stored as "title: text" in the order the boxes opened; steps clear it
    // before an action and search it with filter afterwards.
    QStringList boxes;
    // A box whose title contains the key is answered by a click on the button.
    QHash<QString, QMessageBox::StandardButton> answers;
    // Texts for input dialogs, used from the front; an input dialog that opens while this list is
    // empty is cancelled with Escape.
    QStringList inputs;
    // File paths for file dialogs, used from the front and typed into the dialog's name field; an
    // empty list cancels the dialog.
    QStringList files;

    User() {
        // The poll runs from the event loop, so windows are answered only while a test waits in
        // QTRY or qWaitFor; 20 ms keeps those waits short.
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &User::look);
        m_timer.start();
    }

    // Runs when a visible window of that name shows; done when it returns true.
    void when(const QString& window, std::function<bool(QWidget&)> handler) {
        // Handlers run strictly in arming order: look only tries the first one, so a later handler
        // waits even if its window is already visible.
        m_handlers.append({window, std::move(handler)});
    }
    // True once every armed handler has returned true; steps wait on this with QTRY_VERIFY2 after
    // the key or click that opens the window.
    bool handled() const { return m_handlers.isEmpty(); }

    static void key(QWidget* inWindow, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        // The key goes to the window handle rather than the widget, so it reaches whichever widget
        // holds the focus in that window, as a real keystroke would.
        QTest::keyClick(inWindow->window()->windowHandle(), key, modifiers);
    }
    static void type(QWidget* inWindow, const QString& text) {
        // Each character becomes one Latin-1 key click on the window, so the text reaches the
        // focused editor one keystroke at a time.
        for (const QChar c : text)
            QTest::keyClick(inWindow->window()->windowHandle(), c.toLatin1());
    }
    // A click on a widget, after the tab pages it lies on were chosen by a click on their tabs.
    static void click(QWidget* w) {
        activate(w);
        // Choosing the enclosing tabs first makes the widget visible; a click on a hidden widget
        // would not reach it.
        showPagesOf(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    static void clickCell(QAbstractItemView* view, const QModelIndex& index) {
        activate(view);
        // Scrolling first gives visualRect the cell's place in the viewport; the click goes to the
        // viewport, which receives the view's mouse events.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    static void clickTab(QTabWidget* pages, const QString& page) {
        // The page is matched by object name; with no matching page nothing is clicked, and the
        // caller's QTRY on currentWidget then fails.
        for (int i = 0; i < pages->count(); ++i) {
            if (pages->widget(i)->objectName() == page)
                QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(i).center());
        }
    }
    // A menu of the menu bar opened by a click, then a click on its item;
    // an item of the bar itself takes the first click.
    static void clickMenu(QMenuBar* bar, const QString& menu, const QString& item = {}) {
        // Menu and item are looked up by the action's object name, not its caption, so translated
        // texts do not matter.
        QAction* top = bar->findChild<QAction*>(menu);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        if (item.isEmpty())
            return;
        QMenu* popup = top->menu();
        // The popup opens asynchronously after the click, and its item geometry is valid only once
        // it is shown.
        QTRY_VERIFY(popup->isVisible());
        QAction* entry = popup->findChild<QAction*>(item);
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(entry).center());
    }

private:
    // A window's object name paired with the callback that acts on it; a callback that returns
    // false stays armed for the next poll.
    struct Handler {
        QString window;
        std::function<bool(QWidget&)> run;
    };

    // A click into a window makes it the active one: the window manager's
    // part, which the bare display lacks.
    static void activate(QWidget* w) {
        QWidget* window = w->window();
        if (QApplication::activeWindow() == window)
            return;
        window->activateWindow();
        // Without a window manager nothing activates the window on a click, so the test requests
        // it and waits until the display reports it active.
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    static void showPagesOf(QWidget* w) {
        // Walks from the widget up to its window. A tab widget keeps its pages in an internal
        // QStackedWidget, so a page is an ancestor whose parent stack belongs to a QTabWidget.
        for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
            auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget());
            auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
            // Only tabs that are not already current are clicked, so each nested tab widget gets
            // at most one click, innermost first.
            if (tabs && tabs->currentWidget() != p)
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                                  tabs->tabBar()->tabRect(tabs->indexOf(p)).center());
        }
    }

    void look() {
        // Clicks and activate wait in nested event loops, where the timer fires again; the flag
        // stops that inner poll from answering the same window a second time.
        if (m_busy)
            return;
        m_busy = true;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || m_handlers.isEmpty())
                continue;
            // Only the first handler is compared. When it finishes it is removed, and a later
            // top-level widget in the same pass may already match the next handler.
            if (w->objectName() == m_handlers.first().window && m_handlers.first().run(*w))
                m_handlers.removeFirst();
        }
        QWidget* modal = QApplication::activeModalWidget();
        // The property marks a modal as answered: the dialog stays active until its key or click
        // is processed, and later polls must not answer it again.
        if (modal && !modal->property("journeyAnswered").toBool()) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                modal->setProperty("journeyAnswered", true);
                boxes << box->windowTitle() + u": "_s + box->text();
                QAbstractButton* chosen = nullptr;
                // Each key of answers that the title contains sets chosen to that button; with
                // several matching keys, the one visited last in the hash wins. button() yields
                // null when the box lacks that button.
                for (auto it = answers.cbegin(); it != answers.cend(); ++it)
                    chosen = box->windowTitle().contains(it.key()) ? box->button(it.value()) : chosen;
                // With no usable answer, Return presses the box's default button.
                if (chosen)
                    click(chosen);
                else
                    key(box, Qt::Key_Return);
            } else if (auto* input = qobject_cast<QInputDialog*>(modal)) {
                modal->setProperty("journeyAnswered", true);
                if (inputs.isEmpty()) {
                    key(input, Qt::Key_Escape);
                } else {
                    // Ctrl+A selects any preset text so that the typed text replaces it.
                    key(input, Qt::Key_A, Qt::ControlModifier);
                    type(input, inputs.takeFirst());
                    key(input, Qt::Key_Return);
                }
            } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                modal->setProperty("journeyAnswered", true);
                if (this->files.isEmpty()) {
                    key(files, Qt::Key_Escape);
                } else {
                    // fileNameEdit is the name field of Qt's widget-based file dialog; a full path
                    // typed there and confirmed with Return accepts the dialog.
                    auto* name = files->findChild<QLineEdit*>(u"fileNameEdit"_s);
                    click(name);
                    type(name, this->files.takeFirst());
                    key(name, Qt::Key_Return);
                }
            }
        }
        m_busy = false;
    }

    // Started in the constructor and stopped only when the User is destroyed, so one User serves
    // the whole test.
    QTimer m_timer;
    QList<Handler> m_handlers;
    bool m_busy = false;
};

} // namespace

// One working day of a workshop, through the real program under a display:
// keystrokes and clicks only, against qtx-server, with the server's database
// checked at the end. Screenshots of the booking and the printed document go
// to the folder in QTX_JOURNEY_SHOTS (default: "journey" in the build).
class TestJourney : public QObject {
    Q_OBJECT
private:
    SoapServerProcess m_server;
    QTemporaryDir m_files;
    // Folder that receives the screenshots; set in initTestCase.
    QString m_shots;
    // Hannover, the customer's branch, has 25 of each.
    const QString m_searched = u"FT4103456057"_s;
    // Imported through the in-house file with quantity 2. It is also the article delivered last
    // week, so step 7 returns one unit of it.
    const QString m_imported1 = u"BL1113300583"_s;
    // Imported with quantity 1, and typed again in step 9 as the line kept for tomorrow.
    const QString m_imported2 = u"KS3114557331"_s;
    // No branch keeps it: the rest becomes a backorder.
    const QString m_backorder = u"RB 10"_s;

    // Returns the server's answer as text; the steps treat an empty answer as no match.
    QString sql(const QString& statement, const QStringList& binds = {}) const {
        return ClientRig::serverSql(m_server, statement, binds);
    }
    void shoot(const QString& name) const {
        // grabWindow(0) takes the whole screen, so a shot shows every window on the display, not
        // only the client.
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen->grabWindow(0).save(m_shots + u'/' + name));
    }
    static QString pdfText(const QString& file) {
        QProcess p;
        // -layout keeps printed columns side by side, and "-" sends the text to standard output,
        // which is read once the process ends or after 30 s.
        p.start(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The cell of a draft line (grid row) in the shop's grid.
    static QModelIndex cell(ClientRig& s, const QString& header, int row) {
        // The column is looked up by its header text, so the steps do not depend on column order;
        // row 1 is the first draft line, as in the steps.
        return s.grid()->gridModel().indexOf(s.grid()->grid().column(header), row);
    }
    // A click on a cell, Enter for its editor, the text and Enter.
    static void typeInto(ClientRig& s, const QString& header, int row, const QString& text) {
        User::clickCell(s.grid(), cell(s, header, row));
        // Return opens the cell's editor and Ctrl+A selects the old value, so the typed text
        // replaces it; the last Return commits it.
        User::key(s.grid(), Qt::Key_Return);
        User::key(s.grid(), Qt::Key_A, Qt::ControlModifier);
        User::type(s.grid(), text);
        User::key(s.grid(), Qt::Key_Return);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_files.isValid());
        // Real key and mouse events, window activation and screen grabs all need an X display.
        QVERIFY2(QGuiApplication::platformName() == u"xcb",
                 "the journey runs on a display: QT_QPA_PLATFORM=xcb under Xvfb");
        // Shots go to QTX_JOURNEY_SHOTS if it is set, otherwise to "journey" below QTX_BINARY_DIR,
        // otherwise to "journey" below the current folder.
        m_shots = qEnvironmentVariable(
            "QTX_JOURNEY_SHOTS", qEnvironmentVariable("QTX_BINARY_DIR", QDir::currentPath()) + u"/journey"_s);
        QVERIFY(QDir().mkpath(m_shots));
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        // The day starts with an empty draft order, so the row numbers used by the steps refer to
        // its first lines.
        QVERIFY(ClientRig::clearDraft(m_server));
        // Delivered to the workshop last week: one unit may come back.
        bool ok = false;
        // This open return entry for delivery LS880001 is what step 7's return links to; the final
        // check reads its RUECKSENDUNGSNR.
        ClientRig::serverSql(
            m_server,
            u"INSERT INTO RUECKSENDEARTIKEL (KDNR, KUNDENNR, DEBITORNR, ARTIKELNR, LIEFERUNGSNR, "
            "RECHNUNGSNR, DATUM, STATUS) VALUES ('10000', '10000', '10000', ?, 'LS880001', 'RG880001', "
            "'07.12.2026', '0')"_s,
            {m_imported1}, &ok);
        QVERIFY(ok);
    }

    void workingDay() {
        // The in-house file of the workshop's own system.
        const QString inHouse = m_files.filePath(u"werkstatt.txt"_s);
        {
            // The block closes the file, so it is complete before the import reads it.
            QFile f(inHouse);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Kunde;Adresse;Artikel;Menge;Lieferart;Filiale;Referenz\r\n");
            // Customer 10000 and address 0, then article, quantity, kind 2, and an empty branch
            // and reference, in the WebShop layout the import reads.
            f.write((u"10000;0;"_s + m_imported1 + u";2;2;;\r\n"_s).toLatin1());
            f.write((u"10000;0;"_s + m_imported2 + u";1;2;;\r\n"_s).toLatin1());
        }
        const QString pdf = m_files.filePath(u"beleg.pdf"_s);

        // Real widget dialogs parented to the main form, so User meets them as the active modal
        // widget and answers them.
        WidgetDialogs dialogs;
        User user;
        ClientRig s(m_server, false, {}, &dialogs);
        dialogs.setParentWidget(s.form);
        s.decideByHand();
        // The printed document of step 6 goes to this PDF, which pdfText reads back.
        s.platform.env.insert(u"QTX_PRINT_TO_PDF"_s, pdf);
        s.writeIni(u"Bestellung"_s, u"Auftragdrucken"_s, u"1"_s);
        QVERIFY(s.start());
        QVERIFY(s.showWindow());
        auto* pages = s.child<QTabWidget>(u"PageControl"_s);
        auto* bar = s.child<QMenuBar>(u"QTXMainMenu"_s);

        // 1. Log in.
        for (const auto& [field, text] : {std::pair{u"edKundennr"_s, u"10000"_s},
                                          {u"edKALDO_ID"_s, u"DEMO"_s},
                                          {u"edPasswort"_s, u"demo"_s}}) {
            auto* edit = s.child<QLineEdit>(field);
            User::click(edit);
            // Ctrl+A makes the typed text replace anything already in the field.
            User::key(edit, Qt::Key_A, Qt::ControlModifier);
            User::type(edit, text);
        }
        User::click(s.child<QPushButton>(u"btLogin"_s));
        QTRY_VERIFY2(s.form->session()->loggedIn(), qPrintable(user.boxes.join(u'\n') + s.lastLog(10)));
        // After login the draft order tab is current, and the grid steps below rely on that.
        QCOMPARE(pages->currentWidget()->objectName(), u"tsVerkaufskladde"_s);

        // 2. The extended search, its hit into the draft order, quantity and delivery kind.
        auto* quick = s.child<QLineEdit>(u"edArtikel"_s);
        User::click(quick);
        User::type(quick, m_searched);
        User::click(s.child<QPushButton>(u"BtSucheAlle"_s));
        // The extended search opens as a child of the main form, so it is found there by type.
        auto* search = s.form->findChild<TArtikelInfoForm*>();
        QVERIFY(search && search->isVisible());
        auto* hits = search->findChild<QTableView*>(u"SgArtikelListe"_s);
        QTRY_VERIFY(hits->model()->rowCount() > 0);
        // Rows are matched on the hit's number because the search may list more than the exact
        // article; with several matches the last one is taken.
        int hit = -1;
        for (int r = 0; r < hits->model()->rowCount(); ++r)
            hit = search->suche().model().hit(r).nummer == m_searched ? r : hit;
        QVERIFY(hit >= 0);
        // A click in the basket column takes the hit into the draft and closes the search.
        User::clickCell(hits, hits->model()->index(hit, SuchErgebnisModel::WarenkorbCol));
        QTRY_VERIFY(!search->isVisible());
        QTRY_COMPARE(s.shown(u"Artikelnummer"_s, 1), m_searched);
        typeInto(s, u"Menge"_s, 1, u"3"_s);
        QTRY_COMPARE(s.shown(u"Bestellen"_s, 1), u"JA"_s);
        User::clickCell(s.grid(), cell(s, u"Lieferungsart"_s, 1));
        User::key(s.grid(), Qt::Key_F6);
        auto* kinds = s.child<QListWidget>(u"lbLieferungscode"_s);
        QTRY_VERIFY(kinds->isVisible());
        QVERIFY(!kinds->findItems(u"Nachtexpress"_s, Qt::MatchExactly).isEmpty());
        // Each Down press moves one entry until Nachtexpress is current; the count bounds the loop
        // if it never gets there. The final check expects code 97 on the order head.
        for (int i = 0; i < kinds->count() && kinds->currentItem()->text() != u"Nachtexpress"; ++i)
            User::key(kinds, Qt::Key_Down);
        User::key(kinds, Qt::Key_Return);
        QTRY_COMPARE(s.shown(u"Lieferungsart"_s, 1), u"Nachtexpress"_s);

        // 3. A backorder: an article no branch keeps, and the decision "Lagerbestellung".
        typeInto(s, u"Artikelnummer"_s, 2, m_backorder);
        QTRY_COMPARE(s.shown(u"Artikelnummer"_s, 2), m_backorder);
        QString decision;
        // Armed before the quantity is typed, because entering it opens the decision window. Until
        // the window sets its opened property, the handler returns false and is retried on the
        // next poll.
        user.when(u"Rueckstand_BeschaffungForm"_s, [&](QWidget& d) {
            if (!d.property("opened").toBool())
                return false;
            auto* button = d.findChild<QPushButton*>(u"BtLagerauftrag"_s);
            decision = d.windowTitle() + u" / "_s + button->text();
            User::click(button);
            return true;
        });
        typeInto(s, u"Menge"_s, 2, u"5"_s);
        QTRY_VERIFY2(user.handled(), qPrintable(user.boxes.join(u'\n') + u'\n' + s.lastLog(15)));
        QCOMPARE(decision, u"Auftragsart festlegen / Alternativartikel wählen / Lagerbestellung"_s);
        QTRY_COMPARE(s.shown(u"Bestellen"_s, 2), u"JA"_s);
        QTRY_COMPARE(s.grid()->grid().value(u"ErrorMessage"_s, 2),
                     u"Der Artikel wird bei Bestellung in Rückstand genommen."_s);

        // 4. The in-house file through "Import", "InHouse".
        user.files << inHouse;
        // The lines entered so far stay.
        user.answers.insert(u"Bestellzeilen löschen"_s, QMessageBox::No);
        // Cleared so that the wait below finds only the summary box of this import.
        user.boxes.clear();
        User::clickMenu(bar, u"miVKKLImport"_s, u"miVKKLImportInHouse"_s);
        QTRY_VERIFY(!user.boxes.filter(u"Datenimport WebShop beendet."_s).isEmpty());
        // The file dialog has taken the queued path.
        QVERIFY(user.files.isEmpty());
        QStringList articles;
        for (int row = 1; row <= s.rows(); ++row)
            articles << s.shown(u"Artikelnummer"_s, row);
        QVERIFY2(articles.contains(m_imported1) && articles.contains(m_imported2),
                 qPrintable(articles.join(u',')));

        // 5. Book: F10, "Ja", the confirmation. The lines agree on the
        // import's reference, so none is asked for.
        user.boxes.clear();
        // Article numbers read from column 3 of DruckGrid when the booking's print window shows.
        QStringList confirmed;
        user.when(u"DruckForm"_s, [&](QWidget& window) {
            const QAbstractItemModel* model = window.findChild<QTableView*>(u"DruckGrid"_s)->model();
            for (int r = 0; r < model->rowCount(); ++r)
                confirmed << model->index(r, 3).data().toString().trimmed();
            // Returning false keeps the handler armed until the window is on screen, so the
            // screenshot shows it painted.
            if (!QTest::qWaitForWindowExposed(window.windowHandle()))
                return false;
            window.repaint();
            shoot(u"step5-booked.png"_s);
            User::click(window.findChild<QPushButton*>(u"BtEnde"_s));
            return true;
        });
        // F10 books from the grid, so a click first gives the grid the focus.
        User::clickCell(s.grid(), cell(s, u"Artikelnummer"_s, 1));
        User::key(s.grid(), Qt::Key_F10);
        QTRY_VERIFY2(user.handled(), qPrintable(user.boxes.join(u'\n') + u'\n' + s.lastLog(15)));
        // Four positions: the searched article, the backorder and the two imported lines.
        const QString question =
            user.boxes.filter(u"Wollen Sie die ausgewählten Zeilen (4 Positionen) bestellen ?"_s).value(0);
        QVERIFY2(!question.isEmpty(), qPrintable(user.boxes.join(u'\n')));
        // The text after "Referenz=" is the reference all lines share. It begins with 10000_, like
        // the import's reference, and it locates the order head below.
        const QString reference = question.section(u"Referenz="_s, 1).trimmed();
        QVERIFY2(reference.startsWith(u"10000_"_s), qPrintable(question));
        for (const QString& a : {m_searched, m_backorder, m_imported1, m_imported2})
            QVERIFY2(!confirmed.filter(a).isEmpty(), qPrintable(confirmed.join(u',')));
        const QString order = sql(u"SELECT NUMMER FROM VERKAUFSKOPF WHERE KUNDENNR = '10000' AND ART = 'AB' "
                                  "AND TRIM(IHRE_REFERENZ) = ?"_s,
                                  {reference});
        QVERIFY(!order.isEmpty());

        // 6. "Belege": the order by its number, its lines printed to PDF.
        User::clickTab(pages, u"tsBelege"_s);
        QTRY_COMPARE(pages->currentWidget()->objectName(), u"tsBelege"_s);
        // The search mode is chosen by the radio button's caption.
        for (QRadioButton* r : pages->currentWidget()->findChildren<QRadioButton*>())
            if (r->text() == u"Suche nach Belegnummer")
                User::click(r);
        auto* number = s.child<QLineEdit>(u"edBelegnr"_s);
        User::click(number);
        User::type(number, order);
        User::click(s.child<QPushButton>(u"L_Bestellungen"_s));
        auto* heads = s.child<QTableView>(u"sgBelege"_s);
        QTRY_VERIFY(heads->model()->rowCount() >= 1);
        // The first column that is not hidden, because a hidden column has no visible cell to
        // click.
        int visible = 0;
        while (heads->isColumnHidden(visible))
            ++visible;
        User::clickCell(heads, heads->model()->index(0, visible));
        auto* print = s.child<QPushButton>(u"BtZeilenDrucken"_s);
        QTRY_VERIFY(print->isEnabled());
        User::click(print);
        QWidget* printForm = nullptr;
        // Scans the top-level widgets for the visible print window; QTRY repeats the scan until
        // the window opens.
        const auto openPrintForm = [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                printForm = w->objectName() == u"BelegDruckForm" && w->isVisible() ? w : printForm;
            return printForm != nullptr;
        };
        QTRY_VERIFY(openPrintForm());
        // Cleared so that only this print's confirmation counts.
        user.boxes.clear();
        User::click(printForm->findChild<QPushButton*>(u"BtJetztDrucken"_s));
        QTRY_VERIFY2(!user.boxes.filter(u"Druckauftrag wurde ausgeführt."_s).isEmpty(),
                     qPrintable(user.boxes.join(u'\n')));
        shoot(u"step6-printed.png"_s);
        const QString printed = pdfText(pdf);
        // The backorder line is not among the texts checked in the PDF.
        for (const QString& a : {m_searched, m_imported1, m_imported2})
            QVERIFY2(printed.contains(a), qPrintable(printed));
        User::click(printForm->findChild<QPushButton*>(u"BtSchliessen"_s));

        // 7. One unit back: the returns tab, article and quantity, F10.
        User::clickTab(pages, u"tsRuecklieferung"_s);
        QTRY_COMPARE(pages->currentWidget()->objectName(), u"tsRuecklieferung"_s);
        auto* returns = s.child<QTableView>(u"sgVKKLRueck"_s);
        // Clicks a cell of the first return row, opens its editor with F2 and selects the old text
        // with Ctrl+A.
        const auto returnCell = [&](int column) {
            User::clickCell(returns, returns->model()->index(0, column));
            User::key(returns, Qt::Key_F2);
            User::key(returns, Qt::Key_A, Qt::ControlModifier);
        };
        returnCell(VkklColumns::iArtikelnummer);
        User::type(returns, m_imported1);
        User::key(returns, Qt::Key_Return);
        QTRY_COMPARE(returns->model()->index(0, VkklColumns::iArtikelnummer).data().toString(), m_imported1);
        returnCell(VkklColumns::iMenge);
        User::type(returns, u"1"_s);
        User::key(returns, Qt::Key_Return);
        user.boxes.clear();
        // The return asks for a reference in an input dialog; this text becomes IHRE_REFERENZ of
        // the RL head checked at the end.
        user.inputs << u"RUECK JOURNEY"_s;
        user.when(u"DruckForm"_s, [&](QWidget& window) {
            User::click(window.findChild<QPushButton*>(u"BtEnde"_s));
            return true;
        });
        User::key(returns, Qt::Key_F10);
        QTRY_VERIFY2(user.handled(), qPrintable(user.boxes.join(u'\n') + u'\n' + s.lastLog(15)));
        // The queued text was used, so the reference dialog did open.
        QVERIFY(user.inputs.isEmpty());
        QVERIFY2(!user.boxes.filter(u"Wollen Sie die ausgewählten Zeilen (1 Positionen) zurückliefern ?"_s)
                      .isEmpty(),
                 qPrintable(user.boxes.join(u'\n')));

        // 8. An option: "Standardmenge automatisch übernehmen", then "Ok".
        User::clickTab(pages, u"tsVerkaufskladde"_s);
        QTRY_COMPARE(pages->currentWidget()->objectName(), u"tsVerkaufskladde"_s);
        // With no item given, the bar's own action opens the options window.
        User::clickMenu(bar, u"miVKKLOptionen"_s);
        QWidget* options = s.client->optionen();
        QTRY_VERIFY(options->isVisible());
        auto* automatic = options->findChild<QCheckBox*>(u"CbMengeAutomatik"_s);
        // The start state decides the stored value: a box checked before gives OFF afterwards, an
        // unchecked one gives ON.
        const bool was = automatic->isChecked();
        User::click(automatic);
        QCOMPARE(automatic->isChecked(), !was);
        User::click(options->findChild<QPushButton*>(u"bOptionenOk"_s));
        QTRY_VERIFY(!options->isVisible());

        // 9. One more line for tomorrow, then the end through "Programmende":
        // the lines are kept with quantity 0.
        typeInto(s, u"Artikelnummer"_s, 1, m_imported2);
        QTRY_COMPARE(s.shown(u"Artikelnummer"_s, 1), m_imported2);
        typeInto(s, u"Menge"_s, 1, u"1"_s);
        QTRY_COMPARE(s.shown(u"Bestellen"_s, 1), u"JA"_s);
        QString ending;
        // The info label's text is kept for the reserved-positions check once the window has
        // closed.
        user.when(u"ProgrammendeForm"_s, [&](QWidget& d) {
            ending = d.findChild<QLabel*>(u"lbBeendenInfo"_s)->text();
            User::click(d.findChild<QRadioButton*>(u"rgBeenden2"_s));
            User::click(d.findChild<QPushButton*>(u"btBeenden"_s));
            return true;
        });
        // The window's close button: without a window manager the test asks
        // for the close as the window system does.
        s.form->windowHandle()->close();
        QTRY_VERIFY2(user.handled(), qPrintable(user.boxes.join(u'\n') + u'\n' + s.lastLog(15)));
        QTRY_VERIFY(!s.form->isVisible());
        QVERIFY2(ending.contains(u"Es sind 1 Positionen zur Bestellung reserviert."_s), qPrintable(ending));
        QVERIFY(!s.form->session()->loggedIn());

        // The server's database after the day.
        const auto lines = [&](const QString& belegnr, const QString& art) {
            // A document's lines as "NUMMER:MENGE", sorted as strings and joined with '|'.
            // SkipEmptyParts turns a document without lines into an empty list.
            return sql(u"SELECT GROUP_CONCAT(NR, '|') FROM (SELECT TRIM(NUMMER) || ':' || TRIM(MENGE) AS NR "
                       "FROM VERKAUFSZEILE WHERE BELEGNR = ? AND BELEGART = ? ORDER BY NR)"_s,
                       {belegnr, art})
                .split(u'|', Qt::SkipEmptyParts);
        };
        // Sorted as strings: BL1113300583:2, FT4103456057:3, KS3114557331:1, RB 10:5. That is the
        // imported line, the searched article with 3, the second imported line and the backorder
        // with 5.
        QCOMPARE(lines(order, u"AB"_s), (QStringList{m_imported1 + u":2"_s, m_searched + u":3"_s,
                                                     m_imported2 + u":1"_s, m_backorder + u":5"_s}));
        // Night express for the order, the backorder on the central branch.
        QCOMPARE(
            sql(u"SELECT TRIM(LIEFERUNGSCODE) FROM VERKAUFSKOPF WHERE NUMMER = ? AND ART = 'AB'"_s, {order}),
            u"97"_s);
        QCOMPARE(sql(u"SELECT TRIM(FILIALE) FROM VERKAUFSZEILE WHERE BELEGNR = ? AND BELEGART = 'AB' AND "
                     "TRIM(NUMMER) = ?"_s,
                     {order, m_backorder}),
                 u"F01"_s);
        // Found by the reference typed in step 7.
        const QString rueck = sql(u"SELECT NUMMER FROM VERKAUFSKOPF WHERE KUNDENNR = '10000' AND ART = 'RL' "
                                  "AND TRIM(IHRE_REFERENZ) = 'RUECK JOURNEY'"_s);
        QVERIFY(!rueck.isEmpty());
        QCOMPARE(lines(rueck, u"RL"_s), QStringList{m_imported1 + u":1"_s});
        // The return entry inserted in initTestCase now carries the return's number.
        QCOMPARE(sql(u"SELECT RUECKSENDUNGSNR FROM RUECKSENDEARTIKEL WHERE LIEFERUNGSNR = 'LS880001'"_s),
                 rueck);
        QCOMPARE(sql(u"SELECT BESE_VALUE FROM BENUTZER_OPTION WHERE KDNR = '10000' AND BENU_LOGIN = 'DEMO' "
                     "AND BESE_KEY = 'MENGE_AUTOMATIK'"_s),
                 was ? u"OFF"_s : u"ON"_s);
        // Only the line from step 9 is left in the draft, with quantity 0; the booked lines are
        // gone.
        QCOMPARE(sql(u"SELECT GROUP_CONCAT(TRIM(ARTIKELNR) || ':' || TRIM(MENGE), '|') FROM VERKAUFSKLADDE "
                     "WHERE KUNDENNR = '10000' AND TRIM(ARTIKELNR) <> ''"_s),
                 m_imported2 + u":0"_s);
    }
};

int main(int argc, char** argv) {
    QtxApplication app(argc, argv);
    // As the program starts: its style, and Qt's own texts in German.
    QApplication::setStyle(new HintStyle);
    QTranslator qtTexts;
    // German qtbase texts give Qt's own dialogs German captions. The translator lives until main
    // returns, and if loading fails the English texts stay.
    if (qtTexts.load(QLocale(QLocale::German), u"qtbase"_s, u"_"_s,
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    TestJourney test;
    // Sets the source folder that QTest uses to find test data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journey.moc"
