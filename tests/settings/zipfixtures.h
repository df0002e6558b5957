#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>

#include <zip.h>

// ZIP archives for the tests, built and read in memory with libzip.
namespace ZipFixtures {

using Entries = QList<QPair<QByteArray, QByteArray>>; // name, content

// Entries stored (not deflated) when `stored`, so that a test can find and
// spoil an entry's bytes in the archive.
inline QByteArray make(const Entries& entries, bool stored = false) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &ze);
    zip_error_fini(&ze);
    if (!archive)
        return {};
    zip_source_keep(buffer);
    for (const auto& [name, data] : entries) {
        zip_source_t* s = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t i = zip_file_add(archive, name.constData(), s, ZIP_FL_ENC_UTF_8);
        if (stored && i >= 0)
            zip_set_file_compression(archive, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    QByteArray out;
    if (zip_close(archive) == 0 && zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        out.resize(qsizetype(zip_source_tell(buffer)));
        zip_source_seek(buffer, 0, SEEK_SET);
        zip_source_read(buffer, out.data(), zip_uint64_t(out.size()));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return out;
}

// Name -> content of every entry; false when the archive or an entry does not read.
inline bool read(const QByteArray& bytes, QMap<QByteArray, QByteArray>* out) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &ze);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    zip_error_fini(&ze);
    if (!archive) {
        zip_source_free(source);
        return false;
    }
    bool ok = true;
    for (zip_int64_t i = 0; ok && i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_file_t* f = zip_fopen_index(archive, zip_uint64_t(i), 0);
        ok = f && zip_stat_index(archive, zip_uint64_t(i), 0, &st) == 0;
        QByteArray data(ok ? qsizetype(st.size) : 0, Qt::Uninitialized);
        ok = ok && zip_fread(f, data.data(), st.size) == zip_int64_t(st.size);
        if (f)
            zip_fclose(f);
        if (ok)
            out->insert(QByteArray(st.name), data);
    }
    zip_discard(archive);
    return ok;
}

} // namespace ZipFixtures
