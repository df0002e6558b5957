#pragma once

#include "order/auftragsbestaetigung.h"

#include <QDialog>

class Dialogs;
class LokalIni;
class QAction;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTableView;
class QTimer;
class StringGridModel;

// "Bestellung eingegangen": the confirmation of a booking with its text,
// printed through the order printer of the INI section "Bestelldrucker" and
// mailed on request. The controls show what Auftragsbestaetigung built.
class TDruckForm final : public QDialog, public ConfirmationView {
    Q_OBJECT
public:
    TDruckForm(Dialogs& dialogs, const LokalIni* ini, QWidget* parent = nullptr);
    ~TDruckForm() override;

    // The logic the window shows; the composition root binds it once.
    void bind(Auftragsbestaetigung& logic);
    // Prints into this PDF file instead of a printer (empty: the printer).
    void setPdfOutput(const QString& file) { m_pdfOutput = file; }

    // --- ConfirmationView
    void showConfirmation() override;

    // The printer settings of the run.
    QString druckername() const { return m_druckername; }
    QString druckformat() const { return m_druckformat; }

    // DruckenMIClick: prints and says so; PrintStringGrid prints only.
    void DruckenMIClick();
    bool PrintStringGrid();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FormShow();
    void refresh();
    void applyWidths();
    void DruckerEinrichtenMIClick();
    void druckvorschau();
    void BtEmailSendenClick();
    void AliveTimer1Timer();
    void setupPrinter(QPrinter& printer) const;
    bool landscape() const;

    Dialogs& m_dialogs;
    const LokalIni* m_ini;
    Auftragsbestaetigung* m_logic = nullptr;
    StringGrid m_empty;
    StringGridModel* m_model = nullptr;
    QString m_druckername;
    QString m_druckformat = QStringLiteral("Hochformat");
    QString m_pdfOutput;
    // The PDF file chosen in the printer dialog (INI "PdfDatei").
    QString m_pdfFile;
    QString pdfTarget() const { return m_pdfOutput.isEmpty() ? m_pdfFile : m_pdfOutput; }
    // Where the next print goes: the PDF file, else the chosen printer, else the system's default.
    QString shownPrinter() const;
    bool hasTarget() const;
    void applyTarget(QPrinter& printer) const;
    bool m_cancelled = false;
    bool m_closeOnPaint = false;
    QPlainTextEdit* m_memo1 = nullptr;
    QPlainTextEdit* m_memoEmail = nullptr;
    QPlainTextEdit* m_memoHtml = nullptr;
    QFrame* m_shape1 = nullptr;
    QTableView* m_druckGrid = nullptr;
    QLabel* m_lbDruckername = nullptr;
    QLabel* m_lbDruckerOrient = nullptr;
    QWidget* m_panelEmail = nullptr;
    QLabel* m_lbEmail = nullptr;
    QPushButton* m_btEmailSenden = nullptr;
    QTimer* m_aliveTimer1 = nullptr;
};
