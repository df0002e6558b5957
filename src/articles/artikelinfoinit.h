#pragma once

#include "model/compositerecords.h"

#include <QList>
#include <QString>
#include <QStringList>

class Logger;
class Session;
class StringGrid;

// One summary per decoded article.
struct TArtikelInfos {
    QString Artikelnummer;
    QString Gesamtbestand;
    QString KdFilBestand;
    QString Netzartikelzahl;
    QString NettoPreis;
    QString ArtikelBuchgr;
    friend bool operator==(const TArtikelInfos&, const TArtikelInfos&) = default;
};

// The article info list answer (request 136) turned into the list record,
// the hidden article grid sgArtikel and the per-article summaries.
class ArtikelInfoInit {
public:
    // What the decoding needs from the session.
    struct Context {
        int tenant = 6;
        QString customerBranch;      // the customer's branch code (KdFilBestand)
        QString gueltigeFilialen;    // GUELTIGE_FILIALEN, "F01;F02;", empty admits every branch
        QStringList allowedBranches; // the second list of allowed branches, may be empty
        bool virtualBranches = true;

        // The session's values; virtual branches as the caller allows them.
        static Context of(const Session& session, bool virtualBranches = true);
    };
    struct Result {
        int articles = 0;
        QString message; // shown to the user when not empty
    };

    // Lengths of the records in the answer.
    static constexpr qsizetype branchLines = 12;
    static constexpr qsizetype priceLines = 13;
    static constexpr qsizetype articleLines = 27;
    static constexpr qsizetype stockLines = 4;
    static constexpr qsizetype netLines = 9;
    // Price blocks per article: the customer's, the list and the action price.
    static constexpr int priceBlocks = 3;
    static constexpr int gridColumns = 66;

    // init: decodes the answer lines of request 136. Sections that do not fit
    // the answer stop the decoding with a message; what came before stays.
    static Result init(const QStringList& lines, bool withStock, TArtikelInfoListe& out,
                       StringGrid& sgArtikel, QList<TArtikelInfos>& gesamt, const Context& context,
                       Logger* log, const QString& callInfo, bool withNet, bool withPrice);

    // The header of sgArtikel: 27 article fields, then the M, K and P price blocks.
    static QStringList gridHeaders();
};
