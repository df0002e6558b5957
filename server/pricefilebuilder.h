#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// Builds a customer's price file from the server's own tables: one CSV of
// net prices (the price rule of the draft order, quantity 1) for the product
// groups of his standard filter, packed into a ZIP.
class PriceFileBuilder {
public:
    explicit PriceFileBuilder(QSqlDatabase db)
        : m_db(db) {}

    // The CSV in Windows-1252 with CR LF: a head line, then one line per
    // article of an active group. A group the customer never chose about is active.
    bool csv(const QString& kdnr, QByteArray* out, QString* error) const;
    // The ZIP as the store holds it: the CSV under the file's base name with
    // ".csv", stamped with `stamp` so that the same data gives the same bytes.
    bool zip(const QString& kdnr, const QString& fileName, const QDateTime& stamp, QByteArray* out,
             QString* error) const;

    // Packs one entry into a ZIP in memory (deflated); false with *error.
    static bool pack(const QString& entryName, const QByteArray& data, const QDateTime& stamp,
                     QByteArray* out, QString* error);

private:
    QSqlDatabase m_db;
};
