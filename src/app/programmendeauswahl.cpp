/*
 * Implements the program-end dialog's handlers by writing the outcome into Programmende's result,
 * which closeQueryFinish reads afterwards. FormShow sets Shown and starts the time-out measured by
 * Timer1Timer. OK first sets Cancelled and raises the result to EndAllowed only when the chosen
 * item succeeds.
 */
#include "app/programmendeauswahl.h"

#include "app/programmende.h"
#include "platform/clock.h"
#include "platform/logger.h"
#include "services/bookingservice.h"
#include "services/clientservices.h"

using namespace Qt::StringLiterals;

ProgrammendeAuswahl::ProgrammendeAuswahl(Logger& log, const Clock& clock, Programmende& ende,
                                         const ClientServices& services)
    : m_log(log)
    , m_clock(clock)
    , m_ende(ende)
    , m_services(services) {}

void ProgrammendeAuswahl::FormShow(qint64 idleTime) {
    m_idleTime = idleTime;
    m_shownAt = m_clock.now();
    m_ende.setResult(Programmende::Shown);
    m_log.Log(1, u"FormShow "_s + QString::number(m_ende.result()), 1);
}

void ProgrammendeAuswahl::FormActivate() {
    m_log.Log(1, u"Activate "_s + QString::number(m_ende.result()), 1);
}

void ProgrammendeAuswahl::FormCloseQuery() {
    m_log.Log(1, u"CloseQuery "_s + QString::number(m_ende.result()) + u" "_s + m_log.stampNow(), 1);
}

// The dialog gives up once idleTime plus 5000 ms have passed since FormShow; with the default
// 180000 that is 185000 ms.
bool ProgrammendeAuswahl::Timer1Timer() {
    if (m_shownAt.msecsTo(m_clock.now()) < m_idleTime + 5000)
        return false;
    m_ende.setResult(Programmende::Cancelled);
    return true;
}

bool ProgrammendeAuswahl::btBeendenClick(int item) {
    // Starting from Cancelled means a failed or unknown item leaves the result Cancelled, and the
    // function returns false.
    m_ende.setResult(Programmende::Cancelled);
    switch (item) {
    case Programmende::AlleLoeschen:
        if (m_ende.deleteAllLines())
            m_ende.setResult(Programmende::EndAllowed);
        else
            m_log.Log(1, u"Positionen noch vorhanden"_s, 1);
        m_log.Log(1, u"sgVKKL.rowcount="_s + QString::number(m_ende.rowCount()), 1);
        break;
    case Programmende::JaBestellen: {
        const QString text = m_services.booking->do_Bestellung();
        m_log.Log(1, u"tmpstring von do_Bestellung="_s + text, 1);
        // Any answer except "BestellungAbbruch" counts as a completed booking.
        if (text != u"BestellungAbbruch")
            m_ende.setResult(Programmende::EndAllowed);
        break;
    }
    case Programmende::MengeNull:
        // The end is allowed whatever MengeNullsetzen returns, including 0 when nothing was sent.
        m_ende.MengeNullsetzen(u"ProgrammEndeForm ItemIndex=2"_s);
        m_ende.setResult(Programmende::EndAllowed);
        break;
    default:
        break;
    }
    return m_ende.result() == Programmende::EndAllowed;
}

void ProgrammendeAuswahl::secretEnd() {
    m_ende.setResult(Programmende::EndAllowed);
}

void ProgrammendeAuswahl::btAbbruchClick() {
    m_ende.setResult(Programmende::Cancelled);
}
