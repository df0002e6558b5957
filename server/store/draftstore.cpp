/*
 * Keeps a customer's and user's draft lines in VERKAUFSKLADDE, the drafts themselves in KLADDE,
 * and one client value per line in KLADDE_CLIENT. Lines are listed and counted by customer and
 * case-blind user, and read, updated and removed by VKKL_ID, which insert() sets to the new row's
 * id after the row is written.
 */
#include "store/draftstore.h"

#include "model/linevalues.h"
#include "store/recordtable.h"
#include "store/statements.h"

#include <QSqlQuery>

TVerkaufskladdeArray DraftStore::lines(const QString& kdnr, const QString& user) const {
    // Read once, front to back: no cache of every row's values on the way.
    Statements::Prepared statement(
        m_db, QStringLiteral("SELECT ") + RecordTable::columns<TVerkaufskladde>() +
                  QStringLiteral(" FROM VERKAUFSKLADDE WHERE KUNDENNR = ? AND upper(BENUTZER) = upper(?) "
                                 "ORDER BY ROW_ID"));
    QSqlQuery& q = statement.query();
    q.addBindValue(RecordTable::text(kdnr.trimmed()));
    q.addBindValue(RecordTable::text(user.trimmed()));
    if (!q.exec())
        return {};
    return RecordTable::readAll<TVerkaufskladde>(q);
}

std::optional<TVerkaufskladde> DraftStore::line(const QString& vkklId) const {
    Statements::Prepared statement(m_db, QStringLiteral("SELECT ") + RecordTable::columns<TVerkaufskladde>() +
                                             QStringLiteral(" FROM VERKAUFSKLADDE WHERE VKKL_ID = ?"));
    QSqlQuery& q = statement.query();
    q.addBindValue(vkklId.trimmed());
    // nullopt both when no row matches and when the query fails.
    if (!q.exec() || !q.next())
        return std::nullopt;
    return RecordTable::read<TVerkaufskladde>(q);
}

int DraftStore::count(const QString& kdnr, const QString& user) const {
    Statements::Prepared statement(
        m_db, QStringLiteral(
                  "SELECT COUNT(*) FROM VERKAUFSKLADDE WHERE KUNDENNR = ? AND upper(BENUTZER) = upper(?)"));
    QSqlQuery& q = statement.query();
    q.addBindValue(RecordTable::text(kdnr.trimmed()));
    q.addBindValue(RecordTable::text(user.trimmed()));
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

// LFD_NR is one past the customer's highest numeric LFD_NR over all users: after 1, 2 and 7 it is
// "8", for a first line "1". Returns an empty text on any failure, which can leave line with the
// new LFD_NR and an empty VKKL_ID.
QString DraftStore::insert(TVerkaufskladde& line) {
    {
        Statements::Prepared next(m_db, QStringLiteral("SELECT coalesce(max(CAST(LFD_NR AS INTEGER)), 0) + 1 "
                                                       "FROM VERKAUFSKLADDE WHERE KUNDENNR = ?"));
        QSqlQuery& q = next.query();
        q.addBindValue(line.KUNDENNR);
        if (!q.exec() || !q.next())
            return QString();
        line.LFD_NR = q.value(0).toString();
    }
    // Cleared so the row is written without any id the caller carried; the id is set after the
    // insert.
    line.VKKL_ID.clear();
    Statements::Prepared add(m_db,
                             RecordTable::insertSql<TVerkaufskladde>(QStringLiteral("VERKAUFSKLADDE"), {}));
    RecordTable::bindFields(add.query(), line);
    if (!add.query().exec())
        return QString();
    // If the UPDATE below fails, the row stays inserted without its VKKL_ID.
    const QString id = add.query().lastInsertId().toString();
    Statements::Prepared key(m_db,
                             QStringLiteral("UPDATE VERKAUFSKLADDE SET VKKL_ID = ROW_ID WHERE ROW_ID = ?"));
    key.query().addBindValue(id);
    if (!key.query().exec())
        return QString();
    line.VKKL_ID = id;
    return id;
}

bool DraftStore::update(const TVerkaufskladde& line) {
    Statements::Prepared statement(m_db,
                                   RecordTable::updateSql<TVerkaufskladde>(QStringLiteral("VERKAUFSKLADDE"),
                                                                           QStringLiteral("VKKL_ID = ?")));
    QSqlQuery& q = statement.query();
    RecordTable::bindFields(q, line);
    q.addBindValue(line.VKKL_ID);
    // True only when exactly one row had this VKKL_ID; it is bound after the fields for the WHERE
    // placeholder.
    return q.exec() && q.numRowsAffected() == 1;
}

bool DraftStore::remove(const QString& vkklId) {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("DELETE FROM VERKAUFSKLADDE WHERE VKKL_ID = ?"));
    q.addBindValue(vkklId.trimmed());
    // The client record is deleted only after exactly one line went; otherwise KLADDE_CLIENT stays
    // as it was.
    if (!q.exec() || q.numRowsAffected() != 1)
        return false;
    QSqlQuery c(m_db);
    c.prepare(QStringLiteral("DELETE FROM KLADDE_CLIENT WHERE VKKL_ID = ?"));
    c.addBindValue(vkklId.trimmed());
    return c.exec();
}

QString DraftStore::init(const QString& kdnr, const QString& user, const QString& lieferadr,
                         const QString& when) {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("INSERT INTO KLADDE (KDNR, BENUTZER, LIEFERADR, ERSTELLT) VALUES (?, ?, ?, ?)"));
    q.addBindValue(RecordTable::text(kdnr));
    q.addBindValue(RecordTable::text(user));
    q.addBindValue(RecordTable::text(lieferadr));
    q.addBindValue(RecordTable::text(when));
    if (!q.exec())
        return QString();
    // The new draft's row id as text; empty when the insert fails.
    return q.lastInsertId().toString();
}

bool DraftStore::recordClient(const QString& vkklId, const QString& client) {
    // No client, or the unchanged marker from LineValues, leaves any stored client as it is and
    // counts as success.
    if (client.isEmpty() || client == LineValues::unchanged())
        return true;
    Statements::Prepared statement(
        m_db, QStringLiteral("INSERT OR REPLACE INTO KLADDE_CLIENT (VKKL_ID, CLIENT) VALUES (?, ?)"));
    QSqlQuery& q = statement.query();
    q.addBindValue(vkklId);
    q.addBindValue(client);
    return q.exec();
}
