#pragma once

#include "model/articlerecords.h"
#include "services/importdraft.h"

#include <QHash>
#include <QString>

class DraftOrder;
class Session;
struct DraftContext;

// The draft order's side of an import run: the grid before the run, the
// insertion point, and every read line turned into draft lines. An
// accepted line is placed on the branches its article's stock allows,
// each portion in a line of its own; outside warehouses and the backorder
// decision take what no branch has; lines the catalogue does not know
// stay as failed rows the user can correct.
class ImportInsertion final : public ImportDraft {
public:
    ImportInsertion(DraftOrder& order, Session& session);

    bool isEmpty() const override;
    void deleteAll() override;
    QString firstBestellInfo() const override;
    void reapplyLastQuantity() override;
    InsertionPoint beginImport() override;
    Result insertLines(QList<ImportLine>& lines, QList<TArtikelRecord>& records, const Options& options,
                       ImportProgress& progress, ImportLog& log) override;
    void finishImport(bool linesRead) override;
    void setImportRunning(bool running) override;

private:
    struct Delivery {
        QString address;
        QString code;
        QString text;
        QString branch;
        bool noTour = false;
    };
    Delivery delivery(const ImportLine& line, const Options& options) const;
    // The line's article, its companions, each placed; a message for the
    // import's list when something went wrong.
    QString insertArticle(int lineNo, const ImportLine& line, const TArtikelRecord& record,
                          QList<TArtikelRecord>& records, const Delivery& d, const QString& referenz,
                          ImportLog& log, Result& result);
    // One article's quantity over the branches, outside warehouses and the
    // backorder decision.
    QString place(const QString& artikel, int menge, TBestandsInfo& stock, const QString& buchGr,
                  const QString& te, bool fixed, const Delivery& d, const QString& referenz, ImportLog& log);
    // Request 172 for a row that holds the line's cells; 0 on success.
    int insert2(int row, const QString& artikel, int menge, const Delivery& d, const QString& filiale,
                const QString& referenz, QString* error);
    // A new row at the end, with the cells of the line written.
    int newRow(const QString& artikel, int menge, const Delivery& d, const QString& filiale,
               const QString& referenz, const QString& buchGr, const QString& te, bool fixed);
    // Companion articles of an article that may be ordered.
    TArtikelArray companions(const QString& artiId) const;
    // A row that could not be placed: written with its message and state,
    // logged; with create, an empty server line is made for it.
    void failedRow(int row, int code, const QString& message, const QString& state, ImportLog& log);
    int failedNewRow(const ImportLine& line, const Delivery& d, const QString& shown, int code,
                     const QString& message, ImportLog& log);
    QString option(const QString& key) const;

    DraftOrder& m_o;
    DraftContext& m_d;
    Session& m_session;
    InsertionPoint m_point;
    // The last row's note before the run (set on every new line).
    QString m_note;
    // The failed rows of the run by their line key: what the grid shows.
    struct Failed {
        QString artikel;
        QString menge;
        QString code;
        QString message;
    };
    QHash<QString, Failed> m_failed;
    // The records of the run by their line and by their article; the list
    // keeps its size while the lines go in, so positions hold.
    QHash<int, qsizetype> m_recordOfLine;
    QHash<QString, QList<qsizetype>> m_recordsOfArticle;
    // Copies stock to every record of the article.
    void shareStock(QList<TArtikelRecord>& records, const QString& artikel, const TBestandsInfo& stock) const;
};
