/*
 * Books the marked lines of the draft grid as an order on the server, then brings the grid back in
 * line. do_Bestellung runs the steps in a fixed order: compare grid and server, scan the marked
 * rows, settle the reference, ask the user, take own-warehouse lines off the server draft,
 * snapshot the draft, book, record history and statistics, read the draft again for lines the
 * server kept, report those and show the confirmation. Every exit after the scan goes through
 * finish, which reloads the grid and puts back the quantities of unmarked rows and the server's
 * reasons. m_referenz carries the reference between the steps; finish empties it.
 */
#include "order/booking.h"

#include "link/requests/draftrequests.h"
#include "link/requests/mailrequests.h"
#include "link/requests/sessionrequests.h"
#include "model/conversions.h"
#include "model/formatde.h"
#include "model/uitexts.h"
#include "order/confirmationwindow.h"
#include "order/draftorder.h"
#include "order/ownwarehouse.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "services/clientservices.h"
#include "services/deliveryaddresses.h"
#include "services/statisticsservice.h"
#include "services/vkklcolumns.h"
#include "session/lokalini.h"
#include "session/session.h"

#include <QDir>
#include <QSaveFile>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace VkklColumns;

namespace {

QString flag(bool on) {
    return on ? u"TRUE"_s : u"FALSE"_s;
}

// A row is marked when its order cell reads "ja" in any case, blanks ignored; every loop here
// starts at row 1 and never looks at row 0.
bool isJa(const StringGrid& g, int row) {
    return g.cell(iBestellen, row).trimmed().toUpper() == u"JA";
}

// The row of a line key in the grid, or -1.
int rowOf(const StringGrid& g, const QString& key) {
    // A blank key gives -1, so an empty key never matches a row whose key cell is empty as well.
    if (key.trimmed().isEmpty())
        return -1;
    for (int r = 1; r < g.rowCount(); ++r) {
        if (g.cell(iVkklId, r) == key)
            return r;
    }
    return -1;
}

// Longest order reference in characters: the input dialog is limited to it and settleReference
// cuts to it.
constexpr int maxReference = 20;
constexpr qsizetype maxHistory = 2000;

} // namespace

Booking::Booking(DraftOrder& draft, Session& session, const LokalIni* ini)
    : m_draft(draft)
    , m_d(draft.context())
    , m_session(session)
    , m_ini(ini) {}

// Only the text up to and including the first ";" is dropped, one entry per call, and only when
// the old history is already over the limit. Example: "a;b;" above 2000 characters plus " 3 Zeilen
// ...;" gives "b; 3 Zeilen ...;". A long history without any ";" is emptied.
QString Booking::appendHistory(const QString& history, const QString& entry) {
    QString h = history;
    if (h.size() > maxHistory) {
        const qsizetype cut = h.indexOf(u';');
        h = cut < 0 ? QString() : h.mid(cut + 1);
    }
    return h + entry;
}

// The draft is compared with the server before anything else; a difference stops the booking at
// once, without scan, reference or the reload that finish would do.
QString Booking::do_Bestellung() {
    StringGrid& g = m_d.grid;
    if (m_draft.ChkVKKL(true) != 0) {
        show(QString(), u"Achtung: Bestellung nicht möglich, da die Verkaufskladde vom Server abweicht!\n\n"
                        u"Beenden Sie Zelmor-Online und starten es erneut."_s);
        // Nothing was booked: a caller that ends the program must not go on.
        return abbruch();
    }
    log(u"do_bestellung Datei= ErrFile= LogFile="_s);
    // Server time, with the local clock as fallback; the scan judges the night-express lines by
    // it.
    m_serverzeit = serverTime(u"do_bestellung"_s);

    const Scan s = scan(m_serverzeit);
    Failures failures;
    // Each early exit from here on runs finish with the still empty failures, so the grid is
    // reloaded although nothing was booked.
    const auto cancel = [&] {
        finish(s, failures);
        return abbruch();
    };
    // The question comes only when at least one marked night-express line fails check_NEXfahrt;
    // any answer but Yes cancels.
    if (s.nexLate > 0 &&
        m_d.s.dialogs.message(u"Hinweis Nachtexpress"_s, Txt::get(Txt::NEX_morgen), Dialogs::Buttons::YesNo,
                              Dialogs::Icon::Question) != Dialogs::Answer::Yes)
        return cancel();
    // With no marked rows the hint appears only when messages are enabled, but the booking is
    // cancelled either way.
    if (s.marked == 0) {
        if (messages())
            show(QString(), Txt::get(Txt::keineBestellzeilen));
        return cancel();
    }
    if (!settleReference(s))
        return cancel();

    // A switch is on when its RUNTIME entry reads "on" in any case; without a LokalIni both stay
    // off. Deleting after the run applies only to a simulation.
    const auto runtime = [this](const QString& key) {
        return m_ini && m_ini->read(u"RUNTIME"_s, key).trimmed().toUpper() == u"ON";
    };
    const bool simulate = runtime(u"Buchung_Simulieren"_s);
    const bool deleteAfter = simulate && runtime(u"Buchung_Loeschen"_s);
    if (!confirm(s.marked, simulate))
        return cancel();

    // The own-warehouse keys must be known before the snapshot, which flags them in its copy and
    // deletes them from the server draft; the snapshot runs in a simulation as well.
    const QStringList own = takeOwnWarehouseLines();
    const bool real = !simulate;
    if (simulate)
        show(QString(), u"Auftrag wird simuliert."_s);
    snapshot(own);
    const qint64 started = m_d.s.clock.tickCount();
    // A simulation never calls the server. When the real booking fails, the grid is cut to at most
    // two rows before finish clears and reloads it.
    if (real && !book(s.marked)) {
        g.setRowCount(std::min(g.rowCount(), 2));
        finish(s, failures);
        // The server booked nothing; the program end must not take it as done.
        return abbruch();
    }
    // Statistics are recorded for a simulation too; the booking history only for a real booking.
    afterBooking(real, started, s.marked);

    failures = findUnbooked(real);
    // Own-warehouse lines count among the marked ones. Example: 5 marked and 2 kept by the server
    // give 3 booked; a simulation always has 0 failures.
    const int booked = s.marked - failures.count;
    bool shown = false;
    // The confirmation is built only when something was booked and a window is bound; shown stays
    // false when initgrid finds no rows to show.
    if (booked > 0 && m_confirmation) {
        BookedOrder order{m_vorbuchen, FormatDE::formatDateTime(m_serverzeit), m_referenz, m_returns};
        shown = m_confirmation->initgrid(g, order);
        log(u"Druckinit fertig anzahlfehler=%1"_s.arg(failures.count));
    }
    // When every marked line failed, the result is an empty string rather than abbruch().
    if (failures.count > 0) {
        reportFailures(failures, booked);
        if (booked <= 0) {
            finish(s, failures);
            return QString();
        }
    }
    if (m_session.settings().auftragDrucken > 0 && shown) {
        log(u"Es folgt Druckform.showmodal "_s + m_d.s.clock.now().toString(u"hh:mm:ss"_s));
        m_confirmation->showModal();
        log(u"Druckform.showmodal fertig "_s + m_d.s.clock.now().toString(u"hh:mm:ss"_s));
    }
    // Only in a simulation with Buchung_Loeschen: the still marked lines are deleted from the
    // server before finish reloads the grid.
    if (deleteAfter)
        deleteMarked();
    finish(s, failures);
    return QString();
}

// Collects in one pass what the booking needs. Unmarked rows are remembered as text so finish can
// put back their article and quantity after the reload.
Booking::Scan Booking::scan(const QDateTime& serverTime) const {
    const StringGrid& g = m_d.grid;
    Scan s;
    const bool tenant4 = m_d.settings.tenant == 4;
    for (int r = 1; r < g.rowCount(); ++r) {
        if (!isJa(g, r)) {
            s.unmarked.append(QStringList{g.cell(iVkklId, r), g.cell(iArtikelnummer, r), g.cell(iMenge, r),
                                          g.cell(iBestellen, r), g.cell(iLieferadresse, r),
                                          g.cell(iLieferungsart, r)}
                                  .join(u';'));
            continue;
        }
        // lastReference is the last non-empty reference in grid order; references keeps one
        // spelling per reference regardless of case, the first one met.
        const QString ref = g.cell(iReferenz, r).trimmed();
        if (!ref.isEmpty()) {
            s.lastReference = ref;
            const bool known = std::any_of(s.references.cbegin(), s.references.cend(), [&](const QString& x) {
                return x.compare(ref, Qt::CaseInsensitive) == 0;
            });
            if (!known)
                s.references.append(ref);
        }
        const QString art = g.cell(iArt, r).trimmed();
        const QString code = g.cell(iLieferungscode, r).trimmed();
        // A line counts as night express by code 97, or under tenant 4 as a "BE" line from branch
        // SL; its check uses the row's branch under tenant 4 and F15 otherwise.
        const bool nex =
            code == u"97" || (tenant4 && art == u"BE" && g.cell(iFiliale, r).trimmed().toUpper() == u"SL");
        if (nex) {
            const QString branch = tenant4 ? g.cell(iFiliale, r).trimmed() : u"F15"_s;
            if (!m_d.services.addresses->check_NEXfahrt(branch, serverTime))
                ++s.nexLate;
        }
        if (art == u"BE") {
            if (isOwnWarehouseRow(g, r))
                s.ownWarehouse.append(g.cell(iVkklId, r));
            else
                s.procurement.append(g.cell(iVkklId, r));
        }
        // Every marked row is counted, own-warehouse and "BE" rows included.
        ++s.marked;
    }
    std::sort(s.references.begin(), s.references.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return s;
}

// The reference is the client's current one, else the last marked row's, else the customer number,
// "_" and a 14-digit local timestamp. The user is asked only when the marked rows do not agree on
// one reference and the setting is not 1; cancelling the dialog cancels the booking.
bool Booking::settleReference(const Scan& s) {
    QString ref = m_referenz.trimmed();
    if (ref.isEmpty())
        ref = s.lastReference;
    if (ref.isEmpty())
        ref = m_d.settings.kdnr + u'_' + m_d.s.clock.now().toString(u"yyyyMMddhhmmss"_s);
    // Rows without any reference, or with two that differ beyond case, do not agree.
    const bool rowsAgree = !s.lastReference.isEmpty() && s.references.size() <= 1;
    // "automatisch erzeugen (keine Abfrage)"; any other choice asks.
    const bool generated = m_session.settings().bestellreferenz == 1;
    if (!rowsAgree && !generated) {
        const QString prompt = Txt::get(Txt::BestellReferenz, {maxReference});
        if (!m_d.s.dialogs.inputText(Txt::get(Txt::BestellRefTitel), prompt, ref, maxReference))
            return false;
    }
    m_referenz = ref.left(maxReference).trimmed();
    m_draft.setReference(m_referenz, true);
    return true;
}

bool Booking::confirm(int count, bool simulate) {
    QString title = m_returns ? u"Rücklieferung"_s : u"Artikel bestellen"_s;
    if (simulate)
        title += u" Simulation"_s;
    const QString text = Txt::get(m_returns ? Txt::Zeilen_Rueckliefern : Txt::Zeilen_bestellen, {count}) +
                         u" Referenz="_s + m_referenz;
    return m_d.s.dialogs.message(title, text, Dialogs::Buttons::YesNo, Dialogs::Icon::Question) ==
           Dialogs::Answer::Yes;
}

QStringList Booking::takeOwnWarehouseLines() {
    StringGrid& g = m_d.grid;
    QStringList keys;
    for (int r = 1; r < g.rowCount(); ++r) {
        if (!isJa(g, r) || !isOwnWarehouseRow(g, r))
            continue;
        // Confirmed to the customer, never booked: off the booking on the
        // server, still "JA" with its state word in the grid.
        const QString mark = g.cell(iBestellen, r);
        const QString logo = g.cell(iLogo, r);
        const QString key = g.cell(iVkklId, r);
        m_draft.set_Bestellen(r, false, false, true, QString(), QString(), u"0"_s);
        // The row is found again by key rather than taken to be r, and gets back the mark and
        // state word read before set_Bestellen.
        const int row = rowOf(g, key);
        if (row > 0) {
            g.setCell(iBestellen, row, mark);
            g.setCell(iLogo, row, logo);
        }
        keys.append(key);
    }
    return keys;
}

// Reads the whole draft into m_vorbuchen, which the confirmation gets. Only the first line with
// order flag "1" is looked at for a reference, and a non-empty one replaces m_referenz.
void Booking::snapshot(const QStringList& ownWarehouseIds) {
    VkklAnswer answer;
    MyVKKLGet(m_d.link, u"0"_s, QString(), QString(), QString(), u"0"_s, answer);
    m_vorbuchen = answer.lines;
    for (const TVerkaufskladde& line : std::as_const(m_vorbuchen)) {
        if (line.BESTELLEN.trimmed() == u"1") {
            if (!line.REFERENZ.trimmed().isEmpty())
                m_referenz = line.REFERENZ.trimmed();
            break;
        }
    }
    if (ownWarehouseIds.isEmpty())
        return;
    // The own-warehouse lines, unmarked on the server by now, are flagged "1" in the copy so the
    // confirmation lists them as ordered, then deleted from the server draft; a failed delete is
    // only logged.
    for (TVerkaufskladde& line : m_vorbuchen) {
        if (ownWarehouseIds.contains(line.VKKL_ID))
            line.BESTELLEN = u"1"_s;
    }
    const LinkAnswer d = MyVKKLDelete(m_d.link, ownWarehouseIds);
    log(u"vor Buchung DebitorLagerbestand %1 Zeilen gelöscht. Error=%2 %3"_s.arg(ownWarehouseIds.size())
            .arg(d.result)
            .arg(d.errorText));
}

// Logs user, customer number and line count, then the server's code and the time taken in
// milliseconds; a failure shows the server's text.
bool Booking::book(int markedCount) {
    const Login_rec& login = m_d.link.login();
    log(u"Es folgt IVKKLBuchen %1 %2 %3 Zeilen"_s.arg(login.User, login.KdNr).arg(markedCount));
    const qint64 t0 = m_d.s.clock.tickCount();
    const LinkAnswer a = MyVKKLBuchen(m_d.link);
    log(u"VERKAUFSKLADDEBUCHENID ErrorCode=%1 %2 %3 Millisekunden"_s.arg(a.result)
            .arg(a.errorText)
            .arg(m_d.s.clock.tickCount() - t0));
    if (a.ok())
        return true;
    show(QString(), a.errorText);
    return false;
}

void Booking::afterBooking(bool real, qint64 started, int markedCount) {
    const StringGrid& g = m_d.grid;
    // A second server time, read after the booking; it is the time the confirmation shows.
    m_serverzeit = serverTime(u"IVKKLBuchen erlaubt="_s + flag(real));
    if (real) {
        const QString entry =
            u" %1 Zeilen gebucht am %2;"_s.arg(markedCount).arg(FormatDE::formatDateTime(m_serverzeit));
        // The entry " N Zeilen gebucht am <time>;" goes into the session option LETZTE_BUCHUNG and
        // is written out; a write error is only logged.
        const QString history = appendHistory(option(u"LETZTE_BUCHUNG"_s), entry);
        m_session.setOption(u"LETZTE_BUCHUNG"_s, history);
        QString error;
        if (!m_session.writeOptions({u"LETZTE_BUCHUNG"_s, history}, QString(), QString(), &error))
            log(u"LETZTE_BUCHUNG: "_s + error);
    }
    StatisticsService& stats = *m_d.services.statistics;
    TStatistik e;
    e._Aktion = m_returns ? 2 : 1;
    e._Info = (m_returns ? u"Rücklieferung "_s : u"Buchung "_s) + QString::number(markedCount) + u" Zeilen"_s;
    // The net sum counts an empty cell as 0 and drops the "€" sign; a single unreadable cell turns
    // the whole sum into "?".
    double sum = 0;
    bool summed = true;
    QStringList first;
    int last = -1;
    for (int r = 1; r < g.rowCount(); ++r) {
        if (!isJa(g, r))
            continue;
        const QString net = g.cell(iNettobetrag, r).trimmed().remove(u'€').trimmed();
        const double v = net.isEmpty() ? 0.0 : Convert::toFloatDef(net, qQNaN());
        summed = summed && !qIsNaN(v);
        if (!qIsNaN(v))
            sum += v;
        // Article and warehouse of the first four marked rows go into the event text; the article
        // fields come from the fourth of them, or the last when fewer are marked.
        if (first.size() < 4) {
            first.append(g.cell(iArtikelnummer, r) + u' ' + g.cell(iExtLager, r).trimmed());
            last = r;
        }
    }
    e._Nettopreis = summed ? QString::asprintf("%1.2f", sum) : u"?"_s;
    const bool importMark = stats.eventCount() > 0 && stats.holdsImport();
    e._dummy1 = QString::number(m_d.s.clock.tickCount() - started) + u" msec. "_s +
                (importMark ? u"[+I] "_s : u"[-I] "_s) + first.join(u' ');
    if (last > 0) {
        e._Artikel = g.cell(iArtikelnummer, last);
        e._Lieferadresse = g.cell(iLieferadresse, last);
        e._AusFiliale = g.cell(iFiliale, last);
        e._Liefercode = g.cell(iLieferungscode, last);
    }
    stats.record(e);
    log(u"vor bereinige Statistik: Anzahl=%1 dummy.Aktion=%2"_s.arg(stats.eventCount()).arg(e._Aktion));
    log(u"nach bereinige Statistik: Anzahl=%1"_s.arg(stats.eventCount()));
    stats.send();
}

// Reads the draft again; a line still flagged "1" was kept by the server. In a simulation the read
// runs too, but only its error is shown.
Booking::Failures Booking::findUnbooked(bool real) {
    StringGrid& g = m_d.grid;
    Failures f;
    VkklAnswer answer;
    const LinkAnswer a = MyVKKLGet(m_d.link, u"0"_s, QString(), QString(), QString(), u"0"_s, answer);
    // No open lines, and result 113, are not shown as errors.
    if (!a.ok() && a.result != NoOpenDraftLines && a.result != 113)
        show(QString(), u"Nach Buchen Fehler bei IVKKLGet: "_s + a.errorText);
    if (!real)
        return f;
    for (const TVerkaufskladde& line : std::as_const(answer.lines)) {
        if (line.BESTELLEN.trimmed() != u"1")
            continue;
        const int row = rowOf(g, line.VKKL_ID);
        if (row < 0)
            continue;
        const QString text = line.FEHLERTEXT.trimmed();
        // Either phrase makes the failure a credit matter, which picks the message and statistics
        // action in reportFailures.
        if (text.contains(u"Fehler bei Eingabe") || text.contains(u"hat Auftragssperre"))
            f.credit = true;
        log(u"VKKLInfo.FEHLERTEXT="_s + text + u"\r\nZeile="_s + QString::number(row) + u" Artikel="_s +
            line.ARTIKELNR);
        f.netto += Convert::toFloatDef(line.NETTOBETRAG, 0.0);
        f.brutto += Convert::toFloatDef(line.BRUTTOBETRAG, 0.0);
        // The row carries the server's reason before its text goes into the report.
        g.setCell(iErrorMessage, row, text);
        m_d.shadow.setCell(iErrorMessage, row, text);
        f.report.append(g.row(row).join(u';'));
        f.errors.insert(line.VKKL_ID, text);
        // The line is unmarked through set_Bestellen; the row is then looked up again by key and
        // gets the reason once more in grid and shadow.
        m_draft.set_Bestellen(row, false, false, true, QString(), QString(), u"0"_s);
        const int now = rowOf(g, line.VKKL_ID);
        if (now > 0) {
            g.setCell(iErrorMessage, now, text);
            m_d.shadow.setCell(iErrorMessage, now, text);
        }
        ++f.count;
    }
    return f;
}

void Booking::reportFailures(const Failures& f, int booked) {
    QStringList report = f.report;
    // Totals are right-aligned in eight places with two decimals: 12.5 gives "GesamtNetto =
    // 12.50".
    report.append(QString::asprintf("GesamtNetto =%8.2f", f.netto));
    report.append(QString::asprintf("GesamtBrutto=%8.2f", f.brutto));
    const QString folder = m_session.dataFolder().isEmpty() ? QDir::currentPath() : m_session.dataFolder();
    const QString name =
        folder + u"/FEHLER_BUCHUNG_"_s + m_d.s.clock.now().toString(u"yyyyMMdd_hhmmss"_s) + u".txt"_s;
    // QSaveFile writes the report only on commit; a file that cannot be opened is passed over, and
    // the log names the file either way.
    QSaveFile file(name);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(report.join(u"\r\n"_s).toUtf8() + "\r\n");
        if (!file.commit())
            log(u"Fehlerbericht nicht gespeichert: "_s + file.errorString());
    }
    log(u"Email-Fehlerbericht in "_s + name);

    const Login_rec& login = m_d.link.login();
    QString subject = u"Fehler Buchung "_s + m_referenz + u" Kd. "_s + login.KdNr;
    const QString address = m_session.serverAddress();
    // Over SOAP the subject gets "[S]" and the URL's host, otherwise "IP=" and the address up to
    // the first ":", so "host:port" gives "IP=host".
    subject += m_session.soap() ? u" [S]"_s + QUrl(address).host() : u" IP="_s + address.section(u':', 0, 0);
    subject += u" V"_s + m_session.clientVersion();
    const LinkAnswer mail = ISendMail(m_d.link, u"200"_s, u"QTX_CLIENT"_s, u"QTX_ERROR"_s, subject, report);
    log(mail.ok() ? u"Buchung Email geschickt, Subject="_s + subject
                  : u"Buchung Email nicht geschickt: "_s + mail.errorText);

    // The grid as the server keeps it, the reasons on the kept lines.
    m_draft.load();
    restoreErrors(f);
    const TenantTexts& texts = m_session.tenantTexts();
    // The credit text is filled with the current day of the month; the tenant's own text wins over
    // the default when set.
    QString text = Txt::get(Txt::Buchungsfehler, {booked}) + u"\r\n"_s;
    const int day = m_d.s.clock.now().date().day();
    if (f.credit) {
        const QString kredit = texts.kreditmax.isEmpty() ? Txt::get(Txt::KreditMax) : texts.kreditmax;
        text += Txt::format(kredit, {day});
    } else {
        text += texts.edvAnrufen;
    }
    show(QString(), text);
    TStatistik e;
    // Action 4 for a credit failure, 5 for any other; the event is recorded, not sent, here.
    e._Aktion = f.credit ? 4 : 5;
    e._Info = f.credit ? u"Buchungsfehler Kreditmax"_s : u"Buchungsfehler EDV anrufen"_s;
    e._dummy1 = QString::number(f.count) + u" Zeilen"_s;
    e._dummy2 = QString::asprintf("%1.2f Netto", f.netto);
    e._dummy3 = QString::asprintf("%1.2f Brutto", f.brutto);
    m_d.services.statistics->record(e);
}

// Deletes each marked row that has a key, one request per row; a failure is logged and the loop
// goes on, leaving the grid for finish to reload.
void Booking::deleteMarked() {
    const StringGrid& g = m_d.grid;
    for (int r = 1; r < g.rowCount(); ++r) {
        if (!isJa(g, r) || g.cell(iVkklId, r).isEmpty())
            continue;
        const LinkAnswer a = MyVKKLDelete(m_d.link, g.cell(iVkklId, r));
        if (!a.ok())
            log(u"myVKKLDelete VKKL_ID="_s + g.cell(iVkklId, r) + u": "_s + a.errorText);
    }
}

void Booking::finish(const Scan& s, const Failures& f) {
    log(u"Bestellung Ende, es folgt UpdateVKKL, loggedin="_s + flag(m_session.loggedIn()));
    StringGrid& g = m_d.grid;
    for (int r = 1; r < g.rowCount(); ++r)
        g.clearRow(r);
    m_draft.load();
    m_d.services.addresses->correctAfterBooking();
    // Only key, article and quantity of the remembered rows are used; a row whose key is gone
    // after the reload is passed over.
    for (const QString& remembered : s.unmarked) {
        const QStringList parts = remembered.split(u';');
        const int row = rowOf(g, parts.value(0));
        if (row > 0) {
            g.setCell(iArtikelnummer, row, parts.value(1));
            g.setCell(iMenge, row, parts.value(2));
        }
    }
    restoreErrors(f);
    m_referenz.clear();
}

void Booking::restoreErrors(const Failures& f) {
    // A reload rebuilds the rows from the server: the kept lines' reasons go back.
    for (auto it = f.errors.cbegin(); it != f.errors.cend(); ++it) {
        const int row = rowOf(m_d.grid, it.key());
        if (row > 0)
            m_d.grid.setCell(iErrorMessage, row, it.value());
    }
}

// Falls back to the local clock when the request fails or brings no valid time.
QDateTime Booking::serverTime(const QString& caller) {
    QDateTime t;
    const LinkAnswer a = MyGetServerTime(m_d.link, caller, t);
    if (!a.ok() || !t.isValid())
        t = m_d.s.clock.now();
    return t;
}

void Booking::log(const QString& text) const {
    m_d.log(text);
}

bool Booking::messages() const {
    return m_d.settings.messagesEnabled();
}

void Booking::show(const QString& title, const QString& text) const {
    m_d.s.dialogs.message(title, text);
}

QString Booking::option(const QString& key) const {
    return m_session.options().value(key);
}
