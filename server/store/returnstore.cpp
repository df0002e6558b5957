/*
 * Lists and claims a customer's free return units in RUECKSENDEARTIKEL. freeUnits reads them with
 * an optional article filter; take selects the first count free rows of one article and document,
 * then marks each with the return number. Both share the free-row condition, whose first bound
 * value is the customer number.
 */
#include "store/returnstore.h"

#include "store/recordtable.h"

#include <QSqlQuery>

namespace {

// A row is free while its status is '0' or empty and it carries no return number.
const QString freeRow = QStringLiteral("KDNR = ? AND STATUS IN ('0', '') AND RUECKSENDUNGSNR = ''");

} // namespace

QList<TRuecksendeArtikel> ReturnStore::freeUnits(const QString& kdnr, const QString& article) const {
    const QString a = article.trimmed().toUpper();
    // "%ABC%" becomes a LIKE filter, "ABC" an exact match, and an empty article adds no filter; a
    // lone "%" has size 1, so it is matched exactly.
    const bool pattern = a.size() >= 2 && a.startsWith(u'%') && a.endsWith(u'%');
    QString sql = QStringLiteral("SELECT ") + RecordTable::columns<TRuecksendeArtikel>() +
                  QStringLiteral(" FROM RUECKSENDEARTIKEL WHERE ") + freeRow;
    if (pattern)
        sql += QStringLiteral(" AND ARTIKELNR LIKE ?");
    else if (!a.isEmpty())
        sql += QStringLiteral(" AND ARTIKELNR = ?");
    sql += QStringLiteral(" ORDER BY rowid");
    QSqlQuery q(m_db);
    q.prepare(sql);
    q.addBindValue(RecordTable::text(kdnr.trimmed()));
    // Bound only when a filter was added, keeping values in placeholder order.
    if (!a.isEmpty())
        q.addBindValue(a);
    if (!q.exec())
        return {};
    return RecordTable::readAll<TRuecksendeArtikel>(q);
}

bool ReturnStore::take(const QString& kdnr, const QString& article, const QString& lieferscheinnr,
                       const QString& rechnungsnr, int count, const QString& number) {
    if (count <= 0)
        return false;
    const bool byNote = !lieferscheinnr.trimmed().isEmpty();
    const QString document = byNote ? lieferscheinnr.trimmed() : rechnungsnr.trimmed();
    if (document.isEmpty())
        return false;
    const QString where = freeRow + QStringLiteral(" AND ARTIKELNR = ? AND ") +
                          (byNote ? QStringLiteral("LIEFERUNGSNR = ?") : QStringLiteral("RECHNUNGSNR = ?"));
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT rowid FROM RUECKSENDEARTIKEL WHERE ") + where +
              QStringLiteral(" ORDER BY rowid LIMIT ?"));
    q.addBindValue(RecordTable::text(kdnr.trimmed()));
    q.addBindValue(article.trimmed().toUpper());
    q.addBindValue(document);
    q.addBindValue(count);
    if (!q.exec())
        return false;
    QList<qint64> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    // Fewer free rows than asked returns false before any update runs.
    if (ids.size() < count)
        return false;
    QSqlQuery u(m_db);
    u.prepare(QStringLiteral("UPDATE RUECKSENDEARTIKEL SET STATUS = '1', RUECKSENDUNGSNR = ? WHERE KDNR = ? "
                             "AND rowid = ?"));
    for (const qint64 id : std::as_const(ids)) {
        u.addBindValue(number);
        u.addBindValue(RecordTable::text(kdnr.trimmed()));
        u.addBindValue(id);
        if (!u.exec())
            return false;
    }
    return true;
}
