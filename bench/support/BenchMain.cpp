#include "support/BenchMain.h"

#include "framework/kernel/Application.h"

#include <QtGlobal>
#include <benchmark/benchmark.h>

static void InitResources()
{
    Q_INIT_RESOURCE(resources);
}

int RunBenchmarks(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    InitResources();
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
