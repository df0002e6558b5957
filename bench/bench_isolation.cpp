// Load and isolation on the reference server: 32 clients (8 customers with
// 4 users each) on loopback for 60 seconds (--seconds N, --clients N) send
// what a working day brings through the client's TCP wrapper: quick
// searches, new draft lines marked or not, quantity changes, readings of the
// draft order and now and then a booking. Each client keeps what it expects
// its draft order to hold. Afterwards, from the server's database:
//   - no request failed;
//   - every client's draft order holds exactly its expected lines, none lost,
//     none doubled, each with its last quantity;
//   - every customer's booked order lines are the lines its users had marked;
//   - no reading ever showed a line of another customer or user.
// Prints throughput and latencies; exit code 0 when every check holds.

#include "benchclient.h"
#include "benchserver.h"
#include "benchthreads.h"
#include "link/requests/articlerequests.h"
#include "link/requests/draftrequests.h"
#include "model/linevalues.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Clients come in groups of four: indexes 0 to 3 are customer 10000, 4 to 7 are 20001, 8 to 11 are
// 20002, and so on. With 32 clients that makes 8 customers.
constexpr int usersPerCustomer = 4;

// One per client index, filled only by run for that index and read by main once all clients are
// done.
struct Result {
    QString kdnr;
    QString user;
    // One entry per round, including rounds that sent nothing, such as a quantity round with no
    // open lines or a booking round that was skipped.
    std::vector<double> ms;
    int failures = 0;
    // Only the first failure's text is kept; later failures only raise the count.
    QString firstFailure;
    int foreign = 0;                  // lines of someone else in a reading
    int mismatches = 0;               // readings that differed from what the client expected
    int booked = 0;                   // marked lines that went into bookings
    // Keyed by the trimmed line id. It is compared with every reading and, at the end, with the
    // database.
    QHash<QString, QString> expected; // open line -> quantity
};

// For example, index 9 gives 20000 + 9 / 4 = 20002.
QString customerOf(int index) {
    return index < usersPerCustomer ? QStringLiteral("10000")
                                    : QString::number(20000 + index / usersPerCustomer);
}

// LAST1 to LAST4 within each customer, so every index maps to its own customer and user pair.
QString userOf(int index) {
    return QStringLiteral("LAST%1").arg(index % usersPerCustomer + 1);
}

// The customers and users of the run, copied from the demo customer 10000
// and its user DEMO (same password).
bool addLogins(const QString& db, int clients, QStringList* articles) {
    const QString name = QStringLiteral("setup");
    bool ok = true;
    {
        // The connection and query live in this inner scope so that no handle to the connection is
        // left when removeDatabase runs after it.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(db);
        ok = d.open();
        QSqlQuery q(d);
        // Prepares, binds the values in order, and executes. A failure is printed and clears ok,
        // but later statements still run; the login loop stops on ok, and q keeps the last result
        // set for the article loop.
        const auto run = [&](const QString& sql, const QStringList& binds = {}) {
            q.prepare(sql);
            for (const QString& b : binds)
                q.addBindValue(b);
            if (!q.exec()) {
                std::fprintf(stderr, "setup: %s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
                ok = false;
            }
        };
        // Single-row copies of the demo customer and its DEMO user. Each pass rewrites only the
        // key columns of the copy and inserts it again, so every other column, the password
        // included, comes from the demo rows.
        run(QStringLiteral("CREATE TEMP TABLE d AS SELECT * FROM DEBITOR WHERE NUMMER = '10000'"));
        run(QStringLiteral("CREATE TEMP TABLE u AS SELECT * FROM BENUTZER WHERE KDNR = '10000' AND "
                           "BENU_LOGIN = 'DEMO'"));
        for (int i = 0; ok && i < clients; ++i) {
            // A new customer row is added once per group, at its first user. Customer 10000
            // already exists and is skipped.
            if (i % usersPerCustomer == 0 && customerOf(i) != u"10000") {
                run(QStringLiteral("UPDATE d SET NUMMER = ?"), {customerOf(i)});
                run(QStringLiteral("INSERT INTO DEBITOR SELECT * FROM d"));
            }
            // Every index adds a user, including LAST1 to LAST4 under customer 10000 next to DEMO.
            run(QStringLiteral("UPDATE u SET KDNR = ?, BENU_LOGIN = ?"), {customerOf(i), userOf(i)});
            run(QStringLiteral("INSERT INTO BENUTZER SELECT * FROM u"));
        }
        // Orderable articles; their stock runs out in the run, which changes nothing here.
        run(QStringLiteral("SELECT NUMMER FROM ARTIKEL WHERE GESPERRT = '0' AND BUCH_GR NOT IN ('0', "
                           "'HX80') AND TE = '1' AND NUMMER NOT LIKE 'DLP%' ORDER BY ROW_ID LIMIT 200"));
        while (ok && q.next())
            articles->append(q.value(0).toString());
    }
    QSqlDatabase::removeDatabase(name);
    // Setup counts as failed unless exactly 200 articles were read.
    return ok && articles->size() == 200;
}

// Rounds cycle by round % 8: quick search at 0 and 4, new draft line at 1, 2 and 5, quantity
// change at 3, draft reading at 6, and a possible booking at 7. The factor 13 makes clients start
// at different articles.
void run(int index, quint16 port, const QStringList& articles, const std::atomic<bool>& stop, Result& r) {
    r.kdnr = customerOf(index);
    r.user = userOf(index);
    BenchClient c;
    if (!c.connectAndLogin(port, r.kdnr, r.user)) {
        r.failures = 1;
        r.firstFailure = QStringLiteral("login");
        return;
    }
    // Whether each inserted line was sent as marked.
    QHash<QString, bool> marked;
    QElapsedTimer timer;
    const auto fail = [&](const QString& what) {
        if (r.failures++ == 0)
            r.firstFailure = what;
    };
    // The stop flag is checked only between rounds, so a request in flight finishes.
    for (int round = 0; !stop.load(); ++round) {
        const QString artikel = articles.at((index * 13 + round) % articles.size());
        timer.start();
        switch (round % 8) {
        case 0:
        case 4: {
            TArtikelShortInfoArray hits;
            if (!MySucheArtikelKurz(c.link, artikel, hits).ok())
                fail(QStringLiteral("131 ") + artikel);
            break;
        }
        case 1:
        case 2:
        case 5: {
            LineValues v;
            v.set(LineValues::Client, QStringLiteral("LAST%1").arg(index));
            v.set(LineValues::LIEFERADR, QStringLiteral("0"));
            v.set(LineValues::ART, QStringLiteral("2"));
            v.set(LineValues::ARTIKELNR, artikel);
            // New lines get quantities 1 to 3.
            v.set(LineValues::MENGE, QString::number(1 + round % 3));
            v.set(LineValues::LIEFERUNGSCODE, QStringLiteral("20"));
            v.set(LineValues::Rueckstand, QStringLiteral("0"));
            // Only insert rounds with round % 16 == 5 are unmarked, which is every other case-5
            // round: 5, 21 and 37 are unmarked, while 13 and 29 are marked.
            const bool mark = round % 16 != 5;
            v.set(LineValues::BESTELLEN, mark ? QStringLiteral("1") : QStringLiteral("0"));
            VkklAnswer out;
            // An empty id counts as a failure, because the line could not be tracked afterwards.
            if (!MyVKKLInsert(c.link, v, out).ok() || out.vkklId.isEmpty()) {
                fail(QStringLiteral("165 ") + artikel + QLatin1Char(' ') + out.message);
                break;
            }
            r.expected.insert(out.vkklId.trimmed(), QString::number(1 + round % 3));
            marked.insert(out.vkklId.trimmed(), mark);
            break;
        }
        case 3: {
            if (r.expected.isEmpty())
                break;
            // Picks some open line by round from the hash's key order. The new quantity, 4 to 8,
            // never equals an insert quantity of 1 to 3, so a lost update shows at the next
            // reading.
            const QString key = r.expected.keys().value(round % int(r.expected.size()));
            const QString menge = QString::number(4 + round % 5);
            LineValues v = LineValues::forLine(key);
            v.set(LineValues::MENGE, menge);
            v.set(LineValues::Rueckstand, QStringLiteral("0"));
            VkklAnswer out;
            if (!MyVKKLUpdate(c.link, v, out).ok())
                fail(QStringLiteral("163 ") + key + QLatin1Char(' ') + out.message);
            else
                r.expected[key] = menge;
            break;
        }
        case 6: {
            VkklAnswer out;
            const LinkAnswer a =
                MyVKKLGet(c.link, QStringLiteral("0"), QString(), QString(), QString(), QString(), out);
            // An empty draft is not a failure; its lines are still compared with the expected ones
            // below.
            if (!a.ok() && a.result != NoOpenDraftLines) {
                fail(QStringLiteral("160 ") + a.errorText);
                break;
            }
            QHash<QString, QString> seen;
            for (const TVerkaufskladde& l : std::as_const(out.lines)) {
                // A line of another customer, or of another user compared case-insensitively,
                // counts as foreign and stays out of seen. Lines without an article number are
                // skipped, as the final database query skips them too.
                if (l.KUNDENNR.trimmed() != r.kdnr ||
                    l.BENUTZER.trimmed().compare(r.user, Qt::CaseInsensitive))
                    ++r.foreign;
                else if (!l.ARTIKELNR.trimmed().isEmpty())
                    seen.insert(l.VKKL_ID.trimmed(), l.MENGE.trimmed());
            }
            // A difference in ids or quantities counts as one mismatch per reading.
            if (seen != r.expected)
                ++r.mismatches;
            break;
        }
        default: {
            // Reached only when round % 8 == 7, so booking happens at rounds 7, 47, 87 and so on:
            // every fifth such round.
            if (round % 40 != 7)
                break;
            // Counts the marked lines that are still open. A booking is not sent when there are
            // none.
            int marks = 0;
            for (auto it = marked.cbegin(); it != marked.cend(); ++it)
                marks += it.value() && r.expected.contains(it.key()) ? 1 : 0;
            if (marks == 0)
                break;
            if (!MyVKKLBuchen(c.link).ok()) {
                fail(QStringLiteral("164"));
                break;
            }
            // After a successful booking every marked line leaves the expected open lines, while
            // unmarked ones stay. The booked sum is checked later against the customer's stored
            // order lines.
            r.booked += marks;
            for (auto it = marked.cbegin(); it != marked.cend(); ++it)
                if (it.value())
                    r.expected.remove(it.key());
        }
        }
        r.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
}

// What the server holds for the client: its open lines with their quantities.
QHash<QString, QString> serverLines(QSqlQuery& q, const Result& r) {
    // r.user is already upper case (LAST1 to LAST4), so matching it against upper(BENUTZER)
    // ignores case on the stored side only.
    q.prepare(QStringLiteral("SELECT VKKL_ID, MENGE FROM VERKAUFSKLADDE WHERE KUNDENNR = ? AND "
                             "upper(BENUTZER) = ? AND ARTIKELNR <> ''"));
    q.addBindValue(r.kdnr);
    q.addBindValue(r.user);
    QHash<QString, QString> out;
    if (q.exec()) {
        // A line stored twice shows as a key of its own.
        while (q.next()) {
            QString key = q.value(0).toString().trimmed();
            // Each repeat gets another "+", so a doubled line makes held differ from expected.
            while (out.contains(key))
                key += QStringLiteral("+");
            out.insert(key, q.value(1).toString().trimmed());
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Duration."),
                                           QStringLiteral("N"), QStringLiteral("60"));
    const QCommandLineOption clientsOption(QStringLiteral("clients"), QStringLiteral("Clients at once."),
                                           QStringLiteral("N"), QStringLiteral("32"));
    parser.addOption(secondsOption);
    parser.addOption(clientsOption);
    parser.process(app);
    // The duration is at least one second. The client count is clamped to 1 to 64, so --clients
    // 100 runs 64.
    const int seconds = std::max(1, parser.value(secondsOption).toInt());
    const int clients = std::clamp(parser.value(clientsOption).toInt(), 1, 64);

    SoapServerProcess process;
    if (!startBenchServer(process))
        return 1;
    QStringList articles;
    if (!addLogins(process.directory() + QStringLiteral("/server.sqlite"), clients, &articles))
        return 1;

    // Order lines the demo customer has from before.
    QHash<QString, int> before;
    {
        // Per-customer counts of order lines stored before the run; customers without any get 0
        // from value() in the final check.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("before"));
        d.setDatabaseName(process.directory() + QStringLiteral("/server.sqlite"));
        d.open();
        QSqlQuery q(d);
        if (q.exec(QStringLiteral("SELECT KUNDENNR, COUNT(*) FROM VERKAUFSZEILE GROUP BY KUNDENNR")))
            while (q.next())
                before.insert(q.value(0).toString().trimmed(), q.value(1).toInt());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("before"));

    std::vector<Result> results(static_cast<std::size_t>(clients));
    QElapsedTimer wall;
    wall.start();
    // Each client writes only its own element of results, so the threads share no Result.
    runClientsFor(clients, seconds, [&](int i, const std::atomic<bool>& stop) {
        run(i, process.tcpPort(), articles, stop, results[std::size_t(i)]);
    });
    // The wall time spans logins and all rounds, and is the divisor for requests per second.
    const double elapsed = double(wall.elapsed()) / 1000.0;

    int failures = 0;
    int foreign = 0;
    int mismatches = 0;
    int lost = 0;
    int bookingErrors = 0;
    std::vector<double> all;
    QHash<QString, int> bookedOf;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        d.setDatabaseName(process.directory() + QStringLiteral("/server.sqlite"));
        d.open();
        QSqlQuery q(d);
        for (const Result& r : results) {
            failures += r.failures;
            foreign += r.foreign;
            mismatches += r.mismatches;
            // All latencies are merged for the overall percentiles.
            all.insert(all.end(), r.ms.begin(), r.ms.end());
            // Adds every customer to bookedOf, even with zero bookings, so each one is checked
            // below.
            bookedOf[r.kdnr] += r.booked;
            const QHash<QString, QString> held = serverLines(q, r);
            // Lost, doubled or wrongly sized lines make this client count once.
            if (held != r.expected) {
                ++lost;
                std::printf("client %s/%s: server holds %lld lines, the client expects %lld\n",
                            qPrintable(r.kdnr), qPrintable(r.user), qlonglong(held.size()),
                            qlonglong(r.expected.size()));
            }
            if (r.failures)
                std::printf("client %s/%s: %d failures, first: %s\n", qPrintable(r.kdnr), qPrintable(r.user),
                            r.failures, qPrintable(r.firstFailure));
        }
        for (auto it = bookedOf.cbegin(); it != bookedOf.cend(); ++it) {
            q.prepare(QStringLiteral("SELECT COUNT(*) FROM VERKAUFSZEILE WHERE KUNDENNR = ?"));
            q.addBindValue(it.key());
            // Lines stored during the run are the rows now minus those from before. A failed query
            // gives −1, which never matches and so counts as a booking error.
            const int stored = q.exec() && q.next() ? q.value(0).toInt() - before.value(it.key()) : -1;
            if (stored != it.value()) {
                ++bookingErrors;
                std::printf("customer %s: %d booked lines stored, %d marked\n", qPrintable(it.key()), stored,
                            it.value());
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    int booked = 0;
    for (int b : std::as_const(bookedOf))
        booked += b;
    std::printf("isolation: %d clients (%lld customers), %.1f s, %zu requests, %.0f requests/s, p50 %.3f ms, "
                "p99 %.3f ms, max %.3f ms\n",
                clients, qlonglong(bookedOf.size()), elapsed, all.size(), double(all.size()) / elapsed,
                percentile(all, 0.5), percentile(all, 0.99), percentile(all, 1.0));
    std::printf(
        "isolation: failed requests %d, clients with lost or doubled lines %d, readings that differed %d, "
        "foreign lines seen %d, booked lines %d, customers whose bookings differ %d\n",
        failures, lost, mismatches, foreign, booked, bookingErrors);
    // Exit code 2 when any check fails; setup problems have already returned 1.
    return failures == 0 && lost == 0 && mismatches == 0 && foreign == 0 && bookingErrors == 0 ? 0 : 2;
}
