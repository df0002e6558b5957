/*
 * Each call that matters to a test is appended to calls as text, e.g. "resetQuantity(3)". Return
 * values come from public fields the test sets, from the lieferzeit and coSale callbacks, or are
 * fixed defaults. Statistics events are kept whole in events and draftEvents rather than as text,
 * and holdsImport and eventCount answer from that list. Several methods neither record nor return
 * anything but a default, so a test cannot see those calls.
 */
#pragma once

// A double of every service the draft grid, the quick search and the session
// call: each call is recorded as text, answers are what the test sets.

#include "services/articlewindows.h"
#include "services/bookingservice.h"
#include "services/clientservices.h"
#include "services/deliveryaddresses.h"
#include "services/deliveryrules.h"
#include "services/helpservice.h"
#include "services/priceservice.h"
#include "services/procurementdecision.h"
#include "services/sessionfollowups.h"
#include "services/statisticsservice.h"
#include "services/stockservice.h"

#include <QList>
#include <QStringList>
#include <algorithm>
#include <functional>

// One object takes every role, so a single calls list shows the order of calls across all
// services.
class RecordingServices final : public StockService,
                                public DeliveryRules,
                                public ProcurementDecision,
                                public PriceService,
                                public DeliveryAddresses,
                                public StatisticsService,
                                public ArticleWindows,
                                public QuickSearchService,
                                public BookingService,
                                public DraftOrderService,
                                public PriceFileService,
                                public ImportService,
                                public HelpService {
public:
    // The returned struct points every service at this object, so the object must outlive the
    // struct's use.
    ClientServices services() {
        ClientServices s;
        s.stock = this;
        s.delivery = this;
        s.procurement = this;
        s.prices = this;
        s.addresses = this;
        s.statistics = this;
        s.articleWindows = this;
        s.quickSearch = this;
        s.booking = this;
        s.draft = this;
        s.priceFile = this;
        s.import = this;
        s.help = this;
        return s;
    }

    // Call names follow note's text, which may differ from the method name (send records
    // "sendStatistics").
    QStringList calls;
    QList<TStatistik> events;
    QList<StatistikEvent> draftEvents;
    // Unset, lieferzeitText returns an empty string.
    std::function<QString(int row)> lieferzeit;
    // Unset, mitverkaufsArtikel returns an empty list.
    std::function<QStringList(const QString& artikel)> coSale;
    // Returned by importRunning.
    bool importing = false;
    // Returned by hitListShown.
    bool hitList = false;

    // StockService
    Stock showStock(const TArtikelInfo& a) override {
        // Records the article's NUMMER and returns an empty Stock.
        note(QStringLiteral("showStock(%1)").arg(a.NUMMER));
        return {};
    }
    void hideStock() override { note(QStringLiteral("hideStock")); }
    // The stock a usage event fetches, as a test sets it.
    Stock statistikStock;
    // Records the article, then returns whatever statistikStock holds at that moment.
    Stock statistikBestand(const QString& artikel) override {
        note(QStringLiteral("statistikBestand(%1)").arg(artikel));
        return statistikStock;
    }
    void stockInfo(int row) override { note(QStringLiteral("stockInfo(%1)").arg(row)); }
    // What the outside warehouses have, as a test sets it.
    External outside;
    // Not recorded; the test can only see the result.
    External freeExternalStock(int, const QString&, const QString&) override { return outside; }
    // What a branch holds, as a test sets it (nothing by default).
    BranchStock branch;
    BranchStock branchStock(const QString&, const QString&) override { return branch; }
    // Not recorded; it answers through asWanted with the wanted branch and quantity and ignores
    // the other arguments.
    Placement SetMengeStatus(const QString&, int wunschmenge, int, bool, const QString& wunschfiliale,
                             const QString&) override {
        return asWanted(wunschfiliale, wunschmenge);
    }
    // DeliveryRules
    QString roundToTE(const QString& menge, const QString& te) override {
        // Delegates to defaultRoundToTE instead of a value the test sets.
        return defaultRoundToTE(menge, te);
    }
    void resetQuantity(int row) override { note(QStringLiteral("resetQuantity(%1)").arg(row)); }
    QString checkDeliveryCode(int, const QString&) override { return {}; }
    void reapplyBranch(int row) override { note(QStringLiteral("reapplyBranch(%1)").arg(row)); }
    void applyAddressBranch(int row) override { note(QStringLiteral("applyAddressBranch(%1)").arg(row)); }
    // Always passes.
    bool pruefeNexFilialen(int) override { return true; }
    bool setLieferung(int, int row, const QString& text) override {
        // For example, row 3 with text "X" records "setLieferung(3,X)"; the first argument is not
        // recorded.
        note(QStringLiteral("setLieferung(%1,%2)").arg(row).arg(text));
        return true;
    }
    void deliveryKinds(int row, const QString& key) override {
        note(QStringLiteral("deliveryKinds(%1,%2)").arg(row).arg(key));
    }
    // ProcurementDecision
    void openBeschaffung(int row) override { note(QStringLiteral("openBeschaffung(%1)").arg(row)); }
    // Not recorded; returns a default Outcome.
    Outcome Setze_Rueck_Beschaff(int, bool, const TBeschaffungInfo&, const QString&, const QString&,
                                 int) override {
        return {};
    }
    void LagerauftragExpress() override { note(QStringLiteral("LagerauftragExpress")); }
    // PriceService
    QString priceText(const QString& price, const TVerkaufskladde&) override { return price; }
    void loadFactors(const TBenutzerOptions&, bool) override {}
    QString formatPrice(const QString& price, const QString&, const QString&) override { return price; }
    QString staffelpreis(const TVerkaufskladde&) override { return {}; }
    QString graduatedPrices(const QString&) override { return {}; }
    QString graduatedPricesHint(const QString&) override { return {}; }
    void depositHint(const TArtikelInfo& a) override {
        note(QStringLiteral("depositHint(%1)").arg(a.NUMMER));
    }
    // DeliveryAddresses
    void loadOrderDeadlines() override { note(QStringLiteral("loadOrderDeadlines")); }
    // Echoes the given address with false.
    OrderTimeAddress orderTimeAddress(const QString& adresse, const QString&) override {
        return {adresse, false};
    }
    QString lieferzeitText(int row) override { return lieferzeit ? lieferzeit(row) : QString(); }
    void addressChoice(int row, const QString& digit) override {
        note(QStringLiteral("addressChoice(%1,%2)").arg(row).arg(digit));
    }
    void pickAddress(int row, const QString&, const QString& digit, AddressPickTarget*, int) override {
        note(QStringLiteral("pickAddress(%1,%2)").arg(row).arg(digit));
    }
    void dropPickTarget(const AddressPickTarget*) override {}
    QString nexBestellzeit(const QString&) override { return {}; }
    bool check_NEXfahrt(const QString&, const QDateTime&) override { return false; }
    void correctAfterBooking() override { note(QStringLiteral("correctAfterBooking")); }
    void pruefe_bestellzeit() override { note(QStringLiteral("pruefe_bestellzeit")); }
    // StatisticsService
    int eventCount() const override { return int(events.size()); }
    bool holdsImport() const override {
        // True once any recorded event has _Aktion 10, so the answer follows what record() has
        // collected.
        return std::any_of(events.cbegin(), events.cend(),
                           [](const TStatistik& e) { return e._Aktion == 10; });
    }
    void record(const TStatistik& e) override { events.append(e); }
    void recordDraft(const StatistikEvent& e) override { draftEvents.append(e); }
    void recordProgramLogin() override { note(QStringLiteral("programLogin")); }
    void recordLoginInfo(int n) override { note(QStringLiteral("loginInfo(%1)").arg(n)); }
    void recordNoInternet(const QString& status) override {
        note(QStringLiteral("noInternet(%1)").arg(status));
    }
    void recordProgramEnd() override { note(QStringLiteral("programEnd")); }
    // Recorded as "sendStatistics", not "send".
    void send() override { note(QStringLiteral("sendStatistics")); }
    void saveLocally(const QString& info) override { note(QStringLiteral("saveStatistics(%1)").arg(info)); }
    // ArticleWindows
    void startErweiterteSuche(const QString& a) override {
        note(QStringLiteral("erweiterteSuche(%1)").arg(a));
    }
    void articleWindow(int row) override { note(QStringLiteral("articleWindow(%1)").arg(row)); }
    // QuickSearchService
    void alternatives(int row) override { note(QStringLiteral("alternatives(%1)").arg(row)); }
    void hidePopups() override { note(QStringLiteral("hidePopups")); }
    bool hitListShown() const override { return hitList; }
    // Asks coSale with the article number when it is set.
    QStringList mitverkaufsArtikel(const QString& a) override { return coSale ? coSale(a) : QStringList(); }
    bool quickEntry() const override { return false; }
    QStringList alternativeNumbers(int) override { return {}; }
    void showAlternativeList() override { note(QStringLiteral("showAlternativeList")); }
    void takeAlternative(int row, int index) override {
        note(QStringLiteral("takeAlternative(%1,%2)").arg(row).arg(index));
    }
    // BookingService
    void bookOrder() override { note(QStringLiteral("bookOrder")); }
    // Records the call, then returns bookingResult, which is empty unless the test sets it.
    QString do_Bestellung() override {
        note(QStringLiteral("do_Bestellung"));
        return bookingResult;
    }
    bool wantsReference(int) override { return false; }
    // DraftOrderService
    void loadDraftOrder() override { note(QStringLiteral("loadDraftOrder")); }
    // No draft lines and no grid: the count is 0 and the grid is null.
    int kladdenZahl() const override { return 0; }
    const StringGrid* draftGrid() const override { return nullptr; }
    // Records the call and always reports success.
    bool deleteAllQuietly() override {
        note(QStringLiteral("deleteAllQuietly"));
        return true;
    }
    void reloadDraftOrder() override { note(QStringLiteral("reloadDraftOrder")); }
    void returnLinesToDelivery() override { note(QStringLiteral("returnLinesToDelivery")); }
    QString statusBarText() const override { return {}; }
    // PriceFileService
    void readPriceFileInfo() override { note(QStringLiteral("readPriceFileInfo")); }
    // ImportService
    void startPendingImport() override { note(QStringLiteral("startPendingImport")); }
    bool importRunning() const override { return importing; }

    // HelpService: the help window plays no part here.
    void loadNewsLetter() override {}
    void loggedIn(bool) override {}
    void offerNewsLetter() override {}

    // Answer of do_Bestellung.
    QString bookingResult;

private:
    // Appends in call order; nothing is ever removed.
    void note(const QString& call) { calls.append(call); }
};
