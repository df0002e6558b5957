#pragma once

#include "grid/gridprinter.h"
#include "grid/stringgrid.h"
#include "model/clientrecords.h"
#include "order/confirmationwindow.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class Clock;
class Dialogs;
class Logger;
class Session;
struct ClientServices;

// The window that shows a confirmation; the composition root binds it.
class ConfirmationView {
public:
    virtual ~ConfirmationView() = default;
    // Modal; by the print option it prints at once and closes again.
    virtual void showConfirmation() = 0;
};

// "Bestellung eingegangen" without its widgets: the confirmation grid
// DruckGrid with its sections, the text above it, the own-warehouse mail,
// mailing and saving the confirmation, the print job and the keep-alive.
// The booking sees it as its ConfirmationWindow; the window TDruckForm
// binds controls to it.
class Auftragsbestaetigung : public QObject, public ConfirmationWindow {
    Q_OBJECT
public:
    struct Context {
        Session& session;
        Logger& log;
        Clock& clock;
        Dialogs& dialogs;
        const ClientServices& services;
    };
    // The 15 columns of DruckGrid; the last holds the line key and never shows.
    enum Column : int {
        cPos,
        cMenge,
        cEinheit,
        cArtikel,
        cText,
        cLAdr,
        cLiefArt,
        cFiliale,
        cBruttoPreis,
        cRabatt,
        cNettoBetrag,
        cBruttoBetrag,
        cVkPreis,
        cBestellInfo,
        cKey,
        ColumnCount
    };
    // Where a booked row is listed.
    enum class Section { Main, OwnWarehouse, Backorder, Procurement, Express };

    explicit Auftragsbestaetigung(Context context, QObject* parent = nullptr);
    ~Auftragsbestaetigung() override;

    void setView(ConfirmationView* view) { m_view = view; }

    // --- ConfirmationWindow
    bool initgrid(const StringGrid& grid, const BookedOrder& order) override;
    void showModal() override;

    // Mails the confirmation (fragen: ask first) and with speichern saves
    // it; nurVorbereiten only prepares the text (and saves). False when the
    // mail was not sent (or, when only saving, the file not written).
    bool SendGridEmail(bool fragen, bool speichern, bool nurVorbereiten);

    // The section of a draft row that is marked for ordering.
    static Section sectionOf(const StringGrid& grid, int row, int tenant, bool outsideWarehouse);
    // The columns shown: prices only at the highest price display level,
    // the gross price and discount, and the retail price, only when chosen.
    static QSet<int> shownColumns(int showPreis, bool bruttoRabatt, bool vkPreis, bool ruecklieferung);
    // A row as mailed and saved: the shown cells joined by ";", cut at the
    // first ";;;;;" (empty cells of empty and title rows).
    static QString rowText(const QStringList& cells, const QSet<int>& shown);
    // An amount cell as cents; an empty cell is 0. False when it is no number.
    static bool toCents(const QString& text, qint64& cents);

    // The printed title: kind " bei " company " am " server time.
    QString printTitle() const;
    GridPrintJob printJob() const;
    // The print option "Auftragdrucken" of the run: 0 never, 1 show, 2 print at once.
    int printOption() const;
    // SHOWMESSAGE of the run: 0 none, 1 important, 2 all.
    int messageLevel() const;
    QString caption() const;
    QString panelEmailText() const;
    bool panelEmailVisible() const;

    // Keep-alive: the interval in ms, -1 without one (SOAP); a tick, false
    // when it stops for good.
    int aliveInterval() const;
    bool aliveTick(const QString& time);
    void aliveStarted(int interval, bool enabled);

    // --- The fields of the confirmation.
    StringGrid DruckGrid{QStringLiteral("DruckGrid")};
    QString Memo1;
    QString MemoEmail;
    QString MemoHtml;
    TVerkaufskladdeArray VKKL_vorbuchen;
    QString Auftragsart;
    int Auftragstyp = 0;
    QString GridHeader; // the width templates, ";"-separated
    QString Headertext; // the header shown and printed, ";"-separated
    QString InRueckstandGenommen;
    QString InBesorgungGenommen;
    QString ExpressauftragGenommen;
    QString AnDebitorperEmail;
    QString kaldo_serverzeit;
    QString referenz;
    QSet<int> zeigeSpalten;
    int Alive_counter = 0;
    double summeNetto = 0;
    double summeBrutto = 0;

Q_SIGNALS:
    // The confirmation was rebuilt.
    void changed();

private:
    QStringList confirmationRow(const StringGrid& grid, int row) const;
    void setupColumns();
    void buildMemo();
    void mailOwnWarehouse(const QList<QStringList>& rows);
    bool sendMail(const QString& address, const QString& subject, QStringList lines, QString* error);
    bool saveFile(const QStringList& lines);
    QString kundennummer() const;
    QString benutzerName() const;
    QString firmenname() const;
    bool messages() const;

    Context m_c;
    ConfirmationView* m_view = nullptr;
};
