/*
 * Runs the client's connection and login, and owns every link part: the TCP client, the request
 * bracket, the ServerLink, the SOAP requester and proxies, FirstContact and ProgramUpdate. The
 * constructor wires them together and applies the timeouts from the configuration. The order of a
 * login is: loginSteps runs the first contact and the update offer once (m_firstContact), then
 * sends the login, decodes the user record and options, reapplies the server's connection options,
 * loads the tenant library and the customer data, and finally starts the services. do_DisConnect
 * and the client's status signals clear m_firstContact, so the next login repeats the first
 * contact. The hourglass is derived from two busy flags, one from the bracket and one from SOAP.
 */
#include "session/session.h"

#include "model/wiretext.h"

#include "link/requests/customerrequests.h"
#include "link/requests/sessionrequests.h"
#include "model/recordlayout.h"
#include "model/scramble.h"
#include "model/uitexts.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/logger.h"
#include "services/deliveryaddresses.h"
#include "services/helpservice.h"
#include "services/priceservice.h"
#include "services/sessionfollowups.h"
#include "services/statisticsservice.h"
#include "session/counterfile.h"
#include "session/countingoption.h"
#include "session/firstcontact.h"
#include "session/loginrules.h"
#include "session/lokalini.h"
#include "session/programupdate.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <exception>

namespace {

using WireText::crlf;
using WireText::one;
using WireText::zero;

} // namespace

namespace {

// OPTIONS/FILIALPRIORITAET "Zuletzt_eingegeben": a new line keeps the last-entered branch.
bool lastEnteredBranchFirst(const LokalIni& ini) {
    // Leading and trailing blanks and letter case are ignored. Any other value, or no value, gives
    // false.
    return ini.read(QStringLiteral("OPTIONS"), QStringLiteral("FILIALPRIORITAET"))
               .trimmed()
               .compare(u"ZULETZT_EINGEGEBEN", Qt::CaseInsensitive) == 0;
}

} // namespace

Session::Session(Seams seams, Config config, const ClientServices& services, QObject* parent)
    : QObject(parent)
    , m_s(seams)
    , m_services(services)
    , m_config(std::move(config))
    , m_bracket(m_client, m_s.log, m_s.ending, m_s.clock)
    , m_link(m_client, m_bracket, m_s.log, m_s.clock, m_s.ending, m_s.dialogs, m_context)
    , m_connectivity(m_network, m_s.log, m_s.clock)
    , m_requester(m_s.log, m_s.clock, m_s.dialogs, m_s.ending, m_connectivity)
    , m_connectProxy(m_network)
    , m_requestProxy(m_network)
    , m_contact(
          std::make_unique<FirstContact>(m_s, m_config,
                                         FirstContact::Links{m_client, m_link, m_requester, m_connectProxy,
                                                             m_requestProxy, m_context, m_connectivity}))
    , m_update(std::make_unique<ProgramUpdate>(
          m_s, m_link,
          ProgramUpdate::Config{m_config.programPath.isEmpty()
                                    ? QDir(m_config.programFolder).filePath(QStringLiteral("qtx-client"))
                                    : m_config.programPath,
                                m_config.onlineName, m_config.clientVersion, m_config.arguments,
                                m_config.writeAccess, m_config.soap, m_config.ini})) {
    // The tenant goes to the model context as its decimal text. Example: 4 becomes "4".
    m_context.mandant = QString::number(m_config.tenant);
    m_link.setProgramFolder(m_config.programFolder);
    m_link.setTransport(m_config.soap ? ServerLink::Transport::Soap : ServerLink::Transport::Tcp);
    m_bracket.setSoapMode(m_config.soap);
    // The hourglass while a request blocks: from waitforping to check_socket_error, and
    // for every SOAP call, also those of the first contact outside that bracket.
    m_bracket.setHost(this);
    m_requester.setHost(this);
    m_connectivity.setConnectUrl(m_config.connectUrl);
    m_connectProxy.setUrl(m_config.connectUrl);
    m_connectProxy.setReadTimeout(m_config.connection.readTimeout);
    // These are the configured timeouts until a login. loginSteps replaces them with the
    // connection options derived from the server.
    m_client.setConnectTimeout(m_config.connection.connectTimeout);
    m_client.setReadTimeout(m_config.connection.readTimeout);
    m_requester.setReadTimeout(m_config.connection.readTimeout);
    m_settings.showMessage = m_config.showMessage;
    // Without an INI, the settings keep only showMessage and their defaults.
    if (m_config.ini)
        m_settings.readLocal(*m_config.ini);
    // Keep-alive is set up before any login, from the configured ping and interval.
    applyKeepAlive();
    // These two signals drive the status line and reset m_firstContact through ClientStatus.
    connect(&m_client, &TcpConnection::connected, this, &Session::ClientConnected);
    connect(&m_client, &TcpConnection::disconnected, this, &Session::ClientDisconnected);
}

Session::~Session() = default;

void Session::setWaitCursor(bool wait) {
    // The bracket's flag and the SOAP flag are kept apart. updateBusy combines them.
    m_bracketBusy = wait;
    updateBusy();
}

bool Session::importRunning() const {
    return m_services.import->importRunning();
}

void Session::autoOrderMemo(const QString& text) {
    Q_EMIT autoOrderMemoLine(text);
}

void Session::saveCounter(const QString& info) {
    Q_EMIT counterSaveRequested(info);
}

void Session::soapBusy(bool busy) {
    m_soapBusy = busy;
    updateBusy();
}

void Session::noInternet(const QString& statusText) {
    m_services.statistics->recordNoInternet(statusText);
}

QString Session::serverAddress() const {
    // SOAP reports the request proxy URL. TCP reports host:port of the client.
    if (m_config.soap)
        return m_requestProxy.url();
    return m_client.host() + QLatin1Char(':') + QString::number(m_client.port());
}

void Session::programEnd() {
    // Counted only if a login has succeeded during this run.
    if (m_loginSuccess)
        m_services.statistics->recordProgramEnd();
}

void Session::updateBusy() {
    const bool busy = m_bracketBusy || m_soapBusy;
    // waitCursor is emitted only on a change. Example: with the bracket busy, SOAP turning busy
    // and then idle emits nothing.
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT waitCursor(busy);
}

void Session::status(int panel, const QString& text) {
    Q_EMIT statusPanelText(panel, text);
}

void Session::fail(const QString& text) {
    m_s.dialogs.message(m_config.onlineName, text, Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
}

bool Session::Erstes_connect_upgrade(bool mitUpgrade, bool* keinUpdate) {
    bool ok = m_contact->Erstes_connect_upgrade(m_input, keinUpdate);
    // The branch is taken whenever get_connection answered fully, even if the first contact failed
    // after that.
    if (m_contact->connectionAnswered())
        m_connectionBranch = m_contact->connectionBranch();
    if (ok) {
        // Left-overs are removed only after a successful first contact, and before the update
        // check could write new files.
        m_update->removeLeftovers();
        if (mitUpgrade)
            ok = connectUpdate(keinUpdate);
    }
    // m_firstContact is set only when the first contact and any update step both succeeded, so
    // loginSteps skips them next time.
    if (ok)
        m_firstContact = true;
    return ok;
}

bool Session::connectUpdate(bool* keinUpdate) {
    // The FirstContact flag decides whether declining the update ends the login.
    switch (m_update->connectUpdate(m_contact->updateRequired())) {
    case ProgramUpdate::Offer::CheckFailed:
        // The next login starts the first contact again, with a new connect.
        if (m_client.isConnected())
            m_client.disconnectFromServer();
        return false;
    case ProgramUpdate::Offer::DeclinedMustEnd:
        *keinUpdate = true;
        return false;
    case ProgramUpdate::Offer::Accepted:
        *keinUpdate = true;
        // If preparing fails, the login still stops and the program keeps running. Otherwise the
        // link is closed before the script starts and the program ends.
        if (m_update->prepareInstall(m_input.kdnr, m_input.user)) {
            do_DisConnect(false, false);
            m_update->startInstall();
        }
        return false;
    case ProgramUpdate::Offer::None:
    case ProgramUpdate::Offer::Declined:
        break;
    }
    // Only when nothing is installed: clean up after an earlier installation, then load the
    // newsletter.
    m_update->afterConnect(m_config.tenant);
    m_services.help->loadNewsLetter();
    return true;
}

int Session::CheckUpdate(const QString& info, bool* waiting) {
    bool downgrade = false;
    QString message;
    const int result = m_update->CheckUpdate(info, &downgrade, &message);
    *waiting = result == ProgramUpdate::Success && m_update->updatePending() && !downgrade;
    return result;
}

void Session::setDownloadWindow(DownloadWindow* window) {
    m_update->setWindow(window);
}

bool Session::reconnect() {
    // SOAP has no socket to reconnect, so it is refused here. On TCP, success lets the next login
    // skip the first contact.
    if (m_config.soap || !m_contact->reconnect(QStringLiteral("ApplicationEvents1Message")))
        return false;
    m_firstContact = true;
    return true;
}

QString Session::firstContactTrace() const {
    return m_contact->trace();
}

QString Session::statusText() const {
    return m_contact->statusText();
}

bool Session::importAllowed() const {
    // Only the value "OFF", with blanks and letter case ignored, forbids imports.
    return m_options.value(QStringLiteral("_M_DATEI_IMPORT_ERLAUBT"), true)
               .trimmed()
               .compare(QStringLiteral("OFF"), Qt::CaseInsensitive) != 0;
}

void Session::writeVersionOptions() {
    QDateTime serverTime;
    const LinkAnswer t = MyGetServerTime(m_link, QStringLiteral("btLoginClick"), serverTime);
    // If the server time can't be read, the options are written with an empty time.
    const QString time = t.ok() ? serverTime.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QString();
    QList<TBenutzerOption> pairs{{QStringLiteral("CLIENTVERSION"),
                                  m_config.clientVersion + QStringLiteral(" LastLogin Servertime=") + time}};
    const QString upgraded = QStringLiteral("UPGRADED_") + m_config.clientVersion;
    // The UPGRADED_ key is written only the first time this version logs in, while the user's
    // options don't hold it yet.
    if (!m_options.contains(upgraded))
        pairs.append({upgraded, time});
    const LinkAnswer w = MyWriteBenutzerOptions(m_link, QString(), QString(), pairs);
    if (!w.ok()) {
        const QString text =
            QStringLiteral("%1 [Code=%2 NumErr=%3]").arg(w.errorText).arg(w.result).arg(w.lines.value(0));
        m_s.log.Log(1, text, 1);
        // A failure whose text contains "authorisiert" is only logged. Any other failure is also
        // shown.
        if (!w.errorText.contains(QStringLiteral("authorisiert")))
            fail(text);
    }
}

bool Session::login(const LoginInput& input) {
    try {
        // Any std::exception thrown by the login steps drops the link and ends the program with
        // the reason.
        return loginSteps(input);
    } catch (const std::exception& e) {
        const QString text = QString::fromLocal8Bit(e.what());
        m_s.log.Log(1, QStringLiteral("BtLogin: ") + text, 1);
        fail(QStringLiteral("BtLogin: ") + text);
        m_loggedIn = false;
        do_DisConnect(false, false);
        m_s.ending.SetTerminateTimeout_halt(
            QStringLiteral("Login kann nicht durchgeführt werden!\r\n") + text, false, false);
        return false;
    }
}

bool Session::loginSteps(const LoginInput& input) {
    m_input = input;
    // The first contact and the update offer run once per connection, until a disconnect clears
    // m_firstContact.
    if (!m_firstContact) {
        bool keinUpdate = false;
        Erstes_connect_upgrade(true, &keinUpdate);
        // Either an update is being installed or a required one was declined. Both were already
        // told to the user.
        if (keinUpdate)
            return false;
        if (!m_firstContact) {
            // The first contact reports in the status line, not in a box;
            // a refused login is said in a box, as the login itself would.
            m_s.log.Log(1, statusText(), 1);
            status(1, statusText());
            if (m_contact->refused())
                fail(statusText());
            return false;
        }
    }
    m_s.log.Log(1, QStringLiteral("Start Login um ") + m_s.log.stampNow(), 1);
    // "***" in the password field stands for the stored hash, but only when a hash exists.
    // Otherwise it is sent as the password.
    const bool hashLogin = input.password == QStringLiteral("***") && !input.storedHash.isEmpty();
    m_s.log.Log(1,
                QStringLiteral("AutoLogin=%1 HASH=%2")
                    .arg(hashLogin ? QStringLiteral("TRUE") : QStringLiteral("FALSE"),
                         input.storedHash.isEmpty() ? QStringLiteral("FALSE") : QStringLiteral("TRUE")),
                1);
    m_s.log.Log(1, hashLogin ? QStringLiteral("ILogin2 mit HASH ") : QStringLiteral("ILogin2 mit Passwort "),
                1);
    // Mode one marks a hash login and mode zero a password login. The same flag ends up in the
    // login header below.
    m_lastMode = hashLogin ? one : zero;
    const QString secret = hashLogin ? input.storedHash : input.password;

    const LinkAnswer a = MyLogin2(m_link, m_lastMode, input.kdnr, input.user, secret);
    if (!a.ok()) {
        fail(QStringLiteral("Login ist gescheitert: \r\nErrorCode=%1 %2\r\nAnzahl=%3")
                 .arg(a.result)
                 .arg(a.errorText)
                 .arg(a.lines.size()));
        return false;
    }
    m_loginDate = m_s.clock.now().date().toString(QStringLiteral("yyyyMMdd"));
    if (a.lines.isEmpty()) {
        fail(QStringLiteral("Keine Benutzerdaten gefunden: \r\n") + a.errorText);
        return false;
    }
    m_user = TBenutzer2();
    // The first 13 lines are the user header. With fewer lines the header stays default and the
    // option loop below does not run.
    if (a.lines.size() >= 13)
        RecordCodec::decodeInto(static_cast<TBenutzer2Kopf&>(m_user), a.lines, 0, 13);
    for (qsizetype i = 13; i + 1 < a.lines.size(); i += 2)
        m_user.Options.append({a.lines.at(i), a.lines.at(i + 1)});
    // The login's branch replaces the one taken from get_connection, but only when it is not
    // empty.
    if (!m_user.FILIALE.isEmpty())
        m_connectionBranch = m_user.FILIALE;
    // Night express and parcel service fall back to this branch.
    if (m_config.tenant == 4 && !m_user.FILIALE.isEmpty())
        m_defaultBranch = m_user.FILIALE;
    else if (m_config.tenant == 6)
        m_defaultBranch = QStringLiteral("F03");
    // If the login answer carried no options, the list is empty and is read separately below.
    m_options = UserOptions(m_user.Options);

    // The header keeps the number as typed; a hash login carries the hash in it.
    Login_rec rec;
    rec.KdNr = input.kdnr;
    // The server's login name is preferred to the one typed.
    rec.User = m_user.BENU_LOGIN.isEmpty() ? input.user : m_user.BENU_LOGIN;
    rec.Hash = m_user.BENU_PASSWORDHASH;
    rec.PW = hashLogin ? rec.Hash : input.password;
    rec.text = QStringList{rec.KdNr, rec.User, rec.PW, hashLogin ? one : zero};
    m_link.setLogin(rec);
    if (m_config.ini) {
        // Only the scrambled form of the hash is stored. The machine ID is written only when it
        // differs from the stored one.
        m_config.ini->write(QStringLiteral("USER"), QStringLiteral("HASH"), Scramble::storedForm(rec.Hash));
        if (!m_config.pcGuidScrambled.isEmpty() &&
            m_config.ini->read(QStringLiteral("USER"), QStringLiteral("ID")) != m_config.pcGuidScrambled)
            m_config.ini->write(QStringLiteral("USER"), QStringLiteral("ID"), m_config.pcGuidScrambled);
    }

    if (m_config.ini)
        m_lastBranchPriority = lastEnteredBranchFirst(*m_config.ini);

    if (m_options.isEmpty()) {
        QList<TBenutzerOption> read;
        const LinkAnswer o = MyReadBenutzerOptions(m_link, zero, QString(), read);
        // A failed read is shown, but the login goes on with an empty option list.
        if (!o.ok())
            fail(QStringLiteral("%1 [ErrorCode=%2]").arg(o.errorText).arg(o.result));
        m_options = UserOptions(read);
    }
    m_settings.readServer(m_options);
    if (!m_config.counterFile.isEmpty() && QFile::exists(m_config.counterFile))
        CounterFile(m_s.log, m_config.counterFile).takeLastRun();
    writeVersionOptions();

    m_logo = QByteArray::fromHex(LoginRules::customerLogoHex(m_options).toLatin1());
    bool adminFound = false;
    // The flag is on only if the trimmed value equals one. adminMissing also flags a key that is
    // present but empty.
    m_adminMode = m_options.value(LoginRules::adminModeKey(), false, &adminFound).trimmed() == one;
    m_adminMissing = !adminFound || m_options.value(LoginRules::adminModeKey()).isEmpty();

    QList<ConnectionOptions::IniWrite> writes;
    // Connection options start from get_settings' idle time and the current configuration. The INI
    // writes that the server options call for are collected and applied together.
    m_config.connection =
        ConnectionOptions::apply(m_options, m_config.connection, m_contact->settingsIdleTime(), &writes);
    if (m_config.ini)
        ConnectionOptions::write(*m_config.ini, writes);
    // The new timeouts, idle time and keep-alive take effect from here on.
    m_client.setConnectTimeout(m_config.connection.connectTimeout);
    m_client.setReadTimeout(m_config.connection.readTimeout);
    m_requester.setReadTimeout(m_config.connection.readTimeout);
    m_requester.setIdleTime(m_config.connection.idleTime);
    applyKeepAlive();
    applyLocalOptions();
    m_s.log.Log(1,
                QStringLiteral("Lokale INI lesen fertig, _Login_success=") +
                    (m_loginSuccess ? QStringLiteral("TRUE") : QStringLiteral("FALSE")),
                1);

    // The program login is counted only on the first login of this run. m_loginSuccess is set
    // further down.
    if (!m_loginSuccess)
        m_services.statistics->recordProgramLogin();

    // Runs before the admin message and the phone text, because both use texts from the tenant
    // library.
    checkTenantLibrary();
    if (m_adminMissing)
        fail(QStringLiteral("Wichtiger Eintrag fehlt: ") + LoginRules::adminModeKey() + crlf +
             m_tenantTexts.edvAnrufen);
    m_phoneOnlyText =
        QStringLiteral("Artikel ist nur telefonisch bestellbar, bitte anrufen:\r\n") + m_tenantTexts.hotline;

    QString message;
    // Without a loaded tenant library, the configured text is used.
    const QString beschaffInfo2 = m_tenantLibraryOk ? m_tenantTexts.beschaffInfo2 : m_config.beschaffInfo2;
    // The customer is the one the login answered for (DEB_NR); the login header keeps the typed number.
    const QString kdnr = m_user.DEB_NR.trimmed().isEmpty() ? input.kdnr : m_user.DEB_NR.trimmed();
    // A failed data load stops the login with m_loggedIn still false.
    if (!m_data.load(m_link, m_options, {m_user.FILIALE, kdnr, m_config.tenant, beschaffInfo2}, &message)) {
        fail(message);
        return false;
    }
    m_services.addresses->loadOrderDeadlines();

    m_s.log.Log(1, QStringLiteral("Logindaten fertig ") + m_s.log.stampNow(), 1);
    m_loggedIn = true;
    status(4, QStringLiteral("Server verbunden."));
    // Taken before the flag is set, so the help service can tell the first login from a repeated
    // one.
    const bool firstLogin = !m_loginSuccess;
    m_loginSuccess = true;
    m_services.prices->loadFactors(m_options.list(), m_link.priceFactorsApply());
    m_services.draft->loadDraftOrder();
    m_services.statistics->recordLoginInfo(m_services.draft->kladdenZahl());
    m_services.import->startPendingImport();
    m_services.priceFile->readPriceFileInfo();
    m_services.help->loggedIn(firstLogin);
    m_s.log.Log(1, QStringLiteral("Ende btLoginClick ") + m_s.log.stampNow(), 1);
    return true;
}

QString Session::loginCaption() const {
    const QDateTime now = m_s.clock.now();
    // Example: "Shop [S], Version 1.2 für Kunde "123", Benutzer "mm" (Max Muster), 01.02.2024,
    // 10:11:12"; the " [S]" appears only over SOAP.
    return m_config.onlineName + (m_config.soap ? QStringLiteral(" [S]") : QString()) +
           QStringLiteral(", Version ") + m_config.clientVersion + QStringLiteral(" für Kunde \"") +
           m_data.customer.NUMMER + QStringLiteral("\",") + QStringLiteral(" Benutzer \"") +
           m_link.login().User + QStringLiteral("\" (") + m_user.BENU_VORNAME + QLatin1Char(' ') +
           m_user.BENU_NAME + QStringLiteral("), ") + now.toString(QStringLiteral("dd.MM.yyyy")) +
           QStringLiteral(", ") + now.toString(QStringLiteral("hh:mm:ss"));
}

QString Session::read_inkrement(const QString& Schluesselname, const QString& Artikel) {
    return CountingOption::read_inkrement(m_link, Schluesselname, Artikel);
}

void Session::do_DisConnect(bool mitsave, bool terminate) {
    // The ping timer is stopped first, so no keep-alive fires on a link that is going away.
    m_bracket.tPing().stop();
    m_loggedIn = false;
    if (m_config.soap) {
        m_s.log.Log(1, QStringLiteral("do_DisConnect _Soap_methode: kein Disconnect nötig"), 1);
    } else {
        status(1, QStringLiteral("Disconnecting.."));
        m_s.log.Log(1, QStringLiteral("do_Disconnect: Client wird/ist abgemeldet:"), 1);
        if (m_client.isConnected()) {
            m_s.log.Log(1, QStringLiteral("do_DisConnect SendCmd QUITID ") + m_s.log.stampNow(), 1);
            // The logout answer is only logged. The socket is closed whatever the answer was.
            const LinkAnswer a = MyLogout(m_link);
            for (const QString& line : a.lines)
                m_s.log.Log(1, line, 0);
            m_client.disconnectFromServer();
        } else if (terminate) {
            m_s.log.Log(1, QStringLiteral("do_DisConnect Client.Connected=false, setTerminate follows:"), 1);
            // With no connection, the program ends with the restart text and returns before
            // m_firstContact is reset.
            m_s.ending.SetTerminateTimeout_halt(Txt::get(Txt::VerbindungNeustart), false, mitsave);
            return;
        } else {
            m_s.log.Log(1, QStringLiteral("do_DisConnect Client.Connected=false"), 1);
        }
    }
    // The next login repeats the first contact.
    m_firstContact = false;
    if (terminate)
        m_s.ending.SetTerminateTimeout_halt(
            m_settings.showMessage > 1 ? QStringLiteral("Disconnect: Programm wird beendet!") : QString(),
            false, mitsave);
}

void Session::startKeepAlive() {
    // The timer starts only if ping is enabled in the connection options.
    if (m_config.connection.ping)
        m_bracket.tPing().start();
}

void Session::applyKeepAlive() {
    m_bracket.setPing(m_config.connection.ping);
    // An interval of zero or less falls back to 300000.
    m_bracket.setPingInterval(m_config.connection.pingInterval > 0 ? m_config.connection.pingInterval
                                                                   : 300000);
}

void Session::applyLocalOptions() {
    // An empty string is passed when there is no INI.
    m_alternativeBranch = LoginRules::alternativeBranchFor(
        m_config.tenant, m_input.kdnr,
        m_config.ini ? m_config.ini->read(QStringLiteral("OPTIONS"), QStringLiteral("ALTERNATIVFILIALE"))
                     : QString());

    // The first login on this machine leaves its mark on the server.
    if (m_config.ini &&
        m_config.ini->read(QStringLiteral("OPTIONS"), QStringLiteral("READ_FIRST_TIME")).isEmpty()) {
        const QString time = m_s.clock.now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        const LinkAnswer w =
            MyWriteBenutzerOptions(m_link, QString(), QString(), {{QStringLiteral("READ_FIRST_TIME"), time}});
        // The INI is written only after the server has accepted the value, so a failed write is
        // tried again on the next login.
        if (w.ok())
            m_config.ini->write(QStringLiteral("OPTIONS"), QStringLiteral("READ_FIRST_TIME"), time);
        else
            m_s.log.Log(
                1,
                QStringLiteral("%1 [Code=%2 NumErr=%3]").arg(w.errorText).arg(w.result).arg(w.lines.value(0)),
                1);
    }
}

void Session::checkTenantLibrary() {
    const QString name = TenantLibrary::fileName(m_config.tenant);
    // Skipped when the tenant has no library file or no program folder is configured.
    if (name.isEmpty() || m_config.programFolder.isEmpty())
        return;
    const QString file = QDir(m_config.programFolder).filePath(name);
    // The library is checked against the resource version from get_connection before it is loaded.
    TenantLibrary::update(m_connectProxy, m_config.tenant, file, m_contact->resourceVersion(), m_s.log,
                          m_s.clock);
    m_tenantLibraryOk = TenantLibrary::GetExternResource(m_logo.isEmpty(), file, m_tenantTexts,
                                                         m_config.languageFileActive, &m_s.log);
    // The library's hotline replaces the one in the model context only when loading succeeded.
    if (m_tenantLibraryOk)
        m_context.hotline = m_tenantTexts.hotline;
}

void Session::ClientConnected() {
    const QString text =
        QStringLiteral("Client am Server \"%1:%2\" anmelden ..").arg(m_client.host()).arg(m_client.port());
    m_s.log.Log(1, QStringLiteral("OnConnected ") + text, 1);
    status(1, text);
    // State 2 leaves m_firstContact as it is.
    ClientStatus(2, QStringLiteral("Connected"));
}

void Session::ClientDisconnected() {
    m_s.log.Log(1, QStringLiteral("OnDisconnected "), 1);
    status(1, QStringLiteral("Disconnected"));
    // The login is gone, and keep-alive pings stop with it.
    m_loggedIn = false;
    m_bracket.tPing().stop();
    Q_EMIT connectionClosed();
    ClientStatus(4, QStringLiteral("Disconnected"));
}

void Session::ClientStatus(int state, const QString& text) {
    m_s.log.Log(1,
                QStringLiteral("ClientStatus: %1, %2 Status=%3 (3/4=hsdisconnect)")
                    .arg(m_s.log.stampNow(), text)
                    .arg(state),
                1);
    // States 3 and 4 mean the link is down, so the next login repeats the first contact.
    if (state == 3 || state == 4)
        m_firstContact = false;
}

void Session::setSettings(const ClientOptions& settings) {
    m_settings = settings;
    // Only ping is copied into the connection options. The keep-alive interval stays as it was.
    m_config.connection.ping = settings.ping;
    applyKeepAlive();
    if (m_config.ini) {
        // Both values are refreshed only with an INI. The branch priority is read from the INI,
        // and the alternative branch comes from the settings passed in.
        m_lastBranchPriority = lastEnteredBranchFirst(*m_config.ini);
        m_alternativeBranch =
            LoginRules::alternativeBranchFor(m_config.tenant, m_input.kdnr, settings.alternativFiliale);
    }
}

bool Session::writeOptions(const QStringList& pairs, const QString& masterUser, const QString& masterPassword,
                           QString* error) {
    QList<TBenutzerOption> list;
    // The list holds keys and values in turn. An odd last entry is dropped.
    for (qsizetype k = 0; k + 1 < pairs.size(); k += 2)
        list.append({pairs.at(k), pairs.at(k + 1)});
    if (!m_config.soap && !m_client.isConnected()) {
        *error =
            QStringLiteral("%1 [Code=%2 NumErr=%3]").arg(QStringLiteral("Keine Verbindung")).arg(61).arg(61);
        return false;
    }
    const LinkAnswer a = MyWriteBenutzerOptions(m_link, masterUser, masterPassword, list);
    if (!a.ok()) {
        *error = QStringLiteral("%1 [Code=%2 NumErr=%3]").arg(a.errorText).arg(a.result).arg(a.result);
        return false;
    }
    // The local options follow only after the server has accepted the write.
    for (const TBenutzerOption& o : std::as_const(list))
        m_options.set(o.BESE_KEY, o.BESE_VALUE);
    return true;
}

bool Session::checkMaster(const QString& masterUser, const QString& masterPassword, QString* state,
                          QString* error) {
    const LinkAnswer a = MyCheckMasterOption(m_link, masterUser, masterPassword);
    if (!a.ok()) {
        *error = QStringLiteral("%1 [Error %2]").arg(a.errorText).arg(a.result);
        return false;
    }
    *state = a.lines.value(0).trimmed();
    return true;
}

void Session::setOption(const QString& key, const QString& value) {
    m_options.set(key, value);
    // The settings that come from this option follow it.
    m_settings.readServer(UserOptions(TBenutzerOptions{{key, value}}));
}
