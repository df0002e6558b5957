/*
 * Implements ProcurementWindows over two forms held by reference. It neither creates nor deletes
 * them, so they must outlive it.
 */
#pragma once

#include "order/procurementwindows.h"

class TLagerauftrag;
class TRueckstand_BeschaffungForm;

// The decision's windows as the composition root created them.
class ProcurementWindowsUi final : public ProcurementWindows {
public:
    ProcurementWindowsUi(TRueckstand_BeschaffungForm& decision, TLagerauftrag& lagerauftrag)
        : m_decision(decision)
        , m_lagerauftrag(lagerauftrag) {}

    void showDecision() override;
    void showLagerauftrag() override;

private:
    TRueckstand_BeschaffungForm& m_decision;
    TLagerauftrag& m_lagerauftrag;
};
