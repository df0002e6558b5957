#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class RueckstandBeschaffung;

// "Auftragsart festlegen": alternative article, express procurement or
// backorder for the rest of a line. The controls show what
// RueckstandBeschaffung computes and forward their events to it.
class TRueckstand_BeschaffungForm final : public QDialog {
    Q_OBJECT
public:
    explicit TRueckstand_BeschaffungForm(RueckstandBeschaffung& logic, QWidget* parent = nullptr);

    // Modal, prepared by the decision; returns when closed.
    void showDecision();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void fitToTexts();
    void chooseAlternative();
    void choose(int aktion);
    void aliveTimer();

    RueckstandBeschaffung& m_logic;
    QGroupBox* m_panAlternativ = nullptr;
    QPushButton* m_btAlternativ = nullptr;
    QLabel* m_label1 = nullptr;
    QListWidget* m_alternativList = nullptr;
    QGroupBox* m_panBeschaffung = nullptr;
    QLabel* m_teccom = nullptr;
    QLabel* m_label4 = nullptr;
    QLabel* m_teccomLabel = nullptr;
    QPushButton* m_btBeschaffung = nullptr;
    QLabel* m_label3 = nullptr;
    QCheckBox* m_cbExpressauftrag = nullptr;
    QGroupBox* m_panLagerauftrag = nullptr;
    QPushButton* m_btLagerauftrag = nullptr;
    QLabel* m_label2 = nullptr;
    QTimer* m_aliveTimer = nullptr;
    bool m_opened = false;
    bool m_closing = false;
};
