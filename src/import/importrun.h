#pragma once

#include "model/clientrecords.h"
#include "platform/seams.h"
#include "services/importdraft.h"
#include "services/sessionfollowups.h"

#include <QObject>
#include <QString>

class Session;
struct ClientServices;

// One import at a time into the draft order: a catalogue program's basket
// (GetImport) or a customer's own order file (GetInHouseData). The run asks
// its questions, reads the file, identifies every line, fetches the stock of
// the identified articles in batches, hands the lines to the draft order and
// closes with the summary. The window lends it the progress bar and the
// import log.
class ImportRun : public QObject, public ImportService {
    Q_OBJECT
public:
    ImportRun(ClientSeams seams, Session& session, const ClientServices& services, QObject* parent = nullptr);
    ~ImportRun() override;

    void setProgress(ImportProgress* progress) { m_progress = progress; }
    void setLog(ImportLog* log) { m_log = log; }

    // A catalogue import of a type 0 to 6; withSender: started by the user,
    // who is asked before lines are deleted or the order number is made.
    void GetImport(bool withSender, int type);
    // An in-house import of a file in a format; the message of a failed
    // read or a cancel in *message.
    void GetInHouseData(bool withSender, int format, const QString& fileName, QString* message = nullptr);
    // The customer's in-house format (by tenant, customer and INHOUSE_FORMAT).
    int inHouseFormat() const;

    // The order number the draft order carries ("Bestellnummer/Ihre Referenz").
    QString orderNumber() const { return m_orderNumber; }
    // The summary of the last run, as shown.
    QString lastSummary() const { return m_summary; }

    // The catalogue ID a hand-over may carry in a tenant, and the folder of
    // its Profi basket; refused when the tenant takes another catalogue.
    struct Catalogue {
        bool accepted = true;
        QString folder;
    };
    static Catalogue catalogueOf(int tenant, int catalogId);
    // The Profi basket of a catalogue folder: APPDATA (else the user's
    // configuration folder) + "/BeraCom/QTX/" + folder + "/Warenkorb.txt".
    QString profiBasket(const QString& folder) const;
    // "IMPORTAKTIV" with "PATH" and "PARAMETER", as the start-up registers them.
    void writeImportAktiv(const QString& value);
    QString importAktiv() const;
    // What the start-up found: the registry key the catalogue programs share,
    // the import parameter of the command line ("IMPORT=PROFI" or empty) and
    // an import left pending.
    void setStartParameters(const QString& sharedKey, const QString& parameter, bool pending,
                            const QString& programPath);
    // A catalogue program's basket handed over: Coparts-Online, or the Profi
    // basket when that was asked for. The caller has made the draft page current.
    void handOverImport();

    // --- ImportService
    void startPendingImport() override;
    bool importRunning() const override { return m_running; }

Q_SIGNALS:
    // While a run reads and inserts: the window disables the menu, shows
    // the hourglass and the progress bar.
    void runningChanged(bool running);
    void statusText(const QString& text);

private:
    struct Source;
    bool questions(bool withSender, bool inHouse, bool* kept);
    bool makeOrderNumber(bool ask, const QString& title);
    void begin();
    void close(const Source& source, const ImportDraft::Result& result, bool withSender);
    // Identification of every line; false when the user cancelled.
    bool identify(QList<ImportLine>& lines, QList<TArtikelRecord>& records, QStringList& suchliste,
                  bool inHouse, QStringList* replaced);
    QString supplierCode(const QString& shortName, const QString& column) const;
    // The per-format delivery rules of an in-house line (the refusal set on a line the run cannot place).
    void inHouseDelivery(int format, int lineNo, ImportLine& line) const;
    ImportDraft::Result insertAll(const Source& src, QList<ImportLine>& lines, QStringList* replaced);
    QString supplierName(const QString& code) const;
    ImportProgress& progress() const;
    // The import log: what the run writes, kept for the summary and shown in the window's memo.
    ImportLog& importLog();
    bool messagesEnabled() const;
    void logText(const QString& text) const;
    QString option(const QString& key) const;

    ClientSeams m_s;
    Session& m_session;
    const ClientServices& m_services;
    ImportProgress* m_progress = nullptr;
    ImportLog* m_log = nullptr;
    bool m_running = false;
    QString m_orderNumber;
    QString m_summary;
    QString m_bestellInfo;
    ImportDraft::InsertionPoint m_point;
    QString m_parameter;
    QString m_sharedKey;
    QString m_programPath;
    bool m_pending = false;
    QStringList m_replaced;
    QList<std::pair<QString, QString>> m_deposits;
    class RunLog final : public ImportLog {
    public:
        explicit RunLog(ImportRun& run)
            : m_run(run) {}
        void add(const QString& text) override;
        void clear() override;

    private:
        ImportRun& m_run;
    };
    RunLog m_runLog{*this};
    QStringList m_logEntries;
};
