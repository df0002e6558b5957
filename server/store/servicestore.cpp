/*
 * Reads and writes per-customer service data, one SQL statement per call on the shared connection
 * m_db: usage statistics, outgoing mails, document dispatch requests, keyed texts, supplier
 * availability, returnable articles and old parts. Each method prepares its statement with
 * placeholders, binds values in column order and runs it once, so no call order between methods is
 * needed. A failed statement becomes an empty id, false, 0, nullopt or an empty list rather than
 * an error. Only handBackOldPart runs two statements, a status check and then a guarded update.
 */
#include "store/servicestore.h"

#include "store/recordtable.h"

#include <QSqlQuery>

// The values go into one column joined by tabs, so {"12", "7"} is stored as "12\t7". Unlike the
// other fields, the list is not passed through RecordTable::text.
bool ServiceStore::addStatistics(const QString& kdnr, const QString& user, const QString& when,
                                 const QStringList& values) {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("INSERT INTO STATISTIK (KDNR, BENUTZER, EMPFANGEN, WERTE) VALUES (?, ?, ?, ?)"));
    q.addBindValue(RecordTable::text(kdnr));
    q.addBindValue(RecordTable::text(user));
    q.addBindValue(RecordTable::text(when));
    q.addBindValue(values.join(QLatin1Char('\t')));
    return q.exec();
}

// Returns 0 both when the customer has no rows and when the query fails, so callers cannot tell
// the two apart.
int ServiceStore::statisticsCount(const QString& kdnr) const {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM STATISTIK WHERE KDNR = ?"));
    q.addBindValue(RecordTable::text(kdnr));
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

// The text lines are stored joined with CRLF. The returned id is the database's last insert id as
// a string, or empty when the insert fails.
QString ServiceStore::addMail(const QString& kdnr, const QString& art, const QString& sender,
                              const QString& to, const QString& subject, const QStringList& text,
                              const QString& when) {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("INSERT INTO MAIL (KDNR, ART, ABSENDER, EMPFAENGER, BETREFF, TEXT, ERSTELLT) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(RecordTable::text(kdnr));
    q.addBindValue(RecordTable::text(art));
    q.addBindValue(RecordTable::text(sender));
    q.addBindValue(RecordTable::text(to));
    q.addBindValue(RecordTable::text(subject));
    q.addBindValue(text.join(QStringLiteral("\r\n")));
    q.addBindValue(RecordTable::text(when));
    return q.exec() ? q.lastInsertId().toString() : QString();
}

// The customer number is part of the filter, so a mail id that belongs to another customer gives
// nullopt, just like an unknown id. The id is only trimmed.
std::optional<QString> ServiceStore::mailStatus(const QString& kdnr, const QString& mailId) const {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT STATUS FROM MAIL WHERE MAIL_ID = ? AND KDNR = ?"));
    q.addBindValue(mailId.trimmed());
    q.addBindValue(RecordTable::text(kdnr));
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toString();
}

QString ServiceStore::addDispatch(const QString& kdnr, const QString& type, const QString& number,
                                  const QString& way, const QString& background, const QString& address,
                                  const QString& extra, const QString& when) {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("INSERT INTO DOKUMENTVERSAND (KDNR, TYP, BELEGNR, VERSANDART, HINTERGRUND, "
                             "EMPFAENGER, ZUSATZ, ERSTELLT) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    // The initializer list must keep the same order as the column list above, because placeholders
    // are bound by position.
    for (const QString& value : {kdnr, type, number, way, background, address, extra, when})
        q.addBindValue(RecordTable::text(value));
    return q.exec() ? q.lastInsertId().toString() : QString();
}

std::optional<QString> ServiceStore::text(const QString& art, const QString& key) const {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT TEXT FROM TEXTE WHERE ART = ? AND SCHLUESSEL = ?"));
    q.addBindValue(RecordTable::text(art));
    q.addBindValue(RecordTable::text(key));
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toString();
}

// The text is bound exactly as given; only kind and key go through RecordTable::text. INSERT OR
// REPLACE lets one call both create and overwrite a text.
bool ServiceStore::setText(const QString& art, const QString& key, const QString& text) {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO TEXTE (ART, SCHLUESSEL, TEXT) VALUES (?, ?, ?)"));
    q.addBindValue(RecordTable::text(art));
    q.addBindValue(RecordTable::text(key));
    q.addBindValue(text);
    return q.exec();
}

std::optional<ServiceStore::Availability> ServiceStore::teccom(const QString& einspeiser,
                                                               const QString& artikelnr) const {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT MENGE, NEX_ZEIT, PAKET_ZEIT, FEHLER FROM TECCOM_VERFUEGBARKEIT WHERE "
                             "EINSPEISER = ? AND ARTIKELNR = ?"));
    q.addBindValue(einspeiser.trimmed());
    // Article numbers are matched trimmed and upper-cased, so " oc47 " looks up "OC47". The
    // supplier name is only trimmed.
    q.addBindValue(artikelnr.trimmed().toUpper());
    if (!q.exec() || !q.next())
        return std::nullopt;
    return Availability{q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                        q.value(3).toString().trimmed()};
}

QList<TRuecksendeArtikel> ServiceStore::returnable(const QString& kdnr) const {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT ") + RecordTable::columns<TRuecksendeArtikel>() +
              QStringLiteral(" FROM RUECKSENDEARTIKEL WHERE KDNR = ? ORDER BY CAST(RUAR_ID AS INTEGER)"));
    q.addBindValue(RecordTable::text(kdnr));
    if (!q.exec())
        return {};
    return RecordTable::readAll<TRuecksendeArtikel>(q);
}

QList<QStringList> ServiceStore::oldParts(const QString& kdnr) const {
    QSqlQuery q(m_db);
    // Only open parts are listed. The ten selected columns must match the loop bound below and the
    // order documented in the header.
    q.prepare(QStringLiteral("SELECT ALTVZ_ID, BELEG, STATUS, ARTIKELNR, BEZEICHNUNG, ZUM_ATV, ALTWERT, "
                             "OELIWERT, DATUM, VKKL_ID FROM ALTTEIL WHERE KDNR = ? AND STATUS = 'offen' "
                             "ORDER BY ALTVZ_ID"));
    q.addBindValue(RecordTable::text(kdnr));
    QList<QStringList> out;
    if (q.exec()) {
        while (q.next()) {
            QStringList row;
            for (int k = 0; k < 10; ++k)
                row.append(q.value(k).toString());
            out.append(row);
        }
    }
    return out;
}

ServiceStore::HandBack ServiceStore::handBackOldPart(const QString& kdnr, const QString& id,
                                                     const QString& address) const {
    bool numeric = false;
    // " 42 " parses to 42. Input such as "4a" or an empty string fails to parse and is answered as
    // Unknown before any query runs.
    const qint64 key = id.trimmed().toLongLong(&numeric);
    if (!numeric)
        return HandBack::Unknown;
    QSqlQuery q(m_db);
    // Another customer's part is no part of this one's.
    q.prepare(QStringLiteral("SELECT STATUS FROM ALTTEIL WHERE ALTVZ_ID = ? AND KDNR = ?"));
    q.addBindValue(key);
    q.addBindValue(RecordTable::text(kdnr));
    if (!q.exec() || !q.next())
        return HandBack::Unknown;
    // Any status other than "offen" counts as already handed back.
    if (q.value(0).toString() != u"offen")
        return HandBack::AlreadyBack;
    // Releases the select's result before the update runs on the same connection.
    q.finish();
    QSqlQuery u(m_db);
    u.prepare(QStringLiteral("UPDATE ALTTEIL SET STATUS = 'abgeholt', ZUM_ATV = '1', VKKL_ID = ? "
                             "WHERE ALTVZ_ID = ? AND KDNR = ? AND STATUS = 'offen'"));
    u.addBindValue(RecordTable::text(address));
    u.addBindValue(key);
    u.addBindValue(RecordTable::text(kdnr));
    // The update repeats STATUS = 'offen', so a part that changed since the check affects 0 rows
    // and reports AlreadyBack. A failed update also reports AlreadyBack.
    return u.exec() && u.numRowsAffected() == 1 ? HandBack::Done : HandBack::AlreadyBack;
}
