#pragma once

#include <QString>

// What the imports need of the article searches: an order file's line
// identified against the wholesaler's catalogue.
class ImportArticles {
public:
    virtual ~ImportArticles() = default;

    struct Identified {
        bool identified = false;
        QString nummer;
        QString buchGruppe = QStringLiteral("0"); // "0": the article cannot be ordered
        QString artiId;
        QString te;
    };
    // IdentifiziereArtikel: by article number, by catalogue number with its
    // supplier (code, else short name), by net article, by EAN.
    virtual Identified IdentifiziereArtikel(const QString& artikelNr, const QString& katalogNr,
                                            const QString& einspeiserCode, const QString& einspeiserKurz,
                                            const QString& ean) = 0;
};
