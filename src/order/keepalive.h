#pragma once

#include <QString>

class Logger;
class Session;

// The keep-alive of the windows that stay open for a while over a TCP
// connection (the decision dialog, the order confirmation): a short article
// search a little before the idle disconnect would strike.
namespace KeepAlive {

// The timer interval in ms: the idle time less 2 seconds (at least 1 s);
// -1 over SOAP, where no connection has to be kept.
int interval(const Session& session);
// Sends the short search "OC 47". True when it went through, or when the
// connection is lent to a running inquiry (which is traffic enough); false
// with the reason in *error.
bool ping(Session& session, QString* error);
// One tick of a window's timer: counts it, logs triggered + " <time>
// Interval=.. counter=..", pings, and logs disabled with the reason when
// the timer is to stop (false).
bool tick(Session& session, Logger& log, const QString& triggered, const QString& disabled,
          const QString& time, int& counter);

} // namespace KeepAlive
