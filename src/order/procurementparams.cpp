/*
 * Reads the procurement parameters of an outside warehouse and builds the line updates that depend
 * on them. lookup parses BE_Param into groups of six values and takes the first group whose kind
 * matches the one asked for. fetch wraps lookup for a draft row: it logs the result and records a
 * statistics event. expressLine turns the chosen parameters into an express update. The remaining
 * helpers give the kind used for a rest and answer two yes/no checks on the article's SEZ and the
 * express option.
 */
#include "order/procurementparams.h"

#include "link/requests/articlerequests.h"
#include "order/draftcontext.h"
#include "session/useroptions.h"

namespace ProcurementParams {

// logText starts as "?" plus the label. logged becomes true only once AnzahlParam parses as a
// number, so a non-numeric count returns an info left at its defaults.
Lookup lookup(const QString& label, const QString& kind, const Texterne_Filiale& warehouse) {
    Lookup out;
    out.logText = QStringLiteral("?") + label;
    bool isNumber = false;
    const int groups = warehouse.AnzahlParam.trimmed().toInt(&isNumber);
    if (!isNumber)
        return out;
    out.logged = true;
    const QStringList values = warehouse.BE_Param.split(QLatin1Char(';'));
    out.logText =
        label + QStringLiteral(" BE_Art=") + kind + QLatin1Char(':') + values.join(QLatin1Char(';'));
    // Example: AnzahlParam "2", BE_Param "1;A;B;C;D;E;2;F;G;H;I;J" and kind "2". Group 0 at index
    // 0 does not match, and group 1 at index 6 fills the fields from indices 6 to 11. The size
    // check stops at a group with fewer than six values left, so a count larger than the string
    // never reads past its end.
    for (int i = 0; i < groups; ++i) {
        const qsizetype at = qsizetype(i) * 6;
        if (values.size() - at < 6)
            break;
        if (values.at(at).trimmed() != kind.trimmed())
            continue;
        TBeschaffungInfo& b = out.info;
        b.BE_ParamArt = values.at(at).trimmed();
        b.BE_AnlieferFiliale = values.at(at + 1).trimmed();
        b.BE_Lieferant = values.at(at + 2).trimmed();
        b.BE_Lieferungscode = values.at(at + 3).trimmed();
        b.BE_BeschaffungsCode = values.at(at + 4).trimmed();
        b.BE_Beschaffungskosten = values.at(at + 5).trimmed();
        b.Beschaffung_setzen = true;
        out.logText += QStringLiteral(" OK");
        break;
    }
    return out;
}

// The log line is written only when lookup marked it logged. The statistics event is recorded on
// every call, with the raw BE_Param and the kind.
TBeschaffungInfo fetch(const DraftContext& context, const QString& label, const QString& kind, int row,
                       const Texterne_Filiale& warehouse) {
    const Lookup l = lookup(label, kind, warehouse);
    if (l.logged)
        context.log(l.logText);
    context.record(51, QStringLiteral("GET_BESCHAFFUNGSPARAM"), row,
                   QStringLiteral("P=") + warehouse.BE_Param, QStringLiteral("BE_ART=") + kind);
    return l.info;
}

QString restKind(int tenant) {
    return tenant == 1 ? QStringLiteral("0") : QStringLiteral("3");
}

LineValues expressLine(const QString& vkklId, const QString& menge, const QString& branch,
                       const TBeschaffungInfo& b) {
    LineValues v = LineValues::forLine(vkklId);
    v.set(LineValues::ART, QStringLiteral("0"));
    v.set(LineValues::MENGE, menge);
    v.set(LineValues::FILIALE, branch);
    v.set(LineValues::Rueckstand, QStringLiteral("1"));
    v.set(LineValues::BESTELLEN, QStringLiteral("1"));
    // The no-dealer-check flag and the procurement code are set together, only for a code that is
    // not blank. The supplier is decided on its own.
    const bool code = !b.BE_BeschaffungsCode.trimmed().isEmpty();
    v.set(LineValues::KEINEHAENDLERPRUEFUNG, code ? QStringLiteral("1") : LineValues::unchanged());
    v.set(LineValues::BESCHAFFUNGSCODE, code ? b.BE_BeschaffungsCode : LineValues::unchanged());
    v.set(LineValues::LIEFERANTENNR,
          b.BE_Lieferant.trimmed().isEmpty() ? LineValues::unchanged() : b.BE_Lieferant);
    v.set(LineValues::EXT_LAGER, LineValues::empty());
    return v;
}

// True only when the request succeeds, returns at least one article, and the first one's trimmed
// SEZ is "0". A failed call or an empty result gives false.
bool articleSez0(ServerLink& link, const QString& artikel) {
    TArtikelArray found;
    return MyGetArtikel(link, QStringLiteral("0"), artikel, QString(), QString(), found).ok() &&
           !found.isEmpty() && found.first().SEZ.trimmed() == u"0";
}

// The comparison trims and ignores case, so " off " also turns express off; any other text leaves
// it on.
bool expressAllowed(const UserOptions& options) {
    return options.value(QStringLiteral("EXPRESSAUFTRAG_ERLAUBT"))
               .trimmed()
               .compare(u"OFF", Qt::CaseInsensitive) != 0;
}

} // namespace ProcurementParams
