// The layering check: every #include of src/ and server/ against the matrix
// that the build writes next to its targets.

#include "layerrules.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks that files under src/ and server/ include only what the layer matrix allows. Each slot
// calls rules(), which reads the matrix the build writes under QTX_BINARY_DIR into a LayerRules.
// rule() runs LayerRules::check on one-line include snippets. widgets() reads widgets.txt to find
// the headers that only widget modules have, then scans the angle-bracket includes of every file
// outside the widget layers. tree() runs check over every .h and .cpp under QTX_SOURCE_DIR and
// reports all crossings together. Both environment variables must be set for the slots to run.
class TestLayers : public QObject {
    Q_OBJECT

private:
    // qFatal ends the whole process, so a missing or malformed matrix stops every slot rather than
    // failing just one of them.
    static LayerRules rules() {
        // If QTX_BINARY_DIR is unset, qEnvironmentVariable gives an empty string, so the path
        // becomes "/layers/matrix.txt" and the open normally fails.
        QFile file(qEnvironmentVariable("QTX_BINARY_DIR") + QStringLiteral("/layers/matrix.txt"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no layer matrix at %s", qPrintable(file.fileName()));
        LayerRules r;
        QString error;
        // read returns false and fills error when the matrix text cannot be parsed; that text
        // becomes the fatal message.
        if (!r.read(QString::fromUtf8(file.readAll()), &error))
            qFatal("%s", qPrintable(error));
        return r;
    }

private Q_SLOTS:
    // The rule itself, on includes written for the case.
    void rule_data() {
        // Each row gives the including file as a path from the tree root, the text between the
        // include quotes, and whether check must report a crossing.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("include");
        QTest::addColumn<bool>("crosses");

        QTest::newRow("order uses the session") << "src/order/x.cpp"
                                                << "session/session.h" << false;
        QTest::newRow("order uses the services") << "src/order/x.cpp"
                                                 << "services/services.h" << false;
        QTest::newRow("order's own header") << "src/order/x.cpp"
                                            << "order/draftorder.h" << false;
        // A bare file name with no folder part passes, as does the server case "session.h" below,
        // while "session/session.h" from server/ is a crossing.
        QTest::newRow("header beside the file") << "src/order/x.cpp"
                                                << "draftorder.h" << false;
        QTest::newRow("library header") << "src/order/x.cpp"
                                        << "QString" << false;
        QTest::newRow("order includes the main window") << "src/order/x.cpp"
                                                        << "app/ui/qtxmainform.h" << true;
        QTest::newRow("order includes its own windows") << "src/order/x.cpp"
                                                        << "order/ui/draftgridview.h" << true;
        QTest::newRow("order includes another feature") << "src/order/x.cpp"
                                                        << "articles/articleentry.h" << true;
        // A path that climbs with "../" is expected to cross even though app/startup.h sits in the
        // tree.
        QTest::newRow("order climbs out") << "src/order/x.cpp"
                                          << "../app/startup.h" << true;
        QTest::newRow("window uses its feature") << "src/order/ui/x.cpp"
                                                 << "order/draftorder.h" << false;
        QTest::newRow("window of another feature") << "src/order/ui/x.cpp"
                                                   << "articles/ui/quicksearchwidgets.h" << true;
        QTest::newRow("link includes the session") << "src/link/x.cpp"
                                                   << "session/session.h" << true;
        QTest::newRow("grid includes link") << "src/grid/x.cpp"
                                            << "link/serverlink.h" << true;
        QTest::newRow("model includes platform") << "src/model/x.cpp"
                                                 << "platform/logger.h" << false;
        // Windows under src/app/ui may include any feature's window, but plain src/app code may
        // not include app/ui.
        QTest::newRow("shell includes a window") << "src/app/ui/x.cpp"
                                                 << "order/ui/shoppage.h" << false;
        QTest::newRow("shell logic includes a window") << "src/app/x.cpp"
                                                       << "app/ui/qtxmainform.h" << true;
        // src/app/main.cpp is the one file of src/app whose row expects it to reach into app/ui
        // without a crossing.
        QTest::newRow("program entry runs the shell") << "src/app/main.cpp"
                                                      << "app/ui/clientcomposition.h" << false;
        QTest::newRow("server uses link") << "server/x.cpp"
                                          << "link/serverlink.h" << false;
        QTest::newRow("server includes the session") << "server/x.cpp"
                                                     << "session/session.h" << true;
        QTest::newRow("server includes a feature") << "server/answers/x.cpp"
                                                   << "order/draftorder.h" << true;
        QTest::newRow("server's own header") << "server/x.cpp"
                                             << "session.h" << false;
    }
    void rule() {
        QFETCH(QString, path);
        QFETCH(QString, include);
        QFETCH(bool, crosses);
        const QString text = QStringLiteral("// file\n#include \"%1\"\n").arg(include);
        const QList<LayerRules::Crossing> found = rules().check(path, text);
        // Only whether anything was found is compared, and then only the first crossing's line.
        QCOMPARE(!found.isEmpty(), crosses);
        if (crosses)
            QCOMPARE(found.first().line, 2);
    }

    // Below the windows nothing includes a widget module: the logic builds
    // and runs without them, so that tests drive it without a screen.
    void widgets() {
        // The build writes this file with "headers: <dir>" lines for widget module header folders
        // and "layer: <folder>" lines for layers allowed to use them; other lines are ignored.
        QFile file(qEnvironmentVariable("QTX_BINARY_DIR") + QStringLiteral("/layers/widgets.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList headerDirs;
        QStringList widgetLayers;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            // 9 and 7 are the lengths of the "headers: " and "layer: " prefixes.
            if (line.startsWith(u"headers: "))
                headerDirs << line.mid(9).trimmed();
            else if (line.startsWith(u"layer: "))
                widgetLayers << line.mid(7).trimmed();
        }
        // These checks guard against a widgets.txt whose content would let the scan below pass
        // without checking anything.
        QVERIFY2(!headerDirs.isEmpty(), "no widget module headers named");
        QVERIFY(widgetLayers.contains(QStringLiteral("src/app/ui")));
        QVERIFY(!widgetLayers.contains(QStringLiteral("src/order")));

        // The headers of those modules that the core modules do not carry as well.
        const QString qtRoot = QFileInfo(headerDirs.first()).path();
        QSet<QString> widgetHeaders;
        for (const QString& dir : headerDirs) {
            const QString module = QFileInfo(dir).fileName();
            for (const QString& name : QDir(dir).entryList(QDir::Files)) {
                // A name that QtGui or QtCore also provides is allowed below the windows; that is
                // why QAction stays out of the set.
                if (QFile::exists(qtRoot + u"/QtGui/"_s + name) ||
                    QFile::exists(qtRoot + u"/QtCore/"_s + name))
                    continue;
                // Both spellings go in, so <QWidget> and <QtWidgets/QWidget> are each caught.
                widgetHeaders << name << module + u'/' + name;
            }
            // The bare module name catches a whole-module include such as <QtWidgets>.
            widgetHeaders << module;
        }
        QVERIFY(widgetHeaders.contains(u"QWidget"_s));
        QVERIFY(widgetHeaders.contains(u"QtWidgets/QTableView"_s));
        QVERIFY(!widgetHeaders.contains(u"QAction"_s));

        const LayerRules r = rules();
        const QString root = qEnvironmentVariable("QTX_SOURCE_DIR");
        // Only angle-bracket includes are matched, with spaces allowed around "#". MultilineOption
        // lets ^ match at each line start. Being static, the pattern is compiled once.
        static const QRegularExpression includeLine(QStringLiteral(R"(^\s*#\s*include\s*<([^>]+)>)"),
                                                    QRegularExpression::MultilineOption);
        QStringList found;
        for (const QString& top : {QStringLiteral("src"), QStringLiteral("server")}) {
            QDirIterator it(root + u'/' + top, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                // Strips the root and its slash, leaving "src/..." or "server/..." as layerOf
                // expects.
                const QString path = it.next().mid(root.size() + 1);
                const QString layer = r.layerOf(path);
                // Files in no layer, and files in a widget layer, are not scanned.
                if (layer.isEmpty() || widgetLayers.contains(layer))
                    continue;
                QFile f(root + u'/' + path);
                QVERIFY(f.open(QIODevice::ReadOnly));
                auto matches = includeLine.globalMatch(QString::fromUtf8(f.readAll()));
                while (matches.hasNext()) {
                    const QString include = matches.next().captured(1);
                    if (widgetHeaders.contains(include))
                        found << path + u": #include <"_s + include + u'>';
                }
            }
        }
        // All offenders are gathered first, so one failure lists every bad include, one per line.
        QVERIFY2(found.isEmpty(), qPrintable(u'\n' + found.join(u'\n')));
    }

    // The tree as it is.
    void tree() {
        const LayerRules r = rules();
        const QString root = qEnvironmentVariable("QTX_SOURCE_DIR");
        QVERIFY(!root.isEmpty());
        QStringList crossings;
        int files = 0;
        for (const QString& top : {QStringLiteral("src"), QStringLiteral("server")}) {
            QDirIterator it(root + u'/' + top, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                const QString path = file.mid(root.size() + 1);
                // Files outside every layer are neither checked nor counted.
                if (r.layerOf(path).isEmpty())
                    continue;
                QFile f(file);
                QVERIFY(f.open(QIODevice::ReadOnly));
                ++files;
                // Each crossing is reported as path:line: #include "name": reason.
                for (const LayerRules::Crossing& c : r.check(path, QString::fromUtf8(f.readAll())))
                    crossings << QStringLiteral("%1:%2: #include \"%3\": %4")
                                     .arg(path)
                                     .arg(c.line)
                                     .arg(c.include, c.reason);
            }
        }
        // A wrong QTX_SOURCE_DIR, or folders the matrix does not name, would find few files and
        // pass with no crossings; the count of 100 catches that.
        QVERIFY2(files > 100, "the layer folders were not found");
        QVERIFY2(crossings.isEmpty(), qPrintable(u'\n' + crossings.join(u'\n')));
    }
};

// A QCoreApplication is enough, since nothing here needs a screen.
QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
