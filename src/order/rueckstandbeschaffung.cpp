/*
 * Runs the backlog procurement form for one article. prepare() copies the caller's setup into the
 * member state. FormShow() then builds the View texts, fetches the inquiry date and, where
 * allowed, starts a TecCom inquiry on a worker thread; teccomAnswered() fills in the result when
 * it arrives. FormShow, FormActivate and FormCloseQuery poll teccom_fertig while processing
 * events, so the form stays responsive while it waits. choose() records the user's action, and
 * FormCloseQuery may turn it into Void when the link is gone or has been idle too long.
 */
#include "order/rueckstandbeschaffung.h"

#include "link/requestbracket.h"
#include "link/requests/articlerequests.h"
#include "link/requests/sessionrequests.h"
#include "link/tcpconnection.h"
#include "model/uitexts.h"
#include "order/keepalive.h"
#include "order/procurementparams.h"
#include "order/teccomthread.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/logger.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QTime>

using namespace Qt::StringLiterals;

namespace {

// Option key that expressClicked toggles between "ON" and "OFF", both in the session and on the
// server.
const QString expressKey = u"EXPRESSAUFTRAG_ERLAUBT"_s;

// Renders a bool as "TRUE"/"FALSE" for the log lines.
QString flagText(bool on) {
    return on ? u"TRUE"_s : u"FALSE"_s;
}

} // namespace

RueckstandBeschaffung::RueckstandBeschaffung(Context context, QObject* parent)
    : QObject(parent)
    , m_c(context) {}

RueckstandBeschaffung::~RueckstandBeschaffung() = default;

// A tenant text that is empty or only whitespace falls back to the UI text; for example, "  "
// yields uiText.
QString RueckstandBeschaffung::tenantOr(const QString& tenantText, const QString& uiText) const {
    return tenantText.trimmed().isEmpty() ? uiText : tenantText;
}

bool RueckstandBeschaffung::expressFlag() const {
    return ProcurementParams::expressAllowed(m_c.session.options());
}

// Picks one of three texts. If code-73 costs exist and a tenant format is set, it uses that format
// with the article and the costs (the item's own costs first, else the code-73 costs). If the kind
// equals restKind or the item has no costs, it uses the pattern with the article only. Otherwise
// it appends the extra-cost text; for example, costs "12,50" of another kind give
// pattern+tecZusatzkosten with {artikel, "12,50"}.
QString RueckstandBeschaffung::beschaffInfo(const QString& artikel, const TBeschaffungInfo& b,
                                            const QString& code73Costs, const QString& tenantFormat,
                                            const QString& restKind, const QString& tenantBeschaffInfo) {
    const QString pattern =
        tenantBeschaffInfo.trimmed().isEmpty() ? Txt::get(Txt::BeschaffInfo) : tenantBeschaffInfo;
    const QString costs = b.BE_Beschaffungskosten.isEmpty() ? code73Costs : b.BE_Beschaffungskosten;
    if (!code73Costs.isEmpty() && !tenantFormat.trimmed().isEmpty())
        return Txt::format(tenantFormat, {artikel, costs});
    if (b.BE_ParamArt == restKind || b.BE_Beschaffungskosten.isEmpty())
        return Txt::format(pattern, {artikel});
    return Txt::format(pattern + Txt::get(Txt::tecZusatzkosten), {artikel, b.BE_Beschaffungskosten});
}

// Must run before FormShow. It resets the chosen action, the alternative index, the keep-alive
// counter and the confirmed quantity, but not teccom_fertig.
void RueckstandBeschaffung::prepare(const Setup& setup) {
    m_setup = setup;
    derArtikel = setup.artikel;
    Wunschmenge = setup.wunschmenge;
    Kunde_erlaubt_Rueckstand = setup.kundeErlaubtRueckstand;
    SEZ0Artikel = setup.sez0;
    Beschaff_Info = setup.beschaffung;
    Rueckstand_fuer_NEX_aus_anderen_Lagern = setup.note;
    Aktion = None;
    selectedAlternative = -1;
    Alive_counter = 0;
    iteccom_menge = 0;
}

// When the flag is off, a second line says that no procurement takes place.
QString RueckstandBeschaffung::expressCaption(bool flagOn) const {
    const QString express = tenantOr(m_c.session.tenantTexts().express, Txt::get(Txt::Express));
    return flagOn ? express : express + u"\r\n"_s + Txt::get(Txt::tecKeineBeschaffung);
}

void RueckstandBeschaffung::FormShow() {
    Session& s = m_c.session;
    m_c.log.Log(1,
                u"DEFS SOAP=%1 AUTO=%2 DEBUG=%3"_s.arg(flagText(s.soap()), flagText(s.settings().autoLogin),
                                                       flagText(m_c.log.exitLog())),
                1);
    Aktion = None;
    selectedAlternative = -1;
    Alive_counter = 0;
    // A wanted quantity of "0" is asked for as 1. A non-numeric text leaves iWunschmenge at its
    // earlier value.
    if (Wunschmenge.trimmed() == u"0")
        Wunschmenge = u"1"_s;
    bool number = false;
    const int wanted = Wunschmenge.trimmed().toInt(&number);
    if (number)
        iWunschmenge = wanted;

    View v;
    v.label1 = Txt::get(Txt::tecAlternativ, {derArtikel});
    const TenantTexts& t = s.tenantTexts();
    BeschaffInfo = beschaffInfo(derArtikel, Beschaff_Info, s.customerData().procurementCostText,
                                t.beschaffInfo2, ProcurementParams::restKind(s.tenant()), t.beschaffInfo);
    const bool flag = expressFlag();
    v.cbChecked = flag;
    v.btBeschaffungCaption = expressCaption(flag);
    v.label3 = Txt::get(Txt::tecProcess, {derArtikel});
    v.label2 = Txt::format(tenantOr(t.lagerbestellung, Txt::get(Txt::tecLagerbestellung)), {derArtikel});

    v.alternatives = m_setup.alternatives;
    // With no alternatives, the list and its button are hidden and label1 is cleared. If
    // ALTERNATIVARTIKEL_MIT_BESTAND is "0", the "with stock" wording is added.
    if (m_setup.alternatives.isEmpty()) {
        v.btAlternativEnabled = false;
        v.alternativListVisible = false;
        v.label1.clear();
        QString none = Txt::get(Txt::keineAlternativ);
        if (s.options().value(u"ALTERNATIVARTIKEL_MIT_BESTAND"_s) == u"0")
            none += Txt::get(Txt::mitBestand);
        v.panAlternativCaption = none + u"für \""_s + derArtikel + u'"';
        v.caption = Txt::get(Txt::tecCaption2);
    } else {
        v.alternativListVisible = true;
        v.btAlternativEnabled = true;
        v.caption = Txt::get(Txt::tecCaption1);
    }

    v.lagerauftragHint = Rueckstand_fuer_NEX_aus_anderen_Lagern;
    v.btLagerauftragCaption = Txt::get(Txt::tecLagerauftrag1);
    // A customer who may not have backlog takes precedence over the SEZ0 case; only the first case
    // changes the button caption.
    if (!Kunde_erlaubt_Rueckstand) {
        v.btLagerauftragEnabled = false;
        v.btLagerauftragCaption = Txt::get(Txt::tecLagerauftrag2);
    } else if (SEZ0Artikel) {
        v.btLagerauftragEnabled = false;
        v.label2 = Txt::get(Txt::tecSEZ0, {derArtikel});
    } else {
        v.btLagerauftragEnabled = true;
    }

    // The inquiry of the opening.
    v.cbCaption = s.tenant() != 1 ? u"TecCom-Anfrage aktiviert"_s : u"Expressauftrag aktiviert"_s;
    if (s.tenant() == 6)
        v.btLagerauftragCaption = u"Lagerbestellung"_s;
    m_view = v;
    // Must come before startInquiry, which sends m_datum with the query.
    computeInquiryDate();
    // Tenant 1 always asks; other tenants ask only with the express flag. Otherwise the inquiry
    // counts as done at once, so every wait returns immediately.
    if (s.tenant() == 1 || flag) {
        startInquiry();
    } else {
        teccom_fertig = true;
    }
    Q_EMIT changed();
    // Waits at most 15 pauses of 100 ms. A later answer is still handled by teccomAnswered, and
    // FormActivate waits again.
    waitForInquiry(15);
    if (!Rueckstand_fuer_NEX_aus_anderen_Lagern.isEmpty())
        m_c.dialogs.message(QString(), Rueckstand_fuer_NEX_aus_anderen_Lagern);
}

// A failed server-time request passes an empty optional. When the article is not found, the TecDoc
// number and feeder code are cleared, but myLieferantencode keeps its previous value.
void RueckstandBeschaffung::computeInquiryDate() {
    ServerLink& link = m_c.session.link();
    QDateTime serverTime;
    std::optional<QDateTime> server;
    if (MyGetServerTime(link, u"Rueckstand_BeschaffungForm.FormShow"_s, serverTime).ok())
        server = serverTime;
    TArtikelArray found;
    const bool articleFound =
        MyGetArtikel(link, u"0"_s, derArtikel, QString(), QString(), found).ok() && !found.isEmpty();
    if (articleFound) {
        myLieferantencode = found.first().LIEFERANTENCODE;
        myTecDocNr = found.first().TECDOCNR;
        myEinspeiser = found.first().EINSPEISERCODE;
    } else {
        myTecDocNr.clear();
        myEinspeiser.clear();
    }
    m_datum = Teccom::inquiryDate(server, m_c.clock.now().date(), articleFound, myEinspeiser,
                                  link.teccomDateRule());
}

// Clears the previous result and disables the procurement button until an answer enables it. lent
// is captured by value, so the answer handler sees the value from this start.
void RueckstandBeschaffung::startInquiry() {
    m_view.teccomLabel.clear();
    m_view.label4Hint.clear();
    m_view.panBeschaffungHint.clear();
    m_view.btBeschaffungEnabled = false;
    m_view.waitCursor = true;
    teccom_fertig = false;
    TTeccom_Thread::Query q;
    q.artikel = derArtikel;
    q.wunschmenge = Wunschmenge;
    q.iWunschmenge = iWunschmenge;
    q.datum = m_datum;
    q.expressFlag = expressFlag();
    m_inquiryLent = q.expressFlag && !m_c.session.soap();
    const bool lent = m_inquiryLent;
    TTeccom_Thread::start(m_c.session.link(), q, this,
                          [this, lent](const Teccom::Answer& a) { teccomAnswered(a, lent); });
    Q_EMIT changed();
}

void RueckstandBeschaffung::teccomAnswered(const Teccom::Answer& a, bool lent) {
    Session& s = m_c.session;
    // lendingEnded is called only for inquiries started with the express flag outside SOAP mode.
    if (lent)
        s.link().lendingEnded();
    iteccom_menge = a.confirmed;
    View& v = m_view;
    v.label4Hint = a.ergebnis;
    // Any code other than confirmed is a failure. Its hint depends on the current express flag,
    // and label3 tells "no supplier stock" apart from other failures.
    if (a.code != Teccom::confirmedCode) {
        v.teccomVisible = true;
        v.panBeschaffungHint = expressFlag() ? Txt::get(Txt::tecAnfrageFehler, {derArtikel}) + a.ergebnis
                                             : Txt::get(Txt::tecKeineBeschaffung);
        v.label3 = a.code == Teccom::noSupplierStockCode ? Txt::get(Txt::tecKeinBestand, {derArtikel})
                                                         : Txt::get(Txt::tecKeineAbfrage);
    } else {
        v.teccomLabel = Txt::get(Txt::tecMenge, {a.confirmed});
        QString time = a.nexZeit;
        // With no NEX time but a package time, the package time is used and the button is renamed
        // to special procurement.
        if (time.trimmed().isEmpty() && !a.paketZeit.trimmed().isEmpty()) {
            time = a.paketZeit;
            v.btBeschaffungCaption = Txt::get(Txt::Sonderbeschaffung);
        }
        const QString at = Teccom::orderTime(time);
        v.teccomVisible = true;
        // Without an order time, the button stays disabled as startInquiry left it.
        if (!at.isNull()) {
            v.btBeschaffungEnabled = true;
            v.label3 = BeschaffInfo + Txt::get(Txt::tecBestellzeit, {at});
        } else {
            v.label3 = Txt::get(Txt::tecKeinNEX);
        }
        v.panBeschaffungHint = Txt::get(Txt::tecAnfrage, {derArtikel, a.confirmed});
        // For example, 2 confirmed against 5 wanted appends the wanted-quantity text.
        if (a.confirmed < iWunschmenge)
            v.panBeschaffungHint += Txt::get(Txt::tecWunschmenge, {iWunschmenge});
    }
    // Set before the signals so that every polling loop stops.
    teccom_fertig = true;
    v.waitCursor = false;
    Q_EMIT changed();
    // On a broken connection, closing is requested, it pauses 500 ms and checks the socket with
    // the result text. It returns before the lent check, so the check runs once.
    if (a.code == Teccom::connectionBrokeCode) {
        Q_EMIT closeRequested();
        m_c.clock.pause(500);
        m_c.log.Log(1, u"Teccomfehler -111 checksocket: "_s + a.ergebnis, 1);
        s.bracket().check_socket_error(a.ergebnis);
        return;
    }
    if (lent)
        s.bracket().check_socket_error(a.code == Teccom::confirmedCode ? QString() : a.ergebnis);
}

// Runs up to `pauses` rounds of event processing and a 100 ms pause, stopping early once the
// answer is in. One last processEvents always runs.
void RueckstandBeschaffung::waitForInquiry(int pauses) {
    for (int i = 0; i < pauses && !teccom_fertig; ++i) {
        QCoreApplication::processEvents();
        if (teccom_fertig)
            break;
        m_c.clock.pause(100);
    }
    QCoreApplication::processEvents();
}

// Waits up to about 3 s more. The wait cursor is cleared here only if the answer came; otherwise
// teccomAnswered clears it later.
void RueckstandBeschaffung::FormActivate() {
    if (teccom_fertig)
        return;
    m_view.waitCursor = true;
    Q_EMIT changed();
    waitForInquiry(30);
    if (teccom_fertig) {
        m_view.waitCursor = false;
        Q_EMIT changed();
    }
}

bool RueckstandBeschaffung::choose(int aktion, int selected) {
    if (aktion == Alternative) {
        // An alternative needs an index inside the setup's list. A refusal leaves Aktion
        // unchanged.
        if (selected < 0 || selected >= m_setup.alternatives.size()) {
            m_c.dialogs.message(QString(), u"Kein Alternativartikel ausgewählt"_s);
            return false;
        }
        selectedAlternative = selected;
    }
    Aktion = aktion;
    return true;
}

void RueckstandBeschaffung::FormCloseQuery() {
    // Waits up to 301 rounds of 100 ms (about 30 s), logging on every tenth round.
    for (int i = 0; i <= 300 && !teccom_fertig; ++i) {
        if (i % 10 == 0)
            m_c.log.Log(1, u"Teccom noch nicht fertig"_s, 1);
        QCoreApplication::processEvents();
        if (!teccom_fertig)
            m_c.clock.pause(100);
    }
    m_c.log.Log(1, u"Rueckstand_Beschaffung Close. Aktion=%1"_s.arg(Aktion), 1);
    Session& s = m_c.session;
    // In SOAP mode the chosen action is kept as it is.
    if (s.soap())
        return;
    const bool connected = s.client().isConnected() || s.link().lent();
    const qint64 idleFor = m_c.clock.tickCount() - s.bracket().lastExchange();
    const int idle = s.connection().idleTime;
    m_c.log.Log(1,
                u"Rueckstand_Beschaffung Close. Connected=%1 last=%2 Idle=%3"_s.arg(flagText(connected))
                    .arg(idleFor)
                    .arg(idle),
                1);
    // idleFor is the clock tick count minus the last exchange. If it exceeds idleTime, or nothing
    // is connected or lent, the action becomes Void; for example, idleTime 60000 with a gap of
    // 70000 voids it.
    if (!connected || idleFor > idle) {
        Aktion = Void;
        m_c.log.Log(1, u"Rueckstand_Beschaffung Close > IdleTime Aktion=%1"_s.arg(Aktion), 1);
    }
}

int RueckstandBeschaffung::aliveInterval() const {
    return KeepAlive::interval(m_c.session);
}

// Alive_counter is handed to KeepAlive with this form's log texts.
bool RueckstandBeschaffung::aliveTick(const QString& time) {
    return KeepAlive::tick(m_c.session, m_c.log, u"Rueckstand Beschaffung from triggered"_s,
                           u"Rueckstand Beschaffung from Timer jetzt disabled. "_s, time, Alive_counter);
}

bool RueckstandBeschaffung::expressClicked() {
    Session& s = m_c.session;
    // Refused, returning false, outside admin mode or while an inquiry is still running.
    if (!s.adminMode() || !teccom_fertig)
        return false;
    const bool on = !expressFlag();
    const QString value = on ? u"ON"_s : u"OFF"_s;
    s.setOption(expressKey, value);
    QString error;
    s.writeOptions({expressKey, value}, QString(), QString(), &error);
    m_view.cbChecked = on;
    m_view.btBeschaffungEnabled = on;
    m_view.btBeschaffungCaption = expressCaption(on);
    if (!on) {
        m_view.label3 = Txt::get(Txt::tecKeineAbfrage);
        m_view.teccomLabel.clear();
    }
    Q_EMIT changed();
    // Switching on starts a fresh inquiry; switching off shows the "no query" text and clears the
    // quantity label.
    if (on)
        startInquiry();
    return true;
}
