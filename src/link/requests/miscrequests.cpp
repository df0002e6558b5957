/*
 * Thin request wrappers: each builds a LinkRequest with its catalogue code and hands it to
 * ServerLink::call, which picks a local answer, SOAP or bracketed TCP. Most pass their lines
 * through unchanged. 300, 302 and 303 replace the SOAP login header with their own lines, and 305
 * checks two conditions before anything is sent.
 */
#include "link/requests/miscrequests.h"

LinkAnswer MyCheckUpdate(ServerLink& link, const QString& clientVersion) {
    // The empty soap() list means SOAP sends nothing after the code line. The header is three
    // empty lines plus the version, and "CheckUpdate" replaces the number 300. TCP still gets the
    // version as its one line.
    return link.call(LinkRequest(300, {clientVersion})
                         .soap(QStringList())
                         .header(QStringList{QString(), QString(), QString(), clientVersion})
                         .soapCodeLine(QStringLiteral("CheckUpdate")));
}

LinkAnswer MyLoadBatchTask(ServerLink& link, const QString& exeName) {
    // Over SOAP four empty lines stand in for the login header.
    return link.call(LinkRequest(302, {exeName}).header(QStringList(4, QString())));
}

LinkAnswer MyLoadNewsLetter(ServerLink& link, const QString& selector) {
    // Over SOAP four empty lines stand in for the login header: the first
    // contact asks before anybody is logged in.
    return link.call(LinkRequest(303, {selector}).header(QStringList(4, QString())));
}

LinkAnswer MyLoadHilfeText(ServerLink& link) {
    // One empty line is sent. With no header override, SOAP uses the stored login header.
    return link.call(LinkRequest(304, {QString()}));
}

LinkAnswer MySaveStatistikData(ServerLink& link, const QStringList& lines) {
    // A server of too low a level gets the catalogue's local answer before the statistics flag is
    // read, so its text wins over the "nicht aktiv" one.
    if (auto local = link.localAnswer(Catalogue::get(305)))
        return *local;
    // With statistics switched off nothing is sent or counted, and the answer fails with result 1.
    if (!link.statisticsActive()) {
        LinkAnswer a;
        a.result = 1;
        a.errorText = QStringLiteral("StatistikData nicht aktiv.");
        return a;
    }
    return link.call(LinkRequest(305, lines));
}

LinkAnswer MyTeccomRequest(ServerLink& link, const QStringList& lines) {
    return link.call(LinkRequest(412, lines));
}

LinkAnswer MyGetPreisdatei(ServerLink& link, const QStringList& lines) {
    return link.call(LinkRequest(420, lines));
}

LinkAnswer MyGetDebitorWarengruppenfilter(ServerLink& link, const QStringList& lines) {
    return link.call(LinkRequest(421, lines));
}

LinkAnswer MySetDebitorWarengruppenfilter(ServerLink& link, const QStringList& lines) {
    return link.call(LinkRequest(422, lines));
}

LinkAnswer MyErstelleDebitorPDBatch(ServerLink& link, const QStringList& lines) {
    return link.call(LinkRequest(423, lines));
}
