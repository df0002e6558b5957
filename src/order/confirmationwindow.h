#pragma once

#include "model/clientrecords.h"

#include <QString>

class StringGrid;

// What a booking hands to the order confirmation ("Bestellung eingegangen").
struct BookedOrder {
    TVerkaufskladdeArray VKKL_vorbuchen; // the draft order as read just before booking
    QString kaldo_serverzeit;            // server time of the booking
    QString referenz;                    // the order reference of the booking
    bool ruecklieferung = false;         // booked from the returns page
};

// The confirmation as the booking sees it; the composition root binds the
// real window (TDruckForm) and its logic.
class ConfirmationWindow {
public:
    virtual ~ConfirmationWindow() = default;
    // initgrid: builds the confirmation from the rows of grid that are still
    // marked "JA" after the failure analysis; mails the own-warehouse lines,
    // and mails or saves the confirmation as the options say. Returns false
    // when there is nothing to show ("Keine Zeilen zur Buchung vorhanden.").
    virtual bool initgrid(const StringGrid& grid, const BookedOrder& order) = 0;
    // Shows the window modally by the print option (2: prints at once and
    // closes again).
    virtual void showModal() = 0;
};
