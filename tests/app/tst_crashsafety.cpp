#include "import/statistikliste.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

// The client's local files when the client dies while it writes them: a
// writer of each file (the client's own code, see crashwriter.cpp) is killed
// with SIGKILL in the middle of a new version. Afterwards the file holds
// the old or the new version whole, never a mix and never nothing; the log
// loses at most its last line.
class TestCrashSafety : public QObject {
    Q_OBJECT
private:
    static constexpr int rounds = 20;

    // Runs the writer until it finished version `after`, then kills it while
    // it writes the next one.
    static bool killWhileWriting(const QString& mode, const QString& folder, int after) {
        QProcess p;
        p.start(QStringLiteral(QTX_CRASHWRITER), {mode, folder});
        if (!p.waitForStarted())
            return false;
        for (;;) {
            if (!p.canReadLine() && !p.waitForReadyRead(10000))
                return false;
            if (p.readLine().trimmed().toInt() >= after)
                break;
        }
        ::kill(pid_t(p.processId()), SIGKILL);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::CrashExit;
    }

    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The versions the lines name; empty with the first line that has not
    // the form.
    static QSet<int> versions(const QList<QByteArray>& lines, const QRegularExpression& form, QString* bad) {
        QSet<int> out;
        for (const QByteArray& l : lines) {
            const QRegularExpressionMatch m = form.match(QString::fromLatin1(l));
            if (!m.hasMatch()) {
                *bad = QString::fromLatin1(l.left(80));
                return {};
            }
            out.insert(m.captured(1).toInt());
        }
        return out;
    }

private Q_SLOTS:
    void killed_data() {
        QTest::addColumn<QString>("mode");
        for (const char* mode : {"ini", "counter", "statistics", "pricefile", "log"})
            QTest::newRow(mode) << QString::fromLatin1(mode);
    }
    void killed() {
        QFETCH(QString, mode);
        for (int round = 0; round < rounds; ++round) {
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            // A fixed seed per round: a failing round comes back the same.
            const int after = 1 + int(QRandomGenerator(quint32(round + 1)).bounded(6));
            QVERIFY2(killWhileWriting(mode, dir.path(), after), qPrintable(mode));
            const QString where = u"%1, round %2, killed after version %3"_s.arg(mode).arg(round).arg(after);
            QString bad;

            if (mode == u"ini") {
                QSettings ini(dir.filePath(u"qtx-client.ini"_s), QSettings::IniFormat);
                QCOMPARE(ini.status(), QSettings::NoError);
                for (int k = 0; k < 10; ++k) {
                    const QString v = ini.value(u"OPTIONS/KEY%1"_s.arg(k)).toString();
                    QVERIFY2(QRegularExpression(u"^V\\d+-K%1-x{200}$"_s.arg(k)).match(v).hasMatch(),
                             qPrintable(where + u": KEY%1=\""_s.arg(k) + v.left(40) + u'"'));
                }
            } else if (mode == u"counter" || mode == u"pricefile") {
                const bool counter = mode == u"counter";
                const QByteArray text = read(dir.filePath(counter ? u"qtx-client.cnt"_s : u"PREISE.TXT"_s));
                QList<QByteArray> lines = text.split('\n');
                if (counter) {
                    QVERIFY2(text.endsWith("\r\n"), qPrintable(where));
                    lines.removeLast();
                    for (QByteArray& l : lines)
                        l.chop(1);
                }
                QCOMPARE(lines.size(), counter ? 500 : 4000);
                const QSet<int> seen = versions(lines,
                                                QRegularExpression(counter ? u"^V(\\d+) Zeile \\d+ x{120}$"_s
                                                                           : u"^V(\\d+);\\d+;x{120}$"_s),
                                                &bad);
                QVERIFY2(seen.size() == 1, qPrintable(where + u": "_s + bad));
            } else if (mode == u"statistics") {
                const QByteArray text = read(dir.filePath(u"statistik.csv"_s));
                QVERIFY2(text.endsWith("\r\n"), qPrintable(where));
                QList<QByteArray> lines = text.split('\n');
                lines.removeLast();
                for (QByteArray& l : lines)
                    l.chop(1);
                QCOMPARE(QString::fromLatin1(lines.takeFirst()), StatistikListe::header());
                // Every saved version added its 20 events whole.
                QVERIFY2(!lines.isEmpty() && lines.size() % 20 == 0, qPrintable(where));
                QVERIFY2(
                    !versions(lines, QRegularExpression(u"^V(\\d+);\\d+;x{120};{17}$"_s), &bad).isEmpty(),
                    qPrintable(where + u": "_s + bad));
            } else {
                const QByteArray text = read(dir.filePath(u"qtx-client.log"_s));
                QList<QByteArray> lines = text.split('\n');
                // The line being written when the process died may be cut.
                lines.removeLast();
                QVERIFY2(lines.size() >= after, qPrintable(where));
                int expected = 0;
                for (QByteArray& l : lines) {
                    l.chop(1);
                    const QRegularExpressionMatch m =
                        QRegularExpression(u"Zeile (\\d+) x{150}$"_s).match(QString::fromLatin1(l));
                    QVERIFY2(m.hasMatch() && m.captured(1).toInt() == expected++,
                             qPrintable(where + u": "_s + QString::fromLatin1(l.left(80))));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
