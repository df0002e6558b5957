// The extended search's hit list, without a server: an answer of 10,000
// hits (search 139) and the article info list (136) of the first 50 of them.
//
//   DecodeOnly     the search answer decoded into hit rows and the info list
//                  decoded with its stock summaries (the baseline)
//   IntoHitList    the same, with the rows put into the hit list's model
//                  under a table view and the 50 stock values written into it
//
// Counter "x_decode": the ratio of IntoHitList to DecodeOnly in the same run.

#include "articles/artikelinfoinit.h"
#include "articles/erweitertesuche.h"
#include "articles/suppliernames.h"
#include "grid/stringgrid.h"
#include "model/answerlayouts.h"
#include "model/compositerecords.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

// Number of hit rows in the search answer; the IntoHitList counter "hits" reads the model's row
// count back after the last run, which should equal this.
constexpr int hitCount = 10000;
// Articles in the info answer; they are numbered BF100000 to BF100049, the same numbers as the
// first 50 hit rows, so their stock values land on rows 0 to 49.
constexpr int stockBlock = 50;
// Each info article gets one stock record per branch and three prices, so the answer carries 50 ×
// 8 = 400 stock records and 150 prices.
constexpr int branchCount = 8;

// Head line, count line, then one semicolon-separated row per hit; the last field is 1 for every
// 97th hit (i = 0, 97, 194, …) and 0 for all others.
QStringList searchAnswer() {
    QStringList lines{QStringLiteral("*FILTER*"), QString::number(hitCount + 1)};
    for (int i = 0; i < hitCount; ++i)
        lines << QStringLiteral("BF%1;%2;Filter %2;Einsatz;MAH;FI10;%3")
                     .arg(100000 + i)
                     .arg(i)
                     .arg(i % 97 == 0 ? 1 : 0);
    return lines;
}

QStringList infoAnswer() {
    TArtikelInfoListe liste;
    for (int b = 0; b < branchCount; ++b) {
        TFilialeKurz f;
        // Zero-padded to two digits, so the codes run F01 to F08.
        f.CODE = QStringLiteral("F%1").arg(b + 1, 2, 10, QLatin1Char('0'));
        f.KURZNAME = f.CODE;
        f.BEZEICHNUNG = QStringLiteral("Filiale ") + f.CODE;
        f.FILI_ID = QStringLiteral("1");
        liste.Filialen.append(f);
    }
    for (int i = 0; i < stockBlock; ++i) {
        TArtikelInfoExtended a;
        a.NUMMER = QStringLiteral("BF%1").arg(100000 + i);
        a.BUCH_GR = QStringLiteral("FI10");
        a.NumNetzartikel = QStringLiteral("0");
        liste.ArtikelInfo.append(a);
        for (int p = 0; p < 3; ++p) {
            TArtikelPreis price;
            price.ARTIKELNR = a.NUMMER;
            price.NETTOPREIS = QStringLiteral("9,40");
            liste.ArtikelPreise.append(price);
        }
        for (const TFilialeKurz& f : std::as_const(liste.Filialen)) {
            TArtikelBestand s;
            s.ARTIKELNR = a.NUMMER;
            s.FilCode = f.CODE;
            s.Zentrale = QStringLiteral("F01");
            // Available stock cycles 0 to 6 with the article index.
            s.Verfuegbar = QString::number(i % 7);
            liste.Artikelbestand.append(s);
        }
    }
    // Section starts after the 17 head lines, each at its count line.
    qsizetype pos = 17;
    liste.FilialenIndex = QString::number(pos);
    // Each following section begins one count line plus all its records further on; for example
    // ArtikelIndex = 17 + 1 + 8 × branchLines.
    pos += 1 + liste.Filialen.size() * ArtikelInfoInit::branchLines;
    liste.ArtikelIndex = QString::number(pos);
    pos += 1 + liste.ArtikelInfo.size() * ArtikelInfoInit::articleLines;
    liste.PreiseIndex = QString::number(pos);
    pos += 1 + liste.ArtikelPreise.size() * ArtikelInfoInit::priceLines;
    liste.BestandIndex = QString::number(pos);
    pos += 1 + liste.Artikelbestand.size() * ArtikelInfoInit::stockLines;
    liste.NetzartikelIndex = QString::number(pos);
    liste.NumFilialen = QString::number(liste.Filialen.size());
    liste.NumArtikel = QString::number(liste.ArtikelInfo.size());
    liste.NumPreise = QString::number(liste.ArtikelPreise.size());
    liste.NumBestand = QString::number(liste.Artikelbestand.size());
    liste.NumNetzartikel = QStringLiteral("0");
    return AnswerLayouts::encodeArtikelInfoListe(liste);
}

// Both answers are built once, on first use, and shared by both benchmarks.
const QStringList& search() {
    static const QStringList lines = searchAnswer();
    return lines;
}
const QStringList& info() {
    static const QStringList lines = infoAnswer();
    return lines;
}

// A fresh list and grid on every call, so no iteration decodes into what the one before left; the
// returned summaries are the per-article results init fills into gesamt.
QList<TArtikelInfos> decodeInfo() {
    TArtikelInfoListe out;
    StringGrid sgArtikel(QStringLiteral("sgArtikel"));
    QList<TArtikelInfos> gesamt;
    ArtikelInfoInit::init(info(), true, out, sgArtikel, gesamt, ArtikelInfoInit::Context(), nullptr,
                          QStringLiteral("Erweiterte Suche"), true, true);
    return gesamt;
}

// Average milliseconds per iteration of BM_DecodeOnly. It is set only at that benchmark's end, and
// BM_IntoHitList divides by it, so it relies on DecodeOnly having run first in the same process.
double decodeMs = 0;

void BM_DecodeOnly(benchmark::State& state) {
    QElapsedTimer t;
    qint64 ns = 0;
    for (auto _ : state) {
        t.start();
        const QList<SuchErgebnisModel::Hit> hits = ErweiterteSuche::decodeHits(search(), SupplierNames());
        const QList<TArtikelInfos> gesamt = decodeInfo();
        // Keeps both decoded results live, so the decoding cannot be dropped as unused.
        benchmark::DoNotOptimize(hits.size() + gesamt.size());
        ns += t.nsecsElapsed();
    }
    decodeMs = double(ns) / 1e6 / double(state.iterations());
    state.counters["hits"] = hitCount;
}

void BM_IntoHitList(benchmark::State& state) {
    // The model and view outlive the loop; each setHits replaces the previous iteration's rows.
    SuchErgebnisModel model;
    QTableView view;
    view.setModel(&model);
    view.resize(900, 600);
    view.show();
    QElapsedTimer t;
    qint64 ns = 0;
    int withStock = 0;
    for (auto _ : state) {
        t.start();
        model.setHits(ErweiterteSuche::decodeHits(search(), SupplierNames()));
        QList<SuchErgebnisModel::Bestand> bestaende;
        for (const TArtikelInfos& g : decodeInfo())
            bestaende.append({g.Artikelnummer, g.Gesamtbestand, g.Netzartikelzahl});
        // Stock is written for rows 0 to size − 1, the hit rows whose article numbers the info
        // answer covers.
        model.setBestaende(bestaende, 0, int(bestaende.size()) - 1);
        withStock = int(bestaende.size());
        // Runs inside the timed span, so the shown view's handling of the model changes counts
        // toward the result.
        QCoreApplication::processEvents();
        ns += t.nsecsElapsed();
    }
    const double ms = double(ns) / 1e6 / double(state.iterations());
    state.counters["hits"] = model.rowCount();
    state.counters["with_stock"] = withStock;
    // Left out when DecodeOnly did not run in this process, which avoids dividing by zero.
    if (decodeMs > 0)
        state.counters["x_decode"] = ms / decodeMs;
}

} // namespace

BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntoHitList)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Set before QApplication is constructed, so the shown table view needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
