/*
 * Builds the help and newsletter window and fills it from the bound NewsLetter each time it shows.
 * Until bind has run, the button handlers and fill do nothing, because each of them returns or
 * skips while m_news is null. showHelp records the wanted page in NewsURL, centres the window on
 * its parent and shows it. fill then asks the NewsLetter for a HelpView, which decides whether the
 * browser panel or the text memo is visible and which controls appear. The embedded browser is
 * only created in open, and done stores the "not again" choice on every way of closing.
 */
#include "settings/ui/hilfeform.h"

#include "platform/logger.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

THilfeForm::THilfeForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
    setObjectName(u"HilfeForm"_s);
    setWindowTitle(u"Programm-Beschreibung"_s);
    setModal(false);
    setFixedSize(944 + 8, 682 + 8);

    m_panel1 = new QFrame(this);
    m_panel1->setObjectName(u"Panel1"_s);
    // Hidden until fill shows it, which it does when the HelpView asks for the checkbox.
    m_cbNewsNichtzeigen = new QCheckBox(u"Diesen Newletter beim Login nicht mehr zeigen"_s, m_panel1);
    m_cbNewsNichtzeigen->setObjectName(u"CbNewsNichtzeigen"_s);
    m_cbNewsNichtzeigen->hide();
    m_btHilfeStart = new QPushButton(u"Hilfe-Seite"_s, m_panel1);
    m_btHilfeStart->setObjectName(u"BtHilfeStart"_s);
    m_btHilfeStart->hide();
    m_btNewsletter = new QPushButton(u"Newsletter"_s, m_panel1);
    m_btNewsletter->setObjectName(u"BtNewsletter"_s);
    auto* top = new QHBoxLayout(m_panel1);
    top->setContentsMargins(4, 2, 4, 2);
    top->addWidget(m_cbNewsNichtzeigen);
    top->addStretch();
    top->addWidget(m_btHilfeStart);
    top->addWidget(m_btNewsletter);

    m_browserPanel = new QFrame(this);
    m_browserPanel->setObjectName(u"BrowserPanel"_s);
    auto* browserLayout = new QVBoxLayout(m_browserPanel);
    browserLayout->setContentsMargins(0, 0, 0, 0);

    // Shown instead of the browser panel when the view has no browser; fill replaces this
    // placeholder text.
    m_hilfeMemo = new QPlainTextEdit(this);
    m_hilfeMemo->setObjectName(u"HilfeMemo"_s);
    m_hilfeMemo->setReadOnly(true);
    m_hilfeMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_hilfeMemo->setPlainText(u"Online-Wiki nicht verfügbar\n==========================="_s);
    m_hilfeMemo->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(m_panel1);
    // Both areas take the stretch, but fill always makes exactly one of the two visible.
    layout->addWidget(m_browserPanel, 1);
    layout->addWidget(m_hilfeMemo, 1);

    // The handlers do nothing before bind, since m_news is still null.
    connect(m_btHilfeStart, &QPushButton::clicked, this, [this] {
        if (m_news)
            open(m_news->state().helpUrl, u"HilfeStart WikiBrowser "_s);
    });
    connect(m_btNewsletter, &QPushButton::clicked, this, [this] {
        if (m_news)
            open(m_news->state().newsUrl, u"Newsletter WikiBrowser "_s);
    });
    // clicked fires only on user clicks, so setting the box from code never reaches setSuppressed.
    connect(m_cbNewsNichtzeigen, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_news)
            m_news->setSuppressed(checked);
    });
}

THilfeForm::~THilfeForm() = default;

void THilfeForm::bind(NewsLetter& news, Logger& log) {
    m_news = &news;
    m_log = &log;
}

void THilfeForm::showHelp(bool newsletter) {
    NewsURL = newsletter ? 1 : 0;
    // Centres on the parent: a parent centre of (500,400) and a window centre of (476,345) moves
    // the window to (24,55).
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    // A window that is already visible gets no new showEvent from show(), so it is refilled here;
    // a hidden window is filled by showEvent, and filling here too would run fill twice.
    if (isVisible())
        fill();
    show();
    raise();
}

void THilfeForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fill();
}

void THilfeForm::fill() {
    if (!m_news)
        return;
    const QString name = m_news->onlineName();
    // The online name replaces the title set in the constructor.
    setWindowTitle(name);
    m_btHilfeStart->setText(u"Hilfe-Seite "_s + name);
    const HelpView view = m_news->view(NewsURL == 1);
    m_btNewsletter->setVisible(view.newsButton);
    // Hidden at every fill, whatever the view says.
    m_btHilfeStart->hide();
    m_cbNewsNichtzeigen->setVisible(view.checkBox);
    m_browserPanel->setVisible(view.browser);
    m_hilfeMemo->setVisible(!view.browser);
    if (view.browser)
        open(view.url, u"HilfeFormShow WikiBrowser "_s);
    // The memo is filled afresh: the help text is not added again at every showing.
    QStringList lines = m_news->memoLines();
    // The newsletter's lines come first, followed by the help text.
    lines += m_news->loadHilfeText();
    m_hilfeMemo->setPlainText(lines.join(u'\n'));
}

void THilfeForm::open(const QString& url, const QString& failureText) {
    // The browser is created once and added to the browser panel's layout, so that the same view
    // loads every later page.
    if (!m_wikiBrowser) {
        m_wikiBrowser = new QWebEngineView(m_browserPanel);
        m_wikiBrowser->setObjectName(u"WikiBrowser"_s);
        m_browserPanel->layout()->addWidget(m_wikiBrowser);
        // m_failureText is read when loading finishes, so a failure is logged with the text of the
        // latest open call.
        connect(m_wikiBrowser, &QWebEngineView::loadFinished, this, [this](bool ok) {
            // A page that cannot be opened is logged; the window stays.
            if (!ok && m_log)
                m_log->Log(1, m_failureText + m_wikiBrowser->url().toString(), 1);
        });
    }
    m_failureText = failureText;
    const QUrl address(url);
    // An empty or invalid address is only logged, and the browser keeps whatever page it showed
    // before.
    if (!address.isValid() || address.isEmpty()) {
        if (m_log)
            m_log->Log(1, failureText + u"ungültige Adresse \""_s + url + u"\""_s, 1);
        return;
    }
    m_wikiBrowser->load(address);
}

// Ok, reject, Escape and the close button all end up here, so the "not again" choice is stored on
// every close while the box is shown and ticked.
void THilfeForm::done(int result) {
    if (m_news && m_cbNewsNichtzeigen->isVisible() && m_cbNewsNichtzeigen->isChecked())
        m_news->storeNotAgain();
    QDialog::done(result);
}
