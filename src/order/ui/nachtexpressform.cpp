/*
 * Builds the deadline window: two read-only tables on two tabs, over models that wrap the logic's
 * two grids. Each showDeadlines sizes the window to their content, and the logic decides whether
 * the parcel tab is shown.
 */
#include "order/ui/nachtexpressform.h"

#include "grid/stringgridmodel.h"
#include "order/lieferadressen.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Rows are selected whole and nothing can be edited. The parent page deletes the view.
QTableView* deadlineGrid(const QString& name, StringGridModel* model, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->setModel(model);
    return view;
}

// Width of the columns and height of the rows a grid shows.
QSize contentSize(QTableView* view) {
    int width = 0;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        width += view->columnWidth(c);
    // Every row is taken at the default section height: a 30 px header and 4 rows of 25 px give
    // 130 px.
    const int height = view->horizontalHeader()->height() +
                       view->model()->rowCount() * view->verticalHeader()->defaultSectionSize();
    return {width, height};
}

} // namespace

TNachtexpressForm::TNachtexpressForm(Lieferadressen& logic, QWidget* parent)
    : QDialog(parent)
    , m_logic(logic) {
    setObjectName(QStringLiteral("NachtexpressForm"));
    setWindowTitle(QStringLiteral("Späteste Bestellzeiten"));
    // The form owns the models, outside Qt's parent tree.
    m_nexModel = std::make_unique<StringGridModel>(logic.sgBestellzeit());
    m_paketModel = std::make_unique<StringGridModel>(logic.sgPaketdienst());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(m_pages);
    auto* nex = new QWidget;
    nex->setObjectName(QStringLiteral("tsNachtexpress"));
    auto* nexLayout = new QVBoxLayout(nex);
    m_sgBestellzeit = deadlineGrid(QStringLiteral("sgBestellzeit"), m_nexModel.get(), nex);
    nexLayout->addWidget(m_sgBestellzeit);
    m_pages->addTab(nex, QStringLiteral("Nachtexpress"));
    auto* paket = new QWidget;
    paket->setObjectName(QStringLiteral("tsPaketdienst"));
    auto* paketLayout = new QVBoxLayout(paket);
    m_sgPaketdienst = deadlineGrid(QStringLiteral("SgPaketdienst"), m_paketModel.get(), paket);
    paketLayout->addWidget(m_sgPaketdienst);
    m_pages->addTab(paket, QStringLiteral("Paketdienst"));
}

// The unique_ptr models are destroyed before QDialog's destructor deletes the child views.
// Detaching them first keeps the views from pointing at freed models.
TNachtexpressForm::~TNachtexpressForm() {
    m_sgBestellzeit->setModel(nullptr);
    m_sgPaketdienst->setModel(nullptr);
}

void TNachtexpressForm::showDeadlines() {
    // Tab 1 is the Paketdienst page, added second.
    m_pages->setTabVisible(1, m_logic.paketdienstShown());
    m_sgBestellzeit->resizeColumnsToContents();
    m_sgPaketdienst->resizeColumnsToContents();
    QSize size = contentSize(m_sgBestellzeit);
    // Each dimension takes the larger of the two grids, but the parcel grid counts only when its
    // tab is shown. For example, 300x130 and 420x80 give 420x130, and the window is resized to
    // 490x230.
    if (m_logic.paketdienstShown())
        size = size.expandedTo(contentSize(m_sgPaketdienst));
    // Room for the tabs, the frame and the caption.
    resize(size.width() + 70, size.height() + 100);
    // The window is shown without blocking. raise and activateWindow bring an already open window
    // to the front.
    show();
    raise();
    activateWindow();
}
