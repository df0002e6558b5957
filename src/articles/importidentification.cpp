#include "articles/importidentification.h"

#include "grid/stringgrid.h"
#include "link/requests/articlerequests.h"

using namespace Qt::StringLiterals;

namespace {

QString withoutBlanks(const QString& text) {
    QString t = text;
    t.remove(u' ');
    return t;
}

// "0042" reads as 42; a code that is no number stays as it is.
QString plainCode(const QString& code) {
    bool ok = false;
    const qlonglong n = code.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : code.trimmed();
}

bool partners(const QString& a, const QString& b) {
    return (a == u"1501" && b == u"1889") || (a == u"1889" && b == u"1501");
}

} // namespace

ImportIdentification::ImportIdentification(ServerLink& link, const StringGrid& suppliers)
    : m_link(link)
    , m_suppliers(suppliers) {}

QString ImportIdentification::kurzform(const QString& nummer) {
    QString out;
    for (const QChar c : nummer.toUpper())
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            out += c;
    return out;
}

QString ImportIdentification::supplierCode(const QString& kurzname) const {
    const QString name = kurzname.trimmed().toUpper();
    if (name.isEmpty())
        return {};
    const int code = m_suppliers.column(u"Code"_s);
    if (code < 0)
        return {};
    for (const QString& header : {u"Kurz"_s, u"Mini"_s}) {
        const int column = m_suppliers.column(header);
        if (column < 0)
            continue;
        for (int row = 1; row < m_suppliers.rowCount(); ++row)
            if (m_suppliers.cell(column, row).trimmed().toUpper() == name)
                return m_suppliers.cell(code, row).trimmed();
    }
    return {};
}

bool ImportIdentification::byArticleNumber(const QString& artikelNr, Identified* out) {
    TArtikelShortInfoArray hits;
    if (!MySucheArtikelKurz(m_link, artikelNr, hits).ok())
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
    return count == 1 && take(*counted);
}

bool ImportIdentification::byCatalogueNumber(const QString& katalogNr, const QString& code, Identified* out) {
    TArtikelArray articles;
    if (!code.isEmpty() && MyGetArtikel(m_link, u"1"_s, katalogNr, code, QString(), articles).ok() &&
        articles.size() == 1) {
        const TArtikelInfo& a = articles.first();
        out->nummer = a.NUMMER;
        out->buchGruppe = a.GESPERRT.trimmed() != u"0" ? u"0"_s : a.BUCH_GR;
        out->artiId = a.ARTI_ID;
        out->te = a.TE.trimmed();
        return true;
    }
    TArtikelShortInfoArray hits;
    if (!MySucheArtikelKurz(m_link, katalogNr, hits).ok())
        return false;
    for (const TArtikelShortInfo& h : std::as_const(hits)) {
        const QString supplier = plainCode(h.EINSPEISERCODE);
        const bool supplierFits = supplier == code || hits.size() == 1 || partners(supplier, code);
        const QString bare = withoutBlanks(h.NUMMER);
        const qsizetype hash = bare.indexOf(u'#');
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

bool ImportIdentification::byNetArticle(const QString& key, Identified* out) {
    TArtikelnetzArray nets;
    if (!MySucheNetzArtikelKurz2(m_link, key, u"2"_s, nets).ok() || nets.size() != 1)
        return false;
    out->nummer = nets.first().NETZARTIKELNR;
    out->artiId = nets.first().ARTN_ID;
    return true;
}

bool ImportIdentification::byEan(const QString& ean, Identified* out) {
    TArtikelLongInfoArray found;
    if (!MySucheEAN_ArtikelAlle(m_link, ean, found).ok() || found.size() != 1)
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
    const QString number = artikelNr.trimmed();
    const QString catalogue = katalogNr.trimmed().toUpper();
    QString code = plainCode(einspeiserCode);
    if (code.isEmpty())
        code = supplierCode(einspeiserKurz);
    bool found = (!number.isEmpty() && byArticleNumber(number, &r)) ||
                 (!catalogue.isEmpty() && byCatalogueNumber(catalogue, code, &r)) ||
                 (!number.isEmpty() && byNetArticle(number, &r)) ||
                 (!catalogue.isEmpty() && byNetArticle(catalogue, &r)) ||
                 (!ean.trimmed().isEmpty() && byEan(ean.trimmed(), &r));
    // The DLP range is no import article.
    if (found && r.nummer.startsWith(u"DLP"_s)) {
        found = false;
        r.buchGruppe = u"0"_s;
    }
    r.identified = found;
    if (r.buchGruppe.trimmed().isEmpty())
        r.buchGruppe = u"0"_s;
    return r;
}
