#pragma once

#include "grid/stringgrid.h"
#include "services/deliveryaddresses.h"

#include <QObject>
#include <QString>
#include <QStringList>

class Clock;
class Dialogs;
class DraftOrder;
class Logger;
class Session;
class StatisticsService;

// The returns of the "Rücklieferung" tab. A return is a set of draft lines of
// kind "10", each tied to the delivery note or invoice its goods came with.
// The units the customer may send back come from the server (141); they are
// handed out one technical unit at a time, and a unit in use carries the id
// of its return line, so that no delivered unit goes back twice.
class Ruecklieferung : public QObject, public AddressPickTarget {
    Q_OBJECT
public:
    struct Seams {
        Logger& log;
        Dialogs& dialogs;
        Clock& clock;
    };
    // The unit grid's columns; the article column is found by its header text.
    enum UnitColumn {
        uKundennr,
        uDebitornr,
        uArtikel,
        uLieferungsnr,
        uRechnungsnr,
        uDatum,
        uStatus,
        uVkklId
    };

    Ruecklieferung(DraftOrder& draft, Session& session, StatisticsService& statistics, Seams seams,
                   QObject* parent = nullptr);
    ~Ruecklieferung() override;

    // sgRuecklieferArtikel: one row per returnable unit.
    StringGrid& units() { return m_units; }
    const StringGrid& units() const { return m_units; }

    // Init_Ruecklieferung on entering the tab; false, with the message shown,
    // while the draft order holds ordinary lines.
    bool enter();
    // A line with a description whose kind is not "RL".
    bool hasOrdinaryLines() const;
    // Whether the return page may be entered; a refusal is said.
    bool mayEnter() const;
    // A line with a description: the tab may not be left then.
    bool hasLines() const;

    // How the draft grid's columns read on this tab.
    QString headerText(int column) const;
    bool visible(int column) const;
    bool editable(int column) const;
    // A committed edit of the return view (sgVKKLRueckSetEditText).
    void commitCell(int column, int row, const QString& text);
    void enterArticle(int row, const QString& text);
    void enterQuantity(int row, const QString& text);

    // The units of an article or of a pattern "%text%" (request 141); the
    // number received, -1 when the request failed.
    int loadUnits(const QString& article);
    // Marks the units that the return lines of an article (empty: of every article) use; the used count.
    int remark(const QString& article);
    // The technical unit of a line: FIXE_TE when ISTFIX is "1", else 1.
    int te(int row) const;

    struct FreeUnit {
        int row = -1;
        QString number;
        int type = 0; // 1 delivery note, 2 invoice
        QString error;
    };
    FreeUnit findFree(const QString& article) const;
    // From the top of the unit list (server setting), else from the bottom.
    bool fromTop() const;

    // LbRueckArtikel: the distinct articles of the units beginning with the filter.
    QStringList articleList(const QString& filter);
    // LbBelegauswahl for a line ("L "/"R " number " | " date), its caption in *caption.
    QStringList documentChoice(int row, QString* caption) const;
    // An entry of LbBelegauswahl picked for a line; false when refused.
    bool pickDocument(int row, const QString& entry);

    // F6, a right click or a digit in "Lieferadresse": the address dialog for
    // a line; a pick-up code at the chosen address when it is one to pick up from.
    void chooseAddress(int row, const QString& digit);
    void pickupAddressChosen(int row, const QString& code);
    void addressPicked(int row, const QString& code) override { pickupAddressChosen(row, code); }

    // The refusal text for an article.
    QString refusal(const QString& article) const;
    QString hint() const { return m_hint; }
    QString stateText() const { return m_state; }

Q_SIGNALS:
    void hintChanged(const QString& text);
    void stateTextChanged(const QString& text);
    void articleListChanged(const QStringList& articles);
    // Building the article list: every 200 unit rows, and at the end (done == total).
    void articleListProgress(int done, int total);
    // Articles with returnable units that match an ambiguous input (LvArtikelsucheRueck).
    void ambiguous(int row, const QStringList& articles);
    // The cursor of the return view goes to a cell.
    void cellRequested(int column, int row);

private:
    void message(const QString& text) const;
    void setHint(const QString& text);
    bool setDocument(int row, const QString& number, int type);
    bool setQuantity(int row, int menge);
    void markUnits(int fromRow, int count, const QString& article, const QString& vkklId);
    void releaseUnits(const QString& vkklId, const QString& article);
    void record(int row, const QString& info, int total);
    // The row after `row` that takes the next return line: an empty last line, or a new one.
    int nextLine(int row);
    void ensureEmptyLastLine();

    DraftOrder& m_draft;
    Session& m_session;
    StatisticsService& m_statistics;
    Seams m_s;
    StringGrid m_units{QStringLiteral("sgRuecklieferArtikel")};
    QString m_filter;
    QString m_hint;
    QString m_state;
};
