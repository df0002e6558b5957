/*
 * Starts the reference server: it reads the command line, then either builds a demo database and
 * exits, or opens the store, applies the configuration switches and runs a TCP front and a SOAP
 * front that both pass every request to one Dispatcher. Faults, store and greeting are prepared
 * before the fronts start. The real ports are known only after each front listens, so the
 * dispatcher's TCP endpoint, web root and request URL are set after that. Any error before the
 * event loop starts ends the process through fail with exit code 2.
 */
#include "demodata.h"
#include "dispatcher.h"
#include "faults.h"
#include "serverstore.h"
#include "soapfront.h"
#include "tcpfront.h"

#include "platform/versioninfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTextStream>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

namespace {

// Writes the message to stderr with the program's prefix and returns 2, so callers in main can end
// with return fail(...).
int fail(const QString& text) {
    QTextStream(stderr) << "qtx-server: " << text << Qt::endl;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Name and version are what the option added by addVersionOption prints.
    QCoreApplication::setApplicationName(QStringLiteral("qtx-server"));
    QCoreApplication::setApplicationVersion(VersionInfo::fileVersion());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Reference server of the ordering client: answers the numbered server functions over TCP "
            "(line protocol) and SOAP 1.1 (IQTX_SoapServer) from a SQLite database.\n"
            "SOAP endpoint: http://ADDR:SOAPPORT%1, its WSDL at the same path with ?wsdl.\n"
            "Faults for tests, --fault CODE:KIND[=VALUE] (repeatable, CODE is a request code):\n"
            "  delay=MS       answer only after MS milliseconds\n"
            "  close          drop the connection instead of answering\n"
            "  cut            do the work, send half the answer, then drop the connection\n"
            "  garbage=TEXT   TCP: TEXT where the byte count belongs; SOAP: TEXT as the answer body\n"
            "  error=TEXT     TCP: an error line; SOAP: a fault with TEXT\n"
            "  soapcode=N     SOAP: a normal answer with ErrorCode N (-3: use the backup URL)")
            .arg(SoapFront::soapPath()));
    parser.addHelpOption();
    parser.addVersionOption();
    // An option given a default value makes parser.value() return that default when the switch is
    // absent.
    const QCommandLineOption dbOption(
        QStringLiteral("db"),
        QStringLiteral("SQLite database file, created on first start (default: qtx-server.sqlite)."),
        QStringLiteral("path"), QStringLiteral("qtx-server.sqlite"));
    const QCommandLineOption tcpPortOption(
        QStringLiteral("tcp-port"),
        QStringLiteral("TCP port of the line protocol; 0 picks a free port (default: 52017)."),
        QStringLiteral("port"), QStringLiteral("52017"));
    const QCommandLineOption soapPortOption(
        QStringLiteral("soap-port"),
        QStringLiteral("HTTP port of the SOAP front; 0 picks a free port (default: 8080)."),
        QStringLiteral("port"), QStringLiteral("8080"));
    const QCommandLineOption listenOption(
        QStringLiteral("listen"), QStringLiteral("Address both fronts listen on (default: 127.0.0.1)."),
        QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption versionTextOption(
        QStringLiteral("greeting-version"),
        QStringLiteral(
            "Server version in the greeting; it sets the client's server level (default: 7.1.8000.1)."),
        QStringLiteral("version"), QStringLiteral("7.1.8000.1"));
    // No default here: the text replaces the standard greeting only when the switch is given.
    const QCommandLineOption greetingTextOption(
        QStringLiteral("greeting-text"),
        QStringLiteral("Free text after \")Willkommen\" (default: \" (qtx-server)\")."),
        QStringLiteral("text"));
    // These two are plain flags without a value and are read with isSet().
    const QCommandLineOption maintenanceOption(
        QStringLiteral("maintenance"), QStringLiteral("Maintenance greeting (\"990 ***\" in front)."));
    const QCommandLineOption refuseOption(QStringLiteral("refuse"),
                                          QStringLiteral("Refusing greeting (begins with \"X\")."));
    const QCommandLineOption faultFileOption(
        QStringLiteral("fault-file"),
        QStringLiteral("File of fault switches, one per line, read again for every request; its switches win "
                       "over --fault."),
        QStringLiteral("path"));
    // Repeatable: parser.values() returns every occurrence in command-line order.
    const QCommandLineOption faultOption(
        QStringLiteral("fault"), QStringLiteral("Fault switch CODE:KIND[=VALUE], repeatable (see above)."),
        QStringLiteral("fault"));
    const QCommandLineOption requestLogOption(
        QStringLiteral("request-log"),
        QStringLiteral("Append every request (code and parameter lines, tab-separated) to FILE."),
        QStringLiteral("FILE"));
    const QCommandLineOption addFileOption(
        QStringLiteral("add-file"),
        QStringLiteral("Store a file for download (get_file, 301) under NAME, repeatable."),
        QStringLiteral("NAME=PATH"));
    const QCommandLineOption initDemoOption(
        QStringLiteral("init-demo"),
        QStringLiteral("Build the demo database DB (replacing it), print the demo logins and exit."),
        QStringLiteral("DB"));
    const QCommandLineOption articlesOption(
        QStringLiteral("articles"),
        QStringLiteral("With --init-demo: build a catalogue of N generated articles (default 6000; up to "
                       "2000000), for tests and benchmarks on a wholesaler-sized catalogue."),
        QStringLiteral("N"));
    const QCommandLineOption requestUrlOption(
        QStringLiteral("request-url"),
        QStringLiteral("URL that get_connection names for ordinary requests (default: this server's SOAP "
                       "address), as a server behind a balancer names the public one."),
        QStringLiteral("url"));
    const QCommandLineOption davFolderOption(
        QStringLiteral("webdav-folder"),
        QStringLiteral("Document folder of the WebDAV store: the price file provided for download (420) is "
                       "written there and deleted again (config WEBDAV_FOLDER)."),
        QStringLiteral("path"));
    const QCommandLineOption davRootOption(
        QStringLiteral("webdav-root"),
        QStringLiteral("Root address of the WebDAV store that the price-file info names (config "
                       "WEBDAV_ROOT, default https://127.0.0.1/dav/)."),
        QStringLiteral("url"));
    const QCommandLineOption updateOption(
        QStringLiteral("update"),
        QStringLiteral("Offer PATH as the current client program of VERSION: the update check (300) "
                       "answers older clients \"1\", the installation script (302) replaces their "
                       "program with it, and get_file \"Current\" (301) delivers it."),
        QStringLiteral("VERSION=PATH"));
    const QCommandLineOption printPortsOption(
        QStringLiteral("print-ports"),
        QStringLiteral("Print \"tcp=<port> soap=<port>\" on stdout once listening."));
    parser.addOptions({dbOption, tcpPortOption, soapPortOption, listenOption, versionTextOption,
                       greetingTextOption, maintenanceOption, refuseOption, faultOption, faultFileOption,
                       requestLogOption, addFileOption, printPortsOption, initDemoOption, articlesOption,
                       requestUrlOption, davFolderOption, davRootOption, updateOption});
    // process() handles --help and --version, and ends the program on an unknown option or a
    // missing value.
    parser.process(app);

    int articles = 0;
    if (parser.isSet(articlesOption)) {
        bool ok = false;
        articles = parser.value(articlesOption).toInt(&ok);
        // The range is checked before the pairing with --init-demo, so "--articles 0" is reported
        // as a bad number even without --init-demo.
        if (!ok || articles < 1 || articles > DemoData::maxArticles)
            return fail(QStringLiteral("--articles needs a number from 1 to %1, not \"%2\"")
                            .arg(DemoData::maxArticles)
                            .arg(parser.value(articlesOption)));
        if (!parser.isSet(initDemoOption))
            return fail(QStringLiteral("--articles belongs to --init-demo"));
    }
    if (parser.isSet(initDemoOption)) {
        const QString path = parser.value(initDemoOption);
        // The database is removed together with its SQLite "-wal" and "-shm" companions, so that
        // no old write-ahead log or shared-memory file sits beside the new database.
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            if (QFile::exists(path + suffix) && !QFile::remove(path + suffix))
                return fail(QStringLiteral("cannot replace \"%1\"").arg(path + suffix));
        }
        ServerStore demoStore;
        QString error;
        if (!demoStore.open(path, &error, false))
            return fail(QStringLiteral("cannot open database: ") + error);
        DemoData demo(demoStore);
        // articles is still 0 when --articles was not given, and the count is then left to
        // DemoData.
        if (!demo.generate(DemoData::Size::Full, &error, articles))
            return fail(QStringLiteral("demo data: ") + error);
        QTextStream out(stdout);
        out << "Demo database " << path << " built. Logins (customer / user / password):" << Qt::endl;
        for (const QStringList& login : DemoData::logins())
            out << "  " << login.join(QStringLiteral(" / ")) << Qt::endl;
        // Building the demo database ends the program without starting either front.
        return 0;
    }

    FaultTable faults;
    // The switches are added in command-line order, and the first malformed one stops the start
    // with its message.
    for (const QString& spec : parser.values(faultOption)) {
        QString error;
        if (!faults.add(spec, &error))
            return fail(error);
    }
    // Only the path is kept here; the file is read on each request, so it need not exist yet.
    if (parser.isSet(faultFileOption))
        faults.setFile(parser.value(faultFileOption));
    bool ok = false;
    // toUInt rejects negative and non-numeric text, while 0 stays allowed and asks for a free
    // port; the cap of 65535 keeps the quint16 cast below from truncating.
    const uint tcpPort = parser.value(tcpPortOption).toUInt(&ok);
    if (!ok || tcpPort > 65535)
        return fail(QStringLiteral("invalid --tcp-port"));
    const uint soapPort = parser.value(soapPortOption).toUInt(&ok);
    if (!ok || soapPort > 65535)
        return fail(QStringLiteral("invalid --soap-port"));
    const QString listen = parser.value(listenOption);
    // QHostAddress accepts only a literal IP address, so a host name such as "localhost" yields a
    // null address and is refused.
    const QHostAddress address(listen);
    if (address.isNull())
        return fail(QStringLiteral("invalid --listen address"));

    ServerStore store;
    QString error;
    if (!store.open(parser.value(dbOption), &error))
        return fail(QStringLiteral("cannot open database: ") + error);
    // The store's switches are kept as configuration, so that a restart without them keeps them.
    if (parser.isSet(davFolderOption)) {
        const QFileInfo folder(parser.value(davFolderOption));
        if (!folder.isDir() || !folder.isWritable())
            return fail(
                QStringLiteral("--webdav-folder: \"%1\" is no writable folder").arg(folder.filePath()));
        store.setConfig(QStringLiteral("WEBDAV_FOLDER"), folder.absoluteFilePath());
    }
    if (parser.isSet(davRootOption))
        store.setConfig(QStringLiteral("WEBDAV_ROOT"), parser.value(davRootOption));
    if (parser.isSet(updateOption)) {
        const QString entry = parser.value(updateOption);
        // For "7.2=/tmp/client.exe" this stores the file under "Current", CLIENT_VERSION "7.2" and
        // CLIENT_FILE "client.exe"; eq <= 0 rejects a missing '=' or an empty version, and by
        // short-circuit the file is then never opened.
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        QFile file(entry.mid(eq + 1));
        if (eq <= 0 || !file.open(QIODevice::ReadOnly) ||
            !store.putFile(QStringLiteral("Current"), file.readAll()))
            return fail(QStringLiteral("cannot offer the update \"%1\"").arg(entry));
        store.setConfig(QStringLiteral("CLIENT_VERSION"), entry.left(eq));
        store.setConfig(QStringLiteral("CLIENT_FILE"), QFileInfo(file.fileName()).fileName());
    }
    // Each --add-file entry follows the same NAME=PATH rule, and the file is stored under NAME.
    for (const QString& entry : parser.values(addFileOption)) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        QFile file(entry.mid(eq + 1));
        if (eq <= 0 || !file.open(QIODevice::ReadOnly) || !store.putFile(entry.left(eq), file.readAll()))
            return fail(QStringLiteral("cannot add file \"%1\"").arg(entry));
    }

    const QString version = parser.value(versionTextOption);
    const bool maintenance = parser.isSet(maintenanceOption);
    const bool refuse = parser.isSet(refuseOption);
    // With --greeting-text the standard greeting is rebuilt as "(" + version + ")Willkommen" +
    // text, for example "(7.1.8000.1)Willkommen test", with "990 ***" in front during maintenance;
    // --refuse wins and keeps the refusing greeting.
    QString greeting = TcpFront::greetingLine(version, maintenance, refuse);
    if (parser.isSet(greetingTextOption) && !refuse) {
        greeting =
            QLatin1Char('(') + version + QStringLiteral(")Willkommen") + parser.value(greetingTextOption);
        if (maintenance)
            greeting.prepend(QStringLiteral("990 ***"));
    }

    Dispatcher dispatcher(store);
    // The dispatcher and the TCP front are given the same greeting.
    dispatcher.setGreeting(greeting);
    if (parser.isSet(requestLogOption))
        dispatcher.setRequestLog(parser.value(requestLogOption));

    // The TCP front hands each request and its reply callback straight to the dispatcher, which
    // answers through the callback, possibly later.
    TcpFront tcp(TcpFront::AsyncHandler([&dispatcher](const ServerRequest& request, TcpFront::Reply reply) {
                     dispatcher.handleAsync(request, std::move(reply));
                 }),
                 faults);
    tcp.setGreeting(greeting);
    // With port 0 the system picks a free port, and tcp.serverPort() reads the real one further
    // down.
    if (!tcp.listen(address, quint16(tcpPort)))
        return fail(QStringLiteral("cannot listen on TCP port %1").arg(tcpPort));

    // The SOAP front answers on its own threads; every operation goes through
    // the dispatcher on this thread, which hands searches to its readers.
    auto shuttingDown = std::make_shared<std::atomic<bool>>(false);
    SoapFront soap(
        [&dispatcher, shuttingDown](const ServerRequest& request) {
            // The promise is shared because the queued lambda and the reply callback must be
            // copyable and may still run after this handler has returned early during shutdown.
            auto promise = std::make_shared<std::promise<ServerReply>>();
            std::future<ServerReply> result = promise->get_future();
            // The queued call runs handleAsync on the dispatcher's thread, so the dispatcher is
            // only ever used from that thread while this SOAP thread waits.
            QMetaObject::invokeMethod(
                &dispatcher,
                [&dispatcher, promise, request] {
                    dispatcher.handleAsync(request,
                                           [promise](const ServerReply& r) { promise->set_value(r); });
                },
                Qt::QueuedConnection);
            // Waiting in 100 ms steps rather than without limit lets a waiting SOAP thread notice
            // shutdown, when the dispatcher's event loop may no longer run to set the promise.
            while (result.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
                if (*shuttingDown) {
                    ServerReply reply;
                    // Instead of a dispatcher answer, a waiting request that meets shutdown gets
                    // this status 59 reply with its error text.
                    reply.status = 59;
                    reply.errorText = QStringLiteral("Anfrage beim Zelmor Server z.Zt. nicht möglich");
                    return reply;
                }
            }
            return result.get();
        },
        faults);
    // SoapFront::listen takes the address as text and reports its own error message.
    if (!soap.listen(listen, quint16(soapPort), &error))
        return fail(error);
    // The flag is set before soap.stop(), so a SOAP thread still waiting in the loop above returns
    // its status 59 reply.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [shuttingDown, &soap] {
        *shuttingDown = true;
        soap.stop();
    });

    // This runs after tcp.listen, so a requested port 0 is already replaced by the real port.
    dispatcher.setTcpEndpoint(listen, tcp.serverPort());
    // The newsletter names pages of this server: an address a client on this machine reaches.
    const bool anyAddress =
        address == QHostAddress::Any || address == QHostAddress::AnyIPv4 || address == QHostAddress::AnyIPv6;
    dispatcher.setWebRoot(QStringLiteral("http://%1:%2")
                              .arg(anyAddress ? QStringLiteral("127.0.0.1") : listen)
                              .arg(soap.port()));
    // By default the request URL is built from the listen address, the real SOAP port and the SOAP
    // path; --request-url replaces it.
    dispatcher.setRequestUrl(
        parser.isSet(requestUrlOption)
            ? parser.value(requestUrlOption)
            : QStringLiteral("http://%1:%2%3").arg(listen).arg(soap.port()).arg(SoapFront::soapPath()));

    // The line is printed only after both fronts listen, so a test that asked for port 0 reads the
    // real ports here.
    if (parser.isSet(printPortsOption)) {
        QTextStream out(stdout);
        out << "tcp=" << tcp.serverPort() << " soap=" << soap.port() << Qt::endl;
    }
    // Both fronts serve requests while the event loop runs, until the application quits.
    return app.exec();
}
