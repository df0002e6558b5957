#include "articles/artikelinfoinit.h"

#include "articles/stockrules.h"
#include "grid/stringgrid.h"
#include "model/conversions.h"
#include "platform/logger.h"
#include "session/session.h"

#include <QHash>
#include <QSet>

namespace {

// Line count of the head record. It is also the lowest valid section start, so no section can
// point into the head.
constexpr qsizetype headLines = RecordCodec::fieldCount<TArtikelInfoListeKopf>();

// These checks keep the line lengths of the header constants in step with the record types. One
// grid row holds the article fields plus all price blocks.
static_assert(RecordCodec::fieldCount<TFilialeKurz>() == ArtikelInfoInit::branchLines);
static_assert(RecordCodec::fieldCount<TArtikelPreis>() == ArtikelInfoInit::priceLines);
static_assert(RecordCodec::fieldCount<TArtikelInfoExtended>() == ArtikelInfoInit::articleLines);
static_assert(RecordCodec::fieldCount<TArtikelBestand>() == ArtikelInfoInit::stockLines);
static_assert(ArtikelInfoInit::articleLines + ArtikelInfoInit::priceBlocks * ArtikelInfoInit::priceLines ==
              ArtikelInfoInit::gridColumns);

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Codes are trimmed, blanks are dropped and duplicates collapse.
QSet<QString> codeSet(const QStringList& codes) {
    QSet<QString> out;
    for (const QString& c : codes) {
        const QString code = c.trimmed();
        if (!code.isEmpty())
            out.insert(code);
    }
    return out;
}

// Reads the sections of one answer in order. Every position taken from the
// answer is checked against its length before a line is read, so that a
// broken answer ends with a message instead of reading past its end.
class Reader {
public:
    // Both references are kept, so the lines and the result must outlive the Reader.
    Reader(const QStringList& lines, ArtikelInfoInit::Result& result)
        : m_lines(lines)
        , m_result(result) {}

    // Section k (0 branches ... 4 net articles): its start line from the head.
    bool start(int k, const QString& name, qsizetype& at) {
        // Example: in a 100-line answer, a start of "120", or one inside the head, fails with the
        // message.
        bool ok = false;
        at = m_lines.at(k).trimmed().toLongLong(&ok);
        if (ok && at >= headLines && at < m_lines.size())
            return true;
        return fail(QStringLiteral(
                        "Artikelinfoliste: Abschnitt %1 beginnt in Zeile \"%2\", die Antwort hat %3 Zeilen.")
                        .arg(name, m_lines.at(k).trimmed())
                        .arg(m_lines.size()));
    }

    // The count at a section start and whether count records of length lines
    // fit behind it.
    bool count(qsizetype at, qsizetype length, const QString& name, qsizetype& n) {
        bool ok = false;
        n = m_lines.at(at).trimmed().toLongLong(&ok);
        if (!ok || n < 0)
            return fail(QStringLiteral("Artikelinfoliste: Abschnitt %1 hat keine gültige Anzahl (\"%2\").")
                            .arg(name, m_lines.at(at).trimmed()));
        // room counts the lines behind the count line. Dividing instead of multiplying n by length
        // keeps a huge count from overflowing. Example: at 40 in 100 lines gives a room of 59;
        // with a length of 13, 59/13 = 4, so 4 records fit and 5 fail.
        const qsizetype room = m_lines.size() - at - 1;
        if (room / length < n)
            return fail(
                QStringLiteral(
                    "Artikelinfoliste: Abschnitt %1: %2 Einträge zu je %3 Zeilen passen nicht in die %4 "
                    "Zeilen ab Zeile %5.")
                    .arg(name)
                    .arg(n)
                    .arg(length)
                    .arg(room)
                    .arg(at + 1));
        return true;
    }

    // Section k: its start, its count and that the records fit.
    bool section(int k, const QString& name, qsizetype length, qsizetype& at, qsizetype& n) {
        return start(k, name, at) && count(at, length, name, n);
    }

    // Returning false lets every check end with "return fail(...)".
    bool fail(const QString& message) {
        m_result.message = message;
        return false;
    }

private:
    const QStringList& m_lines;
    ArtikelInfoInit::Result& m_result;
};

// Branch names as the customer knows them; the own warehouse shows as
// "[4]" + code without a name.
void correctBranches(TFilialKurzArray& branches, int tenant) {
    StockSettings format;
    format.tenant = tenant;
    for (TFilialeKurz& f : branches) {
        f.KURZNAME = StockRules::corrected(f.KURZNAME);
        f.BEZEICHNUNG = StockRules::corrected(f.BEZEICHNUNG);
        // The own warehouse is marked by a "[4]" code prefix and an empty name. Any other branch
        // whose DUMMYF0 is above 1 and whose name is not blank gets the display name built for a
        // branch.
        if (f.FILI_ID.trimmed() == StockRules::kindOwnWarehouse) {
            f.CODE = QStringLiteral("[4]") + f.CODE.trimmed();
            f.BEZEICHNUNG.clear();
        } else if (Convert::toIntDef(f.DUMMYF0, 0) > 1 && !f.BEZEICHNUNG.trimmed().isEmpty()) {
            TBestandsInfoFiliale b;
            b.Code = f.CODE;
            b.Bezeichnung = f.BEZEICHNUNG;
            b.Kurzname = f.KURZNAME;
            b.Auftrag = StockRules::kindBranch.toString();
            f.BEZEICHNUNG = StockRules::displayName(b, format);
        }
    }
}

QList<QStringList> gridRows(const TArtikelInfoListe& out, bool threePrices) {
    QList<QStringList> rows;
    rows.reserve(out.ArtikelInfo.size());
    for (qsizetype a = 0; a < out.ArtikelInfo.size(); ++a) {
        QStringList row;
        row.reserve(ArtikelInfoInit::gridColumns);
        RecordCodec::encodeInto(row, out.ArtikelInfo.at(a));
        for (qsizetype p = 0; p < ArtikelInfoInit::priceBlocks; ++p) {
            // Price record a*priceBlocks+p belongs to article a. Without three prices per article,
            // each block is padded with empty cells, so every row still has gridColumns cells.
            if (threePrices)
                RecordCodec::encodeInto(row, out.ArtikelPreise.at(a * ArtikelInfoInit::priceBlocks + p));
            else
                for (qsizetype k = 0; k < ArtikelInfoInit::priceLines; ++k)
                    row.append(QString());
        }
        rows.append(row);
    }
    return rows;
}

void prepareGrid(StringGrid& grid) {
    grid.setHeaders(ArtikelInfoInit::gridHeaders());
    // The grid starts with the heading row only, so a failed decode leaves no stale article rows.
    grid.setRowCount(1);
    for (int c = 0; c < ArtikelInfoInit::gridColumns; ++c)
        grid.setColumnWidth(c, c == 14 || c >= 18 ? 0 : -1);
}

} // namespace

ArtikelInfoInit::Context ArtikelInfoInit::Context::of(const Session& session, bool virtualBranches) {
    Context c;
    c.tenant = session.tenant();
    c.customerBranch = session.customerData().customer.FILIALE.trimmed();
    // allowedBranches is not set here and keeps the value it is constructed with.
    c.gueltigeFilialen = session.customerData().gueltigeFilialen;
    c.virtualBranches = virtualBranches;
    return c;
}

QStringList ArtikelInfoInit::gridHeaders() {
    QStringList h =
        QStringLiteral("NUMMER;TECDOC;Einspeis;Bezeichnung;Bez2;KurzBez;NummerKurz;Buchgruppe;Einheit;PE;"
                       "Karton;Palette;TE;TE-FIX;Altteilsteuer;Tauschwert;VK-Preis;Gesperrt;SERIALID;"
                       "ARTI-ID;NumNetz;NetzIdx;A0;A1;A2;A3;A4")
            .split(QLatin1Char(';'));
    const QStringList price =
        QStringLiteral("Artikelnummer;Nettopreis;Nettobetrag;Bruttobetrag;Bruttopreis;"
                       "Rabattbetrag;Rabatt%;NatRabMenge;Preisart;Stückpreis;PE;Menge;Info")
            .split(QLatin1Char(';'));
    // Every price header is repeated once per block, prefixed M, K and P in that order, for
    // example "MNettopreis".
    for (const QChar block : {QLatin1Char('M'), QLatin1Char('K'), QLatin1Char('P')})
        for (const QString& p : price)
            h.append(block + p);
    return h;
}

ArtikelInfoInit::Result ArtikelInfoInit::init(const QStringList& lines, bool withStock,
                                              TArtikelInfoListe& out, StringGrid& sgArtikel,
                                              QList<TArtikelInfos>& gesamt, const Context& context,
                                              Logger* log, const QString& callInfo, bool withNet,
                                              bool withPrice) {
    Result result;
    // The outputs are cleared and the grid is reset before any check, so an early failure never
    // leaves data from an earlier call.
    out = TArtikelInfoListe();
    gesamt.clear();
    prepareGrid(sgArtikel);
    const auto logLine = [log](const QString& text) {
        if (log)
            log->Log(1, text, 1);
    };
    const auto finish = [&] {
        // finish reports the number of net articles in records, that is, lines divided by
        // netLines.
        result.articles = int(out.ArtikelInfo.size());
        if (log)
            logLine(
                log->stampNow() +
                QStringLiteral(" ArtikelInfoListe.Init: GesamtInfos AnzahlArtikel=%1 ").arg(gesamt.size()) +
                QStringLiteral("AnzahlNetzartikel=%1 Info=%2 B%3 P%4 N%5")
                    .arg(out.Netzartikel.size() / netLines)
                    .arg(callInfo, flag(withStock), flag(withPrice), flag(withNet)));
        return result;
    };
    Reader reader(lines, result);
    const auto broken = [&] {
        logLine(QStringLiteral("ArtikelInfoListe.init: Exception Gesamtliste ") + result.message);
        return finish();
    };

    // With fewer lines than the head, reading the head itself would run past the end.
    if (lines.size() < headLines) {
        reader.fail(QStringLiteral("Artikelinfoliste ist unvollständig: %1 Zeilen.").arg(lines.size()));
        return broken();
    }
    RecordCodec::decodeInto<TArtikelInfoListeKopf>(out, lines, 0, headLines);

    // Branches; stock records find theirs by the code as sent.
    qsizetype at = 0;
    qsizetype numFilialen = 0;
    const QString filialen = QStringLiteral("Filialen");
    if (!reader.section(0, filialen, branchLines, at, numFilialen))
        return broken();
    out.NumFilialen = lines.at(at).trimmed();
    out.Filialen = RecordCodec::decode<TFilialeKurz>(lines, at + 1, numFilialen, branchLines);
    // The map is built before correctBranches adds the "[4]" prefix, so stock records match the
    // codes as sent.
    QHash<QString, qsizetype> branchOfCode;
    for (qsizetype i = 0; i < out.Filialen.size(); ++i)
        branchOfCode.insert(out.Filialen.at(i).CODE.trimmed(), i);
    correctBranches(out.Filialen, context.tenant);

    qsizetype numPreise = 0;
    const QString preise = QStringLiteral("Preise");
    // Prices come before articles; a broken price section stops reading before any article is
    // decoded.
    if (!reader.section(2, preise, priceLines, at, numPreise))
        return broken();
    out.NumPreise = lines.at(at).trimmed();
    out.ArtikelPreise = RecordCodec::decode<TArtikelPreis>(lines, at + 1, numPreise, priceLines);

    qsizetype numArtikel = 0;
    const QString artikel = QStringLiteral("Artikel");
    if (!reader.section(1, artikel, articleLines, at, numArtikel))
        return broken();
    out.NumArtikel = lines.at(at).trimmed();
    out.ArtikelInfo = RecordCodec::decode<TArtikelInfoExtended>(lines, at + 1, numArtikel, articleLines);
    // Three prices per article: wanted quantity, carton, pallet.
    const bool threePrices = numArtikel > 0 && numPreise == numArtikel * ArtikelInfoInit::priceBlocks;
    sgArtikel.setDataRows(gridRows(out, threePrices));

    if (withStock) {
        qsizetype numBestand = 0;
        const QString bestand = QStringLiteral("Bestand");
        // The stock section is read only when asked, and a broken one also skips the net articles.
        if (!reader.section(3, bestand, stockLines, at, numBestand))
            return broken();
        out.NumBestand = lines.at(at).trimmed();
        out.Artikelbestand = RecordCodec::decode<TArtikelBestand>(lines, at + 1, numBestand, stockLines);
        // Example: 4 articles in 3 branches need 12 stock records. On any other count only a
        // message is logged, gesamt stays empty, and reading goes on to the net articles.
        if (numBestand != numArtikel * numFilialen) {
            result.message = QStringLiteral(" Bestandanzahl muss ein vielfaches von Filialzahl sein.\r\n "
                                            "Bestandanzahl=") +
                             QString::number(numBestand) + QStringLiteral(" | Filialzahl=") +
                             QString::number(numFilialen) + QStringLiteral("\r\n") +
                             QStringLiteral(" AnzahlArtikel= %1 * %2 = %3")
                                 .arg(numArtikel)
                                 .arg(numFilialen)
                                 .arg(numArtikel * numFilialen);
            logLine(result.message);
        } else {
            const QSet<QString> gueltig =
                codeSet(context.gueltigeFilialen.split(QLatin1Char(';'), Qt::SkipEmptyParts));
            const QSet<QString> allowed = codeSet(context.allowedBranches);
            const QString kundenFiliale = context.customerBranch.trimmed();
            gesamt.reserve(numArtikel);
            for (qsizetype a = 0; a < numArtikel; ++a) {
                qint64 sum = 0;
                qint64 kundenBestand = 0;
                for (qsizetype j = 0; j < numFilialen; ++j) {
                    // Stock records are laid out article by article, each holding one record per
                    // branch.
                    const qsizetype i = a * numFilialen + j;
                    TArtikelBestand& b = out.Artikelbestand[i];
                    const QString code = b.FilCode.trimmed();
                    // The branch of the same code, else the one at the same place.
                    const TFilialeKurz& branch = out.Filialen.at(branchOfCode.value(code, j));
                    const QString kind = branch.FILI_ID.trimmed();
                    qint64 verfuegbar = Convert::toInt64Def(b.Verfuegbar, 0);
                    // Branch-kind stock counts when there is no valid-branch list or when the code
                    // is valid or allowed. Other kinds count only with virtualBranches, or under
                    // tenant 6 for every record except index 0.
                    if (kind == StockRules::kindBranch && !gueltig.isEmpty() && !gueltig.contains(code) &&
                        !allowed.contains(code))
                        verfuegbar = 0;
                    else if (kind != StockRules::kindBranch && !context.virtualBranches &&
                             !(context.tenant == 6 && i > 0))
                        verfuegbar = 0;
                    if (verfuegbar < 0) {
                        logLine(QStringLiteral("Artikel=") + b.ARTIKELNR + QStringLiteral(" Zentrale=") +
                                b.Zentrale + QStringLiteral(" FilialCode=") + b.FilCode +
                                QStringLiteral(" Verfuegbar=") + b.Verfuegbar);
                        verfuegbar = 0;
                    }
                    // What does not count is not shown either.
                    if (verfuegbar == 0 && Convert::toInt64Def(b.Verfuegbar, 0) != 0)
                        b.Verfuegbar = QStringLiteral("0");
                    sum += verfuegbar;
                    // The customer's own branch is matched by code; if the code appears twice, the
                    // later record wins.
                    if (code == kundenFiliale)
                        kundenBestand = verfuegbar;
                }
                const TArtikelInfoExtended& x = out.ArtikelInfo.at(a);
                TArtikelInfos s;
                s.Artikelnummer = x.NUMMER;
                s.Gesamtbestand = QString::number(sum);
                s.KdFilBestand = QString::number(kundenBestand);
                s.Netzartikelzahl = x.NumNetzartikel;
                // The net price is taken from the article's first price block.
                s.NettoPreis = threePrices ? out.ArtikelPreise.at(a * ArtikelInfoInit::priceBlocks).NETTOPREIS
                                           : QStringLiteral("0,00");
                s.ArtikelBuchgr = x.BUCH_GR;
                gesamt.append(s);
            }
        }
    }

    // Net articles: the count is in lines, 9 per article; a start below 1 means none.
    bool ok = false;
    const qsizetype netStart = lines.at(4).trimmed().toLongLong(&ok);
    // A start that does not parse is not taken as none. It reaches the section check below and
    // fails there with a message.
    if (ok && netStart < 1) {
        out.NumNetzartikel = QStringLiteral("0");
        return finish();
    }
    qsizetype netCount = 0;
    const QString netz = QStringLiteral("Netzartikel");
    QString netMessage;
    {
        // A separate result is used so that a net-article failure cannot replace the stock-count
        // message already stored in result.
        Result netResult;
        Reader netReader(lines, netResult);
        // A length of 1 is passed because the count is in lines, not records.
        if (!netReader.section(4, netz, 1, at, netCount))
            netMessage = netResult.message;
    }
    if (netMessage.isEmpty()) {
        out.NumNetzartikel = lines.at(at).trimmed();
        // Example: with 9 lines per net article, a count of 20 keeps 18 lines, or 2 articles,
        // drops the last 2 lines and reports the remainder.
        const qsizetype whole = netCount - netCount % netLines;
        out.Netzartikel = lines.mid(at + 1, whole);
        if (whole != netCount)
            netMessage =
                QStringLiteral("Artikelinfoliste: %1 Zeilen Netzartikel sind kein Vielfaches von %2.")
                    .arg(netCount)
                    .arg(netLines);
    }
    // Net-article problems never stop the result: whatever was decoded is kept and returned
    // through finish.
    if (!netMessage.isEmpty()) {
        logLine(QStringLiteral("ArtikelInfoListe.init: Exception NetzArtikel ") + netMessage);
        if (result.message.isEmpty())
            result.message = netMessage;
    }
    return finish();
}
