#pragma once

#include <QDate>
#include <QRect>
#include <QString>
#include <QStringList>

class Clock;
class Ending;
class LokalIni;
class Logger;
class Session;
class StringGrid;
struct ClientServices;

// The end of the program as the user asks for it: the close request with
// its question about the open lines of the draft order, the quantity reset
// that parks lines, the orderly close and what is left behind at the very
// end (the log memo as a file). The main window binds it; the program-end
// dialog's own rules are ProgrammendeAuswahl.
class Programmende {
public:
    struct Seams {
        Logger& log;
        const Clock& clock;
        Ending& ending;
    };

    // The program-end dialog's result ("isabort").
    enum Result { Undecided = -1, Shown = 0, EndAllowed = 1, Cancelled = 3 };

    // The items of rgBeenden, in order.
    enum Item { AlleLoeschen = 0, JaBestellen = 1, MengeNull = 2 };

    // The "get_unklar_ja" count of the draft grid.
    struct Counts {
        int unklar = 0; // unmarked lines with a quantity
        int ja = 0;     // lines marked "JA"
        int rowCount = 0;
        bool any() const { return unklar > 0 || ja > 0; }
    };

    // What the close request asks of the window before the dialog.
    struct Query {
        bool ask = false;      // show the dialog (or, from outside, the reset ran)
        bool canClose = false; // the answer when nothing is asked
        QString label;         // lbBeendenInfo
        int preselect = AlleLoeschen;
        bool bookingEnabled = true;
    };

    // Where the window stands when it closes.
    struct Window {
        QRect geometry; // the normal geometry
        bool maximized = false;
        bool loginPageShown = false;
        QStringList emailIds;
    };

    Programmende(Seams seams, Session& session, const ClientServices& services, const LokalIni* ini);

    int result() const { return m_result; }
    void setResult(int result) { m_result = result; }
    bool closeQueryRunning() const { return m_closeQueryRunning; }
    bool dialogShown() const { return m_dialogShown; }
    void setDialogShown(bool shown) { m_dialogShown = shown; }

    Counts get_unklar_ja(const QString& caller);
    // The delete-all of the draft order, without its question; true when no line is left.
    bool deleteAllLines();
    int rowCount() const;
    // Parks the open "PL" lines with quantity 0; 1 when lines were sent.
    int MengeNullsetzen(const QString& caller);

    // FormCloseQuery up to the dialog. onReturnsPage: the returns tab is
    // shown; outside: the end comes from outside the program, so no one
    // can answer a dialog.
    Query closeQueryStart(bool onReturnsPage, bool outside, bool active);
    // FormCloseQuery after the dialog: true when the close may go on.
    bool closeQueryFinish(bool outside, bool resetDone);
    // The close without a question (no marked or unclear lines).
    bool closeQueryWithoutDialog();

    // FormClose: parks what is still open, saves the settings, logs out.
    void FormClose(const Window& window);

    // FormDestroy: the log memo into the log folder, old memo files out.
    // Returns the file written, empty when none was.
    static QString FormDestroy(Logger& log, const Clock& clock, Ending& ending, const QStringList& memo);
    // "QTXLOG_*.log" files of folder whose name stamp lies more than 7 days
    // before today; the number deleted.
    static int deleteOldMemoFiles(const QString& folder, const QDate& today);

private:
    static QString yesNo(bool value);
    void saveSettings(const Window& window);

    Seams m_s;
    Session& m_session;
    const ClientServices& m_services;
    const LokalIni* m_ini;
    int m_result = Undecided;
    bool m_closeQueryRunning = false;
    bool m_dialogShown = false;
    int m_closeAttempts = 0;
};
