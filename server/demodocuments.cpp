/*
 * Fills a database with demo sales documents and offers for the customers listed below, dated back
 * from today. DemoDocuments keeps the connection, a shared random generator, the article numbers
 * to draw from, a per-article cache and the last error text. Its bool methods report failure by
 * returning false, and exec keeps the text of a failed query in m_error. documents() reads each
 * customer with readParty and writes orders. For orders older than three days it also writes
 * delivery notes, invoices, returns and credits, each built by copying fields by name from the one
 * before, and at the end it stores the next number of each series. offers() writes offers through
 * OfferStore on its own.
 */
#include "demodocuments.h"

#include "model/conversions.h"
#include "model/formatde.h"
#include "model/records.h"
#include "store/offerstore.h"
#include "store/recordtable.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Customers handled by documents() and offers(), in this order. documents() needs an entry in
// partySeeds for each of them, and both methods need a DEBITOR row for each.
const QString customers[] = {QStringLiteral("10000"), QStringLiteral("10001"), QStringLiteral("10002")};
// The warehouse customer that orders several times a day in the full demo.
const QString busyCustomer = QStringLiteral("10002");

// What the debitor record does not tell about a customer's documents: the
// second name line and the extra address line of the invoice address, the
// people orders are placed by, and the login that placed them.
struct PartySeed {
    // Matched against the customer number in readParty. All strings are read as UTF-8, so the
    // umlauts in the initializers come through intact.
    const char* kdnr;
    const char* name2;
    const char* adresse;
    const char* user;
    const char* contacts; // separated by ";"
};

// Searched linearly; a customer without an entry here makes documents() fail.
const PartySeed partySeeds[] = {
    {"10000", "Buchhaltung", "Postfach 10 47 11", "DEMO", "Frau Becker;Herr Yilmaz"},
    {"10001", "Inh. Jürgen Müller", "Hinterhaus", "JÜRGEN", "Herr Müller"},
    {"10002", "Wareneingang", "Tor 3", "LAGER", "Frau Petersen;Herr Jensen;Frau Nowak"},
};

using FormatDE::money;

// Prepares the INSERT that RecordTable builds for record type R and this table. Callers bind the
// values of any extra key columns with addBindValue before RecordTable::bindFields adds the
// record's fields.
template <class R> void prepareInsert(QSqlQuery& q, const QString& table, const QStringList& keys = {}) {
    q.prepare(RecordTable::insertSql<R>(table, keys));
}

} // namespace

// Only keeps its arguments. m_articleQuery is bound to the connection here but is prepared on the
// first call of article().
DemoDocuments::DemoDocuments(QSqlDatabase db, QRandomGenerator& random, const QStringList& articleNumbers)
    : m_db(db)
    , m_random(random)
    , m_articleNumbers(articleNumbers)
    , m_articleQuery(db) {}

// Runs a prepared query. On failure it stores the driver's error text plus the first 60 characters
// of the SQL in m_error, so callers can simply return false.
bool DemoDocuments::exec(QSqlQuery& q) {
    if (q.exec())
        return true;
    m_error = q.lastError().text() + QStringLiteral(" in ") + q.lastQuery().left(60);
    return false;
}

// Draws uniformly from the article numbers given to the constructor; the list must not be empty.
QString DemoDocuments::randomArticle() {
    return m_articleNumbers.at(m_random.bounded(int(m_articleNumbers.size())));
}

// Fills party from two sources: the fixed seed supplies what DEBITOR lacks, then the debitor row
// and its delivery addresses follow. Fails if either the seed or the debitor row is missing; a
// failing LIEFERADRESSE query keeps the message from exec.
bool DemoDocuments::readParty(const QString& kdnr, Party* party) {
    const auto seed = std::find_if(std::begin(partySeeds), std::end(partySeeds),
                                   [&kdnr](const PartySeed& s) { return kdnr == QLatin1String(s.kdnr); });
    if (seed == std::end(partySeeds)) {
        m_error = QStringLiteral("Kunde %1 hat keine Belegdaten").arg(kdnr);
        return false;
    }
    party->name2 = QString::fromUtf8(seed->name2);
    party->adresse = QString::fromUtf8(seed->adresse);
    party->user = QString::fromUtf8(seed->user);
    party->contacts = QString::fromUtf8(seed->contacts).split(QLatin1Char(';'));

    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT NAME, STRASSE, PLZ_ORT, FILIALE FROM DEBITOR WHERE NUMMER = ?"));
    q.addBindValue(kdnr);
    // A failed query and a missing row both end here, so any message from exec is replaced by the
    // missing-customer text.
    if (!exec(q) || !q.next()) {
        m_error = QStringLiteral("Kunde %1 fehlt").arg(kdnr);
        return false;
    }
    party->name = q.value(0).toString();
    party->strasse = q.value(1).toString();
    party->plzOrt = q.value(2).toString();
    party->filiale = q.value(3).toString();
    // Codes are cast to integers for ordering, so code 10 sorts after 2 rather than before it as
    // text would.
    q.prepare(QStringLiteral("SELECT CODE, NAME, STRASSE, PLZ_ORT, LIEFERUNGSCODE FROM LIEFERADRESSE "
                             "WHERE KUNDENNR = ? ORDER BY CAST(CODE AS INTEGER)"));
    q.addBindValue(kdnr);
    if (!exec(q))
        return false;
    // Each row becomes one Address, in the order code, name, street, postcode and town, delivery
    // code.
    while (q.next())
        party->addresses.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                 q.value(3).toString(), q.value(4).toString()});
    // Address 3, an outside store the customer has given up: his address
    // list no longer has it, the documents delivered there still name it.
    party->addresses.append({QString::number(party->addresses.size()),
                             party->name + QStringLiteral(" Außenlager"), QStringLiteral("Gewerbering 5"),
                             party->plzOrt, QStringLiteral("20")});
    return true;
}

// Returns an article's facts from the cache if it has been seen before, otherwise from ARTIKEL.
// Only articles that are found get cached, so asking again for a missing one queries again.
bool DemoDocuments::article(const QString& nummer, ArticleFacts* facts) {
    if (const auto it = m_articles.constFind(nummer); it != m_articles.constEnd()) {
        *facts = *it;
        return true;
    }
    // The shared query is prepared once, when its text is still empty; later calls only bind the
    // new number.
    if (m_articleQuery.lastQuery().isEmpty())
        m_articleQuery.prepare(
            QStringLiteral("SELECT BEZEICHNUNG, BEZEICHNUNG2, VK_PREIS, BUCH_GR, TAUSCHWERT, ALTTEILSTEUER "
                           "FROM ARTIKEL WHERE NUMMER = ?"));
    m_articleQuery.addBindValue(nummer);
    if (!exec(m_articleQuery))
        return false;
    if (!m_articleQuery.next()) {
        m_error = QStringLiteral("Artikel %1 fehlt").arg(nummer);
        return false;
    }
    ArticleFacts& f = *facts;
    f.nummer = nummer;
    f.text = m_articleQuery.value(0).toString();
    f.text2 = m_articleQuery.value(1).toString();
    // An empty or unparseable price becomes 0.
    f.price = Convert::toFloatDef(m_articleQuery.value(2).toString(), 0.0);
    f.buchGr = m_articleQuery.value(3).toString();
    f.exchangeValue = m_articleQuery.value(4).toString();
    // Only an ALTTEILSTEUER of exactly "1" marks the article as one whose old part is taken back.
    f.oldPart = m_articleQuery.value(5).toString() == u"1";
    // Releases the result set so that the prepared query can be executed again for the next
    // number.
    m_articleQuery.finish();
    m_articles.insert(nummer, f);
    return true;
}

// For every customer, walks from the given number of days ago up to yesterday. Each day yields a
// random number of orders, and each order is written as a head and its lines. The numbers of each
// series run on across customers. The method stops at the first failure.
bool DemoDocuments::documents(int days, bool busyWarehouse) {
    // Extra column bound ahead of each dated head's fields: the head's date in ISO form.
    const QStringList dated{QStringLiteral("SORTDATUM")};
    QSqlQuery vkk(m_db), vkz(m_db), dlk(m_db), dlz(m_db), drk(m_db), drz(m_db), dgk(m_db), dgz(m_db),
        ret(m_db), alt(m_db);
    prepareInsert<TVerkaufsKopf>(vkk, QStringLiteral("VERKAUFSKOPF"), dated);
    prepareInsert<TVerkaufsZeile>(vkz, QStringLiteral("VERKAUFSZEILE"));
    prepareInsert<TDebitorLieferKopf>(dlk, QStringLiteral("DEBITORLIEFERKOPF"), dated);
    prepareInsert<TDebitorLieferZeile>(dlz, QStringLiteral("DEBITORLIEFERZEILE"));
    prepareInsert<TDebitorRechnungsKopf>(drk, QStringLiteral("DEBITORRECHNUNGSKOPF"), dated);
    prepareInsert<TDebitorRechnungsZeile>(drz, QStringLiteral("DEBITORRECHNUNGSZEILE"));
    prepareInsert<TDebitorGutschriftsKopf>(dgk, QStringLiteral("DEBITORGUTSCHRIFTSKOPF"), dated);
    prepareInsert<TDebitorGutschriftsZeile>(dgz, QStringLiteral("DEBITORGUTSCHRIFTSZEILE"));
    prepareInsert<TRuecksendeArtikel>(ret, QStringLiteral("RUECKSENDEARTIKEL"), {QStringLiteral("KDNR")});
    // Old-part rows are written directly: status is always 'offen' and OELIWERT always '0', and
    // the other values are bound in placeholder order.
    alt.prepare(QStringLiteral("INSERT INTO ALTTEIL (KDNR, BELEG, STATUS, ARTIKELNR, BEZEICHNUNG, ALTWERT, "
                               "OELIWERT, DATUM) VALUES (?, ?, 'offen', ?, ?, ?, '0', ?)"));
    const QDate today = QDate::currentDate();
    // Starting numbers of the order, delivery, invoice and credit series and of the return ids.
    // furtherUnit starts far above ruar, so the ids of extra returned units never meet the
    // per-line ids.
    qint64 ab = 100001, ls = 200001, rg = 300001, gs = 400001, ruar = 1, furtherUnit = 50000001;
    for (const QString& kdnr : customers) {
        Party party;
        if (!readParty(kdnr, &party))
            return false;
        // Only the busy customer gets heavy ordering, and only when busyWarehouse is set.
        const bool busy = busyWarehouse && kdnr == busyCustomer;
        for (int day = days; day >= 1; --day) {
            // A workshop orders on about every third day, the busy warehouse
            // several times every day.
            const int orders = busy ? 7 + m_random.bounded(6) : m_random.bounded(100) < 30 ? 1 : 0;
            const QDate date = today.addDays(-day);
            const QString datum = FormatDE::formatDate(date);
            for (int order = 0; order < orders; ++order) {
                TVerkaufsKopf head;
                head.ART = QStringLiteral("AB");
                head.KUNDENNR = kdnr;
                head.DEBITORNR = kdnr;
                head.NUMMER = QString::number(ab++);
                head.NAME = party.name;
                head.NAME_2 = party.name2;
                head.STRASSE = party.strasse;
                head.ADRESSE = party.adresse;
                head.PLZ_ORT = party.plzOrt;
                // Most orders name the person who placed them; the rest go to the company.
                if (m_random.bounded(100) < 75)
                    head.Z_H = party.contacts.at(m_random.bounded(int(party.contacts.size())));
                // Any of the party's addresses can be the delivery address, including the outside
                // store that is no longer listed.
                const Address& to = party.addresses.at(m_random.bounded(int(party.addresses.size())));
                head.LIEFERNR = to.code;
                head.LIEFERNAME = to.name;
                head.LIEFERSTRASSE = to.strasse;
                head.LIEFERORT = to.plzOrt;
                head.LIEFERUNGSCODE = to.lieferungscode;
                head.AUFTRAGSFILIALE = party.filiale;
                head.KUNDENFILIALE = party.filiale;
                head.AUFTRAGSDATUM = datum;
                head.BELEGDATUM = datum;
                head.BUCHUNGSDATUM = datum;
                // A random four-digit reference, from 1000 to 9999.
                head.IHRE_REFERENZ = QStringLiteral("Auftrag %1").arg(m_random.bounded(9000) + 1000);
                head.BUCHUNGSTEXT = QStringLiteral("Bestellung Online-Shop");
                head.BENUTZER = party.user;
                head.MAND_ID = QStringLiteral("6");
                head.VKK_ID = head.NUMMER;
                // Orders from the last three days stay open: every line is a backorder, and no
                // delivery, invoice or old-part row follows.
                const bool delivered = day > 3;
                head.GELIEFERT = delivered ? QStringLiteral("1") : QStringLiteral("0");
                double sum = 0;
                const int lineCount = 1 + m_random.bounded(6);
                QList<TVerkaufsZeile> lines;
                for (int k = 1; k <= lineCount; ++k) {
                    ArticleFacts fact;
                    if (!article(randomArticle(), &fact))
                        return false;
                    const int menge = 1 + m_random.bounded(4);
                    TVerkaufsZeile z;
                    z.BELEGART = QStringLiteral("AB");
                    z.KUNDENNR = kdnr;
                    z.BELEGNR = head.NUMMER;
                    z.LFD_NR = QString::number(k);
                    z.ART = QStringLiteral("0");
                    z.NUMMER = fact.nummer;
                    z.FILIALE = party.filiale;
                    z.BUCH_GR = fact.buchGr;
                    z.TEXT = fact.text;
                    z.TEXT_2 = fact.text2;
                    z.EINHEIT = QStringLiteral("Stk");
                    z.MENGE = QString::number(menge);
                    // Delivered orders still leave about 5 percent of their lines as backorders;
                    // their full quantity stays open and none of it counts as delivered.
                    const bool backorder = !delivered || m_random.bounded(100) < 5;
                    z.RESTAUFTRAG_MENGE = backorder ? z.MENGE : QStringLiteral("0");
                    z.ZU_LIEFERN = z.MENGE;
                    z.STUECKPREIS = money(fact.price);
                    z.VK_PREIS = z.STUECKPREIS;
                    // The customer's discount on the list price.
                    z.BRUTTOPREIS = money(fact.price / 0.82);
                    // The list price is the unit price divided by 0.82, so a unit price of 82,00
                    // shows a list price of 100,00 and matches the 18 percent in RABATT_P.
                    z.NETTOPREIS = z.STUECKPREIS;
                    z.RABATT_P = QStringLiteral("18,00");
                    z.NETTOBETRAG = money(fact.price * menge);
                    // 19 percent VAT: 3 units at 10,00 give 30,00 net and 35,70 gross.
                    z.BRUTTOBETRAG = money(fact.price * menge * 1.19);
                    z.MWST_P = QStringLiteral("19,00");
                    z.GELIEFERT = delivered && !backorder ? z.MENGE : QStringLiteral("0");
                    z.AUFTRAGSDATUM = datum;
                    z.BENUTZER = head.BENUTZER;
                    z.DEBITORNR = kdnr;
                    // The head totals are built from unformatted net amounts rather than from the
                    // rounded line values.
                    sum += fact.price * menge;
                    lines.append(z);
                    // Lines are inserted before their head, because the head's totals are known
                    // only once all lines have been summed.
                    RecordTable::bindFields(vkz, z);
                    if (!exec(vkz))
                        return false;
                    // Old-part rows are written only for delivered orders of articles marked as
                    // old-part articles, carrying the article's exchange value.
                    if (fact.oldPart && delivered) {
                        alt.addBindValue(RecordTable::text(kdnr));
                        alt.addBindValue(head.NUMMER);
                        alt.addBindValue(fact.nummer);
                        alt.addBindValue(z.TEXT);
                        alt.addBindValue(fact.exchangeValue);
                        alt.addBindValue(datum);
                        if (!exec(alt))
                            return false;
                    }
                }
                head.NETTOSUMME = money(sum);
                head.BRUTTOSUMME = money(sum * 1.19);
                // SORTDATUM is bound first, then the head's fields, matching the prepared
                // statement.
                vkk.addBindValue(date.toString(Qt::ISODate));
                RecordTable::bindFields(vkk, head);
                if (!exec(vkk))
                    return false;
                if (!delivered)
                    continue;

                // Delivered the day after the order and invoiced with it: the heads
                // and lines take the order's values and add their own.
                auto lk = RecordTable::copyByName<TDebitorLieferKopf>(head);
                // The delivery note takes the next LS number and names the order; its delivery
                // date is the day after the order.
                lk.NUMMER = QString::number(ls++);
                lk.DEBITORENNR = kdnr;
                lk.LIEFERDATUM = FormatDE::formatDate(date.addDays(1));
                lk.EVTL_AUFTRAGSNR = head.NUMMER;
                lk.STATUS = QStringLiteral("geliefert");
                lk.FILIALE = party.filiale;
                lk.VON_FILIALE = party.filiale;
                lk.DEBLK_ID = lk.NUMMER;
                // The invoice is copied from the delivery note rather than from the order, so it
                // inherits the delivery fields set just above.
                auto rk = RecordTable::copyByName<TDebitorRechnungsKopf>(lk);
                rk.NUMMER = QString::number(rg++);
                rk.BUCHUNGSDATUM = lk.LIEFERDATUM;
                rk.BELEGDATUM = lk.LIEFERDATUM;
                // Due 31 days after the order, which is 30 days after the invoice date.
                rk.FAELLIGKEITSDATUM = FormatDE::formatDate(date.addDays(31));
                rk.DEBRK_ID = rk.NUMMER;
                rk.BUCHUNGSTEXT = QStringLiteral("Warenlieferung ") + lk.NUMMER;
                // Set only after rk was copied from lk, so the invoice copy does not take it over.
                lk.EVTL_RG_NR = rk.NUMMER;
                // The delivery head's sort date is the order date; the invoice's is the delivery
                // day.
                dlk.addBindValue(date.toString(Qt::ISODate));
                RecordTable::bindFields(dlk, lk);
                drk.addBindValue(date.addDays(1).toString(Qt::ISODate));
                RecordTable::bindFields(drk, rk);
                if (!exec(dlk) || !exec(drk))
                    return false;
                // Writes one credit note against the invoice: a head copied from rk and dated two
                // days after the order, plus a single line copied from the given invoice line.
                // Advances gs through its capture and returns false if either insert fails.
                const auto credit = [&](const TDebitorRechnungsZeile& r, const QString& text,
                                        const QString& returnId) {
                    auto gk = RecordTable::copyByName<TDebitorGutschriftsKopf>(rk);
                    gk.NUMMER = QString::number(gs++);
                    gk.BUCHUNGSDATUM = FormatDE::formatDate(date.addDays(2));
                    gk.BELEGDATUM = gk.BUCHUNGSDATUM;
                    gk.BUCHUNGSTEXT = text;
                    gk.RUECKSEND_NR = returnId;
                    gk.AUSGLEICHSART = QStringLiteral("Rechnung");
                    gk.AUSGLEICHSNR = rk.NUMMER;
                    gk.DEBGSK_ID = gk.NUMMER;
                    auto gz = RecordTable::copyByName<TDebitorGutschriftsZeile>(r);
                    gz.BELEGNR = gk.NUMMER;
                    gz.LFD_NR = QStringLiteral("1");
                    gz.BUCHUNGSDATUM = gk.BUCHUNGSDATUM;
                    gz.DEBGSZ_ID = gk.NUMMER;
                    gz.DEBGSZ_DEBGSK_ID = gk.NUMMER;
                    dgk.addBindValue(date.addDays(2).toString(Qt::ISODate));
                    RecordTable::bindFields(dgk, gk);
                    RecordTable::bindFields(dgz, gz);
                    return exec(dgk) && exec(dgz);
                };
                // Starts with an empty BELEGNR, so the first invoice line of the order is stored
                // in it below; that line later serves the goodwill credit.
                TDebitorRechnungsZeile first;
                for (const TVerkaufsZeile& z : lines) {
                    // Each order line becomes a delivery line, which in turn becomes an invoice
                    // line carrying the order line's prices and amounts.
                    auto l = RecordTable::copyByName<TDebitorLieferZeile>(z);
                    l.BELEGNR = lk.NUMMER;
                    l.LIEFERDATUM = lk.LIEFERDATUM;
                    l.AUFTRAGSNR = head.NUMMER;
                    l.DEBITORENNR = kdnr;
                    auto r = RecordTable::copyByName<TDebitorRechnungsZeile>(l);
                    r.BELEGNR = rk.NUMMER;
                    r.STUECKPREIS = z.STUECKPREIS;
                    r.MWST_P = z.MWST_P;
                    r.NETTOBETRAG = z.NETTOBETRAG;
                    r.BRUTTOBETRAG = z.BRUTTOBETRAG;
                    r.LIEFERUNGSNR = lk.NUMMER;
                    if (first.BELEGNR.isEmpty())
                        first = r;
                    RecordTable::bindFields(dlz, l);
                    RecordTable::bindFields(drz, r);
                    if (!exec(dlz) || !exec(drz))
                        return false;
                    // Returns happen only for orders less than 60 days old, and then for about 20
                    // percent of their lines.
                    if (day >= 60 || m_random.bounded(100) >= 20)
                        continue;
                    TRuecksendeArtikel ra;
                    ra.KUNDENNR = kdnr;
                    ra.DEBITORNR = kdnr;
                    ra.ARTIKELNR = z.NUMMER;
                    ra.LIEFERUNGSNR = lk.NUMMER;
                    ra.RECHNUNGSNR = rk.NUMMER;
                    ra.DATUM = lk.LIEFERDATUM;
                    ra.STATUS = QStringLiteral("0");
                    ra.MAND_ID = QStringLiteral("6");
                    // One row per delivered unit: each goes back on its own. The
                    // further units of a line number apart, so that the line's own
                    // numbering (and the credits below) stay as they were.
                    ra.RUAR_ID = QString::number(ruar++);
                    // The quantity here is 1 to 4; an unparseable quantity counts as 1, and at
                    // most 6 rows are written.
                    const int units = std::clamp(Convert::toIntDef(z.MENGE, 1), 1, 6);
                    for (int unit = 0; unit < units; ++unit) {
                        TRuecksendeArtikel row = ra;
                        if (unit > 0)
                            row.RUAR_ID = QString::number(furtherUnit++);
                        // The customer number is bound first, for the return table's extra KDNR
                        // key.
                        ret.addBindValue(RecordTable::text(kdnr));
                        RecordTable::bindFields(ret, row);
                        if (!exec(ret))
                            return false;
                    }
                    // Every other return has already been credited.
                    if (ruar % 2 == 0 &&
                        !credit(r, QStringLiteral("Gutschrift Rücksendung ") + ra.RUAR_ID, ra.RUAR_ID))
                        return false;
                }
                // Now and then a complaint ends in a goodwill credit of a tenth of the first line.
                if (day < 120 && m_random.bounded(100) < 3) {
                    // Applies only to orders less than 120 days old, with a 3 percent chance. A
                    // first line of 45,00 net gives a credit of one unit at 4,50 net and 4,50 ×
                    // 1,19 gross.
                    const double amount = Convert::toFloatDef(first.NETTOBETRAG, 0.0) / 10;
                    first.MENGE = QStringLiteral("1");
                    first.STUECKPREIS = money(amount);
                    first.NETTOBETRAG = money(amount);
                    first.BRUTTOBETRAG = money(amount * 1.19);
                    // Goodwill credits name no return.
                    if (!credit(first, QStringLiteral("Kulanz"), QString()))
                        return false;
                }
            }
        }
    }
    // Stores the next unused number of each series after the demo documents; INSERT OR REPLACE
    // overwrites a counter that already exists. Return ids are not stored.
    QSqlQuery counters(m_db);
    counters.prepare(QStringLiteral("INSERT OR REPLACE INTO NUMMERNKREIS (ART, NAECHSTE) VALUES (?, ?)"));
    for (const auto& [art, next] :
         {std::pair{"AB", ab}, std::pair{"LS", ls}, std::pair{"RG", rg}, std::pair{"GS", gs}}) {
        counters.addBindValue(QLatin1String(art));
        counters.addBindValue(next);
        if (!exec(counters))
            return false;
    }
    return true;
}

// Writes offers for each customer through OfferStore, which returns an id for each head under
// which its lines are stored. Offer numbers run from 500001 across customers. Unlike documents(),
// this method reads articles with its own query rather than through the cache.
bool DemoDocuments::offers(int days) {
    QSqlQuery debitor(m_db), article(m_db);
    debitor.prepare(QStringLiteral("SELECT NAME, NAME_2, STRASSE, PLZ_ORT FROM DEBITOR WHERE NUMMER = ?"));
    article.prepare(
        QStringLiteral("SELECT BEZEICHNUNG, BEZEICHNUNG2, VK_PREIS, BUCH_GR, EINHEIT, PE, SERIALID "
                       "FROM ARTIKEL WHERE NUMMER = ?"));
    OfferStore store(m_db);
    const QDate today = QDate::currentDate();
    qint64 number = 500001;
    for (const QString& kdnr : customers) {
        // The customer's name and address are read once and used for all of that customer's
        // offers.
        debitor.addBindValue(kdnr);
        if (!exec(debitor) || !debitor.next())
            return false;
        // About one offer every six weeks, valid for half a year.
        for (int day = days - m_random.bounded(42); day >= 1; day -= 28 + m_random.bounded(28)) {
            const QDate date = today.addDays(-day);
            TAngebotsKopfSatz head;
            head.Angebotnummer = QString::number(number++);
            head.kundennr = kdnr;
            head.KdNAME = debitor.value(0).toString();
            head.Kdname_2 = debitor.value(1).toString();
            head.Kd_strasse = debitor.value(2).toString();
            head.Kd_plz_ort = debitor.value(3).toString();
            head.KD_referenz = QStringLiteral("Anfrage %1").arg(m_random.bounded(9000) + 1000);
            // Each offer is valid for 182 days from its date.
            const QDate validUntil = date.addDays(182);
            head.gueltig_bis = FormatDE::formatDate(validUntil);
            // An empty id means the head was not stored.
            const QString vakId = store.insertHead(head, date, validUntil);
            if (vakId.isEmpty()) {
                m_error = QStringLiteral("Angebot %1 nicht gespeichert").arg(head.Angebotnummer);
                return false;
            }
            const int lineCount = 1 + m_random.bounded(5);
            for (int k = 1; k <= lineCount; ++k) {
                const QString nr = randomArticle();
                article.addBindValue(nr);
                if (!exec(article) || !article.next())
                    return false;
                const int menge = 1 + m_random.bounded(10);
                const double vk = Convert::toFloatDef(article.value(2).toString(), 0.0);
                // Offers give between 10 and 30 percent off the list price.
                const double netto = vk * (70 + m_random.bounded(21)) / 100.0;
                TAngebotsZeileSatz z;
                z.vzbelegnr = head.Angebotnummer;
                z.vzkundennr = kdnr;
                z.vzlfd_nr = QString::number(k);
                z.vzart = QStringLiteral("0");
                z.vzbuch_gr = article.value(3).toString();
                z.vznummer = nr;
                z.vz_serialid = article.value(6).toString();
                z.vztext = article.value(0).toString();
                z.vztext_2 = article.value(1).toString();
                z.vz_menge = QString::number(menge);
                z.vz_einheit = article.value(4).toString();
                z.vz_PE = article.value(5).toString();
                z.vz_MWST = QStringLiteral("19,00");
                z.vz_nettopreis = money(netto);
                z.vz_nettobetrag = money(netto * menge);
                z.vz_VK_Preis = money(vk);
                if (!store.insertLine(vakId, z)) {
                    m_error = QStringLiteral("Angebotszeile %1/%2 nicht gespeichert")
                                  .arg(head.Angebotnummer)
                                  .arg(k);
                    return false;
                }
            }
        }
    }
    return true;
}
