/*
 * Takes the newsletter and help answers of the server and decides whether and how they are shown.
 * MyLoadNewsLetter passes the answer lines, given or fetched over the link, to
 * NewsLetterState::take, which keeps the links and returns the remaining text only in text mode.
 * loggedIn compares the stored option with the state's key to suppress a repeat, offerNewsLetter
 * and view choose between browser page and text, and storeNotAgain saves the key to the INI and
 * the server.
 */
#include "settings/newsletter.h"

#include "link/requests/miscrequests.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/logger.h"
#include "session/lokalini.h"
#include "session/session.h"

using namespace Qt::StringLiterals;

namespace {
const QString optionKey = u"LETZTE_WIKI_NEWS"_s;
} // namespace

bool NewsLetterState::isLink(const QString& line) {
    return line.startsWith(u"http://"_s);
}

std::optional<QStringList> NewsLetterState::take(QStringList answer) {
    if (answer.size() >= 2) {
        // The third line carries nothing the client uses.
        if (answer.size() >= 3)
            answer.removeAt(2);
        newsId = answer.at(1);
        if (isLink(newsId))
            newsUrl = newsId;
        if (isLink(answer.at(0)))
            helpUrl = answer.at(0);
        answer.remove(0, 2);
    }
    textMode = !knowsLink();
    if (textMode)
        return answer;
    return std::nullopt;
}

NewsLetter::NewsLetter(Session& session, Logger& log, Clock& clock, Dialogs& dialogs, const LokalIni* ini)
    : m_session(session)
    , m_log(log)
    , m_clock(clock)
    , m_dialogs(dialogs)
    , m_ini(ini)
    , m_memo{u"Online-Wiki nicht verfügbar"_s, u"==========================="_s} {}

void NewsLetter::MyLoadNewsLetter(const QString& which, const QString& linkList) {
    QStringList answer;
    // A list longer than two characters is itself the answer, split at CRLF; otherwise the server
    // is asked.
    if (linkList.size() > 2) {
        answer = linkList.split(u"\r\n"_s);
    } else {
        const LinkAnswer a = ::MyLoadNewsLetter(m_session.link(), which);
        // Over SOAP the lines count whatever the result; over TCP a failure keeps the state.
        if (!a.ok() && !m_session.soap()) {
            m_log.Log(1, u"LoadNewsLetter failed "_s + a.errorText, 1);
            return;
        }
        answer = a.lines;
    }
    if (const std::optional<QStringList> memo = m_state.take(answer))
        m_memo = *memo;
}

void NewsLetter::loggedIn(bool firstLogin) {
    bool found = false;
    const QString stored = m_session.options().value(optionKey, false, &found);
    // The newsletter is suppressed only when the option exists and equals the current key, so a
    // newer item shows again.
    m_suppressed = found && stored == m_state.storedKey();
    if (firstLogin)
        offerNewsLetter();
}

void NewsLetter::offerNewsLetter() {
    if (m_suppressed || !m_state.somethingToShow() || !m_window)
        return;
    // Text mode needs no browser; a link without a usable browser is only logged.
    if (!m_state.textMode && !m_browser.available) {
        m_log.Log(1, u"Newsletter wird nicht angezeigt: "_s + m_browser.reason, 1);
        return;
    }
    m_window->showHelp(true);
    m_clock.pause(500);
}

HelpView NewsLetter::view(bool newsletter) const {
    HelpView v;
    // Without the browser: the help text alone, and no newsletter to suppress.
    if (m_state.knowsLink() && !m_browser.available)
        return v;
    v.newsButton = !m_state.newsUrl.isEmpty();
    if (m_state.knowsLink()) {
        v.browser = true;
        if (newsletter && !m_state.newsUrl.isEmpty()) {
            v.url = m_state.newsUrl;
            v.checkBox = true;
        } else {
            v.url = m_state.helpUrl;
        }
        return v;
    }
    // Text mode: no news button, but the check box to suppress this text.
    v.newsButton = false;
    v.checkBox = true;
    return v;
}

QStringList NewsLetter::loadHilfeText() {
    const LinkAnswer a = MyLoadHilfeText(m_session.link());
    if (a.ok())
        m_log.Log(1, u"ILoadHilfeText OK"_s, 1);
    else
        m_log.Log(1, u"ILoadHilfeText Fehler ["_s + QString::number(a.result) + u"]:"_s + a.errorText, 1);
    return a.lines;
}

void NewsLetter::storeNotAgain() {
    const QString value = m_state.storedKey();
    // Without an INI only the server write runs; its error is shown in a message.
    if (m_ini)
        m_ini->write(u"OPTIONS"_s, optionKey, value);
    QString error;
    if (!m_session.writeOptions({optionKey, value}, QString(), QString(), &error))
        m_dialogs.message(onlineName(), error);
}

QString NewsLetter::onlineName() const {
    return m_session.onlineName();
}
