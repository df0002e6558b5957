/*
 * Runs one request 412 off the calling thread: launch lends the link when the express flag is on,
 * and run sends it back toward m_home. The reply is evaluated like the synchronous path, and the
 * answer is stored and emitted.
 */
#include "order/teccomthread.h"

TTeccom_Thread::TTeccom_Thread(ServerLink& link, const Query& query)
    : m_link(link)
    , m_query(query)
    , m_home(QThread::currentThread()) {
    setObjectName(QStringLiteral("TTeccom_Thread"));
    // Self-deletion after finished means the pointer returned by start is not kept alive beyond
    // the run.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TTeccom_Thread::launch() {
    if (m_query.expressFlag)
        m_link.lendTo(this);
    QThread::start();
}

void TTeccom_Thread::run() {
    Teccom::Answer answer = Teccom::notAllowed();
    if (m_query.expressFlag) {
        const LinkAnswer a = m_link.sendLent(
            LinkRequest(412, Teccom::requestLines(m_query.artikel, m_query.wunschmenge, m_query.datum)),
            m_home, -1, Teccom::soapPresetMessage());
        answer = Teccom::evaluate(a, m_query.iWunschmenge, !m_link.soap());
    }
    // Code and text are set before the signal, so a receiver finds them filled in.
    teccomfehler = answer.code;
    teccomerror = answer.ergebnis;
    Q_EMIT answered(answer);
}
