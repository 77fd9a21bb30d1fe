/*
 * Runs the registered benchmarks while an application object lives, offscreen by default.
 */
#include "support/BenchMain.h"

#include "framework/kernel/Application.h"

#include <QByteArray>
#include <QtGlobal>
#include <benchmark/benchmark.h>

int RunBenchmarks(int argc, char** argv)
{
    // Done before the application is built; a platform the caller set stays.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
