#include "support/TestMain.h"

#include "framework/Application.h"

#include <gtest/gtest.h>

int RunAllTests(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
