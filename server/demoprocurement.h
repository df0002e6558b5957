#pragma once

#include <QSqlDatabase>
#include <QString>

class QSqlQuery;

// What the backorder and procurement decision needs of the demo: the
// supplier's TecCom answers for the articles without stock (full, partial and
// no confirmation, parcel service only, no order time, a failure of the
// supplier's system), articles the supplier does not deliver (SEZ "0"), their
// alternatives with stock, and the backorder terms of customers 10004 (none
// at all) and 10005 (only on its central branch). The articles themselves
// come with the special articles.
class DemoProcurement {
public:
    explicit DemoProcurement(QSqlDatabase db)
        : m_db(db) {}

    bool insert();
    QString error() const { return m_error; }

private:
    bool exec(QSqlQuery& q);

    QSqlDatabase m_db;
    QString m_error;
};
