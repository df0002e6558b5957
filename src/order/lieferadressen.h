#pragma once

#include "grid/stringgrid.h"
#include "model/clientrecords.h"
#include "services/deliveryaddresses.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class Dialogs;
class DraftOrder;
class LieferadressenWindows;
class Logger;
class Session;
struct DraftContext;

// The customer's delivery addresses on the draft lines: the address choice
// and its dialog, the address change of a line with its consequences, the
// address texts, the corrections after a booking, the customer's own
// order-time table and the wholesaler's latest order times per branch.
class Lieferadressen final : public QObject, public DeliveryAddresses {
    Q_OBJECT
public:
    struct Seams {
        Logger& log;
        Dialogs& dialogs;
    };
    Lieferadressen(DraftOrder& draft, Session& session, Seams seams, QObject* parent = nullptr);
    ~Lieferadressen() override;

    void setWindows(LieferadressenWindows* windows) { m_windows = windows; }

    // --- DeliveryAddresses
    void loadOrderDeadlines() override;
    OrderTimeAddress orderTimeAddress(const QString& adresse, const QString& branch) override;
    QString lieferzeitText(int row) override { return lieferzeit(row, 0); }
    void addressChoice(int row, const QString& digit) override;
    void pickAddress(int draftRow, const QString& current, const QString& digit, AddressPickTarget* target,
                     int targetRow) override;
    void dropPickTarget(const AddressPickTarget* target) override;
    QString nexBestellzeit(const QString& filiale) override;
    bool check_NEXfahrt(const QString& filiale, const QDateTime& zeit) override;
    void correctAfterBooking() override;
    void pruefe_bestellzeit() override;

    // The order-time table of the login.
    const QList<TBestellzeiten>& bestellzeiten() const { return m_bestellzeiten; }
    // The order-time rule for an address at a server time.
    QString orderTimeRule(const QString& adresse, const QDateTime& serverTime) const;

    // The address change of a line; false when it was refused.
    bool changeAddress(int row, const QString& adresse);
    // Update 163 with the address; the refusal, empty when accepted.
    QString set_Lieferadresse(int row, const QString& adresse);
    // The block of an address that the address labels show.
    QString addressText(const QString& adresse) const;
    // The customer label's text.
    QString kundeText() const;
    void set_KundeLabel();

    // The latest order times: loaded once per login, when first needed.
    void load_bestellzeiten();
    bool datenGeholt() const { return m_datenGeholt; }
    StringGrid& sgBestellzeit() { return m_sgBestellzeit; }
    StringGrid& sgPaketdienst() { return m_sgPaketdienst; }
    // Whether the "Paketdienst" tab is shown.
    bool paketdienstShown() const { return m_paketdienstShown; }
    QString NEX_zeit(const QString& filiale, const QString& defaultText);
    // "&NEX spät. Bestellzeit" and "Info NEX/Paketdienst".
    void showDeadlines();

    // The delivery time of a row (request 260); mode 1 gives the second line only.
    QString lieferzeit(int row, int mode);

    // --- The address dialog
    struct Dialog {
        QString Code;    // chosen address code
        int Index = -1;  // chosen address position, -1 for none
        QString OldCode; // values at opening
        int OldIndex = -1;
        qint64 showtick = 0;
        bool firsttime = true;
        int row = 0;                         // the draft row it was opened for, 0 for none
        AddressPickTarget* target = nullptr; // pickAddress: told the picked code
        int targetRow = 0;
        QList<int> addressOfRow; // list row (from 1) -> position in the working addresses
    };
    const Dialog& dialog() const { return m_dialog; }
    StringGrid& sgLAdr() { return m_sgLAdr; }
    // The list row of the current code, 1 for the first.
    int currentListRow() const;
    // The grid font size, which the dialog takes.
    int fontSize() const;
    enum class DialogAnswer { Ignored, Stays, Closed };
    // Enter or Esc in the dialog, listRow the selected row.
    DialogAnswer dialogKey(int key, int listRow);
    // A left click on a list row.
    DialogAnswer dialogClick(int listRow);
    // Esc, or the window closed: code and index as at opening, the cell restored.
    void dialogCancelled();

Q_SIGNALS:
    // The texts of LAdrLabel and KundeLabel (also their hints).
    void addressTextChanged(const QString& text);
    void kundeTextChanged(const QString& text);
    void gridFocusRequested();

private:
    DraftContext& context() const;
    StringGrid& grid() const;
    QStringList addressCodes() const;
    bool isCustomer11393() const;
    QDateTime serverTime(const QString& caller, bool* ok) const;
    void fillDialogList();
    DialogAnswer choose(int listRow);
    QString deliveryTextOf(const QString& code) const;
    // Step 6 of the address change: a backorder line moves to the tour branch.
    void backorderToTourBranch(int row, const QString& tourBranch, const QString& code);

    DraftOrder& m_draft;
    Session& m_session;
    Seams m_s;
    LieferadressenWindows* m_windows = nullptr;
    QList<TBestellzeiten> m_bestellzeiten;
    bool m_datenGeholt = false;
    bool m_paketdienstShown = false;
    StringGrid m_sgBestellzeit{QStringLiteral("sgBestellzeit")};
    StringGrid m_sgPaketdienst{QStringLiteral("SgPaketdienst")};
    StringGrid m_sgLAdr{QStringLiteral("sgLAdr")};
    Dialog m_dialog;
};
