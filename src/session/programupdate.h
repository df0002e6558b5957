#pragma once

#include "link/transferprogress.h"
#include "platform/seams.h"

#include <QString>
#include <QStringList>

class LokalIni;
class ServerLink;

// The window "Neue Version wird geladen ..." with its bar, shown while the
// new program comes in.
class DownloadWindow {
public:
    virtual ~DownloadWindow() = default;
    virtual void showDownload() = 0;
    virtual void setProgress(qint64 position, qint64 maximum) = 0;
    virtual void closeDownload() = 0;
};

// The client's self-update: the version check (300), the installation
// script (302), the new program (301 or get_file), the question and the
// hand-over to the script, which replaces the program and starts it again.
// Everything lands in the program folder under names the client chooses or
// reduces to their base name.
class ProgramUpdate final : public TransferProgress {
public:
    struct Config {
        QString programPath; // the running program
        QString onlineName;
        QString clientVersion;
        QStringList arguments; // command-line parameters without the program
        bool writeAccess = true;
        bool soap = false;
        const LokalIni* ini = nullptr;
    };

    // CheckUpdate results.
    enum Result { NotPossible = -1, Success = 0, CheckFailed = 2, ConnectionLost = 53 };

    // What the update at the first connection came to.
    enum class Offer {
        None,            // nothing to install: the connect goes on
        CheckFailed,     // the check failed: the connect step fails
        Declined,        // the user said no: the connect goes on
        DeclinedMustEnd, // the user said no and the server demands the update
        Accepted,        // install now: prepareInstall, disconnect, startInstall
    };

    ProgramUpdate(ClientSeams seams, ServerLink& link, Config config);

    void setWindow(DownloadWindow* window) { m_window = window; }

    // 300 with the program version; info goes into the failure text.
    int CheckUpdate(const QString& info, bool* downgrade, QString* message);
    // 302: the script for the running program into the program folder.
    bool LoadBatchTask(const QString& source);
    // The new program ("Current") as program name + ".tmp".
    bool get_file(const QString& name);

    // Left-overs of an earlier update in the program folder.
    void removeLeftovers();
    // Check, script, download and question at the first connection.
    Offer connectUpdate(bool declineEnds);
    // Customer and user into the INI, the script patched for the hand-over.
    bool prepareInstall(const QString& kdnr, const QString& user);
    // Starts the script and ends the program.
    void startInstall();
    // Without an update: what an earlier installation left on the desktop.
    void afterConnect(int tenant);

    // The two comment lines that park the script's wait loop, and the
    // import parameters behind its start line (the third, then the fifth).
    static QStringList patchBatch(QStringList lines, const QString& programFile,
                                  const QStringList& arguments);

    bool updatePending() const { return m_pending; }
    bool writeAccess() const { return m_config.writeAccess; }
    int failedChecks() const { return m_failedChecks; }
    QString programFolder() const;
    QString batchPath() const { return m_batchPath; }
    QString downloadPath() const;

    void transferBegin(qint64 total) override;
    void transferWork(qint64 done, qint64 total) override;

private:
    bool removeDownloads();

    ClientSeams m_s;
    ServerLink& m_link;
    Config m_config;
    DownloadWindow* m_window = nullptr;
    QString m_batchPath;
    bool m_pending = false;
    bool m_downloading = false;
    int m_failedChecks = 0;
};
