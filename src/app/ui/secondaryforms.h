#pragma once

#include "documents/ui/belegdruckform.h"
#include "documents/ui/belegversendenform.h"

#include <QDialog>

#include <memory>

class ArticleEntry;
class Lagerauftrag;
class Lieferadressen;
class Preisdatei;
class ProgrammendeAuswahl;
class QTableView;
class RueckstandBeschaffung;
class StringGrid;
class StringGridModel;
#include <vector>

// The secondary windows, created once at start in a fixed order and kept
// until the program ends. Each is a frame with its class name, form name and
// caption; a window moves into its own files when it gets its controls.

class SecondaryForm : public QDialog {
    Q_OBJECT
public:
    SecondaryForm(const QString& formName, const QString& caption, QWidget* parent);
};

// The supplier list: its only control is the grid sgEinspeiser.
class TEinspeiserForm final : public SecondaryForm {
    Q_OBJECT
public:
    explicit TEinspeiserForm(QWidget* parent = nullptr);
    ~TEinspeiserForm() override;
    // Shows the grid the login filled; columns fit their contents.
    void setGrid(StringGrid& grid);
    QTableView* sgEinspeiser() const { return m_sgEinspeiser; }

private:
    QTableView* m_sgEinspeiser = nullptr;
    std::unique_ptr<StringGridModel> m_model;
};

// What the windows with controls are built with.
struct SecondaryFormDeps {
    Dialogs& dialogs;
    const LokalIni* ini = nullptr;
    TBelegDruckForm::Footer footer;
    int messageLevel = 2;
    RueckstandBeschaffung* rueckstand = nullptr;
    Lagerauftrag* lagerauftrag = nullptr;
    ProgrammendeAuswahl* programmende = nullptr;
    Lieferadressen* lieferadressen = nullptr;
    ArticleEntry* articleEntry = nullptr;
    Preisdatei* preisdatei = nullptr;
};

// Creates every secondary window in the order of the program entry.
std::vector<std::unique_ptr<QDialog>> createSecondaryForms(QWidget* mainWindow,
                                                           const SecondaryFormDeps& deps);
