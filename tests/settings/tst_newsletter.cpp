/*
 * Table-driven tests that pin down, on plain strings only, how NewsLetterState reads a newsletter
 * answer, how SignInFiller finds and fills a sign-in form, how BrowserSites builds button
 * addresses, and when EmbeddedBrowser may start. Each _data method fills a table, and its partner
 * method fetches the row and compares results with QTEST, which looks up the expected column by
 * its name. The answer test feeds an optional earlier answer and then the answer under test into
 * one state object, so a row can check what survives a second answer. The browser test builds a
 * fake helper in a temporary directory and an environment holding at most one variable.
 */
#include "settings/newsletter.h"
#include "settings/signinfiller.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The rules of the help window and the browser window's sign-in filler on
// plain text: how a newsletter answer sets the state, and how a catalogue
// page is read and filled in.
class TestNewsLetter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answer_data() {
        // An empty list means the row starts from a fresh state with no earlier answer.
        QTest::addColumn<QStringList>("before"); // an earlier answer of the run
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<QString>("helpUrl");
        QTest::addColumn<QString>("newsUrl");
        QTest::addColumn<QString>("newsId");
        QTest::addColumn<bool>("textMode");
        QTest::addColumn<QStringList>("memo"); // in text mode

        const QString help = u"http://site/hilfe/"_s;
        const QString news = u"http://site/news/1.html"_s;
        // When the first two lines are lower-case http links, they become helpUrl and newsUrl,
        // newsId takes the news address, and the later lines are ignored.
        QTest::newRow("two links, third line dropped")
            << QStringList() << QStringList{help, news, u"http://dropped"_s, u"Zeile"_s} << help << news
            << news << false << QStringList();
        // When neither of the first two lines is a link, the second line becomes the id, the third
        // is skipped, and the lines from the fourth on become the memo.
        QTest::newRow("no links: text mode from the fourth line")
            << QStringList() << QStringList{u"-"_s, u"NEWS-7"_s, u"x"_s, u"Eins"_s, u"Zwei"_s} << QString()
            << QString() << u"NEWS-7"_s << true << QStringList{u"Eins"_s, u"Zwei"_s};
        QTest::newRow("https is no link")
            << QStringList() << QStringList{u"https://site/hilfe/"_s, u"https://site/news"_s, u"x"_s, u"T"_s}
            << QString() << QString() << u"https://site/news"_s << true << QStringList{u"T"_s};
        // Two lines give text mode with an empty memo, because there is no fourth line.
        QTest::newRow("upper-case scheme is no link")
            << QStringList() << QStringList{u"HTTP://site/"_s, u"n"_s} << QString() << QString() << u"n"_s
            << true << QStringList();
        // A help link alone sets helpUrl, leaves newsUrl empty and still takes the id, and does
        // not switch to text mode.
        QTest::newRow("help link only: no text mode, no newsletter")
            << QStringList() << QStringList{help, u"NEWS-8"_s} << help << QString() << u"NEWS-8"_s << false
            << QStringList();
        // A single line becomes the memo itself and leaves the addresses and the id empty.
        QTest::newRow("one line: state kept, text mode")
            << QStringList() << QStringList{u"Nur Text"_s} << QString() << QString() << QString() << true
            << QStringList{u"Nur Text"_s};
        // The earlier answer sets both links; the later text answer then changes only newsId and
        // does not bring text mode back.
        QTest::newRow("links stay once known")
            << QStringList{help, news} << QStringList{u"-"_s, u"NEWS-9"_s, u"x"_s, u"Text"_s} << help << news
            << u"NEWS-9"_s << false << QStringList();
        // An empty answer changes nothing and returns no memo.
        QTest::newRow("empty answer keeps everything")
            << QStringList{help, news} << QStringList() << help << news << news << false << QStringList();
    }
    void answer() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, answer);
        NewsLetterState s;
        if (!before.isEmpty())
            s.take(before);
        // The memo is the return value of this second take only.
        const std::optional<QStringList> memo = s.take(answer);
        QTEST(s.helpUrl, "helpUrl");
        QTEST(s.newsUrl, "newsUrl");
        QTEST(s.newsId, "newsId");
        QTEST(s.textMode, "textMode");
        // The optional holds a value exactly when the state is in text mode.
        QCOMPARE(memo.has_value(), s.textMode);
        if (memo)
            QTEST(*memo, "memo");
    }

    // What is offered at login and what "nicht mehr anzeigen" stores: the
    // id in text mode, the newsletter's address otherwise.
    void offerAndStoredKey_data() {
        // somethingToShow is true for a newsletter link, or for text mode with an id; storedKey is
        // the news address in the first case and the id in the second.
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<bool>("show");
        QTest::addColumn<QString>("key");
        QTest::newRow("newsletter link")
            << QStringList{u"http://h"_s, u"http://n"_s} << true << u"http://n"_s;
        QTest::newRow("help link only") << QStringList{u"http://h"_s, u"N-1"_s} << false << QString();
        QTest::newRow("text with id") << QStringList{u"-"_s, u"N-1"_s, u"-"_s, u"T"_s} << true << u"N-1"_s;
        // Text mode with an empty id offers nothing and stores an empty key.
        QTest::newRow("text without id")
            << QStringList{u"-"_s, QString(), u"-"_s, u"T"_s} << false << QString();
    }
    void offerAndStoredKey() {
        QFETCH(QStringList, answer);
        NewsLetterState s;
        s.take(answer);
        QTEST(s.somethingToShow(), "show");
        QTEST(s.storedKey(), "key");
    }

    void position_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("signedIn");
        const QString form = u"<form><input placeholder=\"Login\"><input placeholder=\"Key\"></form>"_s;
        // The expected position is one past the start of the Login attribute: "<form><input " is
        // 13 characters long, so the attribute starts at 13 and the expected position is 14.
        const qsizetype at = form.indexOf(u"placeholder=\"Login\""_s) + 1;
        QTest::newRow("sign-in by link") << form << 0 << int(at) << false;
        QTest::newRow("sign-in by ButtonURL2") << form << 2 << int(at) << false;
        QTest::newRow("sign-in by ButtonURL3") << form << 3 << int(at) << false;
        // Modes 1 and 9 give -1 even though the form is present, while modes 0, 2 and 3 find the
        // field.
        QTest::newRow("sign-in by ButtonURL1 not filled") << form << 1 << -1 << false;
        QTest::newRow("sign-in by ButtonURL9 not filled") << form << 9 << -1 << false;
        // The page holds the user name escaped as "yq&lt;1" while the call passes "yq<1", so this
        // row only passes if the name is compared after unescaping.
        QTest::newRow("signed in") << u"<span class=\"username\">yq&lt;1</span>"_s + form << 0 << -1 << true;
        // Pages without the Login input give 0, whether or not some other name is shown.
        QTest::newRow("another user signed in")
            << u"<span class=\"username\">other</span>"_s << 0 << 0 << false;
        QTest::newRow("no form") << u"<p>Kein Zugriff</p>"_s << 0 << 0 << false;
    }
    void position() {
        QFETCH(QString, html);
        QFETCH(int, mode);
        bool signedIn = false;
        QTEST(SignInFiller::position(html, u"yq<1"_s, mode, &signedIn), "position");
        QTEST(signedIn, "signedIn");
    }

    void fill() {
        // PLACEHOLDER and HEAD are upper-case on purpose, and the second ">Sign In</button>" sits
        // inside a paragraph rather than a button.
        const QString page = u"<html><HEAD><title>t</title></HEAD><body>"
                             "<input PLACEHOLDER=\"Login\"><input placeholder=\"Key\">"
                             "<button class=\"b\">Sign In</button><p>>Sign In</button></p></body></html>"_s;
        const QString out = SignInFiller::fill(page, u"meier"_s, u"ge\"heim<"_s, u"https://demo.yq/"_s);
        QVERIFY2(out.contains(u"<input value=\"meier\">"_s), qPrintable(out));
        // A quote in the key cannot leave the attribute.
        QVERIFY2(out.contains(u"<input value=\"ge&quot;heim&lt;\">"_s), qPrintable(out));
        QVERIFY(out.startsWith(u"<html><head><base href=\"https://demo.yq/\"><title>"_s));
        // Only the real button may get the id; the stray closing tag inside the paragraph must
        // stay untouched.
        QCOMPARE(out.count(u"id=\"anmelden\""_s), 1);
        QVERIFY(out.contains(u"<button class=\"b\" id=\"anmelden\">Sign In</button>"_s));
        // The script is expected with CRLF line ends, placed directly before the body end.
        const QString script = u"<script type=\"text/javascript\">\r\n"
                               "  function auto_anmeldung() {\r\n"
                               "    const button = document.getElementById(\"anmelden\");\r\n"
                               "    button.click();\r\n"
                               "  };\r\n"
                               "</script>\r\n</body>"_s;
        QVERIFY2(out.contains(script), qPrintable(out));
        // A page without head, form, button or body end stays as it was.
        const QString plain = u"<p>nichts</p>"_s;
        QCOMPARE(SignInFiller::fill(plain, u"a"_s, u"b"_s, u"x"_s), plain);
    }

    void sites_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("url");
        const QString soap = u"http://127.0.0.1:8281/QTX_M6/QTX_Server.dll/soap/IQTX_SoapServer"_s;
        QTest::newRow("Zelmor") << soap << 1 << u"http://127.0.0.1:8281/zelmor/index.html"_s;
        // Button 2 returns the second argument of buttonUrl unchanged.
        QTest::newRow("YQ URL") << soap << 2 << u"http://yq.example/start"_s;
        QTest::newRow("VIN search")
            << soap << 3 << u"http://127.0.0.1:8281/katalog/index.php?task=vehicles&Locale=de_DE"_s;
        QTest::newRow("YQ test") << soap << 9
                                 << u"http://127.0.0.1:8281/katalog-test/cc/index.php?title=FindOEM"_s;
        QTest::newRow("no server yet") << QString() << 1 << u"http://127.0.0.1:8080/zelmor/index.html"_s;
    }
    void sites() {
        QFETCH(QString, server);
        QFETCH(int, button);
        QTEST(BrowserSites::read(nullptr, server).buttonUrl(button, u"http://yq.example/start"_s), "url");
    }

    // Whether the embedded browser can start: its helper must be there, and
    // under root it runs only with its sandbox switched off.
    void embeddedBrowser_data() {
        QTest::addColumn<bool>("helperThere");
        QTest::addColumn<bool>("root");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("reason");
        QTest::newRow("user") << true << false << QString() << QString() << true << QString();
        // Running as root with no sandbox variable is refused, and the reason names the variable
        // to set.
        QTest::newRow("root") << true << true << QString() << QString() << false
                              << QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1");
        QTest::newRow("root, sandbox off") << true << true << QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")
                                           << QStringLiteral("1") << true << QString();
        // --no-sandbox counts even among other Chromium flags.
        QTest::newRow("root, --no-sandbox")
            << true << true << QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")
            << QStringLiteral("--disable-gpu --no-sandbox") << true << QString();
        QTest::newRow("root, other flags")
            << true << true << QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS") << QStringLiteral("--disable-gpu")
            << false << QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1");
        QTest::newRow("helper missing")
            << false << false << QString() << QString() << false << QStringLiteral("Hilfsprogramm");
    }
    void embeddedBrowser() {
        QFETCH(bool, helperThere);
        QFETCH(bool, root);
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(bool, available);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // In the "helper missing" row nothing is written, so this path does not exist.
        const QString helper = dir.filePath(QStringLiteral("QtWebEngineProcess"));
        if (helperThere) {
            QFile f(helper);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.close();
            // The owner execute bit is set on top of the file's current permissions.
            QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner));
        }
        // The environment starts empty, so variables of the real process cannot change a row's
        // outcome.
        QProcessEnvironment env;
        if (!variable.isEmpty())
            env.insert(variable, value);
        const EmbeddedBrowser b = EmbeddedBrowser::check(env, root, helper);
        QCOMPARE(b.available, available);
        // An empty expected reason always matches here, so the next line ties an empty reason to
        // availability.
        QVERIFY2(b.reason.contains(reason), qPrintable(b.reason));
        QCOMPARE(b.reason.isEmpty(), available);
    }
};

QTEST_GUILESS_MAIN(TestNewsLetter)
#include "tst_newsletter.moc"
