/*
 * Declares the returns tab page, which is both a QObject and a TabPage. It is built from the
 * client seams, the session, the client services and a Shop bundle. That bundle holds references
 * to the shop tab's draft order, draft grid view and booking, so all three must outlive this tab.
 * The tab owns its Ruecklieferung object through a unique_ptr. The widget pointers below it start
 * null and are filled when the page is built. Its only other state is the rows chosen in the two
 * panels and the tab-control bookkeeping used by watch.
 */
#pragma once

#include "app/ui/tabpage.h"
#include "platform/seams.h"

#include <QObject>
#include <QPointer>

#include <memory>

class Booking;
class DraftGridView;
class DraftOrder;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QStringListModel;
class QTabWidget;
class QTableView;
class Ruecklieferung;
class Session;
class StringGridModel;
struct ClientServices;

// The "Rücklieferung" tab: the draft order seen as a return (sgVKKLRueck),
// the returnable units (sgRuecklieferArtikel) and the panels around them.
// The logic is Ruecklieferung's; this class binds the controls to it.
class RuecklieferungTab : public QObject, public TabPage {
    Q_OBJECT
public:
    // Holds references, not copies, so a Shop is always bound at construction and cannot be
    // rebound afterwards.
    struct Shop {
        DraftOrder& draft;
        DraftGridView& draftView;
        Booking& booking;
    };
    RuecklieferungTab(ClientSeams seams, Session& session, ClientServices& services, Shop shop,
                      QObject* parent = nullptr);
    ~RuecklieferungTab() override;

    // Dereferences m_logic unchecked, so callers rely on the unique_ptr having been filled by the
    // constructor.
    Ruecklieferung& logic() const { return *m_logic; }
    // Dereferences m_view, which starts null, so it is only meaningful once the page's table view
    // exists.
    QTableView& returnView() const { return *m_view; }
    // The page control whose previous tab a refused entry returns to.
    void watch(QTabWidget* pages);

    // --- TabPage
    QString name() const override;
    QString caption() const override;
    QWidget* page() override;
    PageControlRules::Menu menu() const override;
    PageControlRules::Leave leaving() override;
    bool mayEnter() override;
    void entered() override;
    void loggedOut() override;

    // The panels (tests and the window's keys).
    void showDocumentChoice(int row);
    void showArticleList(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage();
    void copyGridLayout();
    void placeArticleList();
    void cellClicked(int column, int row);
    void rowSelected(int row);

    ClientSeams m_s;
    Session& m_session;
    Shop m_shop;
    std::unique_ptr<Ruecklieferung> m_logic;
    // A QPointer becomes null by itself if the sheet widget is deleted elsewhere, unlike the raw
    // widget pointers below.
    QPointer<QWidget> m_sheet;
    QTableView* m_view = nullptr;
    StringGridModel* m_model = nullptr;
    QTableView* m_unitView = nullptr;
    StringGridModel* m_unitModel = nullptr;
    QCheckBox* m_cbArtikelListe = nullptr;
    QCheckBox* m_cbEan = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_hint = nullptr;
    QGroupBox* m_abholBox = nullptr;
    QLabel* m_abholAdresse = nullptr;
    QWidget* m_articlePanel = nullptr;
    QLineEdit* m_filter = nullptr;
    QListView* m_articleList = nullptr;
    QStringListModel* m_articles = nullptr;
    QWidget* m_documentPanel = nullptr;
    QLabel* m_documentCaption = nullptr;
    QListWidget* m_documents = nullptr;
    QListWidget* m_ambiguous = nullptr;
    // Both panel rows start at -1, which is not a valid Qt row index.
    int m_documentRow = -1;
    int m_ambiguousRow = -1;
    // Guarded like m_sheet, so a tab control destroyed elsewhere reads as null here.
    QPointer<QTabWidget> m_pages;
    int m_current = -1;
    bool m_goingBack = false;
};
