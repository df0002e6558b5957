/*
 * Builds and drives the borderless download window. The constructor lays out a raised panel
 * holding a centred caption above the bar. showDownload resets the bar to 0 of 100 and centres the
 * window on the primary screen. setProgress rescales byte counts to thousandths, and closeDownload
 * closes the window.
 */
#include "app/ui/downloadform.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TDownloadForm::TDownloadForm(QWidget* parent)
    : SecondaryForm(QStringLiteral("DownloadForm"), QStringLiteral("Neue Version wird geladen ..."), parent) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedSize(322, 104);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* caption = new QLabel(QStringLiteral("Neue Version wird geladen ..."), panel);
    caption->setObjectName(QStringLiteral("LbDownload"));
    caption->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(21);
    caption->setFont(font);
    m_bar = new QProgressBar(panel);
    m_bar->setObjectName(QStringLiteral("PbDownload"));
    m_bar->setTextVisible(false);
    auto* inner = new QVBoxLayout(panel);
    inner->addWidget(caption, 1);
    inner->addWidget(m_bar);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
}

void TDownloadForm::showDownload() {
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    // The window centre is placed on the centre of the screen's free area. Without a primary
    // screen the window stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    // repaint paints at once, instead of waiting for the event loop to run.
    repaint();
}

void TDownloadForm::setProgress(qint64 position, qint64 maximum) {
    // The bar counts in ints; large files go in thousandths.
    const int max = 1000;
    // Example: position 512 of maximum 2048 gives 512 * 1000 / 2048 = 250. A position past the
    // maximum clamps to 1000, and a maximum of 0 or less gives 0 without dividing. The product is
    // taken in qint64, so large byte counts do not overflow before the division.
    const int value = maximum > 0 ? int(std::clamp<qint64>(position * max / maximum, 0, max)) : 0;
    // Only the first call after showDownload changes the range from 100 to 1000.
    if (m_bar->maximum() != max)
        m_bar->setRange(0, max);
    // An unchanged value skips the repaint, so many small reads within one thousandth cost
    // nothing.
    if (m_bar->value() != value) {
        m_bar->setValue(value);
        m_bar->repaint();
    }
}

void TDownloadForm::closeDownload() {
    close();
}
