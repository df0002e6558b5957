#pragma once

#include "model/articlerecords.h"
#include "model/clientrecords.h"
#include "model/customerrecords.h"

#include <QString>

// Net prices as shown, graduated prices and deposits.
class PriceService {
public:
    virtual ~PriceService() = default;

    // The price factors of a login: its options, and whether the price mode
    // of the connection leaves them to the client.
    virtual void loadFactors(const TBenutzerOptions& options, bool apply) = 0;
    // A price of a draft line as shown (price factors).
    virtual QString priceText(const QString& price, const TVerkaufskladde& line) = 0;
    // A net price of the information panel or the alternatives as shown
    // (price factors by the article's retail price and booking group).
    virtual QString formatPrice(const QString& price, const QString& vkPreis, const QString& buchgruppe) = 0;
    // First character of the graduated-price answer for the "Staffelpreis"
    // cell of a line; empty leaves the cell alone.
    virtual QString staffelpreis(const TVerkaufskladde& line) = 0;
    // The same for an article just taken into a row.
    virtual QString graduatedPrices(const QString& artikelnr) = 0;
    // The hint over a "Staffelpreis" cell of the article.
    virtual QString graduatedPricesHint(const QString& artikelnr) = 0;
    // The deposit notice after an article was taken into a row.
    virtual void depositHint(const TArtikelInfo& art) = 0;
    // The exchange-value summary after an import: (article, exchange value) of its records.
    virtual void importDepositHint(const QList<std::pair<QString, QString>>& artikel, bool cancelled) {
        Q_UNUSED(artikel);
        Q_UNUSED(cancelled);
    }
};
