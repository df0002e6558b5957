/*
 * Finds article row ids for a typed text, by prefix on three number columns and by substring in
 * the article text, and reads rows for a list of ids. hits trims and folds the text and derives
 * the exclusive upper bound of the prefix range. For texts long enough for the trigram index it
 * tries candidates first, and when any part of that union reaches its bound it falls back to
 * ordered, a walk in number order. m_lastPath records which path answered.
 */
#include "store/articlesearch.h"

#include "store/statements.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// One quoted phrase for the trigram index: the text as a substring.

QString idList(const QList<qint64>& ids) {
    // Ids go to SQL as one compact JSON array for json_each: 3 and 7 become [3,7].
    QJsonArray list;
    for (qint64 id : ids)
        list.append(id);
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

QString range(const QString& column) {
    // A case-blind, half-open prefix range: with AB12 and AB13 bound, it holds AB12 and ab12x but
    // not AB13.
    return column + QStringLiteral(" COLLATE NOCASE >= ? AND ") + column +
           QStringLiteral(" COLLATE NOCASE < ?");
}

// Each part tagged, each bounded one past the limit: a full part means a common text.
const QString candidatesSql =
    QStringLiteral("SELECT 0, * FROM (SELECT rowid FROM ARTIKEL_TEXT WHERE ARTIKEL_TEXT MATCH ? LIMIT ?) "
                   "UNION ALL SELECT 1, * FROM (SELECT ROW_ID FROM ARTIKEL WHERE ") +
    range(QStringLiteral("NUMMER")) +
    QStringLiteral(" LIMIT ?) UNION ALL SELECT 2, * FROM (SELECT ROW_ID FROM ARTIKEL WHERE ") +
    range(QStringLiteral("ARTIKELNR_KURZ")) +
    QStringLiteral(" LIMIT ?) UNION ALL SELECT 3, * FROM (SELECT ROW_ID FROM ARTIKEL WHERE ") +
    range(QStringLiteral("TECDOCNR")) + QStringLiteral(" LIMIT ?)");

// The walk in number order along an index that holds every column it tests.
// upper() folds ASCII letters only, as the case-blind indexes do.
const QString orderedSql = QStringLiteral("SELECT ROW_ID FROM ARTIKEL INDEXED BY ARTIKEL_SUCHE WHERE (") +
                           range(QStringLiteral("NUMMER")) + QStringLiteral(") OR (") +
                           range(QStringLiteral("ARTIKELNR_KURZ")) + QStringLiteral(") OR (") +
                           range(QStringLiteral("TECDOCNR")) +
                           QStringLiteral(") OR instr(upper(SUCHTEXT), ?) > 0 ORDER BY NUMMER LIMIT ?");

} // namespace

// Code points, ASCII letters folded to upper case.
QString ArticleSearch::prefixEnd(const QString& text) {
    QList<uint> points = text.toUcs4();
    // A text whose last code point is already at the top of Unicode has no bound, and hits treats
    // that as no result.
    if (points.isEmpty() || points.last() >= 0x10FFFF)
        return QString();
    uint& last = points.last();
    // Raising the last code point gives the smallest text above every text with this prefix: AB12
    // gives AB13. The step skips the surrogate block.
    last = last + 1 == 0xD800 ? 0xE000 : last + 1;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

QList<qint64> ArticleSearch::hits(const QString& text, int limit) {
    // The search text is trimmed and upper-cased once. An empty text or a limit of zero or less
    // finds nothing.
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty() || limit <= 0)
        return {};
    const QString end = prefixEnd(t);
    if (end.isEmpty())
        return {};
    // Texts shorter than Trigrams::length go straight to the ordered walk.
    if (t.size() >= Trigrams::length) {
        QList<qint64> ids;
        // ids is local, so the rows gathered by a candidates call that gives up are thrown away.
        if (candidates(t, end, limit, &ids)) {
            m_lastPath = QStringLiteral("indexed");
            return ids;
        }
    }
    m_lastPath = QStringLiteral("ordered");
    return ordered(t, end, limit);
}

bool ArticleSearch::candidates(const QString& text, const QString& end, int limit, QList<qint64>* ids) {
    QSqlQuery& q = Statements::prepared(m_db, candidatesSql);
    // Binds in the order of the SQL: the match phrase and its bound, then text, end and bound for
    // each of the three number columns. Each part reads one row past the limit, so reaching
    // limit+1 in a part proves the text is too common for this path.
    q.addBindValue(Trigrams::phrase(text));
    q.addBindValue(limit + 1);
    for (int part = 0; part < 3; ++part) {
        q.addBindValue(text);
        q.addBindValue(end);
        q.addBindValue(limit + 1);
    }
    if (!q.exec())
        return false;
    int counts[4] = {0, 0, 0, 0};
    while (q.next()) {
        const int part = q.value(0).toInt();
        // Example with limit 20: the 21st row of any part finishes the query and returns false.
        // Ids found in different parts may repeat, since one article can match several parts.
        if (++counts[part] > limit) {
            q.finish();
            return false;
        }
        ids->append(q.value(1).toLongLong());
    }
    return true;
}

QList<qint64> ArticleSearch::ordered(const QString& text, const QString& end, int limit) {
    QSqlQuery& q = Statements::prepared(m_db, orderedSql);
    for (int part = 0; part < 3; ++part) {
        q.addBindValue(text);
        q.addBindValue(end);
    }
    // The text is bound a fourth time for the substring test on SUCHTEXT, then the limit itself;
    // the walk already comes in number order.
    q.addBindValue(text);
    q.addBindValue(limit);
    QList<qint64> ids;
    // A failed query gives an empty list.
    if (!q.exec())
        return ids;
    while (q.next())
        ids.append(q.value(0).toLongLong());
    return ids;
}

QString ArticleSearch::articleColumns(const char* const* names, qsizetype count) {
    // The article table holds one column per field of TArtikelInfo.
    QStringList columns;
    for (qsizetype k = 0; k < count; ++k) {
        // A requested name with no column of that name is read as '', so every result column keeps
        // its position.
        const bool column = std::any_of(std::begin(RecordLayout<TArtikelInfo>::names),
                                        std::end(RecordLayout<TArtikelInfo>::names),
                                        [&](const char* name) { return qstrcmp(name, names[k]) == 0; });
        columns.append(column ? RecordTable::quoted(QLatin1StringView(names[k])) : QStringLiteral("''"));
    }
    return columns.join(QStringLiteral(", "));
}

QSqlQuery& ArticleSearch::rowsQuery(const QString& columns) {
    // The first two result columns are always ROW_ID and NUMMER, followed by the requested ones.
    // The id list is bound later by readRows.
    return Statements::prepared(m_db, QStringLiteral("SELECT ROW_ID, NUMMER, ") + columns +
                                          QStringLiteral(" FROM ARTIKEL WHERE ROW_ID IN (SELECT value FROM "
                                                         "json_each(?))"));
}

bool ArticleSearch::readRows(QSqlQuery& q, const QList<qint64>& ids) {
    q.addBindValue(idList(ids));
    return q.exec();
}

QList<qint64> ArticleSearch::inNumberOrder(QList<std::pair<QByteArray, qint64>>& rows, int limit) {
    // Sorting the pairs orders them by the number bytes, then by id, and unique drops exact
    // repeats of the same row. At most limit ids are then kept.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<qint64> ids;
    for (qsizetype i = 0; i < rows.size() && i < limit; ++i)
        ids.append(rows.at(i).second);
    return ids;
}
