/*
 * Builds the Qt application with a German translation of Qt's own texts, then creates the
 * platform, logger, dialogs and ending objects and passes them to the client composition. Dialogs
 * get the main form as parent and the ending is bound before start. A failed start, or one that
 * already triggered the ending, returns 0 without showing a window. After the event loop returns,
 * the ending is marked destroyed.
 */
#include "app/endingroutines.h"
#include "app/ui/clientcomposition.h"
#include "app/ui/hintstyle.h"
#include "app/ui/qtxapplication.h"
#include "app/ui/qtxmainform.h"
#include "app/ui/widgetdialogs.h"
#include "platform/clock.h"
#include "platform/linuxplatform.h"
#include "platform/logger.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv) {
    // Qt reads this attribute only when set before the application object is constructed.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtxApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qtx-client"));
    QApplication::setQuitOnLastWindowClosed(true);
    QApplication::setStyle(new HintStyle);
    // The program speaks German: so do Qt's own dialogs and buttons.
    QTranslator qtTexts;
    // When the catalogue cannot be loaded, Qt's texts stay untranslated and the program continues.
    if (qtTexts.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    SystemClock clock;
    LinuxPlatform platform(qEnvironmentVariable("QTX_REGISTRY_FILE"));
    WidgetDialogs dialogs;
    Logger log(clock);
    EndingRoutines ending(log, dialogs);

    QStringList arguments = QApplication::arguments();
    // Drops the program name, so the composition sees only the parameters.
    arguments.removeFirst();
    ClientComposition client({platform, log, dialogs, ending, clock}, arguments);
    dialogs.setParentWidget(&client.mainForm());
    client.bindEnding(ending);
    if (!client.start() || ending.ending())
        return 0;
    app.setUpkeep(client.upkeep());
    client.mainForm().show();
    const int rc = QApplication::exec();
    ending.setDestroyStatus(Ending::Destroyed);
    return rc;
}
