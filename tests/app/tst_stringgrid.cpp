/*
 * Checks StringGrid, a string table whose row 0 holds the column headers and whose columns are
 * found by header text, and StringGridModel, which shows that grid as a Qt item model. The grid
 * cases cover out-of-range access, header lookup, fitting rows to the column count, the protected
 * header row, copying rows between grids and hiding columns. The model cases follow grid changes
 * under QAbstractItemModelTester and route edits to a handler. Each case builds a fresh
 * three-column grid through threeColumns, parented to the test object.
 */
#include "grid/stringgrid.h"
#include "grid/stringgridmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

class TestStringGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellsOutsideTheGridReadEmptyAndIgnoreWrites();
    void columnsAreFoundByHeaderText();
    void headerChangesMoveTheLookup();
    void rowsAreFittedToTheColumnCount();
    void theHeaderRowCannotBeRemoved();
    void copyRowTakesWhatBothGridsHave();
    void widthZeroHidesAColumn();
    void modelFollowsEveryKindOfChange();
    void modelCommitGoesToTheHandler();
};

namespace {
StringGrid* threeColumns(QObject* parent) {
    auto* g = new StringGrid(u"sgTest"_s, parent);
    g->setHeaders({u"POS."_s, u"Artikelnummer"_s, u"Menge"_s});
    return g;
}
} // namespace

// setCell and cell take the column first, then the row. Writes outside the columns or rows,
// including a negative column, change nothing, and reads there give empty strings. setValue with
// an unknown header is also ignored.
void TestStringGrid::cellsOutsideTheGridReadEmptyAndIgnoreWrites() {
    StringGrid* g = threeColumns(this);
    g->setRowCount(2);
    g->setCell(5, 1, u"x"_s);
    g->setCell(0, 7, u"x"_s);
    g->setCell(-1, 1, u"x"_s);
    QCOMPARE(g->cell(5, 1), QString());
    QCOMPARE(g->cell(0, 7), QString());
    QCOMPARE(g->rowCount(), 2);
    g->setValue(u"Unbekannt"_s, 1, u"x"_s);
    QCOMPARE(g->row(1), QStringList({QString(), QString(), QString()}));
}

void TestStringGrid::columnsAreFoundByHeaderText() {
    StringGrid* g = threeColumns(this);
    QCOMPARE(g->column(u"Menge"_s), 2);
    // Header lookup is case-sensitive, so menge is not found.
    QCOMPARE(g->column(u"menge"_s), -1);
    g->setRowCount(2);
    g->setValue(u"Menge"_s, 1, u"4"_s);
    QCOMPARE(g->cell(2, 1), u"4"_s);
    QCOMPARE(g->value(u"Menge"_s, 1), u"4"_s);
}

void TestStringGrid::headerChangesMoveTheLookup() {
    // Every way row 0 changes after a lookup: the next lookup sees it.
    const std::function<void(StringGrid&)> changes[] = {
        [](StringGrid& g) { g.setCell(2, 0, u"Anzahl"_s); },
        [](StringGrid& g) {
            g.setRow(0, {u"POS."_s, u"Artikelnummer"_s, u"Anzahl"_s});
        },
        [](StringGrid& g) {
            g.setHeaders({u"Anzahl"_s, u"Artikelnummer"_s, u"POS."_s});
        },
        [](StringGrid& g) { g.setColumnCount(2); },
    };
    // Each change removes Menge from row 0 and keeps Artikelnummer at column 1. setColumnCount(2)
    // cuts Menge off, and the reordered headers keep Artikelnummer in the middle.
    for (const auto& change : changes) {
        StringGrid* g = threeColumns(this);
        QCOMPARE(g->column(u"Menge"_s), 2);
        change(*g);
        QCOMPARE(g->column(u"Menge"_s), -1);
        QCOMPARE(g->column(u"Artikelnummer"_s), 1);
    }
    // Two columns of one header: the left one, as before.
    StringGrid* g = threeColumns(this);
    g->setCell(0, 0, u"Menge"_s);
    QCOMPARE(g->column(u"Menge"_s), 0);
}

// appendRow pads a short row with empty cells and cuts a long one to the column count; widening
// the grid later pads the existing rows as well.
void TestStringGrid::rowsAreFittedToTheColumnCount() {
    StringGrid* g = threeColumns(this);
    g->appendRow({u"1"_s});
    g->appendRow({u"1"_s, u"2"_s, u"3"_s, u"4"_s});
    QCOMPARE(g->row(1).size(), 3);
    QCOMPARE(g->row(2), QStringList({u"1"_s, u"2"_s, u"3"_s}));
    g->setColumnCount(4);
    QCOMPARE(g->row(2).size(), 4);
}

// setRowCount(0) still keeps the header row, and removeRow(0) leaves it in place. insertRow(0)
// puts the new row after the header row, at row 1.
void TestStringGrid::theHeaderRowCannotBeRemoved() {
    StringGrid* g = threeColumns(this);
    g->setRowCount(0);
    QCOMPARE(g->rowCount(), 1);
    g->removeRow(0);
    QCOMPARE(g->header(1), u"Artikelnummer"_s);
    g->insertRow(0, {u"a"_s});
    QCOMPARE(g->header(0), u"POS."_s);
    QCOMPARE(g->cell(0, 1), u"a"_s);
}

// copyRowFrom copies only the columns both grids have. The shadow's Extra cell keeps "bleibt", and
// copying back restores Menge in the visible grid from 9 to 2.
void TestStringGrid::copyRowTakesWhatBothGridsHave() {
    StringGrid* visible = threeColumns(this);
    StringGrid shadow;
    shadow.setHeaders(visible->headers() + QStringList{u"Extra"_s});
    visible->appendRow({u"   1"_s, u"OC 47"_s, u"2"_s});
    shadow.setRowCount(2);
    shadow.setCell(3, 1, u"bleibt"_s);
    shadow.copyRowFrom(*visible, 1, 1);
    QCOMPARE(shadow.row(1), QStringList({u"   1"_s, u"OC 47"_s, u"2"_s, u"bleibt"_s}));
    visible->setCell(2, 1, u"9"_s);
    visible->copyRowFrom(shadow, 1, 1);
    QCOMPARE(visible->cell(2, 1), u"2"_s);
}

// Before a width is set, columnWidth gives -1. Width 0 hides the column, and the width templates
// stay as set.
void TestStringGrid::widthZeroHidesAColumn() {
    StringGrid* g = threeColumns(this);
    g->setWidthTemplates({u"POS_"_s, u"ARTIKELNR012345678"_s, u"Menge"_s});
    QCOMPARE(g->columnWidth(1), -1);
    QVERIFY(!g->isColumnHidden(1));
    g->setColumnWidth(1, 0);
    QVERIFY(g->isColumnHidden(1));
    QCOMPARE(g->widthTemplate(0), u"POS_"_s);
}

// Model rows leave out the header row: five grid rows show 4, and setRowCount(1) shows none.
void TestStringGrid::modelFollowsEveryKindOfChange() {
    StringGrid* g = threeColumns(this);
    StringGridModel model(*g);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);
    g->appendRow({u"1"_s, u"A"_s, u"1"_s});
    g->setRowCount(5);
    QCOMPARE(model.rowCount(), 4);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    g->setCell(1, 3, u"B"_s);
    QCOMPARE(changed.size(), 1);
    // setCell on grid row 3 signals model row 2, the grid row minus one.
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
    QCOMPARE(model.data(model.index(2, 1)).toString(), u"B"_s);
    g->removeRow(2);
    g->insertRow(1, {u"x"_s});
    g->setDataRows({{u"1"_s}, {u"2"_s}});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), u"Artikelnummer"_s);
    g->setColumnCount(2);
    QCOMPARE(model.columnCount(), 2);
    g->setRowCount(1);
    QCOMPARE(model.rowCount(), 0);
}

// editable decides per column and row. setData on model row 1 reaches commitEdit as grid row 2,
// and the model does not write the cell itself.
void TestStringGrid::modelCommitGoesToTheHandler() {
    StringGrid* g = threeColumns(this);
    g->setRowCount(3);
    StringGridModel model(*g);
    model.editable = [](int column, int) { return column == 2; };
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    QString seen;
    int seenRow = 0;
    model.commitEdit = [&](int, int row, const QString& text) {
        seen = text;
        seenRow = row;
    };
    model.setData(model.index(1, 2), u"7"_s);
    QCOMPARE(seen, u"7"_s);
    QCOMPARE(seenRow, 2);
    QCOMPARE(g->cell(2, 2), QString()); // only the handler writes
}

QTEST_GUILESS_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
