#include "order/teccomthread.h"

TTeccom_Thread::TTeccom_Thread(ServerLink& link, const Query& query)
    : m_link(link)
    , m_query(query)
    , m_home(QThread::currentThread()) {
    setObjectName(QStringLiteral("TTeccom_Thread"));
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TTeccom_Thread* TTeccom_Thread::start(ServerLink& link, const Query& query) {
    auto* thread = new TTeccom_Thread(link, query);
    if (query.expressFlag)
        link.lendTo(thread);
    thread->QThread::start();
    return thread;
}

void TTeccom_Thread::run() {
    Teccom::Answer answer = Teccom::notAllowed();
    if (m_query.expressFlag) {
        const LinkAnswer a = m_link.sendLent(
            LinkRequest(412, Teccom::requestLines(m_query.artikel, m_query.wunschmenge, m_query.datum)),
            m_home, -1, Teccom::soapPresetMessage());
        answer = Teccom::evaluate(a, m_query.iWunschmenge, !m_link.soap());
    }
    teccomfehler = answer.code;
    teccomerror = answer.ergebnis;
    Q_EMIT answered(answer);
}
