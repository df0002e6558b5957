#include "demoprocurement.h"

#include "model/formatde.h"
#include "model/records.h"
#include "store/recordtable.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

namespace {

struct Availability {
    const char* nummer;
    const char* supplier;
    int menge;
    const char* nexZeit; // latest night-express order; empty: none
    const char* paketZeit;
    const char* fehler = ""; // the supplier's system fails with this reason
};

// Each article lies in no branch; what its supplier answers differs.
const Availability availabilities[] = {
    {"RB 10", "E004", 20, "18:30:00", "15:00:00"}, // confirmed, night express and parcel
    {"RB 20", "E005", 3, "18:30:00", "15:00:00"},  // three, whatever is wanted
    {"RB 30", "E009", 0, "18:30:00", "15:00:00"},  // the supplier has none
    {"RB 40", "E007", 10, "", "18:30:00"},         // parcel service only
    {"RB 50", "E001", 8, "", ""},                  // a quantity, but no order time
    {"RB 60", "E010", 5, "18:30:00", "15:00:00", "Lieferant nicht erreichbar"},
    {"SZ 10", "E004", 4, "18:30:00", "15:00:00"}, // SEZ 0, yet the supplier could procure
};

// Not ordered from the supplier with the stock replenishment.
const char* const sezZero[] = {"SZ 10", "SZ 20"};

// Article, its alternative, net type (3 "Austauschbar", 7 "Ähnlich"), the
// alternative's stock (as the special articles have it).
struct Alternative {
    const char* nummer;
    const char* alternative;
    int typ;
    int bestand;
};

const Alternative alternatives[] = {
    {"RB 10", "RA 10", 3, 8}, {"RB 30", "RA 30", 3, 3}, {"RB 30", "RA 31", 7, 3},
    {"RB 50", "RA 50", 3, 6}, {"SZ 10", "RA 70", 3, 5},
};

// Customer, backorder allowed, backorder on another branch than the central one allowed.
const char* const terms[][3] = {{"10004", "0", "1"}, {"10005", "1", "0"}};

} // namespace

bool DemoProcurement::exec(QSqlQuery& q) {
    if (q.exec())
        return true;
    m_error = q.lastError().text() + QStringLiteral(" in ") + q.lastQuery().left(60);
    return false;
}

bool DemoProcurement::insert() {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO TECCOM_VERFUEGBARKEIT (EINSPEISER, ARTIKELNR, MENGE, "
                             "LIEFERDATUM, NEX_ZEIT, PAKET_ZEIT, FEHLER) VALUES (?, ?, ?, '', ?, ?, ?)"));
    for (const Availability& a : availabilities) {
        q.addBindValue(QLatin1String(a.supplier));
        q.addBindValue(QLatin1String(a.nummer));
        q.addBindValue(a.menge);
        q.addBindValue(QLatin1String(a.nexZeit));
        q.addBindValue(QLatin1String(a.paketZeit));
        q.addBindValue(QString::fromUtf8(a.fehler));
        if (!exec(q))
            return false;
    }
    q.prepare(QStringLiteral("UPDATE ARTIKEL SET SEZ = '0' WHERE NUMMER = ?"));
    for (const char* nummer : sezZero) {
        q.addBindValue(QLatin1String(nummer));
        if (!exec(q))
            return false;
    }
    q.prepare(RecordTable::insertSql<TArtikelnetz>(QStringLiteral("ARTIKELNETZ"), {}));
    const QString today = FormatDE::formatDate(QDate::currentDate());
    int key = 880000;
    for (const Alternative& a : alternatives) {
        TArtikelnetz n;
        n.ARTIKELNR = QLatin1String(a.nummer);
        n.NETZARTIKELNR = QLatin1String(a.alternative);
        n.TYP = QString::number(a.typ);
        n.HINWEIS_BEZEICHNUNG =
            a.typ == 3 ? QStringLiteral("Austauschbar") : QStringLiteral("Ähnlicher Artikel");
        n.DATUM = today;
        n.MENGE = QStringLiteral("1");
        n.QUELLE = QStringLiteral("TECDOC");
        n.BESTAND = QString::number(a.bestand);
        n.MAND_ID = QStringLiteral("6");
        n.ARTN_ID = QString::number(key++);
        RecordTable::bindFields(q, n);
        if (!exec(q))
            return false;
    }
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO DEBITOR_RUECKSTAND (KDNR, ERLAUBT, FILIALE_ERLAUBT) "
                             "VALUES (?, ?, ?)"));
    for (const auto& t : terms) {
        for (const char* value : t)
            q.addBindValue(QLatin1String(value));
        if (!exec(q))
            return false;
    }
    return true;
}
