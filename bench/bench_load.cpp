// A bounded load test: 16 clients on loopback send mixed requests through
// the client's TCP wrapper for 20 seconds (--seconds N), on the catalogue of
// 200,000 articles, while one of them keeps sending the search 137 for 50
// article numbers and another 137 for 50 common words of the article texts.
// Prints each client's latencies; fails when a request fails or the p99 of
// any client but the common-word searcher reaches 20 ms.

#include "benchcatalogue.h"
#include "benchclient.h"
#include "benchthreads.h"
#include "integration/soapserverprocess.h"
#include "link/requests/articlerequests.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int clients = 16;
constexpr double p99Limit = 20.0;

struct Result {
    std::vector<double> ms;
    int failures = 0;
    QString firstFailure;
};

// Words that stand in thousands of article texts: each one fills its 200 hits.
QStringList commonWords() {
    static const char* const words[] = {
        "Bremsscheibe", "Bremsbelag", "Bremssattel", "filter",   "Zündkerze", "Glühkerze",   "Wasserpumpe",
        "Zahnriemen",   "Keilrippen", "Thermostat",  "Anlasser", "Lambda",    "Stoßdämpfer", "Querlenker",
        "Spurstange",   "Radlager",   "Kupplung",    "Auspuff",  "Wischer",   "Batterie",    "Glühlampe",
        "vorne",        "hinten",     "Golf",        "Audi",     "BMW",       "Opel",        "Ford",
        "Skoda",        "Renault",    "Mercedes",    "Seat",     "Toyota",    "satz",        "Licht"};
    QStringList out;
    for (int i = 0; out.size() < 50; ++i)
        out << QString::fromUtf8(words[i % int(std::size(words))]);
    return out;
}

// One client's loop: the searchers send 137, the others a round of the
// requests a user's work brings: quick searches, an article, stock, the time.
void run(int index, quint16 port, const QStringList& numbers, const std::atomic<bool>& stop, Result& out) {
    static const QStringList words = commonWords();
    BenchClient c;
    if (!c.connectAndLogin(port)) {
        out.failures = 1;
        out.firstFailure = QStringLiteral("login");
        return;
    }
    const QStringList flags(5, QStringLiteral("0"));
    QElapsedTimer timer;
    for (int round = 0; !stop.load(); ++round) {
        const QString nummer = numbers.at((index * 7 + round) % numbers.size());
        timer.start();
        LinkAnswer a;
        if (index < 2) {
            a = MySucheArtikelAlle2(c.link, flags, index == 0 ? numbers : words);
        } else {
            switch (round % 5) {
            case 0: {
                TArtikelShortInfoArray hits;
                a = MySucheArtikelKurz(c.link, QStringLiteral("OC 47"), hits);
                break;
            }
            case 1: {
                TArtikelLongInfoArray hits;
                a = MySucheArtikelAlle(c.link, nummer, hits);
                break;
            }
            case 2:
                a = c.link.call(
                    LinkRequest(121, {QString(), QString(), QStringLiteral("F03"), QStringLiteral("0"),
                                      QStringLiteral("1"), nummer, QStringLiteral("0"), QString()}));
                break;
            case 3:
                a = c.link.call(LinkRequest(
                    130, {QStringLiteral("0"), nummer, QString(), QStringLiteral("0"), QString()}));
                break;
            default:
                a = c.link.call(LinkRequest(994));
            }
        }
        out.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!a.ok()) {
            if (out.failures++ == 0)
                out.firstFailure = a.errorText;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Duration."),
                                           QStringLiteral("N"), QStringLiteral("20"));
    parser.addOption(secondsOption);
    parser.process(app);
    const int seconds = std::max(1, parser.value(secondsOption).toInt());

    SoapServerProcess process;
    QString catalogue;
    if (!startCatalogueServer(process, 200000, &catalogue))
        return 1;
    const QStringList numbers = sampleNumbers(catalogue, 50);
    if (numbers.size() != 50)
        return 1;

    std::vector<Result> results(static_cast<std::size_t>(clients));
    runClientsFor(clients, seconds, [&](int i, const std::atomic<bool>& stop) {
        run(i, process.tcpPort(), numbers, stop, results[std::size_t(i)]);
    });

    double worst = 0;
    int failures = 0;
    qint64 requests = 0;
    for (int i = 0; i < clients; ++i) {
        const Result& r = results[std::size_t(i)];
        const double p99 = percentile(r.ms, 0.99);
        // The common-word searcher's own requests are long by their nature; what
        // counts is that they hold up nobody else.
        if (i != 1)
            worst = std::max(worst, p99);
        failures += r.failures;
        requests += qint64(r.ms.size());
        std::printf(
            "client %2d %-6s requests %6zu  p50 %7.3f ms  p99 %7.3f ms  max %7.3f ms  failures %d %s\n", i,
            i == 0   ? "137x50"
            : i == 1 ? "137com"
                     : "mixed",
            r.ms.size(), percentile(r.ms, 0.5), p99, percentile(r.ms, 1.0), r.failures,
            qPrintable(r.firstFailure));
    }
    std::printf("load: %d clients, %d s, %lld requests, worst p99 %.3f ms, failures %d\n", clients, seconds,
                requests, worst, failures);
    return failures == 0 && worst < p99Limit ? 0 : 2;
}
