#pragma once

#include "model/clientrecords.h"
#include "model/linevalues.h"

#include <QString>

class ServerLink;
class UserOptions;
struct DraftContext;

// The procurement parameters an outside warehouse carries for a procurement
// kind: AnzahlParam groups of six values in BE_Param (kind, receiving branch,
// supplier, delivery code, procurement code, costs).
namespace ProcurementParams {

struct Lookup {
    TBeschaffungInfo info;
    bool logged = false; // AnzahlParam was a number: the text goes to the log
    QString logText;
};
// label names the caller in the log ("Seteditor nach leerräumen1 ", ...).
Lookup lookup(const QString& label, const QString& kind, const Texterne_Filiale& warehouse);
// The lookup for a draft row: its log text logged and the statistics event
// "GET_BESCHAFFUNGSPARAM" recorded.
TBeschaffungInfo fetch(const DraftContext& context, const QString& label, const QString& kind, int row,
                       const Texterne_Filiale& warehouse);

// The procurement kind of a rest: "0" for tenant "1", "3" for every other.
QString restKind(int tenant);
// The update that makes a line an express procurement: kind "0", the
// quantity on the branch, backorder flag and mark; the procurement code (with
// P15) and the supplier when the parameters carry them, else "-1"; no
// outside warehouse.
LineValues expressLine(const QString& vkklId, const QString& menge, const QString& branch,
                       const TBeschaffungInfo& b);
// The article cannot be ordered from the supplier: its information (130)
// can be read and its SEZ is "0".
bool articleSez0(ServerLink& link, const QString& artikel);
// The express flag: user option "EXPRESSAUFTRAG_ERLAUBT", on unless "OFF".
bool expressAllowed(const UserOptions& options);

} // namespace ProcurementParams
