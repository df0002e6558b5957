/*
 * Works out the addresses behind the browser window's site buttons, and reads and rewrites a
 * catalogue page's HTML text for signing in. BrowserSites::read derives default addresses from the
 * server's origin and lets the INI override them; buttonUrl then maps a button number to one of
 * those addresses. position decides from one reading of a page whether it is to be filled. fill
 * returns the altered text, which the caller loads in place of the page. aborted and refused each
 * recognise a page by one fixed phrase.
 */
#include "settings/signinfiller.h"

#include "session/lokalini.h"

#include <QStringList>
#include <QUrl>

using namespace Qt::StringLiterals;

BrowserSites BrowserSites::read(const LokalIni* ini, const QString& serverUrl) {
    const QUrl server(serverUrl);
    const QString origin = server.isValid() && !server.host().isEmpty()
                               ? server
                                     .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                                               QUrl::RemoveUserInfo)
                                     .toString(QUrl::StripTrailingSlash)
                               : u"http://127.0.0.1:8080"_s;
    BrowserSites s;
    s.zelmor = origin + u"/zelmor/index.html"_s;
    s.yqDemo = origin + u"/katalog"_s;
    s.yqTest = origin + u"/katalog-test"_s;
    // Each INI entry that is present replaces its default; with a null ini the defaults stand.
    if (ini) {
        s.zelmor = ini->read(u"BROWSER"_s, u"ZELMOR_URL"_s, s.zelmor);
        s.yqDemo = ini->read(u"BROWSER"_s, u"YQ_DEMO_URL"_s, s.yqDemo);
        s.yqTest = ini->read(u"BROWSER"_s, u"YQ_TEST_URL"_s, s.yqTest);
    }
    return s;
}

QString BrowserSites::buttonUrl(int button, const QString& yqUrl) const {
    // Trailing slashes are cut so the fixed paths below, which begin with one, don't double them:
    // "…/katalog/" plus "/index.php…" gives "…/katalog/index.php…".
    auto site = [](QString base) {
        while (base.endsWith(u'/'))
            base.chop(1);
        return base;
    };
    switch (button) {
    case 1:
        return zelmor;
    case 2:
        return yqUrl;
    case 3:
        return site(yqDemo) + u"/index.php?task=vehicles&Locale=de_DE"_s;
    case 9:
        return site(yqTest) + u"/cc/index.php?title=FindOEM"_s;
    default:
        return {};
    }
}

namespace SignInFiller {

QString signedInMarker(const QString& yqLogin) {
    // The page shows the name as HTML text.
    return u"<span class=\"username\">"_s + yqLogin.toHtmlEscaped() + u"</span>"_s;
}

int position(const QString& html, const QString& yqLogin, int buttonMode, bool* signedIn) {
    // Being signed in wins over the button: the result is then -1 and *signedIn is true, whatever
    // buttonMode is.
    const bool in = html.contains(signedInMarker(yqLogin));
    if (signedIn)
        *signedIn = in;
    if (in)
        return -1;
    if (buttonMode == 1 || buttonMode == 9)
        return -1;
    // indexOf gives -1 when there is no login field, so the result is 0 then; a field found at
    // index 120 gives 121.
    return int(html.indexOf(loginMarker)) + 1;
}

QString fill(const QString& html, const QString& yqLogin, const QString& yqPassword,
             const QString& baseHref) {
    QString out = html;
    // The values go into attributes: a quote in a password must not end them.
    out.replace(loginMarker, u"value=\""_s + yqLogin.toHtmlEscaped() + u"\""_s, Qt::CaseInsensitive);
    out.replace(keyMarker, u"value=\""_s + yqPassword.toHtmlEscaped() + u"\""_s, Qt::CaseInsensitive);
    // Only the first <head> gets the base element, so relative links of the filled page resolve
    // against baseHref once the page is loaded from text.
    const qsizetype head = out.indexOf(u"<head>"_s, 0, Qt::CaseInsensitive);
    if (head >= 0)
        out.replace(head, 6, u"<head><base href=\""_s + baseHref.toHtmlEscaped() + u"\">"_s);
    const QString button = u">Sign In</button>"_s;
    const qsizetype b = out.indexOf(button);
    if (b >= 0)
        out.replace(b, button.size(), u" id=\"anmelden\">Sign In</button>"_s);
    const qsizetype body = out.indexOf(u"</body>"_s);
    if (body >= 0) {
        const QStringList script = {u"<script type=\"text/javascript\">"_s,
                                    u"  function auto_anmeldung() {"_s,
                                    u"    const button = document.getElementById(\"anmelden\");"_s,
                                    u"    button.click();"_s,
                                    u"  };"_s,
                                    u"</script>"_s};
        // The script goes right before the first </body>; a page without that tag gets no script.
        out.insert(body, script.join(u"\r\n"_s) + u"\r\n"_s);
    }
    return out;
}

bool aborted(const QString& html) {
    return html.contains(u"Navigation wurde abgebrochen"_s);
}

bool refused(const QString& html) {
    return html.contains(u"Kein Zugriff"_s);
}

} // namespace SignInFiller
