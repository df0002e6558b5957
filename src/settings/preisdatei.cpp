/*
 * Offers, downloads and stores the customer's price file from a WebDAV store. Request 420 is used
 * in three modes: "0" reads the file info, "1" provides a copy for download and "2" deletes that
 * copy. readPriceFileInfo at login, or jetztPruefen on request, fetches the info and calls
 * FormShow, which resets the state of each offer. herunterladen then starts a TWebDav_Thread,
 * whose completed signal leads to DavDownloadfertig; it deletes the copy, asks for a folder, saves
 * or unpacks, appends to the history option and closes the dialog. FormClose records the final
 * m_status once per offer in the statistics.
 */
#include "settings/preisdatei.h"

#include "model/wiretext.h"

#include "link/requests/miscrequests.h"
#include "link/requests/sessionrequests.h"
#include "model/formatde.h"
#include "model/uitexts.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/logger.h"
#include "platform/platform.h"
#include "services/statisticsservice.h"
#include "session/lokalini.h"
#include "session/session.h"
#include "settings/twebdavthread.h"
#include "settings/zipunpacker.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

using WireText::crlf;
const QString title = u"Preisdatei holen"_s;
// The history keeps about this much; the oldest entries go first.
constexpr qsizetype historyLimit = 2000;

QString option(const Session& session, const QString& key) {
    return session.options().value(key);
}

} // namespace

// The access starts as the built-in store; FormShow replaces it with the root named in the offer.
Preisdatei::Preisdatei(ClientSeams seams, Session& session, StatisticsService& statistics,
                       const LokalIni* ini)
    : m_s(seams)
    , m_session(session)
    , m_statistics(statistics)
    , m_ini(ini)
    , m_access(WebDavAccess::builtIn()) {}

Preisdatei::~Preisdatei() {
    delete m_thread;
}

// The comparison ignores case and surrounding spaces. With an empty option, an administration
// login is allowed and any other login is not.
bool Preisdatei::allowed() const {
    const QString value = option(m_session, u"_M_PREISDATEI_ERLAUBT"_s).trimmed().toUpper();
    // The administration mode entitles as a master: anything but "OFF".
    if (m_session.adminMode())
        return value != u"OFF"_s;
    return value == u"ON"_s;
}

// An empty or non-numeric option counts as 1, so the automatic check at login runs only when the
// option reads 0.
int Preisdatei::mode() const {
    bool ok = false;
    const int m = option(m_session, u"_M_PREISDATEI_MODUS"_s).trimmed().toInt(&ok);
    return ok ? m : 1;
}

QString Preisdatei::caFile() const {
    return m_ini ? m_ini->read(u"PREISDATEI"_s, u"CA_DATEI"_s) : QString();
}

// Order of preference: the folder saved to last in this run, then the stored user option, then the
// INI's InitialDir, then the user's documents folder.
QString Preisdatei::speicherort() const {
    if (!m_lastFolder.isEmpty())
        return m_lastFolder;
    const QString stored = option(m_session, u"_M_PREISDATEI_SPEICHERORT"_s).trimmed();
    if (!stored.isEmpty())
        return stored;
    const QString initial = m_ini ? m_ini->read(u"PREISDATEI"_s, u"InitialDir"_s).trimmed() : QString();
    if (!initial.isEmpty())
        return initial;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString Preisdatei::supportText() const {
    return m_session.tenantTexts().edvAnrufen;
}

void Preisdatei::message(const QString& text) {
    m_s.dialogs.message(title, text);
}

// Names the step by mode; any mode other than "0" and "1" is described as the deletion. Outside
// SOAP, two fragments of the error text are rewritten before the code and the text are joined.
QString Preisdatei::lines420Error(const QString& mode, int code, const QString& text) const {
    const QString kdnr = m_session.customerData().customer.NUMMER;
    QString what;
    if (mode == u"0"_s)
        what = u"WebDAV-DateiInfo holen für "_s + kdnr;
    else if (mode == u"1"_s)
        what = u"WebDAV-Datei bereitstellen für "_s + kdnr;
    else
        what = u"Bereitgestellte WebDAV-Datei löschen für "_s + kdnr;
    QString t = text;
    if (!m_session.soap())
        t.replace(u"Socket Error"_s, u"socket error"_s).replace(u"Zeitüber"_s, u" zeitüber"_s);
    return what + u" Fehlercode="_s + QString::number(code) + crlf + t;
}

QString Preisdatei::extension() const {
    const QString e = option(m_session, u"_M_PREISDATEI_EXTENSION"_s).trimmed();
    return e.isEmpty() ? u".zip"_s : e;
}

// The info and provide requests pass an empty file name; the delete request passes the provided
// name and an empty extension. Every request carries the login's customer number between fixed
// fields.
LinkAnswer Preisdatei::request420(const QString& mode, const QString& fileName, const QString& ext) {
    return MyGetPreisdatei(
        m_session.link(),
        {QString(), u"0"_s, mode, m_session.customerData().customer.NUMMER, fileName, ext, u"0"_s});
}

// A failed request fills error and leaves ok false. A successful answer with fewer than four lines
// keeps ok true with an empty name, which callers treat as no file. A size that does not parse
// becomes 0.
Preisdatei::FileInfo Preisdatei::DAV_FileInfo() {
    FileInfo info;
    const LinkAnswer a = request420(u"0"_s, QString(), extension());
    if (!a.ok()) {
        info.error = lines420Error(u"0"_s, a.result, a.errorText);
        return info;
    }
    info.ok = true;
    // Fewer than four lines: no file.
    if (a.lines.size() < 4)
        return info;
    info.root = a.lines.at(0).trimmed();
    info.name = a.lines.at(1).trimmed();
    info.size = a.lines.at(2).trimmed().toLongLong();
    info.dateText = a.lines.at(3).trimmed();
    info.date = FormatDE::parseDateTime(info.dateText);
    return info;
}

// The offer shows only for a named, non-empty file with a valid date that is newer than the stored
// one; a stored date that does not parse counts as none, so the offer shows.
void Preisdatei::readPriceFileInfo() {
    if (!allowed() || mode() != 0)
        return;
    m_s.log.Log(1, u" DAV_FileInfo Start"_s, 1);
    const FileInfo info = DAV_FileInfo();
    m_s.log.Log(1, u" Preisdatei-Datum="_s + info.dateText, 1);
    const QDateTime last = FormatDE::parseDateTime(option(m_session, u"_M_PREISDATEI_DATUM"_s).trimmed());
    if (info.ok && !info.name.isEmpty() && info.size >= 1 && info.date.isValid() &&
        (!last.isValid() || info.date > last))
        FormShow(info);
}

void Preisdatei::jetztPruefen() {
    // While a download runs and the dialog is open, the dialog is raised instead of starting a
    // second check.
    if (m_thread && m_window && m_window->isOpen()) {
        m_window->bringToFront();
        return;
    }
    const FileInfo info = DAV_FileInfo();
    if (!info.ok) {
        // A 404 in the error text means that no file is provided, so the user gets the same hint
        // as for an empty name.
        if (info.error.contains(u"404 Not Found"_s))
            message(Txt::get(Txt::keinePreisdatei) + crlf + supportText());
        else
            message(info.error);
        return;
    }
    if (info.name.isEmpty()) {
        message(Txt::get(Txt::keinePreisdatei) + crlf + supportText());
        return;
    }
    if (info.size == 0) {
        message(u"Preisdatei hat 0 Bytes.\r\n"_s + supportText());
        return;
    }
    FormShow(info);
}

void Preisdatei::zeigeSpeicherort() {
    m_s.platform.shellOpen(speicherort(), {}, QString());
}

// Resets everything that belongs to an offer. Deleting the old thread also empties the QPointer,
// and m_recorded goes back to false, so the next FormClose records this offer. The state is set
// even without a window.
void Preisdatei::FormShow(const FileInfo& info) {
    delete m_thread;
    m_content.clear();
    m_haveContent = false;
    m_remembered.clear();
    m_davError.clear();
    m_offer = info;
    m_access = WebDavAccess::withRoot(info.root);
    m_downloadFilename = info.name;
    m_status = Shown;
    m_recorded = false;
    m_downloadInfo = u"Preisdatei vom "_s + info.dateText + u" angeboten"_s;
    m_buttonText = u"Jetzt herunterladen"_s;
    if (!m_window)
        return;
    m_window->setProgress(0, 0, false);
    m_window->setButton(m_buttonText, true);
    m_window->setCaption(title);
    // The size is shown in decimal megabytes with one digit in German form: 12,345,678 bytes gives
    // "12,3".
    m_window->showOffer(
        u"Eine Preisdatei kann heruntergeladen werden.\r\nPreisdatei vom %1\r\nDateigröße=%2 MBytes"_s
            .arg(info.dateText)
            .arg(QLocale(QLocale::German).toString(double(info.size) / 1000000.0, 'f', 1)));
}

// The provided name comes from the answer's second line when it has at least four lines, or when
// it succeeded with at least two. Any error text counts as failure even when the result is ok, and
// the download does not start.
void Preisdatei::herunterladen() {
    const LinkAnswer a = request420(u"1"_s, QString(), extension());
    m_s.log.Log(1, u"GetPreisdatei DAVCOPY result="_s + QString::number(a.result), 1);
    if (a.lines.size() >= 4 || (a.ok() && a.lines.size() >= 2))
        m_downloadFilename = a.lines.at(1).trimmed();
    if (!a.ok() || !a.errorText.isEmpty()) {
        m_s.log.Log(1, lines420Error(u"1"_s, a.result, a.errorText) + u" OutListe:"_s + a.lines.join(u' '),
                    1);
        message(u"Fehler beim Bereitstellen der Preisdatei\r\n"_s + supportText());
        return;
    }
    // The file is stored under the customer number followed by the extension, not under the
    // provided name.
    m_savename = m_session.customerData().customer.NUMMER + extension();
    m_buttonText = u"Download gestartet"_s;
    if (m_window) {
        m_window->setProgress(0, m_offer.size, true);
        m_window->setButton(m_buttonText, false);
    }
    m_s.log.Log(1, u"WebDAV-Download gestartet "_s + m_s.log.stampNow(), 1);
    auto* thread = new TWebDav_Thread(m_access, m_downloadFilename, this);
    thread->setCaFile(caFile());
    connect(thread, &TWebDav_Thread::logText, this,
            [this](const QString& text) { m_s.log.Log(1, m_s.log.stampNow() + u" "_s + text, 1); });
    // When the server gives no total, the offered size is the maximum. The percentage uses integer
    // division: 5,000,000 of 20,000,000 bytes gives "Download 25 Prozent".
    connect(thread, &TWebDav_Thread::progress, this, [this](qint64 received, qint64 total) {
        const qint64 max = total > 0 ? total : m_offer.size;
        if (!m_window)
            return;
        m_window->setProgress(received, max, true);
        if (max > 0)
            m_window->setCaption(u"Download "_s + QString::number(received * 100 / max) + u" Prozent"_s);
    });
    // The content is taken from the thread before DavDownloadfertig runs, because that method
    // clears it and releases the thread.
    connect(thread, &TWebDav_Thread::completed, this, [this](int flag, const QString& error) {
        if (m_thread) {
            m_content = m_thread->content();
            m_haveContent = flag == TWebDav_Thread::Success;
        }
        DavDownloadfertig(flag, error);
    });
    m_thread = thread;
    m_status = Started;
    thread->start();
}

// Only a running download is aborted; the status turns to Aborted before the thread reports, and
// the dialog closes in either case.
void Preisdatei::abbrechen() {
    if (m_thread && m_status == Started) {
        m_thread->abort();
        m_status = Aborted;
        m_downloadInfo = u"Download abgebrochen "_s + m_s.log.stampNow();
        message(u"Download wurde abgebrochen."_s);
    }
    if (m_window)
        m_window->closeWindow();
}

// On failure the error is kept for the message and the history. The server time fetched here
// stamps the history entry.
void Preisdatei::DavDownloadfertig(int flag, const QString& error) {
    m_s.log.Log(1, u"Download fertig, Application aktiviert"_s, 1);
    if (flag != TWebDav_Thread::Success)
        m_davError = error;
    if (m_window) {
        m_window->bringToFront();
        m_window->setButton(m_buttonText, false);
    }
    // The provided copy goes in every case.
    const LinkAnswer del = request420(u"2"_s, m_downloadFilename, QString());
    m_s.log.Log(1, u"GetPreisdatei DELETE result="_s + QString::number(del.result), 1);
    QDateTime serverTime;
    MyGetServerTime(m_session.link(), u"DavDownloadfertig"_s, serverTime);
    QString resultText;
    // An aborted download keeps the status abbrechen set and shows no error message; any other
    // failure turns to Failed and is reported.
    if (flag != TWebDav_Thread::Success) {
        if (flag != TWebDav_Thread::Aborted)
            m_status = Failed;
        m_s.log.Log(1, u"DavDownloadfertig \""_s + m_davError + u"\" Param="_s + QString::number(flag), 1);
        m_buttonText = flag == TWebDav_Thread::Aborted ? u"Download abgebrochen"_s : u"Download Fehler"_s;
        if (m_window)
            m_window->setButton(m_buttonText, false);
        if (flag != TWebDav_Thread::Aborted)
            message(u"Fehler bei Download Preisdatei"_s + crlf + m_davError);
        resultText = m_davError;
    } else {
        m_status = Finished;
        m_buttonText = u"Download beendet"_s;
        if (m_window)
            m_window->setButton(m_buttonText, false);
        // Cancelling the folder dialog leaves resultText empty and m_remembered unchanged, so the
        // folder is not opened afterwards.
        const QString folder =
            m_s.dialogs.getExistingDirectory(u"Speicherort für Preisdatei"_s, speicherort());
        if (folder.isEmpty())
            m_s.log.Log(1, u" nicht gespeichert"_s, 1);
        else
            saveResult(folder, &resultText);
        m_s.log.Log(
            1, u"DavDownloadfertig myDavContent "_s + QString::number(m_content.size()) + u" "_s + resultText,
            1);
    }
    writeHistory(m_buttonText + u" "_s + FormatDE::formatDateTime(serverTime), resultText);
    m_content.clear();
    m_haveContent = false;
    if (m_thread) {
        m_thread->deleteLater();
        m_thread = nullptr;
    }
    // m_remembered is filled only by a successful save after FormShow cleared it, so only a save
    // in this download opens the folder.
    const bool saved = m_status == Finished && !m_lastFolder.isEmpty() && !m_remembered.isEmpty();
    if (saved)
        m_s.platform.shellOpen(m_lastFolder, {}, QString());
    if (m_window)
        m_window->closeWindow();
    else
        FormClose();
    Q_EMIT downloadEnded(flag);
}

// Answering Yes unpacks the archive into the folder. Otherwise the raw content is written as
// m_savename through QSaveFile, which replaces the target only on commit. An archive with no
// entries still counts as saved.
void Preisdatei::saveResult(const QString& folder, QString* resultText) {
    const bool unpack =
        m_s.dialogs.message(u"Preisdatei speichern"_s, u"Preisdatei entpacken ?"_s, Dialogs::Buttons::YesNo,
                            Dialogs::Icon::Question) == Dialogs::Answer::Yes;
    bool saved = false;
    if (!unpack) {
        QSaveFile file(QDir(folder).filePath(m_savename));
        saved = file.open(QIODevice::WriteOnly) && file.write(m_content) == m_content.size() && file.commit();
        if (saved) {
            *resultText = u"Preisdatei gespeichert in "_s + folder;
            message(*resultText);
        } else {
            *resultText = u"Preisdatei nicht gespeichert: "_s + file.errorString();
            m_s.log.Log(1, *resultText, 1);
            message(*resultText);
        }
    } else {
        const ZipUnpacker::Result r = ZipUnpacker::unpack(m_content, folder);
        if (!r.ok) {
            *resultText = u"Fehler Preisdatei entpacken:"_s + r.error;
            m_s.log.Log(1, *resultText, 1);
            message(*resultText);
        } else {
            saved = true;
            if (r.count == 0)
                m_s.log.Log(1, u" keine Daten im ZIP-Archiv"_s, 1);
            else if (r.count == 1)
                m_s.log.Log(1, u" 1 entpackte Datei "_s + r.firstName, 1);
            else
                m_s.log.Log(1, u" "_s + QString::number(r.count) + u" entpackte Dateien "_s + r.firstName, 1);
            *resultText = u"Preisdatei entpackt und gespeichert in "_s + folder;
            message(*resultText);
        }
    }
    if (!saved)
        return;
    // Stored with the history: the login check compares against this date, and speicherort prefers
    // this folder.
    m_remembered = {{u"_M_PREISDATEI_DATUM"_s, m_offer.dateText}, {u"_M_PREISDATEI_SPEICHERORT"_s, folder}};
    m_lastFolder = folder;
}

// The history is a chain of entries, each ended by ";". Past historyLimit characters only the
// oldest entry is dropped per call, so a long history shrinks by one entry at a time: "A x;B y;"
// becomes "B y;". A history without any ";" is cleared.
void Preisdatei::writeHistory(const QString& buttonText, const QString& resultText) {
    QString history = option(m_session, u"_M_PREISDATEI_STATUS"_s);
    if (history.size() > historyLimit) {
        const qsizetype cut = history.indexOf(u';');
        history = cut < 0 ? QString() : history.mid(cut + 1);
    }
    history += buttonText + u" "_s + resultText + u";"_s;
    QStringList pairs;
    // The remembered pairs and the history go to the server in one write; a failure is only
    // logged.
    for (const auto& [key, value] : std::as_const(m_remembered))
        pairs << key << value;
    pairs << u"_M_PREISDATEI_STATUS"_s << history;
    QString error;
    if (!m_session.writeOptions(pairs, QString(), QString(), &error))
        m_s.log.Log(1, u"Preisdatei Optionen: "_s + error, 1);
}

bool Preisdatei::filterSpeichern(const QList<TFilterListe>& entries, const QList<bool>& checked,
                                 bool oneShot) {
    // Each entry needs exactly one check state. An empty list or a count mismatch is rejected
    // before any request.
    if (entries.isEmpty() || checked.size() != entries.size()) {
        m_s.dialogs.message(
            u"Optionen"_s,
            u"Fehler bei WarengruppenFilterliste [%1/%2]"_s.arg(checked.size()).arg(entries.size() - 1));
        return false;
    }
    if (!oneShot &&
        m_s.dialogs.message(u"Optionen"_s,
                            u"Die aktuell gewählten Warengruppen werden als Standard-Einstellung\r\nfür die "
                            "Erzeugung der turnusmäßigen Preisdatei gespeichert.\r\nWollen Sie die aktuelle "
                            "Filterauswahl als Standard speichern?"_s,
                            Dialogs::Buttons::YesNo, Dialogs::Icon::Question) != Dialogs::Answer::Yes)
        return false;
    const QString kdnr = m_session.customerData().customer.NUMMER;
    // Layout: "0", the customer number and the entry count, then three lines per entry (id,
    // checked, one-shot), then a closing "0". Two entries, only the first checked, as the
    // standard: 0, kdnr, 2, id1, 1, 0, id2, 0, 0, 0.
    QStringList lines{u"0"_s, kdnr, QString::number(entries.size())};
    int active = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        lines << entries.at(i).rWGR_ID << (checked.at(i) ? u"1"_s : u"0"_s) << (oneShot ? u"1"_s : u"0"_s);
        active += checked.at(i) ? 1 : 0;
    }
    lines << u"0"_s;
    const LinkAnswer a = MySetDebitorWarengruppenfilter(m_session.link(), lines);
    if (!a.ok()) {
        m_s.dialogs.message(u"Optionen"_s, a.errorText, Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        return false;
    }
    // Every statistics entry from the filter uses action 41 with a label and a detail.
    const auto record = [this](const QString& info, const QString& detail) {
        TStatistik e;
        e._Aktion = 41;
        e._Info = info;
        e._dummy1 = detail;
        m_statistics.record(e);
    };
    const QString counts = u"Aktiv=%1 Gesamt=%2"_s.arg(active).arg(entries.size());
    // The standard ends after the filter is stored. A one-shot filter also orders a batch that
    // builds the file, and a failed order returns false although the filter was already stored.
    if (!oneShot) {
        record(u"WG_FILTER STANDARD"_s, counts);
        m_s.dialogs.message(
            u"Optionen"_s,
            u"Die Warengruppenfilter wurden als Standard gespeichert und werden\r\nzur Erzeugung "
            "der turnusmäßigen Preisdatei verwendet."_s);
        return true;
    }
    record(u"WG_FILTER ONESHOT"_s, counts);
    const LinkAnswer b = MyErstelleDebitorPDBatch(m_session.link(), {u"0"_s, kdnr, u"0"_s});
    if (!b.ok()) {
        m_s.dialogs.message(u"Optionen"_s, b.errorText, Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        return false;
    }
    record(u"PREISDATEI BATCH"_s, u"ONESHOT"_s);
    m_s.dialogs.message(
        u"Optionen"_s,
        u"Die Preisdatei wird einmalig mit den ausgewählten Warengruppen erzeugt.\r\nSie können "
        "die neue Preisdatei am nächsten Tag herunterladen."_s);
    return true;
}

void Preisdatei::deactivated() {
    m_s.log.Log(1, u"FTPFormDeactivate and close"_s, 1);
}

// Status 0 means that no offer was shown yet, and nothing is recorded. A running thread still
// fills m_content when it completes, so the buffer is cleared only when no thread exists.
void Preisdatei::FormClose() {
    if (!m_recorded && m_status != 0) {
        TStatistik e;
        e._Aktion = 40;
        e._Info = u"Preisdatei "_s + QString::number(m_status);
        e._dummy1 = m_downloadInfo;
        m_statistics.record(e);
        m_recorded = true;
    }
    // A running download goes on and finishes its work without the window.
    if (!m_thread)
        m_content.clear();
    m_s.log.Log(1, u"FTPFormClose Application.active=TRUE"_s, 1);
}
