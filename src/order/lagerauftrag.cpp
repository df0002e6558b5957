/*
 * Converts backorder draft lines of kind "PL" into express procurement after a TecCom inquiry.
 * FormShow collects the lines into LagerArtikel and resets the counters, so it must run before
 * run. run converts the lines one by one, emitting progress and processing events so that
 * BtAbbruchClick can set abbrechen between lines. All feedback goes out as memoLine signals,
 * followed by one final message.
 */
#include "order/lagerauftrag.h"

#include "model/linevalues.h"
#include "model/uitexts.h"
#include "order/draftcontext.h"
#include "order/draftorder.h"
#include "order/procurementparams.h"
#include "order/teccom.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "services/stockservice.h"
#include "services/vkklcolumns.h"
#include "session/session.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;
using namespace VkklColumns;

Lagerauftrag::Lagerauftrag(DraftOrder& order, Session& session, QObject* parent)
    : QObject(parent)
    , m_o(order)
    , m_d(order.context())
    , m_session(session) {}

void Lagerauftrag::FormShow() {
    Q_EMIT memoCleared();
    abbrechen = false;
    LagerArtikel.clear();
    m_converted = 0;
    m_done = 0;
    const StringGrid& g = m_d.grid;
    for (int row = 1; row < g.rowCount(); ++row) {
        if (m_o.IsRueckstand(row) != u"1" || g.cell(iArt, row).trimmed() != u"PL")
            continue;
        TecArtikel a;
        a.ZelmorArtikel = g.cell(iArtikelnummer, row).trimmed();
        a.Menge = g.cell(iMenge, row).trimmed();
        a.VKKLID = g.cell(iVkklId, row);
        a.Filiale = g.cell(iFiliale, row).trimmed();
        // A line on branch "SL" is handled under the connection branch when one is set.
        if (a.Filiale == u"SL" && !m_d.settings.connectionBranch.isEmpty())
            a.Filiale = m_d.settings.connectionBranch;
        a.Buchgr = g.cell(iBuchGr, row).trimmed();
        a.gridrow = row;
        a.sez_0 = ProcurementParams::articleSez0(m_session.link(), a.ZelmorArtikel);
        LagerArtikel.append(a);
    }
    if (LagerArtikel.isEmpty()) {
        Q_EMIT memoLine(u"Keine Lageraufträge zu verarbeiten"_s);
        // With nothing to process, abbrechen is set and run finds an empty list.
        abbrechen = true;
    } else {
        Q_EMIT memoLine(u"Teccomabfrage für %1 Artikel wird gestartet:"_s.arg(LagerArtikel.size()));
    }
    Q_EMIT progress(0, int(LagerArtikel.size()));
    m_d.log(QString::number(LagerArtikel.size()) + u" Lageraufträge auf Express setzen"_s);
}

void Lagerauftrag::run() {
    const bool hadLines = !LagerArtikel.isEmpty();
    for (const TecArtikel& line : std::as_const(LagerArtikel)) {
        if (abbrechen)
            break;
        convert(line);
        Q_EMIT progress(++m_done, int(LagerArtikel.size()));
        Q_EMIT lineDone();
        // Lets a cancel click be handled between lines; the line in progress is always finished.
        QCoreApplication::processEvents();
    }
    // finished receives whether there were lines at all; the message reports converted lines
    // against the total.
    abbrechen = true;
    Q_EMIT finished(hadLines);
    if (hadLines)
        m_d.s.dialogs.message(QString(), Txt::get(Txt::LagerExpress, {m_converted, LagerArtikel.size()}));
}

void Lagerauftrag::BtAbbruchClick() {
    abbrechen = true;
    Q_EMIT memoLine(u"Abfrage wird abgebrochen"_s);
}

void Lagerauftrag::convert(const TecArtikel& line) {
    const QString progressText =
        u"Zeile %1, Artikel \"%2\" Menge=%3"_s.arg(line.gridrow).arg(line.ZelmorArtikel, line.Menge);
    // SEZ=0 lines get only a memo line and no inquiry.
    if (line.sez_0) {
        Q_EMIT memoLine(progressText + u" SEZ=0 (kann telefonisch bestellt werden, bitte anrufen)."_s);
        return;
    }
    bool number = false;
    // A non-numeric quantity asks for 1, while wanted stays 0, so the success text reports partial
    // success unless TecCom confirms 0.
    const int wanted = line.Menge.toInt(&number);
    const bool express = ProcurementParams::expressAllowed(m_session.options());
    const Teccom::Answer a = Teccom::TeccomAnfrage(m_session.link(), express, line.ZelmorArtikel, line.Menge,
                                                   number ? wanted : 1, m_d.s.clock.now().date());
    m_d.log(u"Test_Teccom "_s + line.ZelmorArtikel + u' ' + a.ergebnis);
    if (a.code == Teccom::noSupplierStockCode) {
        Q_EMIT memoLine(progressText + u" Lieferant hat keinen Bestand"_s);
        return;
    }
    if (a.code != Teccom::confirmedCode) {
        Q_EMIT memoLine(progressText + u" TecComabfrage nicht erfolgreich:"_s +
                        Teccom::withoutOraNumber(a.ergebnis));
        return;
    }
    const StockService::BranchStock stock = m_d.services.stock->branchStock(line.ZelmorArtikel, line.Filiale);
    // A stock error is only shown; the conversion goes on with whatever warehouse was returned.
    if (!stock.error.isEmpty())
        Q_EMIT memoLine(stock.error);
    const TBeschaffungInfo b =
        ProcurementParams::fetch(m_d, u"Lagerauftrag "_s, ProcurementParams::restKind(m_d.settings.tenant),
                                 line.gridrow, stock.warehouse);
    const LineValues v = ProcurementParams::expressLine(line.VKKLID, line.Menge, line.Filiale, b);
    QString error;
    // A refused change ends this line; m_converted counts only lines that got through.
    if (!m_o.sendChange(v, line.gridrow, Beschaffung, nullptr, &error)) {
        Q_EMIT memoLine(progressText + u" Fehler bei Expressbeschaffung:"_s + error);
        return;
    }
    Q_EMIT memoLine(progressText + u" Expressbeschaffung "_s +
                    (a.confirmed == wanted ? u"erfolgreich"_s
                                           : u"teilweise erfolgreich, TecCom bestätigte Menge="_s +
                                                 QString::number(a.confirmed)));
    // The external branch is cleared only after the change succeeded.
    m_d.setExterneFiliale(line.gridrow, QString());
    ++m_converted;
}
