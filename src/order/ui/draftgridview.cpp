/*
 * Shows a StringGrid in a QTableView through StringGridModel and DraftGridDelegate, and turns
 * keys, clicks and menu choices into DraftGridActions calls. The grid holds the current cell:
 * currentChanged writes the view's cursor into it, and syncFromGrid copies it back after resets,
 * inserts, deletes and moves made on the grid side. Editing follows one path: edit records
 * m_editIndex, only onCommitRequested commits, and any other close of the editor makes the actions
 * restore the cell. Column widths, cursor stops and click handling all look up columns by header
 * text, and a missing header yields -1.
 */
#include "order/ui/draftgridview.h"

#include "grid/stringgrid.h"
#include "grid/stringgridmodel.h"
#include "order/ui/draftgriddelegate.h"
#include "order/ui/gridhints.h"
#include "order/ui/janeinlist.h"
#include "platform/logger.h"
#include "services/articlewindows.h"
#include "services/draftinterfaces.h"
#include "services/sessionfollowups.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <exception>

namespace {
// Room left and right of a column's template text.
constexpr int cellPadding = 3;
} // namespace

DraftGridView::DraftGridView(StringGrid& grid, DraftGridActions& actions, const ClientServices& services,
                             Logger& log, QWidget* parent)
    : QTableView(parent)
    , m_grid(grid)
    , m_actions(actions)
    , m_services(services)
    , m_log(log) {
    setObjectName(QStringLiteral("sgVKKL"));
    m_model = new StringGridModel(grid, this);
    // The model asks this for every cell. Rows below 1 are refused before the actions are
    // consulted, and commitEdit passes edited text straight to commitCell.
    m_model->editable = [this](int column, int row) {
        return row >= 1 && m_actions.opensEditor(column, row);
    };
    m_model->commitEdit = [this](int column, int row, const QString& text) {
        m_actions.commitCell(column, row, text);
    };
    setModel(m_model);
    m_delegate = new DraftGridDelegate(grid, actions, this);
    setItemDelegate(m_delegate);
    connect(m_delegate, &DraftGridDelegate::commitRequested, this, &DraftGridView::onCommitRequested);
    connect(m_delegate, &DraftGridDelegate::pasteRequested, this, &DraftGridView::onPasteRequested);
    // The status text shows the selected cell's value: keep it when the
    // server's answer rewrites that row.
    connect(&grid, &StringGrid::cellsChanged, this, [this](int first, int last) {
        const QModelIndex current = currentIndex();
        // An invalid current index yields -1, which falls in no changed range, so nothing is
        // emitted.
        const int row = current.isValid() ? StringGridModel::gridRow(current) : -1;
        if (row >= first && row <= last)
            Q_EMIT statusTextChanged(m_actions.selectionStatus(current.column(), row));
    });
    // After a reset, the grid's own current cell is read rather than the view's index. Row 0 and
    // rows past the end emit nothing.
    connect(&grid, &StringGrid::reset, this, [this] {
        const int row = m_grid.currentRow();
        const int column = m_grid.currentColumn();
        if (row >= 1 && row < m_grid.rowCount())
            Q_EMIT statusTextChanged(m_actions.selectionStatus(column, row));
    });

    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // F2 belongs to the menu "Zeile"; typing or a double click opens the editor.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Uniform rows keep ten thousand lines as cheap as ten.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // With a fixed section size, every row is the font height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);

    m_timerActivateCell.setObjectName(QStringLiteral("TimerActivateCell"));
    m_timerActivateCell.setSingleShot(true);
    // Single shot of 200 ms: reopenEditor selects the cell at once and the editor opens on
    // timeout. Calling it again within that time restarts the wait.
    m_timerActivateCell.setInterval(200);
    connect(&m_timerActivateCell, &QTimer::timeout, this, &DraftGridView::activateCell);

    m_jaNein = new JaNeinList(this);
    // m_jaNeinRow is the row stored by showJaNein; while it is still -1, a choice is ignored but
    // focus still returns to the grid.
    connect(m_jaNein, &JaNeinList::chosen, this, [this](bool ja) {
        setFocus();
        if (m_jaNeinRow >= 1)
            m_actions.applyJaNein(m_jaNeinRow, ja);
    });
    connect(m_jaNein, &JaNeinList::cancelled, this, [this] { setFocus(); });

    m_copyPasteMenu = new QMenu(this);
    m_copyPasteMenu->setObjectName(QStringLiteral("pmCopyPaste"));
    m_copyPasteMenu
        ->addAction(QStringLiteral("In die Zwischanablage kopieren"), this, &DraftGridView::copyCell)
        ->setObjectName(QStringLiteral("miKopieren"));
    m_copyPasteMenu
        ->addAction(QStringLiteral("Aus der Zwischenablage einfuegen"), this, &DraftGridView::pasteIntoCell)
        ->setObjectName(QStringLiteral("miEinfuegen"));

    // GridHints receives callbacks rather than the actions object; the last callback reports
    // whether an import is running.
    m_hints = new GridHints(
        *this, horizontalHeader(), [this](int column, int row) { return m_actions.hintFor(column, row); },
        [this](int column, int row) { return m_actions.hintFamily(column, row); },
        [this] { return m_services.import->importRunning(); }, this);

    connect(&grid, &StringGrid::columnsChanged, this, &DraftGridView::applyColumnWidths);
    connect(&grid, &StringGrid::currentCellChanged, this, &DraftGridView::syncFromGrid);
    // The grid's current cell stays the truth through reloads, inserts and deletes.
    connect(m_model, &QAbstractItemModel::modelReset, this, &DraftGridView::syncFromGrid);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DraftGridView::syncFromGrid);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DraftGridView::syncFromGrid);
    applyColumnWidths();
    // Widths and cursor are applied once here, because the connected signals only report later
    // changes.
    syncFromGrid();
}

DraftGridView::~DraftGridView() = default;

void DraftGridView::setLogoTexts(const DraftLogo::Texts& texts) {
    m_delegate->setLogoTexts(texts);
    viewport()->update();
}

int DraftGridView::col(const QString& header) const {
    return m_grid.column(header);
}

QString DraftGridView::headerOf(int column) const {
    return m_grid.header(column);
}

int DraftGridView::currentGridColumn() const {
    return m_grid.currentColumn();
}

int DraftGridView::currentGridRow() const {
    return m_grid.currentRow();
}

// The grid is written first and the view follows. syncFromGrid skips setCurrentIndex when the view
// already matches, so no extra currentChanged is triggered.
void DraftGridView::setCurrentCell(int column, int row) {
    m_grid.setCurrentCell(column, row);
    syncFromGrid();
}

void DraftGridView::syncFromGrid() {
    // An invalid index from indexOf leaves the view's cursor where it is.
    const QModelIndex index = m_model->indexOf(m_grid.currentColumn(), m_grid.currentRow());
    if (index.isValid() && index != currentIndex())
        setCurrentIndex(index);
}

// Measured with the bold font. Example: a template 100 px wide gives 106 px; with fit headers on
// and a header hint of 120 it gives 124. A set positive width is used as it is, and 0 hides the
// column.
void DraftGridView::applyColumnWidths() {
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int c = 0; c < m_grid.columnCount(); ++c) {
        int width = m_grid.columnWidth(c);
        if (width == 0) {
            setColumnHidden(c, true);
            continue;
        }
        if (width < 0) {
            QString sample = m_grid.widthTemplate(c);
            // An empty template falls back to the header text.
            if (sample.isEmpty())
                sample = m_grid.header(c);
            width = metrics.horizontalAdvance(sample) + 2 * cellPadding;
            if (m_fitHeaders)
                width = std::max(width, horizontalHeader()->sectionSizeHint(c) + 4);
        }
        setColumnHidden(c, false);
        setColumnWidth(c, width);
    }
}

void DraftGridView::setFitHeaders(bool on) {
    if (m_fitHeaders == on)
        return;
    m_fitHeaders = on;
    applyColumnWidths();
}

void DraftGridView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyColumnWidths();
}

// Every cursor move, whether by keys, click or setCurrentIndex, is written into the grid and
// refreshes the status text. An invalid current index changes nothing.
void DraftGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    const int row = StringGridModel::gridRow(current);
    m_grid.setCurrentCell(current.column(), row);
    Q_EMIT statusTextChanged(m_actions.selectionStatus(current.column(), row));
}

// Moves that stay in the same column pass through unchanged. When Qt's move would change column,
// the target column is replaced by the next stop.
QModelIndex DraftGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (!current.isValid() || !next.isValid() || next.column() == current.column())
        return next;
    // Across columns the cursor only stops on the enterable columns from
    // "Bestellen" to "Lieferungsart", wrapping around.
    const int first = col(QStringLiteral("Bestellen"));
    const int last = col(QStringLiteral("Lieferungsart"));
    if (first < 0 || last < first)
        return next;
    // Stops are the visible, enterable columns between the two headers, in ascending order.
    QList<int> stops;
    for (int c = first; c <= last; ++c) {
        if (!isColumnHidden(c) && m_actions.isEnterable(c))
            stops.append(c);
    }
    // With no stop at all the cursor stays where it is.
    if (stops.isEmpty())
        return current;
    const bool horizontal =
        action == MoveLeft || action == MoveRight || action == MoveNext || action == MovePrevious;
    // Left, right, next and previous keep the current row; other actions that change column take
    // the row Qt chose. The row is a model row, which m_model->index takes as it is.
    const int row = horizontal ? current.row() : next.row();
    int target = -1;
    bool forward = next.column() > current.column();
    if (action == MoveRight || action == MoveNext)
        forward = true;
    else if (action == MoveLeft || action == MovePrevious)
        forward = false;
    // Example: stops {5,7,9}. Moving right from 9 finds no higher stop and wraps to 5; moving left
    // from 5 wraps to 9.
    if (forward) {
        for (int c : stops) {
            if (c > current.column()) {
                target = c;
                break;
            }
        }
        if (target < 0)
            target = stops.first();
    } else {
        for (auto it = stops.crbegin(); it != stops.crend(); ++it) {
            if (*it < current.column()) {
                target = *it;
                break;
            }
        }
        if (target < 0)
            target = stops.last();
    }
    return m_model->index(row, target);
}

bool DraftGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Typing into "Bestell-Info" opens its editor from the second line on.
    if (index.isValid() && trigger == AnyKeyPressed &&
        index.column() == col(QStringLiteral("Bestell-Info")) && StringGridModel::gridRow(index) < 2)
        return false;
    // Only an edit that produced an editor widget is remembered; both the commit and the restore
    // depend on m_editIndex.
    const bool opened = QTableView::edit(index, trigger, event);
    if (opened && indexWidget(index))
        m_editIndex = index;
    return opened;
}

void DraftGridView::commitData(QWidget*) {
    // An edit is committed only through Enter or Tab (onCommitRequested);
    // leaving the editor otherwise abandons it.
}

// m_editIndex is cleared before the base call, and NoHint keeps Qt from moving to another cell.
// Unless a commit is in progress, the actions restore the cell that was being edited.
void DraftGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint) {
    const QPersistentModelIndex index = m_editIndex;
    m_editIndex = QPersistentModelIndex();
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (!m_committing && index.isValid())
        m_actions.restoreCell(index.column(), StringGridModel::gridRow(index));
}

// The text is read while the editor still exists, before the close releases it. m_committing spans
// the close so that closeEditor skips the restore.
void DraftGridView::onCommitRequested(QWidget* editor, bool viaTab) {
    const QPersistentModelIndex index = m_editIndex;
    if (!index.isValid())
        return;
    auto* line = qobject_cast<QLineEdit*>(editor);
    const QString text = line ? line->text() : QString();
    const int column = index.column();
    const int row = StringGridModel::gridRow(index);
    m_committing = true;
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_committing = false;
    if (viaTab) {
        // Tab commits like Enter, after the editor is gone.
        QTimer::singleShot(100, this, [this, column, row, text] { enterHandling(column, row, text, true); });
    } else {
        enterHandling(column, row, text, true);
    }
}

// The cell is always committed first. The row's Enter action runs only for columns from
// "Lieferungsart" rightwards; if that column is missing, the check fails.
void DraftGridView::enterHandling(int column, int row, const QString& text, bool fromEditor) {
    if (fromEditor)
        m_actions.commitCell(column, row, text);
    const int lieferungsart = col(QStringLiteral("Lieferungsart"));
    if (lieferungsart >= 0 && column >= lieferungsart)
        m_actions.enterOnRow(column, row);
}

void DraftGridView::reopenEditor(const QString& header, int row) {
    if (m_services.quickSearch->hitListShown())
        return;
    const int column = col(header);
    if (column < 0)
        return;
    // The cell is selected now, and the editor opens when the timer fires.
    setCurrentCell(column, row);
    m_timerActivateCell.start();
}

void DraftGridView::activateCell() {
    // Stopping first means a direct call also cancels a pending timeout, so the editor is not
    // opened twice.
    m_timerActivateCell.stop();
    try {
        m_log.Log(1,
                  QStringLiteral("TimerActivateCell triggered by ") + objectName() + QStringLiteral(" Row=") +
                      QString::number(currentGridRow()),
                  1);
        setFocus();
        const QModelIndex index = currentIndex();
        // AllEditTriggers opens the editor whatever the view's triggers are, and skips the
        // "Bestell-Info" check, which only applies to AnyKeyPressed. Selecting all lets typing
        // replace the text.
        if (index.isValid() && edit(index, AllEditTriggers, nullptr)) {
            if (auto* line = qobject_cast<QLineEdit*>(indexWidget(index)))
                line->selectAll();
        }
    } catch (const std::exception& e) {
        // An exception thrown while opening the editor is logged under the view's name instead of
        // leaving the slot.
        m_log.Log(1,
                  objectName() + QStringLiteral(" Exception TimerActivateCellTimer ") +
                      QString::fromLocal8Bit(e.what()),
                  1);
    }
}

// Does nothing when the grid has fewer than two rows. The cell rectangle is moved from viewport to
// view coordinates, and the popup is told whether the row's "Bestellen" is "JA".
void DraftGridView::showJaNein() {
    const QModelIndex index = currentIndex();
    if (m_grid.rowCount() < 2 || !index.isValid())
        return;
    m_jaNeinRow = StringGridModel::gridRow(index);
    const QRect cell = visualRect(index).translated(viewport()->geometry().topLeft());
    m_jaNein->popup(cell, m_grid.value(QStringLiteral("Bestellen"), m_jaNeinRow) == QStringLiteral("JA"));
}

// Example: "12\t34\r\n" becomes "1234". The clipboard is written back only when something was
// removed.
QString DraftGridView::cleanClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard->text();
    QString cleaned;
    cleaned.reserve(text.size());
    for (QChar ch : text) {
        if (ch.unicode() >= 32)
            cleaned.append(ch);
    }
    if (cleaned != text)
        clipboard->setText(cleaned);
    return cleaned;
}

void DraftGridView::copyCell() {
    const QModelIndex index = currentIndex();
    if (index.isValid())
        QGuiApplication::clipboard()->setText(m_grid.cell(index.column(), StringGridModel::gridRow(index)));
}

void DraftGridView::pasteIntoCell() {
    // The clipboard is cleaned first because QLineEdit::paste reads it directly. If no editor is
    // open, one is opened; if that fails, nothing is pasted.
    cleanClipboard();
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return;
    if (!indexWidget(index) && !edit(index, AllEditTriggers, nullptr))
        return;
    if (auto* line = qobject_cast<QLineEdit*>(indexWidget(index)))
        line->paste();
}

void DraftGridView::onPasteRequested(QWidget* editor) {
    cleanClipboard();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->paste();
}

// Clicks on columns that are not enterable never reach QTableView, so they neither select nor
// start an edit. Only a left click on "Löschen" or "Logo" acts.
void DraftGridView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        QTableView::mousePressEvent(event);
        return;
    }
    const int column = index.column();
    const int row = StringGridModel::gridRow(index);
    if (!m_actions.isEnterable(column)) {
        // Cells that cannot be selected only answer clicks.
        if (event->button() == Qt::LeftButton) {
            if (column == col(QStringLiteral("Löschen")))
                m_actions.deleteLine(row);
            else if (column == col(QStringLiteral("Logo")))
                m_actions.logoClicked(row);
        }
        event->accept();
        return;
    }
    // A right click moves the cursor first. "Artikelnummer" and "Bestell-Info" get the copy/paste
    // menu, and every other enterable column opens its list as if F6 were pressed.
    if (event->button() == Qt::RightButton) {
        setCurrentIndex(index);
        const QString header = headerOf(column);
        if (header == QStringLiteral("Artikelnummer") || header == QStringLiteral("Bestell-Info"))
            m_copyPasteMenu->popup(event->globalPosition().toPoint());
        else
            openList(column, row, Qt::Key_F6, QString());
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void DraftGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // A double click on "Löschen" must not delete two lines.
    if (index.isValid() && !m_actions.isEnterable(index.column())) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}
