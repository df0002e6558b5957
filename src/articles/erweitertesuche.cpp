/*
 * Runs the extended article search and the steps that follow it. suche sends the search request,
 * whose form depends on the server level, decodes the hits into SuchErgebnisModel and asks stock
 * for the first block. bestandFuer asks stock for later rows as they come into view. InfosAbrufen
 * sends the info-list request, decodes it with ArtikelInfoInit into m_liste, m_sgArtikel and
 * m_gesamt, writes stock and info back into the model and can fill the info page. The search
 * options are a ten-character string of '1' and '0' kept in the session options. Carting goes
 * through uebernehmen, which refuses articles that cannot be ordered.
 */
#include "articles/erweitertesuche.h"

#include "articles/articleentry.h"
#include "articles/artikelinfoinit.h"
#include "articles/stockinfo.h"
#include "articles/suppliernames.h"
#include "grid/stringgrid.h"
#include "link/requests/articlerequests.h"
#include "link/serverlink.h"
#include "model/formatde.h"
#include "model/uitexts.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/logger.h"
#include "services/draftinterfaces.h"
#include "session/session.h"

using namespace Qt::StringLiterals;

namespace {

// From this server level on the search takes all ten options (139).
constexpr int levelSucheAlle3 = 14;

// 1234 ms gives "1,234 Sekunden.": three decimals, with a German decimal comma.
QString seconds(qint64 ms) {
    return QString::asprintf("%1.3f", double(ms) / 1000.0).replace(u'.', u',') + u" Sekunden."_s;
}

} // namespace

// --- SuchErgebnisModel

SuchErgebnisModel::SuchErgebnisModel(QObject* parent)
    : QAbstractTableModel(parent) {}

// The whole table is reset, so views drop every row and selection before the new hits arrive.
void SuchErgebnisModel::setHits(QList<Hit> hits) {
    beginResetModel();
    m_hits = std::move(hits);
    endResetModel();
}

// Rows outside firstRow..lastRow are clamped away. If a number appears twice in bestaende, the
// later entry wins in the hash. A single dataChanged covers the first to the last changed row,
// across the columns from stock to info.
void SuchErgebnisModel::setBestaende(const QList<Bestand>& bestaende, int firstRow, int lastRow) {
    // Only the block's rows are looked at: no index over all hits is kept,
    // which would cost more to build than a search answer costs to decode.
    QHash<QString, const Bestand*> byNumber;
    byNumber.reserve(bestaende.size());
    for (const Bestand& b : bestaende)
        byNumber.insert(b.nummer, &b);
    int first = -1;
    int last = -1;
    for (int r = std::max(0, firstRow); r <= std::min(lastRow, int(m_hits.size()) - 1); ++r) {
        const Bestand* b = byNumber.value(m_hits.at(r).nummer);
        if (!b)
            continue;
        m_hits[r].bestand = b->bestand;
        m_hits[r].info = b->info;
        first = first < 0 ? r : first;
        last = r;
    }
    if (first >= 0)
        Q_EMIT dataChanged(index(first, BestandCol), index(last, InfoCol));
}

bool SuchErgebnisModel::bestellbar(const Hit& hit) {
    return bestellbar(hit.nummer, hit.buchgruppe, !hit.gesperrt.isEmpty());
}

// Orderable unless the booking group is "0", the article is blocked, or the trimmed number starts
// with "DLP". The table's tooltip, refusal and uebernehmen all use this same rule.
bool SuchErgebnisModel::bestellbar(const QString& nummer, const QString& buchgruppe, bool gesperrt) {
    return buchgruppe.trimmed() != u"0" && !gesperrt && !nummer.trimmed().startsWith(u"DLP");
}

int SuchErgebnisModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_hits.size());
}

int SuchErgebnisModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SuchErgebnisModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_hits.size())
        return {};
    const Hit& h = m_hits.at(index.row());
    // Stock, booking group and blocked are centred. The cart tooltip appears only on rows that can
    // be ordered.
    if (role == Qt::TextAlignmentRole) {
        const int c = index.column();
        return c == BestandCol || c == BuchgruppeCol || c == GesperrtCol ? QVariant(Qt::AlignCenter)
                                                                         : QVariant();
    }
    if (role == Qt::ToolTipRole) {
        if (index.column() == InfoCol)
            return u"Information zum Artikel aufrufen."_s;
        if (index.column() == WarenkorbCol && bestellbar(h))
            return u"Suche beenden, Artikel in den Warenkorb"_s;
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case ArtikelNummerCol:
        return h.nummer;
    case BezeichnungCol:
        return h.bezeichnung;
    case BestandCol:
        return h.bestand;
    case EinspeiserCol:
        return h.einspeiser;
    case BuchgruppeCol:
        return h.buchgruppe;
    case GesperrtCol:
        return h.gesperrt;
    case InfoCol:
        return h.info;
    default:
        return {};
    }
}

QVariant SuchErgebnisModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList headers{u"      "_s,     u"Artikelnummer"_s, u"Bezeichnung"_s, u"Bestand"_s,
                                     u"Einspeiser"_s, u"Buchgruppe"_s,    u"Gesperrt"_s,    u"Info"_s};
    // A section outside the list gets an empty string from QStringList::value.
    return headers.value(section);
}

// --- ErweiterteSuche

const QStringList& ErweiterteSuche::optionNames() {
    static const QStringList names{
        u"in TecDoc"_s,        u"in Artikelnetz"_s,         u"in Bezeichnung"_s,   u"in Bezeichnung2"_s,
        u"in DVSE"_s,          u"in Lieferantenartikel"_s,  u"in ArtikelnrKurz"_s, u"in KurzBezeichnung"_s,
        u"in Artikelnummer"_s, u"mit gesperrten Artikeln"_s};
    return names;
}

// Characters missing from the text count as on, and only '0' switches an option off: "10" turns
// the second option off and leaves the other nine on.
QList<bool> ErweiterteSuche::optionsFrom(const QString& text) {
    QList<bool> out;
    for (int i = 0; i < optionNames().size(); ++i)
        out.append(i >= text.size() || text.at(i) != u'0');
    return out;
}

// Missing entries are written as '1', so the text always has one character per option name.
QString ErweiterteSuche::optionsText(const QList<bool>& options) {
    QString out;
    for (int i = 0; i < optionNames().size(); ++i)
        out += options.value(i, true) ? u'1' : u'0';
    return out;
}

// Upper-cases the input, wraps it in '*' when auto wildcards are on, and turns Ä, Ö and Ü into '*'
// when umlaut placeholders are on. The filter below keeps '*' because it falls between '(' and
// '9'. With auto wildcards "ab" becomes "*AB*", which is long enough; without them it stays "AB"
// and is refused.
ErweiterteSuche::Suchtext ErweiterteSuche::suchText(const QString& input, bool autoWildcard,
                                                    bool umlautePlatzhalter) {
    QString t = input.toUpper();
    if (autoWildcard) {
        if (!t.startsWith(u'*'))
            t.prepend(u'*');
        if (!t.endsWith(u'*'))
            t.append(u'*');
    }
    if (umlautePlatzhalter) {
        for (QChar u : {u'Ä', u'Ö', u'Ü'})
            t.replace(u, u'*');
    }
    // Blank, "#", "(" to "9", "A" to "_" and "ß"; everything else goes.
    QString kept;
    kept.reserve(t.size());
    for (QChar c : std::as_const(t)) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'#' || (u >= u'(' && u <= u'9') || (u >= u'A' && u <= u'_') || u == u'ß')
            kept.append(c);
    }
    QString compact = kept;
    compact.remove(u' ');
    // The length test ignores blanks: more than two other characters are needed.
    return {kept, compact.size() > 2};
}

// Field 0 is the number, fields 2 and 3 are joined into the description, field 4 is the supplier
// code, field 5 is the booking group, and field 6 marks the article as blocked when it is "1".
// Info "!" flags hits that cannot be ordered.
QList<SuchErgebnisModel::Hit> ErweiterteSuche::decodeHits(const QStringList& lines,
                                                          const SupplierNames& suppliers) {
    QList<SuchErgebnisModel::Hit> hits;
    qsizetype i = 0;
    // Blocks: the text searched, a count line, then the data lines (";"-separated).
    while (i + 1 < lines.size()) {
        i += 2;
        // A line without ';' ends the block; the outer loop then skips it and the next line as the
        // next block's two header lines.
        while (i < lines.size() && lines.at(i).contains(u';')) {
            const QStringList f = lines.at(i).split(u';');
            SuchErgebnisModel::Hit h;
            h.nummer = f.value(0);
            h.bezeichnung = f.value(2);
            if (!f.value(3).isEmpty())
                h.bezeichnung += u", "_s + f.value(3);
            h.einspeiser = suppliers.name(f.value(4));
            h.buchgruppe = f.value(5);
            h.gesperrt = f.value(6).trimmed() == u"1" ? u"JA"_s : QString();
            h.info = h.buchgruppe.trimmed() == u"0" || !h.gesperrt.isEmpty() ? u"!"_s : QString();
            hits.append(h);
            ++i;
        }
    }
    return hits;
}

ErweiterteSuche::ErweiterteSuche(ArticleEntry& entry, QObject* parent)
    : QObject(parent)
    , m_entry(entry) {}

bool ErweiterteSuche::suche(const QString& input, const QList<bool>& options, bool autoWildcard,
                            bool umlautePlatzhalter) {
    Dialogs& dialogs = m_entry.seams().dialogs;
    Logger& log = m_entry.seams().log;
    const Suchtext t = suchText(input, autoWildcard, umlautePlatzhalter);
    // With auto wildcards the cleaned text is shown; otherwise the input is shown as typed.
    m_shownText = autoWildcard ? t.text : input;
    if (!t.ok) {
        dialogs.message(QString(), u"Suchtext ist ungültig oder zu kurz."_s, Dialogs::Buttons::Ok,
                        Dialogs::Icon::Warning);
        return false;
    }
    m_caption = u"Suche läuft..."_s;
    Q_EMIT captionChanged(m_caption);
    m_model.setHits({});
    QStringList flags;
    for (bool on : options)
        flags.append(on ? u"1"_s : u"0"_s);
    ServerLink& link = m_entry.session().link();
    const qint64 start = link.clock().tickCount();
    // From level 14 on, all flags and the text go out in the third form. Below that, only the
    // first five flags are sent, with the text as a one-item list.
    const bool third = link.serverLevel() >= levelSucheAlle3;
    const LinkAnswer a = third ? MySucheArtikelAlle3(link, flags, t.text)
                               : MySucheArtikelAlle2(link, flags.mid(0, 5), {t.text});
    const QString took = seconds(link.clock().tickCount() - start);
    log.Log(1, u"SucheArtikelAlle%1 | Zeit: %2"_s.arg(third ? 3 : 2).arg(took), 1);
    // Result 61 is handled as "nothing found": it leaves an empty table and a caption, not an
    // error dialog.
    const bool notFound = !a.ok() && a.result == 61;
    if (!a.ok() && !notFound) {
        m_caption.clear();
        Q_EMIT captionChanged(m_caption);
        dialogs.message(QString(), a.errorText.isEmpty() ? a.message : a.errorText, Dialogs::Buttons::Ok,
                        Dialogs::Icon::Warning);
        return false;
    }
    m_model.setHits(notFound ? QList<SuchErgebnisModel::Hit>() : decodeHits(a.lines, m_entry.suppliers()));
    const int count = int(m_model.hits().size());
    m_baseCaption = u"Gefundene Artikel: %1 | Zeit benötigt: %2 "_s.arg(count).arg(took);
    // The "läuft ..." part stays until InfosAbrufen replaces it with the query time.
    m_caption = m_baseCaption + (count > 0 ? u"Bestandabfrage"_s + u" läuft ..."_s : QString());
    Q_EMIT captionChanged(m_caption);
    m_entry.logEvent(count > 0 ? 17 : 16,
                     u"Erweiterte Suche "_s + (count > 0 ? QString::number(count) : u"0"_s) + u" gefunden"_s,
                     t.text, QString());
    if (count > 0) {
        // The first block is capped by m_maxAbrufen: with 250 hits and a limit of 100, rows 0 to
        // 99 are asked.
        const int n = std::min(count, m_maxAbrufen);
        log.Log(1, u"SucheClick InfosAbrufen für %1 Artikel"_s.arg(n), 1);
        bestandFuer(0, n - 1);
    }
    return true;
}

// Returns the number of articles decoded, or the block size when none were decoded, or 0 when no
// row in view still shows "?".
int ErweiterteSuche::bestandFuer(int firstVisible, int lastVisible) {
    const QList<SuchErgebnisModel::Hit>& hits = m_model.hits();
    // The first row in view that still waits for its stock. Rows far below
    // the first waiting one, reached with the scroll bar, are asked too:
    // otherwise they would show "?" until every row above had been in view.
    int first = -1;
    for (int r = std::max(0, firstVisible); r <= std::min<int>(lastVisible, int(hits.size()) - 1); ++r) {
        if (hits.at(r).bestand == u"?") {
            first = r;
            break;
        }
    }
    if (first < 0)
        return 0;
    // The block runs from the first waiting row for m_maxAbrufen rows, not just to the end of the
    // view. With rows 40 to 60 in view, row 45 as the first "?" and a limit of 100, it asks rows
    // 45 to 144, cut at the last hit.
    const int last = std::min<int>(int(hits.size()) - 1, first + m_maxAbrufen - 1);
    QStringList numbers;
    for (int r = first; r <= last; ++r)
        numbers.append(hits.at(r).nummer);
    Q_EMIT stockLoading(u"Bestände für weitere %1 Artikel werden abgerufen ..."_s.arg(numbers.size()));
    const int n = InfosAbrufen(numbers, false, first, last);
    // What the server did not answer for is not asked again and again.
    QList<SuchErgebnisModel::Bestand> unanswered;
    for (int r = first; r <= last; ++r) {
        if (m_model.hit(r).bestand == u"?")
            unanswered.append({hits.at(r).nummer, u"0"_s, m_model.hit(r).info});
    }
    m_model.setBestaende(unanswered, first, last);
    Q_EMIT stockLoading(QString());
    return n > 0 ? n : int(numbers.size());
}

// Returns the number of articles decoded, or 0 when the request fails. Failures whose text
// contains "WSA Artikel sind fehlerhaft" are dropped without a dialog.
int ErweiterteSuche::InfosAbrufen(const QStringList& numbers, bool infoSeite, int firstRow, int lastRow) {
    Session& session = m_entry.session();
    ServerLink& link = session.link();
    ArtikelInfoListeParams p;
    p.kdnr = link.login().KdNr;
    p.flags = {u"1"_s, u"1"_s, u"1"_s, u"0"_s};
    p.bestandFilter = m_entry.option(u"BESTAND_FILTER_ALLGEMEIN"_s);
    const qint64 start = link.clock().tickCount();
    TArtikelInfoListe liste;
    const LinkAnswer a = MyGetArtikelInfoListe(link, p, numbers, liste);
    const QString took = seconds(link.clock().tickCount() - start);
    m_entry.seams().log.Log(1,
                            u"MyGetArtikelInfoListe "_s + took + u" READ_TIMEOUT="_s +
                                QString::number(session.client().readTimeout()) + u" Error="_s + a.errorText,
                            1);
    if (!a.ok()) {
        const QString error = a.errorText.isEmpty() ? a.message : a.errorText;
        if (!error.contains(u"WSA Artikel sind fehlerhaft"))
            m_entry.seams().dialogs.message(QString(), error, Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        return 0;
    }
    // The stock part of the caption is replaced by the newest.
    m_caption = m_baseCaption + u' ' + u"Bestandabfrage"_s + u": "_s + took;
    Q_EMIT captionChanged(m_caption);
    // Stock, net articles and prices are all asked for.
    const ArtikelInfoInit::Result r = ArtikelInfoInit::init(
        a.lines, true, m_liste, m_sgArtikel, m_gesamt, ArtikelInfoInit::Context::of(session),
        &m_entry.seams().log, u"Erweiterte Suche"_s, true, true);
    if (!r.message.isEmpty())
        m_entry.seams().dialogs.message(QString(), r.message, Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    // The back caption is cleared on every call, so netzartikelInfo sets it again only after this
    // returns.
    m_zurueck.clear();
    if (infoSeite) {
        // Row 1 of sgArtikel: the first decoded article.
        ArtikelInfoSeite::Inputs in;
        in.suppliers = m_entry.suppliers();
        in.prices = m_entry.services().prices;
        in.showPreis = m_entry.option(u"SHOWPREIS"_s);
        in.stock = StockInfo(session, m_entry.services()).settings();
        in.addresses = m_entry.services().addresses;
        m_seite.fill(m_liste, 0, in);
        // The statistics event is written only when exactly one article was decoded.
        if (r.articles == 1 && !m_gesamt.isEmpty()) {
            const TArtikelInfos& g = m_gesamt.first();
            TStatistik e;
            e._Nettopreis = g.NettoPreis;
            e._BestandGes = g.Gesamtbestand;
            e._BestandKdFil = g.KdFilBestand;
            m_entry.logEvent(17, u"Erweiterte Suche"_s, g.Artikelnummer, g.ArtikelBuchgr, e);
        }
    }
    // Rows are matched by article number, so the order of m_gesamt does not matter. The
    // net-article count goes into the info column.
    if (firstRow >= 0) {
        QList<SuchErgebnisModel::Bestand> bestaende;
        bestaende.reserve(m_gesamt.size());
        for (const TArtikelInfos& g : std::as_const(m_gesamt))
            bestaende.append({g.Artikelnummer, g.Gesamtbestand, g.Netzartikelzahl});
        m_model.setBestaende(bestaende, firstRow, lastRow);
    }
    if (infoSeite)
        Q_EMIT infoChanged(true);
    return r.articles;
}

bool ErweiterteSuche::zeigeInfo(int row) {
    if (row < 0 || row >= m_model.rowCount())
        return false;
    // The clicked article is remembered as the one "Zurück" returns to. Passing the row also
    // updates that row's stock in the table.
    m_erstesArtikel = m_model.hit(row).nummer;
    return InfosAbrufen({m_erstesArtikel}, true, row, row) > 0;
}

bool ErweiterteSuche::netzartikelInfo(int netRow) {
    // Rows below 1 and numbers shorter than two characters are refused.
    const QString nummer = m_seite.netzartikel().cell(0, netRow).trimmed();
    if (netRow < 1 || nummer.size() < 2)
        return false;
    // Firstrow -1 leaves the table untouched. When nothing is found, the remembered article is
    // loaded again so the page does not stay on the failed request.
    if (InfosAbrufen({nummer}, true, -1, -1) > 0) {
        m_zurueck = u"Zurück zum Artikel\r\n"_s + m_erstesArtikel;
        Q_EMIT infoChanged(true);
        return true;
    }
    m_entry.seams().dialogs.message(QString(), u"Keine ArtikelInformation gefunden."_s, Dialogs::Buttons::Ok,
                                    Dialogs::Icon::Information);
    zurueckZumArtikel();
    return false;
}

void ErweiterteSuche::zurueckZumArtikel() {
    if (!m_erstesArtikel.isEmpty())
        InfosAbrufen({m_erstesArtikel}, true, -1, -1);
}

void ErweiterteSuche::leereInfo() {
    m_seite.clear();
    m_zurueck.clear();
    Q_EMIT infoChanged(false);
}

// The page's own number, booking group and blocked flag are checked, so the same refusal rules
// apply as in the table.
bool ErweiterteSuche::infoInWarenkorb() {
    if (m_seite.empty())
        return false;
    return uebernehmen(m_seite.nummer(), m_seite.buchgruppe(), m_seite.gesperrt());
}

QList<bool> ErweiterteSuche::gespeicherteOptionen() const {
    bool found = false;
    const QString text = m_entry.session().options().value(u"ERWEITERTESUCHE_OPTIONS"_s, false, &found);
    // Without a stored value, every option is on except the last, "mit gesperrten Artikeln".
    return optionsFrom(found ? text : u"1111111110"_s);
}

bool ErweiterteSuche::schalter(const QString& key) const {
    // Any value other than "OFF" counts as on.
    return m_entry.session().options().value(key) != u"OFF";
}

// A failed write is only logged. The confirmation dialog appears only on success.
bool ErweiterteSuche::optionenSpeichern(const QList<bool>& options) {
    QString error;
    if (!m_entry.session().writeOptions({u"ERWEITERTESUCHE_OPTIONS"_s, optionsText(options)}, QString(),
                                        QString(), &error)) {
        m_entry.seams().log.Log(1, u"ERWEITERTESUCHE_OPTIONS: "_s + error, 1);
        return false;
    }
    m_entry.seams().dialogs.message(QString(), Txt::get(Txt::ESuche_gespeichert), Dialogs::Buttons::Ok,
                                    Dialogs::Icon::Information);
    return true;
}

void ErweiterteSuche::schalterSpeichern(bool autoWildcard, bool umlaute, bool nurMitBestand) {
    Session& session = m_entry.session();
    // Nothing is written unless logged in, and write errors only reach the log.
    if (!session.loggedIn())
        return;
    auto on = [](bool b) { return b ? u"ON"_s : u"OFF"_s; };
    QString error;
    if (!session.writeOptions({u"EWS_PLATZHALTER_AUTO"_s, on(autoWildcard), u"EWS_PLATZHALTER_UMLAUTE"_s,
                               on(umlaute), u"EWS_ARTIKELBESTAND_AUSBLENDEN"_s, on(nurMitBestand)},
                              QString(), QString(), &error))
        m_entry.seams().log.Log(1, u"EWS-Optionen: "_s + error, 1);
}

// Empty for orderable hits and for rows out of range.
QString ErweiterteSuche::refusal(int row) const {
    if (row < 0 || row >= m_model.hits().size())
        return {};
    const SuchErgebnisModel::Hit& h = m_model.hit(row);
    return SuchErgebnisModel::bestellbar(h) ? QString() : ArticleEntry::refusedText(h.nummer);
}

bool ErweiterteSuche::inWarenkorb(int row) {
    if (row < 0 || row >= m_model.hits().size())
        return false;
    const SuchErgebnisModel::Hit& h = m_model.hit(row);
    return uebernehmen(h.nummer, h.buchgruppe, !h.gesperrt.isEmpty());
}

bool ErweiterteSuche::uebernehmen(const QString& nummer, const QString& buchgruppe, bool gesperrt) {
    // The search is asked to close before the number is passed to the article entry.
    if (!SuchErgebnisModel::bestellbar(nummer, buchgruppe, gesperrt)) {
        m_entry.seams().dialogs.message(QString(), ArticleEntry::refusedText(nummer), Dialogs::Buttons::Ok,
                                        Dialogs::Icon::Warning);
        return false;
    }
    Q_EMIT closeRequested();
    // As if typed into the current line's article cell.
    m_entry.ArtikelNummerChange(u"sgVKKL"_s, nummer);
    return true;
}
