/*
 * Keeps an idle connection alive with a short article search. interval derives a timer period from
 * the connection's idle time, ping sends the search, and tick counts, logs and pings for one timer
 * event.
 */
#include "order/keepalive.h"

#include "link/requests/articlerequests.h"
#include "platform/logger.h"
#include "session/session.h"

#include <algorithm>

namespace KeepAlive {

int interval(const Session& session) {
    if (session.soap())
        return -1;
    // Example: an idle time of 30000 gives 28000, while 2500 gives 1000 because of the minimum.
    return std::max(1000, session.connection().idleTime - 2000);
}

bool ping(Session& session, QString* error) {
    // A lent link returns true without sending anything.
    if (session.link().lent())
        return true;
    TArtikelShortInfoArray hits;
    const LinkAnswer a = MySucheArtikelKurz(session.link(), QStringLiteral("OC 47"), hits);
    if (a.ok())
        return true;
    if (error)
        *error = a.errorText;
    return false;
}

bool tick(Session& session, Logger& log, const QString& triggered, const QString& disabled,
          const QString& time, int& counter) {
    ++counter;
    log.Log(1,
            triggered +
                QStringLiteral(" %1 Interval=%2 counter=%3").arg(time).arg(interval(session)).arg(counter),
            1);
    QString error;
    if (ping(session, &error))
        return true;
    log.Log(1, disabled + error, 1);
    return false;
}

} // namespace KeepAlive
