#pragma once

#include <QString>

class LokalIni;

// The addresses behind the browser window's site buttons. The INI names
// them (section "BROWSER"); without entries they are the pages of the
// server the client talks to, so that the demo needs no internet.
struct BrowserSites {
    QString zelmor; // ButtonURL1: the wholesaler's web site
    QString yqDemo; // the catalogue's demo site (ButtonURL3, the filled page's base)
    QString yqTest; // the catalogue's test site (ButtonURL9)

    // serverUrl: any address of the server ("http://host:port/..."); its
    // origin serves the defaults.
    static BrowserSites read(const LokalIni* ini, const QString& serverUrl);
    // The address a button opens; ButtonURL2 opens the options' YQ URL.
    QString buttonUrl(int button, const QString& yqUrl) const;
};

// The sign-in filler of the browser window, on the page's HTML text.
namespace SignInFiller {

inline const QString loginMarker = QStringLiteral("placeholder=\"Login\"");
inline const QString keyMarker = QStringLiteral("placeholder=\"Key\"");

QString signedInMarker(const QString& yqLogin);
// One reading of the page: -1 when the user is signed in or the page came
// by ButtonURL1 or ButtonURL9 (not to be filled), else the 1-based place
// of the login field, 0 without one.
int position(const QString& html, const QString& yqLogin, int buttonMode, bool* signedIn = nullptr);
// The sign-in form with login and key filled in, the base element and the
// marked button with its script block.
QString fill(const QString& html, const QString& yqLogin, const QString& yqPassword, const QString& baseHref);
// The page stopped loading: it is loaded again.
bool aborted(const QString& html);
// The catalogue refused the session: the last button address opens again.
bool refused(const QString& html);

} // namespace SignInFiller
