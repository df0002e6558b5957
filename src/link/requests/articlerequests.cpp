/*
 * Wraps the server's article requests, each named by a catalogue code, as functions that build the
 * request lines, call the server link and decode the answer lines into the caller's records. Most
 * follow one path: ServerLink::call, a decode into the output, then prefixArticle, which puts the
 * request name and searched text in front of any error text. The short searches share the search
 * template, which first lets the link answer locally. MyGetArtikelInfoListe keeps a small cache in
 * the link, so an identical one-article request within artikelInfoCacheMs reuses the previous
 * answer lines.
 */
#include "link/requests/articlerequests.h"

#include "link/requests/recordanswer.h"
#include "model/answerlayouts.h"
#include "platform/clock.h"

namespace {

// Article errors name the request and the article.
void prefixArticle(LinkAnswer& a, const QString& head) {
    // Successful answers keep their text; only failures get the head in front.
    if (!a.ok())
        a.errorText = head + a.errorText;
}

// The head is the request's TCP name, the quoted text and a space, so an error reads as name
// "text" followed by the server's message.
QString searchHead(int code, const QString& text) {
    return Catalogue::text(Catalogue::get(code).tcpName) + QStringLiteral(" \"") + text +
           QStringLiteral("\" ");
}

template <class R>
LinkAnswer search(ServerLink& link, int code, const QStringList& lines, const QString& text, QList<R>& out) {
    // out is emptied first, so a local or failed answer leaves no stale records behind.
    out.clear();
    // A local answer keeps its own text.
    if (auto local = link.localAnswer(Catalogue::get(code)))
        return *local;
    LinkAnswer a = link.call(LinkRequest(code, lines));
    RecordAnswer::decodeCounted(Catalogue::get(code), a, out);
    prefixArticle(a, searchHead(code, text));
    return a;
}

} // namespace

LinkAnswer MyGetArtikel(ServerLink& link, const QString& mode, const QString& artikelNr,
                        const QString& lieferant, const QString& artiId, TArtikelArray& out) {
    // The fourth line is always "0"; the decode keeps only the fields AnswerLayouts lists for
    // article info, and the error head names both the number and the id.
    LinkAnswer a = link.call(LinkRequest(130, {mode, artikelNr, lieferant, QStringLiteral("0"), artiId}));
    RecordAnswer::decodeCounted(Catalogue::get(130), a, out, 0, 0, AnswerLayouts::artikelInfoKeptFields());
    prefixArticle(a, QStringLiteral("IGetArtikel \"") + artikelNr + QStringLiteral("\" sARTI_ID=\"") +
                         artiId + QStringLiteral("\" "));
    return a;
}

LinkAnswer MySucheArtikelKurz(ServerLink& link, const QString& suchText, TArtikelShortInfoArray& out) {
    return search(link, 131, {suchText}, suchText, out);
}

LinkAnswer MySucheArtikelAlle(ServerLink& link, const QString& suchText, TArtikelLongInfoArray& out) {
    return search(link, 134, {suchText.toUpper(), QString()}, suchText, out);
}

LinkAnswer MySucheNetzArtikelKurz2(ServerLink& link, const QString& key, const QString& selector,
                                   TArtikelnetzArray& out) {
    return search(link, 135, {key, selector}, key, out);
}

LinkAnswer MyGetPreis(ServerLink& link, const QString& kdnr, const QString& artikelNr, TPreisInfo& out) {
    out = TPreisInfo();
    LinkAnswer a =
        link.call(LinkRequest(110, {kdnr, artikelNr, QStringLiteral("1"), QStringLiteral("HEUTE")}));
    if (a.ok())
        RecordCodec::decodeInto(out, a.lines, 0, RecordCodec::fieldCount<TPreisInfo>());
    prefixArticle(a, searchHead(110, artikelNr));
    return a;
}

LinkAnswer MyGetStaffelpreise(ServerLink& link, const QString& artikelNr) {
    // Without the TCP connection of the first contact there is nobody to ask.
    if (!link.soap() && !link.tcpConnectSucceeded()) {
        LinkAnswer a;
        a.result = -1;
        a.errorText = QStringLiteral("IGetStaffelpreise: ") +
                      QStringLiteral("Verbindung zum Server wurde nicht aufgebaut.");
        return a;
    }
    const QString e;
    const QString z = QStringLiteral("0");
    const QString o = QStringLiteral("1");
    // e, z and o are the empty, "0" and "1" lines; the customer number comes from the login.
    LinkAnswer a = link.call(LinkRequest(112, {z, link.login().KdNr, o, e, o, o, artikelNr, z}));
    prefixArticle(a, searchHead(112, artikelNr));
    return a;
}

LinkAnswer MyGetArtikelBestand2(ServerLink& link, const QString& filiale, const QString& bestandFilter,
                                const QString& artikelNr, TBestandsInfo& out) {
    // Reset first, so a failed answer leaves an empty stock record; the logger is passed to the
    // decode.
    out = TBestandsInfo();
    LinkAnswer a =
        link.call(LinkRequest(121, {QString(), QString(), filiale, bestandFilter, QStringLiteral("1"),
                                    artikelNr, QStringLiteral("0"), QString()}));
    if (a.ok())
        out = AnswerLayouts::decodeBestandsInfo(a.lines, &link.logger());
    prefixArticle(a, searchHead(121, artikelNr));
    return a;
}

LinkAnswer MyGetArtikelInfoListe(ServerLink& link, const ArtikelInfoListeParams& params,
                                 const QStringList& articles, TArtikelInfoListe& out) {
    out = TArtikelInfoListe();
    // Three parameter lines, four flags with missing ones as "0", the stock filter and three empty
    // lines, eleven in all; the article numbers follow as a list.
    QStringList lines{params.kdnr, params.line2, params.line3};
    for (int i = 0; i < 4; ++i)
        lines.append(params.flags.value(i, QStringLiteral("0")));
    lines << params.bestandFilter << QString() << QString() << QString();

    // The same article is often asked twice in a row: the same request for
    // one article within 3 seconds takes the last answer. Stock alone
    // ("100") is always asked afresh.
    Artikel_InfoListe& cache = link.artikelInfoCache();
    const bool one = articles.size() == 1;
    // parameter joins flags 0 to 2, e.g. flags {"1","0","0"} give "100", the stock-only case that
    // is never cached.
    const QString parameter = params.flags.value(0, QStringLiteral("0")) +
                              params.flags.value(1, QStringLiteral("0")) +
                              params.flags.value(2, QStringLiteral("0"));
    // The cache key is all eleven lines joined by newlines, so any change of customer, flag or
    // filter misses.
    const QString key = lines.join(QLatin1Char('\n'));
    const QDateTime now = link.clock().now();
    if (one && cache.Abfragezeit.isValid() && cache.EinArtikel == articles.first() &&
        cache.Parameter == key) {
        // age must not be negative, so a clock set back serves nothing old; with 3000 ms, an
        // answer stored at 10:00:00.000 serves requests until 10:00:02.999.
        const qint64 age = cache.Abfragezeit.msecsTo(now);
        if (age >= 0 && age < artikelInfoCacheMs) {
            // A cached hit is a fresh LinkAnswer holding only the stored lines, decoded again into
            // out.
            LinkAnswer a;
            a.lines = cache.AListe;
            AnswerLayouts::decodeArtikelInfoListe(a.lines, 0, out);
            return a;
        }
    }

    LinkAnswer a = link.call(LinkRequest(136, lines).withList(articles));
    // An answer the server marked ok but that does not decode completely becomes a failure.
    if (a.ok() && !AnswerLayouts::decodeArtikelInfoListe(a.lines, 0, out))
        RecordAnswer::fail(a, QStringLiteral("IGetArtikelInfoListe: Artikelinfoliste ist unvollständig."));
    // Only successful one-article answers are stored, replacing the previous entry; requests for
    // several articles never touch the cache.
    if (a.ok() && one && parameter != u"100") {
        cache.Abfragezeit = now;
        cache.EinArtikel = articles.first();
        cache.Parameter = key;
        cache.AListe = a.lines;
    }
    return a;
}

namespace {
// A search without a text is answered locally, as "article key not found".
LinkAnswer nothingToSearch(const QString& text) {
    // The text becomes the error and the result 62, with no call to the server.
    LinkAnswer a;
    RecordAnswer::fail(a, text);
    a.result = 62;
    return a;
}
} // namespace

LinkAnswer MySucheArtikelAlle2(ServerLink& link, const QStringList& flags, const QStringList& suchTexte) {
    if (suchTexte.isEmpty())
        return nothingToSearch(QStringLiteral("SuchTextListe ist leer!"));
    QStringList lines;
    // Five flags, missing ones as "0", and five empty lines come before the search texts sent as a
    // list.
    for (int i = 0; i < 5; ++i)
        lines.append(flags.value(i, QStringLiteral("0")));
    for (int i = 0; i < 5; ++i)
        lines.append(QString());
    return link.call(LinkRequest(137, lines).withList(suchTexte));
}

LinkAnswer MySucheArtikelAlle3(ServerLink& link, const QStringList& flags, const QString& suchText) {
    if (suchText.isEmpty())
        return nothingToSearch(QStringLiteral("SuchText ist leer!"));
    QStringList lines;
    // Ten flags, missing ones as "0", then the search text as the eleventh line.
    for (int i = 0; i < 10; ++i)
        lines.append(flags.value(i, QStringLiteral("0")));
    lines.append(suchText);
    return link.call(LinkRequest(139, lines));
}

LinkAnswer MySetzeWebShopArtikel(ServerLink& link, const QStringList& lines) {
    return link.call(LinkRequest(142, lines));
}

LinkAnswer MyGetKarteiBemerkung(ServerLink& link, const QStringList& lines) {
    return link.call(LinkRequest(425, lines));
}

LinkAnswer MyGetArtikelLogistik(ServerLink& link, const QStringList& lines) {
    return link.call(LinkRequest(426, lines));
}

LinkAnswer MySucheEAN_ArtikelAlle(ServerLink& link, const QString& ean, TArtikelLongInfoArray& out) {
    // The EAN sits between two "0" lines and also names the article in error texts.
    return search(link, 501, {QStringLiteral("0"), ean, QStringLiteral("0")}, ean, out);
}

LinkAnswer MyGetAltteilInfo2(ServerLink& link, const QStringList& lines) {
    return link.call(LinkRequest(252, lines));
}

LinkAnswer MyAltteilUpdate(ServerLink& link, const QStringList& lines) {
    return link.call(LinkRequest(253, lines));
}
