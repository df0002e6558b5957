#pragma once

#include "app/ui/secondaryforms.h"
#include "session/programupdate.h"

class QProgressBar;

// "Neue Version wird geladen ...": a borderless window in the middle of the
// screen with the bar PbDownload, shown while the update downloads. The
// download blocks the main thread, so the bar paints at once.
class TDownloadForm final : public SecondaryForm, public DownloadWindow {
    Q_OBJECT
public:
    explicit TDownloadForm(QWidget* parent = nullptr);

    void showDownload() override;
    void setProgress(qint64 position, qint64 maximum) override;
    void closeDownload() override;

private:
    QProgressBar* m_bar;
};
