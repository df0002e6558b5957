#pragma once

#include "model/clientrecords.h"
#include "order/teccom.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class Clock;
class Dialogs;
class Logger;
class Session;
class TTeccom_Thread;

// What the dialog "Auftragsart festlegen" decides and shows, without its
// widgets: the texts and states of its three panels, the TecCom inquiry
// that runs while it is open, its keep-alive and the rule that voids a
// choice made after the connection went idle. The window binds controls to
// it and forwards their events.
class RueckstandBeschaffung : public QObject {
    Q_OBJECT
public:
    struct Context {
        Session& session;
        Logger& log;
        Clock& clock;
        Dialogs& dialogs;
    };
    // The choice (Aktion).
    enum : int { Void = -1, None = 0, Alternative = 1, Express = 2, Backorder = 3 };

    // What the decision hands the dialog before it shows.
    struct Setup {
        QString artikel;
        QString wunschmenge;
        bool kundeErlaubtRueckstand = true;
        bool sez0 = false;
        TBeschaffungInfo beschaffung;
        QString note; // other warehouses hold the article
        QStringList alternatives;
        bool beRow = false; // the row's kind text is "BE"
    };

    // What the controls show.
    struct View {
        QString caption;
        QString panAlternativCaption;
        QString label1;
        QStringList alternatives;
        bool alternativListVisible = false;
        bool btAlternativEnabled = false;
        bool teccomVisible = false;
        QString label4Hint;
        QString teccomLabel;
        QString btBeschaffungCaption;
        bool btBeschaffungEnabled = false;
        QString label3;
        QString panBeschaffungHint;
        QString cbCaption;
        bool cbChecked = false;
        QString btLagerauftragCaption;
        bool btLagerauftragEnabled = false;
        QString label2;
        QString lagerauftragHint;
        bool waitCursor = false;
    };

    explicit RueckstandBeschaffung(Context context, QObject* parent = nullptr);
    ~RueckstandBeschaffung() override;

    void prepare(const Setup& setup);
    const View& view() const { return m_view; }

    // Opening: texts, inquiry date, the inquiry, and the wait for it.
    void FormShow();
    // Activation: a further wait for the inquiry.
    void FormActivate();
    // A button; Alternative needs a selected entry (index into the list),
    // else the message is shown and false returned.
    bool choose(int aktion, int selectedAlternative = -1);
    // Before closing: waits for a running inquiry, then voids a choice made
    // on a lost or idle connection.
    void FormCloseQuery();
    // The keep-alive interval in ms, -1 when the window keeps none (SOAP).
    int aliveInterval() const;
    // One keep-alive tick; false when the keep-alive stops for good.
    bool aliveTick(const QString& time);
    // A left click on cbExpressauftrag; false when it changed nothing.
    bool expressClicked();

    // The procurement description of the express panel.
    static QString beschaffInfo(const QString& artikel, const TBeschaffungInfo& b, const QString& code73Costs,
                                const QString& tenantFormat, const QString& restKind,
                                const QString& tenantBeschaffInfo);

    // --- The fields the decision reads afterwards.
    QString derArtikel;
    QString Wunschmenge;
    int iWunschmenge = 1;
    int Aktion = None;
    int selectedAlternative = -1;
    bool Kunde_erlaubt_Rueckstand = true;
    bool SEZ0Artikel = false;
    TBeschaffungInfo Beschaff_Info;
    QString BeschaffInfo;
    QString Rueckstand_fuer_NEX_aus_anderen_Lagern;
    int Alive_counter = 0;
    QString myTecDocNr;
    QString myEinspeiser;
    QString myLieferantencode;
    int iteccom_menge = 0;
    bool teccom_fertig = true;

Q_SIGNALS:
    void changed();
    // The connection broke during the inquiry: the window closes.
    void closeRequested();

private:
    bool expressFlag() const;
    void computeInquiryDate();
    void startInquiry();
    void teccomAnswered(const Teccom::Answer& answer, bool lent);
    // Pauses of 100 ms while the inquiry runs; messages keep being processed.
    void waitForInquiry(int pauses);
    QString expressCaption(bool flagOn) const;
    QString tenantOr(const QString& tenantText, const QString& uiText) const;

    Context m_c;
    Setup m_setup;
    View m_view;
    QDate m_datum;
    bool m_inquiryLent = false;
};
