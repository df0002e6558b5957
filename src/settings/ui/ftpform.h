#pragma once

#include "settings/preisdatei.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// "Preisdatei holen": the offered file, the bar of the download and its
// buttons. The decisions are the price file's; the window shows them.
class TFTPForm final : public QDialog, public PriceFileWindow {
    Q_OBJECT
public:
    TFTPForm(Preisdatei& preisdatei, QWidget* parent = nullptr);
    ~TFTPForm() override;

    void showOffer(const QString& text) override;
    void setButton(const QString& text, bool enabled) override;
    void setProgress(qint64 position, qint64 maximum, bool visible) override;
    void setCaption(const QString& caption) override;
    void bringToFront() override;
    void closeWindow() override;
    bool isOpen() const override { return isVisible(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    Preisdatei& m_preisdatei;
    QLabel* m_text;
    QProgressBar* m_bar;
    QPushButton* m_download;
    QPushButton* m_abort;
};
