/*
 * Identifies the lines of an order file against the server's article data, then fetches info and
 * stock for the identified numbers in batches. IdentifiziereArtikel chains its lookups with a
 * short-circuiting ||, so the first one that succeeds fills the shared Identified and the rest are
 * not asked. getAlleArtikelInfo removes duplicate and unidentified numbers from the search list
 * and asks the info list batchSize numbers at a time. It decodes each answer through
 * ArtikelInfoInit::init and passes it to takeStock, which finds the records by short article
 * number and writes their numbers, ids and branch stock.
 */
#include "articles/importidentification.h"

#include "articles/artikelinfoinit.h"
#include "grid/stringgrid.h"
#include "link/requests/articlerequests.h"
#include "platform/clock.h"
#include "platform/logger.h"
#include "session/session.h"

using namespace Qt::StringLiterals;

namespace {

// Only spaces are removed, so a number that the server writes with blanks compares equal to the
// same number typed without them.
QString withoutBlanks(const QString& text) {
    QString t = text;
    t.remove(u' ');
    return t;
}

// "0042" reads as 42; a code that is no number stays as it is.
QString plainCode(const QString& code) {
    bool ok = false;
    const qlonglong n = code.trimmed().toLongLong(&ok);
    // A blank code fails to parse and comes back empty, which is the case where
    // IdentifiziereArtikel falls back on the supplier's short name.
    return ok ? QString::number(n) : code.trimmed();
}

// The two codes count as one supplier in either direction; callers pass codes through plainCode
// first, so "01501" matches too.
bool partners(const QString& a, const QString& b) {
    return (a == u"1501" && b == u"1889") || (a == u"1889" && b == u"1501");
}

} // namespace

ImportIdentification::ImportIdentification(Session& session)
    : m_session(session) {}

// Example: "ab-12 3" gives "AB123". Upper-cased umlauts fall outside A-Z and are dropped, and a
// result that comes out empty makes takeStock skip the record.
QString ImportIdentification::kurzform(const QString& nummer) {
    QString out;
    for (const QChar c : nummer.toUpper())
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            out += c;
    return out;
}

// The name is matched trimmed and case-blind over the grid's rows from 1 on. The whole "Kurz"
// column is searched before "Mini", so a "Kurz" match wins even over a "Mini" match in an earlier
// row. The result is empty for an empty name, a grid without a "Code" column, or no match.
QString ImportIdentification::supplierCode(const QString& kurzname) const {
    const QString name = kurzname.trimmed().toUpper();
    if (name.isEmpty())
        return {};
    const StringGrid& suppliers = m_session.einspeiser();
    const int code = suppliers.column(u"Code"_s);
    if (code < 0)
        return {};
    for (const QString& header : {u"Kurz"_s, u"Mini"_s}) {
        const int column = suppliers.column(header);
        if (column < 0)
            continue;
        for (int row = 1; row < suppliers.rowCount(); ++row)
            if (suppliers.cell(column, row).trimmed().toUpper() == name)
                return suppliers.cell(code, row).trimmed();
    }
    return {};
}

// Hits with booking group "0" are never taken. An exact number match, or any accepted hit when the
// search returned exactly one, is taken at once. Otherwise the hits are counted whose blank-free
// number equals the upper-cased blank-free input, or starts with it followed by '#', and a hit is
// taken only when exactly one fits. Example: for "ab 12", both "AB 12" and "AB12#2" count, so the
// result is false.
bool ImportIdentification::byArticleNumber(const QString& artikelNr, Identified* out) {
    TArtikelShortInfoArray hits;
    if (!MySucheArtikelKurz(m_session.link(), artikelNr, hits).ok())
        return false;
    const auto take = [out](const TArtikelShortInfo& h) {
        out->nummer = h.NUMMER;
        out->buchGruppe = h.BUCH_GR;
        out->artiId = h.ARTI_ID;
        out->te = h.TE.trimmed();
        return true;
    };
    const QString wanted = withoutBlanks(artikelNr.toUpper());
    const TArtikelShortInfo* counted = nullptr;
    int count = 0;
    for (const TArtikelShortInfo& h : std::as_const(hits)) {
        if (h.BUCH_GR.trimmed() == u"0")
            continue;
        if (h.NUMMER == artikelNr || hits.size() == 1)
            return take(h);
        const QString bare = withoutBlanks(h.NUMMER);
        if (bare == wanted || bare.startsWith(wanted + u'#')) {
            counted = &h;
            ++count;
        }
    }
    // When count is 1, counted was set, and the && keeps take from running on a null pointer
    // otherwise.
    return count == 1 && take(*counted);
}

// Expects katalogNr trimmed and upper-cased, as IdentifiziereArtikel passes it. When a supplier
// code is known, the article request is tried first, and a failed or ambiguous answer falls
// through to the quick search.
bool ImportIdentification::byCatalogueNumber(const QString& katalogNr, const QString& code, Identified* out) {
    TArtikelArray articles;
    if (!code.isEmpty() &&
        MyGetArtikel(m_session.link(), u"1"_s, katalogNr, code, QString(), articles).ok() &&
        articles.size() == 1) {
        const TArtikelInfo& a = articles.first();
        out->nummer = a.NUMMER;
        // A blocked article is still identified, but with booking group "0".
        out->buchGruppe = a.GESPERRT.trimmed() != u"0" ? u"0"_s : a.BUCH_GR;
        out->artiId = a.ARTI_ID;
        out->te = a.TE.trimmed();
        return true;
    }
    TArtikelShortInfoArray hits;
    if (!MySucheArtikelKurz(m_session.link(), katalogNr, hits).ok())
        return false;
    for (const TArtikelShortInfo& h : std::as_const(hits)) {
        const QString supplier = plainCode(h.EINSPEISERCODE);
        // The supplier check is dropped when the quick search found a single hit.
        const bool supplierFits = supplier == code || hits.size() == 1 || partners(supplier, code);
        const QString bare = withoutBlanks(h.NUMMER);
        const qsizetype hash = bare.indexOf(u'#');
        // Besides exact equality, the part before a '#' may match. hash > 0 keeps a number that
        // starts with '#' from matching an empty catalogue number.
        const bool numberFits =
            h.NUMMER == katalogNr || bare == katalogNr || (hash > 0 && bare.left(hash) == katalogNr);
        if (supplierFits && numberFits) {
            out->nummer = h.NUMMER;
            out->buchGruppe = h.BUCH_GR;
            out->artiId = h.ARTI_ID;
            out->te = h.TE.trimmed();
            return true;
        }
    }
    return false;
}

// Only a unique net article counts. The booking group and TE are left unset, so
// IdentifiziereArtikel later gives such a result group "0".
bool ImportIdentification::byNetArticle(const QString& key, Identified* out) {
    TArtikelnetzArray nets;
    if (!MySucheNetzArtikelKurz2(m_session.link(), key, u"2"_s, nets).ok() || nets.size() != 1)
        return false;
    out->nummer = nets.first().NETZARTIKELNR;
    out->artiId = nets.first().ARTN_ID;
    return true;
}

// Like the net article, an EAN counts only when it leads to exactly one article.
bool ImportIdentification::byEan(const QString& ean, Identified* out) {
    TArtikelLongInfoArray found;
    if (!MySucheEAN_ArtikelAlle(m_session.link(), ean, found).ok() || found.size() != 1)
        return false;
    const TArtikelLongInfo& a = found.first();
    out->nummer = a.NUMMER;
    out->buchGruppe = a.BUCH_GR;
    out->artiId = a.ARTI_ID;
    out->te = a.TE.trimmed();
    return true;
}

ImportArticles::Identified ImportIdentification::IdentifiziereArtikel(const QString& artikelNr,
                                                                      const QString& katalogNr,
                                                                      const QString& einspeiserCode,
                                                                      const QString& einspeiserKurz,
                                                                      const QString& ean) {
    Identified r;
    // The article number is only trimmed, while the catalogue number is also upper-cased, matching
    // what byArticleNumber and byCatalogueNumber compare against.
    const QString number = artikelNr.trimmed();
    const QString catalogue = katalogNr.trimmed().toUpper();
    QString code = plainCode(einspeiserCode);
    if (code.isEmpty())
        code = supplierCode(einspeiserKurz);
    // Each lookup writes into r only when it succeeds, so the values in r always come from the one
    // lookup that succeeded.
    bool found = (!number.isEmpty() && byArticleNumber(number, &r)) ||
                 (!catalogue.isEmpty() && byCatalogueNumber(catalogue, code, &r)) ||
                 (!number.isEmpty() && byNetArticle(number, &r)) ||
                 (!catalogue.isEmpty() && byNetArticle(catalogue, &r)) ||
                 (!ean.trimmed().isEmpty() && byEan(ean.trimmed(), &r));
    // The DLP range is no import article.
    if (found && r.nummer.startsWith(u"DLP"_s)) {
        // The number and ids found stay in r; only the identified flag and the booking group mark
        // it as no import article.
        found = false;
        r.buchGruppe = u"0"_s;
    }
    r.identified = found;
    // Covers an unidentified line as well as a net-article result, which never sets a group.
    if (r.buchGruppe.trimmed().isEmpty())
        r.buchGruppe = u"0"_s;
    return r;
}

int ImportIdentification::batchSize() const {
    bool ok = false;
    const int n = m_session.options().value(u"IMPORT_MAX_ARTIKEL_ABRUFEN"_s).trimmed().toInt(&ok);
    // Example: "0", "-5" or "abc" all give 100.
    return ok && n >= 1 ? n : 100;
}

// suchliste is taken by value, so removing duplicates and unidentified numbers does not change the
// caller's list. Returns 0 when all batches are done, -1 when cancelled after a batch, or the
// server's error code (1 when it reported 0) with message set. message must therefore be valid
// whenever a request can fail.
int ImportIdentification::getAlleArtikelInfo(QStringList suchliste, QList<TArtikelRecord>& records,
                                             ImportProgress* progress, QString* message) {
    Logger& log = m_session.link().logger();
    // Each article once; what was not identified is not asked for.
    suchliste.removeDuplicates();
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records.at(i).gefunden)
            continue;
        if (suchliste.removeAll(records.at(i).ArtikelNummer) > 0)
            log.Log(1,
                    u"Import ungültiger Artikel aus Suchliste gelöscht: "_s + records.at(i).ArtikelNummer +
                        u" idx="_s + QString::number(i),
                    1);
    }
    const int batch = batchSize();
    const qsizetype total = suchliste.size();
    if (progress) {
        // Example: 250 numbers in batches of 100 give a maximum of 3, matching the three requests.
        progress->setMaximum(int(total / batch + 1));
        progress->setPosition(0);
    }
    const QString extern_ = m_session.options().value(u"EXT_FILIALE_IMPORT_AKZEPT"_s).trimmed().toUpper();
    // Virtual branches count only when the customer has them and the option is not "OFF" (compared
    // trimmed and upper-cased). The same flag reaches both the decoder and takeStock.
    const bool virtualBranches = m_session.customerData().virtualBranches && extern_ != u"OFF";
    ArtikelInfoListeParams p;
    p.kdnr = m_session.link().login().KdNr;
    p.flags = {u"1"_s, u"0"_s, u"0"_s, u"0"_s};
    p.bestandFilter = m_session.options().value(u"BESTAND_FILTER_IMPORT"_s);
    int step = 0;
    for (qsizetype start = 0; start < total; start += batch) {
        // mid returns fewer than batch numbers for the last part.
        const QStringList part = suchliste.mid(start, batch);
        log.Log(1,
                u"Import IGetArtikelInfoListe Suchliste hat "_s + QString::number(part.size()) +
                    u" Artikel von gesamt "_s + QString::number(total) + u" Aufruf um "_s + log.stampNow(),
                1);
        TArtikelInfoListe liste;
        const LinkAnswer a = MyGetArtikelInfoListe(m_session.link(), p, part, liste);
        log.Log(1,
                QString::asprintf("Fertig um %s ErrorCode=%d EMessage=%s", qPrintable(log.stampNow()),
                                  a.result, qPrintable(a.errorText)),
                1);
        if (progress)
            progress->setPosition(++step);
        if (!a.ok()) {
            *message = QString::asprintf("IGetArtikelInfoListe für %d Artikel: ", int(part.size())) +
                       (a.errorText.isEmpty() ? a.message : a.errorText);
            log.Log(1, *message, 1);
            // Stock taken from earlier batches stays in records.
            return a.result == 0 ? 1 : a.result;
        }
        StringGrid grid;
        QList<TArtikelInfos> gesamt;
        TArtikelInfoListe decoded;
        // Only the decoded list is used further; the grid and overall infos are local and dropped
        // after each batch.
        const ArtikelInfoInit::Result r = ArtikelInfoInit::init(
            a.lines, true, decoded, grid, gesamt, ArtikelInfoInit::Context::of(m_session, virtualBranches),
            &log, u"Import"_s, false, false);
        log.Log(1, u"ArtikelInfoForm.Init Artikel gefunden: "_s + QString::number(r.articles), 1);
        takeStock(decoded, start, records, virtualBranches);
        // Cancelling is checked only after a batch's stock has been written, so that batch's
        // results are kept.
        if (progress && progress->cancelled())
            return -1;
    }
    return 0;
}

// Artikelbestand is one flat list: the stock of article a in branch j sits at a * branches + j.
// Example: with 3 branches, article 2 uses entries 6, 7 and 8.
void ImportIdentification::takeStock(const TArtikelInfoListe& liste, qsizetype start,
                                     QList<TArtikelRecord>& records, bool virtualBranches) const {
    const qsizetype branches = liste.Filialen.size();
    const QString customerBranch = m_session.customerData().customer.FILIALE.trimmed();
    const int tenant = m_session.tenant();
    const auto stockOf = [&](qsizetype article, bool full) {
        TBestandsInfo info;
        qint64 sum = 0;
        // Stays "-1" unless one branch entry has the customer's branch as both its code and its
        // central code.
        info.ZentraleIndex = u"-1"_s;
        for (qsizetype j = 0; j < branches; ++j) {
            const qsizetype i = article * branches + j;
            // A short stock list ends the article's branches early, and NumFiliale then counts
            // only those read.
            if (i >= liste.Artikelbestand.size())
                break;
            const TArtikelBestand& b = liste.Artikelbestand.at(i);
            const TFilialeKurz& branch = liste.Filialen.at(j);
            TBestandsInfoFiliale f;
            f.Code = b.FilCode.trimmed();
            f.Verfuegbar = b.Verfuegbar.trimmed();
            f.Zentrale = b.Zentrale.trimmed();
            if (full) {
                f.Bezeichnung = branch.BEZEICHNUNG;
                f.Kurzname = branch.KURZNAME;
                f.EilZustellung = branch.EILZUSTELLUNG;
                f.Auftrag = branch.FILI_ID;
                f.BestelltFiliale = branch.DUMMYF0;
                f.Bestellt = branch.DUMMYF1;
                f.Tour = branch.DUMMYF2;
                f.Eingang = branch.DUMMYF3;
                f.Bestand = branch.DUMMYF4;
                f.NachtExpress = branch.NACHTEXPRESS.trimmed() == u"1" ? u"1"_s : u"0"_s;
                f.PaketDienst = branch.PAKETDIENST.trimmed() == u"1" ? u"1"_s : u"0"_s;
                // Without virtual branches, a branch whose FILI_ID is "2" offers nothing and adds
                // nothing to the sum.
                if (branch.FILI_ID.trimmed() == u"2" && !virtualBranches)
                    f.Verfuegbar = u"0"_s;
            }
            if (f.Code == customerBranch && f.Zentrale == customerBranch)
                info.ZentraleIndex = QString::number(j);
            // By a prefix, a branch that is no central one counts nothing in tenant 6.
            if (full || tenant != 6 || f.Zentrale == u"1")
                sum += f.Verfuegbar.toLongLong();
            info.FilialBestand.append(f);
        }
        info.NumFiliale = QString::number(info.FilialBestand.size());
        info.GesamtVerfuegbar = QString::number(sum);
        return info;
    };
    // Scans records from start on. An exact short-number match takes over the server's number,
    // ids, TE data and full branch stock and marks the record found.
    for (qsizetype r = start; r < records.size(); ++r) {
        TArtikelRecord& rec = records[r];
        const QString kurz = kurzform(rec.ArtikelNummer);
        if (kurz.isEmpty())
            continue;
        bool taken = false;
        for (qsizetype a = 0; a < liste.ArtikelInfo.size(); ++a) {
            const TArtikelInfoExtended& x = liste.ArtikelInfo.at(a);
            if (x.ARTIKELNR_KURZ.trimmed() != kurz)
                continue;
            rec.ArtikelNummer = x.NUMMER.trimmed();
            rec.ART_ID_Nummer = x.ARTI_ID.trimmed();
            rec.BUCH_Gruppe = x.BUCH_GR.trimmed();
            rec.FIXE_TE = x.TE.trimmed();
            rec.TE_IST_FIX = x.TE_FIX.trimmed();
            rec.Gesperrt = x.GESPERRT.trimmed();
            rec.TAUSCHWERT = x.TAUSCHWERT.trimmed();
            rec.ArtBestand = stockOf(a, true);
            rec.gefunden = true;
            taken = true;
            break;
        }
        // A record found earlier keeps its data when this answer has no exact match for it.
        if (taken || rec.gefunden)
            continue;
        // Not identified: the first article whose short number begins with the record's.
        for (qsizetype a = 0; a < liste.ArtikelInfo.size(); ++a) {
            if (!liste.ArtikelInfo.at(a).ARTIKELNR_KURZ.trimmed().startsWith(kurz))
                continue;
            // The prefix match gives only availability per branch without branch details, and the
            // record stays not found.
            rec.ArtBestand = stockOf(a, false);
            break;
        }
    }
}
