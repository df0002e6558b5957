#pragma once

#include "model/compositerecords.h"

#include <QList>
#include <QString>
#include <QStringList>

// One read line of an import as the stock lookup sees it (TArtikelRecord).
struct TArtikelRecord {
    QString ArtikelNummer;
    QString ART_ID_Nummer;
    QString BUCH_Gruppe;
    QString FIXE_TE;
    QString TE_IST_FIX;
    QString Gesperrt;
    QString TAUSCHWERT;
    int VKKL_index = 0;
    bool gefunden = false;
    TBestandsInfo ArtBestand;
};

// The progress bar of an import run and its cancel (a right click on it).
class ImportProgress {
public:
    virtual ~ImportProgress() = default;
    virtual void setMaximum(int maximum) = 0;
    virtual void setPosition(int position) = 0;
    // Lets the message queue run; true when the user cancelled.
    virtual bool cancelled() = 0;
};

// What the imports need of the article searches: an order file's line
// identified against the wholesaler's catalogue, and the stock of all
// identified articles.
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

    // getAlleArtikelInfo: the stock of every identified record, each article
    // asked once, in batches of IMPORT_MAX_ARTIKEL_ABRUFEN. 0, a failed
    // batch's code with *message, or -1 when cancelled after a batch.
    virtual int getAlleArtikelInfo(QStringList suchliste, QList<TArtikelRecord>& records,
                                   ImportProgress* progress, QString* message) = 0;
};
