/*
 * A dialog with an address line, history buttons and site buttons around a QWebEngineView, which
 * is created only when first needed. A site button records which button opened the page. Each
 * finished load then runs WebBrowserDocumentComplete: it reads the page's HTML, reloads an aborted
 * page and lets SignInFiller decide whether to fill the sign-in form. The filled text is loaded in
 * place of the page; after a refusal the last button's address opens again. The waits in that
 * method process events, so further loads finish inside it; m_busy makes those nested runs only
 * leave a trace in Memo1.
 */
#include "settings/ui/browserform.h"

#include "platform/logger.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Enter in the address field opens the address and goes no further.
class EnterFilter final : public QObject {
public:
    EnterFilter(QObject* parent, std::function<void()> onEnter)
        : QObject(parent)
        , m_onEnter(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Both the main and keypad Enter keys count. Returning true keeps the key from the
            // line edit and the dialog, so Enter opens the address and presses no button.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter;
};

const QString trace = u"WebBrowserDocumentComplete"_s;

} // namespace

TBrowserForm::TBrowserForm(QWidget* parent)
    : QDialog(parent) {
    setObjectName(u"BrowserForm"_s);
    setWindowTitle(u"WebBrowser"_s);
    resize(1046, 622);

    auto button = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // No button becomes the dialog's default, so Enter clicks none of them.
        b->setAutoDefault(false);
        return b;
    };
    m_buttonBack = button(u"ButtonBrowserBAck"_s, u"<"_s);
    m_buttonForward = button(u"ButtonBrowserForward"_s, u">"_s);
    m_buttonBack->setFixedWidth(28);
    m_buttonForward->setFixedWidth(28);
    auto* label = new QLabel(u"URL"_s, this);
    label->setObjectName(u"Label1"_s);
    m_editBrowserUrl = new QLineEdit(this);
    m_editBrowserUrl->setObjectName(u"EditBrowserURL"_s);
    m_buttonSende = button(u"ButtonSendeBrowserURL"_s, u"Senden"_s);
    m_buttonUrl1 = button(u"ButtonURL1"_s, u"Zelmor"_s);
    m_buttonUrl2 = button(u"ButtonURL2"_s, u"YQ Service - Teilesuche"_s);
    m_buttonUrl3 = button(u"ButtonURL3"_s, u"YQ Service - VIN-Suche"_s);
    m_buttonUrl9 = button(u"ButtonURL9"_s, u"YQ Test"_s);
    m_browserArea = new QWidget(this);
    m_browserArea->setObjectName(u"BrowserArea"_s);
    auto* area = new QVBoxLayout(m_browserArea);
    area->setContentsMargins(0, 0, 0, 0);
    m_memo1 = new QPlainTextEdit(this);
    m_memo1->setObjectName(u"Memo1"_s);
    m_memo1->setReadOnly(true);
    // Room for two lines of text plus frame and margins.
    m_memo1->setFixedHeight(2 * fontMetrics().lineSpacing() + 12);

    auto* row1 = new QHBoxLayout;
    row1->addWidget(m_buttonBack);
    row1->addWidget(m_buttonForward);
    row1->addWidget(label);
    row1->addWidget(m_editBrowserUrl, 1);
    row1->addWidget(m_buttonSende);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(m_buttonUrl1);
    row2->addWidget(m_buttonUrl2);
    row2->addWidget(m_buttonUrl3);
    row2->addStretch();
    row2->addWidget(m_buttonUrl9);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(row1);
    layout->addLayout(row2);
    layout->addWidget(m_browserArea, 1);
    layout->addWidget(m_memo1);

    connect(m_buttonSende, &QPushButton::clicked, this, [this] { openUrl(m_editBrowserUrl->text()); });
    m_editBrowserUrl->installEventFilter(
        new EnterFilter(m_editBrowserUrl, [this] { openUrl(m_editBrowserUrl->text()); }));
    connect(m_buttonBack, &QPushButton::clicked, this, [this] {
        if (!m_webBrowser)
            return;
        m_webBrowser->back();
        m_webBrowser->stop();
    });
    connect(m_buttonForward, &QPushButton::clicked, this, [this] {
        if (!m_webBrowser)
            return;
        m_webBrowser->forward();
        m_webBrowser->stop();
    });
    connect(m_buttonUrl1, &QPushButton::clicked, this, [this] { siteButton(1); });
    connect(m_buttonUrl2, &QPushButton::clicked, this, [this] { siteButton(2); });
    connect(m_buttonUrl3, &QPushButton::clicked, this, [this] { siteButton(3); });
    connect(m_buttonUrl9, &QPushButton::clicked, this, [this] { siteButton(9); });
}

TBrowserForm::~TBrowserForm() {
    m_memo1->clear();
}

void TBrowserForm::bind(Session& session, Logger& log, const BrowserSites& sites) {
    m_session = &session;
    m_log = &log;
    m_sites = sites;
}

void TBrowserForm::createBrowser() {
    if (m_webBrowser)
        return;
    m_webBrowser = new QWebEngineView(m_browserArea);
    m_webBrowser->setObjectName(u"WebBrowser"_s);
    m_browserArea->layout()->addWidget(m_webBrowser);
    // Silent: a script error on a page is no message for the user.
    connect(m_webBrowser, &QWebEngineView::loadStarted, this, [this] { m_loading = true; });
    connect(m_webBrowser, &QWebEngineView::loadFinished, this, [this] {
        m_loading = false;
        // Every finished load runs the sign-in check, including those started by setHtml and
        // reload.
        WebBrowserDocumentComplete();
    });
    m_editBrowserUrl->clear();
    m_webBrowser->setHtml(QString());
    m_memo1->clear();
}

void TBrowserForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    createBrowser();
    // Login, key and catalogue address are read afresh at each showing; without bind, m_session
    // stays null, the login stays empty and only button 1 shows.
    m_yqLogin.clear();
    m_yqPassword.clear();
    QString yqUrl;
    if (m_session) {
        m_yqLogin = m_session->settings().yqLogin;
        m_yqPassword = m_session->settings().yqPasswort;
        yqUrl = m_session->settings().yqUrl;
    }
    const bool yq = !m_yqLogin.isEmpty();
    // Button 2 needs both a login and a YQ URL; buttons 3 and 9 need a login only.
    m_buttonUrl2->setVisible(yq && !yqUrl.isEmpty());
    m_buttonUrl3->setVisible(yq);
    m_buttonUrl9->setVisible(yq);
    m_buttonUrl1->setVisible(true);
}

void TBrowserForm::hideEvent(QHideEvent* event) {
    m_memo1->clear();
    QDialog::hideEvent(event);
}

void TBrowserForm::AddMemo1(const QString& text) {
    m_memo1->appendPlainText(text);
}

void TBrowserForm::openUrl(const QString& url) {
    createBrowser();
    m_webBrowser->load(QUrl::fromUserInput(url.trimmed()));
}

void TBrowserForm::siteButton(int number) {
    const QString yqUrl = m_session ? m_session->settings().yqUrl : QString();
    const QString url = m_sites.buttonUrl(number, yqUrl);
    // The mode tells the next page reading which button opened the page;
    // WebBrowserDocumentComplete sets it back to 0.
    m_buttonMode = number;
    AddMemo1(u"Button "_s + QString::number(number));
    // The wholesaler's own site is no catalogue: it is not opened again on a refusal.
    if (number != 1)
        m_lastButtonUrl = url;
    m_editBrowserUrl->setText(url);
    openUrl(url);
}

int TBrowserForm::WaitComplete(int anzahl, int dauer) {
    int passes = 0;
    // The loop runs at least once, so even a finished page gets one pass of event processing.
    // WaitComplete(50, 5) gives up after at most 51 passes of about 5 ms each.
    do {
        QCoreApplication::processEvents();
        QThread::msleep(static_cast<unsigned long>(dauer));
        ++passes;
    } while (m_loading && passes < anzahl + 1);
    return passes;
}

QString TBrowserForm::GetBrowserHTML() {
    if (!m_webBrowser)
        return {};
    // The page hands its text over asynchronously; the window waits for it
    // while messages go on, as it does for a page to finish.
    struct Result {
        QString html;
        bool done = false;
    };
    // Shared, so a callback that arrives after the time-out writes into a live object and not into
    // this finished call's frame.
    auto result = std::make_shared<Result>();
    m_webBrowser->page()->toHtml([result](const QString& html) {
        result->html = html;
        result->done = true;
    });
    QElapsedTimer timer;
    timer.start();
    // After 5 seconds the method gives up and returns whatever arrived, an empty string if nothing
    // did.
    while (!result->done && timer.elapsed() < 5000) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return result->html;
}

void TBrowserForm::SetBrowserHTML(const QString& html) {
    if (!m_webBrowser)
        return;
    QString base = m_sites.yqDemo;
    if (!base.endsWith(u'/'))
        base += u'/';
    m_webBrowser->setHtml(html, QUrl(base));
    // setHtml starts a load of its own. Its finishing runs WebBrowserDocumentComplete again, which
    // m_busy cuts short while the calling run is still busy.
    WaitComplete(1, 1);
}

void TBrowserForm::WebBrowserDocumentComplete() {
    // Nested runs come from loads that finish during this method's waits; they only leave a trace.
    if (m_busy) {
        AddMemo1(trace);
        return;
    }
    m_busy = true;
    AddMemo1(trace + u" Begin"_s);
    AddMemo1(trace + u" a"_s);
    AddMemo1(trace + u" b"_s);
    int position = 0;
    QString html;
    // At most two readings; the second happens only when the first found no login field.
    for (int n = 1; n <= 2 && position == 0; ++n) {
        AddMemo1(trace + u" b0"_s);
        const int waited = WaitComplete(50, 5);
        AddMemo1(trace + u" b1 - "_s + QString::number(waited));
        html = GetBrowserHTML();
        m_signedIn = false;
        AddMemo1(trace + u" b2"_s);
        // An aborted page is reloaded only when the user is not signed in; the wait gives the
        // reload time to finish.
        if (!html.contains(SignInFiller::signedInMarker(m_yqLogin)) && SignInFiller::aborted(html)) {
            AddMemo1(trace + u" b2.1 Refresh"_s);
            m_webBrowser->reload();
            const int again = WaitComplete(50, 5);
            AddMemo1(trace + u" b2.1 Refresh - 0="_s + QString::number(again));
        }
        position = SignInFiller::position(html, m_yqLogin, m_buttonMode, &m_signedIn);
        AddMemo1(trace + u" b3 - p="_s + QString::number(position) + u" n="_s + QString::number(n));
    }
    AddMemo1(trace + u" c"_s);
    // Only a positive place leads to filling. -1 (signed in, or buttons 1 and 9) and 0 (no field)
    // leave the page as it is.
    if (position > 0) {
        AddMemo1(trace + u" d"_s);
        QString base = m_sites.yqDemo;
        if (!base.endsWith(u'/'))
            base += u'/';
        const QString filled = SignInFiller::fill(html, m_yqLogin, m_yqPassword, base);
        AddMemo1(trace + u" d1"_s);
        AddMemo1(trace + u" d2"_s);
        SetBrowserHTML(filled);
        AddMemo1(trace + u" d3"_s);
        WaitComplete(50, 5);
    }
    AddMemo1(trace + u" e"_s);
    // A page without a login field is read once more; if it shows a refusal, the last button's
    // address opens again.
    if (position == 0) {
        AddMemo1(trace + u" f"_s);
        html = GetBrowserHTML();
        // A refusal of the last button's page itself would open it for ever.
        if (SignInFiller::refused(html) && !m_lastButtonUrl.isEmpty() &&
            m_webBrowser->url() != QUrl::fromUserInput(m_lastButtonUrl)) {
            AddMemo1(trace + u" f1"_s);
            m_editBrowserUrl->setText(m_lastButtonUrl);
            openUrl(m_lastButtonUrl);
        }
    }
    AddMemo1(trace + u" g"_s);
    // The mode counts for one finished page only: later loads, such as followed links, count as
    // button 0.
    m_buttonMode = 0;
    const QString location = m_webBrowser->url().toString();
    // A blank page leaves the address line empty instead of showing about:blank.
    m_editBrowserUrl->setText(location == u"about:blank"_s ? QString() : location);
    m_busy = false;
    AddMemo1(trace + u" End"_s);
}
