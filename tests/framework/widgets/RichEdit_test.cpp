/*
 * Loads small RTF texts into a rich edit control and checks the plain text, the character
 * formatting and the Qt widget behind it. The fixture creates a control with no owner or parent,
 * and the tests reach its text edit and document through the test seam.
 */
#include "framework/widgets/RichEdit.h"
#include "framework/codecs/RtfReader.h"
#include "support/TestSeam.h"
#include "support/TestMain.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

namespace {

// The group in braces limits bold to the first word, and \par starts the second line.
const char* const SmallDocument = "{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}\\f0 {\\b Jumpers} set\\par Second line}";

class RichEditTest : public ::testing::Test {
protected:
    QTextEdit* Edit() const { return static_cast<QTextEdit*>(TestSeam::Widget(Rich.get())); }

    std::unique_ptr<TRichEdit> Rich = std::make_unique<TRichEdit>(nullptr);
};

TEST_F(RichEditTest, LoadsTextAndFormattingIntoTheShownDocument)
{
    Rich->LoadRtf(SmallDocument);
    EXPECT_EQ(Rich->PlainText(), "Jumpers set\nSecond line");
    EXPECT_EQ(TestSeam::Document(Rich.get()), Edit()->document());
    QTextCursor cursor(TestSeam::Document(Rich.get()));
    // A cursor reports the format of the character before it. Position 2 lies within "Jumpers",
    // which takes positions 0 to 7, and position 10 lies within "set", after the bold group has
    // closed.
    cursor.setPosition(2);
    EXPECT_TRUE(cursor.charFormat().font().bold());
    cursor.setPosition(10);
    EXPECT_FALSE(cursor.charFormat().font().bold());
}

TEST_F(RichEditTest, BadDocumentLeavesTheControlEmptyAndPassesTheError)
{
    // A good document goes in first, so the empty text afterwards shows that a failed load also
    // drops the earlier content.
    Rich->LoadRtf(SmallDocument);
    EXPECT_THROW(Rich->LoadRtf("{\\rtf1 unbalanced {\\b"), ERtfError);
    EXPECT_EQ(Rich->PlainText(), "");
    EXPECT_TRUE(TestSeam::Document(Rich.get())->isEmpty());
}

TEST_F(RichEditTest, PropertiesReachTheWidget)
{
    Rich->SetReadOnly(true);
    Rich->SetScrollBars(ssVertical);
    Rich->SetColor(clSilver);
    EXPECT_TRUE(Edit()->isReadOnly());
    EXPECT_EQ(Edit()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(Edit()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // A text edit paints its background with the palette's Base role, so the control's color has
    // to arrive there.
    EXPECT_EQ(Edit()->palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_EQ(Rich->AccessibleRole(), arText);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
