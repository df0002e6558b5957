/*
 * Runs one import into the order draft, from a catalogue basket file (GetImport) or an in-house
 * order file (GetInHouseData). Both run the same way: questions() and makeOrderNumber() settle the
 * draft and the reference, begin() marks the run, the reader's records become ImportLine values,
 * insertAll() identifies the articles, queries stock and inserts, and close() records statistics,
 * builds the summary and starts follow-up work. m_running keeps a second run from starting until
 * close() clears it. The registry handover functions start these imports from values another
 * program left under HKEY_CURRENT_USER.
 */
#include "import/importrun.h"

#include "grid/stringgrid.h"
#include "import/basketreader.h"
#include "import/inhousereader.h"
#include "link/requests/articlerequests.h"
#include "link/textcodec.h"
#include "model/uitexts.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/logger.h"
#include "platform/platform.h"
#include "platform/registrystore.h"
#include "services/clientservices.h"
#include "services/priceservice.h"
#include "services/procurementdecision.h"
#include "services/statisticsservice.h"
#include "services/statistikevent.h"
#include "session/customerdata.h"
#include "session/session.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cmath>

using namespace Qt::StringLiterals;

// What a run reads: its name for the messages and what it read.
struct ImportRun::Source {
    QString name;
    bool inHouse = false;
    int format = -1;
    QString fileName;
    // The reader's result and message, copied before any lines are used.
    int result = 0;
    QString message;
    // Entries of the in-house reader; close() writes them to an error file beside the input file.
    QStringList info;
    // Cleared when reading fails, so close() records zero lines and finishImport() is told nothing
    // was read.
    TVerkaufskladdeArray lines;
};

namespace {

// Nothing shown and never cancelled, until the window lends its own.
class SilentProgress final : public ImportProgress {
public:
    void setMaximum(int) override {}
    void setPosition(int) override {}
    bool cancelled() override { return false; }
};

QString plainCode(const QString& code) {
    bool ok = false;
    const qlonglong n = code.trimmed().toLongLong(&ok);
    // Numeric codes lose leading zeros and spaces, so " 007 " becomes "7"; other text is only
    // trimmed.
    return ok ? QString::number(n) : code.trimmed();
}

ImportLine lineOf(const TVerkaufskladde& k) {
    ImportLine l;
    l.artikelNr = k.ARTIKELNR.trimmed();
    // Catalogue numbers are compared upper-case.
    l.katalogNr = k.DIV_ART_NR.trimmed().toUpper();
    l.einspeiserCode = plainCode(k.HERSTELLERCODE);
    l.einspeiserKurz = k.TEXT_2.trimmed();
    l.ean = k.VGL_NUMMER.trimmed();
    // The integer part of the quantity; "1" when it is no number, or none
    // that an integer holds ("nan", "inf", "1e30").
    bool ok = false;
    const double menge = QString(k.MENGE).replace(u',', u'.').trimmed().toDouble(&ok);
    // The cast truncates toward zero, so "2,7" gives "2" and "-3" gives "-3"; the 9.0e18 bound
    // keeps the value inside the qint64 range.
    l.menge =
        ok && std::isfinite(menge) && std::fabs(menge) < 9.0e18 ? QString::number(qint64(menge)) : u"1"_s;
    l.referenz = k.REFERENZ.trimmed();
    l.lieferungscode = k.LIEFERUNGSCODE.trimmed();
    l.lieferadresse = k.LIEFERADR.trimmed();
    l.filiale = k.FILIALE.trimmed();
    return l;
}

} // namespace

ImportRun::ImportRun(ClientSeams seams, Session& session, const ClientServices& services, QObject* parent)
    : QObject(parent)
    , m_s(seams)
    , m_session(session)
    , m_services(services) {}

ImportRun::~ImportRun() = default;

ImportProgress& ImportRun::progress() const {
    // One silent object serves every run that has no progress of its own.
    static SilentProgress silent;
    return m_progress ? *m_progress : silent;
}

ImportLog& ImportRun::importLog() {
    return m_runLog;
}

void ImportRun::RunLog::add(const QString& text) {
    QString line = text;
    // Line breaks become ';' so each entry stays one line in the log.
    line.replace(u'\n', u';');
    line.replace(u'\r', u';');
    // Entries are also kept locally; close() reads them for the summary.
    m_run.m_logEntries << line;
    if (m_run.m_log)
        m_run.m_log->add(line);
}

void ImportRun::RunLog::clear() {
    m_run.m_logEntries.clear();
    if (m_run.m_log)
        m_run.m_log->clear();
}

bool ImportRun::messagesEnabled() const {
    // A message level of 0 suppresses every dialog of the run.
    return m_session.messageLevel() > 0;
}

void ImportRun::logText(const QString& text) const {
    m_s.log.Log(1, text, 1);
}

QString ImportRun::option(const QString& key) const {
    return m_session.options().value(key).trimmed();
}

int ImportRun::inHouseFormat() const {
    const QString setting = m_session.options().value(u"INHOUSE_FORMAT"_s);
    logText(u"INHOUSE_FORMAT=\""_s + setting + u'"');
    // The choice depends on tenant, customer number and setting; the setting is logged before the
    // choice is made.
    return InHouse::chooseFormat(m_session.tenant(), m_session.link().login().KdNr, setting);
}

bool ImportRun::questions(bool withSender, bool inHouse, bool* kept) {
    ImportDraft& draft = *m_services.importDraft;
    *kept = false;
    const bool ask = messagesEnabled() && withSender;
    // An empty draft has no order to keep, so its old number goes too.
    if (draft.isEmpty()) {
        m_orderNumber.clear();
    } else if (ask) {
        const Dialogs::Answer a = m_s.dialogs.message(
            u"Bestellzeilen löschen ?"_s, u"Möchten Sie die aktuellen Bestellzeilen vorher löschen?"_s,
            Dialogs::Buttons::YesNoCancel, Dialogs::Icon::Question);
        // Cancel on the first question stops the run before anything changes.
        if (a == Dialogs::Answer::Cancel)
            return false;
        if (a == Dialogs::Answer::Yes)
            draft.deleteAll();
        // Asked only for basket imports with a number to keep; any answer but Yes, Cancel
        // included, keeps the number.
        if (a == Dialogs::Answer::No && !inHouse && !m_orderNumber.isEmpty()) {
            const Dialogs::Answer b = m_s.dialogs.message(
                u"Bestell-Nummer überschreiben ?"_s, u"Möchten Sie die alte Best.-Nr. überschreiben?"_s,
                Dialogs::Buttons::YesNoCancel, Dialogs::Icon::Question);
            if (b == Dialogs::Answer::Yes)
                m_orderNumber.clear();
            else
                *kept = true;
        }
    } else {
        // Without asking, a non-empty draft is emptied.
        draft.deleteAll();
    }
    // In-house runs ask about the number separately and may cancel here. The question comes up
    // only when the draft was non-empty, since otherwise the number was cleared above.
    if (inHouse && ask && !m_orderNumber.isEmpty()) {
        const Dialogs::Answer b = m_s.dialogs.message(u"Bestell-Nummer überschreiben ?"_s,
                                                      u"Möchten Sie die alte Best.-Nr. überschreiben?"_s,
                                                      Dialogs::Buttons::YesNoCancel, Dialogs::Icon::Question);
        if (b == Dialogs::Answer::Cancel)
            return false;
        if (b == Dialogs::Answer::Yes)
            m_orderNumber.clear();
        else
            *kept = true;
    }
    return true;
}

bool ImportRun::makeOrderNumber(bool ask, const QString& title) {
    if (m_orderNumber.isEmpty()) {
        // The customer number, '_' and a 14-digit timestamp: a 5-character customer number fills
        // exactly the 20 characters kept below, and longer ones lose timestamp digits.
        m_orderNumber = m_session.link().login().KdNr + u'_' + m_s.clock.now().toString(u"yyyyMMddhhmmss"_s);
        if (ask) {
            QString text = m_orderNumber;
            // Cancelling the input stops the run; the dialog itself limits input to 20 characters.
            if (!m_s.dialogs.inputText(title, Txt::get(Txt::BestellReferenz, {u"20"_s}), text, 20))
                return false;
            m_orderNumber = text;
        }
    }
    // Kept numbers are also cut to 20 characters and trimmed.
    m_orderNumber = m_orderNumber.left(20).trimmed();
    return true;
}

void ImportRun::begin() {
    // Clears the log and replaced list of the previous run; close() undoes the running flags.
    m_running = true;
    m_runLog.clear();
    m_replaced.clear();
    m_services.importDraft->setImportRunning(true);
    Q_EMIT runningChanged(true);
}

QString ImportRun::supplierCode(const QString& shortName, const QString& column) const {
    // Matching ignores case and surrounding spaces; the first row whose column matches gives its
    // Code.
    const QString name = shortName.trimmed().toUpper();
    const StringGrid& suppliers = m_session.einspeiser();
    const int code = suppliers.column(u"Code"_s);
    const int at = suppliers.column(column);
    // A grid without the Code column or the asked column yields no code.
    if (name.isEmpty() || code < 0 || at < 0)
        return {};
    for (int row = 1; row < suppliers.rowCount(); ++row)
        if (suppliers.cell(at, row).trimmed().toUpper() == name)
            return suppliers.cell(code, row).trimmed();
    return {};
}

bool ImportRun::identify(QList<ImportLine>& lines, QList<TArtikelRecord>& records, QStringList& suchliste,
                         bool inHouse, QStringList* replaced) {
    ImportProgress& progress = this->progress();
    ImportArticles& articles = *m_services.importArticles;
    // For basket imports this only reports progress; cancelling is checked only for in-house runs.
    progress.setMaximum(int(lines.size()));
    QHash<QString, QString> successors;
    QHash<QString, ImportArticles::Identified> identified;
    for (int i = 0; i < lines.size(); ++i) {
        if (inHouse && progress.cancelled())
            return false;
        progress.setPosition(i);
        ImportLine& l = lines[i];
        // The search entry is the article number, else the catalogue number, else the EAN. Index i
        // of suchliste, records and lines stays aligned.
        suchliste << (!l.artikelNr.isEmpty() ? l.artikelNr : !l.katalogNr.isEmpty() ? l.katalogNr : l.ean);
        TArtikelRecord r;
        r.VKKL_index = i;
        // Refused lines keep a record with their search text but are not looked up.
        if (!l.refusal.isEmpty()) {
            r.ArtikelNummer = suchliste.last();
            records << r;
            continue;
        }
        // The same reference on many lines is identified once per run.
        const QString ean = inHouse ? l.ean : QString();
        const QString key =
            QStringList{l.artikelNr, l.katalogNr, l.einspeiserCode, l.einspeiserKurz, ean}.join(u'\x1f');
        auto known = identified.constFind(key);
        if (known == identified.cend())
            known = identified.insert(key,
                                      articles.IdentifiziereArtikel(l.artikelNr, l.katalogNr,
                                                                    l.einspeiserCode, l.einspeiserKurz, ean));
        const ImportArticles::Identified id = *known;
        r.ArtikelNummer = id.nummer;
        r.BUCH_Gruppe = id.buchGruppe;
        r.FIXE_TE = id.te.trimmed();
        r.TE_IST_FIX = u"1"_s;
        r.ART_ID_Nummer = id.artiId;
        // In-house lines also need a booking group other than "0" to count as found.
        const bool found = id.identified && (!inHouse || id.buchGruppe.trimmed() != u"0");
        if (found) {
            r.gefunden = true;
            suchliste.last() = id.nummer;
            // A found article's number replaces the search entry and the line's own number.
            l.artikelNr = id.nummer;
            if (inHouse && replaced) {
                // Successors are cached per article number, empty ones too, so each article is
                // asked once per run.
                if (!successors.contains(id.nummer)) {
                    // The server lists every relation of the article; only
                    // one of type 1 ("Abgelöst") names a successor.
                    TArtikelnetzArray net;
                    QString successor;
                    if (MySucheNetzArtikelKurz2(m_session.link(), id.nummer, u"1"_s, net).ok())
                        for (const TArtikelnetz& n : std::as_const(net))
                            if (successor.isEmpty() && n.TYP.trimmed() == u"1")
                                successor = n.ARTIKELNR.trimmed();
                    successors.insert(id.nummer, successor);
                }
                const QString by = successors.value(id.nummer);
                if (!by.isEmpty() && by != id.nummer)
                    *replaced << u"Importzeile %1: %2 wurde abgelöst durch %3"_s.arg(i + 1).arg(id.nummer,
                                                                                                by);
            }
        } else {
            r.ArtikelNummer = suchliste.last();
        }
        records << r;
    }
    return true;
}

void ImportRun::inHouseDelivery(int format, int lineNo, ImportLine& line) const {
    const QString n = QString::number(lineNo);
    // Sets the refusal text for a line whose supplier code is missing.
    const auto noCode = [&](const QString& gueltig) {
        line.refusal = u"Datenzeile "_s + n + u" hat keinen "_s + gueltig + u" EinspeiserCode (\""_s +
                       line.einspeiserKurz + u"\")"_s;
    };
    switch (format) {
    case InHouse::Norbek:
    case InHouse::Sorvani:
        // A missing code is looked up from the short name in the supplier grid's "Micro" column
        // for Norbek and "Mini" for Sorvani.
        if (!line.katalogNr.isEmpty() && line.einspeiserCode.isEmpty() && !line.einspeiserKurz.isEmpty())
            line.einspeiserCode =
                supplierCode(line.einspeiserKurz, format == InHouse::Norbek ? u"Micro"_s : u"Mini"_s);
        if (!line.katalogNr.isEmpty() && line.einspeiserCode.isEmpty())
            noCode(u"gültige"_s);
        line.lieferadresse.clear();
        line.filiale.clear();
        // Norbek always drops the delivery code; Sorvani drops it only when it is "3".
        if (format == InHouse::Norbek || line.lieferungscode == u"3")
            line.lieferungscode.clear();
        break;
    case InHouse::Pelkor:
        if (!line.katalogNr.isEmpty() && line.einspeiserCode.isEmpty())
            noCode(u"gültigen"_s);
        line.lieferadresse.clear();
        line.filiale.clear();
        // Pelkor lines always get delivery code "20".
        line.lieferungscode = u"20"_s;
        break;
    case InHouse::Brisk:
    case InHouse::Flexibel:
        // These formats refuse only lines that also lack an article number.
        if (!line.katalogNr.isEmpty() && line.artikelNr.isEmpty() && line.einspeiserCode.isEmpty())
            noCode(u"gültige"_s);
        break;
    case InHouse::Valtrino:
    case InHouse::WebShop:
    case InHouse::Profi:
        if (line.lieferungscode == u"$") {
            const CustomerData& data = m_session.customerData();
            QString code;
            // A "$" takes the first delivery code of type "1" whose pickup branch is the
            // customer's branch.
            for (const TLieferung& l : data.deliveryCodes) {
                if (l.LIEFERART.trimmed() == u"1" &&
                    l.ABHOL_ZIELFILIALE.trimmed() == data.customer.FILIALE.trimmed()) {
                    code = l.CODE.trimmed();
                    break;
                }
            }
            // The refusal quotes the "$" before the code is replaced by an empty one.
            if (code.isEmpty())
                line.refusal = u"Datenzeile %1 hat keinen gültigen Lieferungscode (\"%2\")"_s.arg(
                    n, line.lieferungscode);
            line.lieferungscode = code;
        }
        break;
    default:
        // Unknown formats refuse every line that reaches this function.
        line.refusal = u"Datenzeile "_s + n + u" hat ungültiges Kundenformat."_s;
        break;
    }
}

void ImportRun::GetImport(bool withSender, int type) {
    // A call during a running import is ignored.
    if (m_running)
        return;
    Source src;
    src.name = Basket::importName(type);
    bool kept = false;
    if (!questions(withSender, false, &kept))
        return;
    m_bestellInfo = m_services.importDraft->firstBestellInfo();
    // Asks only when dialogs are on, a sender started the run and the old number was not kept.
    if (!makeOrderNumber(messagesEnabled() && withSender && !kept, src.name + u" Import"_s))
        return;
    logText(u"GetImportData  Bestellnummer "_s + m_orderNumber);
    m_services.importDraft->reapplyLastQuantity();
    begin();
    const Basket::LoadResult read =
        Basket::LoadImportData(m_s.platform, type, option(u"_M_SONSTIGES_KATALOG"_s) == u"1");
    src.result = read.result;
    src.message = read.message;
    src.lines = read.lines;
    QList<ImportLine> lines;
    ImportDraft::Result result;
    // A failed read shows its message and still ends through close().
    if (read.result != 0) {
        if (messagesEnabled())
            m_s.dialogs.message(QString(), read.message);
        logText(src.name + u" GetImportData "_s + read.message);
        src.lines.clear();
    } else {
        logText(u"Warenkorb-Datei erfolgreich gelesen"_s);
        ImportLog& log = importLog();
        log.add(u"Kundennr=%1;Benutzer=%2;Importtyp=%3;"_s.arg(m_session.link().login().KdNr,
                                                               m_session.link().login().User, src.name));
        log.add(u"Anzahl Artikelzeilen=%1"_s.arg(read.lines.size()));
        for (const TVerkaufskladde& k : read.lines)
            lines << lineOf(k);
        // Basket runs pass no list, so identify() does no successor lookups.
        result = insertAll(src, lines, nullptr);
    }
    close(src, result, withSender);
}

ImportDraft::Result ImportRun::insertAll(const Source& src, QList<ImportLine>& lines, QStringList* replaced) {
    ImportDraft::Result result;
    ImportProgress& bar = progress();
    // The draft's import point is taken before identification starts.
    m_point = m_services.importDraft->beginImport();
    QList<TArtikelRecord> records;
    QStringList suchliste;
    Q_EMIT statusText(u"%1 Artikel werden identifiziert ..."_s.arg(lines.size()));
    QElapsedTimer timer;
    timer.start();
    // A cancelled identification returns before any stock query or insert.
    if (!identify(lines, records, suchliste, src.inHouse, replaced)) {
        result.cancelled = true;
        return result;
    }
    if (src.inHouse) {
        logText(u"Zeit ArtikelSuche fuer %1 Artikel: %2"_s.arg(lines.size()).arg(timer.elapsed()));
        logText(u"Jetzt Bestandabfrage:"_s);
    }
    timer.restart();
    Q_EMIT statusText(u"Bestandsabfrage für %1 Artikel läuft ..."_s.arg(suchliste.size()));
    QString message;
    const int stock = m_services.importArticles->getAlleArtikelInfo(suchliste, records, &bar, &message);
    if (src.inHouse)
        logText(u"Zeit getAlleArtikelInfo: %1millisek"_s.arg(timer.elapsed()));
    // -1 from the stock query means the run was cancelled.
    if (stock == -1) {
        result.cancelled = true;
        return result;
    }
    // Any other nonzero result shows the message. Basket runs then insert anyway; in-house runs
    // stop.
    if (stock != 0) {
        if (messagesEnabled())
            m_s.dialogs.message(QString(), message);
        if (src.inHouse) {
            // Without stock an in-house file inserts nothing.
            logText(u"Fehler bei Import "_s + m_s.clock.now().toString(u"hh:mm:ss"_s));
            result.cancelled = true;
            return result;
        }
    } else if (src.inHouse) {
        logText(u"Bestandabfrage fertig, es folgt Artikel in Kladde einfügen:"_s);
    }
    bar.setMaximum(int(lines.size()));
    bar.setPosition(0);
    Q_EMIT statusText(u"%1 Artikel werden in den Warenkorb eingefügt ..."_s.arg(lines.size()));
    ImportDraft::Options options;
    options.importName = src.name;
    options.orderNumber = m_orderNumber;
    options.bestellInfo = m_bestellInfo;
    options.inHouse = src.inHouse;
    result = m_services.importDraft->insertLines(lines, records, options, bar, importLog());
    m_deposits.clear();
    // The deposit values of found articles are kept for the hint in close().
    for (const TArtikelRecord& r : std::as_const(records))
        if (r.gefunden)
            m_deposits.append({r.ArtikelNummer, r.TAUSCHWERT});
    return result;
}

void ImportRun::GetInHouseData(bool withSender, int format, const QString& fileName, QString* message) {
    if (m_running)
        return;
    Source src;
    src.inHouse = true;
    src.format = format;
    src.name = InHouse::formatName(format);
    src.fileName = fileName;
    // An empty file name only warns; the reader still runs.
    if (fileName.trimmed().isEmpty() && messagesEnabled())
        m_s.dialogs.message(QString(), u"GetInHouseData  Filename ist leer: "_s + m_orderNumber);
    bool kept = false;
    if (!questions(withSender, true, &kept))
        return;
    m_bestellInfo = m_services.importDraft->firstBestellInfo();
    const QString setting = m_session.options().value(u"INHOUSE_FORMAT"_s);
    // Norbek always asks for a reference, and Flexibel asks unless its setting mentions
    // Bestellreferenz; other formats never ask.
    const bool ownReference =
        format != InHouse::Norbek && (format != InHouse::Flexibel || setting.contains(u"Bestellreferenz"_s));
    const bool ask = !ownReference && messagesEnabled() && !kept && withSender;
    if (!makeOrderNumber(ask, Txt::get(Txt::BestellRefTitel)))
        return;
    logText(u"GetInHouseData  Bestellnummer "_s + m_orderNumber);
    m_services.importDraft->reapplyLastQuantity();
    begin();
    const InHouse::LoadResult read = InHouse::LoadInHouseData(format, m_session.link().login().KdNr, fileName,
                                                              InHouse::flexibleColumns(setting));
    src.result = read.result;
    src.message = read.message;
    src.info = read.info;
    src.lines = read.lines;
    QList<ImportLine> lines;
    ImportDraft::Result result;
    QStringList replaced;
    ImportLog& log = importLog();
    // A failed read or an empty file both end here.
    if (read.result != 0 || read.lines.isEmpty()) {
        // With no reader message, the text names the file; the first info entry is added on a new
        // line.
        QString text = read.message.isEmpty() ? u"Fehler bei Import von "_s + fileName : read.message;
        if (!read.info.isEmpty())
            text += u"\r\n"_s + read.info.first();
        if (messagesEnabled())
            m_s.dialogs.message(QString(), text);
        logText(src.name + u" GetInHouseData "_s + text);
        // Two blank entries fill indexes 0 and 1, which close() skips, so the note lands in the
        // summary. The success path fills those indexes with its two header lines.
        if (m_logEntries.isEmpty()) {
            log.add(QString());
            log.add(QString());
            log.add(u"Hinweis: "_s + text);
        }
        src.lines.clear();
        if (message)
            *message = text;
    } else {
        // These formats take the reference of the first line, even when it is empty; others take
        // the reader's order number only when it has one.
        if (format == InHouse::Sorvani || format == InHouse::Pelkor || format == InHouse::Brisk ||
            format == InHouse::Flexibel)
            m_orderNumber = read.lines.first().REFERENZ.trimmed();
        else if (!read.orderNumber.isEmpty())
            m_orderNumber = read.orderNumber.left(20).trimmed();
        log.add(u"Kundennr=%1;Benutzer=%2;Importtyp=%3 %4"_s.arg(
            m_session.link().login().KdNr, m_session.link().login().User, src.name, read.message));
        log.add(u"Anzahl Artikelzeilen=%1 Importdatei=%2"_s.arg(read.lines.size()).arg(fileName));
        for (const QString& entry : read.info)
            log.add(u"Import-Fehler: "_s + entry);
        logText(u"InHousedatei eingelesen, es folgt Artikelsuche für %1 Artikel:"_s.arg(read.lines.size()));
        for (int i = 0; i < read.lines.size(); ++i) {
            ImportLine l = lineOf(read.lines.at(i));
            // Line numbers count from 1. A line with no article number, catalogue number or EAN is
            // refused before its format is checked.
            if (l.artikelNr.isEmpty() && l.katalogNr.isEmpty() && l.ean.isEmpty())
                l.refusal = u"Datenzeile %1 hat keine Artikelreferenz"_s.arg(i + 1);
            else
                inHouseDelivery(format, i + 1, l);
            QString supplier;
            if (!l.einspeiserCode.isEmpty())
                supplier = u"\", Einspeiser "_s + l.einspeiserCode + u'=' + supplierName(l.einspeiserCode);
            else
                supplier = u"\""_s;
            // The shown number prefers the EAN over the catalogue number, unlike the search order
            // in identify().
            l.shownNumber = !l.artikelNr.isEmpty() ? l.artikelNr : !l.ean.isEmpty() ? l.ean : l.katalogNr;
            l.failureDetail =
                u" \""_s + l.shownNumber + u"\", \""_s + l.katalogNr + supplier + u" Menge="_s + l.menge;
            if (!l.ean.isEmpty())
                l.failureDetail += u" EAN-Nummer ungültig: "_s + l.ean;
            lines << l;
        }
        result = insertAll(src, lines, &replaced);
        // The text is extended only when a caller passed a message and the insert was cancelled.
        if (result.cancelled && message)
            *message += u" Import manuell abgebrochen"_s;
    }
    m_replaced = replaced;
    close(src, result, withSender);
}

QString ImportRun::supplierName(const QString& code) const {
    const StringGrid& suppliers = m_session.einspeiser();
    const int c = suppliers.column(u"Code"_s);
    const int name = suppliers.column(u"Kurz"_s);
    // Maps Code to the Kurz column; code comparison is exact after trimming.
    if (c < 0 || name < 0)
        return {};
    for (int row = 1; row < suppliers.rowCount(); ++row)
        if (suppliers.cell(c, row).trimmed() == code)
            return suppliers.cell(name, row).trimmed();
    return {};
}

void ImportRun::close(const Source& src, const ImportDraft::Result& result, bool withSender) {
    ImportDraft& draft = *m_services.importDraft;
    QString detail;
    // Up to five article numbers, each padded or cut to 20 characters: three lines give a
    // 60-character detail.
    for (int i = 0; i < std::min<qsizetype>(5, src.lines.size()); ++i)
        detail += src.lines.at(i).ARTIKELNR.trimmed().leftJustified(20, u' ', true);
    m_services.statistics->record(
        set_statistik_record(10,
                             src.inHouse ? u"Inhouse-Import Zeilen=%1"_s.arg(src.lines.size())
                                         : u"Import=%1 Zeilen=%2"_s.arg(src.name).arg(src.lines.size()),
                             detail));
    m_running = false;
    draft.setImportRunning(false);
    logText(u"Import fertig evtl. noch neue Zeile:"_s);
    // The draft is told whether any lines were read at all.
    draft.finishImport(!src.lines.isEmpty());
    Q_EMIT runningChanged(false);

    QString summary = u"Datenimport "_s + src.name;
    // Only in-house runs report cancelling; basket summaries always give the reference.
    if (src.inHouse && result.cancelled)
        summary += u" abgebrochen."_s;
    else
        summary += u" beendet. Referenz="_s + m_orderNumber;
    if (result.companions > 0)
        summary += src.inHouse ? u"\r\nEs wurden %1 Mitverkaufsartikel hinzugefügt."_s.arg(result.companions)
                               : u". Es wurden %1 Mitverkaufsartikel hinzugefügt"_s.arg(result.companions);
    if (src.inHouse && !m_replaced.isEmpty())
        summary +=
            u"\r\nAbgelöste Artikel (evtl. manuell nachbearbeiten):\r\n"_s + m_replaced.join(u"\r\n"_s);
    // Entries from index 2 on: in-house runs take those containing "Zeile " or starting with
    // "Hinweis:", basket runs only those starting with "Zeile ".
    if (m_logEntries.size() > 2) {
        summary += u"\r\nImportinformationen:"_s;
        for (int i = 2; i < m_logEntries.size(); ++i) {
            const QString& e = m_logEntries.at(i);
            if (src.inHouse ? (e.contains(u"Zeile "_s) || e.startsWith(u"Hinweis:"_s))
                            : e.startsWith(u"Zeile "_s))
                summary += u"\r\n"_s + e;
        }
    }
    m_summary = summary;
    logText(summary);
    // For in-house runs the dialog also needs a sender.
    const bool show = messagesEnabled() && !src.lines.isEmpty() && (!src.inHouse || withSender);
    if (show)
        m_s.dialogs.message(u"Datenimport "_s + src.name, summary);
    if (src.inHouse)
        Q_EMIT statusText(u"TotalInsert=%1"_s.arg(result.insertMs));
    if (option(u"TAUSCHWERT_ZEIGEN_BEI_IMPORT"_s) == u"ON")
        m_services.prices->importDepositHint(m_deposits, result.cancelled);
    m_deposits.clear();
    if (src.inHouse && !src.info.isEmpty()) {
        // "/in/order.csv" gives "/in/order.err"; without a sender a timestamp follows the ".err".
        QString errorFile =
            QFileInfo(src.fileName).path() + u'/' + QFileInfo(src.fileName).completeBaseName() + u".err"_s;
        if (!withSender)
            errorFile += u"_nachEinlesung"_s + m_s.clock.now().toString(u"yyyyMMddhhmmss"_s);
        QSaveFile out(errorFile);
        if (out.open(QIODevice::WriteOnly)) {
            // In the code page the order files come in.
            out.write(TextCodec::toAnsi(src.info.join(u"\r\n"_s) + u"\r\n"_s));
            // QSaveFile replaces the file only on a successful commit; a failed commit is logged.
            if (!out.commit())
                logText(u"Fehlerdatei nicht geschrieben: "_s + errorFile);
        }
    }
    if (!src.inHouse)
        logText(u"GetImport Ende"_s);
    // The express order runs after every import, failed ones included, when the option is ON.
    if (option(u"IMPORT_LAGERAUFTRAG_EXPRESS"_s) == u"ON")
        m_services.procurement->LagerauftragExpress();
}

ImportRun::Catalogue ImportRun::catalogueOf(int tenant, int catalogId) {
    // For these three tenants the flag is true only for one catalogue id; all other tenants get
    // true with an empty folder.
    switch (tenant) {
    case 6:
        return {catalogId == 662, u"Durnak"_s};
    case 4:
        return {catalogId == 345, u"Velkor"_s};
    case 1:
        return {catalogId == 22, u"Zelmor"_s};
    default:
        return {true, QString()};
    }
}

QString ImportRun::profiBasket(const QString& folder) const {
    QString base = m_s.platform.environment(u"APPDATA"_s);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Under APPDATA, else the generic configuration folder, the basket sits in the given folder's
    // subfolder as Warenkorb.txt.
    return QDir(base).filePath(u"BeraCom/QTX/"_s + folder + u"/Warenkorb.txt"_s);
}

void ImportRun::setStartParameters(const QString& sharedKey, const QString& parameter, bool pending,
                                   const QString& programPath) {
    // These values are read later by the handover, pending-import and IMPORTAKTIV functions.
    m_sharedKey = sharedKey;
    m_parameter = parameter;
    m_pending = pending;
    m_programPath = programPath;
}

QString ImportRun::importAktiv() const {
    return m_s.platform.registry().readString(RegistryStore::HKEY_CURRENT_USER, m_sharedKey,
                                              u"IMPORTAKTIV"_s);
}

void ImportRun::writeImportAktiv(const QString& value) {
    RegistryStore& reg = m_s.platform.registry();
    const auto key = RegistryStore::HKEY_CURRENT_USER;
    // An empty parameter is written as "IMPORT=CCD32OL"; IMPORTAKTIV is written last.
    reg.writeString(key, m_sharedKey, u"PATH"_s, m_programPath);
    reg.writeString(key, m_sharedKey, u"PARAMETER"_s,
                    m_parameter.isEmpty() ? u"IMPORT=CCD32OL"_s : m_parameter);
    reg.writeString(key, m_sharedKey, u"IMPORTAKTIV"_s, value);
}

void ImportRun::handOverImport() {
    RegistryStore& reg = m_s.platform.registry();
    const QString profi = reg.readString(RegistryStore::HKEY_CURRENT_USER, m_sharedKey, u"PARPROFI"_s);
    logText(u"READ REGISTRY: "_s + profi);
    // Either this run's parameter or PARPROFI can ask for the in-house Profi path; otherwise the
    // type 1 basket is imported.
    if (m_parameter != u"IMPORT=PROFI" && profi != u"IMPORT=PROFI") {
        GetImport(true, 1);
        return;
    }
    logText(u"Profi booster activated"_s);
    // Catalogue id 0 is passed, so only the tenant's folder is used.
    const QString path = profiBasket(catalogueOf(m_session.tenant(), 0).folder);
    GetInHouseData(true, InHouse::Profi, path);
    logText(u"Profi in house path: "_s + path);
    // Clearing PARPROFI means the next handover needs a new request for the Profi path.
    reg.writeString(RegistryStore::HKEY_CURRENT_USER, m_sharedKey, u"PARPROFI"_s, QString());
}

void ImportRun::startPendingImport() {
    if (!m_pending)
        return;
    // Cleared first so the import runs once.
    m_pending = false;
    writeImportAktiv(u"JA"_s);
    // Reads back the parameter just written, which is this run's parameter or the default.
    const QString parameter =
        m_s.platform.registry().readString(RegistryStore::HKEY_CURRENT_USER, m_sharedKey, u"PARAMETER"_s);
    m_s.clock.pause(500);
    // Other parameters import nothing, yet IMPORTAKTIV still goes to "JA" and back to "NEIN".
    if (parameter == u"IMPORT=CCD32OL")
        GetImport(true, 1);
    else if (parameter == u"IMPORT=PROFI")
        GetInHouseData(true, InHouse::Profi, profiBasket(catalogueOf(m_session.tenant(), 0).folder));
    writeImportAktiv(u"NEIN"_s);
}
