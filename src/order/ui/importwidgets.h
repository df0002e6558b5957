#pragma once

#include "services/importdraft.h"

#include <QPlainTextEdit>
#include <QProgressBar>

class Dialogs;

// pbVKKLImport: the progress of an import in the right half of the draft
// status bar. A right click asks whether to cancel; the run sees the answer
// after its current batch or line.
class ImportProgressBar final : public QProgressBar, public ImportProgress {
    Q_OBJECT
public:
    ImportProgressBar(Dialogs& dialogs, QWidget* parent);

    void setMaximum(int maximum) override;
    void setPosition(int position) override;
    bool cancelled() override;
    // A new run: not cancelled.
    void reset();
    // What a right click does (pbVKKLImportMouseUp).
    void askCancel();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Dialogs& m_dialogs;
    bool m_cancel = false;
};

// MemoImportErrors: the import log, hidden until the user asks for it; a
// double click hides it again and gives the focus back to the grid.
class ImportMemo final : public QPlainTextEdit, public ImportLog {
    Q_OBJECT
public:
    explicit ImportMemo(QWidget* parent);

    void add(const QString& text) override;
    void clear() override;

Q_SIGNALS:
    void closed();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
