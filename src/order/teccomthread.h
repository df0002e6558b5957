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

    // Lends the connection (main thread) and starts the thread. The answer
    // goes to the receiver's slot, connected before the thread runs, so that
    // a quick answer cannot pass unheard.
    template <typename Slot>
    static TTeccom_Thread* start(ServerLink& link, const Query& query, const QObject* receiver, Slot slot) {
        auto* thread = new TTeccom_Thread(link, query);
        connect(thread, &TTeccom_Thread::answered, receiver, std::move(slot));
        thread->launch();
        return thread;
    }

    // Code and text of the inquiry, once it ended.
    int teccomfehler = Teccom::notAllowedCode;
    QString teccomerror;

Q_SIGNALS:
    void answered(const Teccom::Answer& answer);

protected:
    void run() override;

private:
    TTeccom_Thread(ServerLink& link, const Query& query);
    void launch();

    ServerLink& m_link;
    const Query m_query;
    QThread* const m_home;
};
