#pragma once

#include "order/rueckstandbeschaffung.h"
#include "services/procurementdecision.h"

class DraftOrder;
class ProcurementWindows;
class Session;
struct DraftContext;

// What becomes of the rest of a line that no stock serves: the backorder
// the server is asked for first, and, when its answer calls for it, the
// user's choice in "Auftragsart festlegen" between an alternative article,
// an express procurement after a TecCom inquiry and the backorder.
class BackorderDecision final : public ProcurementDecision {
public:
    BackorderDecision(DraftOrder& order, Session& session, RueckstandBeschaffung& dialog);

    void setWindows(ProcurementWindows* windows) { m_windows = windows; }

    // --- ProcurementDecision
    void openBeschaffung(int row) override;
    Outcome Setze_Rueck_Beschaff(int row, bool show, const TBeschaffungInfo& beschaffung,
                                 const QString& wunsch, const QString& mitverkaufMenge, int rest) override;
    void LagerauftragExpress() override;

    // Backorders are generally allowed (login setting "GENERELL_RUECKSTAND_ERLAUBT" not "OFF").
    bool backordersAllowed() const;
    // The branch a backorder of the row is kept on.
    QString backorderBranch(int row) const;
    // The central branch a branch is assigned to; the branch itself without one.
    QString assignedCentral(const QString& branch) const;

private:
    // The dialog's choice applied to the row; false when the decision ends
    // without the co-sale step.
    bool applyChoice(int row, int& rest, QString& mitverkauf, const QString& used, Outcome& out);
    QString nexNote(int row, int rest) const;
    bool branchOffersNex(const QString& branch) const;
    void moveRow(int row, const QString& branch);

    DraftOrder& m_o;
    DraftContext& m_d;
    Session& m_session;
    RueckstandBeschaffung& m_dialog;
    ProcurementWindows* m_windows = nullptr;
};
