#pragma once

#include "app/ui/tabpage.h"
#include "documents/altteile.h"
#include "platform/seams.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QTableView;
class Session;
class StringGridModel;
class TBelegDruckForm;
class ArticleResolver;
struct ClientServices;

// The "Altteile" tab: the return grid of old parts with its pick list,
// filter and pick-up address, bound to the old-parts order.
class AltteileTab : public QObject, public TabPage {
    Q_OBJECT
public:
    AltteileTab(ClientSeams seams, Session& session, ClientServices& services, ArticleResolver* resolver,
                QObject* parent = nullptr);
    ~AltteileTab() override;

    Altteile& altteile() const { return *m_altteile; }
    // The print window of the documents shows the confirmation.
    void setPrintForm(TBelegDruckForm* form, const QString& pdfOutput);

    // --- TabPage
    QString name() const override;
    QString caption() const override;
    QWidget* page() override;
    PageControlRules::Menu menu() const override;
    PageControlRules::Leave leaving() override;
    void entered() override;

Q_SIGNALS:
    // The tab cannot be used (no pick-up address, no old parts).
    void shopRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showAddress();
    void showConfirmation(const Altteile::Confirmation& c);
    void fitColumns();

    Session& m_session;
    ArticleResolver* m_resolver = nullptr;
    std::unique_ptr<Altteile> m_altteile;
    QPointer<QWidget> m_page;
    QTableView* m_grid = nullptr;
    StringGridModel* m_model = nullptr;
    QTableView* m_liste = nullptr;
    QListView* m_pick = nullptr;
    QLineEdit* m_filter = nullptr;
    QCheckBox* m_showList = nullptr;
    QLabel* m_address = nullptr;
    QLabel* m_searching = nullptr;
    QPointer<TBelegDruckForm> m_printForm;
    QString m_pdfOutput;
};
