#pragma once

#include <QString>

class StringGrid;

// What the login calls after the customer's data is in: the draft order,
// the price-file information and a pending catalogue import.
class DraftOrderService {
public:
    virtual ~DraftOrderService() = default;

    // Reads the customer's draft order into the grid.
    virtual void loadDraftOrder() = 0;
    // Open draft orders after the load ("KLADDENZAHL").
    virtual int kladdenZahl() const = 0;

    // What the program end needs of the draft order.
    // The grid sgVKKL as it stands; null while there is none.
    virtual const StringGrid* draftGrid() const = 0;
    // Deletes every line without asking; true when no line is left.
    virtual bool deleteAllQuietly() = 0;
    // Reads the draft order again from the server into the grid.
    virtual void reloadDraftOrder() = 0;
    // Every return line ("RL") gets the delivery kind "2".
    virtual void returnLinesToDelivery() = 0;
    // The text of the draft order's status bar.
    virtual QString statusBarText() const = 0;
};

class PriceFileService {
public:
    virtual ~PriceFileService() = default;

    // The price-file information after the login.
    virtual void readPriceFileInfo() = 0;
};

class ImportService {
public:
    virtual ~ImportService() = default;

    // A catalogue import handed over on the command line, after the login.
    virtual void startPendingImport() = 0;
    // True while an import runs: no hourglass, no hints.
    virtual bool importRunning() const = 0;
};
