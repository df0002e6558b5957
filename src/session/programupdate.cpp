/*
 * Runs the client's self-update against the server: a version check, then the installation script,
 * then the new program, then the user's yes or no, then the hand-over to a shell that runs the
 * script. The work is split across separate calls. CheckUpdate sets m_pending, and LoadBatchTask
 * and get_file each clear it when they fail, so later steps run only while every earlier one has
 * succeeded. connectUpdate runs that chain at the first connection. prepareInstall and
 * startInstall then act on the m_batchPath that LoadBatchTask stored. Every file is written in the
 * program folder under a name reduced by baseName or fixed here.
 */
#include "session/programupdate.h"

#include "model/wiretext.h"

#include "link/requests/downloadrequest.h"
#include "link/requests/miscrequests.h"
#include "link/serverlink.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/logger.h"
#include "platform/platform.h"
#include "session/lokalini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

using WireText::crlf;

// The base name of a name from the wire, empty when nothing usable is left.
QString baseName(const QString& name) {
    // Trimmed twice: once for the whole name, and again for what is left after the last separator.
    QString base = name.trimmed();
    // lastIndexOf gives -1 when a separator is missing, so with neither '/' nor '\\' the +1 keeps
    // the whole name. Example: " a\\b/run.sh " becomes "run.sh".
    base = base.mid(std::max(base.lastIndexOf(u'/'), base.lastIndexOf(u'\\')) + 1).trimmed();
    // A colon would allow a drive prefix such as "C:x". NUL, "." and ".." are not file names. An
    // empty result is the caller's sign to fail.
    if (base.isEmpty() || base == u"."_s || base == u".."_s || base.contains(QChar(u'\0')) ||
        base.contains(u':'))
        return {};
    return base;
}

// A parameter as the shell reads it back unchanged: plain words stay as they
// are, anything else goes in single quotes.
QString shellWord(const QString& word) {
    // The pattern is anchored at both ends, so a word passes through unquoted only if every
    // character is in this set. The empty string does not match, so it is quoted as ''.
    static const QRegularExpression plain(u"^[A-Za-z0-9_=.,:/+@%-]+$"_s);
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    // Inside single quotes a quote can't be escaped, so each ' closes the quoting, adds an escaped
    // quote and reopens. Example: it's becomes 'it'\''s'.
    quoted.replace(u"'"_s, u"'\\''"_s);
    return u"'"_s + quoted + u"'"_s;
}

// Turns a multi-line error text into one line for the log and the message box.
QString oneLine(QString text) {
    return text.replace(crlf, u" "_s);
}

} // namespace

ProgramUpdate::ProgramUpdate(ClientSeams seams, ServerLink& link, Config config)
    : m_s(seams)
    , m_link(link)
    , m_config(std::move(config)) {}

QString ProgramUpdate::programFolder() const {
    // The folder of the running program, as an absolute path. The script, the download and the
    // left-overs all live here.
    return QFileInfo(m_config.programPath).absolutePath();
}

QString ProgramUpdate::downloadPath() const {
    // Only the last suffix is dropped. Example: ".../qtx-client" gives ".../qtx-client.tmp", and
    // "a.b.exe" gives "a.b.tmp".
    return QDir(programFolder()).filePath(QFileInfo(m_config.programPath).completeBaseName() + u".tmp"_s);
}

int ProgramUpdate::CheckUpdate(const QString& info, bool* downgrade, QString* message) {
    Q_UNUSED(info); // the caller's text, for its own log line
    // Cleared first, so a failed or refused check never leaves an earlier pending update standing.
    m_pending = false;
    *downgrade = false;
    *message = u"unknown"_s;
    if (!m_config.writeAccess) {
        *message = u"WriteAccess=false"_s;
        return NotPossible;
    }
    // After two checks that ended in CheckFailed, later checks return NotPossible without asking
    // the server. The message stays "unknown".
    if (m_failedChecks > 1)
        return NotPossible;
    const QString version = m_config.clientVersion;
    const LinkAnswer a = MyCheckUpdate(m_link, version);
    // Over SOAP the server's "not found" with the answer "0" means: current.
    const bool ok = a.ok() || (m_config.soap && a.result == 2 && a.lines.value(0).trimmed() == u"0"_s);
    if (!ok || a.lines.isEmpty()) {
        // A lost connection keeps its own code and is neither counted nor shown. Any other failure
        // becomes CheckFailed.
        const int result = a.result == ConnectionLost ? ConnectionLost : CheckFailed;
        *message =
            u"ICheckUpdate: "_s + (a.errorText.isEmpty() ? u"Capture failed!)"_s : oneLine(a.errorText));
        m_s.log.Log(1, *message, 1);
        if (result == CheckFailed) {
            ++m_failedChecks;
            m_s.dialogs.message(m_config.onlineName,
                                u"Fehler bei Prüfung der Programmversion "_s + version + crlf + *message,
                                Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
        }
        return result;
    }
    const QString result = a.lines.first().trimmed();
    *message = QString();
    m_s.log.Log(1, u"ICheckUpdate: Version Vergleichsergebnis für "_s + version + u" ist "_s + result, 1);
    // "0" means the version is current. "-1" is only logged. In both cases downgrade stays false
    // and nothing is pending.
    if (result == u"0"_s)
        return Success;
    if (result == u"-1"_s) {
        m_s.log.Log(1, u"Downgrade=FALSE sResult="_s + result, 1);
        return Success;
    }
    // Any other answer counts as an update to fetch. The script and the program are loaded by the
    // next steps.
    m_pending = true;
    return Success;
}

bool ProgramUpdate::LoadBatchTask(const QString& source) {
    if (!m_pending || !m_config.writeAccess)
        return false;
    // The first answer line is the script's file name. The rest is its content.
    const LinkAnswer a = MyLoadBatchTask(m_link, source);
    QString failure;
    const QString name = baseName(a.lines.value(0));
    // The checks run in order: link error, then empty answer, then unusable name. The first
    // failure found supplies the text.
    if (!a.ok())
        failure = a.errorText;
    else if (a.lines.isEmpty())
        failure = u"Capture failed(ILoadBatchTask)"_s;
    else if (name.isEmpty())
        failure =
            u"Load Batch Task gescheitert(ILoadBatchTask): \n\rDateiname \""_s + a.lines.value(0) + u"\""_s;
    if (failure.isEmpty()) {
        // The server's script, with line ends the shell reads.
        const QStringList lines = a.lines.mid(1);
        const QString path = QDir(programFolder()).filePath(name);
        // QSaveFile replaces the file only on commit, so a failed write leaves any earlier script
        // in place.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write((lines.join(u'\n') + u'\n').toUtf8()) >= 0 &&
            file.commit()) {
            // Kept for prepareInstall, startInstall and removeDownloads.
            m_batchPath = path;
            m_s.log.Log(
                1, u"Batchname für "_s + source + u" ist "_s + name + u" Inhalt="_s + lines.join(crlf), 1);
            return true;
        }
        failure = u"Datei \""_s + path + u"\" konnte nicht geschrieben werden: "_s + file.errorString();
    }
    m_s.log.Log(1, u"LoadBatchTask failed "_s + failure, 1);
    // Clearing pending stops connectUpdate before the download.
    m_pending = false;
    return false;
}

bool ProgramUpdate::get_file(const QString& name) {
    if (!m_pending || !m_config.writeAccess)
        return false;
    LinkAnswer a;
    // Over SOAP the name argument is ignored, and the fixed name is fetched straight into
    // downloadPath.
    if (m_config.soap) {
        // The SOAP store names the program by its Windows name; it lands
        // where the TCP download puts it.
        const QString file = u"QTX_CLIENT.exe"_s;
        m_s.log.Log(1,
                    file + u" SOAP-DnldFile startet "_s + m_s.log.stampNow() + u" URL="_s +
                        m_link.requestProxyUrl(),
                    1);
        if (m_downloading && m_window)
            m_window->setProgress(0, 2692808);
        a = MyDnldFile(m_link, file, nullptr, downloadPath());
        if (!a.ok())
            m_s.dialogs.message(m_config.onlineName, a.errorText + crlf + u"Datei:"_s + file,
                                Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
        m_s.log.Log(1, file + u" SOAP-DnldFile beendet "_s + a.errorText + m_s.log.stampNow(), 1);
        // A failure here is shown in a box as well as logged.
        if (!a.ok())
            m_pending = false;
        return a.ok();
    }
    m_s.log.Log(1, u"IDnldFile startet "_s + m_s.log.stampNow(), 1);
    QString target;
    // Over TCP the link picks the target file and reports its path in target.
    a = MyDnldFile(m_link, name, &target);
    // Paths are compared as absolute paths, so a relative target that names the same file still
    // passes.
    if (a.ok() && QFileInfo(target).absoluteFilePath() != QFileInfo(downloadPath()).absoluteFilePath()) {
        // The script replaces the program with program name + ".tmp" only.
        QFile::remove(target);
        // The download is turned into a failure, so pending is cleared below and no foreign file
        // is kept.
        a.result = 171;
        a.errorText = u"Download File gescheitert(IDnldFile): \n\r"_s + u"Datei \""_s +
                      QFileInfo(target).fileName() + u"\" ist nicht das Programm"_s;
    }
    if (!a.ok()) {
        m_s.log.Log(1, u"DnldFile failed "_s + a.errorText, 1);
        m_pending = false;
        return false;
    }
    m_s.log.Log(1, u"Download beendet "_s + m_s.log.stampNow(), 1);
    return true;
}

void ProgramUpdate::transferBegin(qint64 total) {
    // Progress is shown only while connectUpdate's download runs and a window is set. A total of
    // zero or less means unknown, and the fixed fallback maximum is used.
    if (m_downloading && m_window)
        m_window->setProgress(0, total > 0 ? total : 2692808);
}

void ProgramUpdate::transferWork(qint64 done, qint64 total) {
    if (m_downloading && m_window)
        m_window->setProgress(done, total > 0 ? total : std::max<qint64>(done, 2692808));
}

void ProgramUpdate::removeLeftovers() {
    const QDir dir(programFolder());
    const QString program = QFileInfo(m_config.programPath).completeBaseName();
    // Each name is removed only if it is present, and a failed removal is ignored.
    for (const QString& name : QStringList{program + u".bat"_s, program + u".tmp"_s, u"QTX_CLIENT.sfx.exe"_s,
                                           u"QTX_CLIENT_TMP.EXE"_s})
        if (dir.exists(name))
            QFile::remove(dir.filePath(name));
}

bool ProgramUpdate::removeDownloads() {
    // The result is false only when a file that exists could not be removed. An empty batch path
    // is skipped.
    bool removed = true;
    for (const QString& path : QStringList{m_batchPath, downloadPath()})
        if (!path.isEmpty() && QFile::exists(path) && !QFile::remove(path))
            removed = false;
    return removed;
}

ProgramUpdate::Offer ProgramUpdate::connectUpdate(bool declineEnds) {
    bool downgrade = false;
    m_pending = false;
    QString message;
    const int result = CheckUpdate(QString(), &downgrade, &message);
    // Only CheckFailed fails the connect. NotPossible and ConnectionLost leave pending false and
    // end as Offer::None below.
    if (result == CheckFailed)
        return Offer::CheckFailed;
    if (m_pending) {
        // LoadBatchTask clears pending on failure, so the download runs only when the script is in
        // place.
        LoadBatchTask(m_config.programPath);
        if (m_pending) {
            if (m_window)
                m_window->showDownload();
            m_s.clock.pause(200);
            m_downloading = true;
            // The link reports the transfer to transferBegin and transferWork only during this
            // call, and m_downloading gates them the same way.
            m_link.setDownloadProgress(this);
            get_file(u"Current"_s);
            m_link.setDownloadProgress(nullptr);
            m_downloading = false;
            if (m_window)
                m_window->closeDownload();
        }
    }
    // Pending is still set only if the script and the program have both arrived.
    if (!m_pending || downgrade)
        return Offer::None;
    const bool accepted =
        m_s.dialogs.message(m_config.onlineName,
                            u"Ein Update für %1 ist verfügbar"_s.arg(m_config.onlineName),
                            Dialogs::Buttons::OkCancel, Dialogs::Icon::Information) == Dialogs::Answer::Ok;
    m_s.log.Log(1, u"DoUpdate="_s + (accepted ? u"TRUE"_s : u"FALSE"_s) + m_s.log.stampNow(), 1);
    if (accepted)
        return Offer::Accepted;
    // A download that can't be deleted turns off write access. Later checks and loads then return
    // at once.
    if (!removeDownloads())
        m_config.writeAccess = false;
    m_pending = false;
    return declineEnds ? Offer::DeclinedMustEnd : Offer::Declined;
}

QStringList ProgramUpdate::patchBatch(QStringList lines, const QString& programFile,
                                      const QStringList& arguments) {
    // The loop that waited for the old program stays parked as comments.
    lines.insert(std::min<qsizetype>(1, lines.size()), u"# REM :L1"_s);
    // This index counts the line inserted just before. Example: [a,b,c,d] becomes [a, "# REM :L1",
    // b, "# REM IF EXIST …", c, d], and index 4 is c, the script's third line.
    lines.insert(std::min<qsizetype>(3, lines.size()), u"# REM IF EXIST "_s + programFile + u" GOTO :L1"_s);
    // Only when the first parameter carries IMPORT= and the line exists. A two-line script ends
    // with four lines, so nothing is appended to it.
    if (arguments.value(0).contains(u"IMPORT="_s) && lines.size() > 4)
        lines[4] += u" "_s + shellWord(arguments.value(0)) + u" "_s + shellWord(arguments.value(1));
    return lines;
}

bool ProgramUpdate::prepareInstall(const QString& kdnr, const QString& user) {
    if (m_config.ini) {
        m_config.ini->write(u"USER"_s, u"Kundennr"_s, kdnr);
        m_config.ini->write(u"USER"_s, u"KALDO_ID"_s, user);
    }
    // The script is later started with this folder as its working directory, and the current
    // directory is set to match.
    QDir::setCurrent(programFolder());
    const QString program = QFileInfo(m_config.programPath).fileName();
    m_s.log.Log(1, u"Downloadexename="_s + program + u" Batchname="_s + m_batchPath, 1);
    QFile batch(m_batchPath);
    // With no script from LoadBatchTask, or none readable, the box shows the current folder and
    // the missing path.
    if (m_batchPath.isEmpty() || !batch.open(QIODevice::ReadOnly)) {
        m_s.dialogs.message(m_config.onlineName, u"Currentdir="_s + QDir::currentPath() + crlf +
                                                     u"Existiert nicht:"_s + m_batchPath);
        return false;
    }
    QStringList lines = QString::fromUtf8(batch.readAll()).split(u'\n');
    batch.close();
    // The final newline written by LoadBatchTask leaves an empty last element, which is dropped
    // here so that patchBatch counts real lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    lines = patchBatch(lines, program, m_config.arguments);
    QSaveFile out(m_batchPath);
    return out.open(QIODevice::WriteOnly) && out.write((lines.join(u'\n') + u'\n').toUtf8()) >= 0 &&
           out.commit();
}

void ProgramUpdate::startInstall() {
    // Only the first two parameters are passed on, and only for the log.
    const QString parameters = m_config.arguments.value(0) + u" "_s + m_config.arguments.value(1);
    m_s.log.Log(1, u"Connect_Update tmpfilename=\""_s + m_batchPath + u"\""_s, 1);
    m_s.log.Log(1,
                u"vor Shellexecute CmdLine="_s +
                    (QStringList{m_config.programPath} + m_config.arguments).join(u' ') + u" PARAM="_s +
                    parameters,
                1);
    // The script comes from the server, lies in the program folder under its
    // base name, and is read by the shell as a file: no command line is
    // built from it. Its first parameter is our process, which it waits for.
    const bool started = m_s.platform.shellOpen(
        u"/bin/sh"_s, {m_batchPath, QString::number(m_s.platform.processId())}, programFolder());
    m_s.log.Log(1,
                u"nach Shellexecute="_s + (started ? u"1"_s : u"0"_s) + u" tmpfilename="_s + m_batchPath +
                    u" PARAM="_s + parameters,
                1);
    // Called with empty text, this ends the program so the script's wait for this process can
    // finish.
    m_s.ending.SetTerminateTimeout_halt(QString(), false, false);
}

void ProgramUpdate::afterConnect(int tenant) {
    // start2.bat marks an earlier installation. Without it nothing is done.
    const QDir dir(programFolder());
    if (!dir.exists(u"start2.bat"_s))
        return;
    QFile::remove(dir.filePath(u"start2.bat"_s));
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The file is removed for every tenant, but only tenant 6 goes on to rename the desktop
    // shortcut.
    if (tenant != 6)
        return;
    const QString shortcut = QDir(desktop).filePath(u"Durnak Online.lnk"_s);
    m_s.log.Log(1, QString::number(tenant) + u" Desktop="_s + desktop + u" Verknüpfung="_s + shortcut, 1);
    if (!QFile::exists(shortcut))
        return;
    // The rename result is only logged. Failure has no other effect.
    const bool renamed = QFile::rename(shortcut, QDir(desktop).filePath(u"Zelmor AT Online.lnk"_s));
    m_s.log.Log(1, u"rename Verknüpfung="_s + (renamed ? u"1"_s : u"0"_s) + u" (1=Erfolg)"_s, 1);
}
