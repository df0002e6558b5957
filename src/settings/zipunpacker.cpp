/*
 * Unpacks an in-memory ZIP with libzip into an existing folder, writing each file entry under its
 * base name. Entry data is read in 256 KiB chunks into QSaveFile objects that are held
 * uncommitted. Only after every entry has been read and no cancel is set are they committed, one
 * by one. If a commit fails, files created by earlier commits are removed, but targets that
 * already existed and were replaced stay replaced. Every error returns a Result with only its
 * error text set; success also fills ok, the file count and the first file name.
 */
#include "settings/zipunpacker.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>

#include <memory>
#include <vector>

#include <zip.h>

namespace ZipUnpacker {

namespace {

// Gives a Result with ok false, count 0 and no first name.
Result failed(const QString& error) {
    Result r;
    r.error = error;
    return r;
}

// The last part of an entry name, with "/" or "\" as separator.
QString baseName(const QString& entryName) {
    // For "a/b\c.txt", '/' is at 1 and '\' at 3, so the cut is 3 and "c.txt" remains. With no
    // separator both searches give -1, and the whole name is kept.
    const qsizetype cut =
        std::max(entryName.lastIndexOf(QLatin1Char('/')), entryName.lastIndexOf(QLatin1Char('\\')));
    return entryName.mid(cut + 1);
}

// zip_discard closes the archive without writing anything back, which suits an archive opened
// read-only.
struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

} // namespace

Result unpack(const QByteArray& archive, const QString& folder, const std::atomic<bool>* cancel) {
    const QDir target(folder);
    if (folder.isEmpty() || !target.exists())
        return failed(QStringLiteral("Ordner \"%1\" nicht vorhanden").arg(folder));

    // libzip takes no bytes at all for an empty archive; a download is never that.
    if (archive.isEmpty())
        return failed(QStringLiteral("kein gültiges ZIP-Archiv: keine Daten"));
    zip_error_t ze;
    zip_error_init(&ze);
    // The final 0 tells libzip not to free the buffer: the QByteArray keeps owning the bytes and
    // must outlive the archive.
    zip_source_t* source =
        zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &ze);
    zip_t* opened = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &ze) : nullptr;
    if (!opened) {
        const QString text = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        // The source is freed here only because the open failed; after a successful open the
        // archive owns it.
        if (source)
            zip_source_free(source);
        return failed(QStringLiteral("kein gültiges ZIP-Archiv: ") + text);
    }
    zip_error_fini(&ze);
    const std::unique_ptr<zip_t, ArchiveCloser> zip(opened);

    // Uncommitted until every entry is complete; dropped unwritten otherwise.
    std::vector<std::unique_ptr<QSaveFile>> files;
    QSet<QString> names;
    Result result;
    // A single chunk buffer is reused for every entry, so memory use does not grow with entry
    // size.
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    const zip_int64_t entries = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        // A name libzip cannot return becomes an empty string and is rejected below as invalid.
        const char* raw = zip_get_name(zip.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString entryName = raw ? QString::fromUtf8(raw) : QString();
        // Names ending in a separator are folder entries and produce no file.
        if (entryName.endsWith(QLatin1Char('/')) || entryName.endsWith(QLatin1Char('\\')))
            continue;
        const QString name = baseName(entryName);
        // Rejects names that would write to the folder itself or its parent, as well as names with
        // nothing after the last separator.
        if (name.isEmpty() || name == u"." || name == u"..")
            return failed(QStringLiteral("ungültiger Name im ZIP-Archiv: \"%1\"").arg(entryName));
        // The target may ignore case: two entries must not meet in one file.
        if (names.contains(name.toLower()))
            return failed(QStringLiteral("\"%1\" steht zweimal im ZIP-Archiv").arg(name));
        // Keys are lowercased, so "Preise.csv" and "PREISE.CSV" count as the same file.
        names.insert(name.toLower());

        const std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(zip.get(), zip_uint64_t(i), 0));
        if (!entry)
            return failed(QStringLiteral("\"%1\" nicht lesbar: %2")
                              .arg(entryName, QString::fromUtf8(zip_strerror(zip.get()))));
        // QSaveFile writes to a temporary file; if it is destroyed uncommitted, on any early
        // return, the target stays untouched.
        auto file = std::make_unique<QSaveFile>(target.filePath(name));
        if (!file->open(QIODevice::WriteOnly))
            return failed(
                QStringLiteral("\"%1\" nicht geschrieben: %2").arg(file->fileName(), file->errorString()));
        for (;;) {
            // The cancel flag is checked before every chunk, so an abort takes effect within one
            // buffer's worth of reading.
            if (cancel && *cancel)
                return failed(QStringLiteral("Entpacken abgebrochen"));
            const zip_int64_t n = zip_fread(entry.get(), buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0)
                return failed(QStringLiteral("\"%1\" beschädigt: %2")
                                  .arg(entryName, QString::fromUtf8(zip_file_strerror(entry.get()))));
            if (n == 0)
                break;
            // A short write counts as a failure, just like an error.
            if (file->write(buffer.constData(), n) != n)
                return failed(QStringLiteral("\"%1\" nicht geschrieben: %2")
                                  .arg(file->fileName(), file->errorString()));
        }
        // firstName is the first written file in archive order; folder entries never set it.
        if (result.firstName.isEmpty())
            result.firstName = name;
        files.push_back(std::move(file));
    }

    // Checked once more so a cancel after the last chunk still prevents any target from being
    // replaced.
    if (cancel && *cancel)
        return failed(QStringLiteral("Entpacken abgebrochen"));
    // Every entry is complete: now they replace their targets.
    QStringList committed;
    for (const std::unique_ptr<QSaveFile>& file : files) {
        // Must be read before commit; afterwards the target exists either way.
        const bool existed = QFile::exists(file->fileName());
        // Rollback removes only files that this call created; targets it already replaced are not
        // restored.
        if (!file->commit()) {
            for (const QString& path : committed)
                QFile::remove(path);
            return failed(
                QStringLiteral("\"%1\" nicht geschrieben: %2").arg(file->fileName(), file->errorString()));
        }
        if (!existed)
            committed.append(file->fileName());
    }
    result.ok = true;
    // Counts files written, not archive entries, so folder entries are not included.
    result.count = int(files.size());
    return result;
}

} // namespace ZipUnpacker
