#pragma once

// The services that are not built yet, each with its named default: what
// the client does meanwhile. A subsystem that arrives replaces its default
// in the composition root; the callers stay as they are.

#include "services/articlewindows.h"
#include "services/bookingservice.h"
#include "services/clientservices.h"
#include "services/deliveryaddresses.h"
#include "services/deliveryrules.h"
#include "services/helpservice.h"
#include "services/importdraft.h"
#include "services/priceservice.h"
#include "services/procurementdecision.h"
#include "services/sessionfollowups.h"
#include "services/statisticsservice.h"
#include "services/stockservice.h"

// Stock per branch: no stock grid, no F9.
class StockNotBuilt final : public StockService {
public:
    Stock showStock(const TArtikelInfo&) override { return {}; }
    Stock statistikBestand(const QString&) override { return {}; }
    void hideStock() override {}
    void stockInfo(int) override {}
    External freeExternalStock(int, const QString&, const QString&) override { return {}; }
    BranchStock branchStock(const QString&, const QString&) override { return {}; }
    Placement SetMengeStatus(const QString&, int wunschmenge, int, bool, const QString& wunschfiliale,
                             const QString&) override {
        return asWanted(wunschfiliale, wunschmenge);
    }
};

// Quantities, branches and delivery codes: the plain rounding; every
// article passes, nothing is re-applied, delivery cells go back.
class DeliveryRulesNotBuilt final : public DeliveryRules {
public:
    QString roundToTE(const QString& menge, const QString& te) override {
        return defaultRoundToTE(menge, te);
    }
    void resetQuantity(int) override {}
    QString checkDeliveryCode(int, const QString&) override { return {}; }
    void reapplyBranch(int) override {}
    void applyAddressBranch(int) override {}
    bool pruefeNexFilialen(int) override { return true; }
    bool setLieferung(int, int, const QString&) override { return false; }
    void deliveryKinds(int, const QString&) override {}
};

// Backorder and procurement are built with the Shop tab; this stands in
// where a draft order runs without one: no dialog, the rest is not taken.
class NoProcurementDecision final : public ProcurementDecision {
public:
    void openBeschaffung(int) override {}
    Outcome Setze_Rueck_Beschaff(int, bool, const TBeschaffungInfo&, const QString&, const QString&,
                                 int) override {
        return {};
    }
    void LagerauftragExpress() override {}
};

// Prices: the server's net prices in the plain two-decimal form, no price
// factors, no graduated prices, no deposit notice.
class PricesAsSent final : public PriceService {
public:
    QString priceText(const QString& price, const TVerkaufskladde& line) override;
    void loadFactors(const TBenutzerOptions&, bool) override {}
    QString formatPrice(const QString& price, const QString&, const QString&) override { return price; }
    QString staffelpreis(const TVerkaufskladde&) override { return {}; }
    QString graduatedPrices(const QString&) override { return {}; }
    QString graduatedPricesHint(const QString&) override { return {}; }
    void depositHint(const TArtikelInfo&) override {}
};

// Delivery addresses and deadlines: no tables, every tour passes, no hints.
class AddressesNotBuilt final : public DeliveryAddresses {
public:
    void loadOrderDeadlines() override {}
    // Without order-time entries every line keeps its address.
    OrderTimeAddress orderTimeAddress(const QString& adresse, const QString&) override {
        return {adresse, false};
    }
    QString lieferzeitText(int) override { return {}; }
    void addressChoice(int, const QString&) override {}
    void pickAddress(int, const QString&, const QString&, AddressPickTarget*, int) override {}
    void dropPickTarget(const AddressPickTarget*) override {}
    QString nexBestellzeit(const QString&) override { return {}; }
    bool check_NEXfahrt(const QString&, const QDateTime&) override { return false; }
    void correctAfterBooking() override {}
    void pruefe_bestellzeit() override {}
};

// Usage statistics: nothing is recorded.
class StatisticsNotBuilt final : public StatisticsService {
public:
    void record(const TStatistik&) override {}
    void recordDraft(const StatistikEvent&) override {}
    void recordProgramLogin() override {}
    void recordLoginInfo(int) override {}
    void recordNoInternet(const QString&) override {}
    void recordProgramEnd() override {}
    void send() override {}
    int eventCount() const override { return 0; }
    bool holdsImport() const override { return false; }
    void saveLocally(const QString&) override {}
};

// Extended search and the article window: not opened.
class ArticleWindowsNotBuilt final : public ArticleWindows {
public:
    void startErweiterteSuche(const QString&) override {}
    void articleWindow(int) override {}
};

// The quick search is built with the Shop tab; this stands in where a
// draft order runs without one (and in tests of the grid alone).
class NoQuickSearch final : public QuickSearchService {
public:
    void alternatives(int) override {}
    void hidePopups() override {}
    bool hitListShown() const override { return false; }
    QStringList mitverkaufsArtikel(const QString&) override { return {}; }
    bool quickEntry() const override { return false; }
    QStringList alternativeNumbers(int) override { return {}; }
    void showAlternativeList() override {}
    void takeAlternative(int, int) override {}
};

// Booking: F10 does nothing; no reference first.
class BookingNotBuilt final : public BookingService {
public:
    void bookOrder() override {}
    QString do_Bestellung() override { return QStringLiteral("BestellungAbbruch"); }
    bool wantsReference(int) override { return false; }
};

// The draft order before the Shop tab exists (the session alone).
class DraftOrderNotBuilt final : public DraftOrderService {
public:
    void loadDraftOrder() override {}
    int kladdenZahl() const override { return 0; }
    const StringGrid* draftGrid() const override { return nullptr; }
    bool deleteAllQuietly() override { return true; }
    void reloadDraftOrder() override {}
    void returnLinesToDelivery() override {}
    QString statusBarText() const override { return {}; }
};

// Price file: no information after the login.
class PriceFileNotBuilt final : public PriceFileService {
public:
    void readPriceFileInfo() override {}
};

// Imports: none pending, none running.
class ImportNotBuilt final : public ImportService {
public:
    void startPendingImport() override {}
    bool importRunning() const override { return false; }
};

// The draft order's side of an import: no grid, nothing inserted.
class ImportDraftNotBuilt final : public ImportDraft {
public:
    bool isEmpty() const override { return true; }
    void deleteAll() override {}
    QString firstBestellInfo() const override { return {}; }
    void reapplyLastQuantity() override {}
    InsertionPoint beginImport() override { return {}; }
    Result insertLines(QList<ImportLine>&, QList<TArtikelRecord>&, const Options&, ImportProgress&,
                       ImportLog&) override {
        return {};
    }
    void finishImport(bool) override {}
    void setImportRunning(bool) override {}
};

// Help and newsletter: nothing loaded, nothing shown.
class HelpNotBuilt final : public HelpService {
public:
    void loadNewsLetter() override {}
    void loggedIn(bool) override {}
    void offerNewsLetter() override {}
};

// One of each default, and the services struct pointing at them.
class NotBuiltServices {
public:
    ClientServices services();

private:
    StockNotBuilt m_stock;
    DeliveryRulesNotBuilt m_delivery;
    NoProcurementDecision m_procurement;
    PricesAsSent m_prices;
    AddressesNotBuilt m_addresses;
    StatisticsNotBuilt m_statistics;
    ArticleWindowsNotBuilt m_articleWindows;
    NoQuickSearch m_quickSearch;
    BookingNotBuilt m_booking;
    DraftOrderNotBuilt m_draft;
    PriceFileNotBuilt m_priceFile;
    ImportNotBuilt m_import;
    HelpNotBuilt m_help;
    ImportDraftNotBuilt m_importDraft;
};
