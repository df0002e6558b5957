/*
 * Turns a server answer, a count line followed by records of fixed-length field blocks, into a
 * DocumentTable: a header row, data rows, the visible columns, a count, a hint and a problem text
 * for incomplete answers. decode dispatches by kind; heads and the long order lines go through
 * RecordCodec into record structs that are re-encoded as rows, while short lines, offers, bookings
 * and old parts copy answer lines straight into rows. Many kinds then move values between columns
 * with copyColumns and cut rows to the shown width, so column positions differ from the record's
 * field order. Most kinds also store their records in the DocumentArrays passed in.
 */
#include "documents/documenttable.h"

#include "documents/documentkinds.h"
#include "model/recordlayout.h"

#include <QHash>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// ---------------------------------------------------------------- counts

// The count line: a text that is no number counts as no records.
qsizetype countOf(const QStringList& answer) {
    // Only the first answer line is read; an empty answer gives 0.
    bool ok = false;
    const qsizetype n = answer.value(0).trimmed().toLongLong(&ok);
    // More than the grid's int rows could ever show is no count either.
    return ok && n > 0 && n <= std::numeric_limits<int>::max() ? n : 0;
}

// Whole blocks of `block` lines after the count line, at most n.
qsizetype wholeBlocks(const QStringList& answer, qsizetype n, qsizetype block) {
    if (block <= 0 || answer.size() < 2)
        return 0;
    // With a count of 3, a block of 127 and 255 answer lines, (255 - 1) / 127 = 2, so 2 records
    // are read and the answer is reported incomplete.
    return std::min(n, (answer.size() - 1) / block);
}

QString incomplete(qsizetype announced, qsizetype complete) {
    return u"Die Antwort des Servers ist unvollständig: %1 Datensätze angekündigt, %2 vollständig erhalten."_s
        .arg(announced)
        .arg(complete);
}

// ---------------------------------------------------------------- headers

template <class R> QStringList fieldNames(const QHash<QString, QString>& renames) {
    // Each field name of the record, in field order, is replaced by its display name where the
    // table has one; other fields keep their raw name.
    QStringList names;
    names.reserve(RecordCodec::fieldCount<R>());
    for (qsizetype k = 0; k < RecordCodec::fieldCount<R>(); ++k) {
        const QString name = RecordCodec::fieldName<R>(k).toString();
        names.append(renames.value(name, name));
    }
    return names;
}

const QHash<QString, QString>& orderHeadNames() {
    static const QHash<QString, QString> names = {
        {u"IHRE_REFERENZ"_s, u"Ihre Referenz"_s},       {u"LIEFERNR"_s, u"Lieferadr"_s},
        {u"AUFTRAGSDATUM"_s, u"Auftragsdatum"_s},       {u"BUCHUNGSTEXT"_s, u"Buchungstext"_s},
        {u"AUFTRAGSART"_s, u"Auftragsart"_s},           {u"BENUTZER"_s, u"User-ID"_s},
        {u"PL_DRUCK_LETZ_ZEIT"_s, u"Packlistendruck"_s}};
    return names;
}

// Delivery notes, invoices and credit notes: the operator is the "User-ID".
const QHash<QString, QString>& ledgerHeadNames() {
    static const QHash<QString, QString> names = {{u"IHRE_REFERENZ"_s, u"Ihre Referenz"_s},
                                                  {u"LIEFERNR"_s, u"Lieferadr"_s},
                                                  {u"AUFTRAGSDATUM"_s, u"Auftragsdatum"_s},
                                                  {u"BUCHUNGSTEXT"_s, u"Buchungstext"_s},
                                                  {u"AUFTRAGSART"_s, u"Auftragsart"_s},
                                                  {u"BUCHUNGSDATUM"_s, u"Buchungsdatum"_s},
                                                  {u"BEDIENER"_s, u"User-ID"_s}};
    return names;
}

const QHash<QString, QString>& orderLineNames() {
    static const QHash<QString, QString> names = {{u"BELEGNR"_s, u"Belegnr"_s},
                                                  {u"NUMMER"_s, u"Artikelnummer"_s},
                                                  {u"FILIALE"_s, u"Filiale"_s},
                                                  {u"TEXT"_s, u"Bezeichnung"_s},
                                                  {u"TEXT_2"_s, u"Bezeichnung2"_s},
                                                  {u"EINHEIT"_s, u"Einheit"_s},
                                                  {u"MENGE"_s, u"Menge"_s},
                                                  {u"RESTAUFTRAG_MENGE"_s, u"Restmenge"_s},
                                                  {u"ZU_FAKTURIEREN"_s, u"zu_fakturieren"_s},
                                                  {u"ZU_LIEFERN"_s, u"zu_liefern"_s},
                                                  {u"RABATT_P"_s, u"Rabatt%"_s},
                                                  {u"NETTOBETRAG"_s, u"Nettobetrag"_s},
                                                  {u"BRUTTOBETRAG"_s, u"Bruttobetrag"_s},
                                                  {u"VK_PREIS"_s, u"VK-Preis"_s},
                                                  {u"GELIEFERT"_s, u"Geliefert"_s},
                                                  {u"FAKTURIERT"_s, u"Fakturiert"_s},
                                                  {u"BRUTTOPREIS"_s, u"Bruttopreis"_s},
                                                  {u"NETTOPREIS"_s, u"Nettopreis"_s},
                                                  {u"DIV_ART_NR"_s, u"Artikelnummer2"_s}};
    return names;
}

QStringList frei(const QStringList& before, const QString& last) {
    return before + QStringList{u"frei1"_s, u"frei2"_s, u"frei3"_s, u"frei4"_s, u"frei5"_s, last};
}

// Column 0 is the booking kind that bookingLines puts before the server's fields ("RE" or "GU"),
// so 35 names cover 34 answer fields.
QStringList bookingHeaders(bool credit) {
    QStringList h = {u"BArt"_s,       u"RG_NR"_s,
                     u"Kunde"_s,      u"Debitor"_s,
                     u"Name"_s,       u"Straße"_s,
                     u"PLZ Ort"_s,    u"Referenz"_s,
                     u"LAdr"_s,       u"Liefername"_s,
                     u"Lieferstr."_s, u"Lieferort"_s,
                     u"LCode"_s,      u"Buch.Datum"_s,
                     u"Mitgl.nr"_s,   u"LfdNr"_s,
                     u"gehörtzu"_s,   u"Lieferscheinnr"_s,
                     u"AuftragsNr"_s, u"L1"_s,
                     u"L2"_s,         u"L3"_s,
                     u"Art"_s,        u"ArtikelNr"_s,
                     u"DiverseNr"_s,  u"EAN_Nr"_s,
                     u"text"_s,       u"Buchgr"_s,
                     u"Menge"_s,      u"Einheit"_s,
                     u"PE"_s,         u"Bruttopreis"_s,
                     u"Nettopreis"_s, u"Nettobetrag"_s,
                     u"L"_s};
    // Credit notes only rename columns in place, so both kinds keep 35 columns.
    if (credit) {
        h[1] = u"GU_NR"_s;
        h[12] = u"L1"_s;
        h[17] = u"L2"_s;
        h[18] = u"AuftragNr"_s;
        h[19] = u"RücksendeNr"_s;
        h[20] = u"AusgleichsNr"_s;
        h[21] = u"AusgleichsArt"_s;
    }
    return h;
}

// One name per field of the 18-line delivery record; some names appear twice, so a lookup by name
// finds only the first.
const QStringList& deliveryLineHeaders() {
    static const QStringList h = {
        u"KUNDENNR"_s,       u"Belegnr"_s,     u"Artikelnummer"_s, u"Artikelnummer2"_s, u"BUCH_GR"_s,
        u"Bezeichnung"_s,    u"Zusatz"_s,      u"Einheit"_s,       u"Menge"_s,          u"Bruttopreis"_s,
        u"Rabatt%"_s,        u"DEBITORENNR"_s, u"Nettopreis"_s,    u"VK-Preis"_s,       u"VK-Preis"_s,
        u"Artikelnummer2"_s, u"DEBLZ_ID"_s,    u"DEBLZ_DEBLK_ID"_s};
    return h;
}

const QStringList& invoiceLineHeaders() {
    static const QStringList h = {u"KUNDENNR"_s,       u"Belegnr"_s,
                                  u"LFD_NR"_s,         u"ART"_s,
                                  u"Artikelnummer"_s,  u"Artikelnummer2"_s,
                                  u"BUCH_GR"_s,        u"Bezeichnung"_s,
                                  u"Zusatz"_s,         u"Einheit"_s,
                                  u"Menge"_s,          u"Bruttopreis"_s,
                                  u"Rabatt%"_s,        u"Nettopreis"_s,
                                  u"Nettobetrag"_s,    u"DEBITORENNR"_s,
                                  u"AUFTRAGSNR"_s,     u"LFD_NR_DES_AUFTRAG"_s,
                                  u"Bruttobetrag"_s,   u"VK-Preis"_s,
                                  u"Bruttopreis"_s,    u"PE"_s,
                                  u"Artikelnummer2"_s, u"DEBRZ_ID"_s,
                                  u"DEBRZ_DEBRK_ID"_s};
    return h;
}

const QStringList& creditLineHeaders() {
    static const QStringList h = {
        u"KUNDENNR"_s,       u"Belegnr"_s,       u"LFD_NR"_s,         u"ART"_s,        u"Artikelnummer"_s,
        u"Artikelnummer2"_s, u"BUCH_GR"_s,       u"Bezeichnung"_s,    u"Zusatz"_s,     u"Einheit"_s,
        u"Menge"_s,          u"Bruttopreis"_s,   u"Rabatt%"_s,        u"Nettopreis"_s, u"Nettobetrag"_s,
        u"Bruttobetrag"_s,   u"BUCHUNGSDATUM"_s, u"AT-Wert"_s,        u"AT-Steuer"_s,  u"Bruttopreis"_s,
        u"Nettopreis"_s,     u"VK-Preis"_s,      u"Artikelnummer2"_s, u"DEBGSZ_ID"_s,  u"DEBGSZ_DEBGSK_ID"_s};
    return h;
}

// ---------------------------------------------------------------- table work

struct Copy {
    int to;
    int from;
};

// Copies run in order on the same row, so a later copy sees the results of earlier ones. Without
// the header, row 0 keeps its names. A source past the row's end gives an empty text, but the
// target column must exist.
void copyColumns(QList<QStringList>& rows, std::initializer_list<Copy> copies, bool withHeader) {
    for (qsizetype r = withHeader ? 0 : 1; r < rows.size(); ++r) {
        QStringList& row = rows[r];
        for (const Copy& c : copies)
            row[c.to] = row.value(c.from);
    }
}

// Pads or cuts every row, the header included, to the given count.
void cutColumns(DocumentTable& t, int columns) {
    for (QStringList& row : t.rows)
        row.resize(columns);
    t.columns = columns;
}

// Pads a short row with empty texts or cuts a long one, so each row matches the header's width.
QStringList sized(QStringList row, int columns) {
    row.resize(columns);
    return row;
}

// Resets the rows to the header alone, and the column count to the header's length.
void start(DocumentTable& t, const QStringList& header) {
    t.columns = int(header.size());
    t.rows = {header};
}

// Names missing from the header are ignored; for a repeated name only its first column is shown.
// The header row must exist, so start comes first.
void showNamed(DocumentTable& t, const QStringList& names) {
    const QStringList& header = t.rows.first();
    for (const QString& name : names) {
        const qsizetype c = header.indexOf(name);
        if (c >= 0)
            t.visible.insert(int(c));
    }
}

void showColumns(DocumentTable& t, std::initializer_list<int> columns) {
    for (int c : columns)
        t.visible.insert(c);
}

void showAll(DocumentTable& t) {
    for (int c = 0; c < t.columns; ++c)
        t.visible.insert(c);
}

// ---------------------------------------------------------------- heads

template <class R>
void heads(DocumentTable& t, const QStringList& answer, const DocumentOptions& o, QList<R>& out,
           const QStringList& header) {
    start(t, header);
    const qsizetype n = countOf(answer);
    const qsizetype block = RecordCodec::fieldCount<R>();
    const qsizetype complete = wholeBlocks(answer, n, block);
    // The announced count stays in t.count even when fewer records were complete.
    if (complete < n)
        t.problem = incomplete(n, complete);
    out = RecordCodec::decode<R>(answer, 1, complete, block);
    t.rows.reserve(out.size() + 1);
    for (const R& r : out) {
        // Records whose LIEFERNR is not in a non-empty addressFilter get no row but stay in out,
        // and t.count still reports the announced count.
        if (!o.addressFilter.isEmpty() && !o.addressFilter.contains(r.LIEFERNR))
            continue;
        QStringList row;
        row.reserve(block);
        RecordCodec::encodeInto(row, r);
        t.rows.append(std::move(row));
    }
    t.count = int(n);
}

// ---------------------------------------------------------------- lines

QString price(const QString& text, bool withPrices) {
    // Without prices the field shows "-".
    return withPrices ? FormatPreis(text) : u"-"_s;
}

// VK_PREIS is formatted either way; the amounts, the net and gross prices and the discount become
// "-" when prices are off.
void orderLinePrices(TVerkaufsZeile& z, bool withPrices) {
    z.VK_PREIS = FormatPreis(z.VK_PREIS);
    z.NETTOBETRAG = price(z.NETTOBETRAG, withPrices);
    z.BRUTTOBETRAG = price(z.BRUTTOBETRAG, withPrices);
    z.NETTOPREIS = price(z.NETTOPREIS, withPrices);
    z.BRUTTOPREIS = price(z.BRUTTOPREIS, withPrices);
    if (!withPrices)
        z.RABATT_P = u"-"_s;
}

void orderLines(DocumentTable& t, const QStringList& answer, const DocumentOptions& o, DocumentArrays& a) {
    start(t, fieldNames<TVerkaufsZeile>(orderLineNames()));
    const qsizetype n = countOf(answer);
    // Order lines come in blocks of 127 answer lines.
    const qsizetype complete = wholeBlocks(answer, n, 127);
    if (complete < n)
        t.problem = incomplete(n, complete);
    a.orderLines = RecordCodec::decode<TVerkaufsZeile>(answer, 1, complete, 127);
    for (TVerkaufsZeile& z : a.orderLines) {
        orderLinePrices(z, o.orderPrices);
        QStringList row;
        RecordCodec::encodeInto(row, z);
        t.rows.append(std::move(row));
    }
    // With the header included, each target also takes the source's name. Order matters: column 21
    // takes column 22 before 22 is overwritten by 88. The cut to 29 then drops every column from
    // 29 on.
    copyColumns(t.rows, {{20, 87}, {21, 22}, {22, 88}, {7, 95}, {26, 29}, {27, 49}, {28, 50}}, true);
    cutColumns(t, 29);
    showColumns(t, {3, 5, 6, 7, 10, 11, 12, 13, 26, 27, 28});
    if (o.orderPrices)
        showColumns(t, {20, 22, 24, 25});
    // The count is the records decoded, not the count the server announced.
    t.count = int(a.orderLines.size());
    t.hint = u"Anzahl Bestell-Zeilen  "_s + QString::number(t.count);
}

// Short lines: answer field i in column i, prices formatted, then the copies.
template <class R>
void shortLines(DocumentTable& t, const QStringList& answer, const QStringList& header, qsizetype block,
                std::initializer_list<int> priceFields, bool withPrices, QList<R>& out) {
    // Rows come from the raw answer lines, not from re-encoding the records; out still receives
    // the decoded records.
    start(t, header);
    const qsizetype n = countOf(answer);
    const qsizetype complete = wholeBlocks(answer, n, block);
    if (complete < n)
        t.problem = incomplete(n, complete);
    out = RecordCodec::decode<R>(answer, 1, complete, block);
    t.rows.reserve(complete + 1);
    // Only whole blocks are read, so each row has exactly block entries and the price fields index
    // inside it.
    for (qsizetype i = 0; i < complete; ++i) {
        QStringList row = answer.mid(1 + i * block, block);
        for (int f : priceFields)
            row[f] = price(row.at(f), withPrices);
        t.rows.append(sized(std::move(row), t.columns));
    }
    t.count = int(complete);
}

void deliveryLines(DocumentTable& t, const QStringList& answer, const DocumentOptions& o, DocumentArrays& a) {
    shortLines(t, answer, deliveryLineHeaders(), 18, {10, 12, 13}, o.deliveryPrices, a.deliveryLines);
    // Column 0 carries a value along: it takes column 9, then 9 takes 12, 12 takes 13, and 10
    // takes the old 9 from column 0. Column 3 takes field 15 and column 14 takes the priced field
    // 10.
    copyColumns(t.rows, {{3, 15}, {14, 10}, {0, 9}, {9, 12}, {12, 13}, {10, 0}}, false);
    showColumns(t, {2, 3, 5, 6, 7, 8, 14});
    if (o.deliveryPrices)
        showColumns(t, {9, 12});
    t.hint = u"Anzahl Lieferzeilen  "_s + QString::number(t.count);
}

void invoiceLines(DocumentTable& t, const QStringList& answer, DocumentArrays& a) {
    shortLines(t, answer, invoiceLineHeaders(), 25, {12, 13, 14, 19, 20}, true, a.invoiceLines);
    // Column 0 again carries a value along, so the old column 11 ends in 12. Column 18 takes 13
    // before 13 takes 20, and 14 takes 12 before 12 is overwritten last.
    copyColumns(t.rows, {{5, 22}, {0, 11}, {11, 19}, {19, 14}, {18, 13}, {13, 20}, {14, 12}, {12, 0}}, false);
    showColumns(t, {4, 5, 7, 8, 9, 10, 11, 13, 14, 18, 19});
    t.hint = u"Anzahl Rechnungszeilen  "_s + QString::number(t.count);
}

void creditLines(DocumentTable& t, const QStringList& answer, DocumentArrays& a) {
    shortLines(t, answer, creditLineHeaders(), 25, {12, 13, 14, 19, 20}, true, a.creditLines);
    // Column 21 takes 14 before 14 takes 12; 15 takes 13 before 13 takes 20, and the old 11
    // travels through column 0 into 12.
    copyColumns(t.rows, {{5, 22}, {21, 14}, {0, 11}, {11, 19}, {14, 12}, {15, 13}, {13, 20}, {12, 0}}, false);
    showColumns(t, {4, 5, 7, 8, 9, 10, 11, 13, 14, 17, 18, 21});
    t.hint = u"Anzahl Gutschriftszeilen  "_s + QString::number(t.count);
}

// ---------------------------------------------------------------- offers, booking lines

// Answers whose record length follows from the line count; lines left over
// after the last whole record are reported.
qsizetype answerDefined(const QStringList& answer, qsizetype* fields, QString* problem) {
    // The record length follows from the answer: 31 lines with a count of 3 give 30 / 3 = 10
    // fields. With 32 lines there are still 10 fields, but one line is left over, so "3 announced,
    // 3 complete" is reported. A count above the line count gives 0 fields, the problem "n
    // announced, 0 complete" and no records. Fewer than two lines give 0 without a problem.
    const qsizetype n = answer.size() > 1 ? countOf(answer) : 0;
    *fields = n > 0 ? (answer.size() - 1) / n : 0;
    if (n > 0 && (*fields == 0 || (answer.size() - 1) % n != 0))
        *problem = incomplete(n, *fields == 0 ? 0 : n);
    return *fields > 0 ? n : 0;
}

template <class R, std::size_t N>
void fillMembers(R& r, const QStringList& row, QString R::*const (&members)[N]) {
    // Members are filled in order and stop at the shorter of the member list and the row.
    for (std::size_t k = 0; k < N && qsizetype(k) < row.size(); ++k)
        r.*members[k] = row.at(qsizetype(k));
}

void offers(DocumentTable& t, int kind, const QStringList& answer, const DocumentOptions& o,
            DocumentArrays& a) {
    const bool head = kind == DocumentKind::Offers;
    start(t, DocumentDecoder::headers(kind));
    qsizetype fields = 0;
    const qsizetype n = answerDefined(answer, &fields, &t.problem);
    for (qsizetype i = 0; i < n; ++i) {
        const QStringList row = answer.mid(1 + i * fields, fields);
        // Records are appended, so decode clears the array first.
        if (head)
            fillMembers(a.offerHeads.emplace_back(), row, TAngebotsKopfFields);
        else
            fillMembers(a.offerLines.emplace_back(), row, TAngebotsZeileFields);
        // A record longer than the header widens every row, the header included, with empty names
        // for the extra columns.
        if (row.size() > t.columns) {
            t.columns = int(row.size());
            for (QStringList& r : t.rows)
                r.resize(t.columns);
        }
        t.rows.append(sized(row, t.columns));
    }
    if (head) {
        showNamed(t, {u"ID"_s, u"NUMMER"_s, u"KdNr"_s, u"Name1"_s, u"Name2"_s, u"Str1"_s, u"Adr1"_s,
                      u"Ihre Referenz"_s, u"Gültig bis"_s});
    } else {
        showNamed(t, {u"Diverse"_s, u"SerialID"_s, u"Text"_s, u"Text2"_s, u"Menge"_s, u"Einheit"_s, u"PE"_s,
                      u"MWST"_s, u"Netto"_s, u"Betrag"_s, u"VK-Preis"_s});
        // The Artikel column is shown only when offerSerialIds is off.
        if (!o.offerSerialIds)
            showNamed(t, {u"Artikel"_s});
    }
    t.count = int(n);
}

void bookingLines(DocumentTable& t, int kind, const QStringList& answer, const DocumentOptions& o) {
    const bool credit = kind == DocumentKind::CreditBookings;
    start(t, bookingHeaders(credit));
    qsizetype fields = 0;
    const qsizetype n = answerDefined(answer, &fields, &t.problem);
    const QString bart = credit ? u"GU"_s : u"RE"_s;
    t.rows.reserve(n + 1);
    for (qsizetype i = 0; i < n; ++i) {
        // The kind prefix moves answer field i to column i + 1.
        QStringList row{bart};
        row += answer.mid(1 + i * fields, fields);
        // Field positions 27, 30, 31 and 32 sit in columns 28 (Menge), 31 (Bruttopreis), 32
        // (Nettopreis) and 33 (Nettobetrag); these are trimmed when the row reaches them.
        for (int f : {27, 30, 31, 32})
            if (f + 1 < row.size())
                row[f + 1] = row.at(f + 1).trimmed();
        t.rows.append(sized(std::move(row), t.columns));
    }
    showAll(t);
    // Every column is visible except those named in bookingHidden.
    t.visible.subtract(o.bookingHidden);
    t.count = int(n);
}

void backorders(DocumentTable& t, const QStringList& answer, const DocumentOptions& o, DocumentArrays& a) {
    start(t, fieldNames<TVerkaufsZeile>(orderLineNames()));
    // outputType "2" means 42-line records; any other value means 43.
    const qsizetype block = o.outputType == u"2" ? 42 : 43;
    const qsizetype n = countOf(answer);
    const qsizetype complete = wholeBlocks(answer, n, block);
    if (complete < n)
        t.problem = incomplete(n, complete);
    const TVKZ_KURZ_QTXArray shortLines = RecordCodec::decode<TVKZ_KURZ_QTX>(answer, 1, complete, block);
    a.orderLines.clear();
    for (qsizetype i = 0; i < shortLines.size(); ++i) {
        const TVKZ_KURZ_QTX& k = shortLines.at(i);
        // Only the exact text "0" skips a line, so a quantity written "0,00" is kept.
        if (k.MENGE == u"0" || k.RESTAUFTRAG_MENGE == u"0")
            continue;
        TVerkaufsZeile z;
        z.BELEGART = k.BELEGART;
        z.KUNDENNR = k.KUNDENNR;
        z.BELEGNR = k.BELEGNR;
        z.LFD_NR = k.LFD_NR;
        z.ART = k.ART;
        z.NUMMER = k.NUMMER;
        z.FILIALE = k.FILIALE;
        z.BUCH_GR = k.BUCH_GR;
        z.MENGENRABATTCODE = k.MENGENRABATTCODE;
        z.LIEFERDATUM = k.LIEFERDATUM;
        z.TEXT = k.TEXT;
        z.TEXT_2 = k.TEXT_2;
        z.EINHEIT = k.EINHEIT;
        z.MENGE = k.MENGE;
        z.RESTAUFTRAG_MENGE = k.RESTAUFTRAG_MENGE;
        z.STUECKPREIS = k.STUECKPREIS;
        z.MENGENRABATT_P = k.MENGENRABATT_P;
        z.RABATT_P = k.RABATT_P;
        z.RABATTBETRAG = k.RABATTBETRAG;
        z.NETTOBETRAG = k.NETTOBETRAG;
        z.BRUTTOBETRAG = k.BRUTTOBETRAG;
        z.VK_PREIS = k.VK_PREIS;
        z.GELIEFERT = k.GELIEFERT;
        z.FAKTURIERT = k.FAKTURIERT;
        z.LIEFERUNGSNR = k.LIEFERUNGSNR;
        z.ALTTEILEWERT = k.ALTTEILEWERT;
        z.ALTTEILESTEUER = k.ALTTEILESTEUER;
        z.DIV_ART_NR = k.DIV_ART_NR;
        // The block's last line is the order date.
        z.AUFTRAGSDATUM = answer.value(1 + (i + 1) * block - 1);
        orderLinePrices(z, o.orderPrices);
        QStringList row;
        RecordCodec::encodeInto(row, z);
        t.rows.append(std::move(row));
        a.orderLines.append(std::move(z));
    }
    // Column 3 takes column 74's value and then gets the name Auftragsdatum.
    copyColumns(t.rows, {{7, 95}, {30, 49}, {3, 74}}, true);
    t.rows[0][3] = u"Auftragsdatum"_s;
    cutColumns(t, 32);
    showColumns(t, {2, 5, 7, 10, 11, 12, 13, 14, 29, 30});
    if (o.orderPrices)
        showColumns(t, {24, 25});
    // Column 3 is shown only above interface version 12.
    if (o.interfaceVersion > 12)
        showColumns(t, {3});
    // The count is only the lines kept after the zero-quantity skip, so it can be below the
    // announced count.
    t.count = int(a.orderLines.size());
    t.hint = u"Anzahl Rückstandszeilen "_s + QString::number(t.count);
}

// Returnable old parts: a record's field i lands in column i + 1; the old-oil
// value the server sends after the deposit goes to the last column.
void oldPartArticles(DocumentTable& t, const QStringList& answer) {
    start(t, DocumentDecoder::headers(DocumentKind::OldParts));
    qsizetype fields = 0;
    const qsizetype n = answerDefined(answer, &fields, &t.problem);
    t.rows.reserve(n + 1);
    for (qsizetype i = 0; i < n; ++i) {
        // The empty column 0 puts record field i in column i + 1.
        QStringList row{QString()};
        row += answer.mid(1 + i * fields, fields);
        // Padding to the header's 19 columns first keeps columns 13 to 18 in range even for short
        // records.
        row = sized(std::move(row), t.columns);
        const QString oeli = row.at(13);
        // Columns 14 to 16 move one to the left, the value from column 17 is copied into 16, and
        // column 17 itself is left unchanged.
        for (int c = 13; c < 17; ++c)
            row[c] = row.at(c + 1);
        row[18] = oeli;
        t.rows.append(std::move(row));
    }
    showAll(t);
    t.count = int(n);
    t.hint = u"Anzahl AltteilArtikel "_s + QString::number(t.count);
}

} // namespace

namespace DocumentDecoder {

// Unknown kinds get no headers, so their empty table has no columns.
QStringList headers(int kind) {
    switch (kind) {
    case DocumentKind::Orders:
        return fieldNames<TVerkaufsKopf>(orderHeadNames());
    case DocumentKind::DeliveryNotes:
        return fieldNames<TDebitorLieferKopf>(ledgerHeadNames());
    case DocumentKind::Invoices:
        return fieldNames<TDebitorRechnungsKopf>(ledgerHeadNames());
    case DocumentKind::CreditNotes:
        return fieldNames<TDebitorGutschriftsKopf>(ledgerHeadNames());
    case DocumentKind::OrderLines:
    case DocumentKind::Backorders:
        return fieldNames<TVerkaufsZeile>(orderLineNames());
    case DocumentKind::DeliveryLines:
        return deliveryLineHeaders();
    case DocumentKind::InvoiceLines:
        return invoiceLineHeaders();
    case DocumentKind::CreditLines:
        return creditLineHeaders();
    case DocumentKind::Offers:
        return frei({u"ID"_s, u"NUMMER"_s, u"KdNr"_s, u"Name1"_s, u"Name2"_s, u"Str1"_s, u"Adr1"_s,
                     u"Ihre Referenz"_s, u"Gültig bis"_s},
                    u"VAK_ID"_s);
    case DocumentKind::OfferLines:
        return frei({u"NUMMER"_s, u"KdNr"_s, u"LfdNr"_s, u"Art"_s, u"BGR"_s, u"Artikel"_s, u"Diverse"_s,
                     u"SerialID"_s, u"Text"_s, u"Text2"_s, u"Menge"_s, u"Einheit"_s, u"PE"_s, u"MWST"_s,
                     u"Netto"_s, u"Betrag"_s, u"VK-Preis"_s},
                    u"VAZ_ID"_s);
    case DocumentKind::InvoiceBookings:
        return bookingHeaders(false);
    case DocumentKind::CreditBookings:
        return bookingHeaders(true);
    case DocumentKind::OldParts:
        return {u"D1"_s,          u"LfdNr"_s,    u"Beleg"_s,   u"Status"_s,     u"KUNDENNR"_s,
                u"Lieferadr"_s,   u"TourNr"_s,   u"TourFil"_s, u"LieferCode"_s, u"ArtikelNummer"_s,
                u"Bezeichnung"_s, u"ZumATV"_s,   u"Altwert"_s, u"GS"_s,         u"Storno"_s,
                u"DATUM"_s,       u"ALTVZ_ID"_s, u"VKKL_ID"_s, u"Öliwert"_s};
    default:
        return {};
    }
}

DocumentTable empty(int kind) {
    DocumentTable t;
    start(t, headers(kind));
    return t;
}

DocumentTable decode(int kind, const QStringList& answer, const DocumentOptions& o, DocumentArrays& a) {
    DocumentTable t;
    switch (kind) {
    case DocumentKind::Orders:
        heads(t, answer, o, a.orderHeads, headers(kind));
        // The packing-list time and the user move next to the order kind.
        copyColumns(t.rows, {{67, 98}, {68, 73}}, true);
        // The cut to 69 columns leaves the copy targets 67 and 68 as the last two columns.
        cutColumns(t, 69);
        showNamed(t, {u"NUMMER"_s, u"Ihre Referenz"_s, u"Lieferadr"_s, u"Auftragsdatum"_s, u"Buchungstext"_s,
                      u"Auftragsart"_s, u"Packlistendruck"_s, u"User-ID"_s});
        break;
    case DocumentKind::DeliveryNotes:
        heads(t, answer, o, a.deliveryHeads, headers(kind));
        showNamed(t, {u"NUMMER"_s, u"Ihre Referenz"_s, u"Lieferadr"_s, u"Auftragsdatum"_s, u"Buchungsdatum"_s,
                      u"Buchungstext"_s, u"Auftragsart"_s, u"User-ID"_s});
        break;
    case DocumentKind::Invoices:
        heads(t, answer, o, a.invoiceHeads, headers(kind));
        showNamed(t, {u"NUMMER"_s, u"Ihre Referenz"_s, u"Lieferadr"_s, u"Auftragsdatum"_s, u"Buchungsdatum"_s,
                      u"Buchungstext"_s});
        break;
    case DocumentKind::CreditNotes:
        heads(t, answer, o, a.creditHeads, headers(kind));
        showNamed(t,
                  {u"NUMMER"_s, u"Ihre Referenz"_s, u"Lieferadr"_s, u"Buchungsdatum"_s, u"Buchungstext"_s});
        break;
    case DocumentKind::OrderLines:
        orderLines(t, answer, o, a);
        break;
    case DocumentKind::DeliveryLines:
        deliveryLines(t, answer, o, a);
        break;
    case DocumentKind::InvoiceLines:
        invoiceLines(t, answer, a);
        break;
    case DocumentKind::CreditLines:
        creditLines(t, answer, a);
        break;
    case DocumentKind::Offers:
        // Offers append their records, so the array is emptied before each decode.
        a.offerHeads.clear();
        offers(t, kind, answer, o, a);
        break;
    case DocumentKind::OfferLines:
        a.offerLines.clear();
        offers(t, kind, answer, o, a);
        break;
    case DocumentKind::InvoiceBookings:
    case DocumentKind::CreditBookings:
        bookingLines(t, kind, answer, o);
        break;
    case DocumentKind::Backorders:
        backorders(t, answer, o, a);
        break;
    case DocumentKind::OldParts:
        oldPartArticles(t, answer);
        break;
    // Unknown kinds return a default table without a header row, which fill then leaves alone.
    default:
        break;
    }
    return t;
}

} // namespace DocumentDecoder
