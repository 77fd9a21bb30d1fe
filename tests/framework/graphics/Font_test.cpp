#include "framework/graphics/Graphics.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>

namespace {

// A label follows its font and measures its text at each change: a whole face must come as one.
TEST(Font, SetFaceChangesNameSizeAndStyleInOneNotice)
{
    TFont font;
    font.SetColor(clBlack);
    int notices = 0;
    font.OnChange = [&] { ++notices; };
    font.SetFace("Verdana", 12, fsBold);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(font.Name(), "Verdana");
    EXPECT_EQ(font.Size(), 12);
    EXPECT_EQ(font.Style(), fsBold);
    EXPECT_EQ(font.Color(), clBlack) << "the colour is not part of the face";
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
