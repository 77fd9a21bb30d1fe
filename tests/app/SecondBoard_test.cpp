// A second board of the family, run from its folder (tests/board/second) as "Settings --board"
// does: its own form definition, declaration and photograph, with no C++ of its own.
#include "app/MainForm.h"
#include "controls/SetupCtrls.h"
#include "framework/core/Files.h"
#include "framework/core/LayerCast.h"
#include "framework/graphics/Bitmap.h"
#include "framework/kernel/Application.h"
#include "support/TestSeam.h"
#include "framework/widgets/CheckBox.h"
#include "framework/widgets/RadioGroup.h"
#include "framework/widgets/StatusBar.h"
#include "support/TestMain.h"

#include <QAbstractButton>
#include <QImage>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace {

// Complete expected texts, compared character by character. The start state has all switches OFF;
// 24 V puts switch 1 of the supply bank ON and brings the fan with it.
const std::string StartSummary = "Supply: switch 1 OFF, switch 2 OFF; Voltage: 5 V\nCooling: switch 1 OFF; Fan off\n";
const std::string HotSummary = "Supply: switch 1 ON, switch 2 OFF; Voltage: 24 V\nCooling: switch 1 ON; Fan on\n";

// Looks a control up by its name in the form definition, since this board has no members of its
// own in the window class. A null result is recorded under that name; EXPECT is used because
// GoogleTest's ASSERT macros cannot stand in a function that returns a value.
template <class T>
T* Find(TMainForm* form, const char* name)
{
    T* found = LayerCast<T>(form->FindComponent(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Gives each test a freshly opened window on the second board and an own temporary folder. Open
// and Close are separate from SetUp and TearDown so that a test can restart the window halfway, as
// the settings test does.
class SecondBoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the window opens, far outside it, so that the real pointer's place has no
        // part in the result.
        TestSeam::PretendCursorPos(TPoint{-1000, -1000});
        Open();
    }
    void TearDown() override
    {
        Close();
        TestSeam::PretendCursorPos(std::nullopt);
    }
    void Open()
    {
        Form = new TMainForm(Application, TBoardFiles(SECOND_BOARD_FOLDER));
        TestSeam::SetMainForm(Form);
        Form->Show();
        Application->ProcessMessages();
        // The grab makes the board image paint itself once; the picture is thrown away.
        TestSeam::Widget(Form->BoardImage)->grab();
    }
    void Close()
    {
        // The idle handler is cleared before the window is deleted, so that none left there can
        // run against a destroyed object.
        Application->OnIdle = nullptr;
        delete Form;
        Form = nullptr;
        TestSeam::SetMainForm(nullptr);
    }
    // The voltage bank comes first, then the fan bank. Switch 1 is the leftmost digit: "10" is
    // switch 1 ON and switch 2 OFF, the setting for 24 V.
    std::vector<std::string> Banks()
    {
        return {Find<TDipSwitch>(Form, "VoltDips")->BinaryValueStr(), Find<TDipSwitch>(Form, "FanDips")->BinaryValueStr()};
    }
    // Files named this way lie in the fixture's temporary folder and disappear with it, yet
    // outlast a Close and Open within one test.
    std::string Path(const std::string& name) const { return (Folder.path() + "/").toStdString() + name; }
    void ChooseTwentyFourVolts()
    {
        // Index 2 is the 24 V item, as the resulting summary confirms.
        TestSeam::RadioButton(Find<TRadioGroup>(Form, "VoltRadios"), 2)->click();
        Application->ProcessMessages();
    }

    TMainForm* Form = nullptr;
    QTemporaryDir Folder;
};

TEST_F(SecondBoardTest, StartsFromItsFolderWithItsPhotographAndNoneOfTheDefaultBoardsControls)
{
    EXPECT_EQ(Form->BoardImage->Picture().Width(), 400);
    EXPECT_EQ(Form->BoardImage->Picture().Height(), 200);
    // The rendering for screens of twice the density lies beside it in the folder.
    const auto* jpeg = static_cast<const TJPEGImage*>(Form->BoardImage->Picture().Graphic());
    // Exactly twice the 400 x 200 photograph in both directions.
    EXPECT_EQ(jpeg->HighDensityImage().size(), QSize(800, 400));
    // The window class has members for the default board's controls; they stay null when the
    // definition in the folder does not create them.
    EXPECT_EQ(Form->USBRadios, nullptr);
    EXPECT_EQ(Form->USBStackTypeDips, nullptr);
    EXPECT_EQ(Form->SetSup->CardNameA(), "TEST-SUPPLY");
    EXPECT_EQ(Form->SummaryText(), StartSummary);
    EXPECT_EQ(Banks(), (std::vector<std::string>{"00", "0"}));
}

TEST_F(SecondBoardTest, ChoosingTwentyFourVoltsSwitchesTheFanOnOpensItsPopupAndSaysWhy)
{
    ChooseTwentyFourVolts();
    EXPECT_EQ(Banks(), (std::vector<std::string>{"10", "1"}));
    EXPECT_TRUE(Find<TCheckBox>(Form, "FanCheck")->Checked());
    const auto* ring = Find<TBoardHighlight>(Form, "FanRing");
    // The popup pointer is used in the following lines, so the test stops here if the rule opened
    // none.
    ASSERT_NE(ring->Popup(), nullptr);
    EXPECT_TRUE(ring->Popup()->Showing());
    EXPECT_EQ(ring->Popup()->PopupStatus()->AccessibleName(), "Fan switched on: 24 V needs it.");
    EXPECT_EQ(Form->SummaryText(), HotSummary);
    // The fan off again: the sentence about it goes; nothing else changes.
    static_cast<QAbstractButton*>(TestSeam::Widget(Find<TCheckBox>(Form, "FanCheck")))->click();
    Application->ProcessMessages();
    EXPECT_EQ(ring->Popup()->PopupStatus()->AccessibleName(), "");
    // The voltage bank still reads "10": switching the fan off by hand does not take back the 24 V
    // choice.
    EXPECT_EQ(Banks(), (std::vector<std::string>{"10", "0"}));
}

// The definition binds the voltage bank's press to the window's handler; the bank reads back as
// a binary number, switch 1 lowest, which is how its items are encoded: a press changes nothing and
// opens no popup.
TEST_F(SecondBoardTest, APressOnTheVoltageBankReadsItBackUnchanged)
{
    TestSeam::RadioButton(Find<TRadioGroup>(Form, "VoltRadios"), 1)->click();
    Application->ProcessMessages();
    auto* dips = Find<TDipSwitch>(Form, "VoltDips");
    // An unbound handler would make the direct calls below throw, so the binding is checked first.
    ASSERT_TRUE(dips->OnMouseDown);
    const std::string summary = Form->SummaryText();
    // The handler is called directly with either button, and the state is compared after each
    // call, so a change by the first cannot be hidden by the second.
    for (TMouseButton button : {mbLeft, mbRight}) {
        dips->OnMouseDown(dips, button, {}, 1, 1);
        Application->ProcessMessages();
        EXPECT_EQ(Find<TRadioGroup>(Form, "VoltRadios")->ItemIndex(), 1);
        EXPECT_EQ(Form->SummaryText(), summary);
        const auto* ring = Find<TBoardHighlight>(Form, "FanRing");
        // The popup may not have been created at all, which counts as closed just like one that is
        // hidden.
        EXPECT_FALSE(ring->Popup() && ring->Popup()->Showing());
    }
}

TEST_F(SecondBoardTest, SettingsFilesAreSavedInItsOwnKeysAndOpenedAgain)
{
    ChooseTwentyFourVolts();
    Form->SaveSettingsFile(Path("hot.ztsettings"));
    // The whole content is compared, so section order, key order, the blank line between sections
    // and the final newline are all fixed by this test.
    EXPECT_EQ(ReadFileContent(Path("hot.ztsettings")), "[board]\nmodel=TEST-SUPPLY\n\n[options]\nvolts=24\nfan=on\n");
    Close();
    Open();
    // The new window must start without the saved choices; otherwise opening the file would prove
    // nothing.
    ASSERT_EQ(Form->SummaryText(), StartSummary);
    Form->OpenSettingsFile(Path("hot.ztsettings"));
    EXPECT_EQ(Form->SummaryText(), HotSummary);
    EXPECT_EQ(Banks(), (std::vector<std::string>{"10", "1"}));
    // A file of the default board is refused and changes nothing.
    WriteFileAtomically(Path("carrier.ini"), "[board]\nmodel=ZT-CARRIER-X\n[options]\nusb-lane=1\n");
    // The window still holds 24 V with the fan on at this point, so a file applied in part before
    // the refusal would show up in the summary.
    EXPECT_THROW(Form->OpenSettingsFile(Path("carrier.ini")), ESettingsError);
    EXPECT_EQ(Form->SummaryText(), HotSummary);
}

TEST_F(SecondBoardTest, TheExportedSummaryShowsItsPhotograph)
{
    ChooseTwentyFourVolts();
    Form->ExportSummary(Path("summary.png"));
    const QImage page(QString::fromStdString(Path("summary.png")));
    ASSERT_FALSE(page.isNull());
    // The page must be wider than the photograph alone, which is 400 pixels wide.
    EXPECT_GT(page.width(), 400);
}

// A copy of the second board's folder with one file changed, and what the message must name.
struct BrokenFolder {
    const char* name;
    const char* file;    // the file to change, or remove when text is null
    const char* from;    // the text replaced in it; null: the whole file becomes text
    const char* text;
    // Every fragment must occur in the message. DIR stands for the path of the temporary copy,
    // which is known only when the test runs.
    std::vector<const char*> named;
};

class BrokenBoardFolders : public ::testing::TestWithParam<BrokenFolder> {};

// The target must not exist yet, while its parent must; the copy creates it. Tests change only
// this copy, so the board folder in the source tree stays as it is.
std::string Copied(const std::string& folder)
{
    std::filesystem::copy(SECOND_BOARD_FOLDER, folder, std::filesystem::copy_options::recursive);
    return folder;
}

TEST_P(BrokenBoardFolders, AreRefusedNamingTheFileAndThePlace)
{
    const BrokenFolder& c = GetParam();
    QTemporaryDir temporary;
    const std::string folder = Copied(temporary.path().toStdString() + "/board");
    const std::string path = folder + "/" + c.file;
    // A null text removes the file, a null from replaces all of it, and otherwise only the first
    // occurrence of from is replaced.
    if (!c.text) {
        std::filesystem::remove(path);
    } else if (!c.from) {
        WriteFileAtomically(path, c.text);
    } else {
        std::string content = ReadFileContent(path);
        const std::size_t at = content.find(c.from);
        // If the folder's file no longer contains the text, the case would run on an unchanged
        // folder, so it stops here instead.
        ASSERT_NE(at, std::string::npos) << c.from;
        WriteFileAtomically(path, content.replace(at, std::string(c.from).size(), c.text));
    }
    TestSeam::PretendCursorPos(TPoint{-1000, -1000});
    try {
        // Building the window is what reads the folder, so the refusal is expected from this
        // constructor; the next two lines are reached only when it accepted the folder.
        TMainForm* form = new TMainForm(Application, TBoardFiles(folder));
        delete form;
        ADD_FAILURE() << "the folder was accepted";
    } catch (const Exception& error) {
        const std::string message = error.what();
        for (const char* part : c.named) {
            std::string expected = part;
            // The search goes on behind the inserted path, so a temporary path that itself
            // contains DIR is not expanded again. With the folder /tmp/x/board, "DIR/Board.rules"
            // becomes "/tmp/x/board/Board.rules" and the next search starts at position 12.
            for (std::size_t at = expected.find("DIR"); at != std::string::npos; at = expected.find("DIR", at + folder.size()))
                expected.replace(at, 3, folder);
            EXPECT_NE(message.find(expected), std::string::npos) << message << "\nlacks: " << expected;
        }
    }
    TestSeam::PretendCursorPos(std::nullopt);
}

// The line numbers refer to the files in the second board's folder, so adding or removing lines
// there means adjusting them here. Some cases name two places, such as the declaration that needs
// a control and the definition that lacks it.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenBoardFolders,
    ::testing::Values(
        BrokenFolder{"NoDeclaration", "Board.rules", nullptr, nullptr, {"DIR/Board.rules cannot be read"}},
        BrokenFolder{"NoDefinition", "MainForm.dfm", nullptr, nullptr, {"DIR/MainForm.dfm cannot be read"}},
        BrokenFolder{"NoPhotograph", "board.jpg", nullptr, nullptr, {"DIR/MainForm.dfm, line 24", "DIR/board.jpg"}},
        BrokenFolder{"DeclarationSwitchBeyondTheBank", "Board.rules", "2 = ON", "3 = ON",
                     {"DIR/Board.rules, line 9", "switch 3 does not exist"}},
        BrokenFolder{"DeclarationRuleOnAnUnknownOption", "Board.rules", "set fan", "set fans",
                     {"DIR/Board.rules, line 19", "unknown option \"fans\""}},
        BrokenFolder{"DefinitionUnknownProperty", "MainForm.dfm", "  Color = clWhite\n", "  Colour = clWhite\n",
                     {"DIR/MainForm.dfm, line 7", "Unknown property Colour"}},
        BrokenFolder{"DefinitionCutShort", "MainForm.dfm", nullptr, "object MainForm: TMainForm\n  Left = 1\n",
                     {"DIR/MainForm.dfm, line"}},
        BrokenFolder{"DefinitionUnknownHandler", "MainForm.dfm", "OnClick = OptionClick", "OnClick = FanClick",
                     {"DIR/MainForm.dfm, line", "FanClick"}},
        BrokenFolder{"DefinitionLacksAnOptionsControl", "MainForm.dfm", "object FanCheck: TCheckBox",
                     "object FanBox: TCheckBox", {"DIR/Board.rules, line 13", "option fan shown by FanCheck",
                                                  "DIR/MainForm.dfm"}},
        BrokenFolder{"DefinitionWithoutPhotograph", "MainForm.dfm", "    Picture = 'board.jpg'\n", "",
                     {"DIR/MainForm.dfm gives the board image no photograph"}},
        BrokenFolder{"PhotographOutsideTheFolder", "MainForm.dfm", "'board.jpg'", "'../board.jpg'",
                     {"DIR/MainForm.dfm, line 24", "is not the name of a file in the board folder"}},
        BrokenFolder{"PhotographNoJpeg", "board.jpg", nullptr, "GIF89a, not a photograph",
                     {"DIR/MainForm.dfm, line 24", "the photograph DIR/board.jpg cannot be used"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The folder's photographs, broken in ways a copy or an export can break them.
struct BrokenPhotograph {
    // Used only as a trace text in failure messages, so it may contain spaces, unlike the names of
    // the table above.
    const char* name;
    const char* file;
    // Receives the full path of the file inside the temporary copy and damages it in place.
    std::function<void(const std::string& path)> breakIt;
    std::vector<const char*> named;
};

// A JPEG whose header claims another size, so that decoding would need that many pixels.
void ClaimSize(const std::string& path, int width, int height)
{
    std::string bytes = ReadFileContent(path, 32 << 20);
    // Looks for the first JPEG frame header, baseline (FF C0) or progressive (FF C2). After the
    // marker come two bytes of length and one of precision, so the height lies at offset 5 and the
    // width at offset 7, high byte first. 3000 is written as 11 and 184, since 11 * 256 + 184 =
    // 3000. The loop bound keeps offset 8 inside the data.
    for (std::size_t at = 0; at + 9 < bytes.size(); ++at)
        if (bytes[at] == '\xff' && (bytes[at + 1] == '\xc0' || bytes[at + 1] == '\xc2')) {
            bytes[at + 5] = static_cast<char>(height >> 8);
            bytes[at + 6] = static_cast<char>(height & 255);
            bytes[at + 7] = static_cast<char>(width >> 8);
            bytes[at + 8] = static_cast<char>(width & 255);
            WriteFileAtomically(path, bytes);
            return;
        }
    FAIL() << "no frame header in " << path;
}

void MakeFifo(const std::string& path)
{
    // mkfifo fails on a path that exists, so the photograph is removed first. Opening a FIFO for
    // reading normally waits for a writer: a check that opened the file before looking at its type
    // would hang here instead of failing.
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
}

TEST(BoardFolderPhotographs, AreCheckedWholeBeforeAnyWindowEachFaultNamingTheFile)
{
    // The wrong-size case copies the plain photograph over the rendering, which leaves a valid
    // JPEG of 400 x 200 where 800 x 400 is needed. The oversized cases change only the claimed
    // size, so the files themselves stay small.
    const BrokenPhotograph cases[] = {
        {"the rendering for twice the density cut short", "board@2x.jpg",
         [](const std::string& path) { WriteFileAtomically(path, ReadFileContent(path).substr(0, 4000)); },
         {"DIR/MainForm.dfm, line 24", "the photograph DIR/board@2x.jpg cannot be used", "could not be decoded"}},
        {"the rendering for twice the density of the wrong size", "board@2x.jpg",
         [](const std::string& path) { std::filesystem::copy_file(SECOND_BOARD_FOLDER "/board.jpg", path,
                                                                  std::filesystem::copy_options::overwrite_existing); },
         {"the photograph DIR/board@2x.jpg cannot be used", "not 2 times the picture's size"}},
        {"a photograph larger than a screen needs", "board.jpg",
         [](const std::string& path) { ClaimSize(path, 3000, 3000); },
         {"the photograph DIR/board.jpg cannot be used", "too large (3000 x 3000 pixels"}},
        {"a rendering larger than twice the photograph", "board@2x.jpg",
         [](const std::string& path) { ClaimSize(path, 8000, 8000); },
         {"the photograph DIR/board@2x.jpg cannot be used", "too large"}},
        {"a photograph that is a FIFO", "board.jpg", MakeFifo,
         {"DIR/board.jpg cannot be read: it is not a regular file"}},
        {"a rendering that is a FIFO", "board@2x.jpg", MakeFifo,
         {"DIR/board@2x.jpg cannot be read: it is not a regular file"}},
    };
    for (const BrokenPhotograph& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on a new copy, so the damage done by one does not reach the next.
        QTemporaryDir temporary;
        const std::string folder = Copied(temporary.path().toStdString() + "/board");
        c.breakIt(folder + "/" + c.file);
        try {
            // Check is called on the files alone, without a window; reaching the next line means
            // that the damage went unnoticed.
            TBoardFiles(folder).Check();
            ADD_FAILURE() << "the folder was accepted";
        } catch (const Exception& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.find('\n'), std::string::npos) << "one line: " << message;
            for (const char* part : c.named) {
                std::string expected = part;
                // One replacement is enough here, as no fragment in this table contains DIR twice.
                if (const std::size_t at = expected.find("DIR"); at != std::string::npos)
                    expected.replace(at, 3, folder);
                EXPECT_NE(message.find(expected), std::string::npos) << message << "\nlacks: " << expected;
            }
        }
    }
}

// The counterpart to the broken cases: a plain copy must pass, which shows that the refusals above
// come from the damage and not from copying the folder.
TEST(BoardFolderPhotographs, AnIntactFolderPassesTheCheckWithItsRendering)
{
    QTemporaryDir temporary;
    const std::string folder = Copied(temporary.path().toStdString() + "/board");
    EXPECT_NO_THROW(TBoardFiles(folder).Check());
}

TEST(BoardFolder, ThatDoesNotExistIsNamed)
{
    try {
        // The constructor itself refuses a missing folder, before Check is called, and the whole
        // message is compared.
        TBoardFiles files("/no/such/board");
        ADD_FAILURE() << "accepted";
    } catch (const Exception& error) {
        EXPECT_EQ(std::string(error.what()), "The board folder /no/such/board does not exist or is not a folder.");
    }
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
