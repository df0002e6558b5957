#pragma once

#include <QDialog>

#include <memory>

class Lieferadressen;
class QTableView;
class StringGridModel;

// " Lieferadressen ": the customer's addresses to choose one for a draft
// line. Keys, clicks and the wheel go to the logic, which closes it.
class TLieferadressenForm final : public QDialog {
    Q_OBJECT
public:
    explicit TLieferadressenForm(Lieferadressen& logic, QWidget* parent = nullptr);
    ~TLieferadressenForm() override;

    // Opens it at the given place and width with the logic's list.
    void openAt(const QPoint& topLeft, int width);
    QTableView* sgLAdr() const { return m_sgLAdr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    int selectedRow() const;
    void selectRow(int gridRow);
    void fitColumns();

    Lieferadressen& m_logic;
    QTableView* m_sgLAdr = nullptr;
    std::unique_ptr<StringGridModel> m_model;
};
