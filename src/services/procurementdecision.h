#pragma once

#include "model/clientrecords.h"

#include <QString>

// Backorder or procurement of a line that stock cannot serve.
class ProcurementDecision {
public:
    virtual ~ProcurementDecision() = default;

    struct Outcome {
        bool accepted = false; // the server took the rest
        QString message;       // empty when accepted, else the refusal as the user reads it
        QString serverMessage; // the server's own words
    };

    // Click on "Logo" of a row that waits for the decision.
    virtual void openBeschaffung(int row) = 0;
    // The decision for the rest of one line (Setze_Rueck_Beschaff): the rest
    // is asked for as backorder ("1" in wunsch), and with show the user
    // chooses in the dialog when the server's answer calls for it.
    virtual Outcome Setze_Rueck_Beschaff(int row, bool show, const TBeschaffungInfo& beschaffung,
                                         const QString& wunsch, const QString& mitverkaufMenge, int rest) = 0;
    // "Lagerauftrag als Express": the warehouse-order lines become express lines.
    virtual void LagerauftragExpress() = 0;
};
