#pragma once

#include "app/programmende.h"

#include <QDialog>
#include <QTimer>

class ProgrammendeAuswahl;
class QButtonGroup;
class QLabel;
class QPushButton;

// The program-end dialog: what becomes of the open lines of the draft
// order. Shown without modality over the main window, which waits until it
// is hidden again; its rules are ProgrammendeAuswahl.
class TProgrammendeForm final : public QDialog {
    Q_OBJECT
public:
    TProgrammendeForm(ProgrammendeAuswahl* auswahl, QWidget* parent = nullptr);

    // Fills the dialog from the close request and shows it centred over the main window.
    void ask(const Programmende::Query& query, qint64 idleTime);
    int itemIndex() const;
    QTimer& timer1() { return m_timer; }

Q_SIGNALS:
    void hidden();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btBeendenClick();
    void Timer1Timer();

    ProgrammendeAuswahl* m_auswahl;
    QLabel* m_lbBeendenInfo = nullptr;
    QButtonGroup* m_rgBeenden = nullptr;
    QPushButton* m_btBeenden = nullptr;
    QPushButton* m_btAbbruch = nullptr;
    QTimer m_timer;
    qint64 m_idleTime = 180000;
};
