#pragma once

#include "model/clientrecords.h"
#include "services/bookingservice.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

class ConfirmationWindow;
class DraftOrder;
class LokalIni;
class Session;
struct DraftContext;

// Booking the draft order ("&Bestellen F10"): the marked lines become an
// order on the server. The grid is checked against the server first, the
// order reference settled, night-express deadlines and the user asked; lines
// served from the customer's own warehouse are confirmed but not booked. The
// draft order is read again afterwards, so lines the server kept show up
// unmarked with the server's reason, and the customer and the wholesaler
// learn of them.
class Booking final : public BookingService {
public:
    Booking(DraftOrder& draft, Session& session, const LokalIni* ini);
    // The order confirmation; without one a booking shows none.
    void setConfirmation(ConfirmationWindow* confirmation) { m_confirmation = confirmation; }

    // --- BookingService
    void bookOrder() override { do_Bestellung(); }
    QString do_Bestellung() override;
    bool wantsReference(int) override { return false; }

    // The returns page books returns ("Rücklieferung").
    void setReturnsPage(bool returns) { m_returns = returns; }
    // The client's current order reference; emptied after every booking.
    QString referenz() const { return m_referenz; }
    void setReferenz(const QString& referenz) { m_referenz = referenz; }

    // The booking history entry: a history above 2000 characters loses its
    // oldest entry before the new one is appended.
    static QString appendHistory(const QString& history, const QString& entry);

    static QString abbruch() { return QStringLiteral("BestellungAbbruch"); }

private:
    struct Scan {
        QStringList references; // distinct, sorted case-insensitively
        QString lastReference;
        QStringList unmarked; // key;article;quantity;mark;address;kind
        QStringList ownWarehouse;
        QStringList procurement;
        int marked = 0;
        int nexLate = 0;
    };
    struct Failures {
        int count = 0;
        bool credit = false;
        double netto = 0;
        double brutto = 0;
        QStringList report;
        QHash<QString, QString> errors; // line key -> server text
    };

    Scan scan(const QDateTime& serverTime) const;
    bool settleReference(const Scan& s);
    bool confirm(int count, bool simulate);
    // The own-warehouse lines leave the booking on the server; the grid keeps them marked.
    QStringList takeOwnWarehouseLines();
    void snapshot(const QStringList& ownWarehouseIds);
    bool book(int markedCount);
    void afterBooking(bool real, qint64 started, int markedCount);
    Failures findUnbooked(bool real);
    void reportFailures(const Failures& f, int booked);
    void deleteMarked();
    void finish(const Scan& s, const Failures& f);
    void restoreErrors(const Failures& f);

    QDateTime serverTime(const QString& caller);
    void log(const QString& text) const;
    bool messages() const;
    void show(const QString& title, const QString& text) const;
    QString option(const QString& key) const;

    DraftOrder& m_draft;
    DraftContext& m_d;
    Session& m_session;
    const LokalIni* m_ini;
    ConfirmationWindow* m_confirmation = nullptr;
    bool m_returns = false;
    QString m_referenz;
    // The draft order as read just before the booking, and the time of it.
    TVerkaufskladdeArray m_vorbuchen;
    QDateTime m_serverzeit;
};
