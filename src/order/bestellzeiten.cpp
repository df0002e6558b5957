/*
 * Reads the order-time table from the login options and answers questions about order times and
 * night-express deadlines. read parses the keys BESTELLZEIT_1, _2 and on into entries of start,
 * end, address code and delivery type, and rule picks the address code valid at a server time. The
 * deadline helpers turn a server answer into grid rows, which deadlineOf, nexZeit and
 * beforeDeadline read back.
 */
#include "order/bestellzeiten.h"

#include "grid/stringgrid.h"
#include "model/formatde.h"
#include "model/uitexts.h"
#include "session/useroptions.h"

using namespace Qt::StringLiterals;

namespace Bestellzeiten {

namespace {

// The text before the next ";" from position from; empty when the ";" is
// missing or stands first (an empty part is as wrong as a missing one).
QString partBefore(const QString& text, qsizetype from, qsizetype* next) {
    // at <= from covers a missing ";" (-1) and one at from; next then jumps to the end, so every
    // later part is empty too. Example: "08:00;12:00" from 0 gives "08:00" and next 6.
    const qsizetype at = text.indexOf(u';', from);
    if (at <= from) {
        *next = text.size();
        return QString();
    }
    *next = at + 1;
    return text.mid(from, at - from);
}

bool isInteger(const QString& text) {
    bool ok = false;
    text.trimmed().toInt(&ok);
    return ok;
}

QString valid(const QString& code, const QStringList& codes) {
    return codes.contains(code.trimmed()) ? code.trimmed() : u"0"_s;
}

} // namespace

Table read(const UserOptions& options) {
    Table table;
    // Keys are read until the first missing one; entries parsed before an error stay, and message
    // keeps the error that stopped the loop.
    for (int n = 1;; ++n) {
        const QString key = u"BESTELLZEIT_"_s + QString::number(n);
        bool found = false;
        const QString value = options.value(key, false, &found);
        if (!found)
            break;
        QString& message = table.message;
        message = u"Format-Fehler1 "_s + key + u'=' + value;
        qsizetype next = 0;
        const QString start = partBefore(value, 0, &next);
        TBestellzeiten entry;
        entry.Startzeit = FormatDE::parseTime(start);
        if (!entry.Startzeit.isValid()) {
            message = u"Formatfehler2 "_s + key + u" ungültige Zeitangabe Startzeit:"_s + start;
            break;
        }
        const QString end = partBefore(value, next, &next);
        entry.Endezeit = FormatDE::parseTime(end);
        if (!entry.Endezeit.isValid()) {
            message = u"Formatfehler3 "_s + key + u" ungültige Zeitangabe Endezeit:"_s + end;
            break;
        }
        // The code needs its own trailing ";": "08:00;12:00;2" stops with Formatfehler4, while
        // "08:00;12:00;2;" gives code 2 and an empty delivery type, which ends the table.
        entry.Lieferadrcode = partBefore(value, next, &next).trimmed();
        message = u"Formatfehler4 "_s + key + u" LieferAdrCode="_s + entry.Lieferadrcode;
        if (!isInteger(entry.Lieferadrcode))
            break;
        entry.Lieferungsart = value.mid(next).trimmed();
        message = u"Formatfehler5 "_s + key + u" Lieferart="_s + entry.Lieferungsart;
        if (!entry.Lieferungsart.isEmpty() && !isInteger(entry.Lieferungsart))
            break;
        table.entries.append(entry);
        message.clear();
        if (entry.Lieferungsart.isEmpty())
            break;
    }
    return table;
}

QString rule(const QList<TBestellzeiten>& table, const QStringList& codes, const QString& adresse,
             const QDateTime& serverTime) {
    // Saturday and Sunday take the first entry's code whatever the time, "0" with no entries.
    if (serverTime.date().dayOfWeek() >= Qt::Saturday)
        return table.isEmpty() ? u"0"_s : valid(table.first().Lieferadrcode, codes);
    const QTime now = serverTime.time();
    for (const TBestellzeiten& e : table) {
        // The window is half-open and type 97 never matches: 08:00 to 12:00 matches 11:59 but not
        // 12:00.
        if (e.Startzeit <= now && now < e.Endezeit && e.Lieferungsart != u"97")
            return valid(e.Lieferadrcode, codes);
    }
    // Each code returned must be in codes, else "0".
    return valid(adresse, codes);
}

QString spaeteBestellzeit(const QString& text) {
    QString out = text;
    out.replace(u'|', u'/');
    // Example: "Mo|Fr17:00" becomes "Mo/Fr 17:00".
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out.at(i).isDigit()) {
            out.insert(i, u' ');
            break;
        }
    }
    return out;
}

QString deadlineTime(const QString& text) {
    if (text.contains(u"KEIN NEX", Qt::CaseInsensitive))
        return text.trimmed();
    QString out;
    // Example: "17.30 Uhr" becomes "17:30".
    for (const QChar c : text) {
        if (c.isDigit() || c == u':')
            out += c;
        else if (c == u'.')
            out += u':';
    }
    return out;
}

QList<QStringList> deadlineRows(const QStringList& answer) {
    QList<QStringList> rows;
    const int count = answer.value(0).trimmed().toInt();
    // Item 0 is the row count, then code, name and time per row; the guard stops at a short
    // answer. Count 2 reads items 1 to 3 and 4 to 6.
    for (int i = 1; i <= count && 3 * i < answer.size(); ++i) {
        QString name = answer.at(3 * i - 1).trimmed();
        // The branch names as the stock display writes them.
        if (name == u"Oesterreich")
            name = u"Österreich"_s;
        rows.append({answer.at(3 * i - 2).trimmed(), name, deadlineTime(answer.at(3 * i))});
    }
    return rows;
}

QStringList deadlineHeader() {
    QStringList header;
    for (QString part : Txt::get(Txt::Default_Bestellzeit_header).split(u';')) {
        part = part.trimmed();
        if (part.size() >= 2 && part.startsWith(u'"') && part.endsWith(u'"'))
            part = part.mid(1, part.size() - 2);
        header << part;
    }
    return header;
}

QString deadlineOf(const StringGrid& grid, const QString& filiale, bool* found) {
    // Row 0 is the header; the first row whose column 0 matches gives column 2.
    for (int r = 1; r < grid.rowCount(); ++r) {
        if (grid.cell(0, r).trimmed() == filiale.trimmed()) {
            if (found)
                *found = true;
            return grid.cell(2, r).trimmed();
        }
    }
    if (found)
        *found = false;
    return QString();
}

QString nexZeit(const StringGrid& grid, const QString& filiale, const QString& defaultText) {
    bool found = false;
    const QString time = deadlineOf(grid, filiale, &found);
    if (!found)
        return defaultText;
    if (time.toUpper().contains(u"KEIN NEX"))
        return u"Nein"_s;
    return u"bis "_s + time + u" Uhr"_s;
}

bool beforeDeadline(const QString& time, const QDateTime& zeit, QString* reason) {
    const QTime t = FormatDE::parseTime(time);
    if (!t.isValid()) {
        if (reason)
            *reason = u"'%1' ist keine gültige Uhrzeit"_s.arg(time);
        // A time that does not parse counts as before the deadline.
        return true;
    }
    return zeit < QDateTime(zeit.date(), t);
}

} // namespace Bestellzeiten
