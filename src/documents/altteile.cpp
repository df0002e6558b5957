/*
 * Runs the return of old parts for the current customer: prepare finds the pick-up address and
 * loads the returnable list from the server into m_liste, choose moves a listed part into a line
 * of the grid, and send books the marked lines with MyAltteilUpdate. The list and the grid are
 * linked both ways: a taken list row holds its grid row in VKKL_ID and loses its article number,
 * while the grid line holds the list row in iVkklId and the part's ALTVZ id in iText2. prepare
 * must run before parts are chosen. After send, either everything is reset or the failed lines
 * stay and the list is reloaded and linked to them again.
 */
#include "documents/altteile.h"

#include "documents/documentkinds.h"
#include "link/requests/articlerequests.h"
#include "link/requests/sessionrequests.h"
#include "link/serverlink.h"
#include "model/uitexts.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/logger.h"
#include "services/clientservices.h"
#include "services/deliveryaddresses.h"
#include "services/draftinterfaces.h"
#include "services/statisticsservice.h"
#include "services/vkklcolumns.h"
#include "session/session.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace VkklColumns;

namespace {

// Columns of the returnable list.
const QString lArtikel = u"ArtikelNummer"_s;
const QString lBezeichnung = u"Bezeichnung"_s;
const QString lDatum = u"DATUM"_s;
const QString lAltvz = u"ALTVZ_ID"_s;
const QString lAltwert = u"Altwert"_s;
const QString lVkkl = u"VKKL_ID"_s;
const QString lOeli = u"Öliwert"_s;

// Draft-grid columns whose header reads differently in the return grid.
const QString Kaufdatum = u"Kaufdatum"_s;
const QString AltvzId = u"ALTVZ-ID"_s;
const QString Altteilwert = u"Altteilwert"_s;
const QString Oeliwert = u"Öliwert"_s;

} // namespace

Altteile::Altteile(Seams seams, Session& session, ClientServices& services, ArticleResolver* resolver,
                   QObject* parent)
    : QObject(parent)
    , m_s(seams)
    , m_session(session)
    , m_services(services)
    , m_resolver(resolver)
    , m_loader(seams.log, seams.dialogs, session.link()) {
    // The grid is laid out once, here; prepare and deleteAll only change its rows.
    setupGrid();
}

Altteile::~Altteile() {
    // Withdraws this object as a pick target; chooseAddress hands it to pickAddress.
    m_services.addresses->dropPickTarget(this);
}

// Pads a value to two decimals after a comma. For example, "" becomes "0,00", "12" becomes
// "12,00", "12,5" becomes "12,50", and "12,50" or "12,555" stay as they are.
QString Altteile::formatWert(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return u"0,00"_s;
    const qsizetype comma = t.indexOf(u',');
    if (comma < 0)
        return t + u",00"_s;
    if (t.size() - comma - 1 == 1)
        return t + u'0';
    return t;
}

// Reuses the draft grid's columns under other headers. Row 0 holds the headers, so every line loop
// starts at 1.
void Altteile::setupGrid() {
    QStringList headers = VkklColumns::headers();
    headers[iLogo] = Txt::get(Txt::AltteilStatus);
    headers[iBestellen] = u"Rückliefern JA/NEIN"_s;
    headers[iLieferadresse] = u"Abholadresse  "_s;
    headers[iLieferungsart] = Kaufdatum;
    headers[iText2] = AltvzId;
    headers[iTecDoc] = Altteilwert;
    headers[iPreiseinheit] = Oeliwert;
    m_grid.setHeaders(headers);
    m_grid.setWidthTemplates(VkklColumns::widthTemplates(m_session.tenant()));
    // The lines show what is handed back; the ordering columns stay hidden.
    const QSet<int> shown{iPos,           iLoeschen,     iLogo,        iBestellen, iLieferadresse,
                          iArtikelnummer, iBezeichnung,  iMenge,       iFiliale,   iLieferungsart,
                          iTecDoc,        iPreiseinheit, iErrorMessage};
    for (int c = 0; c < m_grid.columnCount(); ++c) {
        // Width 0 hides a column. Only the article number and the address take the tab key.
        m_grid.setColumnWidth(c, shown.contains(c) ? -1 : 0);
        m_grid.setTabStop(c, c == iArtikelnummer || c == iLieferadresse);
    }
    // Leaves the header row plus one empty input line.
    m_grid.setRowCount(2);
}

QString Altteile::lineStatus() const {
    return Txt::get(Txt::LogoAltteil);
}

bool Altteile::hasItems() const {
    // A line counts once it has a description, which choose fills when a part is taken.
    for (int r = 1; r < m_grid.rowCount(); ++r)
        if (!m_grid.cell(iBezeichnung, r).trimmed().isEmpty())
            return true;
    return false;
}

bool Altteile::prepare() {
    // m_ready stays false while the line is reset and the list loads.
    m_ready = false;
    // Dropping to one row first discards every line beyond the header before the single input line
    // is added back.
    m_grid.setRowCount(1);
    m_grid.setRowCount(2);
    m_address.clear();
    m_branch.clear();
    const CustomerData& data = m_session.customerData();
    // The first address with delivery code "20" becomes the pick-up address and gives the branch.
    for (const TLieferadresse& a : data.addresses) {
        if (a.LIEFERUNGSCODE.trimmed() == u"20") {
            m_address = a.CODE;
            m_branch = a.TOURFILIALE;
            break;
        }
    }
    // Without such an address, the return only goes on when the option _M_ALTTEILE_FUER_ABHOLER is
    // "ON". It then uses address code "0" and the customer's own branch.
    if (m_address.isEmpty()) {
        if (m_session.options().value(u"_M_ALTTEILE_FUER_ABHOLER"_s) != u"ON") {
            m_ready = true;
            m_s.dialogs.message(QString(), Txt::get(Txt::AbholAdrFehler), Dialogs::Buttons::Ok,
                                Dialogs::Icon::Warning);
            return false;
        }
        m_address = u"0"_s;
        m_branch = data.customer.FILIALE;
    }
    m_grid.setCell(iLieferadresse, 1, m_address);
    m_grid.setCell(iFiliale, 1, m_branch);
    m_grid.setCell(iLogo, 1, lineStatus());
    loadList();
    m_ready = true;
    // A list with only its header row means there is nothing to return.
    if (m_liste.rowCount() < 2) {
        m_s.dialogs.message(QString(), Txt::get(Txt::Altteile0), Dialogs::Buttons::Ok,
                            Dialogs::Icon::Information);
        return false;
    }
    m_grid.setCurrentCell(iArtikelnummer, 1);
    Q_EMIT focusGrid();
    return true;
}

// Reloads the returnable list, emitting searching with a text before the load and with an empty
// text afterwards.
void Altteile::loadList() {
    Q_EMIT searching(Txt::get(Txt::Altteile_suchen));
    DocumentQuery query;
    query.kind = DocumentKind::OldParts;
    query.mode = 1;
    query.customer = m_session.customerData().customer.NUMMER;
    const DocumentLoader::Result r = m_loader.LadeBelege(m_liste, query, DocumentOptions(), false);
    // When nothing is found, only the header row is kept.
    if (r.count < 1)
        m_liste.setRowCount(1);
    // Parts without any value are no parts to hand back, unless the customer wants to see them.
    if (m_session.tenant() == 6 && m_session.options().value(u"ALTTEIL_NULL_AUSBLENDEN"_s) != u"OFF") {
        int removed = 0;
        for (int r = m_liste.rowCount() - 1; r >= 1; --r) {
            if (m_liste.value(lOeli, r).trimmed() == u"0" && m_liste.value(lAltwert, r).trimmed() == u"0") {
                m_s.log.Log(1, u"Öli=0 %1 %2"_s.arg(r).arg(m_liste.row(r).join(u';')), 1);
                m_liste.removeRow(r);
                ++removed;
            }
        }
        if (removed > 0)
            m_s.log.Log(1, u"Öli + Tauschwert = 0,00 Anzahl gelöscht=%1"_s.arg(removed), 1);
    }
    // Column 0 counts the rows of each article: 1, 2, ...
    QHash<QString, int> seen;
    // The counter runs per article number. For example, rows A, B, A get 1, 1, 2.
    for (int r = 1; r < m_liste.rowCount(); ++r) {
        m_liste.setCell(0, r, QString::number(++seen[m_liste.value(lArtikel, r)]));
        // No row is taken before a line takes it.
        m_liste.setValue(lVkkl, r, QString());
    }
    // Lines that stayed (failed ones) keep their parts taken.
    for (int g = 1; g < m_grid.rowCount(); ++g) {
        const QString altvz = m_grid.cell(iText2, g);
        if (altvz.isEmpty())
            continue;
        // The stale list row is cleared first, so a line whose part is no longer listed keeps no
        // link.
        m_grid.setCell(iVkklId, g, QString());
        for (int r = 1; r < m_liste.rowCount(); ++r) {
            // The non-empty article number check keeps one list row from being taken by two lines.
            if (m_liste.value(lAltvz, r) == altvz && !m_liste.value(lArtikel, r).isEmpty()) {
                markTaken(r, g);
                break;
            }
        }
    }
    refreshPickList();
    Q_EMIT searching(QString());
}

// Builds the pick list from the distinct article numbers of the untaken rows that start with the
// filter, sorted. An empty filter matches every number.
void Altteile::refreshPickList() {
    QStringList numbers;
    const QString filter = m_filter.toUpper();
    for (int r = 1; r < m_liste.rowCount(); ++r) {
        const QString n = m_liste.value(lArtikel, r);
        if (!n.isEmpty() && n.startsWith(filter) && !numbers.contains(n))
            numbers.append(n);
    }
    numbers.sort();
    // The model is only reset when the numbers change.
    if (numbers != m_pick.stringList())
        m_pick.setStringList(numbers);
}

void Altteile::setFilter(const QString& text) {
    m_filter = text.toUpper();
    refreshPickList();
}

// Returns the list row for an article number, or -1 when the number is empty or matches no untaken
// row.
int Altteile::findListRow(const QString& nummer) const {
    if (nummer.isEmpty())
        return -1;
    // A taken row has lost its article number and matches nothing. The
    // server's setting says which end of the list is handed back first.
    const int n = m_liste.rowCount();
    const bool fromBottom = m_session.link().oldPartsFromBottom();
    for (int i = 1; i < n; ++i) {
        // With n = 4, fromBottom checks rows 3, 2, 1; otherwise it checks 1, 2, 3.
        const int r = fromBottom ? n - i : i;
        if (m_liste.value(lArtikel, r) == nummer)
            return r;
    }
    return -1;
}

// Links the list row and the grid line both ways. Blanking the article number hides the row from
// findListRow and refreshPickList until deleteLine puts the number back.
void Altteile::markTaken(int listRow, int gridRow) {
    m_liste.setValue(lVkkl, listRow, QString::number(gridRow));
    m_liste.setValue(lArtikel, listRow, QString());
    m_grid.setCell(iVkklId, gridRow, QString::number(listRow));
}

// Resolves typed text into an article through the resolver; without a resolver the text is used as
// typed.
bool Altteile::chooseTyped(const QString& text) {
    const QString input = text.trimmed().toUpper();
    if (input.isEmpty())
        return false;
    ArticleResolver::Result r;
    if (m_resolver)
        r = m_resolver->ArtikelNummerChange(u"sgAltteile"_s, input);
    else
        r.Artikelgefunden = input;
    // A result shorter than two characters, such as "A", or "?" is rejected. The resolver's
    // FehlerMessage is shown unless it is empty or "OK", and the typed number is cleared from the
    // input line.
    if (r.Artikelgefunden.size() < 2 || r.Artikelgefunden == u"?") {
        m_grid.setCell(iArtikelnummer, m_grid.rowCount() - 1, QString());
        const bool said = !r.FehlerMessage.isEmpty() && r.FehlerMessage != u"OK";
        m_s.dialogs.message(QString(), said ? r.FehlerMessage : Txt::get(Txt::Altteil_ungueltig),
                            Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        return false;
    }
    return choose(r.Artikelgefunden, r.myARTI_ID);
}

// Always fills the last grid row, which is the empty input line, and then appends a new input
// line.
bool Altteile::choose(const QString& nummer, const QString& artiId) {
    const QString n = nummer.trimmed().toUpper();
    const int listRow = findListRow(n);
    const int row = m_grid.rowCount() - 1;
    if (listRow < 0) {
        m_grid.setCell(iArtikelnummer, row, QString());
        m_s.dialogs.message(QString(), Txt::get(Txt::Altteil_ungueltig), Dialogs::Buttons::Ok,
                            Dialogs::Icon::Warning);
        return false;
    }
    // The description is the article's own; the list's stands in when the article cannot be read.
    QString bezeichnung = m_liste.value(lBezeichnung, listRow);
    TArtikelArray found;
    // With an article id the lookup uses mode "4" and the id; otherwise it uses mode "0" and the
    // number. A failed lookup is only logged.
    const LinkAnswer a = artiId.isEmpty()
                             ? MyGetArtikel(m_session.link(), u"0"_s, n, QString(), QString(), found)
                             : MyGetArtikel(m_session.link(), u"4"_s, QString(), QString(), artiId, found);
    if (a.ok() && !found.isEmpty())
        bezeichnung = found.first().BEZEICHNUNG;
    else
        m_s.log.Log(1,
                    u"Altteil MyGetArtikel "_s +
                        (artiId.isEmpty() ? QString() : u"lARTI_ID="_s + artiId + u' ') +
                        (a.errorText.isEmpty() ? a.message : a.errorText),
                    1);
    m_grid.setCell(iArtikelnummer, row, n);
    m_grid.setCell(iBezeichnung, row, bezeichnung);
    m_grid.setCell(iMenge, row, u"1"_s);
    m_grid.setCell(iBestellen, row, u"JA"_s);
    m_grid.setCell(iLieferungsart, row, m_liste.value(lDatum, listRow));
    m_grid.setCell(iText2, row, m_liste.value(lAltvz, listRow));
    // Both values go through formatWert, so they always carry two decimals.
    m_grid.setCell(iTecDoc, row, formatWert(m_liste.value(lAltwert, listRow)));
    m_grid.setCell(iPreiseinheit, row, formatWert(m_liste.value(lOeli, listRow)));
    m_grid.setCell(iErrorCode, row, QString());
    m_grid.setCell(iErrorMessage, row, QString());
    // The link is made before appendEmptyLine, while row is still the last line.
    markTaken(listRow, row);
    appendEmptyLine();
    renumber();
    refreshPickList();
    m_grid.setCurrentCell(iArtikelnummer, m_grid.rowCount() - 1);
    return true;
}

void Altteile::appendEmptyLine() {
    const int above = m_grid.rowCount() - 1;
    m_grid.appendRow();
    const int row = m_grid.rowCount() - 1;
    // A new line takes the address and branch of the line above. When only the header is above, it
    // takes prepare's defaults.
    m_grid.setCell(iLieferadresse, row, above >= 1 ? m_grid.cell(iLieferadresse, above) : m_address);
    m_grid.setCell(iFiliale, row, above >= 1 ? m_grid.cell(iFiliale, above) : m_branch);
    m_grid.setCell(iLogo, row, lineStatus());
}

void Altteile::clearLine(int row) {
    // The position, status, address and branch are left as they are, so a cleared line keeps its
    // pick-up address.
    for (int c : {iBestellen, iArtikelnummer, iBezeichnung, iMenge, iLieferungsart, iVkklId, iText2, iTecDoc,
                  iPreiseinheit, iErrorCode, iErrorMessage})
        m_grid.setCell(c, row, QString());
}

void Altteile::renumber() {
    int pos = 0;
    // Only lines marked "JA" get a number. For example, JA, empty, JA become 1, "", 2.
    for (int r = 1; r < m_grid.rowCount(); ++r)
        m_grid.setCell(iPos, r, m_grid.cell(iBestellen, r) == u"JA" ? QString::number(++pos) : QString());
}

void Altteile::deleteLine(int row) {
    if (row < 1 || row >= m_grid.rowCount())
        return;
    bool numeric = false;
    const int listRow = m_grid.cell(iVkklId, row).toInt(&numeric);
    const QString nummer = m_grid.cell(iArtikelnummer, row);
    // The part goes back to the pick list.
    if (numeric && listRow >= 1 && listRow < m_liste.rowCount() && !nummer.isEmpty() &&
        m_liste.value(lArtikel, listRow).isEmpty()) {
        m_liste.setValue(lArtikel, listRow, nummer);
        m_liste.setValue(lVkkl, listRow, QString());
    }
    clearLine(row);
    // A line without an article number, or the last line, is only cleared, so the empty input line
    // always remains.
    if (!nummer.isEmpty() && row < m_grid.rowCount() - 1) {
        m_grid.removeRow(row);
        // The lines below moved up: their list rows name their new grid rows.
        for (int r = row; r < m_grid.rowCount(); ++r) {
            const int taken = m_grid.cell(iVkklId, r).toInt(&numeric);
            if (numeric && taken >= 1 && taken < m_liste.rowCount())
                m_liste.setValue(lVkkl, taken, QString::number(r));
        }
    }
    renumber();
    refreshPickList();
    // The cursor stays on the same row, or on the last line when the removed line was at the end.
    m_grid.setCurrentCell(iArtikelnummer, std::min(row, m_grid.rowCount() - 1));
}

void Altteile::deleteAll() {
    m_grid.setRowCount(2);
    clearLine(1);
    m_grid.setCell(iPos, 1, QString());
    loadList();
    m_grid.setCurrentCell(iArtikelnummer, 1);
}

void Altteile::chooseAddress(int row, const QString& digit) {
    if (row < 1 || row >= m_grid.rowCount())
        return;
    // Passes the line's current address code, the typed digit, this object as target and the row.
    m_services.addresses->pickAddress(0, m_grid.cell(iLieferadresse, row), digit, this, row);
}

bool Altteile::setAddress(int row, const QString& code) {
    if (row < 1 || row >= m_grid.rowCount())
        return false;
    const QString c = code.trimmed();
    for (const TLieferadresse& a : m_session.customerData().addresses) {
        if (a.CODE.trimmed() != c)
            continue;
        const QString branch = a.TOURFILIALE.trimmed();
        const QString tour = a.TOURNR.trimmed();
        const QString lcode = a.LIEFERUNGSCODE.trimmed();
        // Only the first address with the code is checked. It is accepted only with a tour branch,
        // a tour number and delivery code "20"; otherwise the values are logged and the warning
        // below is shown.
        if (branch.isEmpty() || tour.isEmpty() || lcode != u"20") {
            m_s.log.Log(1, u"TourF="_s + branch + u" TourN="_s + tour + u" LCode="_s + lcode, 1);
            break;
        }
        m_grid.setCell(iLieferadresse, row, c);
        m_grid.setCell(iFiliale, row, branch);
        Q_EMIT addressChanged(row);
        return true;
    }
    m_s.dialogs.message(QString(), u"Ungültige Lieferadresse"_s, Dialogs::Buttons::Ok,
                        Dialogs::Icon::Warning);
    return false;
}

QString Altteile::addressText(int row) const {
    // Returns name, street and town, joined by commas. A code not among the customer's addresses
    // comes back unchanged.
    const QString code = m_grid.cell(iLieferadresse, row).trimmed();
    for (const TLieferadresse& a : m_session.customerData().addresses)
        if (a.CODE.trimmed() == code)
            return QStringList{a.NAME, a.STRASSE, a.PLZ_ORT}.join(u", "_s);
    return code;
}

void Altteile::send() {
    ServerLink& link = m_session.link();
    const QString kdnr = m_session.customerData().customer.NUMMER;
    const QString user = m_session.user().BENU_LOGIN;
    const bool oeli = m_session.tenant() == 6;
    int booked = 0;
    int failed = 0;
    QSet<int> bookedRows;
    // Only lines with an ALTVZ id that are marked "JA" are booked, one request per line.
    for (int r = 1; r < m_grid.rowCount(); ++r) {
        const QString altvz = m_grid.cell(iText2, r);
        if (altvz.isEmpty() || m_grid.cell(iBestellen, r) != u"JA")
            continue;
        const LinkAnswer a = MyAltteilUpdate(link, {QString(), u"0"_s, u"1"_s, kdnr, user, link.login().Hash,
                                                    u"2"_s, m_grid.cell(iLieferadresse, r), altvz, u"0"_s});
        const QString error = a.ok() ? QString() : (a.errorText.isEmpty() ? a.message : a.errorText);
        m_s.log.Log(1,
                    m_s.clock.now().toString(u"hh:mm:ss"_s) +
                        u" Altteile Buchung Ergebnis Ausgewählt setzen: "_s + error + u"\r\n"_s +
                        a.lines.join(u"\r\n"_s),
                    1);
        // The statistics record is written for every attempted line, including failed ones. For
        // tenant 6 it carries "OELI " plus the Öli value.
        TStatistik e = set_statistik_record(3, u"Altteil"_s,
                                            oeli ? u"OELI "_s + m_grid.cell(iPreiseinheit, r) : QString());
        e._Artikel = m_grid.cell(iArtikelnummer, r);
        e._Bestellmenge = m_grid.cell(iMenge, r);
        e._AusFiliale = m_grid.cell(iFiliale, r);
        e._Liefercode = u"20"_s;
        e._Lieferadresse = m_grid.cell(iLieferadresse, r);
        e._Nettopreis = m_grid.cell(iTecDoc, r);
        m_services.statistics->record(e);
        // A failed line keeps its error text and result code and loses its "JA" mark.
        if (!a.ok() || !error.isEmpty()) {
            ++failed;
            m_grid.setCell(iErrorMessage, r, error);
            m_grid.setCell(iErrorCode, r, QString::number(a.result));
            m_grid.setCell(iBestellen, r, QString());
            // For an error containing "von NULL", the user may end the program. Answering yes
            // returns at once, and the remaining lines and the cleanup are skipped.
            if (error.contains(u"von NULL"_s)) {
                m_s.log.Log(0, u"MyAltteilUpdate "_s + error, 1);
                if (m_s.dialogs.message(
                        u"Fehler bei AltteilUpdate"_s, error + u"\r\nSoll das Programm beendet werden ?"_s,
                        Dialogs::Buttons::YesNo, Dialogs::Icon::Question) == Dialogs::Answer::Yes) {
                    m_s.ending.myterminate(u"MyAltteilUpdate"_s, QString());
                    return;
                }
            } else {
                m_s.dialogs.message(QString(), QString::number(a.result) + u' ' + error, Dialogs::Buttons::Ok,
                                    Dialogs::Icon::Warning);
            }
            continue;
        }
        ++booked;
        bookedRows.insert(r);
    }
    if (failed > 0)
        m_s.dialogs.message(QString(), Txt::get(Txt::AltteilFehler1, {failed}), Dialogs::Buttons::Ok,
                            Dialogs::Icon::Warning);
    if (booked > 0) {
        QDateTime serverTime;
        const LinkAnswer t = MyGetServerTime(link, u"F10AltteileClick"_s, serverTime);
        // When the server time cannot be read, the local clock's time is used.
        const QDateTime received = t.ok() && serverTime.isValid() ? serverTime : m_s.clock.now();
        m_services.statistics->send();
        const QString when = received.toString(u"dd.MM.yyyy hh:mm:ss"_s);
        // The confirmation lists what was handed back, with the headers a
        // pick-up reads and without the status column.
        m_print.setHeaders(m_grid.headers());
        QList<QStringList> rows;
        for (int r : std::as_const(bookedRows))
            rows.append(m_grid.row(r));
        // bookedRows is a set with no order, so the rows are sorted by their position to print in
        // grid order.
        std::sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
            return a.value(iPos).toInt() < b.value(iPos).toInt();
        });
        m_print.setDataRows(rows);
        // Row 0 of the printed grid is its header row. Two of its headers are replaced, and the
        // status column gets width 0.
        m_print.setCell(iLieferadresse, 0, u"Abholadresse"_s);
        m_print.setCell(iArtikelnummer, 0, u"Artikelnummer"_s);
        for (int c = 0; c < m_grid.columnCount(); ++c)
            m_print.setColumnWidth(c, c == iLogo ? 0 : m_grid.columnWidth(c));
        Confirmation c;
        c.grid = &m_print;
        c.received = when;
        c.text = Txt::get(Txt::AltteilAuftrag, {when, kdnr, user, booked});
        c.rightAligned = {iMenge, iTecDoc};
        c.caption = u"Altteilauftrag ausdrucken"_s;
        Q_EMIT confirm(c);
    } else if (failed == 0) {
        m_s.dialogs.message(QString(), Txt::get(Txt::AltteilFehler2), Dialogs::Buttons::Ok,
                            Dialogs::Icon::Information);
    }
    // With no failures, the whole return starts over.
    if (failed == 0 && booked > 0) {
        deleteAll();
        return;
    }
    // What failed stays, unmarked, with its error; the rest goes.
    for (int r = m_grid.rowCount() - 1; r >= 1; --r) {
        const bool keep = !bookedRows.contains(r) &&
                          (m_grid.cell(iBestellen, r) == u"JA" || !m_grid.cell(iErrorMessage, r).isEmpty());
        if (keep)
            m_grid.setCell(iBestellen, r, QString());
        else if (m_grid.rowCount() > 2)
            m_grid.removeRow(r);
        else
            clearLine(r);
    }
    // Makes sure the grid ends with an empty input line.
    if (!m_grid.cell(iArtikelnummer, m_grid.rowCount() - 1).isEmpty() ||
        !m_grid.cell(iErrorMessage, m_grid.rowCount() - 1).isEmpty())
        appendEmptyLine();
    renumber();
    // Reloading links the kept lines to their list rows again by ALTVZ id.
    loadList();
}
