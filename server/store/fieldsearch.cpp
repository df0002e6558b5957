#include "store/fieldsearch.h"

#include "model/conversions.h"
#include "store/articlesearch.h"
#include "store/statements.h"

#include <algorithm>
#include <climits>

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSqlQuery>

namespace {

// Rows the trigram index may name before a part counts as common: each is
// read and tested, which is cheap next to a walk only up to this many.
constexpr int candidatesPerHit = 10;

const QString escape = QStringLiteral(" ESCAPE '\\'");

QString jsonList(const QList<qint64>& ids) {
    QJsonArray list;
    for (qint64 id : ids)
        list.append(id);
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

QString jsonList(const QStringList& texts) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
}

// "c1 LIKE ? ESCAPE '\' OR c2 LIKE ? ..."
QString likeAny(const QStringList& columns) {
    QStringList terms;
    for (const QString& c : columns)
        terms.append(c + QStringLiteral(" LIKE ?") + escape);
    return terms.join(QStringLiteral(" OR "));
}

} // namespace

FieldSearch::Pattern FieldSearch::pattern(const QString& text) {
    Pattern p;
    // Runs of "*" say no more than one.
    static const QRegularExpression stars(QStringLiteral("\\*+"));
    p.text = text.trimmed().toUpper().replace(stars, QStringLiteral("*"));
    const QStringList parts = p.text.split(QLatin1Char('*'));
    QStringList exact;
    for (const QString& part : parts) {
        if (part.size() > p.longest.size())
            p.longest = part;
        exact.append(QRegularExpression::escape(part));
    }
    p.prefix = parts.first();
    p.exact = QRegularExpression(QRegularExpression::anchoredPattern(exact.join(QStringLiteral(".*"))),
                                 QRegularExpression::CaseInsensitiveOption |
                                     QRegularExpression::DotMatchesEverythingOption);
    // SQLite's LIKE folds the case of ASCII letters only: any other letter
    // may stand for one character, and the exact test decides.
    for (char32_t c : p.text.toUcs4()) {
        if (c == U'*') {
            p.like += QLatin1Char('%');
        } else if (c == U'%' || c == U'_' || c == U'\\') {
            p.like += QLatin1Char('\\') + QChar(c);
        } else if (c > 0x7F) {
            p.like += QLatin1Char('_');
            p.ascii = false;
        } else {
            p.like += QChar(c);
        }
    }
    return p;
}

TArtikelListeArray FieldSearch::find(const QString& text, int fields, bool withBlocked, int limit) {
    const Pattern p = pattern(text);
    // A text of nothing but "*" would list the whole catalogue.
    if (p.longest.isEmpty() || limit <= 0)
        return {};
    TArtikelListeArray out;
    // Blocked hits are left out after each field gave its first rows: when
    // that leaves the list short, the fields are asked for more.
    for (int want = limit, round = 0; round < 4; want *= 2, ++round) {
        const QList<Hit> found = hits(p, fields, want);
        const QList<TArtikelListe> rows = read(found);
        out.clear();
        int blocked = 0;
        for (const TArtikelListe& a : rows) {
            if (!withBlocked && Convert::isFlagSet(a.GESPERRT)) {
                ++blocked;
                continue;
            }
            if (out.size() < limit)
                out.append(a);
        }
        // Enough, nothing left out, or no field had more.
        if (out.size() >= limit || blocked == 0 || found.size() < want)
            break;
    }
    return out;
}

QList<FieldSearch::Hit> FieldSearch::hits(const Pattern& p, int fields, int limit) {
    QList<Hit> hits;
    QStringList numberColumns, descriptionColumns, plainColumns;
    if (fields & Nummer)
        numberColumns << QStringLiteral("NUMMER");
    if (fields & NummerKurz)
        numberColumns << QStringLiteral("ARTIKELNR_KURZ");
    if (fields & TecDoc)
        numberColumns << QStringLiteral("TECDOCNR");
    if (fields & Bezeichnung)
        descriptionColumns << QStringLiteral("BEZEICHNUNG");
    if (fields & Bezeichnung2)
        descriptionColumns << QStringLiteral("BEZEICHNUNG2");
    if (fields & LiefArtikel)
        plainColumns << QStringLiteral("LIEF_ARTIKELNR");
    if (fields & KurzBezeichnung)
        plainColumns << QStringLiteral("KURZBEZEICHNUNG");
    if (!numberColumns.isEmpty())
        numbers(p, numberColumns, limit, &hits);
    // A description that its index does not serve goes into the one pass
    // over the table with the fields that have no index.
    if (!descriptionColumns.isEmpty() && !descriptions(p, descriptionColumns, limit, &hits))
        plainColumns += descriptionColumns;
    if (!plainColumns.isEmpty())
        scan(p, plainColumns, limit, &hits);
    if (fields & Network)
        network(p, limit, &hits);
    std::sort(hits.begin(), hits.end());
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    return hits;
}

QList<TArtikelListe> FieldSearch::read(const QList<Hit>& hits) {
    if (hits.isEmpty())
        return {};
    QList<qint64> ids;
    ids.reserve(hits.size());
    for (const Hit& h : hits)
        ids.append(h.second);
    QSqlQuery& q = Statements::prepared(
        m_db, QStringLiteral("SELECT ROW_ID, NUMMER, ARTI_ID, BEZEICHNUNG, BEZEICHNUNG2, EINSPEISERCODE, "
                             "BUCH_GR, GESPERRT, ARTIKELNR_KURZ FROM ARTIKEL WHERE ROW_ID IN (SELECT value "
                             "FROM json_each(?))"));
    q.addBindValue(jsonList(ids));
    QHash<qint64, TArtikelListe> rows;
    if (q.exec()) {
        while (q.next()) {
            TArtikelListe a;
            a.ARTIKELNR = q.value(1).toString();
            a.ARTI_ID = q.value(2).toString();
            a.BEZEICHNUNG = q.value(3).toString();
            a.BEZEICHNUNG2 = q.value(4).toString();
            a.EINSPEISERCODE = q.value(5).toString();
            a.BUCHGR = q.value(6).toString();
            a.GESPERRT = q.value(7).toString();
            a.ARTIKELNR_KURZ = q.value(8).toString();
            rows.insert(q.value(0).toLongLong(), a);
        }
    }
    q.finish();
    QList<TArtikelListe> out;
    for (qint64 id : ids) {
        if (const auto row = rows.constFind(id); row != rows.constEnd())
            out.append(*row);
    }
    return out;
}

void FieldSearch::numbers(const Pattern& p, const QStringList& columns, int limit, QList<Hit>* hits) {
    if (!p.prefix.isEmpty()) {
        QList<Hit> found;
        bool rare = true;
        for (const QString& column : columns)
            rare = rare && byPrefix(p, column, limit, &found);
        if (rare) {
            hits->append(found);
            return;
        }
    }
    // The search index holds all three number columns in number order.
    walk(p, columns, QStringLiteral("ARTIKEL_SUCHE"), limit, hits);
}

bool FieldSearch::byPrefix(const Pattern& p, const QString& column, int limit, QList<Hit>* hits) {
    const QString end = ArticleSearch::prefixEnd(p.prefix);
    if (end.isEmpty())
        return false;
    QSqlQuery& q = Statements::prepared(
        m_db, QStringLiteral("SELECT ROW_ID, NUMMER, %1 FROM ARTIKEL WHERE %1 COLLATE NOCASE >= ? AND %1 "
                             "COLLATE NOCASE < ? AND %1 LIKE ?%2 LIMIT ?")
                  .arg(column, escape));
    q.addBindValue(p.prefix);
    q.addBindValue(end);
    q.addBindValue(p.like);
    q.addBindValue(limit + 1);
    if (!q.exec())
        return false;
    return collect(q, p, 1, INT_MAX, hits) <= limit;
}

bool FieldSearch::descriptions(const Pattern& p, const QStringList& columns, int limit, QList<Hit>* hits) {
    // The search text holds both descriptions: every row whose description
    // holds the longest part is among its hits.
    if (p.longest.size() < Trigrams::length)
        return false;
    const int bound = limit * candidatesPerHit;
    QSqlQuery& fts = Statements::prepared(
        m_db, QStringLiteral("SELECT rowid FROM ARTIKEL_TEXT WHERE ARTIKEL_TEXT MATCH ? LIMIT ?"));
    fts.addBindValue(Trigrams::phrase(p.longest));
    fts.addBindValue(bound + 1);
    QList<qint64> ids;
    const bool ok = fts.exec();
    while (ok && fts.next())
        ids.append(fts.value(0).toLongLong());
    fts.finish();
    if (!ok || ids.size() > bound)
        return false;
    if (ids.isEmpty())
        return true;
    QSqlQuery& q = Statements::prepared(
        m_db, QStringLiteral("SELECT ROW_ID, NUMMER, ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM ARTIKEL WHERE ROW_ID IN (SELECT value FROM json_each(?))"));
    q.addBindValue(jsonList(ids));
    if (q.exec())
        collect(q, p, columns.size(), INT_MAX, hits);
    return true;
}

void FieldSearch::walk(const Pattern& p, const QStringList& columns, const QString& index, int limit,
                       QList<Hit>* hits) {
    QSqlQuery& q = Statements::prepared(
        m_db, QStringLiteral("SELECT ROW_ID, NUMMER, ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM ARTIKEL INDEXED BY ") + index + QStringLiteral(" WHERE ") +
                  likeAny(columns) + QStringLiteral(" ORDER BY NUMMER"));
    for (qsizetype k = 0; k < columns.size(); ++k)
        q.addBindValue(p.like);
    if (q.exec())
        collect(q, p, columns.size(), limit, hits);
}

void FieldSearch::scan(const Pattern& p, const QStringList& columns, int limit, QList<Hit>* hits) {
    if (!p.ascii) {
        // LIKE lets more rows pass than match: only a walk knows when it has enough.
        walk(p, columns, QStringLiteral("ARTIKEL_NUMMER"), limit, hits);
        return;
    }
    // LIKE matches exactly: one pass over the table keeps the first rows in number order.
    QSqlQuery& q = Statements::prepared(
        m_db, QStringLiteral("SELECT ROW_ID, NUMMER, ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM ARTIKEL NOT INDEXED WHERE ") + likeAny(columns) +
                  QStringLiteral(" ORDER BY NUMMER LIMIT ?"));
    for (qsizetype k = 0; k < columns.size(); ++k)
        q.addBindValue(p.like);
    q.addBindValue(limit);
    if (q.exec())
        collect(q, p, columns.size(), limit, hits);
}

void FieldSearch::network(const Pattern& p, int limit, QList<Hit>* hits) {
    // Each entry is filed under its article (ARTIKELNR) and names a related
    // number (NETZARTIKELNR): the article is a hit when that number matches.
    // With an exact LIKE one pass keeps the first articles; else every entry
    // that passes is tested.
    QSqlQuery& q = Statements::prepared(
        m_db, p.ascii ? QStringLiteral("SELECT ARTIKELNR, min(NETZARTIKELNR) FROM ARTIKELNETZ NOT INDEXED "
                                       "WHERE NETZARTIKELNR LIKE ?") +
                            escape + QStringLiteral(" GROUP BY ARTIKELNR ORDER BY ARTIKELNR LIMIT ?")
                      : QStringLiteral("SELECT ARTIKELNR, NETZARTIKELNR FROM ARTIKELNETZ INDEXED BY "
                                       "ARTIKELNETZ_NR WHERE NETZARTIKELNR LIKE ?") +
                            escape + QStringLiteral(" ORDER BY ARTIKELNR"));
    q.addBindValue(p.like);
    if (p.ascii)
        q.addBindValue(limit);
    QStringList owners;
    QSet<QString> seen;
    if (q.exec()) {
        while (owners.size() < limit && q.next()) {
            const QString owner = q.value(0).toString();
            if (!seen.contains(owner) && p.exact.match(q.value(1).toString()).hasMatch()) {
                seen.insert(owner);
                owners.append(owner);
            }
        }
    }
    q.finish();
    if (owners.isEmpty())
        return;
    QSqlQuery& rows = Statements::prepared(
        m_db, QStringLiteral("SELECT ROW_ID, NUMMER FROM ARTIKEL WHERE NUMMER IN (SELECT value FROM "
                             "json_each(?))"));
    rows.addBindValue(jsonList(owners));
    if (rows.exec()) {
        while (rows.next())
            hits->append({rows.value(1).toString().toUtf8(), rows.value(0).toLongLong()});
    }
    rows.finish();
}

int FieldSearch::collect(QSqlQuery& q, const Pattern& p, qsizetype columns, int limit, QList<Hit>* hits) {
    int read = 0;
    int matched = 0;
    while (matched < limit && q.next()) {
        ++read;
        for (qsizetype k = 0; k < columns; ++k) {
            if (p.exact.match(q.value(int(2 + k)).toString()).hasMatch()) {
                hits->append({q.value(1).toString().toUtf8(), q.value(0).toLongLong()});
                ++matched;
                break;
            }
        }
    }
    q.finish();
    return read;
}
