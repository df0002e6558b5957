/*
 * Edits the client options as a working copy held against a snapshot of the session's settings.
 * begin() takes the snapshot and must run before any edits, because cancel() returns to it and
 * accept() compares against it. Most setters change only the copy; setShowPreis and cancel push
 * the copy to the session at once. accept() writes the local INI and the server option pairs, then
 * makes the copy the new snapshot. checkMaster grants the entitlement and keeps the credentials
 * for master saves, restrict() makes the next accept end it, and pairs from a failed server write
 * are sent again at the front of the next accept.
 */
#include "settings/optionseditor.h"

#include "link/requests/articlerequests.h"
#include "model/uitexts.h"
#include "platform/dialogs.h"
#include "platform/logger.h"
#include "session/loginrules.h"
#include "session/lokalini.h"
#include "session/session.h"

using namespace Qt::StringLiterals;

OptionsEditor::OptionsEditor(Seams seams, Session& session, const LokalIni& ini, QObject* parent)
    : QObject(parent)
    , m_s(seams)
    , m_session(session)
    , m_ini(ini) {}

void OptionsEditor::begin() {
    // The administration mode of the login entitles as a master check does.
    if (m_session.adminMode() && !m_entitlementEnded)
        m_masterEntitled = true;
    // Snapshot and working copy start equal, so a cancel right away changes nothing and accept()
    // logs a change only when one of its four compared fields differs.
    m_snapshot = m_session.settings();
    m_options = m_snapshot;
}

// Pushes the whole working copy into the session, not only the field that changed, and then tells
// listeners through liveChanged.
void OptionsEditor::takeLive() {
    m_session.setSettings(m_options);
    Q_EMIT liveChanged();
}

// Auto login needs a stored password: switching it on also sets passwortSpeichern, and
// setPasswortSpeichern(false) switches auto login off. Through these two setters the pair never
// ends with auto login on and the password not stored.
void OptionsEditor::setAutoLogin(bool on) {
    m_options.autoLogin = on;
    if (on)
        m_options.passwortSpeichern = true;
}

void OptionsEditor::setPasswortSpeichern(bool on) {
    m_options.passwortSpeichern = on;
    if (!on)
        m_options.autoLogin = false;
}

// The only setter that takes effect live; the same index again returns early, so no liveChanged is
// emitted.
void OptionsEditor::setShowPreis(int index) {
    if (m_options.showPreis == index)
        return;
    m_options.showPreis = index;
    takeLive();
}

// The address is always kept. It is checked only while emailSenden is nonzero. When
// ClientOptions::validEmail rejects it, the user is warned, sending is switched to 0 and false is
// returned.
bool OptionsEditor::confirmEmail(const QString& address) {
    m_options.bestellEmail = address;
    if (m_options.emailSenden == 0 || ClientOptions::validEmail(address))
        return true;
    m_s.dialogs.message(u"Optionen"_s, u"Ungültige Email-Adresse."_s, Dialogs::Buttons::Ok,
                        Dialogs::Icon::Warning);
    m_options.emailSenden = 0;
    return false;
}

void OptionsEditor::cancel() {
    m_options = m_snapshot;
    takeLive();
}

void OptionsEditor::accept(const QString& extra) {
    const ClientOptions& o = m_options;
    const bool dirty = o.alternativFiliale != m_snapshot.alternativFiliale || o.ping != m_snapshot.ping ||
                       o.showPreis != m_snapshot.showPreis || o.showMessage != m_snapshot.showMessage;
    if (dirty)
        m_s.log.Log(1, u"Optionen geändert"_s, 1);
    m_ini.write(u"SpaltenAnzeige"_s, u"AutoBreite"_s, o.autoBreite ? u"ON"_s : u"OFF"_s);
    m_s.log.Log(1, u"LokalIni schreiben AutoBreite=%1"_s.arg(o.autoBreite ? u"ON"_s : u"OFF"_s), 1);

    // write_ini: the master options go with a master save, or when the user is entitled.
    const bool withMaster = m_masterSave || m_masterEntitled;
    // The receipt address goes to the server pairs only when the session option reads "ON",
    // ignoring case and surrounding spaces; otherwise an empty string is passed.
    const bool mayKeepMail =
        m_session.options().value(u"BELEG_EMAIL_SPEICHERN"_s).trimmed().compare(u"ON", Qt::CaseInsensitive) ==
        0;
    const QString belegEmail = mayKeepMail ? m_session.options().value(u"BELEG_EMAILADRESSE"_s) : QString();
    m_s.log.Log(1, u"INI schreiben in write_ini"_s, 1);
    // Filial options go into the local INI when they are shown or when the login runs in
    // administration mode.
    o.writeLocal(m_ini, o.showFilialOptions || m_session.adminMode());
    // Pairs from a failed earlier write go first. The list is cleared before the write, so a new
    // failure keeps the combined list.
    QStringList pairs = m_pending + o.serverPairs(withMaster, belegEmail, extra);
    m_pending.clear();
    m_session.setSettings(o);
    // Pairs alternate key and value, so fewer than two entries carry nothing to send.
    if (pairs.size() > 1) {
        QString error;
        if (!m_session.writeOptions(pairs, m_masterSave ? m_masterUser : QString(),
                                    m_masterSave ? m_masterPassword : QString(), &error)) {
            m_s.log.Log(0, u"write_ini "_s + error, 1);
            m_pending = pairs;
            // Kept for a later try; a user who pressed Ok is told that
            // nothing reached the server yet.
            m_s.dialogs.message(
                u"Optionen"_s, u"Die Optionen konnten nicht auf dem Server gespeichert werden:\r\n"_s + error,
                Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        }
    }
    // A restricted save resets the server mark and clears every master flag. m_entitlementEnded
    // keeps begin() from granting the entitlement again through administration mode.
    if (m_restricted) {
        // The entitlement ends with this save: the user's own mark goes to "0".
        QString error;
        if (!m_session.writeOptions({LoginRules::adminModeKey(), u"0"_s}, QString(), QString(), &error))
            m_s.log.Log(0, u"write_ini "_s + error, 1);
        m_masterEntitled = false;
        m_entitlementEnded = true;
        m_masterSave = false;
        m_restricted = false;
    }
    // The window's password field is cleared; the checked credentials stay
    // for the later saves of this run, as long as the master save lasts.
    if (!m_masterSave)
        m_masterPassword.clear();
    // The saved copy becomes the snapshot even when the server write failed; the unsent pairs wait
    // in m_pending.
    m_snapshot = o;
    Q_EMIT saved();
}

// Needs both a successful call and a state of exactly "1"; any other state is shown in the
// warning. On success it grants the entitlement and turns on the master save, and the credentials
// stay for the following saves.
bool OptionsEditor::checkMaster(const QString& user, const QString& password) {
    QString state, error;
    if (!m_session.checkMaster(user, password, &state, &error)) {
        m_s.dialogs.message(u"Optionen"_s, error, Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        return false;
    }
    if (state != u"1") {
        m_s.dialogs.message(u"Optionen"_s, u"Berechtigung nicht erfolgreich (Master="_s + state + u")"_s,
                            Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        return false;
    }
    m_s.dialogs.message(u"Optionen"_s,
                        u"Prüfung erfolgreich.\r\nSie können jetzt die eingeschränkten Optionen ändern.\r\n"
                        u"Beenden Sie abschließend das Programm und melden sie sich neu an."_s,
                        Dialogs::Buttons::Ok, Dialogs::Icon::Information);
    m_masterEntitled = true;
    m_masterSave = true;
    m_masterUser = user;
    m_masterPassword = password;
    return true;
}

void OptionsEditor::restrict() {
    m_restricted = true;
}

// A short article search is used only to learn whether the link answers. The hits are discarded,
// and error is written only on failure.
bool OptionsEditor::keepAlive(QString* error) {
    TArtikelShortInfoArray hits;
    const LinkAnswer a = MySucheArtikelKurz(m_session.link(), u"OC 47"_s, hits);
    if (a.ok())
        return true;
    *error = a.errorText;
    return false;
}
