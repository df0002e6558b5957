// Unpacking the downloaded price file (a ZIP of about 100 MB of CSV held in
// memory) into a folder, against unzip on the same archive in the same run:
// "unzip -p" to /dev/null inflates only, "unzip -o -d" also writes the file.

#include "settings/zipunpacker.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zip.h>

#include <memory>

namespace {

// Built once per process: the temporary folder keeps the archive on disk for the unzip runs, bytes
// feeds the in-memory unpack, and unpackedSize gives the throughput.
struct Archive {
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
    qint64 unpackedSize = 0;
};

// CSV lines as the server writes them: compressible, but not trivially so.
QByteArray priceCsv(qint64 size) {
    static const char* const names[] = {"Bremsscheibe vorne", "Bremsbelagsatz", "Ölfilter",
                                        "Luftfilter",         "Zündkerze",      "Wischerblatt 600 mm",
                                        "Keilrippenriemen",   "Stoßdämpfer"};
    QByteArray csv = "Artikelnummer;Bezeichnung;Warengruppe;PE;Listenpreis;Rabatt;Nettopreis\r\n";
    csv.reserve(size + 200);
    // A fixed-seed linear congruential sequence, so every run writes the same content; separate
    // bit ranges of x pick the article number, name, group, price and discount.
    quint32 x = 12345;
    // The line that reaches size is still appended, so the text ends slightly over size, which the
    // extra 200 bytes reserved allow for.
    while (csv.size() < size) {
        x = x * 1103515245u + 12345u;
        const quint32 cents = 100 + (x >> 8) % 50000;
        const quint32 rabatt = (x >> 4) % 40;
        // Adding 100 and dropping the first digit gives two-digit cents: 7 becomes "107", then
        // "07".
        csv += "A" + QByteArray::number((x >> 3) % 9000000 + 1000000) + ';' + names[(x >> 20) % 8] + ';' +
               "BR" + QByteArray::number((x >> 12) % 90 + 10) + ";1;" + QByteArray::number(cents / 100) +
               ',' + QByteArray::number(cents % 100 + 100).mid(1) + ';' + QByteArray::number(rabatt) +
               ",00;" + QByteArray::number(cents * (100 - rabatt) / 10000) + ',' +
               QByteArray::number(cents * (100 - rabatt) / 100 % 100 + 100).mid(1) + "\r\n";
    }
    return csv;
}

const Archive& archive() {
    // Built on the first call and kept until exit, so all three benchmarks use the same archive.
    static const std::unique_ptr<Archive> a = [] {
        auto out = std::make_unique<Archive>();
        const QByteArray csv = priceCsv(100'000'000);
        out->unpackedSize = csv.size();
        out->path = out->dir.filePath(QStringLiteral("PD_10000.zip"));
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(out->path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        // The last argument 0 leaves the buffer owned by csv; libzip reads it only at zip_close,
        // which runs while csv is still in scope.
        zip_source_t* s = zip_source_buffer(z, csv.constData(), zip_uint64_t(csv.size()), 0);
        zip_file_add(z, "PD_10000.csv", s, ZIP_FL_ENC_UTF_8);
        zip_close(z);
        QFile f(out->path);
        if (f.open(QIODevice::ReadOnly))
            out->bytes = f.readAll();
        return out;
    }();
    return *a;
}

void BM_UnpackPriceFile(benchmark::State& state) {
    const Archive& a = archive();
    QTemporaryDir target;
    for (auto _ : state) {
        // Every iteration unpacks into the same folder, overwriting the one file, and anything
        // other than exactly one file stops the run.
        const ZipUnpacker::Result r = ZipUnpacker::unpack(a.bytes, target.path());
        if (!r.ok || r.count != 1) {
            state.SkipWithError(qPrintable(r.error));
            break;
        }
    }
    // Counted as uncompressed bytes, the same as the unzip runs, so their rates compare directly.
    state.SetBytesProcessed(state.iterations() * a.unpackedSize);
    state.counters["zip_mb"] = double(a.bytes.size()) / 1e6;
}

void runShell(benchmark::State& state, const QString& command) {
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
        // A run longer than 120 seconds or a non-zero exit stops the benchmark.
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            state.SkipWithError("unzip failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * archive().unpackedSize);
}

void BM_UnzipToNull(benchmark::State& state) {
    runShell(state, QStringLiteral("unzip -p '%1' > /dev/null").arg(archive().path));
}

void BM_UnzipToFolder(benchmark::State& state) {
    QTemporaryDir target;
    // -o overwrites the file from the previous iteration without asking, and -qq keeps unzip
    // quiet.
    runShell(state, QStringLiteral("unzip -o -qq '%1' -d '%2'").arg(archive().path, target.path()));
}

} // namespace

BENCHMARK(BM_UnpackPriceFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnzipToNull)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnzipToFolder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
