/*
 * Answers document requests: sales order heads and lines, delivery notes, invoices, credit notes,
 * offers, backorders, booking lines, returnable units and old parts. DocumentAnswers::answer maps
 * the numeric request code to a handler and passes the code on where one handler serves several
 * document kinds; it returns no reply for unknown codes. Handlers check the parameter line count
 * and resolve the customer through the request context. They then query DocumentStore, OfferStore,
 * ReturnStore or ServiceStore and encode records, most with a leading count line. The
 * anonymous-namespace helpers build flat field lists and date filters. oldPartUpdate is the only
 * handler that opens a transaction.
 */
#include "answers/documentanswers.h"

#include "model/conversions.h"
#include "model/formatde.h"
#include "replies.h"
#include "serverstore.h"
#include "store/documentstore.h"
#include "store/offerstore.h"
#include "store/recordtable.h"
#include "store/returnstore.h"
#include "store/servicestore.h"
#include "store/transaction.h"

namespace {

// A date line of a document request: empty for none; false when it is no date.
bool dateLine(const QString& text, QDate* date) {
    // Whitespace-only text counts as no date: the result is an invalid QDate and true, and the
    // filters read an invalid QDate as an open bound.
    if (text.trimmed().isEmpty()) {
        *date = QDate();
        return true;
    }
    *date = FormatDE::parseDate(text.trimmed());
    // Text that FormatDE::parseDate cannot read gives an invalid date and false, and callers then
    // answer a bad request.
    return date->isValid();
}

// The short lines of delivery notes, invoices and credit notes: a count
// line, then per line its fields in the order the client's grid expects.
QStringList shortLine(const TDebitorLieferZeile& z) {
    // 18 fields per delivery line. VK_PREIS and DIV_ART_NR each appear twice, so the client's grid
    // reads by position, not by field name.
    return {z.KUNDENNR,    z.BELEGNR,    z.NUMMER,   z.DIV_ART_NR, z.BUCH_GR,  z.TEXT,
            z.TEXT_2,      z.EINHEIT,    z.MENGE,    z.RABATT_P,   z.VK_PREIS, z.DEBITORENNR,
            z.BRUTTOPREIS, z.NETTOPREIS, z.VK_PREIS, z.DIV_ART_NR, z.DEBLZ_ID, z.DEBLZ_DEBLK_ID};
}

QStringList shortLine(const TDebitorRechnungsZeile& z) {
    // 25 fields per invoice line, with BRUTTOBETRAG and DIV_ART_NR each appearing twice.
    return {z.KUNDENNR,      z.BELEGNR,      z.LFD_NR,     z.ART,         z.NUMMER,     z.DIV_ART_NR,
            z.BUCH_GR,       z.TEXT,         z.TEXT_2,     z.EINHEIT,     z.MENGE,      z.RABATT_P,
            z.NETTOBETRAG,   z.BRUTTOBETRAG, z.VK_PREIS,   z.DEBITORENNR, z.AUFTRAGSNR, z.LFD_NR_DES_AUFTRAG,
            z.BRUTTOBETRAG,  z.BRUTTOPREIS,  z.NETTOPREIS, z.PE,          z.DIV_ART_NR, z.DEBRZ_ID,
            z.DEBRZ_DEBRK_ID};
}

QStringList shortLine(const TDebitorGutschriftsZeile& z) {
    // 25 fields per credit note line, with BRUTTOBETRAG, VK_PREIS and DIV_ART_NR each appearing
    // twice.
    return {z.KUNDENNR,        z.BELEGNR,      z.LFD_NR,     z.ART,          z.NUMMER,        z.DIV_ART_NR,
            z.BUCH_GR,         z.TEXT,         z.TEXT_2,     z.EINHEIT,      z.MENGE,         z.RABATT_P,
            z.NETTOBETRAG,     z.BRUTTOBETRAG, z.VK_PREIS,   z.BRUTTOBETRAG, z.BUCHUNGSDATUM, z.ALTTEILEWERT,
            z.ALTTEILESTEUER,  z.BRUTTOPREIS,  z.NETTOPREIS, z.VK_PREIS,     z.DIV_ART_NR,    z.DEBGSZ_ID,
            z.DEBGSZ_DEBGSK_ID};
}

template <class R> QStringList shortForm(const QList<R>& records) {
    // The count line holds the number of records, not lines: two delivery lines give "2" followed
    // by 36 field lines, and an empty list gives the single line "0".
    QStringList out{QString::number(records.size())};
    for (const R& r : records)
        out += shortLine(r);
    return out;
}

} // namespace

std::optional<ServerReply> DocumentAnswers::answer(const RequestContext& ctx) {
    // A non-numeric code becomes -1 and falls to the default, which returns no reply.
    const int code = Convert::toIntDef(ctx.request.code, -1);
    switch (code) {
    case 181:
    case 191:
    case 200:
    case 210:
        // Codes that share a handler pass the code on, and the handler uses it to pick the table
        // and record type.
        return heads(ctx, code);
    case 180:
        return orderLines(ctx);
    case 193:
    case 203:
    case 213:
        return shortLines(ctx, code);
    case 184:
    case 185:
        return offers(ctx, code);
    case 183:
        return backorders(ctx);
    case 204:
    case 215:
        return bookingLines(ctx, code);
    case 141:
        return returnable(ctx);
    case 252:
        return oldParts(ctx);
    case 253:
        return oldPartUpdate(ctx);
    default:
        return std::nullopt;
    }
}

ServerReply DocumentAnswers::heads(const RequestContext& ctx, int code) {
    // 181: mode, "1", number, customer, "", from, to, "".
    // 191, 200, 210: mode, number, "", customer, "", from, to, "".
    if (ctx.p().size() != 8)
        return Replies::badRequest(QStringLiteral("Belegköpfe brauchen 8 Zeilen"));
    QString kdnr;
    // Parameter 3 is the customer for all four codes; ctx.customer writes the resolved number into
    // kdnr.
    if (!ctx.customer(ctx.p().at(3), &kdnr))
        return Replies::notYours();
    // The search mode decides what counts: "2" the number (the dates, if
    // any, do not), any other mode the date range (a number left in the
    // client's field does not).
    const bool byNumber = ctx.p().at(0).trimmed() == u"2";
    // Code 181 carries the number in parameter 2, and the others carry it in parameter 1.
    QString number = code == 181 ? ctx.p().at(2) : ctx.p().at(1);
    QDate from, to;
    // Both dates are checked before the mode is applied, so an unreadable date refuses even a
    // search by number.
    if (!dateLine(ctx.p().at(5), &from) || !dateLine(ctx.p().at(6), &to))
        return Replies::badRequest(QStringLiteral("Datum \"%1\" / \"%2\"").arg(ctx.p().at(5), ctx.p().at(6)));
    if (byNumber) {
        // A search by number without one finds nothing.
        if (number.trimmed().isEmpty())
            return Replies::ok(Replies::counted(0, {}));
        // The dates are cleared so that only the number filters; in the other branch the number is
        // cleared so that only the dates filter.
        from = to = QDate();
    } else {
        number.clear();
    }
    const DocumentStore docs(m_store.database());
    switch (code) {
    case 181: {
        // Each case pairs a head table name with its matching record type.
        const auto list = docs.heads<TVerkaufsKopf>(QStringLiteral("VERKAUFSKOPF"), kdnr, number, from, to);
        return Replies::ok(Replies::counted(list.size(), RecordCodec::encode(list)));
    }
    case 191: {
        const auto list =
            docs.heads<TDebitorLieferKopf>(QStringLiteral("DEBITORLIEFERKOPF"), kdnr, number, from, to);
        return Replies::ok(Replies::counted(list.size(), RecordCodec::encode(list)));
    }
    case 200: {
        const auto list =
            docs.heads<TDebitorRechnungsKopf>(QStringLiteral("DEBITORRECHNUNGSKOPF"), kdnr, number, from, to);
        return Replies::ok(Replies::counted(list.size(), RecordCodec::encode(list)));
    }
    // Only 210 reaches this branch, since answer sends just 181, 191, 200 and 210 here.
    default: {
        const auto list = docs.heads<TDebitorGutschriftsKopf>(QStringLiteral("DEBITORGUTSCHRIFTSKOPF"), kdnr,
                                                              number, from, to);
        return Replies::ok(Replies::counted(list.size(), RecordCodec::encode(list)));
    }
    }
}

ServerReply DocumentAnswers::orderLines(const RequestContext& ctx) {
    // line selection, "1", number, ""
    if (ctx.p().size() != 4 || ctx.p().at(2).trimmed().isEmpty())
        return Replies::badRequest(QStringLiteral("IGetVKZInfo braucht 4 Parameter und eine Belegnummer"));
    const QString selection = ctx.p().at(0).trimmed();
    if (selection != u"0" && selection != u"2" && selection != u"1")
        return Replies::badRequest(QStringLiteral("Zeilenauswahl \"%1\"").arg(selection));
    // This request has no customer parameter. With a known session the lines are limited to the
    // session's customer; otherwise an empty customer goes to the store.
    const QString kdnr = ctx.session.known ? ctx.session.kdnr : QString();
    const auto lines = DocumentStore(m_store.database())
                           .lines<TVerkaufsZeile>(QStringLiteral("VERKAUFSZEILE"), ctx.p().at(2), kdnr);
    // No lines is error 177, unlike the short forms below, which answer an empty list with count
    // 0.
    if (lines.isEmpty())
        return Replies::error(177);
    return Replies::ok(Replies::counted(lines.size(), RecordCodec::encode(lines)));
}

ServerReply DocumentAnswers::shortLines(const RequestContext& ctx, int code) {
    // "", "0", line selection, number, customer, "", "", "", "", "0"
    if (ctx.p().size() != 10 || ctx.p().at(3).trimmed().isEmpty())
        return Replies::badRequest(QStringLiteral("Belegzeilen brauchen 10 Zeilen und eine Belegnummer"));
    QString kdnr;
    // Parameter 4 is the customer and parameter 3 the document number, which must not be blank.
    if (!ctx.customer(ctx.p().at(4), &kdnr))
        return Replies::notYours();
    const DocumentStore docs(m_store.database());
    const QString number = ctx.p().at(3);
    if (code == 193)
        return Replies::ok(
            shortForm(docs.lines<TDebitorLieferZeile>(QStringLiteral("DEBITORLIEFERZEILE"), number, kdnr)));
    if (code == 203)
        return Replies::ok(shortForm(
            docs.lines<TDebitorRechnungsZeile>(QStringLiteral("DEBITORRECHNUNGSZEILE"), number, kdnr)));
    // Only 213 reaches this last return, since answer sends just 193, 203 and 213 here.
    return Replies::ok(shortForm(
        docs.lines<TDebitorGutschriftsZeile>(QStringLiteral("DEBITORGUTSCHRIFTSZEILE"), number, kdnr)));
}

ServerReply DocumentAnswers::offers(const RequestContext& ctx, int code) {
    // 184: "0", "0", customer, "0". 185: "0", offer id, customer, "0".
    if (ctx.p().size() != 4 || (code == 185 && ctx.p().at(1).trimmed().isEmpty()))
        return Replies::badRequest(
            code == 184 ? QStringLiteral("IGetVKKInfo3 braucht 4 Zeilen")
                        : QStringLiteral("IGetVKZInfo3 braucht 4 Zeilen und eine Angebots-Id"));
    QString kdnr;
    if (!ctx.customer(ctx.p().at(2), &kdnr))
        return Replies::notYours();
    const OfferStore offers(m_store.database());
    // The count line, then records whose length the client takes from the answer.
    if (code == 184) {
        // Only offers valid on the request's date are listed.
        const TAngebotsKopfSatzArray heads = offers.valid(kdnr, ctx.today);
        return Replies::ok(Replies::counted(heads.size(), RecordCodec::encode(heads)));
    }
    // An offer that is not the customer's is no offer of his: no lines.
    const TAngebotsZeileSatzArray lines =
        offers.head(kdnr, ctx.p().at(1)) ? offers.lines(ctx.p().at(1)) : TAngebotsZeileSatzArray();
    return Replies::ok(Replies::counted(lines.size(), RecordCodec::encode(lines)));
}

ServerReply DocumentAnswers::returnable(const RequestContext& ctx) {
    // "", "1", customer, "0", article or "%text%": the free units, seven fields each.
    QString kdnr;
    // There is no line-count check here: QStringList::value gives an empty string for a missing
    // parameter, so a short request goes on with an empty customer and search text.
    if (!ctx.customer(ctx.p().value(2), &kdnr))
        return Replies::notYours();
    const auto units = ReturnStore(m_store.database()).freeUnits(kdnr, ctx.p().value(4));
    TRuecksendeArtikelKurzArray out;
    out.reserve(units.size());
    for (const TRuecksendeArtikel& u : units)
        out.append(RecordTable::copyByName<TRuecksendeArtikelKurz>(u));
    return Replies::ok(Replies::counted(out.size(), RecordCodec::encode(out)));
}

ServerReply DocumentAnswers::oldParts(const RequestContext& ctx) {
    // "", "0", mode, "0", "", "", customer, "", "0"
    if (ctx.p().size() != 9)
        return Replies::badRequest(QStringLiteral("IGetAltteilInfo2 braucht 9 Zeilen"));
    QString kdnr;
    if (!ctx.customer(ctx.p().at(6), &kdnr))
        return Replies::notYours();
    // Each row must have at least nine fields, since fields 0 to 8 are read below.
    const QList<QStringList> rows = ServiceStore(m_store.database()).oldParts(kdnr);
    // No rows is no error: the answer is then just "0".
    QStringList out{QString::number(rows.size())};
    int lfd = 0;
    // Each row becomes 17 lines, with a running number from 1 in front. Row fields 1 to 8 fill
    // Beleg through DATUM and field 0 goes last as ALTVZ_ID; the rest are constants or the
    // resolved customer.
    for (const QStringList& r : rows) {
        // LfdNr, Beleg, Status, KUNDENNR, Lieferadr, TourNr, TourFil, LieferCode, ArtikelNummer,
        // Bezeichnung, ZumATV, Altwert, Öliwert, GS, Storno, DATUM, ALTVZ_ID
        out << QString::number(++lfd) << r.at(1) << r.at(2) << kdnr << QStringLiteral("0") << QString()
            << QString() << QStringLiteral("01") << r.at(3) << r.at(4) << r.at(5) << r.at(6) << r.at(7)
            << QStringLiteral("0") << QStringLiteral("0") << r.at(8) << r.at(0);
    }
    return Replies::ok(out);
}

ServerReply DocumentAnswers::oldPartUpdate(const RequestContext& ctx) {
    // "", "0", "1", customer, user, password hash, "2", pick-up address, ALTVZ_ID, "0": one old part
    // handed back at a pick-up address.
    if (ctx.p().size() != 10 || ctx.p().at(8).trimmed().isEmpty())
        return Replies::badRequest(QStringLiteral("IAVZUpdate2 braucht 10 Zeilen und eine Altteil-Id"));
    QString kdnr;
    if (!ctx.customer(ctx.p().at(3), &kdnr))
        return Replies::notYours();
    // The hand-back and its commit share this transaction; on Unknown or AlreadyBack the handler
    // returns before the commit.
    Transaction t(m_store.database());
    const ServiceStore store(m_store.database());
    // Parameter 8 is the old part id and parameter 7 the pick-up address, trimmed.
    const ServiceStore::HandBack result = store.handBackOldPart(kdnr, ctx.p().at(8), ctx.p().at(7).trimmed());
    if (result == ServiceStore::HandBack::Unknown)
        return Replies::error(21);
    if (result == ServiceStore::HandBack::AlreadyBack)
        return Replies::error(22);
    // A failed commit is error 199; on success the answer repeats the trimmed old part id after
    // "OK".
    if (!t.commit())
        return Replies::error(199);
    return Replies::ok({QStringLiteral("OK"), ctx.p().at(8).trimmed()});
}

namespace {

// Fields of one booking line: the head's values, then the line's (the client puts the kind in front).
constexpr qsizetype bookingFields = 34;

bool inRange(const QString& text, const QDate& from, const QDate& to) {
    // Bounds are inclusive, and a record date that cannot be read passes only when both bounds are
    // open. Example: with from 01.03. and no to, a record of 15.03. passes, while one of 15.02. or
    // one without a date does not.
    const QDate d = FormatDE::parseDate(text.trimmed());
    if (!d.isValid())
        return !from.isValid() && !to.isValid();
    return (!from.isValid() || d >= from) && (!to.isValid() || d <= to);
}

template <class Head, class Line>
QStringList bookingLine(const Head& h, const Line& l, const QString& lcode, const QString& lieferschein,
                        const QString& auftrag, const QString& l1, const QString& l2, const QString& l3) {
    // The field order is fixed: head fields, the caller's delivery code, the booking date, then
    // line fields with the caller's delivery note, order and l1 to l3 in between. Empty strings
    // keep the places of fields that have no value here.
    return {h.NUMMER,
            h.KUNDENNR,
            h.DEBITORENNR,
            h.NAME,
            h.STRASSE,
            h.PLZ_ORT,
            h.IHRE_REFERENZ,
            h.LIEFERNR,
            h.LIEFERNAME,
            h.LIEFERSTRASSE,
            h.LIEFERORT,
            lcode,
            h.BUCHUNGSDATUM,
            QString(),
            l.LFD_NR,
            l.GEHOERT_ZU_LFD_NR,
            lieferschein,
            auftrag,
            l1,
            l2,
            l3,
            l.ART,
            l.NUMMER,
            l.DIV_ART_NR,
            QString(),
            l.TEXT,
            l.BUCH_GR,
            l.MENGE,
            l.EINHEIT,
            l.PE,
            l.BRUTTOPREIS,
            l.NETTOPREIS,
            l.NETTOBETRAG,
            QString()};
}

} // namespace

ServerReply DocumentAnswers::backorders(const RequestContext& ctx) {
    // number, "0", "1", "2", "", customer, "", "", "", from, to, "", "", "", output type
    if (ctx.p().size() != 15)
        return Replies::badRequest(QStringLiteral("IGetVKZInfo2 braucht 15 Zeilen"));
    // Only output types "2" and "3" are accepted.
    const QString type = ctx.p().at(14).trimmed();
    if (type != u"2" && type != u"3")
        return Replies::badRequest(QStringLiteral("Ausgabeart \"%1\"").arg(type));
    QString kdnr;
    if (!ctx.customer(ctx.p().at(5), &kdnr))
        return Replies::notYours();
    QDate from, to;
    if (!dateLine(ctx.p().at(9), &from) || !dateLine(ctx.p().at(10), &to))
        return Replies::badRequest(
            QStringLiteral("Datum \"%1\" / \"%2\"").arg(ctx.p().at(9), ctx.p().at(10)));
    // A non-empty number limits the result to that document; BELEGNR is compared as stored against
    // the trimmed parameter.
    const QString number = ctx.p().at(0).trimmed();
    QStringList body;
    qsizetype n = 0;
    // All backorders of the customer are read and then filtered here, so n counts only the lines
    // that pass both filters.
    for (const TVerkaufsZeile& z : DocumentStore(m_store.database()).backorders(kdnr)) {
        if ((!number.isEmpty() && z.BELEGNR != number) || !inRange(z.AUFTRAGSDATUM, from, to))
            continue;
        // Each kept line is copied into the short record type and encoded, and type "3" makes
        // every line one field longer.
        RecordCodec::encodeInto(body, RecordTable::copyByName<TVKZ_KURZ_QTX>(z));
        // Type "3" adds the order date to each line.
        if (type == u"3")
            body.append(z.AUFTRAGSDATUM);
        ++n;
    }
    // The count is of kept lines, not of encoded fields.
    return Replies::ok(Replies::counted(n, body));
}

ServerReply DocumentAnswers::bookingLines(const RequestContext& ctx, int code) {
    // "", "0", collective-invoice customer, customer, from, to, delivery address, "", "0"
    if (ctx.p().size() != 9)
        return Replies::badRequest(QStringLiteral("Buchungszeilen brauchen 9 Zeilen"));
    QString kdnr;
    if (!ctx.customer(ctx.p().at(3), &kdnr))
        return Replies::notYours();
    QDate from, to;
    // Parameters 4 and 5 are the date range, and either may be empty for an open bound.
    if (!dateLine(ctx.p().at(4), &from) || !dateLine(ctx.p().at(5), &to))
        return Replies::badRequest(QStringLiteral("Datum \"%1\" / \"%2\"").arg(ctx.p().at(4), ctx.p().at(5)));
    // "-1" or empty: every delivery address.
    int address = -1;
    // A value that is no number is refused; "-1" parses to a negative number and so means every
    // address, as an empty value does.
    if (!ctx.p().at(6).trimmed().isEmpty() && !Convert::tryToInt(ctx.p().at(6), address))
        return Replies::badRequest(QStringLiteral("Lieferadresse \"%1\"").arg(ctx.p().at(6)));
    // Example: with address 3, a head with LIEFERNR "3" is kept. A LIEFERNR that does not parse
    // becomes -1 and matches only when every address is wanted.
    const auto wanted = [address](const QString& liefernr) {
        return address < 0 || Convert::toIntDef(liefernr, -1) == address;
    };
    const DocumentStore docs(m_store.database());
    QStringList body;
    qsizetype n = 0;
    // Code 204 lists invoice lines and 215 credit note lines. Heads are selected by date range
    // alone, since the number is passed empty, then each line of a wanted head adds one 34-field
    // row.
    if (code == 204) {
        for (const auto& h :
             docs.heads<TDebitorRechnungsKopf>(QStringLiteral("DEBITORRECHNUNGSKOPF"), kdnr, {}, from, to)) {
            if (!wanted(h.LIEFERNR))
                continue;
            for (const auto& l : docs.lines<TDebitorRechnungsZeile>(QStringLiteral("DEBITORRECHNUNGSZEILE"),
                                                                    h.NUMMER, kdnr)) {
                // For invoices, the head's delivery code and the line's delivery and order numbers
                // fill their places, and l1 to l3 stay empty.
                body += bookingLine(h, l, h.LIEFERUNGSCODE, l.LIEFERUNGSNR, l.AUFTRAGSNR, QString(),
                                    QString(), QString());
                ++n;
            }
        }
    } else {
        for (const auto& h : docs.heads<TDebitorGutschriftsKopf>(QStringLiteral("DEBITORGUTSCHRIFTSKOPF"),
                                                                 kdnr, {}, from, to)) {
            if (!wanted(h.LIEFERNR))
                continue;
            for (const auto& l : docs.lines<TDebitorGutschriftsZeile>(
                     QStringLiteral("DEBITORGUTSCHRIFTSZEILE"), h.NUMMER, kdnr)) {
                // Credit notes carry no delivery code or delivery note; the head's order, return,
                // balance number and balance type fill those places instead.
                body += bookingLine(h, l, QString(), QString(), h.EVTL_AUFTRAGSNR, h.RUECKSEND_NR,
                                    h.AUSGLEICHSNR, h.AUSGLEICHSART);
                ++n;
            }
        }
    }
    // Checks the row width: the body must hold n × 34 lines, so 3 rows need 102 lines. This holds
    // as long as bookingLine returns bookingFields entries.
    if (body.size() != n * bookingFields)
        return Replies::error(199, QStringLiteral("Buchungszeilen sind unvollständig"));
    return Replies::ok(Replies::counted(n, body));
}
