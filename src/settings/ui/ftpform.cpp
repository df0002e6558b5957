/*
 * Shows the offer of a new price file with a download button, an abort button and a progress bar,
 * and passes each button click to the Preisdatei it was made with. The Preisdatei drives the
 * window back through showOffer, setButton, setProgress, setCaption and closeWindow. It holds a
 * pointer to this window from construction to destruction. Every close of the window reaches it
 * through FormClose.
 */
#include "settings/ui/ftpform.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFTPForm::TFTPForm(Preisdatei& preisdatei, QWidget* parent)
    : QDialog(parent)
    , m_preisdatei(preisdatei) {
    setObjectName(u"FTPForm"_s);
    setWindowTitle(u"Preisdatei holen"_s);
    setModal(true);
    m_text = new QLabel(this);
    m_text->setObjectName(u"LbPreisdatei"_s);
    m_text->setMinimumWidth(360);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(u"PbDownload"_s);
    m_bar->hide();
    m_download = new QPushButton(u"Jetzt herunterladen"_s, this);
    m_download->setObjectName(u"BtDownload"_s);
    m_abort = new QPushButton(u"Abbrechen"_s, this);
    m_abort->setObjectName(u"BtAbbrechen"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_download);
    buttons->addStretch();
    buttons->addWidget(m_abort);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    connect(m_download, &QPushButton::clicked, this, [this] { m_preisdatei.herunterladen(); });
    connect(m_abort, &QPushButton::clicked, this, [this] { m_preisdatei.abbrechen(); });
    // Registered last, once all widgets exist; the destructor sets the pointer back to null.
    m_preisdatei.setWindow(this);
}

TFTPForm::~TFTPForm() {
    m_preisdatei.setWindow(nullptr);
}

void TFTPForm::showOffer(const QString& text) {
    m_text->setText(QString(text).replace(u"\r\n"_s, u"\n"_s));
    adjustSize();
    // At the main window's left edge, 24 pixels above it.
    if (const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect frame = main->frameGeometry();
        // Clamped so a main window at the top of the screen doesn't put the offer above y 0.
        move(frame.left(), std::max(0, frame.top() - 24));
    }
    show();
    bringToFront();
}

void TFTPForm::setButton(const QString& text, bool enabled) {
    m_download->setText(text);
    m_download->setEnabled(enabled);
}

void TFTPForm::setProgress(qint64 position, qint64 maximum, bool visible) {
    // The bar counts in ints: large files in thousandths.
    const int max = 1000;
    m_bar->setRange(0, max);
    // Scaled to 0–1000: 3,000,000 of 12,000,000 bytes gives 250. An unknown or zero maximum shows
    // 0, and the clamp keeps a position past the maximum at 1000.
    m_bar->setValue(maximum > 0 ? int(std::clamp<qint64>(position * max / maximum, 0, max)) : 0);
    m_bar->setVisible(visible);
}

void TFTPForm::setCaption(const QString& caption) {
    setWindowTitle(caption);
}

void TFTPForm::bringToFront() {
    raise();
    activateWindow();
}

void TFTPForm::closeWindow() {
    close();
}

void TFTPForm::closeEvent(QCloseEvent* event) {
    m_preisdatei.FormClose();
    QDialog::closeEvent(event);
}

bool TFTPForm::event(QEvent* event) {
    // Left alone before a download, the offer closes itself.
    const bool result = QDialog::event(event);
    // Checked after the base class has handled the event. The Preisdatei hears deactivated before
    // close, whose closeEvent then calls FormClose.
    if (event->type() == QEvent::WindowDeactivate && isVisible() && !m_preisdatei.downloadRunning() &&
        m_preisdatei.downloadStatus() == Preisdatei::Shown) {
        m_preisdatei.deactivated();
        close();
    }
    return result;
}
