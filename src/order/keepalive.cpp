#include "order/keepalive.h"

#include "link/requests/articlerequests.h"
#include "session/session.h"

#include <algorithm>

namespace KeepAlive {

int interval(const Session& session) {
    if (session.soap())
        return -1;
    return std::max(1000, session.connection().idleTime - 2000);
}

bool ping(Session& session, QString* error) {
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

} // namespace KeepAlive
