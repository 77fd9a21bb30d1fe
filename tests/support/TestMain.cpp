#include "support/TestMain.h"

#include "framework/Application.h"

#include <QtCore/qglobal.h>
#include <gtest/gtest.h>

// The embedded form definition and photograph, as the program has them.
static void InitResources()
{
    Q_INIT_RESOURCE(resources);
}

int RunAllTests(int argc, char** argv)
{
    InitResources();
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
