/*
 * Shows the progress of Lagerauftrag's run in a non-modal dialog: memo lines, progress values and
 * the finish arrive as signals from the logic. Each show resets the cancel button, calls the
 * logic's FormShow and starts a 500 ms single-shot timer that starts the run. The cancel button is
 * forwarded to the logic and then disabled, and every way of closing the window asks
 * FormCloseQuery first.
 */
#include "order/ui/lagerauftragform.h"

#include "order/lagerauftrag.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TLagerauftrag::TLagerauftrag(Lagerauftrag& logic, QWidget* parent)
    : QDialog(parent)
    , m_logic(logic) {
    setObjectName(u"Lagerauftrag"_s);
    setWindowTitle(u"Lagerauftragszeilen in Expressauftrag ändern"_s);
    resize(640, 380);
    auto* layout = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(u"MemoID"_s);
    m_memo->setReadOnly(true);
    layout->addWidget(m_memo, 1);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"ProgressBar1"_s);
    layout->addWidget(m_progress);
    auto* buttons = new QHBoxLayout;
    m_btAbbruch = new QPushButton(u"Abfrage abbrechen"_s, this);
    m_btAbbruch->setObjectName(u"BtAbbruch"_s);
    m_button2 = new QPushButton(u"Zurück zum Shop"_s, this);
    m_button2->setObjectName(u"Button2"_s);
    buttons->addWidget(m_btAbbruch);
    buttons->addStretch(1);
    buttons->addWidget(m_button2);
    layout->addLayout(buttons);
    m_timer = new QTimer(this);
    m_timer->setObjectName(u"Timer1"_s);
    m_timer->setInterval(500);
    m_timer->setSingleShot(true);

    // The run starts from the timer rather than from showEvent, so the window appears and paints
    // before the run takes over.
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_timer->stop();
        m_logic.run();
    });
    connect(m_btAbbruch, &QPushButton::clicked, this, [this] {
        m_logic.BtAbbruchClick();
        m_btAbbruch->setEnabled(false);
    });
    connect(m_button2, &QPushButton::clicked, this, &QWidget::close);
    connect(&m_logic, &Lagerauftrag::memoCleared, m_memo, &QPlainTextEdit::clear);
    connect(&m_logic, &Lagerauftrag::memoLine, m_memo, &QPlainTextEdit::appendPlainText);
    // The maximum is kept at least 1 so that a run with no lines does not switch the bar to the
    // busy indicator.
    connect(&m_logic, &Lagerauftrag::progress, this, [this](int value, int maximum) {
        m_progress->setMaximum(std::max(1, maximum));
        m_progress->setValue(value);
    });
    // After each line the window is brought to the front again.
    connect(&m_logic, &Lagerauftrag::lineDone, this, [this] {
        raise();
        activateWindow();
    });
    // With no lines the window closes, provided FormCloseQuery allows it; otherwise it stays open
    // with the result and only the cancel button disappears.
    connect(&m_logic, &Lagerauftrag::finished, this, [this](bool hadLines) {
        if (!hadLines)
            close();
        else
            m_btAbbruch->hide();
    });
}

void TLagerauftrag::showLagerauftrag() {
    show();
    raise();
    activateWindow();
}

// Every show starts a fresh run: the button is shown and enabled again, FormShow is called and the
// timer restarts.
void TLagerauftrag::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_timer->stop();
    m_btAbbruch->show();
    m_btAbbruch->setEnabled(true);
    m_logic.FormShow();
    m_timer->start();
}

// The close is refused while the logic says closing is not allowed.
void TLagerauftrag::closeEvent(QCloseEvent* event) {
    if (!m_logic.FormCloseQuery()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TLagerauftrag::reject() {
    // Escape closes only when closing is allowed.
    if (m_logic.FormCloseQuery())
        QDialog::reject();
}
