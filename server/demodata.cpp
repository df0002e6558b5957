/*
 * Fills the database with a reproducible demo data set: branches, suppliers, a random article
 * catalogue with stock, prices, deposits and TecCom availability, and customers with delivery
 * addresses, logins, options, delivery codes and times. generate() runs all steps inside one
 * transaction in a fixed order. The helper objects get m_random and m_articleNumbers, which
 * articles() fills before their steps run. The generator starts from a constant seed, so the same
 * size and article count give the same catalogue. exec() keeps the text of a failing query in
 * m_error, which generate() hands back.
 */
#include "demodata.h"

#include "demodocuments.h"
#include "demonetwork.h"
#include "demoprocurement.h"
#include "demoservices.h"
#include "demospecials.h"

#include "model/conversions.h"
#include "model/formatde.h"
#include "model/records.h"
#include "model/scramble.h"
#include "serverstore.h"
#include "store/recordtable.h"
#include "store/transaction.h"

#include <algorithm>

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

#include <tuple>

namespace {

// A constant seed makes m_random yield the same sequence on every run; any draw added, removed or
// reordered shifts every value after it.
constexpr quint32 seed = 4711;

// One branch with its procurement groups: six fields form one group, so "3;F01;L4711;20;EXP;19,90"
// is kind 3, receiving branch F01, supplier L4711, delivery code 20, procurement code EXP and
// costs 19,90. Hannover's value holds two groups, the second with empty costs.
struct BranchSeed {
    const char* code;
    const char* name;
    const char*
        art; // Z central, F branch, E external warehouse, V virtual, N not for delivery, K own warehouse
    // Upper bound of an article's random available stock here: F01 with 60 gets 0 to 60. A factor
    // of 0 writes no stock rows and draws no random numbers for the branch.
    int stockFactor;
    // Procurement parameter groups of a wholesaler branch: kind, receiving
    // branch, supplier, delivery code, procurement code, costs.
    const char* beParam = "";
};

// A dozen branches; the stock factor makes the stock uneven. Hamburg, Bremen
// and Lübeck procure a rest (kind "3") with supplier and code; Hannover has a
// group for kind "2" before that; Kiel, Ostrand and the others have none.
const BranchSeed branchSeeds[] = {
    {"F01", "Hamburg Zentrale", "Z", 60, "3;F01;L4711;20;EXP;19,90"},
    {"F02", "Bremen", "F", 12, "3;F01;L4711;20;EXP;19,90"},
    {"F03", "Hannover", "F", 25, "2;F01;L4711;20;EXT;12,50;3;F01;L0815;20;EXP;"},
    {"F04", "Kiel", "F", 6},
    {"F05", "Lübeck", "F", 9, "3;F01;L0815;20;EXP;9,90"},
    {"F06", "Schwerin", "F", 4},
    {"F07", "Rostock", "F", 10},
    {"F08", "Oldenburg", "F", 3},
    {"F09", "Lüneburg", "F", 5},
    {"F15", "Ostrand", "F", 18},
    {"F20", "Fremdlager Süd", "E", 30},
    {"F99", "Streckengeschäft", "V", 0},
    // Without a stock factor, so that the random catalogue stays the same:
    // their stock comes with the special articles.
    {"F10", "Werkstattlager Nord", "N", 0},
    {"L77", "Kundenlager", "K", 0},
};

// One part kind: its description, the booking group stored as BUCH_GR, the base price each
// article's prices are drawn from, and whether it is an old part, which gives an exchange value
// and a PFAND row.
struct PartSeed {
    const char* text;
    const char* group;
    double price;
    bool oldPart;
};

// Each article draws one entry at random, so these kinds repeat across the catalogue with
// different suppliers, vehicles and prices; group BA10 also gets a deposit of 7,50.
const PartSeed partSeeds[] = {
    {"Bremsscheibe vorne", "BR10", 48.90, false},
    {"Bremsscheibe hinten", "BR10", 39.50, false},
    {"Bremsbelagsatz vorne", "BR20", 36.40, false},
    {"Bremsbelagsatz hinten", "BR20", 29.80, false},
    {"Bremssattel", "BR30", 119.00, true},
    {"Ölfilter", "FI10", 8.95, false},
    {"Luftfilter", "FI20", 14.60, false},
    {"Kraftstofffilter", "FI30", 21.70, false},
    {"Innenraumfilter", "FI40", 17.20, false},
    {"Zündkerze", "ZU10", 7.80, false},
    {"Glühkerze", "ZU20", 12.40, false},
    {"Wasserpumpe", "MO10", 64.00, false},
    {"Zahnriemensatz", "MO20", 139.00, false},
    {"Keilrippenriemen", "MO30", 22.50, false},
    {"Thermostat", "MO40", 27.90, false},
    {"Lichtmaschine", "EL10", 289.00, true},
    {"Anlasser", "EL20", 245.00, true},
    {"Lambdasonde", "EL30", 89.00, false},
    {"Stoßdämpfer vorne", "FW10", 79.00, false},
    {"Stoßdämpfer hinten", "FW10", 69.00, false},
    {"Querlenker", "FW20", 58.00, false},
    {"Spurstangenkopf", "FW30", 19.90, false},
    {"Radlagersatz", "FW40", 49.00, false},
    {"Kupplungssatz", "KU10", 199.00, true},
    {"Auspuffendtopf", "AU10", 94.00, false},
    {"Scheibenwischer", "ZB10", 16.90, false},
    {"Batterie 12V 70Ah", "BA10", 109.00, false},
    {"Glühlampe H7", "EL40", 6.40, false},
};

// Drawn per article and written into BEZEICHNUNG2 after "für "; the text also goes into the search
// column.
const char* const vehicles[] = {
    "VW Golf VII",    "Audi A4 B8",         "BMW 3er E90",     "Opel Astra J",
    "Ford Focus III", "Skoda Octavia III",  "Renault Clio IV", "Mercedes C-Klasse W204",
    "Seat Leon 5F",   "Toyota Corolla E21",
};

// The code becomes both EINSPEISERCODE and LIEFERANTENCODE of an article; the prefix starts its
// article number.
struct SupplierSeed {
    const char* code;
    const char* prefix;
    const char* name;
    const char* ort;
};

// Ten suppliers; suppliers() flags every other one for TecCom, starting with E001.
const SupplierSeed supplierSeeds[] = {
    {"E001", "NB", "Nordbrems Fahrzeugteile GmbH", "Hamburg"},
    {"E002", "FT", "Filtertechnik Weser AG", "Bremen"},
    {"E003", "ZK", "Zündkraft Elektrik KG", "Stuttgart"},
    {"E004", "MT", "Motorteile Harz GmbH", "Goslar"},
    {"E005", "FW", "Fahrwerk Elbe GmbH", "Dresden"},
    {"E006", "KS", "Kupplungs-Service Ruhr", "Essen"},
    {"E007", "AT", "Abgastechnik Main GmbH", "Frankfurt"},
    {"E008", "BL", "Batterie- und Lichttechnik", "Kassel"},
    {"E009", "RA", "Rhein-Auto-Parts GmbH", "Köln"},
    {"E010", "SD", "Südteile Distribution", "München"},
};

using FormatDE::money;

// A 13-digit EAN made of the prefix "40", ten random digits and the standard check digit. Digits
// are weighted 1, 3, 1, 3 from the left; a weighted sum of 87 gives (10 - 7) % 10 = 3, and a sum
// of 90 gives 0 rather than 10.
QString ean13(QRandomGenerator& r) {
    QString digits = QStringLiteral("40");
    for (int k = 0; k < 10; ++k)
        digits += QChar(u'0' + r.bounded(10));
    int sum = 0;
    for (int k = 0; k < 12; ++k)
        sum += (digits.at(k).unicode() - u'0') * (k % 2 ? 3 : 1);
    return digits + QChar(u'0' + (10 - sum % 10) % 10);
}

} // namespace

// m_random starts from the fixed seed here, so every DemoData object draws the same sequence.
DemoData::DemoData(ServerStore& store)
    : m_store(store)
    , m_random(seed) {}

// Customer number, login and password of each demo user. customers() walks this list twice, once
// to create the users and once to write their options, so a login added here gets both. One login
// and its password use non-ASCII characters.
QList<QStringList> DemoData::logins() {
    return {
        {QStringLiteral("10000"), QStringLiteral("DEMO"), QStringLiteral("demo")},
        {QStringLiteral("10000"), QStringLiteral("CHEF"), QStringLiteral("chef")},
        {QStringLiteral("10001"), QStringLiteral("JÜRGEN"), QStringLiteral("Grüße€1")},
        {QStringLiteral("10002"), QStringLiteral("LAGER"), QStringLiteral("lager")},
        {QStringLiteral("10003"), QStringLiteral("SPERRE"), QStringLiteral("sperre")},
        {QStringLiteral("10004"), QStringLiteral("EXPRESS"), QStringLiteral("express")},
        {QStringLiteral("10005"), QStringLiteral("FILIALE"), QStringLiteral("filiale")},
        {QStringLiteral("10006"), QStringLiteral("KREDIT"), QStringLiteral("kredit")},
    };
}

// The later steps rely on the branches, articles and customers inserted before them. The catalogue
// has articleCount articles capped at maxArticles, or 6000 for Size::Full and 400 otherwise when
// articleCount is zero or negative. Documents and offers span 365 or 90 days.
bool DemoData::generate(Size size, QString* error, int articleCount) {
    QSqlDatabase db = m_store.database();
    Transaction transaction(db);
    const bool full = size == Size::Full;
    DemoDocuments documents(db, m_random, m_articleNumbers);
    DemoServices services(m_store, m_random, m_articleNumbers);
    const int days = full ? 365 : 90;
    DemoSpecials specials(db);
    DemoNetwork network(db, m_articleNumbers);
    DemoProcurement procurement(db);
    const int count = articleCount > 0 ? std::min(articleCount, maxArticles) : full ? 6000 : 400;
    // || stops at the first failing step, so no later step runs on a partly filled store.
    if (!branches(db) || !suppliers(db) || !articles(db, count) || !specials.insert() ||
        !network.generate() || !customers(db) || !procurement.insert() || !documents.documents(days, full) ||
        !documents.offers(days) || !services.cardNotes() || !services.priceFiles() || !services.texts(full)) {
        // exec() sets m_error in this class's own steps; otherwise the message comes from the
        // first helper, in the listed order, that reports one, with services as the last resort.
        if (m_error.isEmpty())
            m_error = !specials.error().isEmpty()      ? specials.error()
                      : !network.error().isEmpty()     ? network.error()
                      : !procurement.error().isEmpty() ? procurement.error()
                      : !documents.error().isEmpty()   ? documents.error()
                                                       : services.error();
        if (error)
            *error = m_error;
        // A step can fail without leaving a text; the caller still gets a message.
        if (error && error->isEmpty())
            *error = QStringLiteral("Demodaten konnten nicht angelegt werden");
        return false;
    }
    // A failed commit returns false with neither m_error nor error set.
    if (!transaction.commit())
        return false;
    // The text index grew article by article; merged once, a lookup reads one segment.
    QSqlQuery merge(db);
    // Runs after the commit, outside the transaction; its outcome is the result of generate().
    return merge.exec(QStringLiteral("INSERT INTO ARTIKEL_TEXT (ARTIKEL_TEXT) VALUES ('optimize')"));
}

bool DemoData::exec(QSqlQuery& q) {
    if (q.exec())
        return true;
    // Only the first 60 characters of the query go with the database's error text, enough to tell
    // which statement failed.
    m_error = q.lastError().text() + QStringLiteral(" in ") + q.lastQuery().left(60);
    return false;
}

bool DemoData::branches(QSqlDatabase& db) {
    QSqlQuery q(db);
    // The binds below put the six extra columns first, in the order of this list, and then the
    // record's fields.
    q.prepare(RecordTable::insertSql<TFilialeKurz2>(
        QStringLiteral("FILIALE"),
        {QStringLiteral("POS"), QStringLiteral("TOUR"), QStringLiteral("EXTERN"), QStringLiteral("VIRTUELL"),
         QStringLiteral("RUECKSTAND_ERLAUBT"), QStringLiteral("BE_PARAM")}));
    int pos = 0;
    for (const BranchSeed& b : branchSeeds) {
        TFilialeKurz2 f;
        f.CODE = QLatin1String(b.code);
        f.BEZEICHNUNG = QStringLiteral("Filiale ") + QString::fromUtf8(b.name);
        f.KURZNAME = QString::fromUtf8(b.name).left(12);
        f.ART = QLatin1String(b.art);
        // Only the central and ordinary branches sell; external, virtual, own-warehouse and
        // not-for-delivery branches get "0".
        f.VERKAUFSFILIALE = f.ART == u"Z" || f.ART == u"F" ? QStringLiteral("1") : QStringLiteral("0");
        // "0" would drop the branch from the customer's branch list.
        f.LAGERMASKENINDEX = QString::number(pos + 1);
        // Hannover (F03) is the night-express branch of the demo's tenant.
        f.NACHTEXPRESS = pos % 3 == 0 || f.CODE == u"F03" ? QStringLiteral("1") : QStringLiteral("0");
        // Even positions offer express delivery: F01, F03, F05, F07, F09, F20 and F10.
        f.EILZUSTELLUNG = pos % 2 == 0 ? QStringLiteral("1") : QStringLiteral("0");
        f.PAKETDIENST = f.ART == u"V" ? QStringLiteral("0") : QStringLiteral("1");
        // Ids count from 100, so F01 has 100 and L77, the fourteenth, has 113.
        f.FILI_ID = QString::number(100 + pos);
        // The first six branches, F01 to F06, and any central branch belong to F01; the rest get
        // no central branch.
        f.ZUGEORDNETE_ZENTRALE = pos < 6 || f.ART == u"Z" ? QStringLiteral("F01") : QString();
        q.addBindValue(pos);
        // POS is the seed order from 0; tours run T01 to T14, zero-padded to two digits.
        q.addBindValue(QStringLiteral("T%1").arg(pos + 1, 2, 10, QLatin1Char('0')));
        q.addBindValue(f.ART == u"E" ? QStringLiteral("1") : QStringLiteral("0"));
        q.addBindValue(f.ART == u"V" ? QStringLiteral("1") : QStringLiteral("0"));
        // The external warehouse is procured from (received at the central
        // branch); the route business and the customer's own warehouse may
        // leave a rest as backorder.
        q.addBindValue(f.ART == u"E" ? QStringLiteral("0") : QStringLiteral("1"));
        // The external warehouse gets two procurement groups and the customer's own warehouse one
        // with an empty supplier; every other branch takes beParam from its seed, which is empty
        // where the seed gives none.
        q.addBindValue(f.ART == u"E"   ? QStringLiteral("2;F01;L4711;20;EXT;12,50;3;F01;L4711;20;EXP;19,90")
                       : f.ART == u"K" ? QStringLiteral("2;F01;;20;DEB;0,00")
                                       : QString::fromLatin1(b.beParam));
        RecordTable::bindFields(q, f);
        if (!exec(q))
            return false;
        ++pos;
    }
    return true;
}

bool DemoData::suppliers(QSqlDatabase& db) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO EINSPEISER (CODE, NAME, ORT, TECCOM) VALUES (?, ?, ?, ?)"));
    int k = 0;
    for (const SupplierSeed& s : supplierSeeds) {
        q.addBindValue(QLatin1String(s.code));
        q.addBindValue(QString::fromUtf8(s.name));
        q.addBindValue(QString::fromUtf8(s.ort));
        // TECCOM alternates starting with "1": E001, E003, E005, E007 and E009 are flagged.
        q.addBindValue(k++ % 2 == 0 ? QStringLiteral("1") : QStringLiteral("0"));
        if (!exec(q))
            return false;
    }
    return true;
}

// Writes count articles. For each it writes its stock rows and three net-price rows, and by chance
// graduated prices, a deposit and a TecCom availability row. Each article number goes into
// m_articleNumbers in insertion order for the later steps.
bool DemoData::articles(QSqlDatabase& db, int count) {
    QSqlQuery art(db), stock(db), price(db), grad(db), deposit(db), teccom(db);
    art.prepare(
        RecordTable::insertSql<TArtikelInfo>(QStringLiteral("ARTIKEL"), {QStringLiteral("SUCHTEXT")}));
    stock.prepare(
        QStringLiteral("INSERT INTO BESTAND (ARTIKELNR, FILIALE, VERFUEGBAR, RESERVIERT, RUECKSTAND, "
                       "BESTELLT, EINGANG) VALUES (?, ?, ?, 0, ?, ?, ?)"));
    price.prepare(
        QStringLiteral("INSERT INTO NETTOPREIS (ARTIKELNR, PREISGRUPPENNR, RABATT_P) VALUES (?, ?, ?)"));
    grad.prepare(QStringLiteral("INSERT INTO STAFFELPREIS (ARTIKELNR, AB_MENGE, RABATT_P) VALUES (?, ?, ?)"));
    deposit.prepare(QStringLiteral("INSERT INTO PFAND (ARTIKELNR, PFAND, ALTTEILWERT) VALUES (?, ?, ?)"));
    teccom.prepare(
        QStringLiteral("INSERT OR IGNORE INTO TECCOM_VERFUEGBARKEIT (EINSPEISER, ARTIKELNR, MENGE, "
                       "LIEFERDATUM) VALUES (?, ?, ?, ?)"));
    const QString today = FormatDE::formatDate(QDate::currentDate());
    // Cleared first, so a second run does not keep the numbers of the first.
    m_articleNumbers.clear();
    m_articleNumbers.reserve(count);
    for (int i = 0; i < count; ++i) {
        const PartSeed& part = partSeeds[m_random.bounded(int(std::size(partSeeds)))];
        const SupplierSeed& sup = supplierSeeds[m_random.bounded(int(std::size(supplierSeeds)))];
        const char* vehicle = vehicles[m_random.bounded(int(std::size(vehicles)))];
        // Unique nine digits per article behind a random leading digit.
        const QString digits =
            QString::number(1 + m_random.bounded(9)) +
            QStringLiteral("%1").arg(100000000 + i * 104729 % 800000000, 9, 10, QLatin1Char('0'));
        // The TecDoc form groups the ten digits 1-3-3-3: leading digit 3 with i = 1 gives "3 100
        // 104 729".
        const QString tecdoc = digits.left(1) + QLatin1Char(' ') + digits.mid(1, 3) + QLatin1Char(' ') +
                               digits.mid(4, 3) + QLatin1Char(' ') + digits.mid(7);
        TArtikelInfo a;
        a.NUMMER = QLatin1String(sup.prefix) + digits;
        a.TECDOCNR = tecdoc;
        // The short number: the number's letters and digits ("BL8100000000").
        a.ARTIKELNR_KURZ = a.NUMMER;
        a.BEZEICHNUNG = QString::fromUtf8(part.text);
        a.BEZEICHNUNG2 = QStringLiteral("für ") + QString::fromUtf8(vehicle);
        a.KURZBEZEICHNUNG = a.BEZEICHNUNG.left(20);
        a.EAN = ean13(m_random);
        a.EINHEIT = QStringLiteral("Stk");
        a.PE = QStringLiteral("1");
        a.TE = QStringLiteral("1");
        // Carton quantities of 1, 6, 11 or 16.
        a.KARTONSTUECK = QString::number(1 + m_random.bounded(4) * 5);
        a.BUCH_GR = QLatin1String(part.group);
        // The sale price is the base price times 0.80 to 1.19. The gross, dealer net and cost
        // prices are fixed shares of it (x1.19, x0.7, x0.55).
        const double vk = part.price * (0.8 + m_random.bounded(40) / 100.0);
        a.VK_PREIS = money(vk);
        a.VK_PREIS_INKL_MWST = money(vk * 1.19);
        a.NVK_PREIS = money(vk * 0.7);
        a.EINSTANDSPREIS = money(vk * 0.55);
        a.EINSPEISERCODE = QLatin1String(sup.code);
        a.LIEFERANTENCODE = QLatin1String(sup.code);
        a.LIEF_ARTIKELNR = tecdoc;
        // Every 97th article is blocked, starting at 13: 13, 110, 207 and so on.
        a.GESPERRT = i % 97 == 13 ? QStringLiteral("1") : QStringLiteral("0");
        a.ALTTEILSTEUER = part.oldPart ? QStringLiteral("1") : QStringLiteral("0");
        a.ALTTEIL = a.ALTTEILSTEUER;
        a.TAUSCHWERT = part.oldPart ? money(vk * 0.2) : QStringLiteral("0,00");
        // Weight 0.2 to 10.1 in steps of 0.1; the net weight equals the gross.
        a.BRUTTOGEWICHT = money(0.2 + m_random.bounded(100) / 10.0);
        a.NETTOGEWICHT = a.BRUTTOGEWICHT;
        // A few card notes and dangerous goods, so that 425 and 426 have something to tell.
        if (i % 11 == 0)
            a.BEMERKUNG = QStringLiteral("Einbauhinweis des Herstellers beachten.\nNur achsweise tauschen.");
        // Articles 7, 60, 113 and every 53rd after them get the dangerous-goods fields.
        if (i % 53 == 7) {
            a.UN_NUMMER = QStringLiteral("3480");
            a.GEFAHRENKLASSE = QStringLiteral("9");
        }
        a.UMSATZSTEUERCODE = QStringLiteral("1");
        a.SKONTOFAEHIG = QStringLiteral("1");
        a.ART = QStringLiteral("0");
        a.URSPRUNGSLAND = QStringLiteral("DE");
        a.ANLAGEDATUM = today;
        a.MAND_ID = QStringLiteral("6");
        a.ARTI_ID = QString::number(500000 + i);
        a.SERIALID = a.ARTI_ID;
        // Qt upper-cases umlauts, SQLite does not: the search column is prepared here.
        art.addBindValue(QString(a.BEZEICHNUNG + QLatin1Char(' ') + a.BEZEICHNUNG2).toUpper());
        RecordTable::bindFields(art, a);
        if (!exec(art))
            return false;
        // Recorded only after its insert succeeded.
        m_articleNumbers.append(a.NUMMER);

        for (const BranchSeed& b : branchSeeds) {
            // Branches without a factor are skipped without a draw. The others are skipped on a
            // 35-in-100 draw, so about 65 of 100 articles have a stock row in each stocked branch.
            if (b.stockFactor == 0 || m_random.bounded(100) < 35)
                continue;
            const int available = m_random.bounded(b.stockFactor + 1);
            stock.addBindValue(a.NUMMER);
            stock.addBindValue(QLatin1String(b.code));
            stock.addBindValue(available);
            // A backorder of 0 to 2 only where nothing is available. Ordered goods (0 to 19) come
            // on a 20-in-100 draw, and incoming goods (0 to 9) on a 10-in-100 draw.
            stock.addBindValue(available == 0 ? m_random.bounded(3) : 0);
            stock.addBindValue(m_random.bounded(100) < 20 ? m_random.bounded(20) : 0);
            stock.addBindValue(m_random.bounded(100) < 10 ? m_random.bounded(10) : 0);
            if (!exec(stock))
                return false;
        }
        // Price group g gets a discount of 10g plus 0 to 7 percent: group 1 between 10 and 17,
        // group 3 between 30 and 37.
        for (int group = 1; group <= 3; ++group) {
            price.addBindValue(a.NUMMER);
            price.addBindValue(QString::number(group));
            price.addBindValue(double(10 * group + m_random.bounded(8)));
            if (!exec(price))
                return false;
        }
        // About 15 in 100 articles get the same three graduated steps: 3 % from 5 pieces, 5 % from
        // 10 and 8 % from 25.
        if (m_random.bounded(100) < 15) {
            for (const auto& [from, pct] : {std::pair{5, 3.0}, std::pair{10, 5.0}, std::pair{25, 8.0}}) {
                grad.addBindValue(a.NUMMER);
                grad.addBindValue(from);
                grad.addBindValue(pct);
                if (!exec(grad))
                    return false;
            }
        }
        // Batteries carry a 7,50 deposit. Old parts carry no deposit, only their exchange value,
        // which is 0,00 for batteries since they are not old parts.
        if (part.oldPart || QLatin1String(part.group) == u"BA10") {
            deposit.addBindValue(a.NUMMER);
            deposit.addBindValue(QLatin1String(part.group) == u"BA10" ? QStringLiteral("7,50")
                                                                      : QStringLiteral("0,00"));
            deposit.addBindValue(a.TAUSCHWERT);
            if (!exec(deposit))
                return false;
        }
        // About 10 in 100 articles get a TecCom availability of 0 to 49 pieces for delivery one to
        // five days out; OR IGNORE skips a row that collides with an existing key instead of
        // failing the run.
        if (m_random.bounded(100) < 10) {
            teccom.addBindValue(a.EINSPEISERCODE);
            teccom.addBindValue(a.NUMMER);
            teccom.addBindValue(m_random.bounded(50));
            teccom.addBindValue(FormatDE::formatDate(QDate::currentDate().addDays(1 + m_random.bounded(5))));
            if (!exec(teccom))
                return false;
        }
    }
    return true;
}

// Seven customers with three delivery addresses each, then the demo users, the master login, every
// user's options, the delivery codes with their kinds, and order and tour times for the selling
// branches.
bool DemoData::customers(QSqlDatabase& db) {
    struct CustomerSeed {
        const char* nummer;
        const char* name;
        const char* strasse;
        const char* ort;
        const char* filiale;
        const char* gruppe;
        bool blocked;
    };
    const CustomerSeed seeds[] = {
        {"10000", "Autohaus Demo GmbH", "Werkstattweg 1", "30159 Hannover", "F03", "1", false},
        {"10001", "Kfz-Meisterbetrieb Jürgen Müller", "Grüner Weg 12", "22049 Hamburg", "F15", "2", false},
        {"10002", "Teile-Express Nord OHG", "Hafenstraße 7", "23552 Lübeck", "F05", "3", false},
        {"10003", "Gesperrt & Söhne KG", "Am Zaun 3", "24103 Kiel", "F04", "1", true},
        // Their backorder terms come with DemoProcurement: 10004 takes no
        // backorder, 10005 only on its central branch.
        {"10004", "Expressdienst Weser GmbH", "Am Deich 4", "28195 Bremen", "F02", "2", false},
        {"10005", "Hanse Autoteile Filialbetrieb KG", "Holstenstraße 20", "23552 Lübeck", "F05", "1", false},
        // 10006 has a small credit line: a booking beyond it keeps the rest.
        {"10006", "Kreditrahmen Autoservice KG", "Zollstraße 6", "49074 Osnabrück", "F03", "1", false},
    };
    QSqlQuery deb(db), adr(db);
    deb.prepare(RecordTable::insertSql<TDebitor>(QStringLiteral("DEBITOR"), {}));
    adr.prepare(RecordTable::insertSql<TLieferadresse>(QStringLiteral("LIEFERADRESSE"), {}));
    int id = 1;
    for (const CustomerSeed& c : seeds) {
        TDebitor d;
        d.NUMMER = QLatin1String(c.nummer);
        d.NAME = QString::fromUtf8(c.name);
        // The short name is the first 15 characters of the name, upper-cased.
        d.KURZNAME = d.NAME.left(15).toUpper();
        d.STRASSE = QString::fromUtf8(c.strasse);
        d.PLZ_ORT = QString::fromUtf8(c.ort);
        d.TELEFON = QStringLiteral("0511 4711-") + QString::number(id);
        d.FILIALE = QLatin1String(c.filiale);
        d.PREISGRUPPENNR = QLatin1String(c.gruppe);
        d.LIEFERUNGSCODE = QStringLiteral("20");
        d.GESPERRT = c.blocked ? QStringLiteral("1") : QStringLiteral("0");
        d.AUFTRAGSSPERRE = d.GESPERRT;
        d.MWST_PFLICHTIG = QStringLiteral("1");
        d.WAEHRUNGSCODE = QStringLiteral("EUR");
        d.LAENDERCODE = QStringLiteral("D");
        d.SPRACHCODE = QStringLiteral("D");
        d.KREDITMAX = d.NUMMER == u"10006" ? QStringLiteral("60,00") : QStringLiteral("25000,00");
        d.RECH_RABATT_P = QStringLiteral("0,00");
        d.DURCHFAKTURIERUNG = QStringLiteral(" ");
        d.PD_ERSTELLEN = QStringLiteral("1");
        d.PD_FORMAT = QStringLiteral("CSV");
        d.PD_DATEIART = QStringLiteral("ZIP");
        d.PD_BRUTTOPREIS = QStringLiteral("0");
        d.TOURFILIALE = d.FILIALE;
        d.TOURNR = QStringLiteral("T01");
        // DEBI_ID follows seed order, so 10000 gets 1 and 10006 gets 7; the id checks below rely
        // on that order.
        d.DEBI_ID = QString::number(id);
        // 10000 and 10001 may keep their own warehouse with the wholesaler.
        d.DEBI_VERK_ID = id <= 2 ? QStringLiteral("1") : QStringLiteral("0");
        // 10000 may order from virtual branches (the route business F99).
        d.DEBI_VERTR_ID = id == 1 ? QStringLiteral("1") : QStringLiteral("0");
        d.DEBI_DEBI_ID = id == 1 ? QStringLiteral("1") : QStringLiteral("0");
        // 10005 keeps its backorders on its own branch (the client moves a
        // rest there), which its terms refuse.
        d.DEBI_LAND_ID = d.NUMMER == u"10005" ? QStringLiteral("1") : QStringLiteral("0");
        d.MAND_ID = QStringLiteral("6");
        RecordTable::bindFields(deb, d);
        if (!exec(deb))
            return false;

        // Address 0 is the customer's own, as standard and debtor address with its own street.
        // Address 1 is the warehouse with night delivery possible, and address 2 the branch with
        // delivery code 98.
        const QStringList names = {d.NAME, d.NAME + QStringLiteral(" Lager"),
                                   d.NAME + QStringLiteral(" Filiale")};
        for (int k = 0; k < names.size(); ++k) {
            TLieferadresse l;
            l.KUNDENNR = d.NUMMER;
            l.CODE = QString::number(k);
            l.NAME = names.at(k);
            l.STRASSE = k == 0 ? d.STRASSE : QStringLiteral("Industriestraße %1").arg(10 + k);
            l.PLZ_ORT = d.PLZ_ORT;
            l.LAENDERCODE = QStringLiteral("D");
            l.TOURFILIALE = d.FILIALE;
            // Tours T01 to T03 for addresses 0 to 2.
            l.TOURNR = QStringLiteral("T0%1").arg(k + 1);
            l.NACHTANLIEF_MOEGLICH = k == 1 ? QStringLiteral("1") : QStringLiteral("0");
            l.LIEFERUNGSCODE = k == 2 ? QStringLiteral("98") : QStringLiteral("20");
            l.STANDARD = k == 0 ? QStringLiteral("1") : QStringLiteral("0");
            l.DEBITORADR = k == 0 ? QStringLiteral("1") : QStringLiteral("0");
            l.SPAET_BESTELLZEIT = QStringLiteral("17:30");
            l.MAND_ID = QStringLiteral("6");
            // Address ids are ten times the customer id plus the code: customer 3 gets 30, 31 and
            // 32.
            l.LIAD_ID = QString::number(id * 10 + k);
            RecordTable::bindFields(adr, l);
            if (!exec(adr))
                return false;
        }
        ++id;
    }
    for (const QStringList& login : logins()) {
        // Each login works at its customer's branch, F03 where no other is listed.
        const QString filiale = login.at(0) == u"10001"   ? QStringLiteral("F15")
                                : login.at(0) == u"10004" ? QStringLiteral("F02")
                                : login.at(0) == u"10005" ? QStringLiteral("F05")
                                                          : QStringLiteral("F03");
        // The last argument is the login with only its first letter kept upper-case: DEMO becomes
        // Demo.
        if (!m_store.addUser(login.at(0), login.at(1), login.at(2), filiale, QStringLiteral("Demo"),
                             login.at(1).left(1) + login.at(1).mid(1).toLower()))
            return false;
    }
    // The workshop's owner sets what its staff may change.
    if (!m_store.addMaster(QStringLiteral("10000"), QStringLiteral("CHEF")))
        return false;
    QSqlQuery opt(db);
    // OR REPLACE lets a key written twice for one user keep its later value; the per-login lists
    // come after the shared options.
    opt.prepare(QStringLiteral("INSERT OR REPLACE INTO BENUTZER_OPTION (KDNR, BENU_LOGIN, BESE_KEY, "
                               "BESE_VALUE) VALUES (?, ?, ?, ?)"));
    const QList<QPair<QString, QString>> options = {
        {QStringLiteral("DISCONNECT_ERLAUBT"), QStringLiteral("1")},
        {QStringLiteral("PING"), QStringLiteral("Off")},
        {QStringLiteral("_M_PREISANZEIGE"), QStringLiteral("1")},
        {QStringLiteral("_M_BESTELLEN_ERLAUBT"), QStringLiteral("1")},
        {QStringLiteral("BESTAND_FILTER_ALLGEMEIN"), QStringLiteral("0")},
        // The TecCom inquiry of the procurement decision.
        {QStringLiteral("EXPRESSAUFTRAG_ERLAUBT"), QStringLiteral("ON")},
        // The administration mode, off; a login without it complains. Its
        // name stands in the programs only scrambled.
        {Scramble::unscramble(QStringLiteral("035082889A929CBE9A9E88AAA6")), QStringLiteral("0")},
        // The document browser: every kind of document with its prices, the
        // CSV export, documents sent on request, open items and the mail
        // address for documents kept by the server.
        {QStringLiteral("_M_BELEGE_BESTELLUNG_ZEIGEN"), QStringLiteral("ON")},
        {QStringLiteral("_M_BELEGE_BESTELLUNGPREISE_ZEIGEN"), QStringLiteral("ON")},
        {QStringLiteral("_M_BELEGE_LIEFERSCHEIN_ZEIGEN"), QStringLiteral("ON")},
        {QStringLiteral("_M_BELEGE_LIEFERSCHEINPREISE_ZEIGEN"), QStringLiteral("ON")},
        {QStringLiteral("_M_BELEGE_RECHNUNG_ZEIGEN"), QStringLiteral("ON")},
        {QStringLiteral("_M_BELEGE_GUTSCHRIFT_ZEIGEN"), QStringLiteral("ON")},
        {QStringLiteral("_M_BELEGE_CSV_SPEICHERN"), QStringLiteral("ON")},
        {QStringLiteral("_M_BELEGE_DOKUMENTE_ANFORDERN"), QStringLiteral("ON")},
        {QStringLiteral("OFFENE_POSTEN_ERLAUBT"), QStringLiteral("ON")},
        {QStringLiteral("BELEG_EMAIL_SPEICHERN"), QStringLiteral("ON")},
        // The price file, checked on request ("Jetzt prüfen" on "Preise").
        {QStringLiteral("_M_PREISDATEI_ERLAUBT"), QStringLiteral("ON")},
    };
    // The branches whose stock counts for the demo customer; its own
    // warehouse is shown and serves first.
    const QList<QPair<QString, QString>> demoCustomer = {
        {QStringLiteral("GUELTIGE_FILIALEN"), QStringLiteral("F01;F02;F03;F05;F15;")},
        {QStringLiteral("DEBITOR_LAGER_MODUS"), QStringLiteral("2")},
    };
    // The address the demo user's documents go to by mail, and the demo
    // user's price factors: brake fluid (BR50, article SP 110) a quarter
    // above the net price, and a default factor below 1, which the client
    // ignores. The draft grid always applies them; the other price displays
    // only where the server's price mode is not PREIS_ORACLE.
    const QList<QPair<QString, QString>> demoUser = {
        {QStringLiteral("BELEG_EMAILADRESSE"), QStringLiteral("einkauf@werkstatt-demo.de")},
        {QStringLiteral("_M_PREISFAKTOR_BGR_BR50"), QStringLiteral("1,25")},
        {QStringLiteral("_M_PREISFAKTOR"), QStringLiteral("0,9")},
    };
    // Every login gets the shared options. Customer 10000 also gets its branch settings, its DEMO
    // login the mail address and price factors, and its CHEF login the administration view.
    for (const QStringList& login : logins()) {
        QList<QPair<QString, QString>> own = options;
        if (login.at(0) == u"10000")
            own += demoCustomer;
        if (login.at(0) == u"10000" && login.at(1) == u"DEMO")
            own += demoUser;
        // The workshop's owner sees the options' "Verwaltung", where the
        // master check unlocks the restricted options.
        if (login.at(0) == u"10000" && login.at(1) == u"CHEF")
            own += {{QStringLiteral("_M_VERWALTUNG_SICHTBAR"), QStringLiteral("ON")}};
        for (const auto& [key, value] : own) {
            opt.addBindValue(login.at(0));
            opt.addBindValue(login.at(1));
            opt.addBindValue(RecordTable::text(key));
            opt.addBindValue(RecordTable::text(value));
            if (!exec(opt))
                return false;
        }
    }

    QSqlQuery code(db), kind(db), deadline(db), times(db);
    code.prepare(RecordTable::insertSql<TLieferung>(QStringLiteral("LIEFERUNG"), {}));
    // Delivery on the tour, pick-up at three branches, night express, parcel service.
    const QStringList codes = {
        QStringLiteral("20;Zustellung;Z;"),          QStringLiteral("02;Abholung Hannover;1;F03"),
        QStringLiteral("03;Abholung Ostrand;1;F15"), QStringLiteral("04;Abholung Lübeck;1;F05"),
        QStringLiteral("97;Nachtexpress;N;"),        QStringLiteral("98;Paketdienst;P;")};
    int lid = 1;
    for (const QString& c : codes) {
        TLieferung l;
        // Each code line has four ';'-separated fields: "02;Abholung Hannover;1;F03" gives code
        // 02, the name, kind 1 and pick-up branch F03. The other codes leave the branch empty.
        l.CODE = c.section(QLatin1Char(';'), 0, 0);
        l.NAME = c.section(QLatin1Char(';'), 1, 1);
        l.LIEFERART = c.section(QLatin1Char(';'), 2, 2);
        l.ABHOL_ZIELFILIALE = c.section(QLatin1Char(';'), 3, 3);
        // Dealers may use every demo code; the client keeps only codes flagged "1".
        l.HAENDLER_J_N = QStringLiteral("1");
        // Night express (97) carries a 9,50 surcharge and parcel service (98) 6,90 delivery costs.
        l.GEBUEHREN_ZUSCHLAG = l.CODE == u"97" ? QStringLiteral("9,50") : QStringLiteral("0,00");
        l.ZUSTELLUNGSKOSTEN = l.CODE == u"98" ? QStringLiteral("6,90") : QStringLiteral("0,00");
        l.MAND_ID = QStringLiteral("6");
        l.LIEF_ID = QString::number(lid++);
        RecordTable::bindFields(code, l);
        if (!exec(code))
            return false;
        // One kind each; the pick-up codes share the kind "1", by which
        // the client finds the pick-up code of a branch.
        kind.prepare(QStringLiteral("INSERT OR IGNORE INTO LIEFERART (CODE, NAME) VALUES (?, ?)"));
        kind.addBindValue(l.LIEFERART);
        kind.addBindValue(l.NAME.section(QLatin1Char(' '), 0, 0));
        if (!exec(kind))
            return false;
    }
    deadline.prepare(
        QStringLiteral("INSERT INTO BESTELLZEIT (FILIALE, NAME, LIEFERADR, LIEFERUNGSART, STARTZEIT, "
                       "ENDEZEIT) VALUES (?, ?, '', ?, ?, ?)"));
    times.prepare(
        QStringLiteral("INSERT INTO ZUSTELLZEIT (FILIALE, TOURNR, ABFAHRT, ANKUNFT) VALUES (?, ?, ?, ?)"));
    // Only the central and ordinary branches, F01 to F09 and F15, get order windows and tours.
    for (const BranchSeed& b : branchSeeds) {
        if (QLatin1String(b.art) != u"F" && QLatin1String(b.art) != u"Z")
            continue;
        // Each branch gets two delivery windows split at 11:30, a night-express window until 18:30
        // and a parcel window until 15:00.
        for (const auto& [kindCode, start, end] :
             {std::tuple{"Z", "07:00", "11:30"}, std::tuple{"Z", "11:30", "16:00"},
              std::tuple{"N", "16:00", "18:30"}, std::tuple{"P", "07:00", "15:00"}}) {
            deadline.addBindValue(QLatin1String(b.code));
            deadline.addBindValue(QString::fromUtf8(b.name));
            deadline.addBindValue(QLatin1String(kindCode));
            deadline.addBindValue(QLatin1String(start));
            deadline.addBindValue(QLatin1String(end));
            if (!exec(deadline))
                return false;
        }
        for (int tour = 1; tour <= 3; ++tour) {
            times.addBindValue(QLatin1String(b.code));
            times.addBindValue(QStringLiteral("T0%1").arg(tour));
            // Tour t leaves at (6 + 3t):00 and arrives at (7 + 3t):30: T01 runs 09:00 to 10:30,
            // T02 12:00 to 13:30 and T03 15:00 to 16:30.
            times.addBindValue(QStringLiteral("%1:00").arg(6 + tour * 3, 2, 10, QLatin1Char('0')));
            times.addBindValue(QStringLiteral("%1:30").arg(7 + tour * 3, 2, 10, QLatin1Char('0')));
            if (!exec(times))
                return false;
        }
    }
    return true;
}
