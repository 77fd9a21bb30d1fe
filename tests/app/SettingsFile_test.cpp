#include "app/MainForm.h"
#include "controls/SetupCtrls.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/TestSeam.h"
#include "framework/widgets/CheckBox.h"
#include "framework/kernel/Clipboard.h"
#include "framework/core/Files.h"
#include "framework/kernel/Menus.h"
#include "framework/widgets/RadioGroup.h"
#include "framework/widgets/StatusBar.h"
#include "support/MainFormFixture.h"
#include "support/TestMain.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWidget>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// The real main window and a folder for the files a test writes.
class SettingsFileTest : public MainFormFixture {
protected:
    std::string Path(const std::string& name) const { return (Folder.path() + "/").toStdString() + name; }
    std::string FileWith(const std::string& name, const std::string& text) const
    {
        WriteFileAtomically(Path(name), text);
        return Path(name);
    }
    static void UserSelects(TRadioGroup* group, int index) { TestSeam::RadioButton(group, index)->click(); }
    static void UserToggles(TCheckBox* box) { static_cast<QAbstractButton*>(TestSeam::Widget(box))->click(); }
    std::vector<std::string> Banks() const
    {
        return {Form->USBStackTypeDips->BinaryValueStr(), Form->ModeDips->BinaryValueStr(),
                Form->WirelessDips->BinaryValueStr()};
    }
    // A user's set of choices away from the start: USB #1, Type 2, slot 2 on mSATA, slot 3 unticked.
    void MakeChoices()
    {
        UserSelects(Form->USBRadios, 1);
        UserSelects(Form->StackTypeRadios, 1);
        UserSelects(Form->ModeRadios2, 1);
        UserToggles(Form->WirelessCheck3);
        Application->ProcessMessages();
    }

    QTemporaryDir Folder;
};

TEST_F(SettingsFileTest, SavingThenOpeningGivesTheSameBanksAndOptions)
{
    MakeChoices();
    const std::vector<std::string> banks = Banks();
    EXPECT_EQ(banks, (std::vector<std::string>{"11", "10", "0010"}));
    const TBoardOptions options = Form->Options();
    Form->SaveSettingsFile(Path("saved.ini"));
    delete Form;
    Form = new TMainForm(Application);
    Application->SetMainForm(Form);
    ASSERT_EQ(Banks(), (std::vector<std::string>{"00", "11", "0000"}));
    Form->OpenSettingsFile(Path("saved.ini"));
    EXPECT_EQ(Banks(), banks);
    EXPECT_EQ(Form->Options(), options);
}

TEST_F(SettingsFileTest, ABadFileChangesNoOptionOnAnyBankAndSaysWhereInAMessageBox)
{
    MakeChoices();
    const std::vector<std::string> banks = Banks();
    const TBoardOptions options = Form->Options();
    const struct {
        const char* text;
        const char* names;
    } files[] = {
        // The good keys come first: nothing of them may be applied either.
        {"[options]\nusb-lane=0\nstack-type=1\nslot2=mpcie\nspeed=fast\n", "line 5, key \"speed\""},
        {"[options]\nusb-lane=0\nwireless-slot3=maybe\n", "line 3, key \"wireless-slot3\""},
        {"[options]\nusb-lane=0\nslot1=msata\nstack-type=1\n", "line 4, key \"stack-type\""},
        {"[board]\nmodel=ZT-OTHER\n[options]\nusb-lane=0\n", "line 2, key \"model\""},
        {"this is a letter, not settings\n", "line 1"},
    };
    for (const auto& file : files) {
        const std::string path = FileWith("bad.ini", file.text);
        std::vector<std::string> boxes;
        Application->SetMessageBoxHandler([&boxes](const std::string& text, const std::string&, unsigned) {
            boxes.push_back(text);
            return IDOK;
        });
        EXPECT_FALSE(Form->OpenSettingsFileReporting(path));
        ASSERT_EQ(boxes.size(), 1u) << file.text;
        EXPECT_NE(boxes[0].find(path), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(file.names), std::string::npos) << boxes[0];
        EXPECT_EQ(Banks(), banks) << file.text;
        EXPECT_EQ(Form->Options(), options) << file.text;
    }
}

TEST_F(SettingsFileTest, AnUnreadableFileIsReportedWithItsName)
{
    try {
        Form->OpenSettingsFile(Path("missing.ini"));
        FAIL() << "a missing file was accepted";
    } catch (const ESettingsError& error) {
        EXPECT_NE(std::string(error.what()).find(Path("missing.ini")), std::string::npos) << error.what();
    }
    EXPECT_EQ(Banks(), (std::vector<std::string>{"00", "11", "0000"}));
}

TEST_F(SettingsFileTest, OpeningRunsTheRulesAsClicksDoAndReportsAForcedChange)
{
    UserSelects(Form->ModeRadios1, 1);
    Application->ProcessMessages();
    ASSERT_EQ(Banks(), (std::vector<std::string>{"01", "01", "0000"}));
    // Type 1 from the file returns the slot to mPCIe, as choosing Type 1 in the popup does.
    Form->OpenSettingsFile(FileWith("type1.ini", "[options]\nstack-type=1\n"));
    EXPECT_EQ(Banks(), (std::vector<std::string>{"00", "11", "0000"}));
    ASSERT_NE(Form->ModeHighlight->Popup(), nullptr);
    EXPECT_TRUE(Form->ModeHighlight->Popup()->Showing());
    EXPECT_EQ(Form->ModeHighlight->Popup()->PopupStatus()->AccessibleName(),
              "Slot 1 set to mPCIe: a Type 1 stack has no mSATA slots.");
}

TEST_F(SettingsFileTest, ASentenceGoesWhenTheFileChangesWhatItSays)
{
    UserSelects(Form->ModeRadios1, 1);
    Application->ProcessMessages();
    TStatusBar* status = Form->USBStackTypeHighlight->Popup()->PopupStatus();
    ASSERT_EQ(status->AccessibleName(), "Type 2 stack selected: slot 1 is set to mSATA.");
    // The stack stays Type 2 and slot 1 returns to mPCIe: the sentence is no longer true.
    Form->OpenSettingsFile(FileWith("mpcie.ini", "[options]\nstack-type=2\nslot1=mpcie\n"));
    EXPECT_EQ(status->AccessibleName(), "");
    EXPECT_EQ(Banks(), (std::vector<std::string>{"01", "11", "0000"}));
}

TEST_F(SettingsFileTest, MissingKeysTakeTheStartValue)
{
    MakeChoices();
    Form->OpenSettingsFile(FileWith("lane.ini", "[options]\nusb-lane=1\n"));
    EXPECT_EQ(Banks(), (std::vector<std::string>{"10", "11", "0000"}));
}

TEST_F(SettingsFileTest, AFailedSaveSaysWhyAndLeavesTheOldFile)
{
    const std::string path = FileWith("kept.ini", "[options]\nusb-lane=1\n");
    EXPECT_THROW(Form->SaveSettingsFile(Path("no/such/folder.ini")), Exception);
    EXPECT_THROW(Form->SaveSettingsFile(Folder.path().toStdString()), Exception);
    EXPECT_EQ(ReadFileContent(path), "[options]\nusb-lane=1\n");
}

// The summary's switch words are the banks' own accessible descriptions.
TEST_F(SettingsFileTest, TheSummaryHasOneLinePerBankInMenuOrderInTheBanksWords)
{
    const struct {
        const char* settings;
        std::vector<std::string> lines;
    } cases[] = {
        {"",
         {"USB & CPU Type: switch 1 OFF, switch 2 OFF; USB Lane: USB #0; PCIe/104 Stack: Type 1",
          "mPCIe / mSATA: switch 1 ON, switch 2 ON; Slot #1: mPCIe; Slot #2: mPCIe",
          "Wireless Disable: switch 1 OFF, switch 2 OFF, switch 3 OFF, switch 4 OFF; Wireless Features Available: "
          "Slot 1 on, Slot 2 on, Slot 3 on, Slot 4 on"}},
        {"usb-lane=1\nstack-type=2\nslot1=msata\nslot2=msata\nwireless-slot1=off\nwireless-slot4=off\n",
         {"USB & CPU Type: switch 1 ON, switch 2 ON; USB Lane: USB #1; PCIe/104 Stack: Type 2",
          "mPCIe / mSATA: switch 1 OFF, switch 2 OFF; Slot #1: mSATA; Slot #2: mSATA",
          "Wireless Disable: switch 1 ON, switch 2 OFF, switch 3 OFF, switch 4 ON; Wireless Features Available: "
          "Slot 1 off, Slot 2 on, Slot 3 on, Slot 4 off"}},
        {"stack-type=2\nslot2=msata\nwireless-slot2=off\n",
         {"USB & CPU Type: switch 1 OFF, switch 2 ON; USB Lane: USB #0; PCIe/104 Stack: Type 2",
          "mPCIe / mSATA: switch 1 ON, switch 2 OFF; Slot #1: mPCIe; Slot #2: mSATA",
          "Wireless Disable: switch 1 OFF, switch 2 ON, switch 3 OFF, switch 4 OFF; Wireless Features Available: "
          "Slot 1 on, Slot 2 off, Slot 3 on, Slot 4 on"}},
    };
    for (const auto& c : cases) {
        Form->OpenSettingsFile(FileWith("s.ini", std::string("[options]\n") + c.settings));
        std::string expected;
        for (const std::string& line : c.lines)
            expected += line + "\n";
        EXPECT_EQ(Form->SummaryText(), expected);
        const TDipSwitch* banks[] = {Form->USBStackTypeDips, Form->ModeDips, Form->WirelessDips};
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(c.lines[i].find(": " + banks[i]->AccessibleDescription() + ";"), std::string::npos) << c.lines[i];
    }
}

TEST_F(SettingsFileTest, CopySummaryPutsTheSummaryOnTheClipboard)
{
    MakeChoices();
    Form->CopySummary1->Click();
    EXPECT_EQ(ClipboardText(), Form->SummaryText());
}

// Where the picture holds the part exactly, pixel for pixel; nullopt when nowhere.
std::optional<QPoint> Find(const QImage& picture, const QImage& part)
{
    const QImage whole = picture.convertToFormat(QImage::Format_RGB32);
    const QImage wanted = part.convertToFormat(QImage::Format_RGB32);
    const qsizetype rowBytes = wanted.width() * 4;
    for (int y = 0; y + wanted.height() <= whole.height(); ++y)
        for (int x = 0; x + wanted.width() <= whole.width(); ++x) {
            bool same = true;
            for (int row = 0; same && row < wanted.height(); ++row)
                same = std::memcmp(whole.constScanLine(y + row) + x * 4, wanted.constScanLine(row), rowBytes) == 0;
            if (same)
                return QPoint(x, y);
        }
    return std::nullopt;
}

class SummaryExport : public SettingsFileTest {
protected:
    // Each bank as its open popup shows it on screen, enlarged three times by repeating pixels.
    std::vector<QImage> PopupBanksAtPrintSize()
    {
        std::vector<QImage> banks;
        for (TBoardHighlight* highlight : {Form->USBStackTypeHighlight, Form->ModeHighlight, Form->WirelessHighlight}) {
            highlight->Click();
            Application->ProcessMessages();
            TDipSwitch* bank = nullptr;
            TRadioPanel* panel = highlight->RadioPanel();
            for (int i = 0; i < panel->ControlCount(); ++i)
                if (panel->Controls(i)->InheritsFrom("TDipSwitch"))
                    bank = static_cast<TDipSwitch*>(panel->Controls(i));
            const QImage shown = TestSeam::Widget(panel)->grab().toImage();
            const TRect at = bank->BoundsRect();
            banks.push_back(shown.copy(at.Left, at.Top, at.Width(), at.Height())
                                .scaled(at.Width() * 3, at.Height() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        }
        return banks;
    }
};

TEST_F(SummaryExport, APngHoldsTheBanksExactlyAsThePopupsDrawThem)
{
    MakeChoices();
    Form->ExportSummary(Path("summary.png"));
    QImage page(QString::fromStdString(Path("summary.png")));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(794 * 3, 1123 * 3));
    for (const QImage& bank : PopupBanksAtPrintSize())
        EXPECT_TRUE(Find(page, bank).has_value()) << "a bank is missing from the page or drawn differently";
}

TEST_F(SummaryExport, APdfHoldsTheBanksExactlyAsThePopupsDrawThemAtPrintResolution)
{
    MakeChoices();
    Form->ExportSummary(Path("summary.pdf"));
    const std::string pdf = ReadFileContent(Path("summary.pdf"), 64 << 20);
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // The pictures the page carries, taken out losslessly; a viewer shows them 1:1 at 288 dpi.
    QProcess extract;
    extract.start("pdfimages", {"-png", QString::fromStdString(Path("summary.pdf")), QString::fromStdString(Path("part"))});
    ASSERT_TRUE(extract.waitForFinished(60000)) << "pdfimages (poppler-utils) is needed for this test";
    ASSERT_EQ(extract.exitCode(), 0);
    std::vector<QImage> parts;
    for (const QString& name : QDir(Folder.path()).entryList({"part-*.png"}))
        parts.emplace_back(Folder.path() + "/" + name);
    ASSERT_FALSE(parts.empty());
    for (const QImage& bank : PopupBanksAtPrintSize()) {
        bool found = false;
        for (const QImage& part : parts)
            found = found || Find(part, bank).has_value();
        EXPECT_TRUE(found) << "a bank is missing from the PDF or drawn differently";
    }
}

TEST_F(SummaryExport, AnExportThatCannotBeWrittenSaysWhy)
{
    try {
        Form->ExportSummary(Path("no/folder/summary.pdf"));
        FAIL() << "the export was reported as done";
    } catch (const Exception& error) {
        EXPECT_NE(std::string(error.what()).find("no/folder/summary.pdf"), std::string::npos) << error.what();
    }
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
