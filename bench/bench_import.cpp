// An in-house order file of 10,000 lines (2,000 distinct articles, every
// 50th line more than one branch holds) imported into the draft order by the
// client built through the composition root, over TCP and over SOAP. Beside
// it, in the same run, the same number of bare requests (the quick search
// 131) on the same transport. Counters: "requests" the run sent, "lines"
// the draft lines it made, "peak_rss_mb" the client's peak resident memory.

#include "app/ui/clientcomposition.h"
#include "benchwindows.h"
#include "clientrig.h"
#include "import/importrun.h"
#include "import/inhousereader.h"
#include "integration/soapserverprocess.h"
#include "link/requests/articlerequests.h"
#include "link/serverlink.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

SoapServerProcess* server = nullptr;
constexpr int lineCount = 10000;
constexpr int distinct = 2000;
quint64 requestsOfRun[2] = {0, 0};

double peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Orderable articles with stock somewhere.
QStringList deliverable() {
    return ClientRig::serverSql(
               *server,
               QStringLiteral(
                   "SELECT group_concat(NUMMER, '|') FROM (SELECT a.NUMMER FROM ARTIKEL a WHERE EXISTS "
                   "(SELECT 1 FROM BESTAND b WHERE b.ARTIKELNR = a.NUMMER AND b.VERFUEGBAR > 5) AND "
                   "a.GESPERRT = '0' AND a.BUCH_GR NOT IN ('0', 'HX80') AND a.TE = '1' AND a.NUMMER "
                   "NOT LIKE 'DLP%' ORDER BY a.ROW_ID LIMIT ?)"),
               {QString::number(distinct)})
        .split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QString writeFile(const QTemporaryDir& dir, const QStringList& articles) {
    const QString path = dir.filePath(QStringLiteral("auftrag.txt"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    QByteArray text = "Kunde;Adresse;Artikel;Menge;Lieferart;Filiale;Referenz\r\n";
    for (int i = 0; i < lineCount; ++i) {
        const int menge = i % 50 == 49 ? 40 : 1 + i % 3;
        text += "10000;0;" + articles.at(i % articles.size()).toLatin1() + ';' + QByteArray::number(menge) +
                ";2;;BENCH\r\n";
    }
    f.write(text);
    return path;
}

void BM_Import(benchmark::State& state) {
    const bool soap = state.range(0) == 1;
    const QStringList articles = deliverable();
    QTemporaryDir dir;
    if (articles.size() < distinct || !dir.isValid()) {
        state.SkipWithError("not enough articles with stock");
        return;
    }
    const QString file = writeFile(dir, articles);
    ClientRig c(*server, soap);
    c.writeIni(QStringLiteral("OPTIONS"), QStringLiteral("SHOWMESSAGE"), QStringLiteral("0"));
    if (!ClientRig::clearDraft(*server) || !c.start() || !c.login()) {
        state.SkipWithError("login failed");
        return;
    }
    ImportRun& run = *c.client->importRun();
    int lines = 0;
    for (auto _ : state) {
        const quint64 before = c.link().sentRequests();
        run.GetInHouseData(false, InHouse::WebShop, file);
        state.PauseTiming();
        requestsOfRun[soap] = c.link().sentRequests() - before;
        lines = int(c.serverLines().size());
        state.ResumeTiming();
    }
    state.counters["requests"] = double(requestsOfRun[soap]);
    state.counters["lines"] = lines;
    state.counters["peak_rss_mb"] = peakRssMb();
    if (lines < lineCount)
        state.SkipWithError("fewer draft lines than file lines");
}

void BM_BareRequests(benchmark::State& state) {
    const bool soap = state.range(0) == 1;
    ClientRig c(*server, soap);
    if (!c.start() || !c.login() || requestsOfRun[soap] == 0) {
        state.SkipWithError("login failed or no import measured");
        return;
    }
    for (auto _ : state) {
        for (quint64 i = 0; i < requestsOfRun[soap]; ++i) {
            TArtikelShortInfoArray hits;
            if (!MySucheArtikelKurz(c.link(), QStringLiteral("OC 47"), hits).ok()) {
                state.SkipWithError("131 failed");
                return;
            }
        }
    }
    state.counters["requests"] = double(requestsOfRun[soap]);
}

BENCHMARK(BM_Import)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BareRequests)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The full demo catalogue: a fresh server's own seed is too small.
    return runWindowBenchmarks(argc, argv, server, true);
}
