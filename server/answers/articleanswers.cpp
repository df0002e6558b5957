/*
 * Answers the server's article requests. answer() maps the numeric request code to one handler,
 * and each handler then does three things. It first checks the count and shape of the request's
 * parameter lines, refusing bad ones with Replies::badRequest. It then reads articles, customers,
 * stock and prices through store objects that it builds on m_store's database for that call. Last,
 * it encodes the records into reply lines. The handlers share no state besides m_store. Error 61
 * means nothing was found, 62 an empty search text, and 92 an unknown article when pricing.
 */
#include "answers/articleanswers.h"

#include "model/answerlayouts.h"
#include "model/conversions.h"
#include "pricing.h"
#include "replies.h"
#include "serverstore.h"
#include "store/articlesearch.h"
#include "store/articlestore.h"
#include "store/customerstore.h"
#include "store/fieldsearch.h"
#include "store/recordtable.h"

namespace {

// Caps each free-text lookup below: searchShort, searchLong by text, and every single text of
// searchAll. Each of these returns at most 200 records.
constexpr int searchLimit = 200;

} // namespace

std::optional<ServerReply> ArticleAnswers::answer(const RequestContext& ctx) {
    // A code that is no number becomes -1 and, like any unlisted code, ends in an empty optional.
    // 134/501, 137/139 and 425/426 share a handler; customerArticle tells 425 from 426 by the code
    // string itself.
    switch (Convert::toIntDef(ctx.request.code, -1)) {
    case 110:
        return price(ctx);
    case 112:
        return graduated(ctx);
    case 121:
        return stock(ctx);
    case 130:
        return article(ctx);
    case 131:
        return searchShort(ctx);
    case 134:
        return searchLong(ctx, false);
    case 135:
        return network(ctx);
    case 136:
        return infoList(ctx);
    case 137:
        return searchAll(ctx, false);
    case 139:
        return searchAll(ctx, true);
    case 142:
        return webShop(ctx);
    case 425:
    case 426:
        return customerArticle(ctx);
    case 501:
        return searchLong(ctx, true);
    default:
        return std::nullopt;
    }
}

// A customer that is no debtor gives an empty group, and the callers hand that empty group on to
// Pricing unchanged.
QString ArticleAnswers::priceGroup(const QString& kdnr) const {
    const std::optional<TDebitor> d = CustomerStore(m_store.database()).debitor(kdnr);
    return d ? d->PREISGRUPPENNR : QString();
}

// The mode chooses the lookup. "0" uses the number alone, "1" uses the number plus the supplier in
// the third line, and "4" uses the id in the fifth line. The fourth line is never read.
ServerReply ArticleAnswers::article(const RequestContext& ctx) {
    // Mode, article number, supplier, "0", article id.
    if (ctx.p().size() != 5)
        return Replies::badRequest(QStringLiteral("GetArtikel braucht 5 Parameter"));
    const QString mode = ctx.p().at(0).trimmed();
    const ArticleStore articles(m_store.database());
    std::optional<TArtikelInfo> a;
    if (mode == u"0")
        a = articles.byNumber(ctx.p().at(1));
    else if (mode == u"1")
        a = articles.byNumberAndSupplier(ctx.p().at(1), ctx.p().at(2));
    else if (mode == u"4")
        a = articles.byId(ctx.p().at(4));
    else
        return Replies::badRequest(QStringLiteral("Modus \"%1\"").arg(mode));
    if (!a)
        return Replies::error(61);
    return Replies::ok(Replies::counted(1, RecordCodec::encode(TArtikelArray{*a})));
}

ServerReply ArticleAnswers::searchShort(const RequestContext& ctx) {
    if (ctx.p().size() != 1)
        return Replies::badRequest(QStringLiteral("ISucheArtikelKurz braucht 1 Parameter"));
    // The only line is the search text; no hit at all answers 61 rather than an empty list.
    const TArtikelShortInfoArray out =
        ArticleSearch(m_store.database()).find<TArtikelShortInfo>(ctx.p().at(0), searchLimit);
    if (out.isEmpty())
        return Replies::error(61);
    return Replies::ok(Replies::counted(out.size(), RecordCodec::encode(out)));
}

// byEan serves 501, which finds at most one article. Otherwise this serves 134, a text search of
// up to searchLimit hits. Either way, the availability of the hits is filled in afterwards.
ServerReply ArticleAnswers::searchLong(const RequestContext& ctx, bool byEan) {
    const ArticleStore articles(m_store.database());
    TArtikelLongInfoArray out;
    if (byEan) {
        // "0", EAN, "0"
        if (ctx.p().size() != 3 || ctx.p().at(1).trimmed().isEmpty())
            return Replies::badRequest(QStringLiteral("SucheEAN_ArtikelAlle braucht \"0\", EAN, \"0\""));
        // copyByName fills the long record from the fields whose names match.
        if (auto a = articles.byEan(ctx.p().at(1)))
            out.append(RecordTable::copyByName<TArtikelLongInfo>(*a));
    } else {
        if (ctx.p().size() != 2)
            return Replies::badRequest(QStringLiteral("SucheArtikelAlle braucht 2 Parameter"));
        out = ArticleSearch(m_store.database()).find<TArtikelLongInfo>(ctx.p().at(0), searchLimit);
    }
    if (out.isEmpty())
        return Replies::error(61);
    QStringList numbers;
    numbers.reserve(out.size());
    for (const TArtikelLongInfo& a : out)
        numbers.append(a.NUMMER);
    // availableTotals is asked once with all hit numbers. QHash::value gives 0 for a number
    // missing from the result, so such an article reports "0".
    const QHash<QString, int> totals = articles.availableTotals(numbers);
    for (TArtikelLongInfo& a : out)
        a.VERFUEGBAR = QString::number(totals.value(a.NUMMER));
    return Replies::ok(Replies::counted(out.size(), RecordCodec::encode(out)));
}

ServerReply ArticleAnswers::network(const RequestContext& ctx) {
    if (ctx.p().size() != 2)
        return Replies::badRequest(QStringLiteral("SucheNetzArtikelKurz2 braucht 2 Parameter"));
    // The first line is the key, the second the selector; only the selector is trimmed here.
    const QString selector = ctx.p().at(1).trimmed();
    if (selector != u"1" && selector != u"2" && selector != u"4")
        return Replies::badRequest(QStringLiteral("Auswahl \"%1\"").arg(selector));
    // "1" and "4": the net articles of an article, by number or by ARTI_ID.
    // "2": a number that is no article of ours, looked up among the related
    // articles; NETZARTIKELNR then names the article to take instead.
    const ArticleStore articles(m_store.database());
    TArtikelnetzArray net;
    if (selector == u"2") {
        net = articles.networkNaming(ctx.p().at(0));
    } else {
        const std::optional<TArtikelInfo> a =
            selector == u"4" ? articles.byId(ctx.p().at(0)) : articles.byNumber(ctx.p().at(0));
        // An unknown article and an article without net articles both end in error 61.
        if (a)
            net = articles.network(a->NUMMER);
    }
    if (net.isEmpty())
        return Replies::error(61);
    return Replies::ok(Replies::counted(net.size(), RecordCodec::encode(net)));
}

// Of the eight lines, only the sixth (the article number) is used; the branch and filter lines are
// checked by count only.
ServerReply ArticleAnswers::stock(const RequestContext& ctx) {
    // "", "", branch, stock filter, "1", article number, "0", ""
    if (ctx.p().size() != 8)
        return Replies::badRequest(QStringLiteral("IGetArtikelBestand2 braucht 8 Zeilen"));
    const ArticleStore articles(m_store.database());
    const std::optional<TArtikelInfo> a = articles.byNumber(ctx.p().at(5));
    if (!a)
        return Replies::error(61);
    TBestandsInfo info;
    int total = 0;
    for (const ArticleStore::Stock& s : articles.stock(a->NUMMER)) {
        TBestandsInfoFiliale f;
        f.Code = s.branch.CODE;
        f.Kurzname = s.branch.KURZNAME;
        f.Bezeichnung = s.branch.BEZEICHNUNG;
        f.Auftrag = ArticleStore::branchKind(s.branch);
        // A wholesaler branch names its central branch; the client orders by it.
        f.Zentrale = f.Auftrag == u"1" ? s.branch.ZUGEORDNETE_ZENTRALE : QString();
        f.Tour = s.tour;
        f.GeplanteFahrt = s.tour;
        f.NachtExpress = s.branch.NACHTEXPRESS;
        f.EilZustellung = s.branch.EILZUSTELLUNG;
        f.PaketDienst = s.branch.PAKETDIENST;
        // Bestellt and BestelltFiliale both start as the ordered count; outside warehouses
        // overwrite them below, so these assignments must stay before that block.
        f.Verfuegbar = QString::number(s.verfuegbar);
        f.Reserviert = QString::number(s.reserviert);
        f.Rueckstand = QString::number(s.rueckstand);
        f.Bestellt = QString::number(s.bestellt);
        f.BestelltFiliale = QString::number(s.bestellt);
        // Every row carries the branch's procurement parameter groups (six
        // values each) where the client reads them: the client takes the row
        // of a line's branch as the record that says how a rest is procured.
        const qsizetype values = s.beParam.isEmpty() ? 0 : s.beParam.split(u';').size();
        f.Eingang = QString::number(values / 6);
        f.Bestand = s.beParam;
        if (f.Auftrag == u"2" || f.Auftrag == u"4" || f.Auftrag == u"5") {
            // An outside warehouse also carries its other terms: backorder
            // allowed and its central branch.
            f.Bestellt = s.rueckstandErlaubt;
            f.BestelltFiliale = s.branch.ZUGEORDNETE_ZENTRALE;
        }
        // Negative availability is clamped only for the total; the row keeps its own value.
        // Branches with 5, -2 and 3 give GesamtVerfuegbar "8".
        total += std::max(0, s.verfuegbar);
        info.FilialBestand.append(f);
    }
    info.NumFiliale = QString::number(info.FilialBestand.size());
    info.GesamtVerfuegbar = QString::number(total);
    return Replies::ok(AnswerLayouts::encodeBestandsInfo(info));
}

// Only the first three lines are read; the date line is not. An unknown article answers 92 here,
// unlike the 61 of the other lookups.
ServerReply ArticleAnswers::price(const RequestContext& ctx) {
    // Customer, article number, quantity "1", "HEUTE".
    if (ctx.p().size() != 4)
        return Replies::badRequest(QStringLiteral("GetPreis braucht 4 Parameter"));
    QString kdnr;
    if (!ctx.customer(ctx.p().at(0), &kdnr))
        return Replies::notYours();
    int menge = 0;
    // The quantity must parse as a positive int, so "0", "-3" or "abc" are refused before any
    // lookup.
    if (!Convert::tryToInt(ctx.p().at(2), menge) || menge <= 0)
        return Replies::badRequest(QStringLiteral("Menge \"%1\"").arg(ctx.p().at(2)));
    const ArticleStore articles(m_store.database());
    const std::optional<TArtikelInfo> a = articles.byNumber(ctx.p().at(1));
    if (!a)
        return Replies::error(92);
    const Pricing pricing(articles);
    return Replies::ok(Pricing::priceInfoLines(pricing.price(*a, priceGroup(kdnr), menge), *a));
}

ServerReply ArticleAnswers::graduated(const RequestContext& ctx) {
    // "0", customer, "1", "", "1", "1", article number, "0"
    if (ctx.p().size() != 8)
        return Replies::badRequest(QStringLiteral("GetStaffelpreise braucht 8 Zeilen"));
    QString kdnr;
    if (!ctx.customer(ctx.p().at(1), &kdnr))
        return Replies::notYours();
    const ArticleStore articles(m_store.database());
    const std::optional<TArtikelInfo> a = articles.byNumber(ctx.p().at(6));
    if (!a)
        return Replies::error(61);
    const Pricing pricing(articles);
    // Quantity 1 always comes first, followed by the lower bound of each graduated step in the
    // store's order.
    QList<int> steps{1};
    for (const auto& step : articles.graduated(a->NUMMER))
        steps.append(step.first);
    QStringList lines;
    int lfd = 1;
    for (int menge : steps) {
        const TArtikelPreis s = Pricing::priceRecord(pricing.price(*a, priceGroup(kdnr), menge), a->NUMMER);
        RecordCodec::encodeInto(lines, s);
        // Each price record is followed by its running number. Steps 1, 10 and 50 give three
        // records numbered 1 to 3, and a count line of 3.
        lines.append(QString::number(lfd++));
    }
    return Replies::ok(Replies::counted(steps.size(), lines));
}

namespace {

// Lines of one net article inside the info list: the related article, note,
// type 1 to 9, key, the article it belongs to, four reserve lines.
constexpr qsizetype netLines = 9;

using Replies::isFlag;

// Parcel services take nothing heavier than this (kilograms).
constexpr double parcelWeightLimit = 31.5;

} // namespace

// The four flags are at indices 3 to 6 and must all be flags, but the spare fourth flag is never
// used afterwards. The article numbers start at index 11.
ServerReply ArticleAnswers::infoList(const RequestContext& ctx) {
    // customer, two free lines, four flags (stock, price, net articles, spare),
    // stock filter, three empty lines, then the article numbers.
    if (ctx.p().size() < 11)
        return Replies::badRequest(QStringLiteral("GetArtikelInfoListe braucht 11 Zeilen"));
    for (int i = 3; i < 7; ++i) {
        if (!isFlag(ctx.p().at(i)))
            return Replies::badRequest(QStringLiteral("Kennzeichen \"%1\"").arg(ctx.p().at(i)));
    }
    QString kdnr;
    if (!ctx.customer(ctx.p().at(0), &kdnr))
        return Replies::notYours();
    const bool withStock = ctx.p().at(3).trimmed() == u"1";
    const bool withPrice = ctx.p().at(4).trimmed() == u"1";
    const bool withNet = ctx.p().at(5).trimmed() == u"1";
    const QStringList wanted = ctx.p().mid(11);
    if (wanted.isEmpty())
        return Replies::badRequest(QStringLiteral("Artikelliste ist leer"));

    const ArticleStore articles(m_store.database());
    TArtikelArray found;
    QStringList numbers;
    for (const QString& number : wanted) {
        // Unknown numbers are skipped silently. Duplicates are dropped by the stored NUMMER, so
        // two request lines that find the same article give one entry, kept at its first position.
        if (std::optional<TArtikelInfo> a = articles.byNumber(number); a && !numbers.contains(a->NUMMER)) {
            numbers.append(a->NUMMER);
            found.append(*a);
        }
    }
    // This error only comes when not one number was found; its text lists every requested number.
    if (found.isEmpty())
        return Replies::error(61, QStringLiteral("WSA Artikel sind fehlerhaft: ") + wanted.join(u' '));

    TArtikelInfoListe liste;
    // The head's customer fields stay empty when the customer is no debtor.
    if (const std::optional<TDebitor> d = CustomerStore(m_store.database()).debitor(kdnr)) {
        liste.NUMMER = d->NUMMER;
        liste.LIEFERUNGSCODE = d->LIEFERUNGSCODE;
        liste.GESPERRT = d->GESPERRT;
        liste.DURCHFAKTURIERUNG = d->DURCHFAKTURIERUNG;
        liste.FILIALE = d->FILIALE;
        liste.TOURFILIALE = d->TOURFILIALE;
        liste.TOURNR = d->TOURNR;
    }
    // The branch list comes from the first found article's stock only. The per-article stock
    // records further down are paired with it by position.
    const QList<ArticleStore::Stock> branches = articles.stock(found.first().NUMMER);
    for (const ArticleStore::Stock& s : branches) {
        TFilialeKurz f = RecordTable::copyByName<TFilialeKurz>(s.branch);
        // "1" a wholesaler branch, "2" a virtual one.
        f.FILI_ID = s.virtualBranch ? QStringLiteral("2") : QStringLiteral("1");
        liste.Filialen.append(f);
    }
    const Pricing pricing(articles);
    const QString group = priceGroup(kdnr);
    for (const TArtikelInfo& a : found) {
        TArtikelInfoExtended x = RecordTable::copyByName<TArtikelInfoExtended>(a);
        // A unit above one is fixed, as on the draft lines.
        x.TE_FIX = Convert::toIntDef(a.TE, 1) > 1 ? QStringLiteral("1") : QStringLiteral("0");
        const TArtikelnetzArray net = withNet ? articles.network(a.NUMMER) : TArtikelnetzArray();
        // This is the position of the article's first line in the flat net list. For example,
        // after two earlier net articles of nine lines each, the next article's index is "18".
        // NumNetzartikel counts records, not lines.
        x.NetzartikelIndex = QString::number(liste.Netzartikel.size());
        x.NumNetzartikel = QString::number(net.size());
        for (const TArtikelnetz& n : net) {
            liste.Netzartikel << n.ARTIKELNR << n.HINWEIS_BEZEICHNUNG << n.TYP << n.ARTN_ID << a.NUMMER;
            for (qsizetype k = 5; k < netLines; ++k)
                liste.Netzartikel.append(QString());
        }
        liste.ArtikelInfo.append(x);
        if (withPrice) {
            // Three per article, as the client's grid has them: one piece, a
            // carton and a pallet, each at the price for that quantity.
            for (const QString& quantity : {QStringLiteral("1"), a.KARTONSTUECK, a.PALETTENSTUECK}) {
                // A carton or pallet count that is empty, unparsable, zero or negative is priced
                // as quantity 1, so each article always gets three price records.
                const int menge = std::max(1, Convert::toIntDef(quantity, 1));
                liste.ArtikelPreise.append(Pricing::priceRecord(pricing.price(a, group, menge), a.NUMMER));
            }
        }
        if (withStock) {
            // One record per branch, in the branch order above, so that the
            // client can pair them by position.
            for (const ArticleStore::Stock& s : articles.stock(a.NUMMER)) {
                TArtikelBestand b;
                b.ARTIKELNR = a.NUMMER;
                b.FilCode = s.branch.CODE;
                b.Zentrale = s.branch.ZUGEORDNETE_ZENTRALE;
                b.Verfuegbar = QString::number(s.verfuegbar);
                liste.Artikelbestand.append(b);
            }
        }
    }
    // Where each section starts: its count line, after the 17 head lines.
    qsizetype pos = RecordCodec::fieldCount<TArtikelInfoListeKopf>();
    liste.FilialenIndex = QString::number(pos);
    pos += 1 + liste.Filialen.size() * RecordCodec::fieldCount<TFilialeKurz>();
    liste.ArtikelIndex = QString::number(pos);
    pos += 1 + liste.ArtikelInfo.size() * RecordCodec::fieldCount<TArtikelInfoExtended>();
    liste.PreiseIndex = QString::number(pos);
    pos += 1 + liste.ArtikelPreise.size() * RecordCodec::fieldCount<TArtikelPreis>();
    liste.BestandIndex = QString::number(pos);
    pos += 1 + liste.Artikelbestand.size() * RecordCodec::fieldCount<TArtikelBestand>();
    liste.NetzartikelIndex = QString::number(pos);
    liste.NumFilialen = QString::number(liste.Filialen.size());
    liste.NumArtikel = QString::number(liste.ArtikelInfo.size());
    liste.NumPreise = QString::number(liste.ArtikelPreise.size());
    liste.NumBestand = QString::number(liste.Artikelbestand.size());
    // This counts lines, nine per net article, unlike the per-article NumNetzartikel above.
    liste.NumNetzartikel = QString::number(liste.Netzartikel.size());
    return Replies::ok(AnswerLayouts::encodeArtikelInfoListe(liste));
}

namespace {

// The fields that the flags of 139 name, in the order of the flags; 137 sends
// the first five. The tenth flag admits blocked articles.
constexpr int searchFields[] = {
    FieldSearch::TecDoc, FieldSearch::Network,     FieldSearch::Bezeichnung, FieldSearch::Bezeichnung2,
    FieldSearch::Dvse,   FieldSearch::LiefArtikel, FieldSearch::NummerKurz,  FieldSearch::KurzBezeichnung,
    FieldSearch::Nummer,
};

} // namespace

// For 139, exactly 11 lines are needed, and a "0" in the tenth flag alone excludes blocked
// articles. For 137, at least 10 lines are needed, every line from index 10 on is a text, and
// blocked articles stay admitted.
ServerReply ArticleAnswers::searchAll(const RequestContext& ctx, bool third) {
    // 137: five flags, five empty lines, then the search texts.
    // 139: ten flags and one search text; flag 10 admits blocked articles.
    QStringList texts;
    bool withBlocked = true;
    if (third) {
        if (ctx.p().size() != 11)
            return Replies::badRequest(QStringLiteral("ISucheArtikelAlle3 braucht 11 Zeilen"));
        texts.append(ctx.p().at(10));
        withBlocked = ctx.p().at(9).trimmed() != u"0";
    } else {
        if (ctx.p().size() < 10)
            return Replies::badRequest(QStringLiteral("ISucheArtikelAlle2 braucht 10 Zeilen"));
        texts = ctx.p().mid(10);
    }
    const int flags = third ? 10 : 5;
    for (int i = 0; i < flags; ++i) {
        if (!isFlag(ctx.p().at(i)))
            return Replies::badRequest(QStringLiteral("Kennzeichen \"%1\"").arg(ctx.p().at(i)));
    }
    // Blank texts are removed before the search, so found.at(i) below pairs with texts.at(i). If
    // nothing is left, the request answers 62.
    texts.removeIf([](const QString& t) { return t.trimmed().isEmpty(); });
    if (texts.isEmpty())
        return Replies::error(62, third ? QStringLiteral("SuchText ist leer!")
                                        : QStringLiteral("SuchTextListe ist leer!"));

    int fields = 0;
    // Only nine fields are mapped, so the tenth flag of 139 selects no field; 137 maps its first
    // five flags.
    for (int i = 0; i < std::min(flags, int(std::size(searchFields))); ++i) {
        if (ctx.p().at(i).trimmed() == u"1")
            fields |= searchFields[i];
    }
    QList<TArtikelListeArray> found;
    if (!third && fields == 0) {
        // 137 with no field ticked searches as the quick search does (the
        // number columns by their start, the descriptions anywhere), as it
        // always did for callers that send plain numbers and words.
        QStringList plain = texts;
        // Wildcards are stripped for the plain search, so "AB*12?" is looked up as "AB12".
        for (QString& text : plain)
            text.remove(QLatin1Char('*')).remove(QLatin1Char('?'));
        for (const TArtikelLongInfoArray& hits :
             ArticleSearch(m_store.database()).findEach<TArtikelLongInfo>(plain, searchLimit)) {
            TArtikelListeArray list;
            for (const TArtikelLongInfo& a : hits) {
                TArtikelListe l = RecordTable::copyByName<TArtikelListe>(a);
                l.ARTIKELNR = a.NUMMER;
                l.BUCHGR = a.BUCH_GR;
                list.append(l);
            }
            found.append(list);
        }
    } else {
        // 137 has no flag for the article number: it always looks there too.
        if (!third)
            fields |= FieldSearch::Nummer;
        FieldSearch search(m_store.database());
        for (const QString& text : texts)
            found.append(search.find(text, fields, withBlocked, searchLimit));
    }
    QStringList out;
    qsizetype hits = 0;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QStringList data;
        // Blocked hits are filtered again here; only 139 with a tenth flag of "0" skips any.
        for (const TArtikelListe& a : found.at(i)) {
            const bool blocked = Convert::isFlagSet(a.GESPERRT);
            if (blocked && !withBlocked)
                continue;
            // Each hit becomes one line of seven semicolon-joined fields, with the blocked state
            // normalised to "1" or "0".
            data.append(QStringList{a.ARTIKELNR, a.ARTI_ID, a.BEZEICHNUNG, a.BEZEICHNUNG2, a.EINSPEISERCODE,
                                    a.BUCHGR, blocked ? QStringLiteral("1") : QStringLiteral("0")}
                            .join(QLatin1Char(';')));
        }
        hits += data.size();
        // 139 counts one line more than it sends, as its readers expect.
        out << texts.at(i) << QString::number(data.size() + (third ? 1 : 0)) << data;
    }
    // Error 61 comes only when no text had any hit.
    if (hits == 0)
        return Replies::error(61);
    return Replies::ok(out);
}

ServerReply ArticleAnswers::webShop(const RequestContext& ctx) {
    // Count line, then one equal block per article with the number in its second line.
    int count = 0;
    if (ctx.p().isEmpty() || !Convert::tryToInt(ctx.p().at(0), count) || count < 1)
        return Replies::badRequest(
            QStringLiteral("ISetzeWebShopArtikel: Anzahl \"%1\"").arg(ctx.p().value(0)));
    const qsizetype rest = ctx.p().size() - 1;
    // The lines after the count must split evenly into count blocks of at least two lines each.
    // For example, count 2 with 8 lines gives blocks of 4, while 7 lines are refused.
    if (rest % count != 0 || rest / count < 2)
        return Replies::badRequest(
            QStringLiteral("ISetzeWebShopArtikel: %1 Zeilen für %2 Artikel").arg(rest).arg(count));
    const qsizetype block = rest / count;
    const ArticleStore articles(m_store.database());
    QStringList known;
    for (qsizetype i = 0; i < count; ++i) {
        // The block's second line is its index 1 + i*block + 1, counting from the count line.
        const std::optional<TArtikelInfo> a = articles.byNumber(ctx.p().at(1 + i * block + 1));
        if (a && !Convert::isFlagSet(a->GESPERRT) && !known.contains(a->NUMMER))
            known.append(a->NUMMER);
    }
    // Unknown, blocked and repeated numbers are dropped silently; the reply is ok even when none
    // are left.
    return Replies::ok(Replies::counted(known.size(), known));
}

ServerReply ArticleAnswers::customerArticle(const RequestContext& ctx) {
    // 425: "", "0", customer, article number, [kind of note (empty or left out: all),] "0"
    // 426: "", "0", customer, article number, "0"
    const bool note = ctx.request.code == u"425";
    const qsizetype size = ctx.p().size();
    // 425 takes 5 or 6 lines and 426 exactly 5, and the article line (index 3) must not be blank.
    if ((size != 5 && !(note && size == 6)) || ctx.p().at(3).trimmed().isEmpty())
        return Replies::badRequest(
            QStringLiteral("%1 braucht %2 Zeilen und einen Artikel")
                .arg(note ? QStringLiteral("GetKarteiBemerkung") : QStringLiteral("IGetArtikelLogistik"),
                     note ? QStringLiteral("5 oder 6") : QStringLiteral("5")));
    QString kdnr;
    if (!ctx.customer(ctx.p().at(2), &kdnr))
        return Replies::notYours();
    const std::optional<TArtikelInfo> a = ArticleStore(m_store.database()).byNumber(ctx.p().at(3));
    if (!a)
        return Replies::error(61);
    // With six lines, the fifth line is the kind of note; with five, the kind is empty.
    return note ? cardNote(*a, kdnr, size == 6 ? ctx.p().at(4).trimmed() : QString()) : logistics(*a);
}

ServerReply ArticleAnswers::cardNote(const TArtikelInfo& a, const QString& kdnr, const QString& kind) {
    const QStringList note = ArticleStore(m_store.database()).remarks(a.NUMMER, kdnr, kind);
    return Replies::ok(Replies::counted(note.size(), note));
}

ServerReply ArticleAnswers::logistics(const TArtikelInfo& a) {
    // Dangerous goods never go by night express nor parcel; heavy parts not by parcel.
    const bool dangerous = !a.UN_NUMMER.trimmed().isEmpty() || !a.GEFAHRENKLASSE.trimmed().isEmpty();
    // An unparsable weight counts as 0. The limit is strict: exactly 31.5 kg still goes by parcel.
    const bool heavy = Convert::toFloatDef(a.BRUTTOGEWICHT, 0) > parcelWeightLimit;
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // The fourth field is night express and the fifth parcel. Example: a 40 kg part that is not
    // dangerous sends "1" then "0".
    return Replies::ok({a.NUMMER, a.EINHEIT, a.BRUTTOGEWICHT, flag(!dangerous), flag(!dangerous && !heavy),
                        a.VOLUMEN, a.GEFAHRENKLASSE, a.UN_NUMMER, a.WASSERGEFAEHRLICH, a.KARTONSTUECK,
                        a.PALETTENSTUECK, a.TE, a.ANZAHL_PER_KOLLI, a.ARTI_ID});
}
