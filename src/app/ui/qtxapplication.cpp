/*
 * Dispatches events through QApplication::notify and reports a std::exception from any handler to
 * the connection upkeep, or rethrows it when no upkeep is set.
 */
#include "app/ui/qtxapplication.h"

#include "session/connectionupkeep.h"

#include <exception>
#include <typeinfo>

QtxApplication::QtxApplication(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool QtxApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (!m_upkeep)
            throw;
        m_upkeep->ApplicationEvents1Exception(QString::fromLatin1(typeid(e).name()),
                                              QString::fromLocal8Bit(e.what()));
    }
    // Reached only after a reported exception, so the event counts as unhandled.
    return false;
}
