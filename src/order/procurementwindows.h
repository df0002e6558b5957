#pragma once

// The windows of the backorder decision, as the decision sees them: the
// composition root binds the real ones.
class ProcurementWindows {
public:
    virtual ~ProcurementWindows() = default;
    // "Auftragsart festlegen", modal, prepared by the decision.
    virtual void showDecision() = 0;
    // "Lagerauftragszeilen in Expressauftrag ändern", not modal.
    virtual void showLagerauftrag() = 0;
};
