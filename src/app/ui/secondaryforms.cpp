/*
 * Creates the program's secondary dialogs in one fixed order and hands them back as owned
 * pointers. Each one is parented to the main window. SecondaryForm only sets a dialog's object
 * name and title. The supplier list form adds a single read-only table whose model wraps a
 * StringGrid supplied later through setGrid.
 */
#include "secondaryforms.h"

#include "app/ui/downloadform.h"
#include "app/ui/programmendeform.h"
#include "articles/ui/artikelinfoform.h"
#include "grid/stringgrid.h"
#include "grid/stringgridmodel.h"
#include "model/uitexts.h"
#include "order/ui/druckform.h"
#include "order/ui/lagerauftragform.h"
#include "order/ui/lieferadressenform.h"
#include "order/ui/nachtexpressform.h"
#include "order/ui/rueckstandbeschaffungform.h"
#include "settings/ui/browserform.h"
#include "settings/ui/ftpform.h"
#include "settings/ui/hilfeform.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

// The form name becomes the Qt object name and the caption becomes the window title; nothing else
// is set up here.
SecondaryForm::SecondaryForm(const QString& formName, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(formName);
    setWindowTitle(caption);
}

TEinspeiserForm::TEinspeiserForm(QWidget* parent)
    : SecondaryForm(QStringLiteral("EinspeiserForm"), QStringLiteral("Liste aller Einspeiser"), parent) {
    auto* layout = new QVBoxLayout(this);
    // Zero margins let the table fill the whole dialog.
    layout->setContentsMargins(0, 0, 0, 0);
    m_sgEinspeiser = new QTableView(this);
    m_sgEinspeiser->setObjectName(QStringLiteral("sgEinspeiser"));
    m_sgEinspeiser->setFont(QFont(QStringLiteral("Lucida Console")));
    m_sgEinspeiser->verticalHeader()->hide();
    // No edit triggers, so the table is display only.
    m_sgEinspeiser->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_sgEinspeiser);
}

TEinspeiserForm::~TEinspeiserForm() = default;

// Rebuilds the model only when there is none yet or the grid is a different object; calling again
// with the same grid only refits the columns.
void TEinspeiserForm::setGrid(StringGrid& grid) {
    if (!m_model || &m_model->grid() != &grid) {
        // The view is detached before the reassignment below, because make_unique replacing
        // m_model deletes the old model while the view would otherwise still point at it.
        m_sgEinspeiser->setModel(nullptr);
        m_model = std::make_unique<StringGridModel>(grid);
        m_sgEinspeiser->setModel(m_model.get());
    }
    // Runs on every call, so columns follow whatever the grid holds at that moment.
    m_sgEinspeiser->resizeColumnsToContents();
}

// The vector's order is the creation order. Several dependencies are dereferenced here
// (lieferadressen, articleEntry, rueckstand, preisdatei, lagerauftrag), so those pointers must be
// set. programmende and ini are passed on as they are.
std::vector<std::unique_ptr<QDialog>> createSecondaryForms(QWidget* mainWindow,
                                                           const SecondaryFormDeps& deps) {
    std::vector<std::unique_ptr<QDialog>> forms;
    forms.push_back(std::make_unique<TLieferadressenForm>(*deps.lieferadressen, mainWindow));
    forms.push_back(std::make_unique<TProgrammendeForm>(deps.programmende, mainWindow));
    forms.push_back(std::make_unique<TDruckForm>(deps.dialogs, deps.ini, mainWindow));
    forms.push_back(std::make_unique<THilfeForm>(mainWindow));
    forms.push_back(std::make_unique<TEinspeiserForm>(mainWindow));
    // Shares the same Lieferadressen object as the delivery-address form above.
    forms.push_back(std::make_unique<TNachtexpressForm>(*deps.lieferadressen, mainWindow));
    forms.push_back(std::make_unique<TArtikelInfoForm>(*deps.articleEntry, deps.ini, mainWindow));
    forms.push_back(std::make_unique<TRueckstand_BeschaffungForm>(*deps.rueckstand, mainWindow));
    forms.push_back(std::make_unique<TBelegversendenForm>(deps.dialogs, mainWindow));
    // The belegdrucker form is the only one also given the footer, the message level and a fixed
    // printer key.
    forms.push_back(std::make_unique<TBelegDruckForm>(deps.dialogs, deps.ini, QStringLiteral("Belegdrucker"),
                                                      deps.footer, deps.messageLevel, mainWindow));
    forms.push_back(std::make_unique<TFTPForm>(*deps.preisdatei, mainWindow));
    forms.push_back(std::make_unique<TLagerauftrag>(*deps.lagerauftrag, mainWindow));
    forms.push_back(std::make_unique<TDownloadForm>(mainWindow));
    forms.push_back(std::make_unique<TBrowserForm>(mainWindow));
    return forms;
}
