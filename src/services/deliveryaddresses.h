#pragma once

#include <QDateTime>
#include <QString>

// Told the address picked for a line of the returns or old-parts page.
class AddressPickTarget {
public:
    virtual void addressPicked(int row, const QString& code) = 0;

protected:
    ~AddressPickTarget() = default;
};

// Delivery addresses, tours and order deadlines.
class DeliveryAddresses {
public:
    virtual ~DeliveryAddresses() = default;

    // The order-deadline tables, loaded with the customer's data.
    virtual void loadOrderDeadlines() = 0;
    // The order-time address check of a placed portion: the address a line
    // of address adresse goes to when branch serves it now. applies tells
    // whether the line itself moves; a further portion is inserted at the
    // address in every case.
    struct OrderTimeAddress {
        QString address;
        bool applies = false;
    };
    virtual OrderTimeAddress orderTimeAddress(const QString& adresse, const QString& branch) = 0;
    // Delivery-time text of a marked row, the hint over its "Logo" cell.
    virtual QString lieferzeitText(int row) = 0;
    // F6 or a digit in "Lieferadresse" ("&Lieferadresse"); digit preselects the address code.
    virtual void addressChoice(int row, const QString& digit) = 0;
    // The same dialog for a line of the returns or old-parts page. With a
    // draft row (returns) the row's address changes as with addressChoice;
    // without one (draftRow 0, old parts) current is preselected. target
    // is told the picked code for its row afterwards; a cancelled dialog
    // tells nothing.
    virtual void pickAddress(int draftRow, const QString& current, const QString& digit,
                             AddressPickTarget* target, int targetRow) = 0;
    // A target that goes away before the dialog closed is told nothing.
    virtual void dropPickTarget(const AddressPickTarget* target) = 0;
    // The night-express order time of a branch ("18:30", or "KEIN NEX");
    // empty when the branch is not in the night-express order times.
    virtual QString nexBestellzeit(const QString& filiale) = 0;
    // check_NEXfahrt: true while the branch's night-express deadline has not
    // passed at zeit; false for a branch without one.
    virtual bool check_NEXfahrt(const QString& filiale, const QDateTime& zeit) = 0;
    // The address corrections after a booking, row by row.
    virtual void correctAfterBooking() = 0;
    // pruefe_bestellzeit: the empty last line's address by the order-time table.
    virtual void pruefe_bestellzeit() = 0;
};
