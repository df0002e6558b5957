/*
 * Builds the info page for one decoded article out of a TArtikelInfoListe. fill first empties the
 * page, then takes the article's number, booking group and blocked flag, its net price, the panel
 * rows, the per-branch stock grid and the net-article grid. The list's sections are flat arrays
 * indexed by article: three price blocks per article, one stock record per branch per article, and
 * net articles as 9-line records reached through each article's own start index and count.
 * supplierText, branchName and netRecords are the static helpers fill relies on, and each can also
 * be called alone.
 */
#include "articles/artikelinfoseite.h"

#include "articles/artikelinfoinit.h"

#include "articles/netztyp.h"
#include "articles/stockinfo.h"
#include "model/conversions.h"
#include "services/deliveryaddresses.h"
#include "services/priceservice.h"

using namespace Qt::StringLiterals;

namespace {

// The information panel reads the article record of the quick search.
TArtikelInfo panelRecord(const TArtikelInfoExtended& x) {
    TArtikelInfo a;
    a.NUMMER = x.NUMMER;
    a.TECDOCNR = x.TECDOCNR;
    a.EINSPEISERCODE = x.EINSPEISERCODE;
    a.BEZEICHNUNG = x.BEZEICHNUNG;
    a.BEZEICHNUNG2 = x.BEZEICHNUNG2;
    a.KURZBEZEICHNUNG = x.KURZBEZEICHNUNG;
    a.BUCH_GR = x.BUCH_GR;
    a.EINHEIT = x.EINHEIT;
    a.PE = x.PE;
    a.KARTONSTUECK = x.KARTONSTUECK;
    a.PALETTENSTUECK = x.PALETTENSTUECK;
    a.TE = x.TE;
    a.ALTTEILSTEUER = x.ALTTEILSTEUER;
    a.TAUSCHWERT = x.TAUSCHWERT;
    a.VK_PREIS = x.VK_PREIS;
    a.GESPERRT = x.GESPERRT;
    a.SERIALID = x.SERIALID;
    return a;
}

} // namespace

// The headers are set once here; clear and fill only replace the data rows, so the headers survive
// every clear.
ArtikelInfoSeite::ArtikelInfoSeite() {
    m_filialbestand.setHeaders(u"Filiale;verfügbar;Nachtexpress"_s.split(u';'));
    m_netzartikel.setHeaders(u"Netzartikel;Hinweis;Typ;ARTN_ID;D0;D1;D2;D3;D4"_s.split(u';'));
}

void ArtikelInfoSeite::clear() {
    m_nummer.clear();
    m_buchgruppe.clear();
    m_gesperrt = false;
    m_rows.clear();
    m_filialbestand.setDataRows({});
    m_netzartikel.setDataRows({});
}

// A name equal to the bracketed code counts as no name, so the code never shows twice: code "AB"
// listed as "Muster" gives "Muster [AB]", and an unlisted code gives "[AB]".
QString ArtikelInfoSeite::supplierText(const SupplierNames& suppliers, const QString& code) {
    const QString c = code.trimmed();
    if (c.isEmpty())
        return {};
    const QString bracketed = u'[' + c + u']';
    QString name = suppliers.name(c);
    if (name == bracketed)
        name.clear();
    return name.isEmpty() ? bracketed : name + u" "_s + bracketed;
}

QString ArtikelInfoSeite::branchName(const TFilialeKurz& branch, const StockSettings& settings) {
    const QString code = branch.CODE.trimmed();
    // Wholesaler-kind branches are named by StockRules. All other branches take the description
    // from the customer's branch list with a matching code, and fall back to the bare code.
    if (branch.FILI_ID.trimmed() == StockRules::kindBranch) {
        // Names the decoder formatted already stay as they are.
        if (Convert::toIntDef(branch.DUMMYF0, 0) > 1 && !branch.BEZEICHNUNG.trimmed().isEmpty())
            return branch.BEZEICHNUNG.trimmed();
        TBestandsInfoFiliale b;
        b.Code = branch.CODE;
        b.Kurzname = branch.KURZNAME;
        b.Bezeichnung = branch.BEZEICHNUNG;
        b.Auftrag = StockRules::kindBranch.toString();
        return StockRules::displayName(b, settings);
    }
    for (const TFilialeKurz2& f : settings.branches) {
        if (f.CODE.trimmed() == code && !f.BEZEICHNUNG.trimmed().isEmpty())
            return f.BEZEICHNUNG.trimmed();
    }
    return code;
}

QList<QStringList> ArtikelInfoSeite::netRecords(const TArtikelInfoListe& liste,
                                                const TArtikelInfoExtended& article) {
    QList<QStringList> out;
    const qsizetype first = Convert::toInt64Def(article.NetzartikelIndex, -1);
    const qsizetype count = Convert::toInt64Def(article.NumNetzartikel, 0);
    if (first < 0 || count <= 0)
        return out;
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype at = first + k * ArtikelInfoInit::netLines;
        if (at + ArtikelInfoInit::netLines > liste.Netzartikel.size())
            break;
        out.append(liste.Netzartikel.mid(at, ArtikelInfoInit::netLines));
    }
    return out;
}

void ArtikelInfoSeite::fill(const TArtikelInfoListe& liste, int article, const Inputs& in) {
    // Clearing first means an article number out of range leaves an empty page, and empty() then
    // reports true.
    clear();
    if (article < 0 || article >= liste.ArtikelInfo.size())
        return;
    const TArtikelInfoExtended& x = liste.ArtikelInfo.at(article);
    m_nummer = x.NUMMER.trimmed();
    m_buchgruppe = x.BUCH_GR.trimmed();
    // Any value other than blank or "0" counts as blocked.
    m_gesperrt = !x.GESPERRT.trimmed().isEmpty() && x.GESPERRT.trimmed() != u"0";

    // The net price of the wanted quantity: the first of the article's three prices.
    QString netPrice;
    const qsizetype articles = liste.ArtikelInfo.size();
    // The price is read only when the booking group is not "0" and the section holds exactly three
    // blocks per article, so the index cannot go past its end. Article 2 reads ArtikelPreise[6].
    // Without a PriceService the raw text is shown, still followed by the euro sign.
    if (m_buchgruppe != u"0" && liste.ArtikelPreise.size() == articles * ArtikelInfoInit::priceBlocks) {
        const QString raw = liste.ArtikelPreise.at(article * ArtikelInfoInit::priceBlocks).NETTOPREIS;
        netPrice = (in.prices ? in.prices->formatPrice(raw, x.VK_PREIS, x.BUCH_GR) : raw) + u" €"_s;
    }
    m_rows = ArticleInfoPanel::rows(panelRecord(x), QString(), netPrice, in.showPreis);
    // The panel's supplier row is replaced by the "name [code]" form.
    for (ArticleInfoRow& r : m_rows) {
        if (r.caption == u"Einspeiser")
            r.value = supplierText(in.suppliers, x.EINSPEISERCODE);
    }

    m_nexColumnHidden = in.stock.tenant == 1;
    const qsizetype branches = liste.Filialen.size();
    // Needs at least (article + 1) × branches records. Article 1 with 5 branches reads records 5
    // to 9.
    if (in.withStock && branches > 0 && liste.Artikelbestand.size() >= (article + 1) * branches) {
        QList<QStringList> rows;
        qint64 sum = 0;
        for (qsizetype j = 0; j < branches; ++j) {
            const TArtikelBestand& b = liste.Artikelbestand.at(article * branches + j);
            const qint64 verfuegbar = Convert::toInt64Def(b.Verfuegbar, 0);
            // Branches with nothing available get no row, so the "Gesamt" row sums only the rows
            // shown.
            if (verfuegbar <= 0)
                continue;
            // The branch of the record's code, else the one at the same place.
            const TFilialeKurz* branch = &liste.Filialen.at(j);
            for (const TFilialeKurz& f : liste.Filialen) {
                if (f.CODE.trimmed() == b.FilCode.trimmed() ||
                    f.CODE.trimmed() == u"[4]"_s + b.FilCode.trimmed()) {
                    branch = &f;
                    break;
                }
            }
            // The order deadline is looked up only for branches with night express or parcel
            // service, and only when an address service was given.
            const bool offers =
                branch->NACHTEXPRESS.trimmed() == u"1" || branch->PAKETDIENST.trimmed() == u"1";
            const QString bestellzeit =
                offers && in.addresses ? in.addresses->nexBestellzeit(b.FilCode.trimmed()) : QString();
            rows.append({branchName(*branch, in.stock), QString::number(verfuegbar),
                         StockInfo::nexDeadlineText(offers, bestellzeit)});
            sum += verfuegbar;
        }
        rows.append({u"Gesamt"_s, QString::number(sum), QString()});
        m_filialbestand.setDataRows(rows);
    }

    QList<QStringList> net = netRecords(liste, x);
    // The third column's type text is replaced by the type's display name.
    for (QStringList& r : net)
        r[2] = Netztyp::name(Netztyp::fromText(r.at(2)));
    m_netzartikel.setDataRows(net);
}
