/*
 * Maps the options-window settings between the local INI, the server's user options and the word
 * forms both use. readLocal fills every field from the "OPTIONS" section and the "Bestellung" and
 * "SpaltenAnzeige" sections, each with its own default. readServer then overwrites only the fields
 * whose key the server actually sent, so it has to run after readLocal for the server to win.
 * writeLocal and serverPairs go the other way. applyTo feeds the same pairs into a UserOptions
 * copy. The static helpers convert between indexes and INI words and derive font sizes, branch
 * codes and SysOption switches.
 */
#include "session/clientoptions.h"

#include "session/lokalini.h"
#include "session/useroptions.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// Section of almost every local key; only "Auftragdrucken" and the column mode live elsewhere.
const QString kOptions = u"OPTIONS"_s;

// The two words every on/off key is written with; "PING" is the one key written with "Off"
// instead.
QString onOff(bool on) {
    return on ? u"ON"_s : u"OFF"_s;
}

// Comparisons go through this, so case and surrounding spaces don't matter: " on " equals "ON".
QString upper(const QString& s) {
    return s.trimmed().toUpper();
}

// Empty or non-numeric text gives the fallback: toInt("abc", 1) is 1, and toInt(" 3 ", 0) is 3.
int toInt(const QString& text, int fallback) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// The INI's value, or fallback when the key is missing.
QString local(const LokalIni& ini, const QString& key, const QString& fallback = {}) {
    return ini.read(kOptions, key, fallback);
}

// The server's value with the master fallback; null when neither form is there.
QString server(const UserOptions& o, const QString& key) {
    // Callers test isNull on the result to skip keys the server didn't send, so the field keeps
    // its INI or default value.
    bool found = false;
    const QString v = o.value(key, true, &found);
    return found ? v : QString();
}

// A value that is there but not a number keeps the current target, because target is its own
// fallback: "x" leaves 2 as 2.
void readIndex(const UserOptions& o, const QString& key, int& target) {
    const QString v = server(o, key);
    if (!v.isNull())
        target = toInt(v, target);
}

// Off-by-default keys count as on only for "ON".
void readFlag(const UserOptions& o, const QString& key, bool& target) {
    // Any other value that is there, such as "1" or "TRUE", turns the flag off; only an absent key
    // leaves it unchanged.
    const QString v = server(o, key);
    if (!v.isNull())
        target = upper(v) == u"ON";
}

// An index stored as "ON" for its first item.
void readFirstItem(const UserOptions& o, const QString& key, int& target) {
    // "ON" maps to index 0 and any other value to 1; serverPairs reverses this with onOff(target
    // == 0).
    const QString v = server(o, key);
    if (!v.isNull())
        target = upper(v) == u"ON" ? 0 : 1;
}

// The stored text is trimmed; an absent key keeps the old text.
void readText(const UserOptions& o, const QString& key, QString& target) {
    const QString v = server(o, key);
    if (!v.isNull())
        target = v.trimmed();
}

} // namespace

// Position i here is position i in belege, both in readServer and in serverPairs, so the order
// must stay in step with the eight-entry default list.
const QStringList& ClientOptions::belegKeys() {
    static const QStringList keys{
        u"_M_BELEGE_BESTELLUNG_ZEIGEN"_s,   u"_M_BELEGE_BESTELLUNGPREISE_ZEIGEN"_s,
        u"_M_BELEGE_LIEFERSCHEIN_ZEIGEN"_s, u"_M_BELEGE_LIEFERSCHEINPREISE_ZEIGEN"_s,
        u"_M_BELEGE_RECHNUNG_ZEIGEN"_s,     u"_M_BELEGE_GUTSCHRIFT_ZEIGEN"_s,
        u"_M_BELEGE_CSV_SPEICHERN"_s,       u"_M_BELEGE_DOKUMENTE_ANFORDERN"_s};
    return keys;
}

const QStringList& ClientOptions::masterKeys() {
    // Built once: the order-file key, the eight document keys, then fourteen more, 23 in all, in
    // the same order serverPairs sends them with withMaster; "_M_PREISFAKTOR" can be left out
    // there.
    static const QStringList keys = [] {
        QStringList k{u"_M_BESTELLDATEI_SPEICHERN"_s};
        k << belegKeys();
        k << u"_M_SHOWPREIS"_s << u"_M_MIT_BRUTTO_RABATT"_s << u"_M_MIT_VK_PREIS"_s << u"_M_EMAILSENDEN"_s
          << u"_M_BESTELL_EMAILADRESSE"_s << u"_M_LOGIN_PASSWORT_SPEICHERN"_s << u"_M_VERWALTUNG_SICHTBAR"_s
          << u"_M_PREISDATEI_MODUS"_s << u"_M_SONSTIGES_KATALOG"_s << u"_M_SYSOPTION"_s << u"_M_YQURL"_s
          << u"_M_YQLOGIN"_s << u"_M_YQPASSWORT"_s << u"_M_PREISFAKTOR"_s;
        return k;
    }();
    return keys;
}

namespace {

// The index of an INI word in its list (0, 1, 2), or fallback.
int wordIndex(const QString& word, const QStringList& words, int fallback) {
    // The word is trimmed and upper-cased before the lookup, and its position is the index:
    // "OnMouseOver" gives 1, while an unknown or empty word gives the fallback.
    const qsizetype i = words.indexOf(upper(word));
    return i < 0 ? fallback : int(i);
}

// The list position is the stored index, so the order has to match the meaning of showPreis and
// showMessage.
const QStringList kPreisWords{u"OFF"_s, u"ONMOUSEOVER"_s, u"ON"_s};
const QStringList kMessageWords{u"OFF"_s, u"WICHTIG"_s, u"ON"_s};

} // namespace

QString ClientOptions::showPreisWord(int index) {
    // qBound clamps the index, so 5 writes "ON" and -1 writes "OFF" rather than going out of
    // range.
    return kPreisWords.at(qBound(0, index, 2));
}

int ClientOptions::showPreisIndex(const QString& word, int fallback) {
    return wordIndex(word, kPreisWords, fallback);
}

QString ClientOptions::showMessageWord(int level) {
    return kMessageWords.at(qBound(0, level, 2));
}

int ClientOptions::showMessageLevel(const QString& word, int fallback) {
    return wordIndex(word, kMessageWords, fallback);
}

// Sizes 6 to 11 give group 0 and 12 to 17 give group 1; everything else, both 4 and 20, gives
// group 2.
int ClientOptions::fontSizeIndex(int size) {
    if (size >= 6 && size <= 11)
        return 0;
    if (size >= 12 && size <= 17)
        return 1;
    return 2;
}

int ClientOptions::mediumFontSize(int storedSize) {
    return storedSize >= 12 && storedSize <= 17 ? storedSize : 12;
}

int ClientOptions::fontSizeOf(int index, int storedSize) {
    // Small is always 8 and large always 18; medium keeps the stored size only inside 12..17, so
    // fontSizeOf(1, 14) is 14 and fontSizeOf(1, 20) is 12.
    return index == 0 ? 8 : index == 2 ? 18 : mediumFontSize(storedSize);
}

QString ClientOptions::branchCode(const QString& entry) {
    // "F07 Nord" gives "F07"; "FA1", "G07" or anything shorter than three characters gives an
    // empty code.
    const QString code = entry.left(3);
    if (code.size() == 3 && code.startsWith(u'F') && code.at(1).isDigit() && code.at(2).isDigit())
        return code;
    return {};
}

ClientOptions::SysSwitches ClientOptions::sysSwitches(const QString& text) {
    SysSwitches s;
    // Without a leading "$" all three flags stay false.
    if (!text.startsWith(u'$'))
        return s;
    s.applies = true;
    // The markers may stand anywhere and are case-sensitive: "$*YQ*" sets applies and yq but not
    // browser.
    s.yq = text.contains(u"*YQ*");
    s.browser = text.contains(u"*B*");
    return s;
}

bool ClientOptions::validEmail(const QString& address) {
    // Only checks that both characters occur somewhere, in any order: "a.b@c" passes.
    return address.contains(u'@') && address.contains(u'.');
}

void ClientOptions::readLocal(const LokalIni& ini) {
    // A missing AUTOLOGIN or LOGIN_PASSWORT_SPEICHERN reads as "ON". Auto-login stays on unless
    // the value is exactly "OFF", but saving the password needs exactly "ON".
    autoLogin = upper(local(ini, u"AUTOLOGIN"_s, u"ON"_s)) != u"OFF";
    passwortSpeichern = upper(local(ini, u"LOGIN_PASSWORT_SPEICHERN"_s, u"ON"_s)) == u"ON";
    const QString pingValue = local(ini, u"PING"_s, u"Off"_s).trimmed();
    // An empty value and "OFF" both turn ping off; a missing key reads as "Off".
    ping = !pingValue.isEmpty() && upper(pingValue) != u"OFF";
    belegeAlleZeilen = toInt(local(ini, u"BELEGE_ALLEZEILEN"_s), 0);
    sortBelege = toInt(local(ini, u"SORTBELEGE"_s), 0);
    // The current value is the fallback, so an unknown word leaves the default level 2.
    showMessage = showMessageLevel(local(ini, u"SHOWMESSAGE"_s), showMessage);
    showPreis = showPreisIndex(local(ini, u"SHOWPREIS"_s), 2);
    artikelReferenz = upper(local(ini, u"ARTIKELREFERENZ"_s)) == u"ON";
    mitverkaufen = toInt(local(ini, u"MITVERKAUFEN"_s), 1);
    mitverkaufenImport = toInt(local(ini, u"MITVERKAUFEN_IMPORT"_s), 1);
    const int size = toInt(local(ini, u"GRID_SCHRIFT_SIZE"_s), 12);
    // A missing key gives 12, but any size below 8, for example 6, leaves gridFontSize as it was.
    if (size >= 8)
        gridFontSize = size;
    const QString branch = local(ini, u"ALTERNATIVFILIALE"_s).trimmed();
    // Only an entry that starts with "F" and has at least two characters is kept: "F07" stays,
    // while "7" or "F" clear the field.
    alternativFiliale = branch.size() >= 2 && branch.startsWith(u'F') ? branch : QString();
    bestelldatei = upper(local(ini, u"BESTELLDATEI"_s)) == u"ON";
    bruttoRabatt = upper(local(ini, u"MIT_BRUTTO_RABATT"_s)) == u"ON";
    vkPreis = upper(local(ini, u"MIT_VK_PREIS"_s)) == u"ON";
    // Only "KUNDENFILIALE" selects 1; every other word, including the "Zuletzt_eingegeben" that
    // writeLocal stores, gives 0.
    filialPrioritaet = upper(local(ini, u"FILIALPRIORITAET"_s)) == u"KUNDENFILIALE" ? 1 : 0;
    eanSucheAktiv = toInt(local(ini, u"EAN-Suche-aktiv"_s), 0) == 1;
    auftragDrucken = toInt(ini.read(u"Bestellung"_s, u"Auftragdrucken"_s), 1);
    spaltenModus = toInt(ini.read(u"SpaltenAnzeige"_s, u"MODE"_s), 0) == 1 ? 1 : 0;
    autoBreite = upper(ini.read(u"SpaltenAnzeige"_s, u"AutoBreite"_s, u"ON"_s)) != u"OFF";
}

// Runs after readLocal. Each key is applied only if the server sent it, so a server without, for
// example, "SHOWPREIS" keeps the INI value.
void ClientOptions::readServer(const UserOptions& o) {
    const QString message = server(o, u"SHOWMESSAGE"_s);
    if (!message.isNull())
        showMessage = showMessageLevel(message, showMessage);
    const QString preis = server(o, u"SHOWPREIS"_s);
    if (!preis.isNull())
        showPreis = showPreisIndex(preis, showPreis);
    // Anything but a number is "on request".
    const QString modus = server(o, u"_M_PREISDATEI_MODUS"_s);
    if (!modus.isNull())
        preisdateiModus = toInt(modus, 1);
    const QString password = server(o, u"LOGIN_PASSWORT_SPEICHERN"_s);
    // The server turns saving the password off only with "OFF", while the local read needs "ON" to
    // turn it on.
    if (!password.isNull())
        passwortSpeichern = upper(password) != u"OFF";
    const QString address0 = server(o, u"SET_LIEFERADRESSE_0"_s);
    if (!address0.isNull())
        lieferadresse0 = upper(address0) == u"ON" ? 1 : 0;
    readIndex(o, u"_M_EMAILSENDEN"_s, emailSenden);
    readText(o, u"_M_BESTELL_EMAILADRESSE"_s, bestellEmail);
    readText(o, u"_M_DEBITOR_BESTELL_EMAIL"_s, debitorBestellEmail);
    readFlag(o, u"BESTELLDATEI_SPEICHERN"_s, bestelldatei);
    readFlag(o, u"MIT_BRUTTO_RABATT"_s, bruttoRabatt);
    readFlag(o, u"MIT_VK_PREIS"_s, vkPreis);
    readFirstItem(o, u"BESTELLREFERENZ_MANUELL"_s, bestellreferenz);
    readIndex(o, u"NOTIZ_EINGABE_ART"_s, notizEingabe);
    readIndex(o, u"ALTERNATIVARTIKEL_MIT_BESTAND"_s, alternativMitBestand);
    readIndex(o, u"ALTERNATIV_VORSCHLAG"_s, alternativVorschlag);
    readIndex(o, u"DEBITOR_LAGER_MODUS"_s, debitorLagerModus);
    readFirstItem(o, u"EAN_AUTOMATIK"_s, eanAutomatik);
    readFlag(o, u"MENGE_AUTOMATIK"_s, mengeAutomatik);
    readFlag(o, u"TAUSCHWERT_ZEIGEN_BEI_EINGABE"_s, tauschwertEingabe);
    readFlag(o, u"TAUSCHWERT_ZEIGEN_BEI_IMPORT"_s, tauschwertImport);
    readFirstItem(o, u"IMPORT_LAGERAUFTRAG_EXPRESS"_s, lagerExpress);
    const QString priority = server(o, u"FILIALPRIORITAET"_s);
    if (!priority.isNull())
        filialPrioritaet = upper(priority) == u"KUNDENFILIALE" ? 1 : 0;
    // Index i of belegKeys sets belege[i], which needs belege to still hold its eight entries.
    for (qsizetype i = 0; i < belegKeys().size(); ++i) {
        const QString v = server(o, belegKeys().at(i));
        if (!v.isNull())
            belege[i] = upper(v) == u"ON";
    }
    const QString zeiten = server(o, u"BESTELLZEITEN_VERWENDEN"_s);
    if (!zeiten.isNull())
        bestellzeitenVerwenden = upper(zeiten) == u"ON" && o.contains(u"BESTELLZEIT_1"_s);
    readIndex(o, u"_M_SONSTIGES_KATALOG"_s, sonstigesKatalog);
    readText(o, u"_M_SYSOPTION"_s, sysOption);
    readText(o, u"_M_YQURL"_s, yqUrl);
    readText(o, u"_M_YQLOGIN"_s, yqLogin);
    readText(o, u"_M_YQPASSWORT"_s, yqPasswort);
    // These two are read only when the options contain that exact key, without going through
    // server(), and the visibility text is taken untrimmed.
    if (o.contains(u"_M_VERWALTUNG_SICHTBAR"_s))
        verwaltungSichtbar = o.value(u"_M_VERWALTUNG_SICHTBAR"_s);
    if (o.contains(u"_M_PREISFAKTOR"_s))
        preisfaktor = o.value(u"_M_PREISFAKTOR"_s).trimmed();
    const QString beleg = server(o, u"_M_BELEG_SICHTBAR"_s);
    if (!beleg.isNull())
        belegSichtbar = upper(beleg) != u"OFF";
    if (o.contains(u"SHOW_FILIAL_OPTIONS"_s))
        showFilialOptions = upper(o.value(u"SHOW_FILIAL_OPTIONS"_s)) == u"ON";
}

// The branch option is written only when branchOptions is set; autoBreite, and the fields
// readLocal doesn't read, are not written.
void ClientOptions::writeLocal(const LokalIni& ini, bool branchOptions) const {
    ini.write(kOptions, u"BESTELLDATEI"_s, onOff(bestelldatei));
    ini.write(kOptions, u"MIT_BRUTTO_RABATT"_s, onOff(bruttoRabatt));
    ini.write(kOptions, u"MIT_VK_PREIS"_s, onOff(vkPreis));
    ini.write(kOptions, u"LOGIN_PASSWORT_SPEICHERN"_s, onOff(passwortSpeichern));
    ini.write(kOptions, u"SHOWPREIS"_s, showPreisWord(showPreis));
    // readLocal upper-cases this value before comparing, so "Off" reads back as off.
    ini.write(kOptions, u"PING"_s, ping ? u"ON"_s : u"Off"_s);
    if (branchOptions)
        ini.write(kOptions, u"ALTERNATIVFILIALE"_s, alternativFiliale);
    ini.write(kOptions, u"AUTOLOGIN"_s, onOff(autoLogin));
    ini.write(kOptions, u"SHOWMESSAGE"_s, showMessageWord(showMessage));
    ini.write(kOptions, u"FILIALPRIORITAET"_s,
              filialPrioritaet == 1 ? u"KUNDENFILIALE"_s : u"Zuletzt_eingegeben"_s);
    ini.write(kOptions, u"ARTIKELREFERENZ"_s, onOff(artikelReferenz));
    ini.write(kOptions, u"GRID_SCHRIFT_SIZE"_s, QString::number(gridFontSize));
    ini.write(kOptions, u"MITVERKAUFEN"_s, QString::number(mitverkaufen));
    ini.write(kOptions, u"MITVERKAUFEN_IMPORT"_s, QString::number(mitverkaufenImport));
    ini.write(kOptions, u"EAN-Suche-aktiv"_s, eanSucheAktiv ? u"1"_s : u"0"_s);
    ini.write(kOptions, u"BELEGE_ALLEZEILEN"_s, QString::number(belegeAlleZeilen));
    ini.write(kOptions, u"SORTBELEGE"_s, QString::number(sortBelege));
    ini.write(u"Bestellung"_s, u"Auftragdrucken"_s, QString::number(auftragDrucken));
    ini.write(u"SpaltenAnzeige"_s, u"MODE"_s, QString::number(spaltenModus));
}

// Returns a flat list key, value, key, value, ... The master part follows masterKeys order, and
// FILIALPRIORITAET always comes last.
QStringList ClientOptions::serverPairs(bool withMaster, const QString& belegEmail,
                                       const QString& extra) const {
    QStringList p;
    const auto add = [&p](const QString& key, const QString& value) { p << key << value; };
    if (withMaster) {
        add(u"_M_BESTELLDATEI_SPEICHERN"_s, onOff(bestelldatei));
        for (qsizetype i = 0; i < belegKeys().size(); ++i)
            add(belegKeys().at(i), onOff(belege.value(i)));
        add(u"_M_SHOWPREIS"_s, showPreisWord(showPreis));
        add(u"_M_MIT_BRUTTO_RABATT"_s, onOff(bruttoRabatt));
        add(u"_M_MIT_VK_PREIS"_s, onOff(vkPreis));
        add(u"_M_EMAILSENDEN"_s, QString::number(emailSenden));
        add(u"_M_BESTELL_EMAILADRESSE"_s, bestellEmail);
        add(u"_M_LOGIN_PASSWORT_SPEICHERN"_s, onOff(passwortSpeichern));
        add(u"_M_VERWALTUNG_SICHTBAR"_s, verwaltungSichtbar);
        add(u"_M_PREISDATEI_MODUS"_s, QString::number(preisdateiModus));
        add(u"_M_SONSTIGES_KATALOG"_s, QString::number(sonstigesKatalog));
        add(u"_M_SYSOPTION"_s, sysOption.trimmed());
        add(u"_M_YQURL"_s, yqUrl.trimmed());
        add(u"_M_YQLOGIN"_s, yqLogin.trimmed());
        add(u"_M_YQPASSWORT"_s, yqPasswort.trimmed());
        // The factor goes out with five decimals, and only from 1 on.
        bool ok = false;
        // The factor is parsed and written with the German locale (decimal comma), so "1,25" goes
        // out as "1,25000"; "0,9" or text that can't be parsed sends no factor at all.
        const double factor = QLocale(QLocale::German).toDouble(preisfaktor, &ok);
        if (ok && factor >= 1)
            add(u"_M_PREISFAKTOR"_s, QLocale(QLocale::German).toString(factor, 'f', 5));
    }
    add(u"NOTIZ_EINGABE_ART"_s, QString::number(notizEingabe));
    add(u"BELEG_EMAILADRESSE"_s, belegEmail);
    add(u"ALTERNATIVARTIKEL_MIT_BESTAND"_s, QString::number(alternativMitBestand));
    add(u"ALTERNATIV_VORSCHLAG"_s, QString::number(alternativVorschlag));
    add(u"BESTELLZEITEN_VERWENDEN"_s, onOff(bestellzeitenVerwenden));
    add(u"DEBITOR_LAGER_MODUS"_s, QString::number(debitorLagerModus));
    // The index fields whose item 0 means "on" go out as "ON" when they are 0, the reverse of
    // readFirstItem.
    add(u"EAN_AUTOMATIK"_s, onOff(eanAutomatik == 0));
    add(u"MENGE_AUTOMATIK"_s, onOff(mengeAutomatik));
    add(u"TAUSCHWERT_ZEIGEN_BEI_EINGABE"_s, onOff(tauschwertEingabe));
    add(u"TAUSCHWERT_ZEIGEN_BEI_IMPORT"_s, onOff(tauschwertImport));
    add(u"IMPORT_LAGERAUFTRAG_EXPRESS"_s, onOff(lagerExpress == 0));
    add(u"SET_LIEFERADRESSE_0"_s, onOff(lieferadresse0 == 1));
    add(u"BESTELLREFERENZ_MANUELL"_s, onOff(bestellreferenz == 0));
    const QStringList more = extra.split(u'\t');
    // For "A\t1\tB\t\t" the split gives A, 1, B, "", "": pair (A, 1) is added, (B, "") is skipped,
    // and an odd trailing element is ignored.
    for (qsizetype k = 0; k + 1 < more.size(); k += 2) {
        if (!more.at(k).isEmpty() && !more.at(k + 1).isEmpty())
            add(more.at(k), more.at(k + 1));
    }
    add(u"FILIALPRIORITAET"_s, filialPrioritaet == 1 ? u"KUNDENFILIALE"_s : u"Zuletzt_eingegeben"_s);
    return p;
}

void ClientOptions::applyTo(UserOptions& options, bool withMaster, const QString& belegEmail) const {
    // No extra pairs here. Pairs are set in list order, so a key that appears twice ends with its
    // later value.
    const QStringList p = serverPairs(withMaster, belegEmail);
    for (qsizetype k = 0; k + 1 < p.size(); k += 2)
        options.set(p.at(k), p.at(k + 1));
}
