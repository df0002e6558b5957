#pragma once

#include "model/articlerecords.h"
#include "model/clientrecords.h"
#include "model/compositerecords.h"

#include <QString>

class StringGrid;

// Stock per branch of an article and of a draft line.
class StockService {
public:
    virtual ~StockService() = default;

    struct Stock {
        QString total;
        QString customerBranch;
        QString error; // empty on success
        QString tourBranch;
    };
    // Shows the stock grid beside the information panel of the quick search.
    virtual Stock showStock(const TArtikelInfo& article) = 0;
    // The stock of an article as a usage event records it: the total, the
    // customer's branch and the branch its tour comes from (the central
    // branch). The answer serves the stock display that follows.
    virtual Stock statistikBestand(const QString& artikel) = 0;
    virtual void hideStock() = 0;
    // "&BestandsInfo" (F9) on a row of the draft grid.
    virtual void stockInfo(int row) = 0;

    // Where a wanted quantity of a draft line is served (SetMengeStatus,
    // without writing into the grid): the branch with at least one unit (the
    // technical unit when it is fixed), what it takes of the quantity and the
    // rest. Status 1 when no branch has a unit; a failed stock request leaves
    // its message in error and its code in status.
    struct Placement {
        int status = 0;
        QString info;
        QString error;
        QString filiale;
        int menge = 0;
        int rest = 0;
        bool fahrt = false; // the branch reported a planned trip
    };
    // The whole quantity on the wanted branch, as before stock was known.
    static Placement asWanted(const QString& filiale, int menge) {
        Placement p;
        p.filiale = filiale;
        p.menge = menge;
        return p;
    }
    // The outside warehouses of an article for a delivery code, each with
    // its stock less what the other marked rows of the draft order take from
    // it; total is their positive stock before that. A failed stock request
    // leaves its message in error.
    struct External {
        Texterne_filialenArray branches;
        int total = 0;
        QString error;
    };
    virtual External freeExternalStock(int row, const QString& artikel, const QString& lieferungscode) = 0;

    // The stock of an article seen from a branch (request 121 with the stock
    // filter): the branch's own stock row as a warehouse record, with its
    // procurement parameters, and the total available stock.
    struct BranchStock {
        Texterne_Filiale warehouse;
        bool found = false; // the branch has a stock row
        int total = 0;
        QString error; // empty on success
    };
    virtual BranchStock branchStock(const QString& artikel, const QString& filiale) = 0;

    virtual Placement SetMengeStatus(const QString& artikel, int wunschmenge, int te, bool fixed,
                                     const QString& wunschfiliale, const QString& lieferungscode) = 0;

    // The availability check of an imported line (its row holds article,
    // branch, delivery code and technical unit) on the article's stock as
    // the import fetched it: where the row's wanted quantity goes and what
    // stays open. What a branch gives is taken out of stock, so that later
    // lines of the same article see what is left. Writes the row's state
    // cells ("Menge", "Fahrt", "ErrorCode", "ErrorMessage", "Logo").
    virtual Placement importPlacement(StringGrid& grid, int row, int wunschmenge, TBestandsInfo& stock) {
        Q_UNUSED(grid);
        Q_UNUSED(row);
        Q_UNUSED(stock);
        Placement p;
        p.status = 1;
        p.rest = wunschmenge;
        return p;
    }

    // The stock of an article for an import (request 121 from the branch);
    // false when it could not be read.
    virtual bool importStock(const QString& artikel, const QString& filiale, TBestandsInfo* out) {
        Q_UNUSED(artikel);
        Q_UNUSED(filiale);
        Q_UNUSED(out);
        return false;
    }

    // IstAussenlager: a row of a grid with the draft grid's columns is served
    // from an outside warehouse. Without the stock subsystem none is.
    virtual bool IstAussenlager(const StringGrid& grid, int row) {
        Q_UNUSED(grid);
        Q_UNUSED(row);
        return false;
    }
};
