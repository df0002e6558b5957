/*
 * Seeds the test server's SQLite database with fixed articles, an article net around ZZMAIN and
 * branch stock, and supplies ArticleHarness, which wires a Session, an ArticleEntry and a
 * QuickSearch to the harness's own platform, log, dialogs, ending, clock, draft and ini members.
 * Tests call addSpecialArticles once after the server process starts, because it writes into the
 * database file in the server's directory. Each test then builds a harness, logs in, may open a
 * draft line with newLine, and reads back what was recorded through shown and hasEvent.
 */
#include "articlefixture.h"

#include "link/requests/draftrequests.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Values for the NUMMER, ARTIKELNR_KURZ, BUCH_GR, GESPERRT and TE columns of one ARTIKEL row ("1"
// in gesperrt marks it blocked), plus an id that is written to both ARTI_ID and SERIALID.
struct Special {
    const char* nummer;
    const char* kurz;
    const char* buchGr;
    const char* gesperrt;
    const char* te;
    int artiId;
};

// Numbers sort as the search answers them.
const Special specials[] = {
    {"ZZSUC 100", "ZZSUC100", "BR10", "1", "1", 990001},    // blocked ...
    {"ZZSUC 100#1", "ZZSUC1001", "BR10", "0", "1", 990002}, // ... with its successor
    {"ZZBLK 200", "ZZBLK200", "BR10", "1", "1", 990003},    // blocked ...
    {"ZZBLK 200#1", "ZZBLK2001", "BR10", "1", "1", 990004}, // ... and its successor blocked too
    {"ZZ BL 47", "ZZBL47", "FI10", "0", "2", 990005},       // stored with blanks
    {"ZZBL470", "ZZBL470", "FI10", "0", "1", 990006},
    {"AATWO", "ZZTWOX", "FI10", "0", "1", 990020}, // found by the short number
    {"ZZTWO", "ZZTWO", "FI10", "0", "1", 990021},
    {"AAPOS1", "ZZPOS3A", "FI10", "0", "1", 990007},
    {"AAPOS2", "ZZPOS3B", "FI10", "0", "1", 990008},
    {"ZZPOS3", "ZZPOS3", "FI10", "0", "1", 990009},
    {"ZZHX80", "ZZHX80", "HX80", "0", "1", 990010},
    {"DLP4711", "DLP4711", "BR10", "0", "1", 990011},
    {"ZZMAIN", "ZZMAIN", "BR10", "0", "1", 990012},
    {"ZZALTA", "ZZALTA", "BR10", "0", "1", 990013},
    {"ZZALTB", "ZZALTB", "BR10", "0", "1", 990014},
    {"ZZALTC", "ZZALTC", "BR10", "0", "1", 990015},
    {"ZZALTD", "ZZALTD", "BR10", "0", "1", 990016},
    {"ZZALTE", "ZZALTE", "BR10", "1", "1", 990017},
    {"ZZALTF", "ZZALTF", "BR10", "0", "1", 990018},
    {"ZZALTG", "ZZALTG", "0", "0", "1", 990019},
};

// Net articles of ZZMAIN: number, type, stock in F01.
struct Net {
    const char* nummer;
    const char* typ;
    int stock;
};
// Each entry becomes one ARTIKELNETZ row pointing from ZZMAIN to the article and one BESTAND row
// in branch F01. ARTN_ID counts up from 970000 in array order, so ZZALTA gets 970000 and ZZALTG
// 970006.
const Net nets[] = {{"ZZALTA", "2", 5}, {"ZZALTB", "1", 5}, {"ZZALTC", "3", 9}, {"ZZALTD", "4", 7},
                    {"ZZALTE", "2", 8}, {"ZZALTF", "7", 0}, {"ZZALTG", "5", 3}};

// Runs an already prepared and bound query; on failure the driver's error text goes into *error,
// which must not be null.
bool exec(QSqlQuery& q, QString* error) {
    if (q.exec())
        return true;
    *error = q.lastError().text();
    return false;
}

} // namespace

// The connection is named with a fresh UUID so it never replaces the default or another open
// connection. Every QSqlDatabase and QSqlQuery lives in the inner block and is destroyed before
// removeDatabase, as Qt requires. Returns false with *error set at the first failing statement;
// rows inserted before it stay, since no transaction is opened.
bool addSpecialArticles(const SoapServerProcess& server, QString* error) {
    const QString name = QUuid::createUuid().toString();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(server.directory() + QStringLiteral("/server.sqlite"));
        if (!db.open()) {
            *error = db.lastError().text();
            return false;
        }
        QSqlQuery q(db);
        // Ten placeholders per row, bound in this order: NUMMER, ARTIKELNR_KURZ, BEZEICHNUNG,
        // BUCH_GR, GESPERRT, TE, ARTI_ID, SERIALID, EAN, SUCHTEXT. The price, unit and remaining
        // columns take the same literals for every article.
        q.prepare(QStringLiteral(
            "INSERT INTO ARTIKEL (NUMMER, ARTIKELNR_KURZ, TECDOCNR, BEZEICHNUNG, BEZEICHNUNG2, "
            "EINSPEISERCODE, "
            "BUCH_GR, GESPERRT, TE, PE, EINHEIT, KARTONSTUECK, VK_PREIS, TAUSCHWERT, ALTTEILSTEUER, ARTI_ID, "
            "SERIALID, EAN, SUCHTEXT) VALUES (?, ?, '', ?, '', 'E002', ?, ?, ?, '1', 'Stk', '1', '10,00', "
            "'0,00', '0', ?, ?, ?, ?)"));
        for (const Special& s : specials) {
            const QString text = QStringLiteral("Testartikel ") + QLatin1String(s.nummer);
            for (const char* v : {s.nummer, s.kurz})
                q.addBindValue(QLatin1String(v));
            q.addBindValue(text);
            for (const char* v : {s.buchGr, s.gesperrt, s.te})
                q.addBindValue(QLatin1String(v));
            q.addBindValue(QString::number(s.artiId));
            q.addBindValue(QString::number(s.artiId));
            // Only ZZBL470 (990006) carries an EAN, so a lookup of testEan() can resolve to that
            // one article.
            q.addBindValue(s.artiId == 990006 ? testEan() : QStringLiteral(""));
            q.addBindValue(text.toUpper());
            // A failure leaves ok false, which skips the net loop and the extra stock row while
            // the connection is still closed and removed.
            if (!(ok = exec(q, error)))
                break;
        }
        QSqlQuery n(db);
        n.prepare(
            QStringLiteral("INSERT INTO ARTIKELNETZ (NETZARTIKELNR, ARTIKELNR, HINWEIS_BEZEICHNUNG, TYP, "
                           "ARTN_ID, MAND_ID) VALUES (?, 'ZZMAIN', 'Test', ?, ?, '6')"));
        QSqlQuery b(db);
        b.prepare(
            QStringLiteral("INSERT INTO BESTAND (ARTIKELNR, FILIALE, VERFUEGBAR) VALUES (?, 'F01', ?)"));
        int key = 970000;
        for (const Net& e : nets) {
            if (!ok)
                break;
            n.addBindValue(QLatin1String(e.nummer));
            n.addBindValue(QLatin1String(e.typ));
            n.addBindValue(QString::number(key++));
            b.addBindValue(QLatin1String(e.nummer));
            b.addBindValue(e.stock);
            // && skips the stock row when the net row fails, so *error keeps the first failure.
            ok = exec(n, error) && exec(b, error);
        }
        // Stock where the demo customer's stock does not count (Kiel is no
        // branch of GUELTIGE_FILIALEN): it makes no alternative stronger.
        QSqlQuery kiel(db);
        // The comma expression stores the error text and yields false, so ok turns false only on
        // failure.
        if (ok)
            ok = kiel.exec(QStringLiteral("INSERT INTO BESTAND (ARTIKELNR, FILIALE, VERFUEGBAR) "
                                          "VALUES ('ZZALTB', 'F04', 40)")) ||
                 (*error = kiel.lastError().text(), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// session is built first because entry takes *session, and search is built from *entry; the seams
// hand over members that already exist when this body runs.
ArticleHarness::ArticleHarness(const SoapServerProcess& server, bool soap) {
    session = std::make_unique<Session>(Session::Seams{platform, log, dialogs, ending, clock},
                                        serverSessionConfig(server, soap, dir.path(), &ini), services);
    entry = std::make_unique<ArticleEntry>(*session, draft, services,
                                           ArticleEntry::Seams{dialogs, ending, log}, &ini);
    search = std::make_unique<QuickSearch>(*entry);
}

// Logs into client "10000"; on success the dialogs recorded during login are dropped, so tests see
// only what their own steps show.
bool ArticleHarness::login(const QString& user, const QString& password) {
    const bool ok = session->login({QStringLiteral("10000"), user, password, QString()});
    // What the login itself reports is not the search's business.
    if (ok)
        dialogs.shown.clear();
    return ok;
}

QString ArticleHarness::newLine() {
    const TDebitor& customer = session->customerData().customer;
    LineValues v;
    v.set(LineValues::Client, QStringLiteral("QTX"));
    v.set(LineValues::LIEFERADR, session->customerData().LAdr.value(0).CODE);
    v.set(LineValues::ART, QStringLiteral("2"));
    v.set(LineValues::MENGE, QStringLiteral("0"));
    v.set(LineValues::LIEFERUNGSCODE, customer.LIEFERUNGSCODE);
    v.set(LineValues::FILIALE, customer.FILIALE);
    v.set(LineValues::Rueckstand, QStringLiteral("0"));
    v.set(LineValues::BESTELLEN, QStringLiteral("0"));
    VkklAnswer out;
    if (!MyVKKLInsert(session->link(), v, out).ok())
        return QString();
    draft.setLine(1, out.vkklId);
    return out.vkklId;
}

// Joins the texts of all recorded dialogs with " | ", e.g. "A | B" for two; empty when none were
// shown.
QString ArticleHarness::shown() const {
    QStringList texts;
    for (const auto& s : dialogs.shown)
        texts << s.text;
    return texts.join(QStringLiteral(" | "));
}

// True if any recorded event has both this action number and this info text; no other field is
// checked.
bool ArticleHarness::hasEvent(int aktion, const QString& info) const {
    for (const TStatistik& e : events) {
        if (e._Aktion == aktion && e._Info == info)
            return true;
    }
    return false;
}
