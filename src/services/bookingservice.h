#pragma once

#include <QString>

// Booking the draft order.
class BookingService {
public:
    virtual ~BookingService() = default;

    // "&Bestellen F10".
    virtual void bookOrder() = 0;
    // The booking itself (do_Bestellung): books the marked lines of the
    // current page. Returns "BestellungAbbruch" when it was cancelled or
    // could not start, empty otherwise.
    virtual QString do_Bestellung() = 0;
    // The reference cell ("Bestell-Info") of a row is to be filled before the quantity.
    virtual bool wantsReference(int row) = 0;
};
