/*
 * Turns a customer's in-house order file into draft-order lines. LoadInHouseData checks the format
 * number against the formats table, checks the file, decodes its bytes into lines and checks the
 * table's minimum line count; readLines then builds a Reader that sends each line to the parser
 * for that format. Each parser appends a TVerkaufskladde to the result's lines or a message to its
 * info, so a bad line is skipped and the read goes on. chooseFormat, flexibleColumns and
 * fileFilter help the caller pick the format, the column order and the file dialog filter.
 */
#include "import/inhousereader.h"

#include "link/errortable.h"
#include "link/textcodec.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace InHouse {

namespace {

// name is what formatName returns, filter is the pipe-separated list fileFilter converts, and
// minLines is the fewest decoded lines LoadInHouseData accepts before parsing.
struct FormatInfo {
    const char16_t* name;
    const char16_t* filter; // the Windows form: "Text|*.txt|Alle|*.*"
    int minLines;
};

// Indexed by the format number: known() bounds it and formatName, fileFilter and LoadInHouseData
// read the entry at that index. An empty filter splits into one part, so fileFilter builds no pair
// and falls back to "Alle (*.*)".
const FormatInfo formats[] = {
    {u"Norbek", u"Norbek-Format|*.dat|Alle|*.*", 1},
    {u"ARUA", u"", 1},
    {u"Sorvani", u"CBL-Sorvani-Format|*.csv|Alle|*.*", 2},
    {u"Valtrino", u"Valtrino|*.imp|Alle|*.*", 1},
    {u"WebShop", u"Text-Format|*.txt|CSV-Format|*.csv|Alle|*.*", 1},
    {u"Pelkor-Autoteile", u"PelkorAutoteile-Format|*.txt|Alle|*.*", 1},
    {u"Brisk Autoteile", u"Brisk Autoteile-Format|*.csv|Alle|*.*", 2},
    {u"Flexibles CSV-Format", u"CSV-Format|*.csv|Text-Format|*.txt|Alle|*.*", 1},
    {u"BeraCom Profi", u"", 1},
};

// flexibleColumns keeps only these names and empty ones; flexibel maps each of them to a field of
// the line.
const QStringList knownColumns = {u"Kundennummer"_s,    u"Lieferadresse"_s,  u"ZelmorNummer"_s,
                                  u"TecDocNummer"_s,    u"EinspeiserCode"_s, u"Bestellmenge"_s,
                                  u"Bestellreferenz"_s, u"EAN_Nummer"_s};

bool known(int format) {
    return format >= 0 && format < int(std::size(formats));
}

// Empty or non-numeric text fails, which makes quantity fall back to "1" and setSupplier treat the
// code as a short name.
bool isInteger(const QString& text) {
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

QString fieldCountError(int lineNo, qsizetype count, const QString& should, const QString& line) {
    return u"Datenzeile %1 hat ungültige Anzahl Felder oder ist leer (hat %2, %3): "_s.arg(lineNo)
               .arg(count)
               .arg(should) +
           line;
}

QString unknownKind(const QString& value, const QString& line) {
    return u"Lieferart "_s + value + u" in Kopfzeile ist unbekannt: "_s + line;
}

// Catalogue number and supplier: "*" or no supplier means the number is
// the wholesaler's own; a supplier that is no number is a short name.
void setSupplier(TVerkaufskladde& v, const QString& code, const QString& number, qsizetype shortNameLength) {
    if (code.isEmpty() || code == u"*") {
        v.ARTIKELNR = number;
        return;
    }
    // Here the number is the manufacturer's: a numeric code goes to HERSTELLERCODE, any other code
    // is cut to shortNameLength and uppercased into TEXT_2. A negative length keeps the whole
    // name, as QString::left does; with 6, "bosch12" becomes "BOSCH1".
    v.DIV_ART_NR = number;
    if (isInteger(code))
        v.HERSTELLERCODE = code;
    else
        v.TEXT_2 = code.left(shortNameLength).toUpper();
}

// Delivery kind of the order systems: "1" pick-up at the customer's branch
// ("$", resolved at insertion), "2" delivery, "3" night express, "4" parcel
// service, "60..." as it is. Empty for an unknown kind.
QString deliveryCode(const QString& kind) {
    if (kind == u"1")
        return u"$"_s;
    if (kind == u"2")
        return u"20"_s;
    if (kind == u"3")
        return u"97"_s;
    if (kind == u"4")
        return u"98"_s;
    // Any kind beginning with "60", such as "605", is reduced to "60".
    if (kind.startsWith(u"60"_s))
        return u"60"_s;
    return {};
}

QStringList trimmed(QStringList fields) {
    for (QString& f : fields)
        f = f.trimmed();
    return fields;
}

// One Reader per file: it collects the result in m_r, carries the Sorvani header's delivery code
// and reference to every later position, and counts refused flexible lines for the closing
// summary.
class Reader {
public:
    Reader(int format, const QString& kdnr, const QStringList& columns)
        : m_format(format)
        , m_kdnr(kdnr.trimmed())
        , m_columns(columns) {}

    // lineNo is one-based so that messages name the line as the user sees it in the file.
    LoadResult read(const QStringList& lines) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const int lineNo = int(i) + 1;
            const QString& line = lines.at(i);
            switch (m_format) {
            case Norbek:
                norbek(line);
                break;
            case Sorvani:
                sorvani(lineNo, line);
                break;
            case Valtrino:
            case WebShop:
            case Profi:
                // WebShop, Brisk and Flexibel skip their first line as a header; Valtrino and
                // Profi parse every line with the WebShop layout.
                if (m_format == WebShop && i == 0)
                    break;
                webShop(lineNo, line);
                break;
            case Pelkor:
                pelkor(lineNo, line);
                break;
            case Brisk:
                if (i > 0)
                    brisk(lineNo, line);
                break;
            case Flexibel:
                if (i > 0)
                    flexibel(lineNo, line);
                break;
            default:
                break;
            }
        }
        // Only the first refused flexible line gets a detailed message; with three refused lines
        // the info also gets "Datei hat 3 Zeilen mit ungültigem Format.", with one it does not.
        if (m_flexRefused > 1)
            m_r.info << u"Datei hat "_s + QString::number(m_flexRefused) +
                            u" Zeilen mit ungültigem Format."_s;
        return m_r;
    }

private:
    // Compared case-insensitively against the customer number trimmed in the constructor.
    bool sameCustomer(const QString& kdnr) const { return kdnr.compare(m_kdnr, Qt::CaseInsensitive) == 0; }

    // Fixed columns: supplier at 0-3, number at 4-23, quantity at 34-50, text at 51-80. Blank
    // lines and lines with 'K' at position 112 are skipped; a short line yields empty fields, so
    // its quantity becomes "1".
    void norbek(const QString& line) {
        if (line.trimmed().isEmpty() || (line.size() >= 112 && line.at(111) == u'K'))
            return;
        TVerkaufskladde v;
        setSupplier(v, line.mid(0, 4).trimmed(), line.mid(4, 20).trimmed(), -1);
        v.MENGE = quantity(line.mid(34, 17).trimmed());
        v.TEXT = line.mid(51, 30).trimmed();
        m_r.lines.append(v);
    }

    // The first line must be a CBLKOPF header of at least 13 fields: field 12 is the delivery kind
    // (1 gives "20", 2 gives "97") and field 3 the reference for all positions. An unknown kind is
    // kept raw as the code but the reference stays empty.
    void sorvani(int lineNo, const QString& line) {
        const QStringList f = trimmed(splitFields(line));
        if (lineNo == 1) {
            if (f.value(0) != u"CBLKOPF") {
                m_r.info << u"Kein CBL-Format oder Leerzeile: "_s + line;
                return;
            }
            if (f.size() < 13) {
                m_r.info << fieldCountError(lineNo, f.size(), u"soll 13"_s, line);
                return;
            }
            const QString kind = f.at(12);
            if (kind == u"1") {
                m_headCode = u"20"_s;
            } else if (kind == u"2") {
                m_headCode = u"97"_s;
            } else {
                m_r.info << unknownKind(kind, line);
                m_headCode = kind;
                return;
            }
            m_headReference = f.at(3);
            return;
        }
        // Positions need at least 13 fields and the CBLPOS tag; the code and reference come from
        // the header, so a failed header leaves them empty on every line.
        if (f.size() < 13) {
            m_r.info << fieldCountError(lineNo, f.size(), u"soll 13"_s, line);
            return;
        }
        if (f.at(0) != u"CBLPOS") {
            m_r.info << u"Datenzeile "_s + QString::number(lineNo) +
                            u" hat falsche Kennung oder ist leer: "_s + line;
            return;
        }
        TVerkaufskladde v;
        QString supplier = f.at(3);
        // Leading zeros are stripped but one character is kept: "0042" becomes "42", "0" stays
        // "0".
        while (supplier.size() > 1 && supplier.startsWith(u'0'))
            supplier.remove(0, 1);
        setSupplier(v, supplier, f.at(4), 6);
        v.MENGE = quantity(f.at(5));
        v.TEXT = f.at(11);
        v.LIEFERUNGSCODE = m_headCode;
        v.REFERENZ = m_headReference;
        m_r.lines.append(v);
    }

    // Exactly seven fields: customer, delivery address, article, quantity, delivery kind, branch,
    // reference. Profi files skip the customer check; the first non-empty reference becomes the
    // result's order number.
    void webShop(int lineNo, const QString& line) {
        const QStringList f = trimmed(splitFields(line));
        if (f.size() != 7) {
            m_r.info << fieldCountError(lineNo, f.size(), u"WebShop-Format soll 7"_s, line);
            return;
        }
        if (m_format != Profi && !sameCustomer(f.at(0))) {
            m_r.info << u"Datenzeile "_s + QString::number(lineNo) + u" hat falsche Kundennummer: "_s + line;
            return;
        }
        const QString code = deliveryCode(f.at(4));
        if (code.isEmpty()) {
            m_r.info << unknownKind(f.at(4), line);
            return;
        }
        TVerkaufskladde v;
        // An empty address or one starting with "$" becomes "0".
        v.LIEFERADR = f.at(1).isEmpty() || f.at(1).startsWith(u'$') ? u"0"_s : f.at(1);
        v.ARTIKELNR = f.at(2);
        v.MENGE = quantity(f.at(3));
        v.LIEFERUNGSCODE = code;
        v.FILIALE = f.at(5);
        v.REFERENZ = f.at(6);
        if (!v.REFERENZ.isEmpty() && m_r.orderNumber.isEmpty())
            m_r.orderNumber = v.REFERENZ;
        m_r.lines.append(v);
    }

    void pelkor(int lineNo, const QString& line) {
        const QStringList f = trimmed(splitFields(line));
        if (f.size() != 6) {
            m_r.info << fieldCountError(lineNo, f.size(), u"soll 6"_s, line);
            return;
        }
        if (!sameCustomer(f.at(0))) {
            m_r.info << u"Datenzeile "_s + QString::number(lineNo) + u" hat falsche Kundennummer: "_s + line;
            return;
        }
        TVerkaufskladde v;
        v.DIV_ART_NR = f.at(1);
        v.HERSTELLERCODE = f.at(2);
        // Hundredths of a piece, rounded down.
        bool whole = false;
        const qlonglong hundredths = f.at(3).toLongLong(&whole);
        // "250" gives 2 pieces; a negative or non-integer value goes through quantity instead, so
        // "2,5" gives "2".
        v.MENGE = whole && hundredths >= 0 ? QString::number(hundredths / 100) : quantity(f.at(3));
        v.REFERENZ = f.at(5);
        v.LIEFERADR = u"0"_s;
        v.LIEFERUNGSCODE = u"20"_s;
        v.FILIALE = u"F15"_s;
        m_r.lines.append(v);
    }

    // Quotes are removed from every field before the count of ten is checked; the quantity is cut
    // at its first comma, so "3,00" gives "3".
    void brisk(int lineNo, const QString& line) {
        QStringList f = splitFields(line);
        for (QString& field : f)
            field = field.remove(u'"').trimmed();
        if (f.size() != 10) {
            m_r.info << fieldCountError(lineNo, f.size(), u"soll 10"_s, line);
            return;
        }
        TVerkaufskladde v;
        v.LIEFERADR = f.at(0);
        v.REFERENZ = f.at(2);
        v.DIV_ART_NR = f.at(4);
        v.HERSTELLERCODE = f.at(6);
        v.ARTIKELNR = f.at(7);
        v.MENGE = quantity(f.at(8).section(u',', 0, 0));
        m_r.lines.append(v);
    }

    // The field count must equal the configured column count, and fields are read in the
    // configured order. A customer number other than this customer's drops the whole line; an
    // empty column name takes a field and ignores it.
    void flexibel(int lineNo, const QString& line) {
        const QStringList f = trimmed(splitFields(line));
        if (f.size() != m_columns.size()) {
            // The post-increment makes only the first refusal write a message; later ones are only
            // counted.
            if (m_flexRefused++ == 0)
                m_r.info
                    << u"Zeile %1 hat ungültige Anzahl Felder oder ist leer (hat %2, flexibles CSV-Format "
                       "soll %3): "_s.arg(lineNo)
                               .arg(f.size())
                               .arg(m_columns.size()) +
                           line + u" Feldreihenfolge(Soll):\""_s + m_columns.join(u';') + u"\""_s;
            return;
        }
        TVerkaufskladde v;
        v.LIEFERADR = u"0"_s;
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            const QString& name = m_columns.at(c);
            const QString& value = f.at(c);
            if (name == u"Kundennummer" && !sameCustomer(value)) {
                m_r.info << u"Datenzeile "_s + QString::number(lineNo) + u" hat falsche Kundennummer: "_s +
                                line;
                return;
            }
            if (name == u"Lieferadresse")
                v.LIEFERADR = value.isEmpty() ? u"0"_s : value;
            else if (name == u"ZelmorNummer")
                v.ARTIKELNR = value;
            else if (name == u"TecDocNummer")
                v.DIV_ART_NR = value;
            else if (name == u"EinspeiserCode")
                v.HERSTELLERCODE = value;
            else if (name == u"Bestellmenge")
                v.MENGE = quantity(value);
            else if (name == u"Bestellreferenz")
                v.REFERENZ = value;
            else if (name == u"EAN_Nummer")
                v.VGL_NUMMER = value;
        }
        // With no Bestellmenge column or an empty value, quantity(QString()) yields "1".
        if (v.MENGE.isEmpty())
            v.MENGE = quantity(QString());
        m_r.lines.append(v);
    }

    const int m_format;
    const QString m_kdnr;
    const QStringList m_columns;
    LoadResult m_r;
    QString m_headCode;
    QString m_headReference;
    int m_flexRefused = 0;
};

LoadResult failure(int result, const QString& message) {
    LoadResult r;
    r.result = result;
    r.message = message;
    return r;
}

// Both a refused ARUA format and an unknown number end with result 12 and the error table's text
// for it.
LoadResult formatRefused(int format) {
    const QString why = format == Arua ? u"LoadInHouseData  ARUA Import ist gesperrt (31.07.08)."_s
                                       : u"LoadInHouseData  Ungültiges Dateiformat!"_s;
    return failure(12,
                   why + ErrorTable::GetErrorText(12) + u" ( ErrorCode "_s + QString::number(12) + u" )"_s);
}

} // namespace

QString formatName(int format) {
    return known(format) ? QString::fromUtf16(formats[format].name) : u"Unbekanntes Kundenformat"_s;
}

// Profi asks for the customer's own format; each "name|pattern" pair becomes a Qt filter, so
// "Text|*.txt|Alle|*.*" gives "Text (*.txt);;Alle (*.*)". Profi, or an unknown customer format,
// gives "Alle (*.*)".
QString fileFilter(int format, int customerFormat) {
    if (format == Profi)
        format = customerFormat;
    if (!known(format) || format == Profi)
        return u"Alle (*.*)"_s;
    const QStringList parts = QString::fromUtf16(formats[format].filter).split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts.at(i) + u" ("_s + parts.at(i + 1) + u")"_s;
    return filters.isEmpty() ? u"Alle (*.*)"_s : filters.join(u";;"_s);
}

// Unknown names are dropped entirely, while empty names stay as placeholder columns.
// "Kundennummer;;Bestellmenge;" splits into four parts and yields "Kundennummer", "",
// "Bestellmenge".
QStringList flexibleColumns(const QString& setting) {
    QStringList columns;
    if (setting.isEmpty())
        return columns;
    for (const QString& name : setting.split(u';')) {
        if (name.isEmpty() || knownColumns.contains(name))
            columns << name;
    }
    // A trailing ";" ends the list; it does not add an empty column.
    if (setting.endsWith(u';') && !columns.isEmpty() && columns.last().isEmpty())
        columns.removeLast();
    return columns;
}

// In tenant 1 fixed customer numbers take their own formats, 75004 only without a flexible
// setting. Otherwise any non-empty known column picks Flexibel; a setting of just ";" has none and
// gives WebShop.
int chooseFormat(int tenant, const QString& kdnr, const QString& inhouseFormat) {
    const QString k = kdnr.trimmed();
    const auto is = [&](const char16_t* number) {
        return k.compare(QString::fromUtf16(number), Qt::CaseInsensitive) == 0;
    };
    const QStringList columns = flexibleColumns(inhouseFormat);
    const bool flexible =
        std::any_of(columns.begin(), columns.end(), [](const QString& c) { return !c.isEmpty(); });
    if (tenant == 1) {
        if (is(u"75004") && !flexible)
            return Valtrino;
        if (is(u"70623"))
            return Sorvani;
        if (is(u"62023"))
            return Norbek;
        if (is(u"81078"))
            return Pelkor;
        if (is(u"11393"))
            return Brisk;
    }
    return flexible ? Flexibel : WebShop;
}

// An empty line gives no fields, which the parsers report as a wrong count. Quotes around the
// whole line are stripped only when both ends have one: "\"a;b\"" gives "a" and "b"; inner quotes
// remain.
QStringList splitFields(const QString& line) {
    if (line.isEmpty())
        return {};
    QString t = line;
    if (t.size() > 1 && t.startsWith(u'"') && t.endsWith(u'"'))
        t = t.mid(1, t.size() - 2);
    return t.split(u';');
}

// Comma and point both end the whole part: "2,5" gives "2", "abc" or "" gives "1".
QString quantity(const QString& text) {
    QString t = text.trimmed();
    t.replace(u',', u'.');
    t = t.section(u'.', 0, 0);
    return isInteger(t) ? t : u"1"_s;
}

// Parses lines already in memory, with the same format checks as LoadInHouseData but no minimum
// line count.
LoadResult readLines(int format, const QString& kdnr, const QStringList& fileLines,
                     const QStringList& columns) {
    if (!known(format) || format == Arua)
        return formatRefused(format);
    return Reader(format, kdnr, columns).read(fileLines);
}

// Results: 12 for a refused format, 4 for a missing file, 5 for a failed open with the error text
// on one line, 1 for too few lines (Sorvani and Brisk need two).
LoadResult LoadInHouseData(int format, const QString& kdnr, const QString& fileName,
                           const QStringList& columns) {
    if (!known(format) || format == Arua)
        return formatRefused(format);
    if (!QFileInfo(fileName).isFile())
        return failure(4, u"Datendatei: \""_s + fileName + u"\" nicht gefunden"_s);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return failure(5, file.errorString().replace(u"\r\n"_s, u" "_s));
    const QStringList lines = TextCodec::decodeList(file.readAll());
    if (lines.size() < formats[format].minLines)
        return failure(1, u"Keine oder zu wenige Datenzeilen in Datenfile \""_s + fileName + u"\""_s);
    return readLines(format, kdnr, lines, columns);
}

} // namespace InHouse
