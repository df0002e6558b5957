/*
 * Builds a customer's price list as semicolon-separated text and packs it as one deflated entry
 * into a ZIP held in memory. csv looks up the customer and keeps the product groups his standard
 * filter leaves active. It reads their articles with one query and prices each through
 * Pricing::price at quantity 1. zip calls csv and hands the bytes to pack, which writes the
 * archive into a libzip buffer source and reads it back into out. Every step reports failure as
 * false, with the text in *error.
 */
#include "pricefilebuilder.h"

#include "link/textcodec.h"
#include "model/formatde.h"
#include "pricing.h"
#include "store/customerstore.h"
#include "store/pricefilestore.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <zip.h>

namespace {

// Quotes a field only when it holds a separator, a quote or a line break, and doubles any inner
// quotes: Ab"c;d becomes "Ab""c;d", while Abc stays as it is.
QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString zipErrorText(zip_error_t* e) {
    return QString::fromUtf8(zip_error_strerror(e));
}

} // namespace

bool PriceFileBuilder::csv(const QString& kdnr, QByteArray* out, QString* error) const {
    // An unknown customer number ends the build before any article is read.
    const std::optional<TDebitor> debitor = CustomerStore(m_db).debitor(kdnr);
    if (!debitor) {
        *error = QStringLiteral("Kunde %1 unbekannt").arg(kdnr);
        return false;
    }
    const PriceFileStore files(m_db);
    // A group missing from the filter map counts as active through the default true of value(), so
    // a group without a stored choice is listed.
    const QHash<QString, bool> active = files.filter(kdnr, PriceFileStore::standard());
    QStringList groups;
    for (const PriceFileStore::Group& g : files.groups()) {
        if (active.value(g.id, true))
            groups.append(g.buchgruppe);
    }

    QStringList lines{
        QStringLiteral("Artikelnummer;Bezeichnung;Warengruppe;PE;Listenpreis;Rabatt;Nettopreis")};
    // With no active group the query is skipped and the file holds the head line alone.
    if (!groups.isEmpty()) {
        // One pass over the articles of the groups with the price group's
        // discount and the best graduated step that quantity 1 reaches.
        QString marks = QStringLiteral("?");
        // One placeholder per group: three groups give "?, ?, ?".
        for (qsizetype i = 1; i < groups.size(); ++i)
            marks += QStringLiteral(", ?");
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT a.NUMMER, a.BEZEICHNUNG, a.BUCH_GR, a.VK_PREIS, a.PE, n.RABATT_P, "
                                 "(SELECT MAX(s.RABATT_P) FROM STAFFELPREIS s WHERE s.ARTIKELNR = a.NUMMER "
                                 "AND s.AB_MENGE <= 1) FROM ARTIKEL a LEFT JOIN NETTOPREIS n ON "
                                 "n.ARTIKELNR = a.NUMMER AND n.PREISGRUPPENNR = ? WHERE a.BUCH_GR IN (") +
                  marks + QStringLiteral(") ORDER BY a.BUCH_GR, a.NUMMER"));
        // Bind order follows the placeholders in the text, so the price group of the join comes
        // before the groups of the IN list.
        q.addBindValue(debitor->PREISGRUPPENNR);
        for (const QString& g : groups)
            q.addBindValue(g);
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
        while (q.next()) {
            QList<QPair<int, double>> graduated;
            // Column 6 is the largest graduated discount reachable at quantity 1, or NULL when the
            // article has none. It becomes one step from 1, which Pricing::price takes only if it
            // beats the group discount. A missing NETTOPREIS row leaves column 5 NULL, which reads
            // as 0.
            if (!q.value(6).isNull())
                graduated.append({1, q.value(6).toDouble()});
            // Example: list price 10, group discount 5 and graduated step 8 give discount 8 and
            // net price 9.2.
            const Pricing::Price p = Pricing::price(q.value(3).toString(), q.value(4).toString(),
                                                    q.value(5).toDouble(), graduated, 1);
            lines.append(QStringList{csvField(q.value(0).toString()), csvField(q.value(1).toString()),
                                     csvField(q.value(2).toString()), QString::number(p.pe),
                                     FormatDE::formatFloat(p.brutto), FormatDE::formatFloat(p.rabattP),
                                     FormatDE::formatFloat(p.netto)}
                             .join(QLatin1Char(';')));
        }
    }
    *out = TextCodec::encodeList(lines);
    return true;
}

bool PriceFileBuilder::zip(const QString& kdnr, const QString& fileName, const QDateTime& stamp,
                           QByteArray* out, QString* error) const {
    QByteArray data;
    // A failed csv has already set *error.
    if (!csv(kdnr, &data, error))
        return false;
    // completeBaseName drops only the last suffix: kunde.preise.zip gives the entry
    // kunde.preise.csv.
    const QString entry = QFileInfo(fileName).completeBaseName() + QStringLiteral(".csv");
    return pack(entry, data, stamp, out, error);
}

bool PriceFileBuilder::pack(const QString& entryName, const QByteArray& data, const QDateTime& stamp,
                            QByteArray* out, QString* error) {
    zip_error_t ze;
    zip_error_init(&ze);
    // An empty, growable buffer source that receives the archive bytes when the archive is closed.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
    if (!buffer) {
        *error = zipErrorText(&ze);
        zip_error_fini(&ze);
        return false;
    }
    // On failure the archive never took the buffer, so it is freed here.
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &ze);
    if (!archive) {
        *error = zipErrorText(&ze);
        zip_error_fini(&ze);
        zip_source_free(buffer);
        return false;
    }
    zip_error_fini(&ze);
    // The buffer outlives the archive: the bytes are read from it after closing.
    zip_source_keep(buffer);
    const auto fail = [&](const QString& text) {
        *error = text;
        zip_discard(archive);
        zip_source_free(buffer);
        return false;
    };
    // The source points at data without copying (freep 0); data is a parameter and stays alive
    // through zip_close, which reads it.
    zip_source_t* content = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
    const QByteArray name = entryName.toUtf8();
    const zip_int64_t index =
        content ? zip_file_add(archive, name.constData(), content, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    if (index < 0) {
        // A source that zip_file_add rejected is still ours and is freed here; a null content
        // needs nothing.
        if (content)
            zip_source_free(content);
        return fail(QString::fromUtf8(zip_strerror(archive)));
    }
    // Deflate and the modification time apply to the new entry's index and are written when
    // zip_close builds the archive.
    if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) < 0 ||
        zip_file_set_mtime(archive, zip_uint64_t(index), time_t(stamp.toSecsSinceEpoch()), 0) < 0)
        return fail(QString::fromUtf8(zip_strerror(archive)));
    if (zip_close(archive) < 0)
        return fail(QString::fromUtf8(zip_strerror(archive)));

    // After the close the buffer holds the finished archive. The code seeks to the end for its
    // size, goes back to the start and reads it all. Any failed step or short read yields the
    // generic error.
    bool ok = zip_source_open(buffer) == 0;
    if (ok) {
        ok = zip_source_seek(buffer, 0, SEEK_END) == 0;
        const zip_int64_t size = ok ? zip_source_tell(buffer) : -1;
        ok = size >= 0 && zip_source_seek(buffer, 0, SEEK_SET) == 0;
        if (ok) {
            out->resize(qsizetype(size));
            ok = zip_source_read(buffer, out->data(), zip_uint64_t(size)) == size;
        }
        zip_source_close(buffer);
    }
    if (!ok)
        *error = QStringLiteral("ZIP nicht lesbar");
    // Drops the reference taken by zip_source_keep, on success and on failure alike.
    zip_source_free(buffer);
    return ok;
}
