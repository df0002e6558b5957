/*
 * Builds a read-only two-column table with no headers and a stretching last column, and fills it
 * from ArticleInfoRow entries. fill sets the row count to the list's size and creates new items
 * for every cell: the caption goes left, the value right, and the row's tip goes on both cells.
 */
#include "articles/ui/articleinfotable.h"

#include <QHeaderView>
#include <QTableWidget>

namespace ArticleInfoTable {

QTableWidget* create(const QString& objectName, QWidget* parent) {
    auto* table = new QTableWidget(0, 2, parent);
    table->setObjectName(objectName);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void fill(QTableWidget& table, const QList<ArticleInfoRow>& rows) {
    table.setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem(c == 0 ? rows.at(r).caption : rows.at(r).value);
            item->setToolTip(rows.at(r).tip);
            table.setItem(r, c, item);
        }
    }
}

} // namespace ArticleInfoTable
