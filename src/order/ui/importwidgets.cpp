/*
 * Provides the progress bar and log memo that an import run reports to through ImportProgress and
 * ImportLog. The run polls cancelled(), which processes pending events, so a right click on the
 * bar can ask about cancelling between the run's steps and set the flag the next poll returns.
 */
#include "order/ui/importwidgets.h"

#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QMouseEvent>

ImportProgressBar::ImportProgressBar(Dialogs& dialogs, QWidget* parent)
    : QProgressBar(parent)
    , m_dialogs(dialogs) {
    setObjectName(QStringLiteral("pbVKKLImport"));
    setToolTip(QStringLiteral("Rechtsklick um abzubrechen"));
    QProgressBar::setMinimum(0);
    hide();
}

// At least 1, so a maximum of 0 or less gives a range of 0 to 1 instead of Qt's busy indicator.
void ImportProgressBar::setMaximum(int maximum) {
    QProgressBar::setMaximum(std::max(1, maximum));
}

// Positions above the maximum are shown as full.
void ImportProgressBar::setPosition(int position) {
    setValue(std::min(position, maximum()));
}

// The right click and its cancel question can be handled inside processEvents, so the flag may
// change during this call.
bool ImportProgressBar::cancelled() {
    // Lets the repaint and the cancel click through.
    QCoreApplication::processEvents();
    return m_cancel;
}

void ImportProgressBar::reset() {
    m_cancel = false;
    setValue(0);
}

void ImportProgressBar::askCancel() {
    if (m_dialogs.message(QStringLiteral("Abbruch"), QStringLiteral("Import abbrechen?"),
                          Dialogs::Buttons::YesNo, Dialogs::Icon::Question) == Dialogs::Answer::Yes)
        m_cancel = true;
}

void ImportProgressBar::mouseReleaseEvent(QMouseEvent* event) {
    // Only a visible bar reacts to the right click, and the base class still gets the event.
    if (event->button() == Qt::RightButton && isVisible())
        askCancel();
    QProgressBar::mouseReleaseEvent(event);
}

ImportMemo::ImportMemo(QWidget* parent)
    : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("MemoImportErrors"));
    setReadOnly(true);
    hide();
}

void ImportMemo::add(const QString& text) {
    appendPlainText(text);
}

void ImportMemo::clear() {
    QPlainTextEdit::clear();
}

// Hides the log and emits closed(), which the receiver can use to move the focus elsewhere.
void ImportMemo::mouseDoubleClickEvent(QMouseEvent* event) {
    hide();
    Q_EMIT closed();
    event->accept();
}
