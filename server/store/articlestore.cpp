/*
 * Reads articles, their related articles, supplier short names, branch stock, net and graduated
 * discounts and remarks from the SQLite tables, and changes stock counts when goods are reserved
 * or consumed. Every single-article lookup goes through one(), which selects the TArtikelInfo
 * columns under a caller's WHERE clause and keeps the first row; byNumber and byEan try a second
 * clause when the first finds nothing. Most statements come from Statements, by prepared() or a
 * scoped Prepared; suppliers and availableTotals build their own. A failed statement gives an
 * empty list, nullopt, zero or false instead of an error.
 */
#include "store/articlestore.h"

#include "store/recordtable.h"
#include "store/statements.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlQuery>

#include <utility>

// The where text goes into the SQL as it stands and values are bound in order, one per "?" in it;
// with LIMIT 1 and no ORDER BY, SQLite decides which row wins when several match.
std::optional<TArtikelInfo> ArticleStore::one(const QString& where, const QStringList& values) const {
    QSqlQuery& q = Statements::prepared(
        m_db, QStringLiteral("SELECT ") + RecordTable::columns<TArtikelInfo>() +
                  QStringLiteral(" FROM ARTIKEL WHERE ") + where + QStringLiteral(" LIMIT 1"));
    for (const QString& v : values)
        q.addBindValue(v);
    std::optional<TArtikelInfo> found;
    if (q.exec() && q.next())
        found = RecordTable::read<TArtikelInfo>(q);
    // q is a reference to a statement held outside this call, so its read is ended here before
    // returning.
    q.finish();
    return found;
}

// A blank number returns nullopt without a query; otherwise " ab12 " is looked up as "AB12", first
// in NUMMER and then in ARTIKELNR_KURZ.
std::optional<TArtikelInfo> ArticleStore::byNumber(const QString& nummer) const {
    if (nummer.trimmed().isEmpty())
        return std::nullopt;
    if (auto a = one(QStringLiteral("NUMMER = ?"), {nummer.trimmed().toUpper()}))
        return a;
    return one(QStringLiteral("ARTIKELNR_KURZ = ?"), {nummer.trimmed().toUpper()});
}

// The number may match either NUMMER or TECDOCNR; the supplier code is trimmed but keeps its case,
// and there is no blank check, so empty input is queried as it is.
std::optional<TArtikelInfo> ArticleStore::byNumberAndSupplier(const QString& nummer,
                                                              const QString& einspeiser) const {
    return one(QStringLiteral("(NUMMER = ? OR TECDOCNR = ?) AND EINSPEISERCODE = ?"),
               {nummer.trimmed().toUpper(), nummer.trimmed().toUpper(), einspeiser.trimmed()});
}

std::optional<TArtikelInfo> ArticleStore::byId(const QString& artiId) const {
    if (artiId.trimmed().isEmpty())
        return std::nullopt;
    return one(QStringLiteral("ARTI_ID = ?"), {artiId.trimmed()});
}

// Tries the article's own EAN column first, then the ARTIKEL_EAN table; if that table maps the EAN
// to several numbers, the scalar subquery takes its first row.
std::optional<TArtikelInfo> ArticleStore::byEan(const QString& ean) const {
    if (ean.trimmed().isEmpty())
        return std::nullopt;
    if (auto a = one(QStringLiteral("EAN = ?"), {ean.trimmed()}))
        return a;
    return one(QStringLiteral("NUMMER = (SELECT ARTIKELNR FROM ARTIKEL_EAN WHERE EAN = ?)"), {ean.trimmed()});
}

TArtikelnetzArray ArticleStore::networkWhere(const QString& column, const QString& artikelnr) const {
    // The table files each entry under the article it belongs to (ARTIKELNR)
    // with the related article in NETZARTIKELNR; the answer record names the
    // related article in ARTIKELNR, which is where the client looks for a successor.
    Statements::Prepared statement(m_db, QStringLiteral("SELECT ") + RecordTable::columns<TArtikelnetz>() +
                                             QStringLiteral(" FROM ARTIKELNETZ WHERE ") + column +
                                             QStringLiteral(" = ? ORDER BY NETZARTIKELNR, ARTIKELNR"));
    QSqlQuery& q = statement.query();
    q.addBindValue(artikelnr.trimmed().toUpper());
    if (!q.exec())
        return {};
    TArtikelnetzArray out = RecordTable::readAll<TArtikelnetz>(q);
    // With an entry (ARTIKELNR=A, NETZARTIKELNR=B), network("A") returns ARTIKELNR=B,
    // NETZARTIKELNR=A, and networkNaming("B") returns ARTIKELNR=A, NETZARTIKELNR=B.
    for (TArtikelnetz& n : out)
        std::swap(n.ARTIKELNR, n.NETZARTIKELNR);
    return out;
}

TArtikelnetzArray ArticleStore::network(const QString& artikelnr) const {
    // The column name goes into the SQL text, so only these two fixed names are passed.
    return networkWhere(QStringLiteral("ARTIKELNR"), artikelnr);
}

TArtikelnetzArray ArticleStore::networkNaming(const QString& artikelnr) const {
    return networkWhere(QStringLiteral("NETZARTIKELNR"), artikelnr);
}

// Gives one "CODE;NAME;short;short5;short3" text per supplier in code order, or an empty list when
// the query fails.
QStringList ArticleStore::suppliers() const {
    QSqlQuery q(m_db);
    QStringList out;
    if (!q.exec(QStringLiteral("SELECT CODE, NAME FROM EINSPEISER ORDER BY CODE")))
        return out;
    // The short names that catalogue baskets and order files carry: the first
    // word of the name, then ever shorter cuts of it.
    static const QRegularExpression separators(QStringLiteral("[^\\w]+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    while (q.next()) {
        const QString name = q.value(1).toString();
        // Leading separators are skipped: "Auto-Teile Nord" gives "AUTO", so the row ends
        // "AUTO;AUTO;AUT"; a first word longer than ten characters is cut to ten.
        const QString kurz = name.section(separators, 0, 0, QString::SectionSkipEmpty).toUpper().left(10);
        out.append(QStringList{q.value(0).toString(), name, kurz, kurz.left(5), kurz.left(3)}.join(
            QLatin1Char(';')));
    }
    return out;
}

// Maps the trimmed branch ART letter to a digit text; a blank or unknown letter gives "1".
QString ArticleStore::branchKind(const TFilialeKurz2& branch) {
    const QString art = branch.ART.trimmed();
    if (art == u"V")
        return QStringLiteral("2");
    if (art == u"N")
        return QStringLiteral("3");
    if (art == u"K")
        return QStringLiteral("4");
    if (art == u"E")
        return QStringLiteral("5");
    return QStringLiteral("1");
}

// One entry per FILIALE row in POS order: the LEFT JOIN keeps branches with no BESTAND row for the
// article, and coalesce gives them zero counts.
QList<ArticleStore::Stock> ArticleStore::stock(const QString& artikelnr) const {
    QSqlQuery& q = Statements::prepared(
        m_db,
        QStringLiteral("SELECT ") + RecordTable::columns<TFilialeKurz2>(QStringLiteral("f.")) +
            QStringLiteral(", f.TOUR, f.EXTERN, f.VIRTUELL, coalesce(b.VERFUEGBAR, 0), "
                           "coalesce(b.RESERVIERT, 0), coalesce(b.RUECKSTAND, 0), coalesce(b.BESTELLT, 0), "
                           "coalesce(b.EINGANG, 0), f.RUECKSTAND_ERLAUBT, f.BE_PARAM FROM FILIALE f LEFT "
                           "JOIN BESTAND b ON b.FILIALE = f.CODE "
                           "AND b.ARTIKELNR = ? ORDER BY f.POS"));
    q.addBindValue(artikelnr.trimmed().toUpper());
    QList<Stock> out;
    if (!q.exec())
        return out;
    // The extra columns follow the TFilialeKurz2 fields, so index n is f.TOUR; the reads below
    // must keep the order of the SELECT list.
    const int n = int(RecordCodec::fieldCount<TFilialeKurz2>());
    while (q.next()) {
        Stock s;
        s.branch = RecordTable::read<TFilialeKurz2>(q);
        s.tour = q.value(n).toString();
        // Only the exact text "1" counts as set; NULL, blank or any other value reads as false.
        s.external = q.value(n + 1).toString() == u"1";
        s.virtualBranch = q.value(n + 2).toString() == u"1";
        s.verfuegbar = q.value(n + 3).toInt();
        s.reserviert = q.value(n + 4).toInt();
        s.rueckstand = q.value(n + 5).toInt();
        s.bestellt = q.value(n + 6).toInt();
        s.eingang = q.value(n + 7).toInt();
        s.rueckstandErlaubt = q.value(n + 8).toString();
        s.beParam = q.value(n + 9).toString();
        out.append(s);
    }
    q.finish();
    return out;
}

int ArticleStore::available(const QString& artikelnr, const QString& filiale) const {
    Statements::Prepared statement(
        m_db, QStringLiteral("SELECT VERFUEGBAR FROM BESTAND WHERE ARTIKELNR = ? AND FILIALE = ?"));
    QSqlQuery& q = statement.query();
    q.addBindValue(artikelnr);
    q.addBindValue(filiale);
    // Zero when there is no row, so a missing stock row and a stock of zero look the same.
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

// All numbers travel as one JSON array bound to a single parameter and unpacked by json_each;
// negative stock counts as 0 before summing, so 5, -2 and 3 give 8, only branches listed in
// FILIALE count, and numbers with no row are missing from the hash.
QHash<QString, int> ArticleStore::availableTotals(const QStringList& artikelnummern) const {
    QHash<QString, int> out;
    if (artikelnummern.isEmpty())
        return out;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT b.ARTIKELNR, sum(max(0, b.VERFUEGBAR)) FROM BESTAND b JOIN FILIALE f ON "
                             "f.CODE = b.FILIALE WHERE b.ARTIKELNR IN (SELECT value FROM json_each(?)) "
                             "GROUP BY b.ARTIKELNR"));
    q.addBindValue(QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(artikelnummern)).toJson(QJsonDocument::Compact)));
    if (!q.exec())
        return out;
    while (q.next())
        out.insert(q.value(0).toString(), q.value(1).toInt());
    return out;
}

// Moves quantity from VERFUEGBAR to RESERVIERT: 10/2 with 3 gives 7/5; a negative quantity gives
// stock back, and RESERVIERT stops at 0 (10/2 with -5 gives 15/0). VERFUEGBAR may go below zero,
// and a missing row still returns true.
bool ArticleStore::reserve(const QString& artikelnr, const QString& filiale, int quantity) {
    if (quantity == 0)
        return true;
    Statements::Prepared statement(
        m_db, QStringLiteral("UPDATE BESTAND SET VERFUEGBAR = VERFUEGBAR - ?, RESERVIERT = max(0, RESERVIERT "
                             "+ ?) WHERE ARTIKELNR = ? AND FILIALE = ?"));
    QSqlQuery& q = statement.query();
    q.addBindValue(quantity);
    q.addBindValue(quantity);
    q.addBindValue(artikelnr);
    q.addBindValue(filiale);
    return q.exec();
}

// Lowers only RESERVIERT, never below 0; VERFUEGBAR stays as it is, because reserve() already took
// the quantity from it.
bool ArticleStore::consume(const QString& artikelnr, const QString& filiale, int quantity) {
    Statements::Prepared statement(
        m_db,
        QStringLiteral(
            "UPDATE BESTAND SET RESERVIERT = max(0, RESERVIERT - ?) WHERE ARTIKELNR = ? AND FILIALE = ?"));
    QSqlQuery& q = statement.query();
    q.addBindValue(quantity);
    q.addBindValue(artikelnr);
    q.addBindValue(filiale);
    return q.exec();
}

double ArticleStore::discount(const QString& artikelnr, const QString& preisgruppe) const {
    Statements::Prepared statement(
        m_db, QStringLiteral("SELECT RABATT_P FROM NETTOPREIS WHERE ARTIKELNR = ? AND PREISGRUPPENNR = ?"));
    QSqlQuery& q = statement.query();
    q.addBindValue(artikelnr);
    q.addBindValue(preisgruppe);
    return q.exec() && q.next() ? q.value(0).toDouble() : 0.0;
}

// Pairs of (from quantity, discount percent), rising by quantity; empty when there are none or the
// query fails.
QList<QPair<int, double>> ArticleStore::graduated(const QString& artikelnr) const {
    Statements::Prepared statement(
        m_db,
        QStringLiteral("SELECT AB_MENGE, RABATT_P FROM STAFFELPREIS WHERE ARTIKELNR = ? ORDER BY AB_MENGE"));
    QSqlQuery& q = statement.query();
    q.addBindValue(artikelnr);
    QList<QPair<int, double>> out;
    if (q.exec()) {
        while (q.next())
            out.append({q.value(0).toInt(), q.value(1).toDouble()});
    }
    return out;
}

// General remarks (empty KDNR) come before the customer's own, since false sorts first; an empty
// parameter skips the PARAMETER filter, which is why it is bound twice.
QStringList ArticleStore::remarks(const QString& artikelnr, const QString& kdnr,
                                  const QString& parameter) const {
    Statements::Prepared statement(
        m_db, QStringLiteral("SELECT TEXT FROM KARTEIBEMERKUNG WHERE ARTIKELNR = ? AND KDNR IN ('', ?) "
                             "AND (? = '' OR PARAMETER = ?) ORDER BY KDNR <> '', PARAMETER, LFD_NR"));
    QSqlQuery& q = statement.query();
    q.addBindValue(RecordTable::text(artikelnr));
    q.addBindValue(RecordTable::text(kdnr));
    q.addBindValue(RecordTable::text(parameter));
    q.addBindValue(RecordTable::text(parameter));
    QStringList out;
    if (q.exec()) {
        while (q.next())
            out.append(q.value(0).toString());
    }
    return out;
}
