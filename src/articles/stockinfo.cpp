/*
 * Fetches one article's stock from the server and shapes it with StockRules into what callers
 * need. That covers a branch grid to choose from, summaries, external stock less what other rows
 * reserve, and the placement of a wanted quantity. Each fetch goes through request, which decodes
 * the answer and applies the kinds using settings rebuilt from the session on every call. request
 * keeps a one-entry cache in m_last, keyed by article and customer number. Only calls that pass
 * reuse may take a cached answer, and only within 3000 ms.
 */
#include "articles/stockinfo.h"

#include "grid/stringgrid.h"
#include "link/requests/articlerequests.h"
#include "model/answerlayouts.h"
#include "model/conversions.h"
#include "platform/clock.h"
#include "platform/logger.h"
#include "services/deliveryaddresses.h"
#include "services/draftinterfaces.h"
#include "services/vkklcolumns.h"
#include "session/session.h"
#include "session/tenantlibrary.h"

#include <algorithm>

namespace {

// A cached answer is reused for less than 3000 ms; an answer with fewer than 22 lines counts as
// having no rows.
constexpr qint64 cacheMs = 3000;
constexpr int stockLineLength = 22;

// True when the branch code has more than zero available in the sorted stock.
bool hasRow(const StockInfo::Grid& grid, const QString& code) {
    return StockRules::available(grid.sorted, code) > 0;
}

} // namespace

StockInfo::StockInfo(Session& session, const ClientServices& services)
    : m_session(session)
    , m_services(services) {}

StockSettings StockInfo::settings() const {
    StockSettings s;
    const CustomerData& data = m_session.customerData();
    s.gueltigeFilialen = data.gueltigeFilialen;
    s.virtualBranches = data.virtualBranches;
    // DEBITOR_LAGER_MODUS counts only in own-warehouse mode; otherwise, or when not numeric, it is
    // 0.
    s.debitorLagerModus =
        data.ownWarehouseMode
            ? Convert::toIntDef(m_session.options().value(QStringLiteral("DEBITOR_LAGER_MODUS")), 0)
            : 0;
    s.debitorLagerDarfNex = m_session.tenantTexts().debitorlagerDarfNex;
    s.nexBranch = m_session.defaultBranch();
    s.tenant = m_session.tenant();
    s.branches = data.branches;
    return s;
}

QString StockInfo::pickupBranch() const {
    return m_session.customerData().customer.FILIALE.trimmed();
}

LinkAnswer StockInfo::request(const QString& artikelNr, const QString& filiale, TBestandsInfo& out,
                              bool reuse) {
    ServerLink& link = m_session.link();
    // The key joins the trimmed number and the customer number, so another article or login misses
    // the cache. The branch is not part of the key, so within the window a different branch gets
    // the earlier answer.
    const QString key = artikelNr.trimmed() + QLatin1Char('\n') + link.login().KdNr;
    const QDateTime now = link.clock().now();
    LinkAnswer a;
    if (reuse && m_last.EinArtikel == key && m_last.Abfragezeit.isValid() &&
        m_last.Abfragezeit.msecsTo(now) < cacheMs) {
        a.lines = m_last.AListe;
    } else {
        const QString filter = m_session.options().value(QStringLiteral("BESTAND_FILTER_ALLGEMEIN"));
        a = MyGetArtikelBestand2(link, filiale, filter, artikelNr, out);
        if (!a.ok())
            return a;
        // A short answer becomes result 1 with the article named in the error text, and it is not
        // cached.
        if (a.lines.size() < stockLineLength) {
            a.result = 1;
            a.errorText +=
                QStringLiteral(" [keine Zeilen: IGetArtikelBestand2 ") + artikelNr + QStringLiteral("]");
            return a;
        }
        m_last.EinArtikel = key;
        m_last.Parameter = filiale;
        m_last.Abfragezeit = now;
        m_last.AListe = a.lines;
    }
    // Both paths decode from the lines, overwriting whatever the request wrote into out.
    out = AnswerLayouts::decodeBestandsInfo(a.lines, nullptr);
    StockRules::applyKinds(out, settings());
    return a;
}

StockRules::ExternalStock StockInfo::get_externBestand2(const QString& artikel, bool nightExpress,
                                                        QString* error) {
    ServerLink& link = m_session.link();
    const QString key = artikel.trimmed() + QLatin1Char('\n') + link.login().KdNr;
    // fresh only picks the log text; request repeats the same check itself.
    const bool fresh = m_last.EinArtikel == key && m_last.Abfragezeit.isValid() &&
                       m_last.Abfragezeit.msecsTo(link.clock().now()) < cacheMs;
    link.logger().Log(2,
                      fresh ? QStringLiteral(" get_externBestand2 Bestandsabfrage ohne Request ") + artikel
                            : QStringLiteral(" get_externBestand2 mit Request Bestandsabfrage ") + artikel,
                      2);
    TBestandsInfo stock;
    const LinkAnswer a = request(artikel, pickupBranch(), stock, true);
    // error is optional; on failure a default ExternalStock is returned.
    if (!a.ok()) {
        if (error)
            *error = a.errorText;
        return {};
    }
    return StockRules::externalStock(stock, nightExpress, settings());
}

StockService::BranchStock StockInfo::branchStock(const QString& artikelNr, const QString& filiale) {
    StockService::BranchStock out;
    TBestandsInfo stock;
    const LinkAnswer a = request(artikelNr, filiale, stock, true);
    if (!a.ok()) {
        // Without an error text, the result number stands in as the error.
        out.error = a.errorText.isEmpty() ? QString::number(a.result) : a.errorText;
        return out;
    }
    out.total = Convert::toIntDef(stock.GesamtVerfuegbar, 0);
    // Only the first branch whose trimmed code matches counts; with none, found stays false.
    for (const TBestandsInfoFiliale& f : stock.FilialBestand) {
        if (f.Code.trimmed() != filiale.trimmed())
            continue;
        out.warehouse = StockRules::warehouseRecord(f, settings());
        out.found = true;
        break;
    }
    return out;
}

bool StockInfo::IstAussenlager(const StringGrid& grid, int row) const {
    const int menge = Convert::toIntDef(grid.value(VkklColumns::Menge, row), 0);
    // A row counts as a backorder when its quantity is positive and its Menge text differs from
    // its ZuLiefern text.
    const bool backorder = menge > 0 && grid.value(VkklColumns::Menge, row).trimmed() !=
                                            grid.value(VkklColumns::ZuLiefern, row).trimmed();
    const TenantTexts& t = m_session.tenantTexts();
    return StockRules::IstAussenlager(grid, row, backorder, m_session.tenant(),
                                      {t.aussenlager, QString(), t.lagerauftrag});
}

StockService::External StockInfo::freeExternalStock(DraftLineAccess& draft, int row, const QString& artikel,
                                                    const QString& lieferungscode) {
    StockService::External out;
    const bool nex = StockRules::formOfCode(lieferungscode) == StockRules::Form::NightExpress;
    StockRules::ExternalStock ext = get_externBestand2(artikel, nex, &out.error);
    // An error from the external stock query ends the call with only the error set.
    if (!out.error.isEmpty())
        return out;
    out.total = ext.total;
    out.branches = ext.branches;
    if (out.branches.isEmpty())
        return out;
    StringGrid& grid = draft.visibleGrid();
    // Only rows of the same article count: only theirs are asked.
    QList<bool> backorder(grid.rowCount(), false);
    const int artikelnummer = grid.column(VkklColumns::Artikelnummer);
    const QString trimmed = artikel.trimmed();
    for (int r = 1; r < grid.rowCount(); ++r)
        backorder[r] = grid.cell(artikelnummer, r).trimmed() == trimmed && draft.IsRueckstand(r) == u"1";
    const TenantTexts& t = m_session.tenantTexts();
    const QList<int> taken =
        StockRules::extern_reserviert(grid, row, artikel, out.branches, false, m_session.tenant(),
                                      {t.aussenlager, QString(), t.lagerauftrag}, backorder);
    // taken lines up with the branches, and value(i) gives 0 past its end; available "10" with 3
    // taken becomes "7".
    for (qsizetype i = 0; i < out.branches.size(); ++i) {
        Texterne_Filiale& b = out.branches[i];
        b.verfuegbar = QString::number(Convert::toIntDef(b.verfuegbar, 0) - taken.value(i));
    }
    return out;
}

QString StockInfo::nexText(const TBestandsInfoFiliale& branch) const {
    const bool offers = branch.NachtExpress.trimmed() == u"1";
    return nexDeadlineText(offers,
                           offers ? m_services.addresses->nexBestellzeit(branch.Code.trimmed()) : QString());
}

// No night express gives "Nein", and an offer without a time gives "Ja". "KEIN NEX" in any case
// gives "Nein"; a time such as "18:00" gives "bis 18:00 Uhr".
QString StockInfo::nexDeadlineText(bool offers, const QString& bestellzeit) {
    if (!offers)
        return QStringLiteral("Nein");
    const QString time = bestellzeit.trimmed();
    if (time.isEmpty())
        return QStringLiteral("Ja");
    if (time.toUpper() == u"KEIN NEX")
        return QStringLiteral("Nein");
    return QStringLiteral("bis ") + time + QStringLiteral(" Uhr");
}

int StockInfo::ShowArtikelBestand(const Request& request, Grid* grid, QString* mengeKundeFil,
                                  QString* mengeGesamt, QString* errorMessage) {
    *grid = Grid();
    *mengeKundeFil = QStringLiteral("0");
    *mengeGesamt = QStringLiteral("0");
    const TArtikelInfo& art = request.article;
    const bool blocked = art.GESPERRT.trimmed() == u"1";
    // Book group "0" returns -1 and a blocked article -2, with outputs reset; an error message
    // already holding "EXIT" is left unchanged.
    if (art.BUCH_GR.trimmed() == u"0" || blocked) {
        if (*errorMessage != u"EXIT") {
            *errorMessage = QStringLiteral("Buchgruppe=") + art.BUCH_GR;
            if (blocked)
                *errorMessage += QStringLiteral(" Artikel ist gesperrt.");
        }
        return blocked ? -2 : -1;
    }
    const QString pickup = pickupBranch();
    TBestandsInfo stock;
    const LinkAnswer a = this->request(art.NUMMER, pickup, stock);
    if (!a.ok()) {
        *errorMessage = a.errorText;
        return a.result;
    }
    *mengeGesamt = stock.GesamtVerfuegbar;
    *mengeKundeFil = QString::number(StockRules::available(stock, pickup));

    const StockSettings s = settings();
    // Without a current row (aktZeile 0 or less), the grid is built for pickup.
    grid->lieferungsart = request.aktZeile > 0 ? request.lieferungsart : QStringLiteral("Abholung");
    const StockRules::Form form = StockRules::formOfKind(grid->lieferungsart);
    QString line = QStringLiteral("mit_nex=");
    line += form == StockRules::Form::NightExpress ? QStringLiteral("TRUE ") : QStringLiteral("FALSE ");
    line += QStringLiteral(" nex_paket=");
    line += QString::number(int(form));
    m_session.link().logger().Log(2, line, 2);
    grid->sorted = StockRules::BestandSortieren(stock, form, pickup, m_session.alternativeBranch(), s);
    grid->noStock = Convert::toIntDef(grid->sorted.GesamtVerfuegbar, 0) <= 0;
    // With no total stock and meldeKeinBestand set, it returns 0 with no rows; the caller sees
    // noStock.
    if (grid->noStock && request.meldeKeinBestand)
        return 0;

    for (const TBestandsInfoFiliale& f : grid->sorted.FilialBestand) {
        // Branches with nothing available get no row; selected is the row index of the current
        // branch.
        if (Convert::toIntDef(f.Verfuegbar, 0) == 0)
            continue;
        if (f.Code.trimmed() == request.aktFiliale.trimmed())
            grid->selected = int(grid->rows.size());
        grid->rows.append({StockRules::displayName(f, s), f.Verfuegbar.trimmed(), nexText(f), f.Zentrale});
    }
    // The "Gesamt" row is always appended last, which chooseBranch relies on to exclude it.
    grid->rows.append({QStringLiteral("Gesamt"), grid->sorted.GesamtVerfuegbar, QString(), QString()});

    // The line under the preferred branches.
    const QString kind = grid->lieferungsart.trimmed();
    // For delivery and pickup the tag starts at 3. It drops by one when the pickup branch has no
    // stock, and by one when the night-express branch has none or is the pickup branch; both
    // stocked and different keeps 3. For night express and parcel it is 2 with night-express
    // stock, else 0. Other kinds keep the grid's default tag.
    if (kind == u"Zustellung" || kind == u"Abholung") {
        grid->tag = 3;
        if (!hasRow(*grid, pickup))
            --grid->tag;
        if (!(hasRow(*grid, s.nexBranch) && s.nexBranch != pickup))
            --grid->tag;
    } else if (kind == u"Nachtexpress" || kind == u"Paketdienst") {
        grid->tag = hasRow(*grid, s.nexBranch) ? 2 : 0;
    }
    // Tenant 1 hides the night-express column.
    grid->nexColumnHidden = s.tenant == 1;
    return 0;
}

QString StockInfo::chooseBranch(const Grid& grid, int row, const QString& rowMenge, QString* refusal) const {
    refusal->clear();
    // Negative rows and the last row ("Gesamt") choose nothing.
    if (row < 0 || row >= grid.rows.size() - 1)
        return QString(); // the header and "Gesamt" choose nothing
    const QStringList& r = grid.rows.at(row);
    const QString code = StockRules::codeOfDisplayName(grid.sorted, r.at(0), settings());
    const int stock = Convert::toIntDef(r.at(1), 0);
    // A branch is refused when its stock is zero or below the row's quantity: stock 4 against
    // Menge "5" is refused.
    if (stock <= 0 || stock < Convert::toIntDef(rowMenge, 0)) {
        *refusal = QStringLiteral("Menge nicht verfügbar in Filiale ") + code;
        return QString();
    }
    // For night express, a branch whose night-express column reads "Nein" cannot be chosen.
    if (grid.lieferungsart.trimmed() == u"Nachtexpress" && r.at(2) == u"Nein") {
        *refusal = QStringLiteral("Filiale kann nicht gewählt werden (Nachtexpress nicht verfügbar).");
        return QString();
    }
    return code;
}

StockInfo::Summary StockInfo::getArtikelBestand(const QString& artikelNummer, const QString& filialeNr,
                                                const QString& liefCode, bool needsort,
                                                TBestandsInfo* stock) {
    Summary out;
    const StockSettings s = settings();
    const StockRules::Form form = StockRules::formOfCode(liefCode);
    // Without branch stock, a fresh answer is fetched and sorted. Given stock is sorted again only
    // when needsort is set, then marked "done" in AuftragIndex; otherwise it is summarized as it
    // stands.
    if (stock->FilialBestand.isEmpty()) {
        const LinkAnswer a = request(artikelNummer, pickupBranch(), *stock);
        if (!a.ok()) {
            out.result = a.result;
            out.error = a.errorText;
            return out;
        }
        *stock = StockRules::BestandSortieren(*stock, form, filialeNr, m_session.alternativeBranch(), s);
    } else if (needsort) {
        *stock = StockRules::BestandSortieren(*stock, form, filialeNr, m_session.alternativeBranch(), s);
        stock->AuftragIndex = QStringLiteral("done");
    }
    // Only the StockRules part of the summary is overwritten; result and error keep their defaults
    // on success.
    static_cast<StockRules::Summary&>(out) =
        StockRules::summarize(*stock, filialeNr, m_session.alternativeBranch(), s);
    return out;
}

StockService::Stock StockInfo::statistikBestand(const QString& artikel) {
    StockService::Stock out;
    TBestandsInfo stock;
    // The answer the quantity entry has just fetched serves here too.
    const LinkAnswer a = request(artikel, pickupBranch(), stock, true);
    if (!a.ok()) {
        out.error = a.errorText.isEmpty() ? QString::number(a.result) : a.errorText;
        return out;
    }
    const StockSettings s = settings();
    const QString filiale = pickupBranch();
    // Sorted as for an empty delivery code and summarized for the pickup branch.
    stock = StockRules::BestandSortieren(stock, StockRules::formOfCode(QString()), filiale,
                                         m_session.alternativeBranch(), s);
    const StockRules::Summary sum = StockRules::summarize(stock, filiale, m_session.alternativeBranch(), s);
    out.total = sum.gesamtMenge;
    out.customerBranch = sum.mengeInFiliale;
    out.tourBranch = sum.mengeInZentrale;
    return out;
}

StockService::Placement StockInfo::SetMengeStatus(const QString& artikel, int wunschmenge, int te, bool fixed,
                                                  const QString& wunschfiliale,
                                                  const QString& lieferungscode) {
    StockService::Placement p;
    const StockSettings s = settings();
    const bool nex = StockRules::formOfCode(lieferungscode) == StockRules::Form::NightExpress;
    TBestandsInfo stock;
    // Night express looks from the night-express branch, everything else from the wanted branch. A
    // failed fetch returns its result as status with the whole quantity as rest.
    const Summary sum =
        getArtikelBestand(artikel, nex ? s.nexBranch : wunschfiliale, lieferungscode, true, &stock);
    if (sum.result != 0) {
        p.status = sum.result;
        p.error = sum.error;
        p.rest = wunschmenge;
        return p;
    }
    const StockRules::MengeStatus m = StockRules::mengeStatus(sum, QString::number(wunschmenge));
    p.status = m.status;
    p.info = m.info;
    // The unit is the TE only for fixed lines with TE above 1. The quantity taken is the smaller
    // of wish and branch stock, rounded down to the unit: wish 10, stock 7, TE 3 gives 6 with rest
    // 4.
    const int unit = fixed && te > 1 ? te : 1;
    int take = 0;
    StockRules::ServingBranch b;
    // Status 1 from mengeStatus skips the branch search, so nothing is taken.
    if (m.status != 1) {
        b = StockRules::servingBranch(stock, nex, unit, wunschfiliale, s);
        if (b.found) {
            take = std::min(wunschmenge, b.stock);
            if (unit > 1)
                take -= take % unit;
        }
    }
    // Nothing to take gives status 1 with a no-stock text and the whole wish as rest.
    if (take <= 0) {
        p.status = 1;
        p.info = nex ? QStringLiteral("Kein Bestand für Nachtexpress") : QStringLiteral("Kein Bestand");
        p.rest = wunschmenge;
        return p;
    }
    p.status = 0;
    p.filiale = b.code;
    p.menge = take;
    p.rest = wunschmenge - take;
    const int i = StockRules::indexOf(stock, b.code);
    const QString trip = i < 0 ? QString() : stock.FilialBestand.at(i).GeplanteFahrt.trimmed();
    // A planned trip counts when it is neither empty nor "0".
    p.fahrt = !trip.isEmpty() && trip != u"0";
    return p;
}

StockService::Placement StockInfo::importPlacement(StringGrid& grid, int row, int wunschmenge,
                                                   TBestandsInfo& stock) {
    StockService::Placement p;
    p.rest = wunschmenge;
    const StockSettings s = settings();
    const QString code = grid.value(VkklColumns::Lieferungscode, row).trimmed();
    const bool nex = StockRules::formOfCode(code) == StockRules::Form::NightExpress;
    // External branches are accepted unless EXT_FILIALE_IMPORT_AKZEPT is "OFF".
    const bool extern_ =
        m_session.options().value(QStringLiteral("EXT_FILIALE_IMPORT_AKZEPT")).trimmed() != u"OFF";
    const StockRules::ImportCheck c = StockRules::importCheck(grid, row, wunschmenge, stock, nex,
                                                              m_session.alternativeBranch(), extern_, s);
    p.status = c.status;
    p.info = c.info;
    const int i = c.filiale.isEmpty() ? -1 : StockRules::indexOf(stock, c.filiale);
    // Without a usable branch the status becomes 1 and the whole wish stays as rest.
    if (i < 0) {
        p.status = 1;
        return p;
    }
    // Fixed rows (IstFix "1") use their FIXE_TE as unit, at least 1; other rows use 1.
    const int unit = grid.value(VkklColumns::IstFix, row).trimmed() == u"1"
                         ? std::max(1, Convert::toIntDef(grid.value(VkklColumns::FixeTe, row).trimmed(), 1))
                         : 1;
    TBestandsInfoFiliale& branch = stock.FilialBestand[i];
    const int have = Convert::toIntDef(branch.Verfuegbar, 0);
    int take = std::min(wunschmenge, have);
    if (unit > 1)
        take -= take % unit;
    if (take <= 0) {
        p.status = 1;
        return p;
    }
    // The taken quantity is removed from the branch and the total in stock, so later import rows
    // see less; the total never drops below 0.
    branch.Verfuegbar = QString::number(have - take);
    stock.GesamtVerfuegbar =
        QString::number(std::max(0, Convert::toIntDef(stock.GesamtVerfuegbar, 0) - take));
    p.filiale = c.filiale;
    p.menge = take;
    p.rest = wunschmenge - take;
    // The trip flag comes from the row's Fahrt cell, not from the stock answer.
    p.fahrt = grid.value(VkklColumns::Fahrt, row).trimmed() == u"1";
    return p;
}
