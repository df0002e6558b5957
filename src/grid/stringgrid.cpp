/*
 * Keeps a text grid as a list of rows, where row 0 holds the headers and every row is cut or
 * padded by fitted() to the column count. Each change to rows is wrapped in a pair of signals:
 * about-to-insert or about-to-remove with inclusive row bounds, then the done signal, or
 * aboutToReset and reset when every row changes at once. Lookup by header text goes through a hash
 * that is built lazily and dropped whenever row 0 or the column count changes. Row removals pull
 * the current row back inside the grid.
 */
#include "grid/stringgrid.h"

StringGrid::StringGrid(const QString& name, QObject* parent)
    : QObject(parent) {
    setObjectName(name);
    // Starts with the header row alone, so rowCount() is 1 while m_columns is still 0.
    m_rows.append(QStringList());
}

QStringList StringGrid::fitted(const QStringList& cells) const {
    // Cuts to m_columns and then pads with empty strings: with 3 columns, {"a","b","c","d"} gives
    // {"a","b","c"} and {"a"} gives {"a","",""}.
    QStringList out = cells.mid(0, m_columns);
    while (out.size() < m_columns)
        out.append(QString());
    return out;
}

bool StringGrid::valid(int column, int row) const {
    return row >= 0 && row < m_rows.size() && column >= 0 && column < m_columns;
}

void StringGrid::setRowCount(int rows) {
    rows = std::max(rows, 1); // the header row stays
    const int old = rowCount();
    if (rows > old) {
        // The bounds are inclusive: growing from 3 to 5 rows announces rows 3 to 4.
        Q_EMIT rowsAboutToBeInserted(old, rows - 1);
        m_rows.reserve(rows);
        for (int r = old; r < rows; ++r)
            m_rows.append(fitted(QStringList()));
        Q_EMIT rowsInserted();
    } else if (rows < old) {
        // Shrinking from 5 to 2 rows announces rows 2 to 4; resize() then drops them from the
        // tail.
        Q_EMIT rowsAboutToBeRemoved(rows, old - 1);
        m_rows.resize(rows);
        Q_EMIT rowsRemoved();
    }
    // Keeps the current row inside the grid; with only the header left it becomes row 0.
    if (m_currentRow >= rowCount())
        m_currentRow = rowCount() - 1;
}

void StringGrid::setColumnCount(int columns) {
    columns = std::max(columns, 0);
    if (columns == m_columns)
        return;
    // Every row is refitted, so views get one reset instead of per-row signals.
    Q_EMIT aboutToReset();
    m_columns = columns;
    for (QStringList& r : m_rows)
        r = fitted(r);
    // Cutting columns can drop header cells, so the header lookup must be rebuilt.
    m_columnsKnown = false;
    // Existing columns keep their width and tab stop; new columns get -1 (the template decides)
    // and are no tab stops.
    m_widths.resize(columns, -1);
    m_tabStops.resize(columns, false);
    Q_EMIT columnsChanged();
    Q_EMIT reset();
}

QString StringGrid::cell(int column, int row) const {
    return valid(column, row) ? m_rows.at(row).at(column) : QString();
}

void StringGrid::setCell(int column, int row, const QString& text) {
    // Writing the same text again returns without a signal.
    if (!valid(column, row) || m_rows.at(row).at(column) == text)
        return;
    m_rows[row][column] = text;
    // A header edit changes which column a header text finds.
    if (row == 0)
        m_columnsKnown = false;
    Q_EMIT cellsChanged(row, row);
}

QString StringGrid::value(const QString& header, int row) const {
    // An unknown header gives column -1, which valid() rejects, so reads are empty and writes are
    // ignored.
    return cell(column(header), row);
}

void StringGrid::setValue(const QString& header, int row, const QString& text) {
    setCell(column(header), row, text);
}

QStringList StringGrid::row(int row) const {
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QStringList();
}

void StringGrid::setRow(int row, const QStringList& cells) {
    if (row < 0 || row >= m_rows.size())
        return;
    // Row 0 may be set here too; this replaces headers without touching the column count.
    m_rows[row] = fitted(cells);
    if (row == 0)
        m_columnsKnown = false;
    Q_EMIT cellsChanged(row, row);
}

void StringGrid::clearRow(int row) {
    setRow(row, QStringList());
}

void StringGrid::appendRow(const QStringList& cells) {
    insertRow(rowCount(), cells);
}

void StringGrid::insertRow(int at, const QStringList& cells) {
    // Clamping keeps inserts below the header and turns a position past the end into an append:
    // with 4 rows, at 9 becomes 4 and at 0 becomes 1.
    at = std::clamp(at, 1, rowCount());
    Q_EMIT rowsAboutToBeInserted(at, at);
    m_rows.insert(at, fitted(cells));
    Q_EMIT rowsInserted();
}

void StringGrid::removeRow(int row) {
    // Row 0 and rows out of range are ignored.
    if (row < 1 || row >= m_rows.size())
        return;
    Q_EMIT rowsAboutToBeRemoved(row, row);
    m_rows.removeAt(row);
    Q_EMIT rowsRemoved();
    if (m_currentRow >= rowCount())
        m_currentRow = rowCount() - 1;
}

void StringGrid::setDataRows(const QList<QStringList>& rows) {
    Q_EMIT aboutToReset();
    // Keeps only the header; the data rows are then rebuilt in full between the reset signals.
    m_rows.resize(1);
    m_rows.reserve(rows.size() + 1);
    for (const QStringList& r : rows)
        m_rows.append(fitted(r));
    if (m_currentRow >= rowCount())
        m_currentRow = rowCount() - 1;
    Q_EMIT reset();
}

void StringGrid::copyRowFrom(const StringGrid& other, int sourceRow, int targetRow) {
    if (targetRow < 0 || targetRow >= m_rows.size())
        return;
    // Starts from the target's own cells, so columns the source lacks keep their text: with 4
    // columns and a 2-cell source, only columns 0 and 1 change. An out-of-range source row reads
    // as empty, copies nothing, yet setRow() still signals.
    QStringList cells = m_rows.at(targetRow);
    const QStringList source = other.row(sourceRow);
    for (int c = 0; c < std::min<qsizetype>(m_columns, source.size()); ++c)
        cells[c] = source.at(c);
    setRow(targetRow, cells);
}

int StringGrid::column(const QString& header) const {
    if (m_rows.isEmpty())
        return -1;
    if (!m_columnsKnown) {
        // The first column of a header wins, as a search from the left finds it.
        m_columnOf.clear();
        const QStringList& headers = m_rows.first();
        // insert() overwrites, so walking from the right leaves the leftmost column: headers
        // {"A","B","A"} map "A" to 0.
        for (qsizetype c = headers.size() - 1; c >= 0; --c)
            m_columnOf.insert(headers.at(c), int(c));
        m_columnsKnown = true;
    }
    return m_columnOf.value(header, -1);
}

void StringGrid::setHeaders(const QStringList& headers) {
    // setColumnCount() resets views and refits all rows before row 0 is written.
    if (headers.size() != m_columns)
        setColumnCount(int(headers.size()));
    if (m_rows.isEmpty())
        m_rows.append(QStringList());
    m_rows[0] = fitted(headers);
    m_columnsKnown = false;
    // The header change is signalled only through columnsChanged, not cellsChanged.
    Q_EMIT columnsChanged();
}

void StringGrid::setWidthTemplates(const QStringList& templates) {
    m_templates = templates;
    Q_EMIT columnsChanged();
}

void StringGrid::setColumnWidth(int column, int width) {
    // Out-of-range columns and unchanged widths are ignored; width 0 hides the column.
    if (column < 0 || column >= m_columns || m_widths.at(column) == width)
        return;
    m_widths[column] = width;
    Q_EMIT columnsChanged();
}

void StringGrid::setTabStop(int column, bool tabStop) {
    // Emits nothing, unlike the width setter.
    if (column >= 0 && column < m_columns)
        m_tabStops[column] = tabStop;
}

void StringGrid::setCurrentCell(int column, int row) {
    // Row and column are not checked against the grid; the signal fires only when either one
    // changes.
    if (column == m_currentColumn && row == m_currentRow)
        return;
    m_currentColumn = column;
    m_currentRow = row;
    Q_EMIT currentCellChanged(column, row);
}
