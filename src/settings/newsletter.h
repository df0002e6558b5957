#pragma once

#include "services/helpservice.h"
#include "settings/embeddedbrowser.h"

#include <QString>
#include <QStringList>

#include <optional>

class Clock;
class Dialogs;
class LokalIni;
class Logger;
class Session;

// What the newsletter answer (303) named in this run. Links stay once
// known: a later answer replaces them only with new ones.
struct NewsLetterState {
    QString helpUrl;
    QString newsUrl;
    QString newsId;
    // Neither link known: the help window shows the answer's text lines.
    bool textMode = false;

    // Only a plain "http://" address counts as a link.
    static bool isLink(const QString& line);
    bool knowsLink() const { return !helpUrl.isEmpty() || !newsUrl.isEmpty(); }
    // Takes an answer; in text mode afterwards the lines the memo shows.
    std::optional<QStringList> take(QStringList answer);
    // What "LETZTE_WIKI_NEWS" holds when this newsletter is not to be shown again.
    QString storedKey() const { return textMode ? newsId : newsUrl; }
    bool somethingToShow() const { return textMode ? !newsId.isEmpty() : !newsUrl.isEmpty(); }
};

// How the help window looks when it shows (NewsURL 1: the newsletter).
struct HelpView {
    bool browser = false; // BrowserPanel with WikiBrowser, else HilfeMemo
    QString url;          // the page to open in the browser
    bool checkBox = false;
    bool newsButton = false;
};

// The newsletter and the help window's rules: loading, the offer at
// login, the help text and what closing with the check box stores.
class NewsLetter final : public HelpService {
public:
    class Window {
    public:
        // Shows the help window without modality; newsletter: NewsURL 1.
        virtual void showHelp(bool newsletter) = 0;

    protected:
        ~Window() = default;
    };

    NewsLetter(Session& session, Logger& log, Clock& clock, Dialogs& dialogs, const LokalIni* ini);

    void setWindow(Window* window) { m_window = window; }
    // Without the embedded browser, links are not offered: the help window
    // shows its text instead, and the newsletter stays closed (logged).
    void setBrowser(const EmbeddedBrowser& browser) { m_browser = browser; }
    const EmbeddedBrowser& browser() const { return m_browser; }

    // --- HelpService
    void loadNewsLetter() override { MyLoadNewsLetter(QStringLiteral("0"), QString()); }
    void loggedIn(bool firstLogin) override;
    void offerNewsLetter() override;

    // A link list of more than two characters is the answer itself.
    void MyLoadNewsLetter(const QString& which, const QString& linkList);
    const NewsLetterState& state() const { return m_state; }
    bool suppressed() const { return m_suppressed; }
    void setSuppressed(bool on) { m_suppressed = on; }

    HelpView view(bool newsletter) const;
    // The memo's lines before the help text: the design-time lines until
    // an answer in text mode replaced them.
    QStringList memoLines() const { return m_memo; }
    // 304: the help text's lines, empty on failure (logged either way).
    QStringList loadHilfeText();
    // The window closes with the check box shown and ticked: the current
    // newsletter goes into the INI and the user options.
    void storeNotAgain();
    QString onlineName() const;

private:
    Session& m_session;
    Logger& m_log;
    Clock& m_clock;
    Dialogs& m_dialogs;
    const LokalIni* m_ini = nullptr;
    Window* m_window = nullptr;
    NewsLetterState m_state;
    EmbeddedBrowser m_browser;
    bool m_suppressed = false;
    QStringList m_memo;
};
