/*
 * Runs the closing of the main window in stages that share m_result, m_closeQueryRunning and
 * m_closeAttempts. closeQueryStart counts the marked and unclear lines of the draft grid and
 * either closes at once or fills a Query for the program-end dialog, whose handlers write
 * m_result. closeQueryFinish then reloads the draft order and lets the close go on only with
 * EndAllowed. FormClose resets open quantities, saves window settings, logs out and disconnects.
 * The static FormDestroy writes the log memo to a file and prunes memo files older than a week.
 */
#include "app/programmende.h"

#include "grid/stringgrid.h"
#include "link/requests/draftrequests.h"
#include "link/requests/sessionrequests.h"
#include "model/linevalues.h"
#include "model/uitexts.h"
#include "model/vkklanswers.h"
#include "model/vkklrequests.h"
#include "platform/clock.h"
#include "platform/ending.h"
#include "platform/logger.h"
#include "services/articlewindows.h"
#include "services/clientservices.h"
#include "services/sessionfollowups.h"
#include "services/statisticsservice.h"
#include "services/statistikevent.h"
#include "session/lokalini.h"
#include "session/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace {

// The prefix and stamp format build the memo file name in FormDestroy and are parsed back in
// deleteOldMemoFiles; changing either one leaves existing files unpruned. The stamp has 14
// characters.
const QString kMemoPrefix = u"QTXLOG_"_s;
const QString kMemoStamp = u"yyyyMMddhhmmss"_s;

// An empty quantity counts as "0".
QString quantity(const QString& cell) {
    // A blank or whitespace-only cell also yields "0"; the result is compared as text, so only
    // this exact "0" counts as no quantity.
    const QString t = cell.trimmed();
    return t.isEmpty() ? u"0"_s : t;
}

} // namespace

Programmende::Programmende(Seams seams, Session& session, const ClientServices& services, const LokalIni* ini)
    : m_s(seams)
    , m_session(session)
    , m_services(services)
    , m_ini(ini) {}

QString Programmende::yesNo(bool value) {
    return value ? u"TRUE"_s : u"FALSE"_s;
}

// Row 0 is not counted. A row with "JA" in Bestellen counts as ja whatever its quantity; otherwise
// any quantity other than "0" counts as unklar. Example: rows (JA, 5), (blank, 3), (blank, blank)
// give ja 1 and unklar 1. Without a grid, all counts stay 0.
Programmende::Counts Programmende::get_unklar_ja(const QString& caller) {
    Counts c;
    const StringGrid* g = m_services.draft->draftGrid();
    if (!g)
        return c;
    c.rowCount = g->rowCount();
    const int bestellen = g->column(u"Bestellen"_s);
    const int menge = g->column(u"Menge"_s);
    for (int r = 1; r < g->rowCount(); ++r) {
        if (g->cell(bestellen, r) == u"JA")
            ++c.ja;
        else if (quantity(g->cell(menge, r)) != u"0")
            ++c.unklar;
    }
    // Logs only when something is open, or when the caller's name contains "JA", so routine checks
    // stay out of the log.
    if (c.any() || caller.contains(u"JA"))
        m_s.log.Log(1,
                    u"%1 get_unklar_ja: ungeklärt=%2 bestellen=%3 rowcount=%4"_s.arg(caller)
                        .arg(c.unklar)
                        .arg(c.ja)
                        .arg(c.rowCount),
                    1);
    return c;
}

bool Programmende::deleteAllLines() {
    return m_services.draft->deleteAllQuietly();
}

int Programmende::rowCount() const {
    const StringGrid* g = m_services.draft->draftGrid();
    return g ? g->rowCount() : 0;
}

// Each eligible row adds two mass-update items keyed by VKKL_ID, setting Menge and Bestellen to
// "0". Rows are skipped when the quantity is "0", the id is blank, ART is not "PL" or the
// backorder flag is set. Example: three eligible rows give six items and rows 3. Returns 0 when
// nothing is sent, otherwise 1 whatever the server answers.
int Programmende::MengeNullsetzen(const QString& caller) {
    m_s.log.Log(1, caller + u" MengeNullsetzen Start"_s, 1);
    const StringGrid* g = m_services.draft->draftGrid();
    QList<VkklRequests::MassUpdateItem> items;
    QStringList lines;
    int rows = 0;
    if (g) {
        const int bestellen = g->column(u"Bestellen"_s);
        const int menge = g->column(u"Menge"_s);
        const int art = g->column(u"ART"_s);
        const int artikel = g->column(u"Artikelnummer"_s);
        const int zuLiefern = g->column(u"ZU_LIEFERN"_s);
        const int id = g->column(u"VKKL_ID"_s);
        for (int r = 1; r < g->rowCount(); ++r) {
            const QString m = quantity(g->cell(menge, r));
            const QString key = g->cell(id, r).trimmed();
            // Backorder lines keep their quantity: it is what the supplier delivers later.
            if (m == u"0" || key.isEmpty() || g->cell(art, r).trimmed() != u"PL" ||
                LineValues::backorderFlag(m, g->cell(zuLiefern, r)) != u"0")
                continue;
            items.append({key, VkklRequests::FieldCode::Menge, u"0"_s, u"0"_s});
            items.append({key, VkklRequests::FieldCode::Bestellen, u"0"_s, u"0"_s});
            lines << u"Zeile %1: %2 Artikel=\"%3\" Menge war %4 "_s.arg(r).arg(
                g->cell(bestellen, r) == u"JA" ? u"J"_s : u"N"_s, g->cell(artikel, r), m);
            ++rows;
        }
    }
    m_s.log.Log(1,
                caller + u" MengeNullSetzen SOAP_List.count="_s + QString::number(items.size()) +
                    (lines.isEmpty() ? QString() : u"\r\n"_s + lines.join(u"\r\n"_s)),
                1);
    // No request and no wait cursor when nothing qualifies.
    if (items.isEmpty())
        return 0;
    // The wait cursor is switched off again on both the error and the success path.
    m_session.setWaitCursor(true);
    VkklAnswer out;
    const LinkAnswer a = MyMassenUpdate(m_session.link(), items, out);
    if (!a.ok()) {
        m_s.log.Log(1, u"MengeNullsetzen:%1 Fehler"_s.arg(a.result), 1);
        // Each CR LF separated part of the error text becomes its own log line.
        const QStringList messages = a.errorText.split(u"\r\n"_s, Qt::SkipEmptyParts);
        for (const QString& message : messages)
            m_s.log.Log(1, u"MNS "_s + message, 1);
    } else {
        // The statistics record with the number of rows reset is written only after a successful
        // update.
        TStatistik e = set_statistik_record(52, caller, u"Zeilen Null gesetzt="_s + QString::number(rows));
        e._KdNummer = m_session.link().login().KdNr;
        e._Benutzer = m_session.link().login().User;
        m_services.statistics->record(e);
    }
    m_s.log.Log(1, caller + u" MengeNullSetzen fertig."_s, 1);
    m_session.setWaitCursor(false);
    return 1;
}

// When neither first contact nor login succeeded, the ending is marked closing and the close is
// allowed after a 100 ms pause, with the draft untouched. FormClose then stops at its closing
// check. Otherwise, with no open lines, it closes without a dialog. With open lines it fills the
// label. Example: ja 2 and unklar 1 give "Es sind 1 Positionen ungeklärt", CR LF, then "Es sind 2
// Positionen zur Bestellung reserviert."
Programmende::Query Programmende::closeQueryStart(bool onReturnsPage, bool outside, bool active) {
    Query q;
    const bool connected = m_session.client().isConnected();
    const bool connectOk = m_session.firstContactDone() || m_session.loginSuccess();
    m_s.log.Log(1,
                u"FormCloseQuery Status="_s + (connected ? u"hsConnected"_s : u"hsDisconnected"_s) +
                    u" LoggedIn="_s + yesNo(m_session.loggedIn()) + u" connect_ok="_s + yesNo(connectOk) +
                    u" "_s + m_s.log.stampNow(),
                1);
    if (!connectOk) {
        m_s.log.Log(1, u"FormCloseQuery next Close"_s, 1);
        m_s.ending.setClosing(true);
        q.canClose = true;
        m_s.clock.pause(100);
        return q;
    }
    m_closeQueryRunning = true;
    const bool online = m_session.soap() || connected;
    if (m_services.draft->statusBarText() != Txt::get(Txt::Wartungsmeldung) &&
        (!m_session.loggedIn() || !online)) {
        // The idle handler would reconnect here when due; the requests of
        // the reset and the re-read below reconnect on their own.
        m_s.log.Log(1, u"FormCloseQuery next Application1Idle LoggedIn="_s + yesNo(m_session.loggedIn()), 1);
    }
    m_s.log.Log(1, u"FormCloseQuery CanClose=FALSE "_s + m_s.log.stampNow(), 1);
    const Counts c = get_unklar_ja(u"FormCloseQuery"_s);
    // Reset here so that a result from an earlier dialog cannot reach closeQueryFinish.
    m_result = Undecided;
    if (!c.any()) {
        q.canClose = closeQueryWithoutDialog();
        return q;
    }
    q.ask = true;
    q.label = u"Es sind %1 Positionen zur Bestellung reserviert."_s.arg(c.ja);
    if (c.unklar > 0)
        q.label.prepend(u"Es sind %1 Positionen ungeklärt\r\n"_s.arg(c.unklar));
    // Booking from the returns page would book the returns: not offered there.
    q.bookingEnabled = !onReturnsPage;
    // JaBestellen is preselected only when lines are marked and booking is offered; otherwise it
    // is AlleLoeschen.
    q.preselect = c.ja > 0 && q.bookingEnabled ? JaBestellen : AlleLoeschen;
    // With nobody there to answer, the quantities are reset at once; ask stays true, so the window
    // still takes the finishing path.
    if (outside) {
        m_s.log.Log(1, u"OnClose durch Task beenden isactive="_s + yesNo(active), 1);
        MengeNullsetzen(u"FormCloseQuery1"_s);
    } else {
        m_s.log.Log(1, u"Es folgt ProgrammendeForm.Showmodal isactive="_s + yesNo(active), 1);
    }
    return q;
}

// Must follow a closeQueryStart that returned ask. The reset is repeated only for an outside end
// whose reset has not yet run. The draft order is reloaded on every path, and only EndAllowed lets
// the close go on.
bool Programmende::closeQueryFinish(bool outside, bool resetDone) {
    if (outside) {
        m_s.log.Log(1, u"CloseQuery BorderIcons ohne SystemMenu isabort="_s + QString::number(m_result), 1);
        if (!resetDone)
            MengeNullsetzen(u"FormCloseQuery2 isabort=-1 myhandled=FALSE Task beenden"_s);
    } else {
        m_s.log.Log(1, u"CloseQuery BorderIcons mit SystemMenu isabort="_s + QString::number(m_result), 1);
    }
    m_services.draft->reloadDraftOrder();
    const bool canClose = m_result == EndAllowed;
    m_s.log.Log(1, u"FormCloseQuery Ende CanClose=%1 %2"_s.arg(yesNo(canClose), m_s.log.stampNow()), 1);
    m_closeQueryRunning = false;
    return canClose;
}

// Lines are returned to delivery only when logged in and online; the answer is always true.
bool Programmende::closeQueryWithoutDialog() {
    if (m_session.loggedIn() && (m_session.soap() || m_session.client().isConnected()))
        m_services.draft->returnLinesToDelivery();
    m_s.log.Log(1, u"FormCloseQuery Ende CanClose=%1 %2"_s.arg(yesNo(true), m_s.log.stampNow()), 1);
    m_closeQueryRunning = false;
    return true;
}

// Stops at once when the ending is already closing. The quantity reset runs only when the dialog
// did not allow the end and lines are still open. With a successful login it saves settings, logs
// the server time, writes CLIENTVERSION and records the program end. Over SOAP without first
// contact, the terminate timeout is set without disconnecting.
void Programmende::FormClose(const Window& window) {
    m_s.log.Log(1, u"MainFormClose "_s + m_s.log.stampNow() + u" mysoap_thread=nil"_s, 1);
    if (m_s.ending.closing()) {
        m_s.log.Log(1, u"_Closing=true -> exit"_s, 1);
        return;
    }
    if (m_result != EndAllowed && get_unklar_ja(u"MainFormClose"_s).any())
        MengeNullsetzen(u"MainFormOnClose"_s);
    m_services.quickSearch->hidePopups();

    if (m_session.loginSuccess()) {
        saveSettings(window);
        QDateTime serverTime;
        const LinkAnswer t = MyGetServerTime(m_session.link(), u"MainFormClose"_s, serverTime);
        // Falls back to the local clock's stamp when the server time request fails or returns no
        // valid time.
        const QString time = t.ok() && serverTime.isValid() ? serverTime.toString(u"dd.MM.yyyy hh:mm:ss"_s)
                                                            : Logger::stamp(m_s.clock.now());
        m_s.log.Log(1, u"MyGetServerTime=%1 %2"_s.arg(t.result).arg(time), 1);
        QString error;
        if (!m_session.writeOptions(
                {u"CLIENTVERSION"_s, m_session.clientVersion() + u" LastLogout Close "_s + time}, QString(),
                QString(), &error))
            m_s.log.Log(1, error, 1);
        // Records "Programm-Ende" and uploads the statistics, unless the server is gone.
        m_session.programEnd();
    }

    if (m_session.soap() && !m_session.firstContactDone()) {
        m_s.log.Log(1, u"MainFormClose Connected = false"_s, 1);
        m_s.ending.SetTerminateTimeout_halt(QString(), false, true);
        return;
    }
    m_session.do_DisConnect(false, false);
    m_s.log.Log(1, u"Ende FormClose request_started="_s + yesNo(m_session.bracket().busy()), 1);
    // The count rises after this check, so the first FormClose only disconnects; each later one
    // also arms the terminate timeout.
    if (m_closeAttempts > 0) {
        m_s.log.Log(1, u"_closeversuche="_s + QString::number(m_closeAttempts), 1);
        m_s.ending.SetTerminateTimeout_halt(QString(), false, false);
    }
    ++m_closeAttempts;
}

// Without an INI nothing is saved. Email ids go to keys 0 to n-1, and the following keys are
// removed while they exist. Example: two ids now and four stored before write keys 0 and 1, remove
// keys 2 and 3, and stop at the missing key 4. WindowState is "2" when maximized, else "0".
void Programmende::saveSettings(const Window& window) {
    const LokalIni* ini = m_ini;
    if (!ini)
        return;
    for (int i = 0; i < window.emailIds.size(); ++i)
        ini->write(u"EMailIDs"_s, QString::number(i), window.emailIds.at(i));
    // Confirmed mails leave the list: the keys after the last one go.
    for (int i = int(window.emailIds.size()); ini->contains(u"EMailIDs"_s, QString::number(i)); ++i)
        ini->remove(u"EMailIDs"_s, QString::number(i));
    const QString mainform = u"MAINFORM"_s;
    ini->write(mainform, u"Top"_s, QString::number(window.geometry.top()));
    ini->write(mainform, u"Left"_s, QString::number(window.geometry.left()));
    ini->write(mainform, u"Width"_s, QString::number(window.geometry.width()));
    ini->write(mainform, u"Height"_s, QString::number(window.geometry.height()));
    ini->write(mainform, u"WindowState"_s, window.maximized ? u"2"_s : u"0"_s);
    if (!window.loginPageShown) {
        // The login fields of the next start: who worked last.
        ini->write(u"USER"_s, u"Kundennr"_s, m_session.link().login().KdNr);
        ini->write(u"USER"_s, u"KALDO_ID"_s, m_session.user().BENU_LOGIN);
    }
}

// The status is Destroying while this runs and Destroyed at the end. A file is written only when
// the log is writable and has a file. It goes in the log folder, named by the prefix, the
// 14-character stamp and ".log". When the file cannot be opened, the result is empty, but old memo
// files are still pruned.
QString Programmende::FormDestroy(Logger& log, const Clock& clock, Ending& ending, const QStringList& memo) {
    ending.setDestroyStatus(Ending::Destroying);
    const QDateTime now = clock.now();
    log.Log(0, u"FormDestroy "_s + Logger::stamp(now) + u" MemoLines="_s + QString::number(memo.size()), 1);
    QString written;
    const QString logFile = log.logFile();
    if (log.writable() && !logFile.isEmpty()) {
        const QString folder = QFileInfo(logFile).absolutePath();
        written = QDir(folder).filePath(kMemoPrefix + now.toString(kMemoStamp) + u".log"_s);
        // The memo file reads like the log file: ANSI, CR LF.
        QStringEncoder ansi("windows-1252", QStringConverter::Flag::Default);
        QFile f(written);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            for (const QString& line : memo)
                f.write(ansi.encode(line + u"\r\n"_s));
        } else {
            written.clear();
        }
        deleteOldMemoFiles(folder, now.date());
    }
    ending.setDestroyStatus(Ending::Destroyed);
    return written;
}

// Takes the 14 characters after the prefix as the stamp. Names that do not parse are skipped. A
// file is deleted when its stamp date lies more than 7 days before today: 8 days deletes it, 7
// keeps it. Only successful removals are counted.
int Programmende::deleteOldMemoFiles(const QString& folder, const QDate& today) {
    // The date is the name's stamp: the one the file was written with, by
    // the same clock; a copied or touched file keeps its age.
    int deleted = 0;
    const QDir dir(folder);
    const QStringList files = dir.entryList({kMemoPrefix + u"*.log"_s}, QDir::Files);
    for (const QString& name : files) {
        const QString stamp = name.mid(kMemoPrefix.size(), kMemoStamp.size());
        const QDateTime written = QDateTime::fromString(stamp, kMemoStamp);
        // A name without a stamp is no memo file of ours.
        if (!written.isValid() || written.date().daysTo(today) <= 7)
            continue;
        if (QFile::remove(dir.filePath(name)))
            ++deleted;
    }
    return deleted;
}
