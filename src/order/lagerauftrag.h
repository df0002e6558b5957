#pragma once

#include <QList>
#include <QObject>
#include <QString>

class DraftOrder;
class Session;
struct DraftContext;

// The warehouse-order lines of the draft order turned into express
// procurement lines, one TecCom inquiry each; what the window
// "Lagerauftragszeilen in Expressauftrag ändern" runs, without its widgets.
class Lagerauftrag : public QObject {
    Q_OBJECT
public:
    // One warehouse-order line to convert.
    struct TecArtikel {
        QString ZelmorArtikel;
        QString Menge;
        QString VKKLID;
        QString Filiale;
        QString Buchgr;
        int gridrow = 0;
        bool sez_0 = false;
    };

    Lagerauftrag(DraftOrder& order, Session& session, QObject* parent = nullptr);

    // Collects the lines; the memo starts anew.
    void FormShow();
    // The conversion, line by line, until the end or a stop request.
    void run();
    // "Abfrage abbrechen": the run stops after the current line.
    void BtAbbruchClick();
    // Closing is allowed after a stop request or once the run has ended.
    bool FormCloseQuery() const { return abbrechen; }

    QList<TecArtikel> LagerArtikel;
    bool abbrechen = false;
    int converted() const { return m_converted; }

Q_SIGNALS:
    void memoLine(const QString& line);
    void memoCleared();
    void progress(int value, int maximum);
    // After each line: the window comes to the front and messages are processed.
    void lineDone();
    // The end of the run: the final count (none when there was nothing to do).
    void finished(bool hadLines);

private:
    void convert(const TecArtikel& line);

    DraftOrder& m_o;
    DraftContext& m_d;
    Session& m_session;
    int m_converted = 0;
    int m_done = 0;
};
