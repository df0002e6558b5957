/*
 * Pops up the delivery addresses of Lieferadressen's sgLAdr grid as a row-selecting list. openAt
 * applies the logic's font size, fits the columns, selects the logic's current row, sizes and
 * places the window and opens it window-modal. Return, Enter, Escape, left clicks and closing are
 * passed to the logic with a grid row, and the logic decides whether the window hides.
 */
#include "order/ui/lieferadressenform.h"

#include "grid/stringgridmodel.h"
#include "order/lieferadressen.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

TLieferadressenForm::TLieferadressenForm(Lieferadressen& logic, QWidget* parent)
    : QDialog(parent)
    , m_logic(logic) {
    setObjectName(QStringLiteral("LieferadressenForm"));
    setWindowTitle(QStringLiteral(" Lieferadressen "));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sgLAdr = new QTableView(this);
    m_sgLAdr->setObjectName(QStringLiteral("sgLAdr"));
    m_sgLAdr->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sgLAdr->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sgLAdr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sgLAdr->verticalHeader()->hide();
    m_sgLAdr->horizontalHeader()->setStretchLastSection(true);
    m_model = std::make_unique<StringGridModel>(logic.sgLAdr());
    m_sgLAdr->setModel(m_model.get());
    m_sgLAdr->installEventFilter(this);
    m_sgLAdr->viewport()->installEventFilter(this);
    layout->addWidget(m_sgLAdr);
}

// Detaches the model first, because the unique_ptr frees it before the child view is destroyed.
TLieferadressenForm::~TLieferadressenForm() {
    m_sgLAdr->setModel(nullptr);
}

// Returns 0 when no row is current.
int TLieferadressenForm::selectedRow() const {
    const QModelIndex current = m_sgLAdr->currentIndex();
    return current.isValid() ? StringGridModel::gridRow(current) : 0;
}

// Grid rows are one-based, so the view row is gridRow - 1, clamped into range. Example: with 5
// rows, gridRow 9 selects view row 4 and gridRow 0 selects view row 0. An empty list selects
// nothing.
void TLieferadressenForm::selectRow(int gridRow) {
    const int last = m_model->rowCount();
    if (last == 0)
        return;
    const int row = std::clamp(gridRow - 1, 0, last - 1);
    m_sgLAdr->setCurrentIndex(m_model->index(row, 0));
    m_sgLAdr->selectRow(row);
}

// A grid without rows gives every column a width of 4 pixels.
void TLieferadressenForm::fitColumns() {
    // Each column as wide as its widest text with one "H" more, plus 4 pixels.
    const QFontMetrics metrics(m_sgLAdr->font());
    const StringGrid& grid = m_logic.sgLAdr();
    for (int c = 0; c < grid.columnCount(); ++c) {
        int width = 0;
        for (int r = 0; r < grid.rowCount(); ++r)
            width = std::max(width, metrics.horizontalAdvance(grid.cell(c, r) + QLatin1Char('H')));
        m_sgLAdr->setColumnWidth(c, width + 4);
    }
}

// Height is the header, all rows at the default row height and both frame edges, plus 4, with at
// most 400 pixels. Example: a 25-pixel header, 10 rows of 30 and a 1-pixel frame give 25 + 300 + 2
// + 4 = 331.
void TLieferadressenForm::openAt(const QPoint& topLeft, int width) {
    QFont font = m_sgLAdr->font();
    font.setPointSize(m_logic.fontSize());
    m_sgLAdr->setFont(font);
    fitColumns();
    selectRow(m_logic.currentListRow());
    const int rows = m_model->rowCount();
    const int height = m_sgLAdr->horizontalHeader()->sizeHint().height() +
                       rows * m_sgLAdr->verticalHeader()->defaultSectionSize() + 2 * m_sgLAdr->frameWidth();
    resize(width, std::min(height + 4, 400));
    move(topLeft);
    // open() is window-modal and returns at once, so the caller continues while the list is shown.
    open();
    m_sgLAdr->setFocus();
}

// Return, Enter and Escape are taken on the table before its own key handling can use them. A left
// click on a row selects it and reports it to the logic. Each wheel step moves exactly one row,
// upwards for a positive delta, and selectRow keeps it inside the list; with no current row, a
// step down selects the first row.
bool TLieferadressenForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_sgLAdr && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            m_logic.dialogKey(key, selectedRow());
            return true;
        }
    }
    if (watched == m_sgLAdr->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex at = m_sgLAdr->indexAt(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton && at.isValid()) {
                selectRow(StringGridModel::gridRow(at));
                m_logic.dialogClick(StringGridModel::gridRow(at));
                return true;
            }
        } else if (event->type() == QEvent::Wheel) {
            // One row per turn of the wheel.
            const int step = static_cast<QWheelEvent*>(event)->angleDelta().y() > 0 ? -1 : 1;
            selectRow(selectedRow() + step);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Handles the same keys when they reach the dialog itself rather than the table.
void TLieferadressenForm::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        m_logic.dialogKey(key, selectedRow());
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog::reject is not called, so the window stays open unless the logic hides it.
void TLieferadressenForm::reject() {
    // Closing the window counts as Esc; the logic hides it.
    m_logic.dialogCancelled();
}
