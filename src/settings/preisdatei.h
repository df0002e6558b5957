#pragma once

#include "link/serverlink.h"
#include "platform/seams.h"
#include "services/sessionfollowups.h"
#include "settings/productgroupfilter.h"
#include "settings/twebdavthread.h"
#include "settings/webdavaccess.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class LokalIni;
class Session;
class StatisticsService;

// The dialog "Preisdatei holen" as the price file needs it.
class PriceFileWindow {
public:
    virtual ~PriceFileWindow() = default;
    virtual void showOffer(const QString& text) = 0;
    virtual void setButton(const QString& text, bool enabled) = 0;
    virtual void setProgress(qint64 position, qint64 maximum, bool visible) = 0;
    virtual void setCaption(const QString& caption) = 0;
    virtual void bringToFront() = 0;
    virtual void closeWindow() = 0;
    virtual bool isOpen() const = 0;
};

// The customer's price file on the wholesaler's WebDAV store: the check for
// a new file (at login or on request), the download in a worker thread, the
// folder and the unpacking, the deletion of the provided copy and the
// history in the user options.
class Preisdatei final : public QObject, public PriceFileService {
    Q_OBJECT
public:
    // download_status
    enum Status { Shown = 1, Aborted = 2, Started = 3, Finished = 4, Failed = 5 };

    struct FileInfo {
        bool ok = false;
        QString error;
        QString root; // scrambled, as the server sends it
        QString name;
        qint64 size = 0;
        QDateTime date;
        QString dateText;
    };

    Preisdatei(ClientSeams seams, Session& session, StatisticsService& statistics, const LokalIni* ini);
    ~Preisdatei() override;

    void setWindow(PriceFileWindow* window) { m_window = window; }

    // PriceFileService: the automatic check at login.
    void readPriceFileInfo() override;

    bool allowed() const;
    // 0: at every login, 1: on request only.
    int mode() const;
    // 420 mode "0".
    FileInfo DAV_FileInfo();
    // "Jetzt prüfen".
    void jetztPruefen();
    // "Speicherort der Preisdatei zeigen".
    void zeigeSpeicherort();
    // The folder the file went to last, or the INI's, or the user's own.
    QString speicherort() const;

    // The dialog's steps.
    void FormShow(const FileInfo& info);
    void herunterladen(); // "Jetzt herunterladen"
    void abbrechen();     // "Abbrechen"
    void FormClose();
    // The offer lost the focus before a download: it closes.
    void deactivated();

    // The product-group filter of the options: as the standard for the
    // regular file (after the question), or once for a file built now.
    // checked holds the state of each entry's item.
    bool filterSpeichern(const QList<TFilterListe>& entries, const QList<bool>& checked, bool oneShot);

    int downloadStatus() const { return m_status; }
    bool downloadRunning() const { return m_thread != nullptr; }
    QString downloadFilename() const { return m_downloadFilename; }
    QString davError() const { return m_davError; }
    // The store and its CA file (INI PREISDATEI/CA_DATEI) the download uses.
    WebDavAccess access() const { return m_access; }
    QString caFile() const;

Q_SIGNALS:
    // The download ended and the dialog did its closing work.
    void downloadEnded(int flag);

private:
    QString extension() const;
    // 420 in a mode, for the login's customer.
    LinkAnswer request420(const QString& mode, const QString& fileName, const QString& ext);
    QString lines420Error(const QString& mode, int code, const QString& text) const;
    void DavDownloadfertig(int flag, const QString& error);
    void saveResult(const QString& folder, QString* resultText);
    void writeHistory(const QString& buttonText, const QString& resultText);
    QString supportText() const;
    void message(const QString& text);

    ClientSeams m_s;
    Session& m_session;
    StatisticsService& m_statistics;
    const LokalIni* m_ini;
    PriceFileWindow* m_window = nullptr;
    WebDavAccess m_access;
    FileInfo m_offer;
    QString m_downloadFilename;
    QString m_savename;
    QString m_davError;
    QString m_downloadInfo;
    QString m_buttonText;
    QString m_lastFolder;
    QList<QPair<QString, QString>> m_remembered;
    QByteArray m_content;
    bool m_haveContent = false;
    int m_status = 0;
    bool m_recorded = false;
    QPointer<TWebDav_Thread> m_thread;
};
