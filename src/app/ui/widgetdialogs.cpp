/*
 * Turns the platform Dialogs calls into modal Qt widgets parented on m_parent, which
 * setParentWidget can change later. The constructor reads QTX_AUTO_DIALOGS once. When it equals 1,
 * message writes the box to standard error and answers at once, the file dialogs return an empty
 * path and inputText reports a cancel, so no call waits for a user. Otherwise message maps the
 * Buttons and Icon enums onto QMessageBox flags and maps the pressed button back to an Answer.
 */
#include "widgetdialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextStream>

WidgetDialogs::WidgetDialogs(QWidget* parent)
    : m_parent(parent)
    , m_auto(qEnvironmentVariableIntValue("QTX_AUTO_DIALOGS") == 1) {}

Dialogs::Answer WidgetDialogs::message(const QString& title, const QString& text, Buttons buttons,
                                       Icon icon) {
    if (m_auto) {
        QTextStream(stderr) << "dialog: " << title << ": "
                            << QString(text).replace(QLatin1Char('\r'), QString()) << Qt::endl;
        // In auto mode the Ok and OkCancel sets are answered Ok and the Yes/No sets Yes; carriage
        // returns are dropped from the logged text.
        return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
    }
    QMessageBox::StandardButtons std;
    switch (buttons) {
    case Buttons::Ok:
        std = QMessageBox::Ok;
        break;
    case Buttons::OkCancel:
        std = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case Buttons::YesNo:
        std = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        std = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    QMessageBox::Icon qicon = QMessageBox::NoIcon;
    switch (icon) {
    case Icon::None:
        break;
    case Icon::Information:
        qicon = QMessageBox::Information;
        break;
    case Icon::Warning:
        qicon = QMessageBox::Warning;
        break;
    case Icon::Critical:
        qicon = QMessageBox::Critical;
        break;
    case Icon::Question:
        qicon = QMessageBox::Question;
        break;
    }
    // The system's texts carry Windows line ends.
    const QString plain = QString(text).remove(QLatin1Char('\r'));
    // A long list (an import's summary) would grow the box past the screen:
    // its head shows, the whole text is behind "Show Details...".
    constexpr qsizetype shownLines = 20;
    const QStringList lines = plain.split(QLatin1Char('\n'));
    QMessageBox box(qicon, title,
                    lines.size() > shownLines + 5
                        ? lines.mid(0, shownLines).join(QLatin1Char('\n')) + QStringLiteral("\n…")
                        : plain,
                    std, m_parent);
    if (lines.size() > shownLines + 5)
        box.setDetailedText(plain);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        // Any other result, Ok or a close that maps to no listed button, becomes No for the Yes/No
        // sets and Ok for the rest.
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::No : Answer::Ok;
    }
}

QString WidgetDialogs::getOpenFileName(const QString& caption, const QString& dir, const QString& filter) {
    return m_auto ? QString() : QFileDialog::getOpenFileName(m_parent, caption, dir, filter);
}

QString WidgetDialogs::getSaveFileName(const QString& caption, const QString& dir, const QString& filter) {
    return m_auto ? QString() : QFileDialog::getSaveFileName(m_parent, caption, dir, filter);
}

QString WidgetDialogs::getExistingDirectory(const QString& caption, const QString& dir) {
    return m_auto ? QString() : QFileDialog::getExistingDirectory(m_parent, caption, dir);
}

bool WidgetDialogs::inputText(const QString& title, const QString& prompt, QString& text, int maxLength) {
    if (m_auto)
        return false;
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(text);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    // A maxLength of zero or less leaves the input unlimited. The limit is set on the dialog's own
    // QLineEdit, found as its child, and is skipped if none is found.
    if (maxLength > 0) {
        if (auto* edit = dialog.findChild<QLineEdit*>())
            edit->setMaxLength(maxLength);
    }
    // On a cancel, text keeps the caller's value; only an accepted dialog overwrites it.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.textValue();
    return true;
}
