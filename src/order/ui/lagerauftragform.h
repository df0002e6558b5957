#pragma once

#include <QDialog>

class Lagerauftrag;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// "Lagerauftragszeilen in Expressauftrag ändern": the progress of the
// conversion that Lagerauftrag runs, one memo line per line.
class TLagerauftrag final : public QDialog {
    Q_OBJECT
public:
    explicit TLagerauftrag(Lagerauftrag& logic, QWidget* parent = nullptr);

    // Not modal; the run starts on the first tick once the window shows.
    void showLagerauftrag();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    Lagerauftrag& m_logic;
    QPlainTextEdit* m_memo = nullptr;
    QPushButton* m_btAbbruch = nullptr;
    QPushButton* m_button2 = nullptr;
    QProgressBar* m_progress = nullptr;
    QTimer* m_timer = nullptr;
};
