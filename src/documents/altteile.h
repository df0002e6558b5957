#pragma once

#include "documents/documentloader.h"
#include "grid/stringgrid.h"
#include "platform/seams.h"
#include "services/deliveryaddresses.h"

#include <QObject>
#include <QStringListModel>

#include <memory>

class ArticleResolver;
class Session;
struct ClientServices;

// The old-parts order of the "Altteile" tab: the returnable old parts the
// server lists, the pick list, the return grid and its sending, one
// request 253 per part. The tab only binds its controls to this.
class Altteile : public QObject, public AddressPickTarget {
    Q_OBJECT
public:
    struct Seams {
        Logger& log;
        Dialogs& dialogs;
        Clock& clock;
        Ending& ending;
    };

    // What the confirmation window is given: the lines as printed, the
    // received time for the footer and the text above the lines.
    struct Confirmation {
        StringGrid* grid = nullptr;
        QString received;
        QString text;
        QSet<int> rightAligned;
        QString caption;
    };

    Altteile(Seams seams, Session& session, ClientServices& services, ArticleResolver* resolver,
             QObject* parent = nullptr);
    ~Altteile() override;

    // Money texts as the grid shows them: "" -> "0,00", "12,5" -> "12,50", "7" -> "7,00".
    static QString formatWert(const QString& text);

    StringGrid& liste() { return m_liste; }
    StringGrid& grid() { return m_grid; }
    QStringListModel& pickList() { return m_pick; }

    // Entering the tab: the pick-up address, the first line, the list.
    // False when the tab is to be left again.
    bool prepare();
    // False while the tab is being prepared.
    bool ready() const { return m_ready; }
    // A row from row 1 on with a description: the tab may not be left.
    bool hasItems() const;

    // EdAltteilSuchfilter: the pick list shows the numbers beginning with it.
    void setFilter(const QString& text);
    QString filter() const { return m_filter; }
    // Choosing an article from the pick list or by its number (artiId when
    // the typed text was resolved to one); false with a message when it is
    // no returnable old part.
    bool choose(const QString& nummer, const QString& artiId = {});
    // A number typed into "Artikelnummer": resolved as in the shop first.
    bool chooseTyped(const QString& text);
    // F6, a right click or a digit in the address column: the pick-up address of a line.
    void chooseAddress(int row, const QString& digit);
    // A chosen address must be one to pick up from: with a tour and the code "20".
    bool setAddress(int row, const QString& code);
    void addressPicked(int row, const QString& code) override { setAddress(row, code); }
    // F4 or a click in "Löschen".
    void deleteLine(int row);
    // F5.
    void deleteAll();
    // F10.
    void send();

    // The address label of a line.
    QString addressText(int row) const;
    QString addressCode() const { return m_address; }

Q_SIGNALS:
    // "Altteilartikel werden gesucht ..." while the list loads, empty after.
    void searching(const QString& text);
    void confirm(const Altteile::Confirmation& confirmation);
    void focusGrid();
    // The pick-up address of a line changed.
    void addressChanged(int row);

private:
    void setupGrid();
    void clearLine(int row);
    void appendEmptyLine();
    void loadList();
    void refreshPickList();
    void renumber();
    int findListRow(const QString& nummer) const;
    void markTaken(int listRow, int gridRow);
    QString lineStatus() const;

    Seams m_s;
    Session& m_session;
    ClientServices& m_services;
    ArticleResolver* m_resolver = nullptr;
    DocumentLoader m_loader;
    StringGrid m_liste{QStringLiteral("sgAltteilliste")};
    StringGrid m_grid{QStringLiteral("sgAltteile")};
    StringGrid m_print{QStringLiteral("DruckGrid")};
    QStringListModel m_pick;
    QString m_filter;
    QString m_address;
    QString m_branch;
    bool m_ready = true;
};
