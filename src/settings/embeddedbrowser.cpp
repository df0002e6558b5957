/*
 * Decides whether the embedded browser's helper process can start. check judges a given
 * environment, root flag and helper path, and checkHere supplies this process's environment,
 * effective user and helper path. An empty result object means the browser is available.
 */
#include "settings/embeddedbrowser.h"

#include <QFileInfo>
#include <QLibraryInfo>

#include <unistd.h>

using namespace Qt::StringLiterals;

EmbeddedBrowser EmbeddedBrowser::check(const QProcessEnvironment& environment, bool root,
                                       const QString& helper) {
    const QFileInfo helperFile(helper);
    // An empty path, a missing file or a file without execute permission fails before the sandbox
    // is considered.
    if (helper.isEmpty() || !helperFile.isFile() || !helperFile.isExecutable())
        return {false, u"Das Hilfsprogramm des eingebetteten Browsers fehlt (%1)."_s.arg(helper)};
    // Either variable turns the sandbox off; the flags variable counts only when it contains
    // --no-sandbox.
    const bool sandboxOff = environment.contains(u"QTWEBENGINE_DISABLE_SANDBOX"_s) ||
                            environment.value(u"QTWEBENGINE_CHROMIUM_FLAGS"_s).contains(u"--no-sandbox"_s);
    if (root && !sandboxOff)
        return {false, u"Der eingebettete Browser startet unter root nur ohne Sandbox "
                       u"(QTWEBENGINE_DISABLE_SANDBOX=1)."_s};
    return {};
}

EmbeddedBrowser EmbeddedBrowser::checkHere() {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString helper = environment.value(u"QTWEBENGINEPROCESS_PATH"_s);
    // The path set in the environment wins; otherwise the helper is expected in Qt's library
    // executables folder.
    if (helper.isEmpty())
        helper = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + u"/QtWebEngineProcess"_s;
    return check(environment, ::geteuid() == 0, helper);
}
