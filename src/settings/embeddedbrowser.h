#pragma once

#include <QProcessEnvironment>
#include <QString>

// Whether the embedded browser (help pages, newsletter, catalogue site) can
// start here. Its helper process refuses to run as root inside its sandbox,
// and a helper that cannot start takes the whole program with it: so the
// client asks before it makes its first web view, and goes on without the
// pages when the answer is no. Ordering never depends on them.
struct EmbeddedBrowser {
    bool available = true;
    // Why not, for the log.
    QString reason;

    // root: the process runs with the rights of root; helper: the path of the
    // helper program that would be started.
    static EmbeddedBrowser check(const QProcessEnvironment& environment, bool root, const QString& helper);
    // The same for this process.
    static EmbeddedBrowser checkHere();
};
