/*
 * Checks DraftLineState::word, which picks the word for a draft line's "Logo" cell. It reads the
 * line's cells, its quantity, a shadow grid and, if one is given, a StockService. Each case builds
 * two StringGrids with the VkklColumns headers: the line with data in row 1, and the shadow. The
 * first test compares the returned word, whether "Bestellen" stays "JA", the losesMark flag and
 * the "Löschen" value carried over from the shadow. The second test passes a FixedOutsideStock. It
 * checks that the outside warehouses are asked exactly once, that the free stock they yield is
 * kept in "Löschen" of both grids, and that a kept value stops any further asking.
 */
#include "grid/stringgrid.h"
#include "model/modelcontext.h"
#include "order/draftlinestate.h"
#include "services/stockservice.h"
#include "services/vkklcolumns.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace VkklColumns;

namespace {

// A row from "header=value" pairs; the rest of the row is empty.
void fill(StringGrid& g, const QString& cells) {
    // Row 1 is the only row written. Each pair is split at its first '=', so a value may itself
    // contain '='. An empty cells string gives no pairs, which leaves a row with headers only; the
    // shadow grids use this.
    g.setHeaders(VkklColumns::headers());
    g.setRowCount(2);
    for (const QString& pair : cells.split(u';', Qt::SkipEmptyParts))
        g.setValue(pair.section(u'=', 0, 0), 1, pair.section(u'=', 1));
}

// Outside warehouses as "code:free:name" entries and their total.
class FixedOutsideStock final : public StockService {
public:
    // The same answer is returned on every call to freeExternalStock; the test fills in its total
    // and warehouse list before use.
    External outside;
    // Counts calls to freeExternalStock, so the test can prove the outside lookup ran once and was
    // not repeated after its result was kept.
    int asked = 0;
    // None of the other overrides are exercised here; each returns an empty value.
    Stock showStock(const TArtikelInfo&) override { return {}; }
    Stock statistikBestand(const QString&) override { return {}; }
    void hideStock() override {}
    void stockInfo(int) override {}
    External freeExternalStock(int, const QString&, const QString&) override {
        ++asked;
        return outside;
    }
    BranchStock branchStock(const QString&, const QString&) override { return {}; }
    Placement SetMengeStatus(const QString&, int, int, bool, const QString&, const QString&) override {
        return {};
    }
};

} // namespace

// The word of the "Logo" cell, one row fixture for every word the rule gives.
class TestLineState : public QObject {
    Q_OBJECT
private slots:
    void words_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("menge");  // the line's quantity
        QTest::addColumn<QString>("shadow"); // the shadow's "Löschen" and "Logo", or empty
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("stillMarked");
        // The common start of a marked row: it has a description, "Bestellen=JA" and no error
        // code. The cases append an ART kind and the quantities to it.
        const QString ordered = u"Bezeichnung=Bremsscheibe;Bestellen=JA;ErrorCode=0;"_s;
        // Even though this row says "Bestellen=JA", the error message makes it lose the mark.
        QTest::newRow("article not found") << u"ErrorMessage=ERR_ARTIKEL_NOT_FOUND;Bestellen=JA"_s << u"1"_s
                                           << QString() << u"Artikel nicht gefunden"_s << false;
        QTest::newRow("return line") << u"ART=RL;Bezeichnung=X"_s << u"1"_s << QString() << u"Rücklieferung"_s
                                     << false;
        QTest::newRow("no description") << u"Menge=3"_s << u"3"_s << QString() << u"..."_s << false;
        QTest::newRow("no stock") << u"Bezeichnung=X;Bestellen=JA;ErrorCode=64;ErrorMessage=Kein Bestand"_s
                                  << u"3"_s << QString() << u"KEINEMENGE"_s << false;
        // Error 64 with a line quantity of 2 against a wanted 5 expects TEILMENGE. The row before
        // has error 64 and no "Menge" of its own, and it expects KEINEMENGE.
        QTest::newRow("part of the quantity")
            << u"Bezeichnung=X;Menge=2;ErrorCode=64;ErrorMessage=nur 2 lieferbar"_s << u"5"_s << QString()
            << u"TEILMENGE"_s << false;
        QTest::newRow("not marked") << u"Bezeichnung=X;Menge=3;ErrorCode=0"_s << u"3"_s << QString()
                                    << u"..."_s << false;
        QTest::newRow("marked, whole quantity deliverable")
            << ordered + u"ART=PL;Menge=3;ZU_LIEFERN=3"_s << u"3"_s << QString() << u"BESTELLT"_s << true;
        QTest::newRow("marked procurement line without external warehouse")
            << ordered + u"ART=BE;Menge=3;ZU_LIEFERN=0"_s << u"3"_s << QString() << u"Expressauftrag"_s
            << true;
        QTest::newRow("marked procurement line, whole quantity from outside")
            << ordered + u"ART=BE;Menge=3;ZU_LIEFERN=3;Ext_Lager=F20;ExterneFiliale=Fremdlager Süd"_s
            << u"3"_s << QString() << u"Fremdlager Süd"_s << true;
        // Five wanted with three deliverable and no outside warehouse gives the first of the three
        // texts.
        QTest::newRow("marked line with a backorder part")
            << ordered + u"ART=PL;Menge=5;ZU_LIEFERN=3"_s << u"5"_s << QString() << u"Lagerauftrag"_s << true;
        // The same quantities with "Ext_Lager" set give the second text, provided the shadow has
        // kept no free stock.
        QTest::newRow("served from outside") << ordered + u"ART=PL;Menge=5;ZU_LIEFERN=3;Ext_Lager=F20"_s
                                             << u"5"_s << QString() << u"Außenlager"_s << true;
        // The shadow holds a kept free stock of 4 and the name "Fremdlager", and that name becomes
        // the word.
        QTest::newRow("served from outside, free stock kept")
            << ordered + u"ART=PL;Menge=5;ZU_LIEFERN=3;Ext_Lager=F20"_s << u"5"_s << u"4|Fremdlager"_s
            << u"Fremdlager"_s << true;
        // A kept free stock of 0 on a BE line falls back to "Expressauftrag", even though an
        // outside warehouse is set.
        QTest::newRow("served from outside, nothing free")
            << ordered + u"ART=BE;Menge=5;ZU_LIEFERN=3;Ext_Lager=F20"_s << u"5"_s << u"0|Fremdlager"_s
            << u"Expressauftrag"_s << true;
        // This is the only case with a marked row, a description and a quantity of zero, so it is
        // the only one where losesMark is expected.
        QTest::newRow("marked, quantity 0")
            << ordered + u"ART=PL;Menge=0;ZU_LIEFERN=0"_s << u"0"_s << QString() << u"..."_s << true;
        // "Filiale=SL" picks the third text and wins over "Ext_Lager".
        QTest::newRow("main warehouse") << ordered + u"ART=PL;Menge=5;ZU_LIEFERN=3;Ext_Lager=F20;Filiale=SL"_s
                                        << u"5"_s << QString() << u"NEX Ostrand"_s << true;
    }
    void words() {
        QFETCH(QString, row);
        QFETCH(QString, menge);
        QFETCH(QString, shadow);
        QFETCH(QString, word);
        QFETCH(bool, stillMarked);
        StringGrid g;
        fill(g, row);
        StringGrid s;
        // The shadow starts with headers only; a non-empty shadow column then writes its "Löschen"
        // and "Logo" into row 1.
        fill(s, QString());
        if (!shadow.isEmpty()) {
            s.setValue(Loeschen, 1, shadow.section(u'|', 0, 0));
            s.setValue(Logo, 1, shadow.section(u'|', 1));
        }
        const ModelContext context;
        // The three texts are returned, in this order, for a backorder part, for service from
        // outside and for the main warehouse, as the cases above show.
        const DraftLineState::Texts texts{u"Lagerauftrag"_s, u"Außenlager"_s, u"NEX Ostrand"_s};
        bool losesMark = false;
        // With no StockService passed, the outside warehouses cannot be asked; only the shadow's
        // kept values can decide.
        QCOMPARE(DraftLineState::word(g, 1, menge, context, texts, &s, nullptr, &losesMark), word);
        // word may clear the mark, so "Bestellen" is read back after the call rather than taken
        // from the fixture.
        QCOMPARE(g.value(Bestellen, 1) == u"JA"_s, stillMarked);
        // A marked row with nothing to order must lose its mark on the server.
        QCOMPARE(losesMark, row.contains(u"Bestellen=JA") && row.contains(u"Bezeichnung=") && stillMarked &&
                                (menge == u"0" || row.contains(u"Menge=0")));
        // A free stock kept in the shadow is copied into the line's "Löschen".
        if (!shadow.isEmpty())
            QCOMPARE(g.value(Loeschen, 1), shadow.section(u'|', 0, 0));
    }

    // A line served from outside whose free stock is not kept yet: the
    // outside warehouses decide, and the free stock is kept in both grids.
    void outsideStockComputed_data() {
        QTest::addColumn<QString>("art");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("warehouses"); // "code:free:name,..."
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("kept"); // "Löschen" afterwards
        QTest::addColumn<QString>("externeFiliale");
        // Entries are "code:free:name". The line's Ext_Lager F20 matches the second entry, whose
        // name becomes both the word and ExterneFiliale; "Löschen" expects 5.
        QTest::newRow("its warehouse names the line")
            << u"PL"_s << 9 << u"L77:2:[4]L77,F20:3:Fremdlager Süd"_s << u"Fremdlager Süd"_s << u"5"_s
            << u"Fremdlager Süd"_s;
        // The name is cut at its central-branch note, so the word keeps a trailing blank while
        // ExterneFiliale keeps the full name.
        QTest::newRow("the central-branch note is cut off")
            << u"PL"_s << 4 << u"F20:4:Fremdlager Süd (ext. Z)"_s << u"Fremdlager Süd "_s << u"4"_s
            << u"Fremdlager Süd (ext. Z)"_s;
        // A total of zero with no warehouses keeps nothing and leaves ExterneFiliale empty; the
        // word then depends only on ART.
        QTest::newRow("no stock outside: warehouse order")
            << u"PL"_s << 0 << QString() << u"Lagerauftrag"_s << QString() << QString();
        QTest::newRow("no stock outside: procurement line")
            << u"BE"_s << 0 << QString() << u"Expressauftrag"_s << QString() << QString();
        // A negative free value for F20 with a total of 3 still keeps "0" and names the warehouse,
        // yet the word falls back to the warehouse order.
        QTest::newRow("others took it all") << u"PL"_s << 3 << u"F20:-2:Fremdlager Süd"_s << u"Lagerauftrag"_s
                                            << u"0"_s << u"Fremdlager Süd"_s;
    }
    void outsideStockComputed() {
        QFETCH(QString, art);
        QFETCH(int, total);
        QFETCH(QString, warehouses);
        QFETCH(QString, word);
        QFETCH(QString, kept);
        QFETCH(QString, externeFiliale);
        FixedOutsideStock stock;
        stock.outside.total = total;
        // The name takes everything after the second colon, so a name may contain colons itself.
        for (const QString& w : warehouses.split(u',', Qt::SkipEmptyParts)) {
            Texterne_Filiale e;
            e.Filial_Code = w.section(u':', 0, 0);
            e.verfuegbar = w.section(u':', 1, 1);
            e.standardtext = w.section(u':', 2);
            stock.outside.branches.append(e);
        }
        StringGrid g;
        // Five wanted, three deliverable and Ext_Lager F20, with no kept "Löschen" anywhere. This
        // is the case in which word has to ask the stock service.
        fill(g,
             u"Bezeichnung=Bremsscheibe;Bestellen=JA;ErrorCode=0;Artikelnummer=EX 900;Menge=5;ZU_LIEFERN=3;"
             "Ext_Lager=F20;ART="_s +
                 art);
        StringGrid s;
        fill(s, QString());
        const ModelContext context;
        const DraftLineState::Texts texts{u"Lagerauftrag"_s, u"Außenlager"_s, u"NEX Ostrand"_s};
        QCOMPARE(DraftLineState::word(g, 1, u"5"_s, context, texts, &s, &stock), word);
        // One word call makes exactly one lookup.
        QCOMPARE(stock.asked, 1);
        QCOMPARE(g.value(Loeschen, 1), kept);
        // The kept free stock must land in the shadow as well, because the shadow is what a later
        // call reads.
        QCOMPARE(s.value(Loeschen, 1), kept);
        QCOMPARE(g.value(ExterneFiliale, 1), externeFiliale);
        // Kept, it is not asked for again.
        if (!kept.isEmpty()) {
            // Cases with nothing kept skip this check, since no value exists that could stop a
            // second lookup.
            DraftLineState::word(g, 1, u"5"_s, context, texts, &s, &stock);
            QCOMPARE(stock.asked, 1);
        }
    }
};

// Runs with a QCoreApplication only; no widgets are created.
QTEST_GUILESS_MAIN(TestLineState)
#include "tst_linestate.moc"
