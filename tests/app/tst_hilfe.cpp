/*
 * Tests the client's help dialog, the newsletter shown after login, the embedded catalogue browser
 * and the address label, against one server process started for the whole run. Each test builds a
 * fresh ClientRig that starts the client, can log in, and exposes its widgets by object name. The
 * helpers store the server's newsletter text, read values from a web view's page by script, and
 * read the client's ini file. init removes the stored newsletter option and the newsletter row
 * before each test, so each case starts with the newsletter not yet dismissed.
 */
#include "clientrig.h"
#include "session/useroptions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

// Help window, newsletter and browser window of the client built by the
// composition root, against qtx-server and the pages of its web site.
class TestHilfe : public QObject {
    Q_OBJECT
private:
    // Started once in initTestCase and shared by all test functions; its SOAP port is also the
    // port of the web pages the views load.
    SoapServerProcess m_server;

    QString web() const { return u"http://127.0.0.1:%1"_s.arg(m_server.soapPort()); }
    void newsletter(const QString& text) {
        bool ok = false;
        // INSERT OR REPLACE with the fixed key '0' keeps a single newsletter row, so a second call
        // overwrites the text instead of adding one.
        ClientRig::serverSql(
            m_server, u"INSERT OR REPLACE INTO TEXTE (ART, SCHLUESSEL, TEXT) VALUES ('NEWSLETTER', '0', ?)"_s,
            {text}, &ok);
        QVERIFY(ok);
    }
    static QDialog* hilfe(const ClientRig& s) { return s.child<QDialog>(u"HilfeForm"_s); }
    // Searches the main form's children, so it returns null when the named view was never created,
    // which textMode relies on.
    static QWebEngineView* view(const ClientRig& s, const QString& name) {
        return s.form->findChild<QWebEngineView*>(name);
    }
    // A value of the page's DOM, read by script.
    static QString js(QWebEngineView* v, const QString& script) {
        // The answer lives in a shared pointer because the callback can still arrive after a
        // timeout has returned; the lambda's own copy keeps the storage alive for that late write.
        auto result = std::make_shared<std::optional<QString>>();
        v->page()->runJavaScript(script, [result](const QVariant& value) { *result = value.toString(); });
        // runJavaScript answers asynchronously; qWaitFor runs the event loop for up to 10 s, and
        // the fixed fallback text lets a comparison fail with a readable value.
        if (!QTest::qWaitFor([result] { return result->has_value(); }, 10000))
            return u"(no answer)"_s;
        return **result;
    }
    static QString inputValues(QWebEngineView* v) {
        // Two empty fields give "|", two filled ones give "a|b".
        return js(v, u"Array.from(document.querySelectorAll('input')).map(e => e.value).join('|')"_s);
    }
    static QString iniValue(const ClientRig& s, const QString& key) {
        // The key is group/key, so "OPTIONS/LETZTE_WIKI_NEWS" reads LETZTE_WIKI_NEWS in the
        // [OPTIONS] section of the ini file beside the client.
        return QSettings(s.beside(u".ini"_s), QSettings::IniFormat).value(key).toString();
    }

private Q_SLOTS:
    // Without a running server no test can pass, so the whole run stops here with the server's
    // error.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() {
        ClientRig::clearOption(m_server, u"LETZTE_WIKI_NEWS"_s);
        ClientRig::serverSql(m_server, u"DELETE FROM TEXTE WHERE ART = 'NEWSLETTER'"_s);
    }

    // The newsletter of 303 opens after the login in the embedded browser;
    // "nicht mehr anzeigen" keeps it closed at the next login, while the
    // menu item "Hilfe" still opens the help page.
    void newsletterAfterLogin_data() {
        // The same scenario runs once over the plain connection and once over SOAP.
        QTest::addColumn<bool>("soap");
        QTest::newRow("tcp") << false;
        QTest::newRow("soap") << true;
    }
    void newsletterAfterLogin() {
        QFETCH(bool, soap);
        // As the later comparisons show, the first line is the address the help menu opens and the
        // second the newsletter address.
        newsletter(u"{WEB}/hilfe/index.html\r\n{WEB}/news/2024-03.html\r\nNewsletter\r\nText"_s);
        const QString newsUrl = web() + u"/news/2024-03.html"_s;
        {
            // This first client lives only in this block, so it is gone before the server row is
            // checked and the second client logs in.
            ClientRig s(m_server, soap);
            QVERIFY(s.start());
            QVERIFY2(s.login(), qPrintable(s.lastLog()));
            QDialog* form = hilfe(s);
            QVERIFY(form && form->isVisible());
            QWebEngineView* wiki = view(s, u"WikiBrowser"_s);
            QVERIFY(wiki);
            // Pages load asynchronously; both the address and the title are polled for up to 20 s.
            QTRY_COMPARE_WITH_TIMEOUT(wiki->url().toString(), newsUrl, 20000);
            QTRY_COMPARE_WITH_TIMEOUT(wiki->title(), u"Newsletter März"_s, 20000);
            QVERIFY(s.child<QPushButton>(u"BtNewsletter"_s)->isVisible());
            QVERIFY(!s.child<QPlainTextEdit>(u"HilfeMemo"_s)->isVisible());
            auto* box = s.child<QCheckBox>(u"CbNewsNichtzeigen"_s);
            QVERIFY(box->isVisible());
            // A real mouse click near the left edge, so the box reacts as it would to a user.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
            QVERIFY(box->isChecked());
            form->close();
            QVERIFY(!form->isVisible());
            // After the close the dismissed address is expected in the ini file and in the
            // session's options alike.
            QCOMPARE(iniValue(s, u"OPTIONS/LETZTE_WIKI_NEWS"_s), newsUrl);
            QCOMPARE(s.client->session()->options().value(u"LETZTE_WIKI_NEWS"_s), newsUrl);
        }
        // The server row for user 10000 holds it as well, so the dismissal outlives this client.
        QCOMPARE(ClientRig::serverSql(m_server,
                                      u"SELECT BESE_VALUE FROM BENUTZER_OPTION WHERE KDNR = '10000' AND "
                                      "BESE_KEY = 'LETZTE_WIKI_NEWS'"_s),
                 newsUrl);
        ClientRig s(m_server, soap);
        QVERIFY(s.start());
        QVERIFY2(s.login(), qPrintable(s.lastLog()));
        // With the newsletter dismissed, the help window stays closed at login.
        QVERIFY(!hilfe(s)->isVisible());
        s.child<QAction>(u"miVkklHelp"_s)->trigger();
        QVERIFY(hilfe(s)->isVisible());
        // The menu opens the first line's address, and the dismiss box is not offered for the help
        // page.
        QTRY_COMPARE_WITH_TIMEOUT(view(s, u"WikiBrowser"_s)->url().toString(), web() + u"/hilfe/index.html"_s,
                                  20000);
        QVERIFY(!s.child<QCheckBox>(u"CbNewsNichtzeigen"_s)->isVisible());
        hilfe(s)->close();
    }

    // Without links the window shows the text lines and the help text
    // (304); a link of the https scheme is no link. No browser is started.
    void textMode_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("stored");
        // In both rows the value stored on dismissal is the second line, whether or not it is an
        // address.
        QTest::newRow("no links") << u"-\r\nNEWS-7\r\n-\r\nEins\r\nZwei"_s << u"NEWS-7"_s;
        QTest::newRow("https") << u"https://x/h\r\nhttps://x/n\r\n-\r\nEins\r\nZwei"_s << u"https://x/n"_s;
    }
    void textMode() {
        QFETCH(QString, answer);
        newsletter(answer);
        ClientRig s(m_server, false);
        QVERIFY(s.start());
        QVERIFY2(s.login(), qPrintable(s.lastLog()));
        QVERIFY(hilfe(s)->isVisible());
        QVERIFY(!view(s, u"WikiBrowser"_s));
        QVERIFY(!s.child<QWidget>(u"BrowserPanel"_s)->isVisible());
        QVERIFY(!s.child<QPushButton>(u"BtNewsletter"_s)->isVisible());
        auto* memo = s.child<QPlainTextEdit>(u"HilfeMemo"_s);
        QVERIFY(memo->isVisible());
        // The lines after the third, followed by the client's own help text; the CRLF separators
        // come out as \n.
        QCOMPARE(memo->toPlainText(),
                 u"Eins\nZwei\nF2 Artikelsuche\nF10 Bestellen\nBei Fragen: Hotline 0511 4711-0"_s);
        auto* box = s.child<QCheckBox>(u"CbNewsNichtzeigen"_s);
        box->click();
        hilfe(s)->close();
        // QTEST compares with the row's "stored" column.
        QTEST(iniValue(s, u"OPTIONS/LETZTE_WIKI_NEWS"_s), "stored");
        // Shown again, the help text is not added twice.
        s.child<QAction>(u"miVkklHelp"_s)->trigger();
        // Exactly one occurrence shows the help text was not appended again on the second showing.
        QCOMPARE(memo->toPlainText().count(u"F10 Bestellen"_s), 1);
        hilfe(s)->close();
    }

    // The browser fills in the catalogue's sign-in form reached by
    // ButtonURL2 or by a link, not one reached by ButtonURL1 or ButtonURL9;
    // a refused page opens the last button's address again.
    void browserSignIn() {
        const QString katalog = web() + u"/katalog/index.php"_s;
        // These options are set before the client starts and removed at the test's end, so other
        // tests see the server without them.
        QVERIFY(ClientRig::setOption(m_server, u"_M_SYSOPTION"_s, u"$*B*"_s));
        QVERIFY(ClientRig::setOption(m_server, u"_M_YQLOGIN"_s, u"meier"_s));
        QVERIFY(ClientRig::setOption(m_server, u"_M_YQPASSWORT"_s, u"geheim"_s));
        QVERIFY(ClientRig::setOption(m_server, u"_M_YQURL"_s, katalog));
        ClientRig s(m_server, false);
        // Written before start so that the client reads it when starting.
        s.writeIni(u"BROWSER"_s, u"ZELMOR_URL"_s, katalog);
        QVERIFY(s.start());
        // The browser button is hidden before login and visible only after it.
        QVERIFY(!s.child<QPushButton>(u"ButtonBrowser"_s)->isVisible());
        QVERIFY(s.showWindow());
        QVERIFY2(s.login(), qPrintable(s.lastLog()));
        auto* button = s.child<QPushButton>(u"ButtonBrowser"_s);
        QVERIFY(button->isVisible());
        button->click();
        auto* browser = s.child<QDialog>(u"BrowserForm"_s);
        QVERIFY(browser->isVisible());
        // The browser window takes the main form's height.
        QCOMPARE(browser->height(), s.form->height());
        for (const QString& name : {u"ButtonURL1"_s, u"ButtonURL2"_s, u"ButtonURL3"_s, u"ButtonURL9"_s})
            QVERIFY2(s.child<QPushButton>(name)->isVisible(), qPrintable(name));
        QWebEngineView* page = view(s, u"WebBrowser"_s);
        auto* memo = browser->findChild<QPlainTextEdit*>(u"Memo1"_s);
        auto* address = browser->findChild<QLineEdit*>(u"EditBrowserURL"_s);
        // Waits until the sign-in filler went through a page after the mark.
        auto settled = [memo](const QString& mark) {
            return QTest::qWaitFor(
                [&] {
                    const QString t = memo->toPlainText();
                    const qsizetype at = t.lastIndexOf(mark);
                    return at >= 0 && t.indexOf(u"WebBrowserDocumentComplete End"_s, at) > 0;
                },
                20000);
        };

        memo->clear();
        s.child<QPushButton>(u"ButtonURL2"_s)->click();
        QVERIFY2(settled(u"Button 2"_s), qPrintable(memo->toPlainText()));
        // The two inputs carry the login and password options set above.
        QTRY_COMPARE_WITH_TIMEOUT(inputValues(page), u"meier|geheim"_s, 10000);
        QCOMPARE(js(page, u"document.getElementById('anmelden').textContent"_s), u"Sign In"_s);
        QCOMPARE(js(page, u"typeof auto_anmeldung"_s), u"function"_s);
        // The "d" completion lines appear only when the form is filled, as the loop below checks
        // by their absence.
        QVERIFY(memo->toPlainText().contains(u"WebBrowserDocumentComplete d3"_s));

        for (const QString& name : {u"ButtonURL1"_s, u"ButtonURL9"_s}) {
            memo->clear();
            s.child<QPushButton>(name)->click();
            // name.right(1) turns "ButtonURL9" into "9", so the awaited mark is "Button 9".
            QVERIFY2(settled(u"Button "_s + name.right(1)), qPrintable(memo->toPlainText()));
            QVERIFY2(!memo->toPlainText().contains(u"WebBrowserDocumentComplete d"_s), qPrintable(name));
            // "|" means both inputs stayed empty.
            QCOMPARE(inputValues(page), u"|"_s);
        }

        // "Kein Zugriff": back to the last button's address (ButtonURL9's).
        memo->clear();
        // Entering the refusal page's address by hand; the last button clicked was ButtonURL9, so
        // its address is expected next.
        address->setText(web() + u"/katalog/kein-zugriff.html"_s);
        QTest::keyClick(address, Qt::Key_Return);
        QVERIFY(browser->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(memo->toPlainText().contains(u"WebBrowserDocumentComplete f1"_s), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(page->url().toString().contains(u"/katalog-test/cc/index.php"_s), 20000);
        // Reached by the refusal, not by a button: the form is filled in.
        QTRY_COMPARE_WITH_TIMEOUT(inputValues(page), u"meier|geheim"_s, 20000);
        browser->close();
        // Removes the options set at the start.
        for (const QString& key : {u"_M_SYSOPTION"_s, u"_M_YQLOGIN"_s, u"_M_YQPASSWORT"_s, u"_M_YQURL"_s})
            ClientRig::clearOption(m_server, key);
    }

    // A right click on the address label copies it; a left click does nothing.
    void addressLabel() {
        ClientRig s(m_server, false);
        QVERIFY(s.start());
        QVERIFY(s.showWindow());
        auto* label = s.child<QLabel>(u"LabelWAS_url"_s);
        QVERIFY(!label->text().isEmpty());
        // A known clipboard text, so an unchanged value proves the left click copied nothing.
        QApplication::clipboard()->setText(u"vorher"_s);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), u"vorher"_s);
        // dialogs.shown records each message the client shows; none may come from the left click.
        QVERIFY(s.dialogs.shown.isEmpty());
        QTest::mouseClick(label, Qt::RightButton);
        QCOMPARE(QApplication::clipboard()->text(), label->text());
        // The right click shows exactly one message, titled with the copy notice and holding the
        // copied address.
        QCOMPARE(s.dialogs.shown.size(), 1);
        QCOMPARE(s.dialogs.shown.first().title, u"Adresse wurde in die Zwischenablage kopiert."_s);
        QCOMPARE(s.dialogs.shown.first().text, label->text());
    }
};

int main(int argc, char** argv) {
    // The browser engine runs as root and without a GPU here.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // Qt WebEngine needs shared OpenGL contexts, and this attribute takes effect only when set
    // before the QApplication exists.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestHilfe test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hilfe.moc"
