#pragma once

#include "order/teccom.h"

#include <QThread>

class ServerLink;

// One TecCom inquiry in its own thread, over the session's one connection,
// which is lent to the thread for the request and comes back after it. The
// thread touches no window: its answer arrives by a queued signal, in the
// thread of the receiver. It starts at once and frees itself when it ends.
class TTeccom_Thread final : public QThread {
    Q_OBJECT
public:
    struct Query {
        QString artikel;
        QString wunschmenge;
        int iWunschmenge = 1;
        QDate datum;
        // Off: no request, the answer is "not allowed" at once.
        bool expressFlag = true;
    };

    // Lends the connection (main thread) and starts the thread.
    static TTeccom_Thread* start(ServerLink& link, const Query& query);

    // Code and text of the inquiry, once it ended.
    int teccomfehler = Teccom::notAllowedCode;
    QString teccomerror;

Q_SIGNALS:
    void answered(const Teccom::Answer& answer);

protected:
    void run() override;

private:
    TTeccom_Thread(ServerLink& link, const Query& query);

    ServerLink& m_link;
    const Query m_query;
    QThread* const m_home;
};
