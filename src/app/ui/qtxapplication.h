#pragma once

#include <QApplication>

class ConnectionUpkeep;

// The application: an exception that escapes an event handler is reported
// to the connection upkeep (ApplicationEvents1Exception) instead of taking
// the program down unannounced.
class QtxApplication final : public QApplication {
public:
    QtxApplication(int& argc, char** argv);

    void setUpkeep(ConnectionUpkeep* upkeep) { m_upkeep = upkeep; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    ConnectionUpkeep* m_upkeep = nullptr;
};
