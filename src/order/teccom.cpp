/*
 * Builds the parameter lines of request 412 and turns the server's reply into a Teccom::Answer,
 * along with the inquiry date and the order-time and failure-text helpers. Two paths share the
 * same reading of the reply: TeccomAnfrage calls the link in the caller's thread, and
 * TTeccom_Thread sends over a lent link. Both then pass the reply through evaluate, so the codes
 * and texts come out the same.
 */
#include "order/teccom.h"

#include "model/formatde.h"

using namespace Qt::StringLiterals;

namespace Teccom {

namespace {

// Failure texts are matched by substring, and only when evaluate's tcp flag is set (links that are
// not SOAP).
bool brokenConnection(const QString& text) {
    return text.contains(u"Socket Error"_s) || text.contains(u"Zeitüberschreitung"_s) ||
           text.contains(u"Verbindung zum Server"_s);
}

} // namespace

QString soapPresetMessage() {
    return u"Funktion TeccomRequest nicht implementiert"_s;
}

// Nine lines in fixed positions: the article at index 3, the desired quantity at index 6, and the
// date last, formatted by FormatDE. The other lines are constants.
QStringList requestLines(const QString& artikel, const QString& wunschmenge, const QDate& datum) {
    return {QString(),   u"4"_s,    u"0"_s,
            artikel,     QString(), QString(),
            wunschmenge, u"0"_s,    FormatDE::formatDate(datum)};
}

Answer notAllowed() {
    Answer r;
    r.code = notAllowedCode;
    r.ergebnis = u"Expressauftrag nicht freigegeben."_s;
    return r;
}

// The error text prefers errorText over message. A result of 0 counts as a confirmation only when
// the first line parses as a positive number. Example: lines {"5","18:30","17:00"} with
// iWunschmenge 3 give code 0, confirmed 3, and the three lines joined by CRLF. A first line "0"
// gives -2, and a non-numeric one gives -1.
Answer evaluate(const LinkAnswer& answer, int iWunschmenge, bool tcp) {
    Answer r;
    int code = answer.result;
    QString error = answer.errorText.isEmpty() ? answer.message : answer.errorText;
    if (tcp && brokenConnection(error)) {
        r.code = connectionBrokeCode;
        r.ergebnis = error;
        return r;
    }
    const QString whole = answer.lines.join(u"\r\n"_s);
    if (code == 0 && answer.lines.size() < 3) {
        // Too short to say anything: no usable answer, not a confirmation.
        code = notAllowedCode;
        if (error.isEmpty())
            error = whole;
    } else if (code == 0) {
        code = notAllowedCode;
        if (error.isEmpty())
            error = whole;
        // The times are read before the number is checked, so a -1 or -2 answer with at least
        // three lines still carries them.
        r.nexZeit = answer.lines.at(1);
        r.paketZeit = answer.lines.at(2);
        bool number = false;
        const int confirmed = answer.lines.at(0).trimmed().toInt(&number);
        if (number) {
            r.confirmed = confirmed;
            if (confirmed <= 0) {
                code = noSupplierStockCode;
                error = whole;
            } else {
                code = confirmedCode;
                // The confirmation is capped at the desired quantity; the uncapped value was
                // stored just above.
                r.confirmed = std::min(confirmed, iWunschmenge);
            }
        }
    }
    r.code = code;
    // Every other code, including a non-zero result from the transport itself, becomes "Fehler
    // <code> <text>".
    r.ergebnis = code == confirmedCode ? whole : u"Fehler %1 %2"_s.arg(code).arg(error);
    return r;
}

// Example: server time Friday 17:00, article found, feeder "3", rule on. Being late moves the date
// to Saturday, and the Saturday case adds 3 days, giving Tuesday. At Friday 10:00 the date stays
// Friday, because the weekend step also requires late.
QDate inquiryDate(const std::optional<QDateTime>& serverTime, const QDate& today, bool articleFound,
                  const QString& einspeiser, bool dateRuleOn) {
    if (!serverTime || !serverTime->isValid())
        return today;
    QDate date = serverTime->date();
    const bool late = serverTime->time().hour() >= 16;
    if (late)
        date = date.addDays(1);
    if (articleFound && dateRuleOn && late && einspeiser.trimmed() == u"3") {
        switch (date.dayOfWeek()) {
        case Qt::Saturday:
            date = date.addDays(3);
            break;
        case Qt::Sunday:
            date = date.addDays(2);
            break;
        default:
            date = date.addDays(1);
            break;
        }
    }
    return date;
}

// Only a blank before the first colon counts as the end of a date part. A time without seconds,
// such as "18:30", comes back unchanged.
QString orderTime(const QString& time) {
    QString t = time;
    const qsizetype colon = t.indexOf(u':');
    if (colon < 0)
        return {};
    const qsizetype blank = t.indexOf(u' ');
    if (blank > 0 && blank < colon)
        t.remove(0, blank + 1);
    const qsizetype first = t.indexOf(u':');
    const qsizetype second = first < 0 ? -1 : t.indexOf(u':', first + 1);
    if (second >= 0)
        t.remove(second, 3);
    return t;
}

// Any text in front of the number is dropped along with it.
QString withoutOraNumber(const QString& text) {
    const QString number = u"ORA-20001"_s;
    const qsizetype at = text.indexOf(number);
    if (at < 0)
        return text;
    return text.mid(at + number.size() + 1);
}

// The link is called directly, not lent; the transport kind decides whether broken-connection
// texts become -111.
Answer TeccomAnfrage(ServerLink& link, bool expressFlag, const QString& artikel, const QString& wunschmenge,
                     int iWunschmenge, const QDate& datum) {
    if (!expressFlag)
        return notAllowed();
    const LinkAnswer a = link.call(LinkRequest(412, requestLines(artikel, wunschmenge, datum)));
    return evaluate(a, iWunschmenge, !link.soap());
}

} // namespace Teccom
