// The claim of the one running copy: each board folder has a copy of its own, apart from the
// embedded board's, so that a start never hands its settings file to another board's window.
#include "app/ProgramInfo.h"
#include "app/SingleStart.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(SingleStart, EachBoardFolderHasItsOwnKeyHoweverItIsSpelt)
{
    QTemporaryDir temporary;
    const std::string root = temporary.path().toStdString();
    std::filesystem::create_directories(root + "/one/sub");
    std::filesystem::create_directories(root + "/two");
    const std::string one = SingleStartKey(root + "/one");
    EXPECT_EQ(SingleStartKey(""), ProgramInfo::ApplicationId);
    EXPECT_EQ(one.rfind(std::string(ProgramInfo::ApplicationId) + ".board-", 0), 0u) << one;
    EXPECT_NE(one, SingleStartKey(root + "/two"));
    for (const std::string& spelling : {root + "/one/", root + "/one/sub/..", root + "/./one"})
        EXPECT_EQ(SingleStartKey(spelling), one) << spelling;
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(root);
    EXPECT_EQ(SingleStartKey("one"), one);
    std::filesystem::current_path(here);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
