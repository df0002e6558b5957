/*
 * The "Programmende" dialog asks how to leave the open positions, using three radio choices, and
 * passes each user step to ProgrammendeAuswahl. ask fills the label and the preselection, then
 * shows the dialog centred over the main window. Showing calls FormShow and starts a one-second
 * single-shot timer. Each tick calls Timer1Timer and restarts the timer until that call returns
 * true. OK hands the checked index to btBeendenClick. Each call on m_auswahl is guarded against
 * null.
 */
#include "app/ui/programmendeform.h"

#include "app/programmendeauswahl.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::StringLiterals;

TProgrammendeForm::TProgrammendeForm(ProgrammendeAuswahl* auswahl, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_auswahl(auswahl) {
    setObjectName(u"ProgrammendeForm"_s);
    setWindowTitle(u"Programmende"_s);
    // Non-modal: the main window's message loop keeps running while the dialog is open.
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(this);
    box->setObjectName(u"GroupBox1"_s);
    box->setAutoFillBackground(true);
    QPalette sky = box->palette();
    sky.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));
    box->setPalette(sky);
    auto* inner = new QVBoxLayout(box);
    m_lbBeendenInfo = new QLabel(box);
    m_lbBeendenInfo->setObjectName(u"lbBeendenInfo"_s);
    m_lbBeendenInfo->setAlignment(Qt::AlignCenter);
    m_lbBeendenInfo->setWordWrap(true);
    inner->addWidget(m_lbBeendenInfo);

    auto* rg = new QGroupBox(box);
    rg->setObjectName(u"rgBeenden"_s);
    auto* items = new QVBoxLayout(rg);
    m_rgBeenden = new QButtonGroup(this);
    const QString texts[] = {u"Alle Positionen löschen"_s,
                             u"Alle mit \"JA\" markierten Positionen bestellen"_s,
                             u"Positionen beibehalten, Menge=0 setzen"_s};
    // Button ids equal the text index, so checkedId is the chosen action. The first choice is
    // checked by default.
    for (int i = 0; i < 3; ++i) {
        auto* item = new QRadioButton(texts[i], rg);
        item->setObjectName(u"rgBeenden%1"_s.arg(i));
        m_rgBeenden->addButton(item, i);
        items->addWidget(item);
    }
    m_rgBeenden->button(0)->setChecked(true);
    inner->addWidget(rg);
    layout->addWidget(box);

    auto* buttons = new QHBoxLayout;
    m_btBeenden = new QPushButton(u"OK"_s, this);
    m_btBeenden->setObjectName(u"btBeenden"_s);
    m_btBeenden->setDefault(true);
    // The filter on OK catches the Ctrl+Alt right-click handled in eventFilter.
    m_btBeenden->installEventFilter(this);
    m_btAbbruch = new QPushButton(u"Abbrechen"_s, this);
    m_btAbbruch->setObjectName(u"btAbbruch"_s);
    buttons->addStretch();
    buttons->addWidget(m_btBeenden);
    buttons->addWidget(m_btAbbruch);
    buttons->addStretch();
    layout->addLayout(buttons);
    resize(420, 240);

    m_timer.setObjectName(u"Timer1"_s);
    m_timer.setInterval(1000);
    // Single-shot and restarted in Timer1Timer, so ticks never overlap and each one comes a second
    // after the previous call returned.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TProgrammendeForm::Timer1Timer);
    connect(m_btBeenden, &QPushButton::clicked, this, &TProgrammendeForm::btBeendenClick);
    // The owner is told before close. close then also runs closeEvent, which calls FormCloseQuery.
    connect(m_btAbbruch, &QPushButton::clicked, this, [this] {
        if (m_auswahl)
            m_auswahl->btAbbruchClick();
        close();
    });
}

void TProgrammendeForm::ask(const Programmende::Query& query, qint64 idleTime) {
    m_idleTime = idleTime;
    m_lbBeendenInfo->setText(query.label);
    // QButtonGroup::button returns null for an unknown id, so JaBestellen and preselect have to be
    // among the ids 0 to 2.
    m_rgBeenden->button(Programmende::JaBestellen)->setEnabled(query.bookingEnabled);
    m_rgBeenden->button(query.preselect)->setChecked(true);
    if (QWidget* main = parentWidget())
        move(main->geometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

int TProgrammendeForm::itemIndex() const {
    return m_rgBeenden->checkedId();
}

void TProgrammendeForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_auswahl)
        m_auswahl->FormShow(m_idleTime);
    m_timer.start();
}

void TProgrammendeForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Every hide, a close included, stops the timer and emits hidden.
    m_timer.stop();
    Q_EMIT hidden();
}

void TProgrammendeForm::closeEvent(QCloseEvent* event) {
    if (m_auswahl)
        m_auswahl->FormCloseQuery();
    // The event stays accepted, whatever FormCloseQuery does, so closing always goes ahead.
    m_timer.stop();
    QDialog::closeEvent(event);
}

void TProgrammendeForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // ActivationChange comes on both gain and loss of focus; isActiveWindow keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_auswahl)
        m_auswahl->FormActivate();
}

bool TProgrammendeForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_btBeenden && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::AltModifier;
        // Both Ctrl and Alt must be held, while other modifiers are allowed. Returning true stops
        // the press from becoming a click.
        if (mouse->button() == Qt::RightButton && (mouse->modifiers() & both) == both) {
            if (m_auswahl)
                m_auswahl->secretEnd();
            close();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TProgrammendeForm::btBeendenClick() {
    if (!m_auswahl)
        return;
    // The chosen action asks its own questions (the booking's reference and
    // confirmation, its confirmation window): while it runs the dialog does
    // not stay above them. The native window keeps its place; only the hint
    // goes and comes back.
    QWindow* window = windowHandle();
    // The flags are saved before the hint is cleared, so the same set can be restored.
    const Qt::WindowFlags flags = window ? window->flags() : Qt::WindowFlags();
    if (window)
        window->setFlags(flags & ~Qt::WindowStaysOnTopHint);
    const bool done = m_auswahl->btBeendenClick(itemIndex());
    // Flags come back only while the dialog is still shown.
    if (window && isVisible())
        window->setFlags(flags);
    // When the action returns false the dialog stays open with the choice still checked.
    if (done)
        close();
}

void TProgrammendeForm::Timer1Timer() {
    // The main window's idle handler keeps running through the message loop.
    if (m_auswahl && m_auswahl->Timer1Timer()) {
        close();
        return;
    }
    m_timer.start();
}
