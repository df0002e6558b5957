/*
 * Fetches a file from the server by request 301 and stores it under a base-name-only path in the
 * program folder, over TCP or SOAP. MyDnldFile picks the transport: SOAP gets the bytes in one
 * call, and TCP runs readDownload inside the link's request bracket. readDownload reads in a fixed
 * order: the reply line with the request code, a status line, the file name, the byte count and
 * then exactly that many raw bytes. Both paths end in save, after which the answer's one line is
 * the path.
 */
#include "link/requests/downloadrequest.h"

#include "link/requestbracket.h"
#include "link/tcpconnection.h"
#include "link/tcpframings.h"
#include "link/textcodec.h"

#include <QDir>
#include <QSaveFile>

namespace {

// Ends the local error texts so they name the request.
const QString tag = QStringLiteral(" (IDnldFile)!");

// Writes the bytes whole or not at all.
LinkAnswer save(const QString& target, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no partial file there.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return LinkAnswer::failure(1, QStringLiteral("Datei \"") + target +
                                          QStringLiteral("\" konnte nicht geschrieben werden: ") +
                                          file.errorString() + tag);
    LinkAnswer a;
    a.lines = QStringList{target};
    return a;
}

LinkAnswer readDownload(ServerLink& link, const RequestDescriptor& d, const QString& fileName,
                        QString* target) {
    TcpStream& stream = link.client().stream();
    const QString failed = Catalogue::text(d.notFoundText);
    // A failed read drops whatever is still buffered, so the next request does not start
    // mid-reply.
    auto broken = [&](TcpStream::Read r) {
        stream.discardInput();
        return LinkAnswer::failure(d.failCode, failed + TcpStream::readError(r));
    };
    // 53 marks a connection that is gone, with the descriptor's lost-connection text.
    if (!stream.isConnected())
        return LinkAnswer::failure(53, Catalogue::text(d.lostText));
    QString error;
    if (!stream.send(TcpFraming::commandLineBytes(QString::number(d.code), {fileName}), &error))
        return LinkAnswer::failure(d.failCode, failed + error);

    // Reply in the three-digit form; continuation lines carry a "-".
    QString reply;
    // Lines with "-" in the fourth place, such as "301-...", are skipped until the final reply
    // line, which must start with the code.
    for (;;) {
        const TcpStream::Read r = stream.readLine(&reply, stream.readTimeout());
        if (r != TcpStream::Read::Ok)
            return broken(r);
        if (reply.size() > 3 && reply.at(3) == QLatin1Char('-'))
            continue;
        break;
    }
    if (!reply.startsWith(QString::number(d.code))) {
        stream.discardInput();
        return LinkAnswer::failure(d.failCode, failed + reply);
    }
    QString status;
    TcpStream::Read r = stream.readLine(&status, stream.statusTimeout());
    if (r != TcpStream::Read::Ok)
        return broken(r);
    // An empty status line counts as success, as does "OK" in any case.
    if (!status.isEmpty() && status.compare(QLatin1String("OK"), Qt::CaseInsensitive) != 0) {
        stream.discardInput();
        return LinkAnswer::failure(d.failCode, failed + status);
    }
    QString name;
    QString countLine;
    r = stream.readLine(&name, stream.readTimeout());
    if (r == TcpStream::Read::Ok)
        r = stream.readLine(&countLine, stream.readTimeout());
    if (r != TcpStream::Read::Ok)
        return broken(r);

    const QString path = downloadTarget(link.programFolder(), name);
    // The path is reported before the count is checked, so the caller sees it even when the
    // download fails.
    if (target)
        *target = path;
    bool ok = false;
    // The line is trimmed, so " 1024 " gives 1024; a non-number discards the input and fails with
    // result 1.
    const qint64 count = countLine.trimmed().toLongLong(&ok);
    if (!ok) {
        stream.discardInput();
        return LinkAnswer::failure(1, QStringLiteral("StrToInt of sNumBytes \"") + countLine +
                                          QStringLiteral("\" failed") + tag);
    }
    // A count of zero or below fails without reading any bytes.
    if (count <= 0)
        return LinkAnswer::failure(1, QStringLiteral("Release file\"") + path +
                                          QStringLiteral("\" is empty") + tag);
    // An unusable name shows only after the header lines are read; the file bytes are then
    // discarded.
    if (path.isEmpty()) {
        stream.discardInput();
        return LinkAnswer::failure(1, QStringLiteral("Dateiname \"") + name +
                                          QStringLiteral("\" ist ungültig") + tag);
    }
    QByteArray bytes;
    // Exactly count bytes must arrive within the read time-out; anything else is a broken
    // transfer.
    r = stream.readBytes(count, &bytes, stream.readTimeout());
    if (r != TcpStream::Read::Ok)
        return broken(r);
    return save(path, bytes);
}

} // namespace

QString downloadTarget(const QString& programFolder, const QString& serverFileName) {
    // Never trust a path from the wire: only the last part of either kind of path counts.
    QString base = serverFileName.trimmed();
    // lastIndexOf gives -1 when neither separator occurs, so mid(0) keeps the whole name. Example:
    // "..\\sub/Prog.exe" becomes "Prog.exe", then "Prog", then "<folder>/Prog.tmp".
    base = base.mid(std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\'))) + 1);
    // Only the last extension goes: "a.b.exe" becomes "a.b", and ".exe" leaves an empty base and
    // so an empty path.
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    base = base.trimmed();
    // A NUL or a colon, as in a drive letter, also rejects the name.
    if (base.isEmpty() || base.contains(QChar(u'\0')) || base.contains(QLatin1Char(':')))
        return {};
    return QDir(programFolder).filePath(base + QStringLiteral(".tmp"));
}

LinkAnswer MyDnldFile(ServerLink& link, const QString& fileName, QString* target, const QString& soapTarget) {
    const RequestDescriptor& d = Catalogue::get(301);
    if (link.soap()) {
        // A caller's SOAP target is used as is; only without one is the server name reduced.
        const QString path =
            soapTarget.isEmpty() ? downloadTarget(link.programFolder(), fileName) : soapTarget;
        if (target)
            *target = path;
        QString message;
        QString exception;
        QByteArray bytes;
        // A transport failure returns -1 with the SOAP exception; a message from the server means
        // the file was refused.
        if (!link.soapGetFile(fileName, message, &bytes, &exception))
            return LinkAnswer::failure(-1, exception);
        if (!message.isEmpty())
            return LinkAnswer::failure(d.failCode, Catalogue::text(d.notFoundText) + message);
        // Empty bytes are checked before the name, so an empty file under an invalid name reports
        // that it is empty.
        if (bytes.isEmpty())
            return LinkAnswer::failure(1, QStringLiteral("Release file\"") + path +
                                              QStringLiteral("\" is empty") + tag);
        if (path.isEmpty())
            return LinkAnswer::failure(1, QStringLiteral("Dateiname \"") + fileName +
                                              QStringLiteral("\" ist ungültig") + tag);
        return save(path, bytes);
    }
    // Over TCP the whole exchange runs inside bracketed, with the descriptor of 301.
    return link.bracketed(d, [&] { return readDownload(link, d, fileName, target); });
}
