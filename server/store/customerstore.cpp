/*
 * Reads customers, delivery addresses, delivery codes, branches, backorder terms, order deadlines,
 * delivery times and user options from SQLite, and writes user options. Each method runs its own
 * statement and falls back to an empty list, nullopt, false or a default when the statement fails
 * or finds nothing. Codes are trimmed before binding; customer numbers, users and keys also go
 * through RecordTable::text.
 */
#include "store/customerstore.h"

#include "store/statements.h"

#include "store/recordtable.h"

#include <QSqlQuery>

std::optional<TDebitor> CustomerStore::debitor(const QString& kdnr) const {
    QSqlQuery& q = Statements::prepared(m_db, QStringLiteral("SELECT ") + RecordTable::columns<TDebitor>() +
                                                  QStringLiteral(" FROM DEBITOR WHERE NUMMER = ?"));
    // The customer number is trimmed, and only the first matching row is read.
    q.addBindValue(RecordTable::text(kdnr.trimmed()));
    std::optional<TDebitor> found;
    if (q.exec() && q.next())
        found = RecordTable::read<TDebitor>(q);
    q.finish();
    return found;
}

TLieferadresseArray CustomerStore::addresses(const QString& kdnr) const {
    Statements::Prepared statement(
        m_db, QStringLiteral("SELECT ") + RecordTable::columns<TLieferadresse>() +
                  QStringLiteral(" FROM LIEFERADRESSE WHERE KUNDENNR = ? ORDER BY CAST(CODE AS INTEGER)"));
    QSqlQuery& q = statement.query();
    q.addBindValue(RecordTable::text(kdnr.trimmed()));
    if (!q.exec())
        return {};
    return RecordTable::readAll<TLieferadresse>(q);
}

TLieferungArray CustomerStore::deliveryCodes() const {
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT ") + RecordTable::columns<TLieferung>() +
                QStringLiteral(" FROM LIEFERUNG ORDER BY CODE")))
        return {};
    return RecordTable::readAll<TLieferung>(q);
}

TFilialKurzArray2 CustomerStore::branches() const {
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT ") + RecordTable::columns<TFilialeKurz2>() +
                QStringLiteral(" FROM FILIALE ORDER BY POS")))
        return {};
    return RecordTable::readAll<TFilialeKurz2>(q);
}

bool CustomerStore::branchExists(const QString& code) const {
    Statements::Prepared statement(m_db, QStringLiteral("SELECT 1 FROM FILIALE WHERE CODE = ?"));
    QSqlQuery& q = statement.query();
    q.addBindValue(code.trimmed());
    return q.exec() && q.next();
}

// Debitor branch " 12 " with no assigned central branch gives "12"; with ZUGEORDNETE_ZENTRALE "01"
// it gives "01". A failed query also falls back to the debitor's own branch.
QString CustomerStore::centralBranch(const TDebitor& debitor) const {
    Statements::Prepared statement(m_db,
                                   QStringLiteral("SELECT ZUGEORDNETE_ZENTRALE FROM FILIALE WHERE CODE = ?"));
    QSqlQuery& q = statement.query();
    q.addBindValue(debitor.FILIALE.trimmed());
    const QString assigned = q.exec() && q.next() ? q.value(0).toString().trimmed() : QString();
    return assigned.isEmpty() ? debitor.FILIALE.trimmed() : assigned;
}

CustomerStore::BackorderTerms CustomerStore::backorderTerms(const QString& kdnr) const {
    Statements::Prepared statement(
        m_db, QStringLiteral("SELECT ERLAUBT, FILIALE_ERLAUBT FROM DEBITOR_RUECKSTAND WHERE KDNR = ?"));
    QSqlQuery& q = statement.query();
    q.addBindValue(RecordTable::text(kdnr.trimmed()));
    BackorderTerms terms;
    // Only a value that trims to "0" forbids; NULL, blank or any other text allows, and a customer
    // without a row keeps both defaults.
    if (q.exec() && q.next()) {
        terms.allowed = q.value(0).toString().trimmed() != u"0";
        terms.branchAllowed = q.value(1).toString().trimmed() != u"0";
    }
    return terms;
}

bool CustomerStore::branchOffers(const QString& code, const QString& lieferungscode) const {
    // Code "97" reads NACHTEXPRESS; every other code, "98" and unknown ones alike, reads
    // PAKETDIENST.
    const QString column =
        lieferungscode.trimmed() == u"97" ? QStringLiteral("NACHTEXPRESS") : QStringLiteral("PAKETDIENST");
    Statements::Prepared statement(m_db, QStringLiteral("SELECT ") + column +
                                             QStringLiteral(" FROM FILIALE WHERE CODE = ?"));
    QSqlQuery& q = statement.query();
    q.addBindValue(code.trimmed());
    // True only when the column trims to "1"; an unknown branch gives false.
    return q.exec() && q.next() && q.value(0).toString().trimmed() == u"1";
}

QList<QStringList> CustomerStore::deadlines(const QString& kind) const {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT FILIALE, NAME, ENDEZEIT FROM BESTELLZEIT WHERE LIEFERUNGSART = ? "
                             "ORDER BY FILIALE, ENDEZEIT"));
    // The kind is bound untrimmed, so " N" matches nothing.
    q.addBindValue(kind);
    QList<QStringList> out;
    if (q.exec()) {
        while (q.next())
            out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    }
    return out;
}

QStringList CustomerStore::deliveryTimes(const QString& filiale) const {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT FILIALE, TOURNR, ABFAHRT, ANKUNFT FROM ZUSTELLZEIT WHERE ? = '' OR "
                             "FILIALE = ? ORDER BY FILIALE, ABFAHRT"));
    // An empty branch makes the first test true and lists every branch's tours; the same text
    // fills both placeholders.
    q.addBindValue(RecordTable::text(filiale.trimmed()));
    q.addBindValue(RecordTable::text(filiale.trimmed()));
    QStringList out;
    if (!q.exec())
        return out;
    while (q.next())
        out.append(QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString()}
                       .join(QLatin1Char(';')));
    return out;
}

TBenutzerOptions CustomerStore::options(const QString& kdnr, const QString& user, const QString& key) const {
    // The customer's master options ("*", set by a master) come first: a
    // lookup takes the first match, so they win over the user's own.
    Statements::Prepared statement(
        m_db,
        QStringLiteral("SELECT BESE_KEY, BESE_VALUE FROM BENUTZER_OPTION WHERE KDNR = ? AND "
                       "(upper(BENU_LOGIN) = upper(?) OR BENU_LOGIN = '*') AND (? = '' OR BESE_KEY = ?) "
                       "ORDER BY BENU_LOGIN = '*' DESC, BESE_KEY"));
    QSqlQuery& q = statement.query();
    q.addBindValue(RecordTable::text(kdnr.trimmed()));
    // The login is compared case-blind, and the key is bound twice: an empty key turns off the key
    // filter.
    q.addBindValue(RecordTable::text(user.trimmed()));
    q.addBindValue(RecordTable::text(key));
    q.addBindValue(RecordTable::text(key));
    TBenutzerOptions out;
    if (q.exec()) {
        while (q.next())
            out.append(TBenutzerOption{q.value(0).toString(), q.value(1).toString()});
    }
    return out;
}

// Writes one row per option and stops with false at the first failed one, leaving the rows before
// it written; an empty list returns true without writing.
bool CustomerStore::writeOptions(const QString& kdnr, const QString& user, const TBenutzerOptions& options) {
    QSqlQuery q(m_db);
    q.prepare(
        QStringLiteral("INSERT OR REPLACE INTO BENUTZER_OPTION (KDNR, BENU_LOGIN, BESE_KEY, BESE_VALUE) "
                       "VALUES (?, (SELECT coalesce((SELECT BENU_LOGIN FROM BENUTZER WHERE KDNR = ? AND "
                       "upper(BENU_LOGIN) = upper(?)), ?)), ?, ?)"));
    for (const TBenutzerOption& o : options) {
        q.addBindValue(RecordTable::text(kdnr.trimmed()));
        q.addBindValue(RecordTable::text(kdnr.trimmed()));
        q.addBindValue(RecordTable::text(user.trimmed()));
        q.addBindValue(RecordTable::text(user.trimmed()));
        q.addBindValue(RecordTable::text(o.BESE_KEY));
        q.addBindValue(RecordTable::text(o.BESE_VALUE));
        if (!q.exec())
            return false;
    }
    return true;
}
