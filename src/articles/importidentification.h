#pragma once

#include "services/importarticles.h"

class Session;

// An order file's line identified against the catalogue, the first of these
// that succeeds: the article number in the quick search, the catalogue
// number with its supplier (article request, then the quick search), the
// article number or the catalogue number as the only net article, the EAN.
// A number of the "DLP" range is never an import article.
class ImportIdentification final : public ImportArticles {
public:
    explicit ImportIdentification(Session& session);

    Identified IdentifiziereArtikel(const QString& artikelNr, const QString& katalogNr,
                                    const QString& einspeiserCode, const QString& einspeiserKurz,
                                    const QString& ean) override;
    int getAlleArtikelInfo(QStringList suchliste, QList<TArtikelRecord>& records, ImportProgress* progress,
                           QString* message) override;
    // IMPORT_MAX_ARTIKEL_ABRUFEN: 100 unless a number of at least 1.
    int batchSize() const;

    // The short form of an article number: upper case, only 0-9 and A-Z.
    static QString kurzform(const QString& nummer);
    // The supplier code of a short name: the "Kurz" column, else "Mini".
    QString supplierCode(const QString& kurzname) const;

private:
    bool byArticleNumber(const QString& artikelNr, Identified* out);
    bool byCatalogueNumber(const QString& katalogNr, const QString& code, Identified* out);
    bool byNetArticle(const QString& key, Identified* out);
    bool byEan(const QString& ean, Identified* out);
    void takeStock(const TArtikelInfoListe& liste, qsizetype start, QList<TArtikelRecord>& records,
                   bool virtualBranches) const;

    Session& m_session;
};
