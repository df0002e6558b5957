#pragma once

#include "services/importarticles.h"

#include <QList>
#include <QString>
#include <QStringList>

// One read line of an import, ready for the draft order: what the file
// gave, and where the run wants it placed. Empty address, code or branch
// take those of the insertion point.
struct ImportLine {
    QString artikelNr;      // identified number once the identification ran
    QString katalogNr;      // DIV_ART_NR, upper case and trimmed
    QString einspeiserCode; // HERSTELLERCODE as a plain integer where it reads as one
    QString einspeiserKurz; // TEXT_2
    QString ean;            // in-house files only
    QString menge;
    QString referenz;
    QString lieferadresse;
    QString lieferungscode;
    QString filiale;
    // The run refused the line before insertion: it becomes a failed row
    // with this message.
    QString refusal;
    // The number a failed row shows in "Artikelnummer" (empty: the rule of
    // the catalogue import).
    QString shownNumber;
    // The text of a failed row's message after the article.
    QString failureDetail;
};

// The import log (MemoImportErrors): one line per entry, line breaks as ";".
class ImportLog {
public:
    virtual ~ImportLog() = default;
    virtual void add(const QString& text) = 0;
    virtual void clear() {}
};

// What an import run needs of the draft order: the grid's state before the
// run, the insertion point, the insertion of the read lines and the
// closing steps. The draft order implements it.
class ImportDraft {
public:
    virtual ~ImportDraft() = default;

    // No data row, or one whose "Artikelnummer" is empty.
    virtual bool isEmpty() const = 0;
    // Deletes every line without asking.
    virtual void deleteAll() = 0;
    // "Bestell-Info" of the first data row, trimmed.
    virtual QString firstBestellInfo() const = 0;
    // The last row shows an error: its quantity is entered again.
    virtual void reapplyLastQuantity() = 0;

    // Where the imported lines go: the last row's address, delivery code and
    // pick-up branch. An unused empty last row is deleted on the server.
    struct InsertionPoint {
        QString address;
        QString code;
        QString branch;
        QString vkklId;
    };
    virtual InsertionPoint beginImport() = 0;

    struct Options {
        QString importName;
        QString orderNumber;
        QString bestellInfo;
        // In-house files: an accepted "20" without tour becomes the pick-up
        // code (tenant "1") or "97"; "97" itself becomes "20".
        bool inHouse = false;
    };
    struct Result {
        int companions = 0;
        int failedRows = 0;
        bool cancelled = false;
        // Messages of the insertions (divisor hints and failures).
        QStringList messages;
        qint64 insertMs = 0;
    };
    // The insertion pass: every line in order, accepted ones split over the
    // branches, the others as failed rows; stops after a line when the
    // user cancels.
    virtual Result insertLines(QList<ImportLine>& lines, QList<TArtikelRecord>& records,
                               const Options& options, ImportProgress& progress, ImportLog& log) = 0;
    // After the run: a new empty line when lines were read, else the draft
    // order read again.
    virtual void finishImport(bool linesRead) = 0;
    // While an import runs the grid is not repainted and no message is shown.
    virtual void setImportRunning(bool running) = 0;
};
