#pragma once

#include "benchserver.h"

#include <QApplication>
#include <QDir>
#include <QProcess>

#include <cstdio>

#include <benchmark/benchmark.h>

// main() of the benchmarks that drive the client's windows: offscreen, with
// one qtx-server of this build for all of them, handed out through *server.
// fullDemo: the server gets the full demo catalogue (--init-demo) instead of
// a fresh server's small seed.
inline int runWindowBenchmarks(int argc, char** argv, SoapServerProcess*& server, bool fullDemo = false) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The help window's browser refuses to start as root with its sandbox.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QDir::temp().filePath(QStringLiteral("runtime-bench")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QTX_BINARY_DIR"))
        qputenv("QTX_BINARY_DIR", QTX_BENCH_BINARY_DIR);
    QApplication app(argc, argv);
    SoapServerProcess process;
    if (fullDemo) {
        QProcess init;
        init.start(qEnvironmentVariable("QTX_BINARY_DIR") + QStringLiteral("/bin/qtx-server"),
                   {QStringLiteral("--init-demo"), process.directory() + QStringLiteral("/server.sqlite")});
        if (!init.waitForFinished(120000) || init.exitCode() != 0) {
            std::fprintf(stderr, "qtx-server --init-demo failed: %s\n",
                         init.readAllStandardError().constData());
            return 1;
        }
    }
    if (!startBenchServer(process))
        return 1;
    server = &process;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server = nullptr;
    return 0;
}
