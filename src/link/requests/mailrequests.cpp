/*
 * Sends a mail through the server (400) and asks whether a sent mail went out (401), each over
 * SOAP or over TCP inside the link's request bracket. Over TCP both read three lines through
 * readLines: a first line within the status time-out, a second within the read time-out, and a
 * trailer that is read and dropped. ISendMail treats a non-empty first line as the server's error
 * and returns the second as the mail id. ICheckMail wants the first line to start with the request
 * code and the second to be "Ok".
 */
#include "link/requests/mailrequests.h"

#include "link/tcpconnection.h"
#include "link/tcpframings.h"

namespace {

// Error line within the status time-out, then one line and a trailer.
bool readLines(TcpStream& stream, const QString& failed, int failCode, QString* first, QString* second,
               LinkAnswer* error) {
    // The second line is read only if the first arrived; either failing discards the rest of the
    // input and fills *error.
    TcpStream::Read r = stream.readLine(first, stream.statusTimeout());
    if (r == TcpStream::Read::Ok)
        r = stream.readLine(second, stream.readTimeout());
    if (r != TcpStream::Read::Ok) {
        stream.discardInput();
        *error = LinkAnswer::failure(failCode, failed + TcpStream::readError(r));
        return false;
    }
    QString trailer;
    // The trailer's read result is not checked, and its text is dropped.
    stream.readLine(&trailer, stream.readTimeout());
    return true;
}

} // namespace

LinkAnswer ISendMail(ServerLink& link, const QString& kind, const QString& senderTag,
                     const QString& recipient, const QString& subject, const QStringList& mailLines) {
    const RequestDescriptor& d = Catalogue::get(400);
    // A mail of only empty or blank lines is refused before anything is sent: {"", "  "} joins to
    // "  " and trims to empty.
    if (mailLines.isEmpty())
        return LinkAnswer::failure(1, QStringLiteral("Mail enthält keine Zeilen (ISendMail)!"));
    if (mailLines.join(QString()).trimmed().isEmpty())
        return LinkAnswer::failure(1, QStringLiteral("Mail hat keinen Inhalt (ISendMail)!"));
    const QStringList parameters{kind, senderTag, recipient, subject};
    if (link.soap()) {
        // Over SOAP the four parameters and the mail lines go as one list; only the first answer
        // line is kept.
        LinkAnswer a = link.sendSoap(d, LinkRequest(400).soap(parameters + mailLines));
        if (a.ok())
            a.lines = QStringList{a.lines.value(0)};
        return a;
    }
    return link.bracketed(d, [&] {
        TcpStream& stream = link.client().stream();
        const QString prefix = Catalogue::prefix(d);
        if (!stream.isConnected())
            return LinkAnswer::failure(53, Catalogue::text(d.lostText));
        QString error;
        // The mail lines follow the four parameters in the same framing.
        if (!stream.send(TcpFraming::parameterLineBytes(QString::number(d.code), parameters, &mailLines),
                         &error))
            return LinkAnswer::failure(
                54, prefix + QStringLiteral("Fehler: Daten konnten nicht gesendet werden, ") + error);
        QString errorLine;
        QString mailId;
        LinkAnswer a;
        if (!readLines(stream, prefix, d.failCode, &errorLine, &mailId, &a))
            return a;
        // Any text in the first line is the server's error.
        if (!errorLine.isEmpty())
            return LinkAnswer::failure(d.failCode, prefix + errorLine);
        a.lines = QStringList{mailId};
        return a;
    });
}

LinkAnswer ICheckMail(ServerLink& link, const QString& mailId) {
    const RequestDescriptor& d = Catalogue::get(401);
    if (mailId.isEmpty())
        return LinkAnswer::failure(1, QStringLiteral("Mail ID is leer (ICheckMail)!"));
    if (link.soap()) {
        LinkAnswer a = link.sendSoap(d, LinkRequest(401).soap({mailId}));
        if (a.ok()) {
            a.lines = QStringList{a.lines.value(0)};
            // Any answer other than "Ok", in any case, becomes result d.failCode with that line as
            // the error text.
            if (a.lines.first().compare(QLatin1String("Ok"), Qt::CaseInsensitive) != 0) {
                a.result = d.failCode;
                a.errorText = a.lines.first();
            }
        }
        return a;
    }
    return link.bracketed(d, [&] {
        TcpStream& stream = link.client().stream();
        const QString prefix = Catalogue::prefix(d);
        if (!stream.isConnected())
            return LinkAnswer::failure(53, Catalogue::text(d.lostText));
        QString error;
        if (!stream.send(TcpFraming::commandLineBytes(QString::number(d.code), {mailId}), &error))
            return LinkAnswer::failure(d.failCode, prefix + error);
        QString reply;
        QString line;
        LinkAnswer a;
        if (!readLines(stream, prefix, d.failCode, &reply, &line, &a))
            return a;
        // A first line without the request code is a refusal; the rest of the input is dropped.
        if (!reply.startsWith(QString::number(d.code))) {
            stream.discardInput();
            return LinkAnswer::failure(d.failCode, prefix + reply);
        }
        a.lines = QStringList{line};
        // As over SOAP, a second line other than "Ok" turns the answer into a failure that still
        // carries the line.
        if (line.compare(QLatin1String("Ok"), Qt::CaseInsensitive) != 0) {
            a.result = d.failCode;
            a.errorText = line;
        }
        return a;
    });
}
