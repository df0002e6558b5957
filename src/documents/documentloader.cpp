/*
 * Builds the request parameters for a document kind, sends the one server request that the kind's
 * info names, and shows the decoded answer in a string grid. LadeBelege first fills the grid with
 * the kind's empty header table, so the columns are there even when the call fails. It then logs a
 * failed call or a decode problem and shows it when asked, and finally fills the grid from the
 * DocumentDecoder table, sizing each column. The loader's own m_arrays is passed to every decode
 * call.
 */
#include "documents/documentloader.h"

#include "documents/documentkinds.h"
#include "grid/stringgrid.h"
#include "link/errortable.h"
#include "link/serverlink.h"
#include "model/conversions.h"
#include "platform/dialogs.h"
#include "platform/logger.h"

#include <QFontMetrics>

using namespace Qt::StringLiterals;

DocumentLoader::DocumentLoader(Logger& log, Dialogs& dialogs, ServerLink& link)
    : m_log(log)
    , m_dialogs(dialogs)
    , m_link(link) {}

// An invalid date, such as a default-constructed QDate, becomes an empty parameter rather than a
// text.
QString DocumentLoader::dateText(const QDate& date) {
    return date.isValid() ? date.toString(u"dd.MM.yyyy"_s) : QString();
}

// The list is positional for the kind's request: empty entries are fields sent blank, and kinds
// not named here get no parameters at all. With mode 2 the date range is sent blank, and allLines
// picks "0" instead of "2" for the line kinds. E.g. Orders with mode 2 and number "4711" gives
// "2", "1", "4711", the customer, then four blanks around the empty dates.
QStringList DocumentLoader::parameters(const DocumentQuery& q) {
    using namespace DocumentKind;
    const bool byNumber = q.mode == 2;
    const QString from = byNumber ? QString() : dateText(q.from);
    const QString to = byNumber ? QString() : dateText(q.to);
    const QString mode = QString::number(q.mode);
    const QString selection = q.allLines ? u"0"_s : u"2"_s;
    switch (q.kind) {
    case Orders:
        return {mode, u"1"_s, q.number, q.customer, {}, from, to, {}};
    case DeliveryNotes:
    case Invoices:
    case CreditNotes:
        return {mode, q.number, {}, q.customer, {}, from, to, {}};
    case OrderLines:
        return {selection, u"1"_s, q.number, {}};
    case DeliveryLines:
    case InvoiceLines:
    case CreditLines:
        return {{}, u"0"_s, selection, q.number, q.customer, {}, {}, {}, {}, u"0"_s};
    case Offers:
        return {u"0"_s, u"0"_s, q.customer, u"0"_s};
    case OfferLines:
        return {u"0"_s, q.number, q.customer, u"0"_s};
    case InvoiceBookings:
    case CreditBookings: {
        // The delivery address goes out only as a non-negative whole number: " 3 " becomes "3",
        // while empty, non-numeric or negative text becomes "-1".
        int address = -1;
        const QString text = q.deliveryAddress.trimmed();
        const QString adr =
            Convert::tryToInt(text, address) && address >= 0 ? QString::number(address) : u"-1"_s;
        return {{}, u"0"_s, q.durchfakturierer, q.customer, dateText(q.from), dateText(q.to), adr,
                {}, u"0"_s};
    }
    case Backorders:
        return {q.number, u"0"_s,           u"1"_s,         u"2"_s, {}, q.customer, {},          {},
                {},       dateText(q.from), dateText(q.to), {},     {}, {},         q.outputType};
    case OldParts:
        // Mode 0 leaves the mode field blank; any other mode is sent as its number.
        return {{}, u"0"_s, q.mode == 0 ? QString() : mode, u"0"_s, {}, {}, q.customer, {}, u"0"_s};
    default:
        return {};
    }
}

DocumentLoader::Result DocumentLoader::LadeBelege(StringGrid& grid, const DocumentQuery& query,
                                                  const DocumentOptions& options, bool showErrors) {
    Result r;
    const DocumentKind::Info info = DocumentKind::info(query.kind);
    // A kind without info or without a request number returns the default Result and leaves the
    // grid untouched.
    if (info.kind < 0 || info.request == 0)
        return r;
    // Only loads that are not such line loads are cut back to the header row before the empty
    // table goes in.
    const bool lineLoad = !DocumentKind::isHead(query.kind) && DocumentKind::isHead(query.kind - 1);
    DocumentTable header = DocumentDecoder::empty(query.kind);
    if (!lineLoad)
        grid.setRowCount(1);
    fill(grid, header, m_font, query.kind == DocumentKind::DeliveryLines);

    const LinkAnswer a = m_link.call(LinkRequest(info.request, parameters(query)));
    if (!a.ok()) {
        // The error text is preferred, and the answer's message is the fallback when it is empty.
        const QString message = a.errorText.isEmpty() ? a.message : a.errorText;
        m_log.Log(1,
                  u"ERR: "_s + info.functionName + u"-["_s + ErrorTable::GetErrorText(a.result) + u"], "_s +
                      message,
                  1);
        // Backorder failures are shown even when showErrors is false.
        if (showErrors || query.kind == DocumentKind::Backorders)
            m_dialogs.message(QString(), message, Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        r.failed = true;
        return r;
    }
    const DocumentTable table = DocumentDecoder::decode(query.kind, a.lines, options, m_arrays);
    // A decode problem, such as an incomplete answer, is logged and shown only with showErrors,
    // but the partial table still fills the grid below.
    if (!table.problem.isEmpty()) {
        m_log.Log(1, info.functionName + u": "_s + table.problem, 1);
        if (showErrors)
            m_dialogs.message(QString(), table.problem, Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    }
    if (query.kind == DocumentKind::Offers || query.kind == DocumentKind::OfferLines) {
        // Fields per record are derived as the offer decoding does it: 41 answer lines for 4
        // offers give (41 - 1) / 4 = 10 fields.
        const qsizetype fields = table.count > 0 ? (a.lines.size() - 1) / table.count : 0;
        m_log.Log(1,
                  (query.kind == DocumentKind::Offers ? u"Anzahl Deb.-Angebots-Köpfe=%1 Felder=%2"_s
                                                      : u"Anzahl Deb.-Angebots-Zeilen=%1 Felder=%2"_s)
                      .arg(table.count)
                      .arg(fields),
                  1);
    }
    fill(grid, table, m_font, query.kind == DocumentKind::DeliveryLines);
    r.count = table.count;
    r.dateColumn = info.dateColumn;
    r.hint = table.hint;
    return r;
}

// A table without even a header row leaves the grid untouched.
void DocumentLoader::fill(StringGrid& grid, const DocumentTable& table, const QFont& font, bool tightWidths) {
    if (table.rows.isEmpty())
        return;
    grid.setHeaders(table.rows.first());
    grid.setDataRows(table.rows.mid(1));
    const QFontMetrics metrics(font);
    // Except for delivery lines, each text is measured with an extra "H" as a margin.
    const QString extra = tightWidths ? QString() : u"H"_s;
    for (int c = 0; c < table.columns; ++c) {
        // Columns not in the visible set are hidden by a width of 0.
        if (!table.visible.contains(c)) {
            grid.setColumnWidth(c, 0);
            continue;
        }
        // The width covers every row, the header included, plus 4.
        int widest = 0;
        for (const QStringList& row : table.rows)
            widest = std::max(widest, metrics.horizontalAdvance(row.value(c) + extra));
        grid.setColumnWidth(c, widest + 4);
    }
}
