#pragma once

#include "app/ui/tabpage.h"
#include "order/ui/shoppage.h"
#include "services/sessionfollowups.h"

#include <QObject>
#include <QPointer>

#include <memory>

class ArticleEntry;
class Auftragsbestaetigung;
class ConfirmationWindow;
class BackorderDecision;
class Booking;
class Lagerauftrag;
class ImportInsertion;
class ImportMemo;
class ImportProgressBar;
class Lieferadressen;
class RueckstandBeschaffung;
class Clock;
class Dialogs;
class DeliveryChoice;
class DeliveryKindList;
class DraftChangeGuard;
class DraftOrder;
class Ending;
class LokalIni;
class Logger;
class QLabel;
class QListWidget;
class QuickSearchProvider;
class QuickSearchWidgets;
class Session;
class StockPanel;
class QWidget;
struct ClientServices;
struct DraftSettings;

// The "Shop" tab put together: the draft order with its grid, the quick
// search over it, and the calls between them and the session. It provides
// the draft order and the quick search to the other subsystems.
class ShopTab : public QObject, public TabPage, public DraftOrderService {
    Q_OBJECT
public:
    struct Seams {
        Logger& log;
        Dialogs& dialogs;
        Ending& ending;
        Clock& clock;
    };

    // Fills services.draft, services.quickSearch, services.stock, services.delivery,
    // services.procurement and services.addresses.
    ShopTab(Seams seams, Session& session, ClientServices& services, const LokalIni* ini,
            QObject* parent = nullptr);
    ~ShopTab() override;

    ShopPage& shopPage() const { return *m_page; }
    DraftOrder& draft() const { return *m_draft; }
    ArticleEntry& entry() const { return *m_entry; }
    QuickSearchWidgets& quickSearch() const { return *m_quick; }
    StockPanel& stock() const { return *m_stock; }
    // The backorder decision, its dialog's logic and the warehouse-order conversion.
    BackorderDecision& decision() const { return *m_decision; }
    Booking& booking() const { return *m_booking; }
    RueckstandBeschaffung& rueckstand() const { return *m_rueckstand; }
    Lagerauftrag& lagerauftrag() const { return *m_lagerauftrag; }
    // The order confirmation ("Bestellung eingegangen") as the booking sees
    // it, and its logic that the window TDruckForm binds to.
    ConfirmationWindow& confirmation() const;
    Auftragsbestaetigung& bestaetigung() const { return *m_bestaetigung; }
    // The delivery addresses and order deadlines (services.addresses).
    Lieferadressen& addresses() const { return *m_addresses; }
    // The import's progress bar pbVKKLImport and its log MemoImportErrors.
    ImportProgressBar& importBar() const { return *m_importBar; }
    ImportMemo& importMemo() const { return *m_importMemo; }

    // --- TabPage
    QString name() const override;
    QString caption() const override;
    QWidget* page() override;
    PageControlRules::Menu menu() const override;
    void addMenuItems(MainMenu& menu) override;
    PageControlRules::Leave leaving() override;
    void entered() override;
    void loggedIn() override;

    // The options window stored: the draft grid follows the settings; with
    // a changed column choice the widths follow it too.
    void applyOptions(bool columnsChanged, const QStringList& checkedColumns);

    // --- DraftOrderService
    void loadDraftOrder() override;
    int kladdenZahl() const override;
    const StringGrid* draftGrid() const override;
    bool deleteAllQuietly() override;
    void reloadDraftOrder() override;
    void returnLinesToDelivery() override;
    QString statusBarText() const override;

Q_SIGNALS:
    void statusText(int panel, const QString& text);

private:
    DraftSettings settingsFromOptions() const;
    void applyGridFont(int size);
    // The column choice and widths the INI holds, at login.
    void applyStoredColumns();

    Seams m_s;
    Session& m_session;
    std::unique_ptr<DraftOrder> m_draft;
    std::unique_ptr<ArticleEntry> m_entry;
    std::unique_ptr<DraftChangeGuard> m_guard;
    QPointer<QWidget> m_sheet;
    QPointer<ShopPage> m_page;
    QLabel* m_vkklStatusBar = nullptr;
    QListWidget* m_lbFiliale = nullptr;
    DeliveryKindList* m_lbLieferungscode = nullptr;
    std::unique_ptr<QuickSearchWidgets> m_quick;
    std::unique_ptr<QuickSearchProvider> m_provider;
    std::unique_ptr<StockPanel> m_stock;
    DeliveryChoice* m_delivery = nullptr;
    std::unique_ptr<RueckstandBeschaffung> m_rueckstand;
    std::unique_ptr<Lagerauftrag> m_lagerauftrag;
    std::unique_ptr<Auftragsbestaetigung> m_bestaetigung;
    std::unique_ptr<BackorderDecision> m_decision;
    std::unique_ptr<Lieferadressen> m_addresses;
    std::unique_ptr<Booking> m_booking;
    const LokalIni* m_ini = nullptr;
    std::unique_ptr<ImportInsertion> m_importDraft;
    ImportProgressBar* m_importBar = nullptr;
    ImportMemo* m_importMemo = nullptr;
    // The grid's widths before the first column choice: where "Nur wichtige Spalten" starts.
    QList<int> m_standardWidths;
    // The point size the grid shows; -1 until the first login.
    int m_gridFontSize = -1;
};
