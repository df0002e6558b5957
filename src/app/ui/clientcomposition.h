#pragma once

#include "app/endingtarget.h"
#include "platform/seams.h"
#include "services/clientservices.h"
#include "services/notbuilt.h"

#include <QStringList>

#include <memory>
#include <vector>

class Clock;
class CounterFile;
class Dialogs;
class EmptyTab;
class Ending;
class EndingRoutines;
class LanguageSetup;
class Logger;
class Platform;
class LieferadressenWindowsUi;
class ProcurementWindowsUi;
class Programmende;
class ProgrammendeAuswahl;
class QDialog;
class Session;
class ShopTab;
class TOptionenForm;
class TQTXMainForm;
class ArticleWindowsUi;
class Preise;
class Preisdatei;
class ImportIdentification;
class ImportMenus;
class ImportRun;
class UsageStatistics;
class NewsLetter;
class QPushButton;

// The one place that builds the client: services, main window, session,
// tabs and secondary windows, in the order the program needs them.
// main.cpp runs the program through it, and so do the GUI tests.
class BelegeTab;
class AltteileTab;
class RuecklieferungTab;
class ConnectionUpkeep;
class UpkeepInputFilter;
class UpkeepWindowsUi;
class ClientComposition final : public EndingTarget {
public:
    using Seams = ClientSeams;

    ClientComposition(Seams seams, const QStringList& arguments);
    ~ClientComposition() override;

    // Start-up and assembly; false when the program ends during start-up.
    bool start();
    // The real ending routines reach the connection, the counters and the
    // message loop through the client.
    void bindEnding(EndingRoutines& ending);

    // --- EndingTarget
    bool isTcp() const override;
    void setTimeoutsTo100() override;
    bool connectionClosing() const override;
    void disconnect() override;
    void saveCounter(const QString& info) override;
    void quit() override;

    TQTXMainForm& mainForm() const { return *m_form; }
    // Null before start().
    Session* session() const { return m_session.get(); }
    ShopTab* shop() const { return m_shop.get(); }
    ImportRun* importRun() const { return m_importRun.get(); }
    BelegeTab* belege() const { return m_belege.get(); }
    AltteileTab* altteile() const { return m_altteile.get(); }
    RuecklieferungTab* ruecklieferung() const { return m_returns.get(); }
    TOptionenForm* optionen() const { return m_optionen; }
    Preisdatei* preisdatei() const { return m_preisdatei.get(); }
    // The menu item "Optionen": the window opens over the main window.
    void showOptions();
    ClientServices& services() { return m_services; }
    // Idle disconnect, reconnect, mail confirmations, exceptions; null before start().
    ConnectionUpkeep* upkeep() const { return m_upkeep.get(); }

private:
    void createTabs();
    // The language file of the run: its texts at start, a fresh copy after the first login.
    void loadLanguage();
    void refreshLanguage();
    void createUpkeep();
    // Help window, newsletter, browser window and the address label's copy.
    void createHelp();
    void miBrowserClick();

    EndingRoutines* m_ending = nullptr;
    Seams m_s;
    NotBuiltServices m_notBuilt;
    ClientServices m_services;
    std::unique_ptr<TQTXMainForm> m_form;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<Preise> m_preise;
    std::unique_ptr<Preisdatei> m_preisdatei;
    std::unique_ptr<ImportIdentification> m_importArticles;
    std::unique_ptr<ImportRun> m_importRun;
    ImportMenus* m_importMenus = nullptr;
    std::unique_ptr<ArticleWindowsUi> m_articleWindows;
    std::unique_ptr<UsageStatistics> m_statistics;
    std::unique_ptr<ShopTab> m_shop;
    std::unique_ptr<BelegeTab> m_belege;
    std::unique_ptr<AltteileTab> m_altteile;
    std::unique_ptr<RuecklieferungTab> m_returns;
    std::vector<std::unique_ptr<EmptyTab>> m_emptyTabs;
    std::unique_ptr<CounterFile> m_counters;
    std::vector<std::unique_ptr<QDialog>> m_secondaryForms;
    std::unique_ptr<ProcurementWindowsUi> m_procurementWindows;
    std::unique_ptr<LieferadressenWindowsUi> m_addressWindows;
    std::unique_ptr<ConnectionUpkeep> m_upkeep;
    std::unique_ptr<UpkeepWindowsUi> m_upkeepWindows;
    std::unique_ptr<UpkeepInputFilter> m_upkeepInput;
    std::unique_ptr<LanguageSetup> m_language;
    std::unique_ptr<Programmende> m_programmende;
    std::unique_ptr<NewsLetter> m_newsLetter;
    QPushButton* m_buttonBrowser = nullptr; // ButtonBrowser, top right of the menu bar
    std::unique_ptr<ProgrammendeAuswahl> m_programmendeAuswahl;
    bool m_languageRefreshed = false;
    TOptionenForm* m_optionen = nullptr; // one of the secondary windows
    void optionsStored();
};
