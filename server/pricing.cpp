/*
 * Applies the price rule to one article and turns the result into the text fields of the reply
 * records.
 */
#include "pricing.h"

#include "model/conversions.h"
#include "model/formatde.h"
#include "store/articlestore.h"

#include <cmath>

namespace {

// Rounds to cents: 3.3333 becomes 3.33.
double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

} // namespace

Pricing::Price Pricing::price(const TArtikelInfo& article, const QString& preisgruppe, int menge) const {
    // Reads the group discount and the graduated steps from the article store, then defers to the
    // static rule.
    return price(article.VK_PREIS, article.PE, m_articles.discount(article.NUMMER, preisgruppe),
                 m_articles.graduated(article.NUMMER), menge);
}

Pricing::Price Pricing::price(const QString& vkPreis, const QString& pe, double discount,
                              const QList<QPair<int, double>>& graduated, int menge) {
    Price p;
    // A list price that does not parse becomes 0. A price unit that does not parse, or is below 1,
    // becomes 1.
    p.brutto = Convert::toFloatDef(vkPreis, 0.0);
    p.pe = std::max(1, Convert::toIntDef(pe, 1));
    p.menge = menge;
    p.rabattP = discount;
    // The largest of the group discount and every step reached wins: discount 3, steps 10→5 and
    // 50→8, and quantity 20 give 5.
    for (const auto& [from, pct] : graduated) {
        if (menge >= from && pct > p.rabattP)
            p.rabattP = pct;
    }
    // 19.99 at 5 percent is 18.9905, stored as 18.99. nettobetrag and rabattbetrag then use this
    // rounded unit price: at quantity 3 they give 56.97 and 3.00.
    p.netto = round2(p.brutto * (100.0 - p.rabattP) / 100.0);
    return p;
}

QStringList Pricing::priceInfoLines(const Price& p, const TArtikelInfo& article) {
    TPreisInfo info;
    info.PE = QString::number(p.pe);
    info.Bruttopreis = FormatDE::formatFloat(p.brutto);
    info.Nettopreis = FormatDE::formatFloat(p.netto);
    info.RabattProzent = FormatDE::formatFloat(p.rabattP);
    info.NatRabMenge = QStringLiteral("0");
    info.Stueckpreis = FormatDE::formatFloat(p.netto);
    info.Nettobetrag = FormatDE::formatFloat(p.nettobetrag());
    info.Bruttobetrag = FormatDE::formatFloat(p.brutto * p.menge);
    info.Rabattbetrag = FormatDE::formatFloat(p.rabattbetrag());
    info.VkPreis = article.VK_PREIS;
    // N marks a discounted price, L a plain list price.
    info.PreisArt = p.rabattP > 0 ? QStringLiteral("N") : QStringLiteral("L");
    QStringList out;
    RecordCodec::encodeInto(out, info);
    return out;
}

TArtikelPreis Pricing::priceRecord(const Price& p, const QString& artikelnr) {
    TArtikelPreis r;
    r.ARTIKELNR = artikelnr;
    r.NETTOPREIS = FormatDE::formatFloat(p.netto);
    r.NETTOBETRAG = FormatDE::formatFloat(p.nettobetrag());
    r.BRUTTOBETRAG = FormatDE::formatFloat(p.brutto * p.menge);
    r.BRUTTOPREIS = FormatDE::formatFloat(p.brutto);
    r.RABATTBETRAG = FormatDE::formatFloat(p.rabattbetrag());
    r.RABATT_P = FormatDE::formatFloat(p.rabattP);
    r.NATURALRABATTMENGE = QStringLiteral("0");
    // Unlike priceInfoLines, the record is marked N even when there is no discount.
    r.PREISART = QStringLiteral("N");
    r.STUECKPREIS = r.NETTOPREIS;
    r.PE = QString::number(p.pe);
    r.MENGE = QString::number(p.menge);
    return r;
}
