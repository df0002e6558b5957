// Writes one of the client's local files over and over, each time as a whole
// new version, through the client's own writers, until it is killed. The
// crash-safety test kills it at a random moment and looks at what is left.
//   crashwriter ini|counter|statistics|pricefile|log FOLDER
// Prints the number of each version once it is complete.

#include "import/statistikliste.h"
#include "import/usagestatistics.h"
#include "platform/clock.h"
#include "platform/logger.h"
#include "session/counterfile.h"
#include "session/lokalini.h"
#include "settings/zipunpacker.h"

#include <QCoreApplication>
#include <QDir>

#include <array>
#include <cstdio>

namespace {

// A ZIP archive of one stored (uncompressed) entry.
QByteArray storedZip(const QByteArray& name, const QByteArray& data) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data)
        crc = table[(crc ^ quint8(ch)) & 0xFF] ^ (crc >> 8);
    crc ^= 0xFFFFFFFFu;
    QByteArray out;
    const auto u16 = [&out](quint32 v) { out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    const auto u32 = [&](quint32 v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const auto entry = [&](bool central) {
        u32(central ? 0x02014b50 : 0x04034b50);
        if (central)
            u16(20); // made by
        u16(20);     // needed
        u16(0);      // flags
        u16(0);      // stored
        u16(0);      // time
        u16(0x21);   // date 1980-01-01
        u32(crc);
        u32(quint32(data.size()));
        u32(quint32(data.size()));
        u16(quint32(name.size()));
        u16(0); // extra
        if (central) {
            u16(0); // comment
            u16(0); // disk
            u16(0); // internal attributes
            u32(0); // external attributes
            u32(0); // offset of the local header
        }
        out.append(name);
    };
    entry(false);
    out.append(data);
    const auto centralAt = quint32(out.size());
    entry(true);
    const auto centralSize = quint32(out.size()) - centralAt;
    u32(0x06054b50);
    u16(0);
    u16(0);
    u16(1);
    u16(1);
    u32(centralSize);
    u32(centralAt);
    u16(0);
    return out;
}

// Version v of a text: every line names the version, so that a mix shows.
QStringList versionLines(int v, int count, const QString& form) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << form.arg(v).arg(i).arg(QString(120, QLatin1Char('x')));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    const QString mode = args.at(1);
    const QDir folder(args.at(2));
    SystemClock clock;
    Logger log(clock);
    log.setWritable(true);
    CounterFile counter(log, folder.filePath(QStringLiteral("qtx-client.cnt")));
    const LokalIni ini(folder.filePath(QStringLiteral("qtx-client.ini")));
    const QByteArray zips[2] = {
        storedZip("PREISE.TXT", versionLines(0, 4000, QStringLiteral("V%1;%2;%3")).join(u'\n').toLatin1()),
        storedZip("PREISE.TXT", versionLines(1, 4000, QStringLiteral("V%1;%2;%3")).join(u'\n').toLatin1())};
    log.setLogFile(mode == u"log" ? folder.filePath(QStringLiteral("qtx-client.log")) : QString());

    for (int v = 0;; ++v) {
        if (mode == u"ini") {
            for (int k = 0; k < 10; ++k)
                ini.write(QStringLiteral("OPTIONS"), QStringLiteral("KEY%1").arg(k),
                          QStringLiteral("V%1-K%2-").arg(v).arg(k) + QString(200, QLatin1Char('x')));
        } else if (mode == u"counter") {
            const QStringList lines = versionLines(v, 500, QStringLiteral("V%1 Zeile %2 %3"));
            counter.save_counter(QString(), &lines);
        } else if (mode == u"statistics") {
            QString text = StatistikListe::header() + QStringLiteral("\r\n");
            for (const QString& l : versionLines(v, 20, QStringLiteral("V%1;%2;%3;")))
                text += l + QString(StatistikListe::felder - 3, QLatin1Char(';')) + QStringLiteral("\r\n");
            QString error;
            if (!UsageStatistics::appendCsv(folder.filePath(QStringLiteral("statistik.csv")), text, &error))
                return 3;
        } else if (mode == u"pricefile") {
            if (!ZipUnpacker::unpack(zips[v % 2], folder.path()).ok)
                return 3;
        } else if (mode == u"log") {
            log.Log(0, QStringLiteral("Zeile %1 ").arg(v) + QString(150, QLatin1Char('x')), 1);
        } else {
            return 2;
        }
        // Each version whole on disk: the test kills after a chosen one.
        std::printf("%d\n", v);
        std::fflush(stdout);
    }
}
