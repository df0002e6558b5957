/*
 * Copies the label's text to the clipboard when the right button is released over it and shows the
 * copied text in a message; the filter is the label's child, so Qt deletes it with the label.
 */
#include "app/ui/addresslabel.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

AddressLabelCopy::AddressLabelCopy(QLabel& label, Dialogs& dialogs)
    : QObject(&label)
    , m_label(label)
    , m_dialogs(dialogs) {
    label.installEventFilter(this);
}

bool AddressLabelCopy::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_label && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        const QString address = m_label.text();
        QApplication::clipboard()->setText(address);
        m_dialogs.message(u"Adresse wurde in die Zwischenablage kopiert."_s, address, Dialogs::Buttons::Ok);
        // Returning true keeps the release from reaching the label.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
