#pragma once

#include "model/records.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QSqlDatabase>

#include <utility>

class QSqlQuery;

// The extended search: articles with a chosen field that matches the text as
// a whole, "*" standing for any run of characters (also none) and letters
// matched without regard to case. Unlike the quick search (ArticleSearch) it
// looks only in the fields it is given.
//
// How each field is found:
// - NUMMER, ARTIKELNR_KURZ, TECDOCNR: a text with a fixed start by the range
//   of that start in their case-blind indexes; a text that begins with "*",
//   or whose start is common, along the search index in number order, which
//   holds all three columns, until the limit is reached.
// - BEZEICHNUNG, BEZEICHNUNG2: the trigram index of the search text (both
//   descriptions) names the rows that hold the longest fixed part; each is
//   then tested field by field. Without a part of three characters, or when
//   the part is common, as a field without index.
// - LIEF_ARTIKELNR, KURZBEZEICHNUNG: no index; one pass over the table that
//   keeps the first rows in number order, no more than the limit.
// - The article network: the related numbers (NETZARTIKELNR) the same way.
// SQLite's LIKE folds the case of ASCII letters only. A text with other
// letters is matched more widely by LIKE and then exactly; a pass with a
// limit would then stop too early, so the rows are walked in number order
// instead until the limit is reached.
//
// The ten options of the search window name the fields: "in TecDoc"
// TECDOCNR, "in Artikelnetz" the network, "in Bezeichnung" BEZEICHNUNG, "in
// Bezeichnung2" BEZEICHNUNG2, "in DVSE" none, "in Lieferantenartikel"
// LIEF_ARTIKELNR, "in ArtikelnrKurz" ARTIKELNR_KURZ, "in KurzBezeichnung"
// KURZBEZEICHNUNG, "in Artikelnummer" NUMMER; the tenth admits blocked articles.
class FieldSearch {
public:
    enum Field {
        TecDoc = 0x001,
        Network = 0x002,
        Bezeichnung = 0x004,
        Bezeichnung2 = 0x008,
        // The DVSE catalogue numbers are not kept here: nothing is searched for them.
        Dvse = 0x010,
        LiefArtikel = 0x020,
        NummerKurz = 0x040,
        KurzBezeichnung = 0x080,
        Nummer = 0x100,
    };

    explicit FieldSearch(QSqlDatabase db)
        : m_db(db) {}

    // The first hits in number order, at most limit of them; blocked articles
    // only when asked. Filled: ARTIKELNR, ARTI_ID, BEZEICHNUNG, BEZEICHNUNG2,
    // EINSPEISERCODE, BUCHGR, GESPERRT and ARTIKELNR_KURZ. A text without a
    // character besides "*" finds nothing.
    TArtikelListeArray find(const QString& text, int fields, bool withBlocked, int limit);

private:
    // A hit: the number as SQLite orders it (UTF-8 bytes), the row id.
    using Hit = std::pair<QByteArray, qint64>;

    struct Pattern {
        QString text;             // upper case, runs of "*" made one
        QString like;             // for LIKE: wider where SQLite folds no case (non-ASCII letters)
        QString prefix;           // the fixed start, up to the first "*"
        QString longest;          // the longest part without "*"
        bool ascii = true;        // LIKE then matches exactly what the pattern does
        QRegularExpression exact; // what a field must match
    };
    static Pattern pattern(const QString& text);

    // The hits of every field, at most limit of each, in number order.
    QList<Hit> hits(const Pattern& p, int fields, int limit);
    // Their rows in the same order.
    QList<TArtikelListe> read(const QList<Hit>& hits);

    void numbers(const Pattern& p, const QStringList& columns, int limit, QList<Hit>* hits);
    // False when the start is common (more rows than limit) or the lookup failed.
    bool byPrefix(const Pattern& p, const QString& column, int limit, QList<Hit>* hits);
    // False when the trigram index cannot serve the text: too short, or common.
    bool descriptions(const Pattern& p, const QStringList& columns, int limit, QList<Hit>* hits);
    // Rows in number order along the index whose columns pass LIKE, each
    // tested exactly, until limit of them matched.
    void walk(const Pattern& p, const QStringList& columns, const QString& index, int limit,
              QList<Hit>* hits);
    // One pass over the table that keeps the first limit rows in number order.
    void scan(const Pattern& p, const QStringList& columns, int limit, QList<Hit>* hits);
    void network(const Pattern& p, int limit, QList<Hit>* hits);
    // Takes the rows of q (ROW_ID, NUMMER, then the columns) that match in a
    // column, until limit of them matched; the rows read.
    static int collect(QSqlQuery& q, const Pattern& p, qsizetype columns, int limit, QList<Hit>* hits);

    QSqlDatabase m_db;
};
