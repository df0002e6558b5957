#pragma once

#include <QDialog>

#include <memory>

class Lieferadressen;
class QTabWidget;
class QTableView;
class StringGridModel;

// "Späteste Bestellzeiten": the latest order times per branch for night
// express (sgBestellzeit) and parcel service (SgPaketdienst).
class TNachtexpressForm final : public QDialog {
    Q_OBJECT
public:
    explicit TNachtexpressForm(Lieferadressen& logic, QWidget* parent = nullptr);
    ~TNachtexpressForm() override;

    // Shows the loaded grids; columns fit their texts.
    void showDeadlines();
    QTableView* sgBestellzeit() const { return m_sgBestellzeit; }
    QTableView* sgPaketdienst() const { return m_sgPaketdienst; }
    QTabWidget* pages() const { return m_pages; }

private:
    Lieferadressen& m_logic;
    QTabWidget* m_pages = nullptr;
    QTableView* m_sgBestellzeit = nullptr;
    QTableView* m_sgPaketdienst = nullptr;
    std::unique_ptr<StringGridModel> m_nexModel;
    std::unique_ptr<StringGridModel> m_paketModel;
};
