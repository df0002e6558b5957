/*
 * Serves a small built-in web site for a fixed set of paths. page() normalises the requested path
 * and looks it up first in a static table of titled bodies. It then checks the catalogue's sign-in
 * paths and its signed-in page, which shows the login from the query. Found pages get status 200;
 * anything else keeps Page's default of 404 with a not-found body. Every body is wrapped by html()
 * into a complete document with shared inline styles.
 */
#include "webpages.h"

#include <QHash>

namespace {

QByteArray html(const QString& title, const QString& body) {
    // The whole document is encoded as UTF-8, matching the charset in Page's content type.
    return (QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") + title +
            QStringLiteral("</title>\n<style>body{font-family:sans-serif;margin:24px;color:#222}"
                           "h1{color:#1f4e79;font-size:22px}h2{font-size:17px;color:#1f4e79}"
                           ".box{border:1px solid #9db3c8;background:#eef4fa;padding:10px 14px;margin:12px 0}"
                           "input{margin:4px 0;padding:3px}</style>\n</head>\n<body>\n") +
            body + QStringLiteral("\n</body>\n</html>\n"))
        .toUtf8();
}

// The catalogue's sign-in form: the browser window fills it in with the
// options' YQ login and key.
QString signInForm() {
    // The form uses GET, so login and key reach the signed-in page as query values; page() only
    // uses the login.
    return QStringLiteral("<h1>YQ Service - Teilekatalog</h1>\n"
                          "<form method=\"get\" action=\"/katalog/angemeldet.php\">\n"
                          "<div><input type=\"text\" name=\"login\" placeholder=\"Login\"></div>\n"
                          "<div><input type=\"password\" name=\"key\" placeholder=\"Key\"></div>\n"
                          "<div><button type=\"submit\">Sign In</button></div>\n"
                          "</form>");
}

const QHash<QString, QPair<QString, QString>>& staticPages() {
    // Built once, on the first call, and shared by all later calls.
    static const QHash<QString, QPair<QString, QString>> pages = {
        {QStringLiteral("/hilfe/index.html"),
         {QStringLiteral("Hilfe"),
          QStringLiteral(
              "<h1>Hilfe zum Shop</h1>\n"
              "<h2>Artikel suchen</h2><p>Artikelnummer in die Zeile tippen; F2 öffnet die Schnellsuche, "
              "\"Erweiterte Suche\" sucht in Texten und Nummern.</p>\n"
              "<h2>Bestellen</h2><p>Zeilen mit \"JA\" markieren und mit F10 bestellen.</p>\n"
              "<h2>Belege</h2><p>Auf dem Reiter \"Belege\" Zeitraum wählen und eine Belegart anklicken.</p>\n"
              "<p><a href=\"/news/2024-03.html\">Aktueller Newsletter</a></p>")}},
        {QStringLiteral("/news/2024-03.html"),
         {QStringLiteral("Newsletter März"),
          QStringLiteral("<h1>Newsletter März</h1>\n"
                         "<div class=\"box\"><b>Bremsenwochen:</b> 10 % auf alle Bremsscheiben und "
                         "Bremsbeläge bis zum 31. März.</div>\n"
                         "<h2>Neue Filialen</h2><p>Ab April liefern wir auch aus Lüneburg und Oldenburg, "
                         "mit Nachtexpress bis 18:30 Uhr.</p>\n"
                         "<h2>Ölfilter OC 47</h2><p>Wieder in allen Filialen am Lager.</p>\n"
                         "<p><a href=\"/hilfe/index.html\">Zur Hilfe-Seite</a></p>")}},
        {QStringLiteral("/news/2024-04.html"),
         {QStringLiteral("Newsletter April"),
          QStringLiteral("<h1>Newsletter April</h1>\n<p>Sommerreifen jetzt vorbestellen.</p>")}},
        {QStringLiteral("/zelmor/index.html"),
         {QStringLiteral("Zelmor"), QStringLiteral("<h1>Zelmor Fahrzeugteile</h1>\n"
                                                   "<p>Großhandel für Kfz-Teile mit Filialen in ganz "
                                                   "Norddeutschland.</p>")}},
        {QStringLiteral("/katalog/kein-zugriff.html"),
         {QStringLiteral("YQ Service"), QStringLiteral("<h1>Kein Zugriff</h1>\n<p>Die Sitzung ist "
                                                       "abgelaufen.</p>")}},
    };
    return pages;
}

} // namespace

namespace WebPages {

const char* routePattern() {
    // For "/news/2024-03.html", the first group is "news" and the second is "/2024-03.html". The
    // second group is optional, so "/hilfe" alone also matches.
    return R"(/(hilfe|news|zelmor|katalog|katalog-test)(/.*)?)";
}

Page page(const QString& path, const QString& login) {
    Page p;
    QString key = path;
    // A trailing slash means the folder's index: "/hilfe/" becomes "/hilfe/index.html". "/news/"
    // becomes "/news/index.html", which is not in the table and so gives 404.
    if (key.endsWith(QLatin1Char('/')))
        key += QStringLiteral("index.html");
    // These two folders also answer without a trailing slash.
    if (key == u"/hilfe" || key == u"/zelmor")
        key += QStringLiteral("/index.html");
    // Lookup is an exact, case-sensitive match on the normalised path.
    const auto found = staticPages().constFind(key);
    if (found != staticPages().constEnd()) {
        p.status = 200;
        p.body = html(found->first, found->second);
        return p;
    }
    // The demo and the test site of the catalogue both start with the sign-in.
    if (key == u"/katalog/index.php" || key == u"/katalog/index.html" ||
        key == u"/katalog-test/cc/index.php") {
        p.status = 200;
        p.body = html(QStringLiteral("YQ Service"), signInForm());
        return p;
    }
    // The login is HTML-escaped, so markup in it shows as text.
    if (key == u"/katalog/angemeldet.php") {
        p.status = 200;
        p.body =
            html(QStringLiteral("YQ Service"),
                 QStringLiteral("<p>Angemeldet als <span class=\"username\">") + login.toHtmlEscaped() +
                     QStringLiteral("</span></p>\n<h1>Fahrzeugsuche</h1>\n<p>VIN oder Modell eingeben.</p>"));
        return p;
    }
    // The status stays at Page's default 404.
    p.body = html(QStringLiteral("Nicht gefunden"), QStringLiteral("<h1>Seite nicht gefunden</h1>"));
    return p;
}

} // namespace WebPages
