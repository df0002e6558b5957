#pragma once

#include <QDateTime>
#include <QString>

class Clock;
class Logger;
class Programmende;
struct ClientServices;

// The rules of the program-end dialog: what OK does with the chosen item,
// the cancel, the secret end and the time-out of an unanswered dialog. The
// dialog's result is the program end's.
class ProgrammendeAuswahl {
public:
    ProgrammendeAuswahl(Logger& log, const Clock& clock, Programmende& ende, const ClientServices& services);

    // idleTime: the session's _IdleTime; the dialog gives up 5 s after it.
    void FormShow(qint64 idleTime);
    void FormActivate();
    void FormCloseQuery();
    // Timer1: true when the dialog is to close (time-out, result 3).
    bool Timer1Timer();
    // OK with the chosen item of rgBeenden: true when the dialog closes.
    bool btBeendenClick(int item);
    // Ctrl+Alt and a right click on OK: the end without touching the lines.
    void secretEnd();
    void btAbbruchClick();

private:
    Logger& m_log;
    const Clock& m_clock;
    Programmende& m_ende;
    const ClientServices& m_services;
    qint64 m_idleTime = 180000;
    QDateTime m_shownAt;
};
