#include "support/TestMain.h"

#include "framework/kernel/Application.h"
#include "support/TestSeam.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// A modal message box nobody answers would hang a headless run: unless a test answers boxes
// itself, any box fails the test and is answered with its last button.
class TUnexpectedMessageBoxes : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        TestSeam::AnswerMessageBoxes([](const std::string& text, const std::string& caption, unsigned flags) {
            ADD_FAILURE() << "unexpected message box \"" << caption << "\": " << text;
            switch (flags & 0xF) {
            case MB_OKCANCEL:
            case MB_RETRYCANCEL: return IDCANCEL;
            case MB_YESNO: return IDNO;
            default: return IDOK;
            }
        });
    }
};

}

int RunAllTests(int argc, char** argv)
{
    // What the program keeps for the user (the recent files) goes to a folder of this run only.
    const QTemporaryDir configuration;
    setenv("XDG_CONFIG_HOME", configuration.path().toLocal8Bit().constData(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TUnexpectedMessageBoxes);
    return RUN_ALL_TESTS();
}
