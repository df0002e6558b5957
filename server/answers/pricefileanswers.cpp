/*
 * Answers the price-file requests: 420 reports, provides or withdraws a downloadable copy of a
 * customer's price file, 421 and 422 read and write the customer's product-group filter, and 423
 * records a one-shot build. answer() dispatches on the numeric request code and returns nullopt
 * for any other code. Each handler first checks the line count and maps the customer line through
 * ctx.customer. Writes go through PriceFileStore inside a Transaction, and OK is sent only after
 * the commit succeeds. The trimmed WEBDAV_FOLDER setting decides whether real files are built,
 * written and removed.
 */
#include "answers/pricefileanswers.h"

#include "model/conversions.h"
#include "model/formatde.h"
#include "model/scramble.h"
#include "pricefilebuilder.h"
#include "replies.h"
#include "serverstore.h"
#include "store/pricefilestore.h"
#include "store/transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

using Replies::nowText;

// The client shows its "no price file" text for this answer.
ServerReply noFile(const QString& kdnr) {
    // Error code 1 with a 404 text; priceFile sends it whenever the store holds no price file
    // record for the customer.
    return Replies::error(1, QStringLiteral("404 Not Found: keine Preisdatei für Kunde %1").arg(kdnr));
}

// The document folder of the WebDAV store; empty when the server only
// tells what the store would hold.
QString storeFolder(const ServerStore& store) {
    // Trimmed, so a setting of only blanks also counts as no folder and switches off every file
    // operation below.
    return store.config(QStringLiteral("WEBDAV_FOLDER")).trimmed();
}

// A file of the store folder; only the base name of what a client sends counts.
QString storePath(const QString& folder, const QString& name) {
    // QFileInfo::fileName drops any directory part, so a client name such as "../x/a.zip" becomes
    // "a.zip" and the path stays directly inside the folder.
    return QDir(folder).filePath(QFileInfo(name).fileName());
}

// The file's stamp: its creation time, so that the size told in advance is
// the size provided.
QDateTime stampOf(const PriceFileStore::PriceFile& f) {
    const QDateTime created = FormatDE::parseDateTime(f.created);
    // An unreadable creation text falls back to a fixed moment, not the current time, so repeated
    // builds of one customer's file carry the same stamp.
    return created.isValid() ? created : QDateTime(QDate(2000, 1, 1), QTime(0, 0));
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed open, a
// short write or a failed commit leaves no partial file; error must not be null, since every
// failure fills it.
bool writeFile(const QString& path, const QByteArray& data, QString* error) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

using Replies::isFlag;

} // namespace

std::optional<ServerReply> PriceFileAnswers::answer(const RequestContext& ctx) {
    // A non-numeric code becomes -1 and, like any code outside 420 to 423, yields nullopt.
    switch (Convert::toIntDef(ctx.request.code, -1)) {
    case 420:
        return priceFile(ctx);
    case 421:
    case 423: {
        // "0", customer, "0"
        if (ctx.p().size() != 3)
            return Replies::badRequest(QStringLiteral("%1 braucht 3 Zeilen")
                                           .arg(ctx.request.code == u"421"
                                                    ? QStringLiteral("GetPreisdateifilter")
                                                    : QStringLiteral("Preisdateibatch")));
        QString kdnr;
        if (!ctx.customer(ctx.p().at(1), &kdnr))
            return Replies::notYours();
        return ctx.request.code == u"421" ? filter(kdnr) : batch(kdnr);
    }
    case 422:
        return setFilter(ctx);
    default:
        return std::nullopt;
    }
}

// Mode "0" tells the file's data, "1" writes a fresh download copy and records it, and "2" deletes
// the recorded copy named in the fifth line.
ServerReply PriceFileAnswers::priceFile(const RequestContext& ctx) {
    // "", "0", mode, customer, file name, extension, "0"
    if (ctx.p().size() != 7)
        return Replies::badRequest(QStringLiteral("IGetPreisdatei braucht 7 Zeilen"));
    QString kdnr;
    if (!ctx.customer(ctx.p().at(3), &kdnr))
        return Replies::notYours();
    const QString mode = ctx.p().at(2).trimmed();
    if (mode != u"0" && mode != u"1" && mode != u"2")
        return Replies::badRequest(QStringLiteral("Unbekannte Funktion WebDAV-Preisdatei: ") +
                                   ctx.p().join(QLatin1Char(' ')));
    PriceFileStore files(m_store.database());
    const std::optional<PriceFileStore::PriceFile> f = files.file(kdnr);
    if (!f)
        return noFile(kdnr);
    const QString folder = storeFolder(m_store);
    QByteArray data;
    // Mode 2 needs no content; modes 0 and 1 both build the zip, so the size mode 0 announces is
    // the byte count mode 1 writes.
    if (!folder.isEmpty() && mode != u"2") {
        QString error;
        if (!PriceFileBuilder(m_store.database()).zip(kdnr, f->name, stampOf(*f), &data, &error))
            return Replies::error(1, QStringLiteral("Preisdatei für %1 nicht erstellt: %2").arg(kdnr, error));
    }
    // With a folder the size is that of the zip just built, otherwise the size stored with the
    // record; a record saying 1200 with a built zip of 1180 bytes is answered with 1180.
    const QString size = QString::number(folder.isEmpty() ? f->size : data.size());
    if (mode == u"0") {
        // The client unscrambles the store's root address with its own routine.
        const QString root =
            m_store.config(QStringLiteral("WEBDAV_ROOT"), QStringLiteral("https://127.0.0.1/dav/"));
        return Replies::ok({Scramble::scramble(root), f->name, size, f->created});
    }
    Transaction t(m_store.database());
    if (mode == u"1") {
        // One copy per download, so that deleting it never touches the offered file.
        const QString copy =
            QStringLiteral("DL_%1_%2")
                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")), f->name);
        QString error;
        // The file is written before the record; should setCopy or the commit fail, the branch
        // below removes it so no unrecorded copy remains.
        if (!folder.isEmpty() && !writeFile(storePath(folder, copy), data, &error))
            return Replies::error(
                1, QStringLiteral("WebDAV-Datei bereitstellen für %1 gescheitert: %2").arg(kdnr, error));
        if (!files.setCopy(kdnr, copy) || !t.commit()) {
            if (!folder.isEmpty())
                QFile::remove(storePath(folder, copy));
            return Replies::error(1,
                                  QStringLiteral("WebDAV-Datei bereitstellen für %1 gescheitert").arg(kdnr));
        }
        // Only one copy is known per customer: one it replaces would stay in
        // the store for good.
        if (!folder.isEmpty() && !f->copy.isEmpty() && f->copy != copy)
            QFile::remove(storePath(folder, f->copy));
        return Replies::ok({QStringLiteral("OK"), copy, size, f->created});
    }
    // Only the copy recorded for the customer may be deleted: an empty name or any other name is
    // refused, even if such a file exists.
    const QString name = ctx.p().at(4).trimmed();
    if (name.isEmpty() || name != f->copy)
        return Replies::error(1, QStringLiteral("Datei \"%1\" ist nicht bereitgestellt").arg(name));
    if (!folder.isEmpty()) {
        QFile copy(storePath(folder, name));
        // A copy already gone from the folder is no error; the record is still cleared below.
        if (copy.exists() && !copy.remove())
            return Replies::error(1, QStringLiteral("Bereitgestellte Datei \"%1\" nicht gelöscht: %2")
                                         .arg(name, copy.errorString()));
    }
    if (!files.setCopy(kdnr, QString()) || !t.commit())
        return Replies::error(1);
    return Replies::ok({QStringLiteral("OK")});
}

// Each group gives six lines (empty, id, buchgruppe, bezeichnung, kurzbez, active flag) and
// Replies::counted gets the group count, so three groups give 18 lines.
ServerReply PriceFileAnswers::filter(const QString& kdnr) {
    const PriceFileStore files(m_store.database());
    const QHash<QString, bool> active = files.filter(kdnr, PriceFileStore::standard());
    const QList<PriceFileStore::Group> groups = files.groups();
    QStringList out;
    for (const PriceFileStore::Group& g : groups) {
        // A group the customer never chose about is in the file.
        out << QString() << g.id << g.buchgruppe << g.bezeichnung << g.kurzbez
            << (active.value(g.id, true) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return Replies::ok(Replies::counted(groups.size(), out));
}

ServerReply PriceFileAnswers::setFilter(const RequestContext& ctx) {
    // "0", customer, N, N times (group id, checked, one-shot), "0"
    int n = 0;
    // At least four lines make the count at index 2 readable; with n = 2 exactly 4 + 2 * 3 = 10
    // lines must arrive, and a negative count is refused.
    if (ctx.p().size() < 4 || !Convert::tryToInt(ctx.p().at(2), n) || n < 0 ||
        ctx.p().size() != 4 + qsizetype(n) * 3)
        return Replies::badRequest(QStringLiteral("SetPreisdateifilter: Zeilen passen nicht"));
    QString kdnr;
    if (!ctx.customer(ctx.p().at(1), &kdnr))
        return Replies::notYours();
    PriceFileStore files(m_store.database());
    // An unknown group id rejects the whole request before anything is written.
    QSet<QString> known;
    for (const PriceFileStore::Group& g : files.groups())
        known.insert(g.id);
    QList<QPair<QString, bool>> entries;
    QSet<QString> oneShotFlags;
    for (int i = 0; i < n; ++i) {
        const QString id = ctx.p().at(3 + i * 3).trimmed();
        const QString checked = ctx.p().at(3 + i * 3 + 1);
        const QString oneShot = ctx.p().at(3 + i * 3 + 2);
        if (!known.contains(id) || !isFlag(checked) || !isFlag(oneShot))
            return Replies::badRequest(
                QStringLiteral("SetPreisdateifilter: Eintrag %1 (\"%2\", \"%3\", \"%4\")")
                    .arg(i + 1)
                    .arg(id, checked, oneShot));
        // Only a checked value of "1" marks a group active; any other value isFlag accepts stores
        // false.
        entries.append({id, checked.trimmed() == u"1"});
        oneShotFlags.insert(oneShot.trimmed());
    }
    // One request sets one filter: the standard or the one-shot one.
    if (oneShotFlags.size() > 1)
        return Replies::badRequest(QStringLiteral("SetPreisdateifilter: Standard und einmalig gemischt"));
    // With n = 0 the set stays empty and the standard kind is chosen with an empty entry list.
    const QString kind =
        oneShotFlags.contains(QStringLiteral("1")) ? PriceFileStore::oneShot() : PriceFileStore::standard();
    Transaction t(m_store.database());
    if (!files.setFilter(kdnr, kind, entries) || !t.commit())
        return Replies::error(1);
    return Replies::ok({QStringLiteral("OK")});
}

ServerReply PriceFileAnswers::batch(const QString& kdnr) {
    PriceFileStore files(m_store.database());
    const QHash<QString, bool> oneShot = files.filter(kdnr, PriceFileStore::oneShot());
    // An unset one-shot filter and one with no group checked get different errors.
    if (oneShot.isEmpty())
        return Replies::error(1, QStringLiteral("Kein einmaliger Warengruppenfilter gesetzt"));
    QStringList groups;
    for (auto it = oneShot.cbegin(); it != oneShot.cend(); ++it) {
        if (it.value())
            groups.append(it.key());
    }
    if (groups.isEmpty())
        return Replies::error(1, QStringLiteral("Keine Warengruppe für die Preisdatei ausgewählt"));
    // QHash iterates in no fixed order; sorting makes the stored group list the same for the same
    // filter.
    groups.sort();
    Transaction t(m_store.database());
    const QString id = files.addBatch(kdnr, groups, nowText());
    // An empty id from addBatch counts as a failure, just like a failed commit.
    if (id.isEmpty() || !t.commit())
        return Replies::error(1);
    return Replies::ok({QStringLiteral("OK"), id});
}
