#pragma once

#include "model/clientrecords.h"

#include <QString>
#include <QStringList>

// Order files of the customers' own merchandise systems: which layout a
// customer's file has, and reading it into draft-order records. Lines the
// layout refuses are not read; each leaves one entry in the info list.
namespace InHouse {

enum Format {
    Norbek = 0,
    Arua = 1,
    Sorvani = 2,
    Valtrino = 3,
    WebShop = 4,
    Pelkor = 5,
    Brisk = 6,
    Flexibel = 7,
    Profi = 8,
};

// The name every message uses; "Unbekanntes Kundenformat" for other numbers.
QString formatName(int format);
// The file dialog's filter in Qt's form ("Norbek-Format (*.dat);;Alle (*.*)");
// Profi takes the one of the customer's own format.
QString fileFilter(int format, int customerFormat = WebShop);

// The columns of the flexible layout: the known field names and empty
// names of INHOUSE_FORMAT, in their order.
QStringList flexibleColumns(const QString& setting);
// The customer's format: by tenant and customer, then INHOUSE_FORMAT, then WebShop.
int chooseFormat(int tenant, const QString& kdnr, const QString& inhouseFormat);

// A line's fields: enclosing double quotes off, split at every ";".
QStringList splitFields(const QString& line);
// "2,7" -> "2"; anything that is then no whole number -> "1".
QString quantity(const QString& text);

struct LoadResult {
    int result = 0; // 0 read, 1 too few lines, 4 no file, 12 blocked or unknown format
    TVerkaufskladdeArray lines;
    QString message;
    QStringList info;
    // A reference of the file that becomes the order number (WebShop, Valtrino, Profi).
    QString orderNumber;
};

// The lines of a file, already decoded.
LoadResult readLines(int format, const QString& kdnr, const QStringList& fileLines,
                     const QStringList& columns = {});
// LoadInHouseData: the file read (ANSI, or UTF-8 with its byte-order mark).
LoadResult LoadInHouseData(int format, const QString& kdnr, const QString& fileName,
                           const QStringList& columns = {});

} // namespace InHouse
