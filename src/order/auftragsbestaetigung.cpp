/*
 * Builds the confirmation shown, mailed and printed after an order is booked. initgrid copies the
 * booked order's data, turns each grid row marked "JA" into a confirmation row, sorts it into the
 * main list or a titled section, sums net and gross amounts in cents, then fills DruckGrid and the
 * memo text. It then mails the customer's own-warehouse lines to the address in
 * debitorBestellEmail and, by the e-mail and file options, mails, saves or only prepares the full
 * text through SendGridEmail. The visible columns in zeigeSpalten, set on each initgrid, decide
 * the columns of the mail texts, the saved file and the print job.
 */
#include "order/auftragsbestaetigung.h"

#include "link/requests/mailrequests.h"
#include "link/textcodec.h"
#include "model/uitexts.h"
#include "order/keepalive.h"
#include "order/ownwarehouse.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/logger.h"
#include "services/clientservices.h"
#include "services/stockservice.h"
#include "services/vkklcolumns.h"
#include "session/session.h"

#include <QDir>
#include <QSaveFile>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Title of every dialog this form shows.
const QString kTitle = u"Bestellung eingegangen"_s;
const QString kRuecklieferung = u"Rücklieferungsauftrag"_s;
const QString kFont = u"Times New Roman"_s;

// The width templates of an order; a return shows its document number and
// where the goods go back to instead of the delivery kind and branch.
QStringList templates(bool ruecklieferung) {
    // Column texts in column order, joined into GridHeader and passed to the grid as width
    // templates; only the delivery-kind and branch columns differ for a return.
    return {u"Pos"_s,
            u"Menge"_s,
            u"Einh."_s,
            u"Artikelnummer_________"_s,
            u"Text__________________"_s,
            u"LAdr"_s,
            ruecklieferung ? u"BelegNummer"_s : u"LiefArt"_s,
            ruecklieferung ? u"Rücklieferung an"_s : u"Entnahmefiliale_"_s,
            u"BruttoPreis"_s,
            u"Rabatt"_s,
            u"NettoBetr."_s,
            u"BruttoBetr."_s,
            u"VK-Preis"_s,
            u"Bestell-Info_______"_s,
            QString()};
}

// The shown header: the UI text's cells, trimmed and unquoted.
QStringList shownHeader(bool ruecklieferung) {
    // The UI text is cut at ';', then padded with empty cells or cut down to ColumnCount, so a
    // text with too few cells still fills every column. Quotes are removed only when a cell of at
    // least two characters both starts and ends with one, so a lone '"' stays.
    QStringList out;
    for (QString cell : Txt::get(Txt::BestellungHeader).split(u';')) {
        cell = cell.trimmed();
        if (cell.size() >= 2 && cell.startsWith(u'"') && cell.endsWith(u'"'))
            cell = cell.mid(1, cell.size() - 2);
        out << cell;
    }
    while (out.size() < Auftragsbestaetigung::ColumnCount)
        out << QString();
    out = out.mid(0, Auftragsbestaetigung::ColumnCount);
    // Set after the UI text is read, so for a return these two headers never come from the
    // language file.
    if (ruecklieferung) {
        out[Auftragsbestaetigung::cLiefArt] = u"BelegNummer"_s;
        out[Auftragsbestaetigung::cFiliale] = u"Rücklieferung an"_s;
    }
    return out;
}

// An empty amount stays empty, so a missing value shows no lone sign; e.g. " 12,50 " gives "12,50€
// " with a trailing space.
QString withEuro(const QString& amount) {
    const QString t = amount.trimmed();
    return t.isEmpty() ? t : t + u"€ "_s;
}

// Used on every line and the subject of each outgoing mail, so a mail never carries the € sign.
QString euroToText(QString text) {
    return text.replace(u'€', u"EUR"_s);
}

} // namespace

Auftragsbestaetigung::Auftragsbestaetigung(Context context, QObject* parent)
    : QObject(parent)
    , m_c(context) {
    // Gives the grid its headers before the first initgrid; initgrid repeats this once Auftragstyp
    // is known.
    setupColumns();
}

Auftragsbestaetigung::~Auftragsbestaetigung() = default;

int Auftragsbestaetigung::messageLevel() const {
    return m_c.session.messageLevel();
}

bool Auftragsbestaetigung::messages() const {
    return messageLevel() > 0;
}

int Auftragsbestaetigung::printOption() const {
    return m_c.session.settings().auftragDrucken;
}

QString Auftragsbestaetigung::firmenname() const {
    // Without the tenant library the shop's own name stands in.
    const QString name = m_c.session.tenantTexts().firmenname.trimmed();
    return name.isEmpty() ? m_c.session.onlineName() : name;
}

QString Auftragsbestaetigung::benutzerName() const {
    const TBenutzer2& u = m_c.session.user();
    // Trimmed again so that a missing first or last name leaves no stray space.
    return QString(u.BENU_VORNAME.trimmed() + u' ' + u.BENU_NAME.trimmed()).trimmed();
}

QString Auftragsbestaetigung::kundennummer() const {
    const QString nummer = m_c.session.customerData().customer.NUMMER.trimmed();
    // An empty customer number falls back to the user's DEB_NR.
    return nummer.isEmpty() ? m_c.session.user().DEB_NR.trimmed() : nummer;
}

// Only columns from cPos through cBestellInfo can be shown. showPreis below 2 hides every column
// from cBruttoPreis through cVkPreis; e.g. showPreis 2, bruttoRabatt false, vkPreis true, not a
// return: all of that range except cBruttoPreis and cRabatt.
QSet<int> Auftragsbestaetigung::shownColumns(int showPreis, bool bruttoRabatt, bool vkPreis,
                                             bool ruecklieferung) {
    QSet<int> shown;
    for (int c = cPos; c <= cBestellInfo; ++c)
        shown.insert(c);
    if (showPreis < 2) {
        for (int c = cBruttoPreis; c <= cVkPreis; ++c)
            shown.remove(c);
    }
    if (!bruttoRabatt) {
        shown.remove(cBruttoPreis);
        shown.remove(cRabatt);
    }
    if (!vkPreis || ruecklieferung)
        shown.remove(cVkPreis);
    return shown;
}

void Auftragsbestaetigung::setupColumns() {
    // Auftragstyp 1 marks a return order, as initgrid sets it.
    const bool rueck = Auftragstyp == 1;
    const QStringList t = templates(rueck);
    GridHeader = t.join(u';');
    const QStringList shown = shownHeader(rueck);
    Headertext = shown.join(u';');
    DruckGrid.setHeaders(shown);
    DruckGrid.setColumnCount(ColumnCount);
    DruckGrid.setWidthTemplates(t);
}

// The order of the checks decides the section: own warehouse first, then a partly backordered
// line, then kind BE, then an outside-warehouse line. E.g. a BE line with Menge 5 and ZuLiefern 3
// stays in Main; with both 5 and tenant 1 it goes to Backorder when outside is true and to
// Procurement otherwise.
Auftragsbestaetigung::Section Auftragsbestaetigung::sectionOf(const StringGrid& grid, int row, int tenant,
                                                              bool outsideWarehouse) {
    using namespace VkklColumns;
    // Lines of the customer's own warehouse are never booked: whatever
    // their kind, they are listed (and mailed) apart.
    if (isOwnWarehouseRow(grid, row) || grid.value(ExtLager, row).trimmed().startsWith(u"[4]"))
        return Section::OwnWarehouse;
    // Part of the quantity is backordered: the line stays in the main list.
    if (grid.value(Menge, row).trimmed() != grid.value(ZuLiefern, row).trimmed())
        return Section::Main;
    if (grid.value(Art, row).trimmed() == u"BE") {
        if (tenant == 1)
            return outsideWarehouse ? Section::Backorder : Section::Procurement;
        return Section::Backorder;
    }
    // An ordinary line from stock is the order itself; only what comes from
    // an outside warehouse is listed as express.
    if (!grid.value(ExtLager, row).trimmed().isEmpty())
        return Section::Express;
    return Section::Main;
}

QStringList Auftragsbestaetigung::confirmationRow(const StringGrid& grid, int row) const {
    using namespace VkklColumns;
    // The VkklId column links the grid row to its booked line in VKKL_vorbuchen; an empty key
    // matches none, which leaves line null.
    const QString key = grid.value(VkklId, row).trimmed();
    const TVerkaufskladde* line = nullptr;
    for (const TVerkaufskladde& l : VKKL_vorbuchen) {
        if (!key.isEmpty() && l.VKKL_ID.trimmed() == key) {
            line = &l;
            break;
        }
    }
    QStringList r(ColumnCount);
    QString pos = grid.value(Pos, row).trimmed();
    // Leading zeros go: "007" becomes "7", and "000" becomes empty.
    while (pos.startsWith(u'0'))
        pos.remove(0, 1);
    r[cPos] = pos;
    r[cMenge] = grid.value(Menge, row).trimmed();
    r[cEinheit] = grid.value(Einheit, row).trimmed();
    r[cArtikel] = grid.value(Artikelnummer, row).trimmed();
    r[cText] = grid.value(Bezeichnung, row).trimmed();
    r[cLAdr] = grid.value(Lieferadresse, row).trimmed();
    // A return shows the delivery kind plus " L" when its booked line has a delivery-note number,
    // else " R", also when no booked line was found. An order shows at most the first five
    // characters and a dot: "Abholung" becomes "Abhol.".
    if (Auftragstyp == 1) {
        const bool lieferschein = line && !line->LIEFERSCHEINNR.trimmed().isEmpty();
        r[cLiefArt] = grid.value(Lieferungsart, row).trimmed() + (lieferschein ? u" L"_s : u" R"_s);
    } else {
        r[cLiefArt] = grid.value(Lieferungsart, row).trimmed().left(5) + u'.';
    }
    const QString filiale = grid.value(Filiale, row).trimmed();
    QString name = filiale;
    // The code is replaced by the name of the first branch with that code and a non-empty
    // BEZEICHNUNG; otherwise the code itself stays.
    for (const TFilialeKurz2& f : m_c.session.customerData().branches) {
        if (f.CODE.trimmed() == filiale && !f.BEZEICHNUNG.trimmed().isEmpty()) {
            name = f.BEZEICHNUNG.trimmed();
            break;
        }
    }
    // For every tenant except 1, an outside-warehouse line that is not of kind BE shows its Logo
    // value instead of a branch.
    if (m_c.session.tenant() != 1 && !grid.value(ExtLager, row).trimmed().isEmpty() &&
        grid.value(Art, row).trimmed() != u"BE")
        name = grid.value(Logo, row).trimmed();
    r[cFiliale] = name;
    r[cBruttoPreis] = withEuro(grid.value(Bruttopreis, row));
    // The grid keeps no discount; the line read before booking has it.
    QString rabatt = grid.value(Rabatt, row).trimmed();
    if (rabatt.isEmpty() && line && !line->RABATT_P.trimmed().isEmpty())
        rabatt = line->RABATT_P.trimmed() + u" %"_s;
    r[cRabatt] = rabatt;
    r[cNettoBetrag] = withEuro(grid.value(Nettobetrag, row));
    r[cBruttoBetrag] = withEuro(grid.value(Bruttobetrag, row));
    r[cVkPreis] = withEuro(grid.value(EmpfVkPreis, row));
    r[cBestellInfo] = grid.value(BestellInfo, row).trimmed();
    r[cKey] = key;
    return r;
}

// Empty text (also "€" alone) is 0 cents and valid. With a comma, dots are thousands separators:
// "1.234,56" becomes "1234.56", 123456 cents. Without a comma a dot is the decimal point: "12.5"
// gives 1250. llround rounds half a cent away from zero. On false, cents is left unchanged.
bool Auftragsbestaetigung::toCents(const QString& text, qint64& cents) {
    QString t = text.trimmed();
    t.remove(u'€');
    t = t.trimmed();
    if (t.isEmpty()) {
        cents = 0;
        return true;
    }
    // "1.234,56" as well as "1234,56".
    if (t.contains(u','))
        t.remove(u'.').replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    cents = std::llround(v * 100.0);
    return true;
}

bool Auftragsbestaetigung::initgrid(const StringGrid& grid, const BookedOrder& order) {
    using namespace VkklColumns;
    Session& s = m_c.session;
    // Must come before the rows are built, because confirmationRow looks up each line's booked
    // data in VKKL_vorbuchen.
    VKKL_vorbuchen = order.VKKL_vorbuchen;
    kaldo_serverzeit = order.kaldo_serverzeit;
    referenz = order.referenz;
    Alive_counter = 0;
    const int tenant = s.tenant();
    // A return uses the same title for all three sections.
    if (order.ruecklieferung) {
        Auftragsart = kRuecklieferung;
        Auftragstyp = 1;
        const QString title = u"Folgende Positionen wurden zur Rücklieferung in Auftrag genommen:"_s;
        InRueckstandGenommen = title;
        InBesorgungGenommen = title;
        ExpressauftragGenommen = title;
    } else {
        Auftragsart = Txt::get(Txt::Bestellauftrag);
        Auftragstyp = 0;
        ExpressauftragGenommen = Txt::get(Txt::Expressgenommen);
        InRueckstandGenommen =
            tenant == 4 ? Txt::get(Txt::Rueckstandgenommen)
                        : u"Folgende Positionen wurden als Auftrag für das Aussenlager angenommen:"_s;
        InBesorgungGenommen = u"Folgende Positionen wurden als Besorgungsauftrag angenommen:"_s;
    }
    AnDebitorperEmail =
        u"Bestellzeilen per Email übermittelt an "_s + s.customerData().customer.NAME.trimmed();
    const ClientOptions& o = s.settings();
    // Amounts are summed only when prices are shown at all, matching shownColumns; otherwise both
    // totals stay 0.
    const bool prices = o.showPreis >= 2;
    zeigeSpalten = shownColumns(o.showPreis, o.bruttoRabatt, o.vkPreis, Auftragstyp == 1);
    // Repeated here because the headers depend on Auftragstyp, set just above.
    setupColumns();

    QList<QStringList> main, own, backorder, procurement, express;
    qint64 netto = 0, brutto = 0;
    bool amountError = false;
    StockService* stock = m_c.services.stock;
    // Row 0 is skipped; only rows whose Bestellen cell reads "JA" in any letter case are taken.
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (grid.value(Bestellen, row).trimmed().toUpper() != u"JA")
            continue;
        const QStringList r = confirmationRow(grid, row);
        // IstAussenlager is asked only for tenant 1 and only when a stock service exists;
        // otherwise outside is false.
        const bool outside = tenant == 1 && stock && stock->IstAussenlager(grid, row);
        switch (sectionOf(grid, row, tenant, outside)) {
        case Section::Main:
            main << r;
            break;
        case Section::OwnWarehouse:
            own << r;
            break;
        case Section::Backorder:
            backorder << r;
            break;
        case Section::Procurement:
            procurement << r;
            break;
        case Section::Express:
            express << r;
            break;
        }
        if (!prices)
            continue;
        qint64 n = 0, b = 0;
        // Summed in whole cents so that many lines add up without floating-point drift. A row with
        // one bad amount still adds the other, is logged and raises a single warning after the
        // loop.
        const bool nOk = toCents(grid.value(Nettobetrag, row), n);
        const bool bOk = toCents(grid.value(Bruttobetrag, row), b);
        if (nOk)
            netto += n;
        if (bOk)
            brutto += b;
        if (!nOk || !bOk) {
            m_c.log.Log(1,
                        u"DruckForm.initgrid Fehler bei Betrag Zeile=%1 Netto=%2 Brutto=%3"_s.arg(row).arg(
                            grid.value(Nettobetrag, row), grid.value(Bruttobetrag, row)),
                        1);
            amountError = true;
        }
    }
    summeNetto = double(netto) / 100.0;
    summeBrutto = double(brutto) / 100.0;
    if (amountError && messages())
        m_c.dialogs.message(kTitle, u"Fehler bei Betrag"_s, Dialogs::Buttons::Ok, Dialogs::Icon::Warning);

    const int booked = int(main.size() + own.size() + backorder.size() + procurement.size() + express.size());
    // Nothing booked: grid and memo are emptied and false is returned, with no mail or file.
    if (booked == 0) {
        DruckGrid.setDataRows({});
        Memo1.clear();
        if (messages())
            m_c.dialogs.message(kTitle, u"Keine Zeilen zur Buchung vorhanden."_s);
        Q_EMIT changed();
        return false;
    }

    // Main rows come first; each non-empty section then adds a blank row, a one-cell title row and
    // its rows. E.g. two own-warehouse rows and nothing else give the main rows, a blank row, the
    // title and those two rows. printJob spans the title rows by this shape.
    QList<QStringList> rows = main;
    const auto section = [&rows](const QString& title, const QList<QStringList>& list) {
        if (list.isEmpty())
            return;
        rows << QStringList();
        rows << QStringList{title};
        rows << list;
    };
    section(AnDebitorperEmail, own);
    section(InRueckstandGenommen, backorder);
    section(InBesorgungGenommen, procurement);
    section(ExpressauftragGenommen, express);
    DruckGrid.setDataRows(rows);

    // Needs the totals computed above.
    buildMemo();
    // This mail goes out whatever the e-mail options say.
    if (!own.isEmpty())
        mailOwnWarehouse(own);

    // The confirmation by mail and as a file, as the options say.
    const int email = o.emailSenden;
    const bool save = o.bestelldatei;
    // emailSenden 2 mails without asking; 1 asks first unless printOption is 1; any other case
    // only prepares MemoEmail. The file is saved whenever bestelldatei is set; e.g. emailSenden 1
    // with printOption 1 and bestelldatei saves the file and sends nothing.
    if (email == 2)
        SendGridEmail(false, save, false);
    else if (email == 1 && printOption() != 1)
        SendGridEmail(true, save, false);
    else if (save)
        SendGridEmail(false, true, true);
    else
        SendGridEmail(false, false, true);
    Q_EMIT changed();
    return true;
}

// Joined with CR LF, which SendGridEmail splits apart again; the totals line appears only for
// orders that show prices, and a return gets its note instead.
void Auftragsbestaetigung::buildMemo() {
    Session& s = m_c.session;
    const TBenutzer2& u = s.user();
    QStringList lines;
    lines << Txt::get(Txt::eingegangen1, {Auftragsart, referenz, firmenname(), kaldo_serverzeit});
    lines << Txt::get(Txt::eingegangen2, {kundennummer(), u.BENU_LOGIN.trimmed(), benutzerName()});
    if (Auftragstyp == 1)
        lines << u"Mit unserer nächsten Liefertour zu Ihnen erhalten Sie die Rücksendeunterlagen."_s;
    else if (s.settings().showPreis >= 2)
        lines << Txt::get(Txt::eingegangen3,
                          {summeNetto, summeBrutto, s.link().vkklEnvironment().context.vatText});
    lines << Txt::get(Txt::eingegangen4);
    Memo1 = lines.join(u"\r\n"_s);
}

// Keeps only the shown cells, in column order, joined by ';'. The text is cut at the first
// ";;;;;", so four empty shown cells in a row drop the rest of the line: "a;;;;;b" becomes "a".
QString Auftragsbestaetigung::rowText(const QStringList& cells, const QSet<int>& shown) {
    QStringList out;
    for (int c = 0; c < cells.size(); ++c) {
        if (shown.contains(c))
            out << cells.at(c);
    }
    QString text = out.join(u';');
    const qsizetype cut = text.indexOf(u";;;;;"_s);
    if (cut >= 0)
        text.truncate(cut);
    return text;
}

void Auftragsbestaetigung::mailOwnWarehouse(const QList<QStringList>& rows) {
    Session& s = m_c.session;
    const QString address = s.settings().debitorBestellEmail.trimmed();
    const TBenutzer2& u = s.user();
    QStringList lines;
    lines << Txt::format(u"%s %s ist bei uns eingegangen am %s"_s, {Auftragsart, referenz, kaldo_serverzeit});
    lines << Txt::format(u"Kundennummer: %s - Benutzer: %s %s bestellt folgende Artikel aus Ihrem Lager:"_s,
                         {kundennummer(), u.BENU_LOGIN.trimmed(), benutzerName()});
    lines << QString();
    // Row 0 of DruckGrid is written first as the column line of the mail.
    lines << rowText(DruckGrid.row(0), zeigeSpalten);
    for (const QStringList& r : rows)
        lines << rowText(r, zeigeSpalten);
    lines << Txt::format(u"Gesamt: %d Bestellzeile(n) aus Ihrem Lager"_s, {int(rows.size())});
    const QString subject =
        u"LAGERAUFTRAG Kunde-Kunde \""_s + referenz + u"\" durch "_s + firmenname() + u" ist eingegangen"_s;
    QString error;
    bool sent = false;
    // Without an address the reason is only logged; the warning dialog appears only when an
    // address exists and sending failed.
    if (address.isEmpty())
        error = u"DEBITOR_BESTELL_EMAIL nicht definiert"_s;
    else
        sent = sendMail(address, subject, lines, &error);
    m_c.log.Log(1,
                u"DruckForm.initgrid DebitorLagerzeilen=%1 Email=%2 ErrMess=%3"_s.arg(rows.size())
                    .arg(address, error),
                1);
    if (!address.isEmpty() && !sent)
        m_c.dialogs.message(kTitle, u"Fehler beim Senden der Email an "_s + address + u" Error:"_s + error,
                            Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
}

// lines is taken by value, so the added note and the replaced € signs do not reach the caller's
// list. On failure *error holds the answer's error text, or its result number when that text is
// empty.
bool Auftragsbestaetigung::sendMail(const QString& address, const QString& subject, QStringList lines,
                                    QString* error) {
    // The tenant's no-reply note closes every mail the server sends for us.
    QString note = m_c.session.tenantTexts().emailNichtAntworten;
    if (note.trimmed().isEmpty())
        note = Txt::get(Txt::email_nicht_antworten);
    lines << QString() << note;
    for (QString& line : lines)
        line = euroToText(line);
    const LinkAnswer a =
        ISendMail(m_c.session.link(), u"100"_s, QString(), address, euroToText(subject), lines);
    if (a.ok())
        return true;
    *error = a.errorText.isEmpty() ? QString::number(a.result) : a.errorText;
    return false;
}

// Creates the folder Bestellungen under the data folder; the file is named from the login and the
// clock's time to the second, so two saves by one login in the same second write to the same name.
// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves no partial file.
bool Auftragsbestaetigung::saveFile(const QStringList& lines) {
    const QString folder = m_c.session.dataFolder() + u"/Bestellungen"_s;
    QDir().mkpath(folder);
    const QString file = folder + u'/' + m_c.session.user().BENU_LOGIN.trimmed() + u'_' +
                         m_c.clock.now().toString(u"yyyyMMddhhmmss"_s) + u".csv"_s;
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly) &&
        out.write(TextCodec::toAnsi(lines.join(u"\r\n"_s) + u"\r\n"_s)) >= 0 && out.commit()) {
        m_c.log.Log(1, u"Bestellung gespeichert in "_s + file, 1);
        return true;
    }
    m_c.log.Log(1, u"Bestellung nicht gespeichert in "_s + file + u": "_s + out.errorString(), 1);
    return false;
}

// MemoEmail is rebuilt from the memo and every grid row on each call; saving comes first, and with
// nurVorbereiten the result is just whether the save worked.
bool Auftragsbestaetigung::SendGridEmail(bool fragen, bool speichern, bool nurVorbereiten) {
    QStringList lines = Memo1.split(u"\r\n"_s);
    lines << QString();
    for (int row = 0; row < DruckGrid.rowCount(); ++row)
        lines << rowText(DruckGrid.row(row), zeigeSpalten);
    MemoEmail = lines.join(u"\r\n"_s);
    bool saved = true;
    if (speichern)
        saved = saveFile(lines);
    if (nurVorbereiten)
        return saved;

    const QString address = m_c.session.settings().bestellEmail.trimmed();
    // The address only has to contain an '@' and a '.'; anything else is refused with a warning.
    if (!address.contains(u'@') || !address.contains(u'.')) {
        m_c.dialogs.message(kTitle, Txt::get(Txt::Email_ungueltig, {address}), Dialogs::Buttons::Ok,
                            Dialogs::Icon::Warning);
        return false;
    }
    // Any answer other than Yes returns false without a message.
    if (fragen && m_c.dialogs.question(Txt::get(Txt::AuftragEmail2),
                                       Txt::get(Txt::AuftragEmail1, {address})) != Dialogs::Answer::Yes)
        return false;
    const QString subject = u"Ihr Auftrag "_s + referenz + u" bei "_s + firmenname() + u" ist eingegangen"_s;
    QString error;
    if (!sendMail(address, subject, lines, &error)) {
        m_c.log.Log(1, u"Fehler beim Senden der Email an "_s + address + u" Error: "_s + error, 1);
        m_c.dialogs.message(kTitle, u"Fehler beim Senden der Email an "_s + address + u" Error: "_s + error,
                            Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        return false;
    }
    // The success message appears only when the message level is above 0.
    if (messages())
        m_c.dialogs.message(kTitle, Txt::get(Txt::Email_gesendet, {address}));
    return true;
}

void Auftragsbestaetigung::showModal() {
    // Does nothing while no view is set.
    if (m_view)
        m_view->showConfirmation();
}

QString Auftragsbestaetigung::caption() const {
    return Txt::get(Txt::eingegangen5, {Auftragsart, m_c.session.clientVersion()});
}

bool Auftragsbestaetigung::panelEmailVisible() const {
    // Shown only for option 1, the case in which initgrid asks before mailing.
    return m_c.session.settings().emailSenden == 1;
}

QString Auftragsbestaetigung::panelEmailText() const {
    return Txt::get(Txt::Emailsenden, {Auftragsart, m_c.session.settings().bestellEmail.trimmed()});
}

QString Auftragsbestaetigung::printTitle() const {
    return Auftragsart + u" bei "_s + firmenname() + u" am "_s + kaldo_serverzeit;
}

GridPrintJob Auftragsbestaetigung::printJob() const {
    GridPrintJob job;
    job.grid = &DruckGrid;
    // Hidden columns get a screen width of 0.
    for (int c = 0; c < DruckGrid.columnCount(); ++c)
        job.screenWidths.append(zeigeSpalten.contains(c) ? DruckGrid.columnWidth(c) : 0);
    job.rightAligned = {cMenge, cBruttoPreis, cRabatt, cNettoBetrag, cBruttoBetrag, cVkPreis};
    for (int row = 1; row < DruckGrid.rowCount(); ++row) {
        const QStringList cells = DruckGrid.row(row);
        // A row whose first cell has text and all others are empty is a section title and spans
        // the line; a blank separator row has an empty first cell and is not spanned. Row 0 is
        // skipped.
        if (!cells.value(0).isEmpty() && cells.mid(1).join(QString()).isEmpty())
            job.spanRows.insert(row);
    }
    job.memo = printTitle() + u"\r\n"_s + Memo1;
    job.fontFamily = kFont;
    // "Seite 1 Bestellung <reference> eingegangen am <time>".
    job.shopName = Auftragsart;
    job.version = referenz;
    job.receivedTime = kaldo_serverzeit;
    job.title = printTitle();
    return job;
}

int Auftragsbestaetigung::aliveInterval() const {
    return KeepAlive::interval(m_c.session);
}

void Auftragsbestaetigung::aliveStarted(int interval, bool enabled) {
    // Restarts the count and logs the interval, whether the timer runs and the connection's idle
    // time.
    Alive_counter = 0;
    m_c.log.Log(1,
                u"AliveTimer.Interval=%1 Enabled=%2 IdleTime=%3"_s.arg(interval)
                    .arg(enabled ? u"TRUE"_s : u"FALSE"_s)
                    .arg(m_c.session.connection().idleTime),
                1);
}

bool Auftragsbestaetigung::aliveTick(const QString& time) {
    // Hands this form's log texts and Alive_counter to KeepAlive::tick.
    return KeepAlive::tick(m_c.session, m_c.log, u"DruckForm Timer triggered"_s,
                           u"DruckForm Timer jetzt disabled. "_s, time, Alive_counter);
}
