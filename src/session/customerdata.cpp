/*
 * Loads a customer's working data over the server link in a fixed order: customer record, delivery
 * addresses, branches, delivery codes and suppliers. From these it derives the filtered address
 * and branch lists, the valid-branch code list, the delivery kinds and the supplier grid. Each
 * step appends its name to loaded only after it succeeds, so loaded shows how far load got. The
 * first failing request stops load with a message and a false result. The static helpers depend
 * only on their arguments, and load combines them.
 */
#include "session/customerdata.h"

#include "model/wiretext.h"

#include "link/requests/customerrequests.h"
#include "session/useroptions.h"

namespace {

using WireText::one;

// Every code gets its own trailing semicolon, so adding "A" and then "B" gives "A;B;".
void addCode(QString& list, const QString& code) {
    list += code + QLatin1Char(';');
}

} // namespace

// The option is split on semicolons with empty parts skipped and each part trimmed, so " 7 ; 9;;"
// keeps only addresses whose trimmed CODE is "7" or "9", and the fixed address becomes "7".
TLieferadresseArray CustomerData::workingAddresses(const TLieferadresseArray& all, const QString& option,
                                                   QString* fixedAddress) {
    QStringList codes;
    for (const QString& c : option.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        codes << c.trimmed();
    // value(0) gives an empty string when the option names no code.
    if (fixedAddress)
        *fixedAddress = codes.value(0);
    // An empty or separator-only option keeps every address unfiltered.
    if (codes.isEmpty())
        return all;
    TLieferadresseArray kept;
    for (const TLieferadresse& a : all)
        if (codes.contains(a.CODE.trimmed()))
            kept << a;
    return kept;
}

TFilialKurzArray2 CustomerData::keptBranches(const TFilialKurzArray2& all) {
    TFilialKurzArray2 kept;
    // Only a LAGERMASKENINDEX that trims to exactly "0" drops a branch; an empty value is kept.
    for (const TFilialeKurz2& f : all)
        if (f.LAGERMASKENINDEX.trimmed() != u"0")
            kept << f;
    return kept;
}

// The first kept branch with the customer's code supplies its assigned central, even if that field
// is empty; a customer branch that is not among the kept ones is its own central.
QString CustomerData::centralBranch(const TFilialKurzArray2& kept, const QString& customerBranch) {
    for (const TFilialeKurz2& f : kept)
        if (f.CODE == customerBranch)
            return f.ZUGEORDNETE_ZENTRALE;
    return customerBranch;
}

QString CustomerData::validBranches(const TDebitor& customer, const QString& central,
                                    const TFilialKurzArray2& kept) {
    const bool debi = customer.DEBI_DEBI_ID.trimmed() == one;
    const bool land = customer.DEBI_LAND_ID.trimmed() == one;
    const QString own = customer.FILIALE;
    QString list;
    for (const TFilialeKurz2& f : kept) {
        const bool mine = f.CODE == own;
        const bool isCentral = f.CODE == central;
        // Both flags set keeps the own and the central branch; only DEBI_LAND_ID keeps the own
        // branch; only DEBI_DEBI_ID also keeps every branch assigned to that central; with neither
        // flag the list stays empty.
        if ((debi && land && (mine || isCentral)) || (land && !debi && mine) ||
            (debi && !land && (mine || isCentral || f.ZUGEORDNETE_ZENTRALE == central)))
            addCode(list, f.CODE);
    }
    return list;
}

// Pads a decimal-comma amount to two places: "12" becomes "12,00", "12,5" becomes "12,50", and
// "12,50" or "12,505" comes back unchanged.
QString CustomerData::procurementCost(const QString& cost) {
    const int comma = cost.indexOf(QLatin1Char(','));
    if (comma < 0)
        return cost + QStringLiteral(",00");
    if (cost.size() - comma - 1 == 1)
        return cost + QLatin1Char('0');
    return cost;
}

QStringList CustomerData::deliveryKinds(bool paketdienst) {
    QStringList kinds{QStringLiteral("Zustellung"), QStringLiteral("Abholung"),
                      QStringLiteral("Nachtexpress")};
    if (paketdienst)
        kinds << QStringLiteral("Paketdienst");
    return kinds;
}

void CustomerData::fillSuppliers(StringGrid& grid, const QStringList& lines) {
    QList<QStringList> rows;
    // The grid is at least four columns wide, widened to the longest line's field count.
    int columns = 4;
    for (const QString& line : lines) {
        rows << line.split(QLatin1Char(';'));
        columns = std::max(columns, int(rows.last().size()));
    }
    QStringList headers;
    // A first line whose first field is "Code" (any case) becomes the header row and is removed
    // from the data; otherwise four default headers are used, padded with empty names to the
    // column count.
    if (!rows.isEmpty() && rows.first().value(0).trimmed().compare(u"Code", Qt::CaseInsensitive) == 0)
        headers = rows.takeFirst();
    else
        headers = QStringList{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Ort"),
                              QStringLiteral("TecCom")};
    while (headers.size() < columns)
        headers << QString();
    grid.setHeaders(headers);
    grid.setDataRows(rows);
}

bool CustomerData::load(ServerLink& link, const UserOptions& options, const Context& context,
                        QString* message) {
    // Cleared first so that a failed reload reports only the steps it completed.
    loaded.clear();
    // 1. Customer.
    LinkAnswer a =
        MyDebitorInfo2ID(link, context.kdnr.isEmpty() ? link.login().KdNr : context.kdnr, customer);
    if (!a.ok()) {
        *message = QStringLiteral("Keine Debitordaten gefunden: \r\n") + a.errorText;
        return false;
    }
    hideBuchungszeilen = !customer.DURCHFAKTURIERUNG.trimmed().isEmpty();
    priceFileCreation = options.value(QStringLiteral("PD_ERSTELLEN")).trimmed() != u"0";
    ownWarehouseMode = customer.DEBI_VERK_ID.trimmed() == one;
    virtualBranches = customer.DEBI_VERTR_ID.trimmed() == one;
    // Replacing the customer's branch here, before the branch step, makes the central and the
    // valid branches follow the user's branch for tenants other than 1.
    if (context.tenant != 1 && !context.userFiliale.isEmpty())
        customer.FILIALE = context.userFiliale;
    loaded << QStringLiteral("Debitor");

    // 2. Delivery addresses.
    a = MyLieferadresseInfo2ID(link, customer.NUMMER, LAdr);
    if (!a.ok()) {
        *message = QStringLiteral("Fehler bei Lieferadressen:\r\n") + a.errorText;
        return false;
    }
    addresses = workingAddresses(LAdr, options.value(QStringLiteral("FESTE_LIEFERADRESSEN")), &fixedAddress);
    // A parcel service is offered when any delivery address, including ones filtered out above,
    // has code 98, or when any kept branch offers it in step 3; step 6 reads the result.
    paketdienst = false;
    for (const TLieferadresse& ad : LAdr)
        if (ad.LIEFERUNGSCODE.trimmed() == u"98")
            paketdienst = true;
    loaded << QStringLiteral("Lieferadressen");

    // 3. Branches.
    TFilialKurzArray2 all;
    a = MyGetFilialen(link, all);
    if (!a.ok()) {
        *message = a.errorText;
        return false;
    }
    branches = keptBranches(all);
    central = centralBranch(branches, customer.FILIALE);
    expressBranches.clear();
    lbFiliale.clear();
    for (const TFilialeKurz2& f : branches) {
        // A branch counts as express when it offers either the night express or the parcel
        // service.
        if (f.NACHTEXPRESS.trimmed() == one || f.PAKETDIENST.trimmed() == one)
            addCode(expressBranches, f.CODE);
        if (f.PAKETDIENST.trimmed() == one)
            paketdienst = true;
        lbFiliale << f.CODE + QLatin1Char(' ') + f.KURZNAME;
    }
    loaded << QStringLiteral("Filialen");

    // 4. Valid branches, unless the option named them.
    gueltigeFilialen = options.value(QStringLiteral("GUELTIGE_FILIALEN"));
    // An option holding only whitespace counts as unset.
    if (gueltigeFilialen.trimmed().isEmpty())
        gueltigeFilialen = validBranches(customer, central, branches);

    // 5. Delivery codes.
    TLieferungArray codes;
    a = MyGetLieferCodes(link, codes);
    if (!a.ok()) {
        *message = a.errorText;
        return false;
    }
    deliveryCodes.clear();
    for (const TLieferung& l : codes)
        if (l.HAENDLER_J_N.trimmed() == one)
            deliveryCodes << l;
    procurementCostText.clear();
    // The procurement cost is taken only when context.beschaffInfo2 is set and comes from dealer
    // code 73; if several entries carry that code, the last one wins.
    if (!context.beschaffInfo2.isEmpty())
        for (const TLieferung& l : deliveryCodes)
            if (l.CODE.trimmed() == u"73")
                procurementCostText = procurementCost(l.BESCHAFFUNGSKOSTEN.trimmed());
    loaded << QStringLiteral("Lieferungscodes");

    // 6. Delivery kinds.
    lbLieferungscode = deliveryKinds(paketdienst);

    // 7. Order deadlines: loaded by the delivery-address module (see the login's named step).

    // 8. Suppliers.
    a = MyGetEinspeiserListe(link);
    if (!a.ok()) {
        *message = QStringLiteral("Keine Einspeiserdaten gefunden: \r\n") + a.errorText;
        return false;
    }
    fillSuppliers(sgEinspeiser, a.lines);
    loaded << QStringLiteral("Einspeiser");
    return true;
}
