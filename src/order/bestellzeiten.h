#pragma once

#include "model/clientrecords.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class StringGrid;
class UserOptions;

// The order-time table of the user options and the wholesaler's latest
// order times per branch: the rules without server or window.
namespace Bestellzeiten {

// The entries of "BESTELLZEIT_1", "BESTELLZEIT_2", ... ("start;end;address;kind").
// Reading stops at the first missing key, after an entry with an empty
// delivery kind, or at a value that cannot be read; message then names it.
struct Table {
    QList<TBestellzeiten> entries;
    QString message;
};
Table read(const UserOptions& options);

// The address a line of address adresse belongs to at serverTime. codes are
// the customer's address codes; a code that is none of them counts as "0".
QString rule(const QList<TBestellzeiten>& table, const QStringList& codes, const QString& adresse,
             const QDateTime& serverTime);

// SPAET_BESTELLZEIT as the address texts show it: "|" as "/", a blank
// before the first digit ("Mo-Fr|17.30" -> "Mo-Fr/ 17.30").
QString spaeteBestellzeit(const QString& text);

// A deadline time of request 175: digits and ":" only, "." read as ":".
// A text saying "kein NEX" stays as it is.
QString deadlineTime(const QString& text);
// The rows (branch code, name, time) of an answer of request 175: a count,
// then three lines per branch. A count beyond the lines sent stops early.
QList<QStringList> deadlineRows(const QStringList& answer);
// The header row of a deadline grid from the UI text "Default_Bestellzeit_header".
QStringList deadlineHeader();

// The time text of the first row of branch filiale; found tells whether there is one.
QString deadlineOf(const StringGrid& grid, const QString& filiale, bool* found = nullptr);
// NEX_zeit: "bis 18:30 Uhr", "Nein" for a branch without night express,
// defaultText for a branch without a row.
QString nexZeit(const StringGrid& grid, const QString& filiale, const QString& defaultText);
// Whether zeit lies before the deadline time on its own day; a time that
// cannot be read sets *reason and counts as before.
bool beforeDeadline(const QString& time, const QDateTime& zeit, QString* reason);

} // namespace Bestellzeiten
