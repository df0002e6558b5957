#pragma once

#include "model/records.h"

#include <QSqlDatabase>

// The units a customer may send back: one row of RUECKSENDEARTIKEL per
// delivered unit, free while it carries no return number.
class ReturnStore {
public:
    explicit ReturnStore(QSqlDatabase db)
        : m_db(db) {}

    // The customer's free units, oldest delivery first. An article of the
    // form "%text%" is a pattern; an empty one gives every article.
    QList<TRuecksendeArtikel> freeUnits(const QString& kdnr, const QString& article) const;
    // Takes `count` free units of an article from one document (a delivery
    // note, or an invoice when the note is blank) for the return `number`;
    // false, taking none, when fewer are free.
    bool take(const QString& kdnr, const QString& article, const QString& lieferscheinnr,
              const QString& rechnungsnr, int count, const QString& number);

private:
    QSqlDatabase m_db;
};
