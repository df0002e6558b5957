/*
 * Each request is passed straight on to the form that shows it.
 */
#include "order/ui/procurementwindowsui.h"

#include "order/ui/lagerauftragform.h"
#include "order/ui/rueckstandbeschaffungform.h"

void ProcurementWindowsUi::showDecision() {
    m_decision.showDecision();
}

void ProcurementWindowsUi::showLagerauftrag() {
    m_lagerauftrag.showLagerauftrag();
}
