#pragma once

#include "model/records.h"

#include <QSqlDatabase>

#include <optional>

// Customers, delivery addresses, delivery codes, branches, order deadlines,
// delivery times and the user options.
class CustomerStore {
public:
    explicit CustomerStore(QSqlDatabase db)
        : m_db(db) {}

    std::optional<TDebitor> debitor(const QString& kdnr) const;
    TLieferadresseArray addresses(const QString& kdnr) const;
    TLieferungArray deliveryCodes() const;
    TFilialKurzArray2 branches() const;
    bool branchExists(const QString& code) const;
    // Whether a branch offers night express ("97") or parcel service ("98").
    bool branchOffers(const QString& code, const QString& lieferungscode) const;
    // The central branch a customer's lines belong to: the one assigned to
    // the customer's branch, else that branch itself (as the login has it).
    QString centralBranch(const TDebitor& debitor) const;

    // A customer's terms for backorders (DEBITOR_RUECKSTAND); both allowed
    // when the customer has none.
    struct BackorderTerms {
        bool allowed = true;       // a rest may go to backorder at all
        bool branchAllowed = true; // also on a branch other than the line's central branch
    };
    BackorderTerms backorderTerms(const QString& kdnr) const;

    // Deadlines of a delivery kind ("N" night express, "P" parcel): branch code, name, time.
    QList<QStringList> deadlines(const QString& kind) const;
    // "Branch;Tour;Departure;Arrival" per tour.
    QStringList deliveryTimes(const QString& filiale) const;

    // User options; an empty key gives all of them.
    TBenutzerOptions options(const QString& kdnr, const QString& user, const QString& key = QString()) const;
    bool writeOptions(const QString& kdnr, const QString& user, const TBenutzerOptions& options);

private:
    QSqlDatabase m_db;
};
