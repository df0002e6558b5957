/*
 * Shows the decision for the rest of a line in three group boxes: alternative article, express
 * procurement and backorder. refresh fills every control from the logic's View and runs on each
 * changed signal. The buttons, the list and the checkbox forward to the logic, and its choose
 * result decides whether the dialog is accepted. showDecision resets the per-run flags and arms
 * the alive timer before the modal exec. The first showEvent runs the logic's opening, and done
 * runs the close query once.
 */
#include "order/ui/rueckstandbeschaffungform.h"

#include "model/uitexts.h"
#include "order/rueckstandbeschaffung.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Names the widget and returns the same pointer with its type, so a widget is made and named in
// one expression.
template <typename T> T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// The label's height follows its text width, and its text cannot be selected.
QLabel* wrapping(QLabel* label) {
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // A text is never cut: the list above gives the room first.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

} // namespace

TRueckstand_BeschaffungForm::TRueckstand_BeschaffungForm(RueckstandBeschaffung& logic, QWidget* parent)
    : QDialog(parent)
    , m_logic(logic) {
    setObjectName(u"Rueckstand_BeschaffungForm"_s);
    setWindowTitle(Txt::get(Txt::tecCaption2));
    setModal(true);
    setMinimumWidth(560);
    auto* layout = new QVBoxLayout(this);

    m_panAlternativ = named(new QGroupBox(this), u"PanAlternativ"_s);
    auto* alt = new QVBoxLayout(m_panAlternativ);
    m_label1 = wrapping(named(new QLabel(m_panAlternativ), u"Label1"_s));
    m_alternativList = named(new QListWidget(m_panAlternativ), u"AlternativList"_s);
    // The height cap leaves the wrapping labels below their room.
    m_alternativList->setMaximumHeight(110);
    m_alternativList->setMinimumWidth(320);
    m_alternativList->installEventFilter(this);
    m_btAlternativ =
        named(new QPushButton(u"Alternativartikel übernehmen"_s, m_panAlternativ), u"BtAlternativ"_s);
    alt->addWidget(m_label1);
    alt->addWidget(m_alternativList);
    alt->addWidget(m_btAlternativ, 0, Qt::AlignLeft);
    layout->addWidget(m_panAlternativ);

    m_panBeschaffung = named(new QGroupBox(this), u"PanBeschaffung"_s);
    auto* bes = new QVBoxLayout(m_panBeschaffung);
    auto* top = new QHBoxLayout;
    m_teccom = named(new QLabel(m_panBeschaffung), u"Teccom"_s);
    m_teccom->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    m_label4 = named(new QLabel(u"!"_s, m_panBeschaffung), u"Label4"_s);
    QFont bold = m_label4->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    m_label4->setFont(bold);
    m_label4->setStyleSheet(u"color: #c00000"_s);
    m_teccomLabel = named(new QLabel(m_panBeschaffung), u"Teccom_Label"_s);
    m_btBeschaffung = named(new QPushButton(m_panBeschaffung), u"BtBeschaffung"_s);
    m_btBeschaffung->setMinimumHeight(42);
    top->addWidget(m_teccom);
    top->addWidget(m_label4);
    top->addWidget(m_teccomLabel);
    top->addStretch(1);
    top->addWidget(m_btBeschaffung);
    bes->addLayout(top);
    auto* label5 = wrapping(
        named(new QLabel(u"Artikel werden bei Express-Beschaffung nicht zurückgenommen."_s, m_panBeschaffung),
              u"Label5"_s));
    m_label3 = wrapping(named(new QLabel(m_panBeschaffung), u"Label3"_s));
    m_cbExpressauftrag =
        named(new QCheckBox(u"Expressauftrag aktiviert"_s, m_panBeschaffung), u"cbExpressauftrag"_s);
    m_cbExpressauftrag->setToolTip(u"Bei gesetztem Häckchen wird die TecCom-Abfrage durchgeführt."_s);
    bes->addWidget(label5);
    bes->addWidget(m_label3);
    bes->addWidget(m_cbExpressauftrag);
    layout->addWidget(m_panBeschaffung);

    m_panLagerauftrag = named(new QGroupBox(this), u"PanLagerauftrag"_s);
    auto* lag = new QVBoxLayout(m_panLagerauftrag);
    m_btLagerauftrag = named(new QPushButton(m_panLagerauftrag), u"BtLagerauftrag"_s);
    m_btLagerauftrag->setMinimumHeight(32);
    m_label2 = wrapping(named(new QLabel(m_panLagerauftrag), u"Label2"_s));
    lag->addWidget(m_btLagerauftrag, 0, Qt::AlignLeft);
    lag->addWidget(m_label2);
    layout->addWidget(m_panLagerauftrag);

    // Single shot: aliveTimer restarts it only when the logic answers true, so false ends the
    // ticking. 30000 ms is only the default until showDecision applies the logic's interval.
    m_aliveTimer = new QTimer(this);
    m_aliveTimer->setObjectName(u"AliveTimer1"_s);
    m_aliveTimer->setSingleShot(true);
    m_aliveTimer->setInterval(30000);

    connect(m_btAlternativ, &QPushButton::clicked, this, &TRueckstand_BeschaffungForm::chooseAlternative);
    connect(m_alternativList, &QListWidget::itemDoubleClicked, this,
            &TRueckstand_BeschaffungForm::chooseAlternative);
    connect(m_btBeschaffung, &QPushButton::clicked, this, [this] { choose(RueckstandBeschaffung::Express); });
    connect(m_btLagerauftrag, &QPushButton::clicked, this,
            [this] { choose(RueckstandBeschaffung::Backorder); });
    // clicked fires only on user action, so refresh calling setChecked never reports back to the
    // logic.
    connect(m_cbExpressauftrag, &QCheckBox::clicked, this, [this] {
        m_logic.expressClicked();
        refresh();
    });
    connect(m_aliveTimer, &QTimer::timeout, this, &TRueckstand_BeschaffungForm::aliveTimer);
    connect(&m_logic, &RueckstandBeschaffung::changed, this, &TRueckstand_BeschaffungForm::refresh);
    // reject goes through the overridden done, so the close query also runs for a close requested
    // by the logic.
    connect(&m_logic, &RueckstandBeschaffung::closeRequested, this, [this] {
        if (isVisible())
            reject();
    });
}

void TRueckstand_BeschaffungForm::showDecision() {
    // The form is reused. The reset lets the next showEvent run the opening again and lets done
    // close again.
    m_opened = false;
    m_closing = false;
    // The "opened" property can be read by name and stays false until the opening has run.
    setProperty("opened", false);
    m_aliveTimer->stop();
    const int interval = m_logic.aliveInterval();
    // An interval of 0 or below leaves the timer stopped for this run.
    if (interval > 0) {
        m_aliveTimer->setInterval(interval);
        m_aliveTimer->start();
    }
    // exec blocks in a local event loop until done, and showEvent fires inside it.
    exec();
}

void TRueckstand_BeschaffungForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A later show in the same run does not repeat the opening.
    if (m_opened)
        return;
    m_opened = true;
    // Opening runs once the window is on the screen: the inquiry's wait
    // keeps it painted.
    QTimer::singleShot(0, this, [this] {
        m_logic.FormShow();
        if (m_alternativList->count() > 0)
            m_alternativList->setCurrentRow(0);
        m_logic.FormActivate();
        // The opening ran: the dialog waits for a choice.
        setProperty("opened", true);
    });
}

void TRueckstand_BeschaffungForm::refresh() {
    const RueckstandBeschaffung::View& v = m_logic.view();
    setWindowTitle(v.caption);
    m_panAlternativ->setTitle(v.panAlternativCaption);
    m_label1->setText(v.label1);
    m_label1->setVisible(!v.label1.isEmpty());
    // The list is rebuilt only when the count or the first text differs. A refresh with the same
    // three alternatives therefore keeps the user's selection on row 2.
    if (m_alternativList->count() != v.alternatives.size() ||
        (m_alternativList->count() > 0 && m_alternativList->item(0)->text() != v.alternatives.value(0))) {
        m_alternativList->clear();
        m_alternativList->addItems(v.alternatives);
        if (!v.alternatives.isEmpty())
            m_alternativList->setCurrentRow(0);
    }
    m_alternativList->setVisible(v.alternativListVisible);
    m_btAlternativ->setEnabled(v.btAlternativEnabled);
    m_teccom->setVisible(v.teccomVisible);
    m_label4->setToolTip(v.label4Hint);
    m_label4->setVisible(!v.label4Hint.isEmpty());
    m_teccomLabel->setText(v.teccomLabel);
    m_btBeschaffung->setText(v.btBeschaffungCaption);
    m_btBeschaffung->setEnabled(v.btBeschaffungEnabled);
    m_label3->setText(v.label3);
    m_panBeschaffung->setToolTip(v.panBeschaffungHint);
    m_cbExpressauftrag->setText(v.cbCaption);
    m_cbExpressauftrag->setChecked(v.cbChecked);
    m_btLagerauftrag->setText(v.btLagerauftragCaption);
    m_btLagerauftrag->setEnabled(v.btLagerauftragEnabled);
    m_btLagerauftrag->setToolTip(v.lagerauftragHint);
    m_panLagerauftrag->setToolTip(v.lagerauftragHint);
    m_label2->setText(v.label2);
    fitToTexts();
    if (v.waitCursor)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void TRueckstand_BeschaffungForm::fitToTexts() {
    // The inquiry's answer lengthens the express text after the window is
    // up: the window grows so that every text stays whole, and stays on
    // the screen.
    if (!isVisible())
        return;
    layout()->activate();
    // need is the larger of the layout's height at the current width, or its size hint without
    // height-for-width, and its minimum height.
    const int need = std::max(layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                            : layout()->totalSizeHint().height(),
                              layout()->totalMinimumSize().height());
    // Here the window only ever grows.
    if (need <= height())
        return;
    resize(width(), need);
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        const QRect frame = frameGeometry();
        // If the frame now reaches below the available area, the window moves up by the overflow,
        // but not above the area's top. A frame bottom of 1100 on an area ending at 1040 moves y
        // from 300 to 240.
        if (frame.bottom() > area.bottom())
            move(x(), std::max(area.top(), y() - (frame.bottom() - area.bottom())));
    }
}

void TRueckstand_BeschaffungForm::chooseAlternative() {
    // currentRow is -1 when nothing is selected. The dialog is accepted only when the logic
    // returns true and stays open otherwise.
    if (m_logic.choose(RueckstandBeschaffung::Alternative, m_alternativList->currentRow()))
        accept();
}

void TRueckstand_BeschaffungForm::choose(int aktion) {
    if (m_logic.choose(aktion))
        accept();
}

bool TRueckstand_BeschaffungForm::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the list takes the selected alternative.
    if (watched == m_alternativList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and keypad Enter both count. Consuming the key keeps the dialog's default-button
        // handling from also acting on it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseAlternative();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TRueckstand_BeschaffungForm::aliveTimer() {
    // The logic gets the time as hh:mm:ss, for example "14:05:09". On true the timer starts again
    // with the same interval.
    if (m_logic.aliveTick(QTime::currentTime().toString(u"hh:mm:ss"_s)))
        m_aliveTimer->start();
}

void TRueckstand_BeschaffungForm::done(int result) {
    // A second call during or after closing returns at once, so FormCloseQuery runs once per
    // showDecision.
    if (m_closing)
        return;
    m_closing = true;
    m_logic.FormCloseQuery();
    m_aliveTimer->stop();
    QDialog::done(result);
}
