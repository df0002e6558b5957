#pragma once

#include "session/connectionupkeep.h"

#include <QDialog>
#include <QObject>

#include <memory>
#include <vector>

class Programmende;
class ShopTab;
struct ClientServices;
class TQTXMainForm;

// The main window's side of the connection upkeep: its open message boxes,
// the windows that keep the connection, closing the secondary windows
// before an idle disconnect, the login again after a reconnect and the
// nightly job's work on the draft order.
class UpkeepWindowsUi final : public ConnectionUpkeep::Windows, public ConnectionUpkeep::NightlyWork {
public:
    UpkeepWindowsUi(TQTXMainForm& form, ShopTab& shop, const std::vector<std::unique_ptr<QDialog>>& secondary,
                    Programmende& ende, const ClientServices& services);

    int openMessageBoxes() const override;
    bool holdsConnection() const override;
    void beforeIdleDisconnect() override;
    void idleDisconnected(const QString& caption) override;
    bool loginAgain() override;

    Open openLines() override;
    void resetOpenLines() override;
    void markCaption() override;

private:
    TQTXMainForm& m_form;
    ShopTab& m_shop;
    const std::vector<std::unique_ptr<QDialog>>& m_secondary;
    Programmende& m_ende;
    const ClientServices& m_services;
};

// Keyboard and mouse messages of the application for the upkeep's reconnect.
class UpkeepInputFilter final : public QObject {
public:
    explicit UpkeepInputFilter(ConnectionUpkeep& upkeep, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ConnectionUpkeep& m_upkeep;
};
