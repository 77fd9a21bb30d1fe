/*
 * Drives the real main window through its settings files and its summary: saving, opening,
 * refusing a bad file, copying to the clipboard and exporting to PNG and PDF. Tests set options by
 * clicks or by a file and read them back as the switch strings of three banks. The fixtures build
 * on each other, from files and choices to pictures of the banks to the order in which popups are
 * opened. Exported pages are checked by finding those pictures pixel for pixel and by reading
 * words with their boxes from the PDF, which needs pdftotext and pdfimages from poppler-utils.
 */
#include "app/MainForm.h"
#include "controls/SetupCtrls.h"
#include "framework/core/LayerCast.h"
#include "framework/kernel/Application.h"
#include "support/TestSeam.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/CheckBox.h"
#include "framework/kernel/Clipboard.h"
#include "framework/core/Files.h"
#include "framework/kernel/Menus.h"
#include "framework/kernel/Notice.h"
#include "framework/widgets/RadioGroup.h"
#include "framework/widgets/StatusBar.h"
#include "support/MainFormFixture.h"
#include "support/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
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
    // Returns the full path so that a call can stand directly as the argument of an open. Writing
    // the same name again replaces the earlier text, which the loops over cases rely on.
    std::string FileWith(const std::string& name, const std::string& text) const
    {
        WriteFileAtomically(Path(name), text);
        return Path(name);
    }
    // Clicks the Qt button itself instead of setting the index, so the change arrives the way a
    // user's does and the rules between options run.
    static void UserSelects(TRadioGroup* group, int index) { TestSeam::RadioButton(group, index)->click(); }
    static void UserToggles(TCheckBox* box) { static_cast<QAbstractButton*>(TestSeam::Widget(box))->click(); }
    // One character per switch, 1 for ON. In the mode bank 1 means mPCIe and in the wireless bank
    // 1 means the slot is off, so the start is "00", "11", "0000".
    std::vector<std::string> Banks() const
    {
        return {Form->USBStackTypeDips->BinaryValueStr(), Form->ModeDips->BinaryValueStr(),
                Form->WirelessDips->BinaryValueStr()};
    }
    // A user's set of choices away from the start: USB #1, Type 2, slot 2 on mSATA, slot 3 unticked.
    void MakeChoices()
    {
        // Type 2 is chosen before the mSATA slot because a Type 1 stack has none; in this order no
        // rule has to force another option.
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
    // USB #1 and Type 2 set both switches of the first bank, mSATA clears the second switch of the
    // mode bank, and the unticked slot 3 sets the third wireless switch.
    EXPECT_EQ(banks, (std::vector<std::string>{"11", "10", "0010"}));
    const TBoardOptions options = Form->Options();
    Form->SaveSettingsFile(Path("saved.ini"));
    // A window built anew shares no state with the old one, so only the file can bring the choices
    // back. Both Form and the seam get the new pointer in place of the deleted one.
    delete Form;
    Form = new TMainForm(Application);
    TestSeam::SetMainForm(Form);
    // The new window must stand at the start values, or the match after opening would prove
    // nothing.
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
    // The cases that set usb-lane=0 contradict the chosen USB #1, so a file applied in part would
    // show in the first bank. In the third, mSATA and Type 1 are each valid but exclude each
    // other, and the error names the later of the two keys. Line numbers count from 1 and include
    // the section headers.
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
        // The list is new for each file, so the count of one below means one box per refused file.
        TestSeam::AnswerMessageBoxes([&boxes](const std::string& text, const std::string&, unsigned) {
            boxes.push_back(text);
            return IDOK;
        });
        // This form of opening turns the error into a message box and returns false, where
        // OpenSettingsFile lets the exception through.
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
        // FAIL returns from the test, so the check after the catch is reached only when the error
        // was thrown.
        FAIL() << "a missing file was accepted";
    } catch (const ESettingsError& error) {
        EXPECT_NE(std::string(error.what()).find(Path("missing.ini")), std::string::npos) << error.what();
    }
    EXPECT_EQ(Banks(), (std::vector<std::string>{"00", "11", "0000"}));
}

TEST_F(SettingsFileTest, OpeningRunsTheRulesAsClicksDoAndReportsAForcedChange)
{
    // mSATA on a Type 1 stack forces Type 2, which is why the first bank reads "01" although only
    // slot 1 was clicked.
    UserSelects(Form->ModeRadios1, 1);
    Application->ProcessMessages();
    ASSERT_EQ(Banks(), (std::vector<std::string>{"01", "01", "0000"}));
    // Type 1 from the file returns the slot to mPCIe, as choosing Type 1 in the popup does.
    Form->OpenSettingsFile(FileWith("type1.ini", "[options]\nstack-type=1\n"));
    // Type 1 clears the second switch of the first bank, and slot 1 back on mPCIe sets the first
    // switch of the mode bank again.
    EXPECT_EQ(Banks(), (std::vector<std::string>{"00", "11", "0000"}));
    ASSERT_NE(Form->ModeHighlight->Popup(), nullptr);
    // The change the user did not ask for is explained in the popup of the bank it happened in, so
    // that popup has to be showing.
    EXPECT_TRUE(Form->ModeHighlight->Popup()->Showing());
    EXPECT_EQ(Form->ModeHighlight->Popup()->PopupStatus()->AccessibleName(),
              "Slot 1 set to mPCIe: a Type 1 stack has no mSATA slots.");
}

TEST_F(SettingsFileTest, ASentenceGoesWhenTheFileChangesWhatItSays)
{
    UserSelects(Form->ModeRadios1, 1);
    Application->ProcessMessages();
    // The sentence stands in the stack type's popup because that is the option the click on slot 1
    // forced.
    TStatusBar* status = Form->USBStackTypeHighlight->Popup()->PopupStatus();
    ASSERT_EQ(status->AccessibleName(), "Type 2 stack selected: slot 1 is set to mSATA.");
    // The stack stays Type 2 and slot 1 returns to mPCIe: the sentence is no longer true.
    Form->OpenSettingsFile(FileWith("mpcie.ini", "[options]\nstack-type=2\nslot1=mpcie\n"));
    EXPECT_EQ(status->AccessibleName(), "");
    // Only the mode bank has moved, from "01" back to "11"; the first bank still says Type 2.
    EXPECT_EQ(Banks(), (std::vector<std::string>{"01", "11", "0000"}));
}

TEST_F(SettingsFileTest, MissingKeysTakeTheStartValue)
{
    MakeChoices();
    Form->OpenSettingsFile(FileWith("lane.ini", "[options]\nusb-lane=1\n"));
    // A key that is not in the file does not keep the window's present value. The stack goes from
    // Type 2 to Type 1, slot 2 back to mPCIe and slot 3 back on, and only the lane comes from the
    // file.
    EXPECT_EQ(Banks(), (std::vector<std::string>{"10", "11", "0000"}));
}

TEST_F(SettingsFileTest, AFailedSaveSaysWhyAndLeavesTheOldFile)
{
    const std::string path = FileWith("kept.ini", "[options]\nusb-lane=1\n");
    // Two ways to fail: the first path lies in a folder that does not exist, the second is itself
    // a folder and cannot become a file.
    EXPECT_THROW(Form->SaveSettingsFile(Path("no/such/folder.ini")), Exception);
    EXPECT_THROW(Form->SaveSettingsFile(Folder.path().toStdString()), Exception);
    EXPECT_EQ(ReadFileContent(path), "[options]\nusb-lane=1\n");
}

// The summary's switch words are the banks' own accessible descriptions.
TEST_F(SettingsFileTest, TheSummaryHasOneLinePerBankInMenuOrderInTheBanksWords)
{
    // ON does not mean that a feature is on: a wireless switch is ON when its slot is off, and a
    // mode switch is ON for mPCIe. The cases go from the start values through a file with many
    // changes to a mixed one.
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
        // Keys missing from a case return to their start values, so a case inherits nothing from
        // the one before it.
        Form->OpenSettingsFile(FileWith("s.ini", std::string("[options]\n") + c.settings));
        std::string expected;
        for (const std::string& line : c.lines)
            expected += line + "\n";
        EXPECT_EQ(Form->SummaryText(), expected);
        // Listed in the order of the expected lines, so one index serves both. The description
        // must fill the space between the first colon and the semicolon after it.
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

// Copy from a pinned popup: the note shows whole in that popup, above the main window it would
// lie under, and is heard.
TEST_F(SettingsFileTest, TheNoteShowsWholeInThePopupTheUserIsIn)
{
    std::vector<std::string> heard;
    // Keeps the text of each announcement, whichever control it came from.
    TestSeam::HearAnnouncements([&heard](const TControl*, const std::string& text) { heard.push_back(text); });
    TMenuItem* root = Form->MainMenu->Items();
    // Finds the menu by its caption; its third entry opens the wireless popup.
    for (int i = 0; i < root->Count(); ++i)
        if (root->Items(i)->Caption() == "&Settings")
            root->Items(i)->Items(2)->Click();
    ASSERT_TRUE(Form->WirelessHighlight->Popup() && Form->WirelessHighlight->Popup()->Showing());
    QWidget* popup = TestSeam::Widget(Form->WirelessHighlight->Popup())->window();
    // The note goes to the window the user is in, so the popup has to be the active window before
    // the copy.
    QApplication::setActiveWindow(popup);
    Application->ProcessMessages();
    Form->CopySummary1->Click();
    Application->ProcessMessages();
    EXPECT_EQ(ShownNotice(), "Summary copied to the clipboard.");
    // The search starts at the popup, so a note placed on the main window would not be found.
    const auto* label = popup->findChild<QWidget*>("notice");
    ASSERT_NE(label, nullptr) << "the note is in the popup";
    EXPECT_TRUE(label->isVisible());
    // A widget's geometry is given in its parent's coordinates, so it is compared with the
    // parent's own rectangle, which starts at (0, 0).
    const QRect inside = label->parentWidget()->rect();
    EXPECT_TRUE(inside.contains(label->geometry())) << "whole, not cut by the popup's edges";
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "Summary copied to the clipboard.");
    // The listener refers to the local list, so it is removed before the test ends.
    TestSeam::HearAnnouncements(nullptr);
}

TEST_F(SettingsFileTest, CopySaysBrieflyThatItIsDoneAndAFailureTakesTheNoteAway)
{
    std::vector<std::string> boxes;
    // One recorder serves both halves: the copy must raise no box, and the failed open exactly
    // one.
    TestSeam::AnswerMessageBoxes([&boxes](const std::string& text, const std::string&, unsigned) {
        boxes.push_back(text);
        return IDOK;
    });
    Form->CopySummary1->Click();
    Application->ProcessMessages();
    EXPECT_EQ(ShownNotice(), "Summary copied to the clipboard.");
    EXPECT_TRUE(boxes.empty());
    // A notice never takes the keyboard from the window.
    EXPECT_FALSE(QApplication::focusWidget() && QApplication::focusWidget()->inherits("QLabel"));
    // The note from the copy is still up at this point, so the failure has to take it away.
    EXPECT_FALSE(Form->OpenSettingsFileReporting(Path("missing.ini")));
    EXPECT_EQ(ShownNotice(), "") << "no earlier success stands beside a failure";
    EXPECT_EQ(boxes.size(), 1u);
}

// Where the picture holds the part exactly, pixel for pixel; nullopt when nowhere.
std::optional<QPoint> Find(const QImage& picture, const QImage& part)
{
    // Both pictures are brought to the same four bytes per pixel, so a difference in storage
    // format cannot hide a match and rows can be compared as bytes.
    const QImage whole = picture.convertToFormat(QImage::Format_RGB32);
    const QImage wanted = part.convertToFormat(QImage::Format_RGB32);
    const qsizetype rowBytes = wanted.width() * 4;
    // Tries each place where the part fits, row by row from the top, so the first hit is the
    // topmost one. A picture 10 high and a part 4 high give y from 0 to 6; a part larger than the
    // picture gives no turn at all.
    for (int y = 0; y + wanted.height() <= whole.height(); ++y)
        for (int x = 0; x + wanted.width() <= whole.width(); ++x) {
            bool same = true;
            // Stops at the first row that differs, which keeps the search over a large page
            // affordable.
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
            // The popup must be open, since the picture is to be what the user sees on screen.
            highlight->Click();
            Application->ProcessMessages();
            // The panel holds labels and buttons as well, so the bank is picked out by its type.
            // Each panel must hold one, because its bounds are used right below.
            TDipSwitch* bank = nullptr;
            TRadioPanel* panel = highlight->RadioPanel();
            for (int i = 0; i < panel->ControlCount(); ++i)
                if (auto* found = LayerCast<TDipSwitch>(panel->Controls(i)))
                    bank = found;
            // The whole panel is grabbed and the bank cut out by its bounds within the panel. This
            // counts on one picture pixel per layout pixel.
            const QImage shown = TestSeam::Widget(panel)->grab().toImage();
            const TRect at = bank->BoundsRect();
            // Three times matches the page, which has 3 device pixels per layout pixel. The fast
            // transformation repeats pixels; a smooth one would blend them, and the exact search
            // in Find would fail.
            banks.push_back(shown.copy(at.Left, at.Top, at.Width(), at.Height())
                                .scaled(at.Width() * 3, at.Height() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        }
        return banks;
    }
};

// A word of a PDF page with its box, in points from the page's top-left corner.
struct TPdfWord {
    QString Text;
    QRectF Box;
};

// Runs pdftotext, which with -bbox writes each word with its box and with "-" writes to standard
// output. A program that is absent, too slow or unsuccessful gives an empty list, so callers must
// check for that first.
std::vector<TPdfWord> PdfWords(const std::string& path)
{
    QProcess extract;
    extract.start("pdftotext", {"-bbox", QString::fromStdString(path), "-"});
    if (!extract.waitForFinished(60000) || extract.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(extract.readAllStandardOutput());
    // Captures the left, top, right and bottom edges and then the text of one word element.
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<TPdfWord> words;
    for (auto match = word.globalMatch(html); match.hasNext();) {
        const auto m = match.next();
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
        QString text = m.captured(5);
        // The output is markup, so the ampersand in "USB & CPU Type" arrives as an entity. Left
        // that way, the phrase would never match.
        text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">");
        words.push_back({text, QRectF(from, to)});
    }
    return words;
}

// The boxes of every run of consecutive words that spells the phrase (words split at blanks).
std::vector<QRectF> Phrases(const std::vector<TPdfWord>& words, const QString& phrase)
{
    // The phrase is cut the way the page's words are: "mPCIe / mSATA" becomes three words, the
    // slash being one of them.
    const QStringList wanted = phrase.split(' ', Qt::SkipEmptyParts);
    std::vector<QRectF> found;
    // Stops where too few words remain for the phrase; a list shorter than the phrase gives no
    // result.
    for (std::size_t i = 0; i + wanted.size() <= words.size(); ++i) {
        bool same = true;
        QRectF box = words[i].Box;
        for (qsizetype j = 0; same && j < wanted.size(); ++j) {
            // Whole words must be equal, so "Disable" does not match "Disable:". That is how a
            // bank's heading is told from its line in the summary text.
            same = words[i + j].Text == wanted[j];
            // The box grows with each word and is kept only when the whole run matched.
            box |= words[i + j].Box;
        }
        if (same)
            found.push_back(box);
    }
    return found;
}

// A point is 1/72 inch and a layout pixel 1/96 inch, and 72 / 96 = 0.75. The page's width of 794
// pixels is thus 595.5 points.
constexpr double PointsPerPixel = 0.75;
// Where the page puts the photograph, in layout pixels: centred, below the heading.
const QPoint PhotoOnPage((794 - 600) / 2, 68);

class SummaryOrder : public SummaryExport {
protected:
    // The same order as MenuOrder and as the pictures of PopupBanksAtPrintSize, so one index means
    // the same bank in all three.
    std::vector<TBoardHighlight*> Highlights() const
    {
        return {Form->USBStackTypeHighlight, Form->ModeHighlight, Form->WirelessHighlight};
    }
    // Opens, pins and raises each popup in turn, as a user moving from one to the next does.
    void OpenPopupsInOrder(const std::vector<int>& order)
    {
        for (int index : order) {
            TBoardHighlight* highlight = Highlights()[index];
            highlight->AccessiblePress();
            // Sends the popup the activation message directly, as if the user had brought it to
            // the front, so an order taken from activation would be upset here.
            highlight->Popup()->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
            Application->ProcessMessages();
        }
    }
    // The numbers are positions in Highlights. One window goes through all of these orders, and
    // the menu's own order comes last, after the ones that differ from it.
    const std::vector<std::vector<int>> OpeningOrders{{1, 2, 0}, {2, 1, 0}, {1, 0, 2}, {2, 0, 1}, {0, 1, 2}};
    const std::vector<QString> MenuOrder{"USB & CPU Type", "mPCIe / mSATA", "Wireless Disable"};
};

TEST_F(SummaryOrder, EveryFormOfTheSummaryListsTheBanksInTheMenusOrderWhateverWasOpenedBefore)
{
    MakeChoices();
    // Taken once before the loop; opening popups changes no option, so the same pictures serve for
    // each order.
    const std::vector<QImage> banks = PopupBanksAtPrintSize();
    // (68 + 300) * 0.75 = 276 points: the lower edge of the photograph on the page.
    const QString photoBottom = QString::number((PhotoOnPage.y() + 300) * PointsPerPixel);
    for (const std::vector<int>& order : OpeningOrders) {
        const std::string opened = std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]);
        OpenPopupsInOrder(order);
        Form->CopySummary1->Click();
        const QStringList lines = QString::fromStdString(ClipboardText()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3) << opened;
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(lines[i].startsWith(MenuOrder[i] + ":")) << "opened " << opened << ": " << lines[i].toStdString();

        Form->ExportSummary(Path("order.pdf"));
        const std::vector<TPdfWord> words = PdfWords(Path("order.pdf"));
        ASSERT_FALSE(words.empty()) << "pdftotext (poppler-utils) is needed for this test";
        // Each title must lie strictly below the one before it; these hold the last positions
        // seen, one for the headings and one for the summary text.
        double sectionTop = 0, summaryTop = 0;
        for (const QString& title : MenuOrder) {
            // The bank's heading below the photograph, then its line in the summary text.
            std::vector<double> headings, summaryLines;
            // The titles also stand beside the rings on the photograph, so matches above its lower
            // edge are not headings.
            for (const QRectF& box : Phrases(words, title))
                if (box.top() > photoBottom.toDouble())
                    headings.push_back(box.top());
            // With the colon the phrase matches only the line in the summary text, and there must
            // be exactly one per bank.
            for (const QRectF& box : Phrases(words, title + ":"))
                summaryLines.push_back(box.top());
            ASSERT_FALSE(headings.empty()) << title.toStdString();
            ASSERT_EQ(summaryLines.size(), 1u) << title.toStdString();
            EXPECT_GT(headings.front(), sectionTop) << "opened " << opened << ": " << title.toStdString() << " out of order";
            EXPECT_GT(summaryLines.front(), summaryTop) << "opened " << opened << ": " << title.toStdString();
            sectionTop = headings.front();
            summaryTop = summaryLines.front();
        }

        Form->ExportSummary(Path("order.png"));
        const QImage page(QString::fromStdString(Path("order.png")));
        // Starts above the page, so a first bank at row 0 would still count as below it.
        int bankTop = -1;
        for (std::size_t i = 0; i < banks.size(); ++i) {
            // An exact match tells which bank stands where, which works because the choices made
            // at the start give the banks different switches.
            const std::optional<QPoint> at = Find(page, banks[i]);
            ASSERT_TRUE(at.has_value()) << "opened " << opened << ": bank " << i;
            EXPECT_GT(at->y(), bankTop) << "opened " << opened << ": bank " << i << " out of order";
            bankTop = at->y();
        }
    }
}

TEST_F(SummaryOrder, ThePagesPhotographShowsEachBanksRingWithItsTitleBesideItAndLabelsAreText)
{
    // The PDF supplies the words and the PNG the pixels. Both are measured from the same layout,
    // times 0.75 for points and times 3 for device pixels.
    Form->ExportSummary(Path("page.pdf"));
    Form->ExportSummary(Path("page.png"));
    const std::vector<TPdfWord> words = PdfWords(Path("page.pdf"));
    ASSERT_FALSE(words.empty()) << "pdftotext (poppler-utils) is needed for this test";
    const QImage page = QImage(QString::fromStdString(Path("page.png"))).convertToFormat(QImage::Format_RGB32);
    for (std::size_t i = 0; i < Highlights().size(); ++i) {
        const TBoardHighlight* highlight = Highlights()[i];
        const TRect ring = highlight->BoundsRect();
        // Moves the ring from the photograph to the page and into points. A ring starting at 100
        // lies at 97 + 100 = 197 layout pixels, which is 147.75 points.
        const QRectF ringOnPage(QPointF(PhotoOnPage.x() + ring.Left, PhotoOnPage.y() + ring.Top) * PointsPerPixel,
                                QSizeF(ring.Width(), ring.Height()) * PointsPerPixel);
        // The ring: its top and bottom in the kind's colour (3 device pixels per layout pixel).
        for (int y : {ring.Top + 1, ring.Bottom - 2}) {
            // Looks at the middle of the ring's width. Three times a layout pixel is its first
            // device pixel and one more is its centre: pixel 197 covers 591 to 593, and 592 is
            // read.
            const QColor pixel = page.pixelColor((PhotoOnPage.x() + ring.Left + ring.Width() / 2) * 3 + 1,
                                                 (PhotoOnPage.y() + y) * 3 + 1);
            // Accepts a range of yellows, with strong red and green and little blue, and not one
            // exact colour.
            EXPECT_TRUE(pixel.red() > 200 && pixel.green() > 200 && pixel.blue() < 100)
                << MenuOrder[i].toStdString() << " ring at row " << y << ": " << pixel.name().toStdString();
        }
        // The title: text just right of the ring, level with it.
        bool beside = false;
        // The same title also occurs as a heading further down, so one match in the right place is
        // enough: less than 10 points to the right of the ring, with its middle between the ring's
        // top and bottom.
        for (const QRectF& box : Phrases(words, MenuOrder[i]))
            beside = beside || (box.left() > ringOnPage.right() && box.left() < ringOnPage.right() + 10
                                && box.center().y() > ringOnPage.top() && box.center().y() < ringOnPage.bottom());
        EXPECT_TRUE(beside) << MenuOrder[i].toStdString() << " has no title beside its ring";
    }
    // Every label of every bank is text on the page.
    for (const TBoardHighlight* highlight : Highlights()) {
        const TRadioPanel* panel = highlight->RadioPanel();
        for (int i = 0; i < panel->ControlCount(); ++i) {
            if (!LayerCast<TLabel>(panel->Controls(i)))
                continue;
            // The caption is brought to the form in which the page shows it: a doubled ampersand
            // is drawn as one, and line breaks become single blanks because Phrases compares word
            // by word.
            QString caption = QString::fromStdString(panel->Controls(i)->Caption());
            caption.replace("&&", "&").replace('\r', ' ').replace('\n', ' ');
            // A label drawn as part of a picture would not be among the words pdftotext returns.
            EXPECT_FALSE(Phrases(words, caption.simplified()).empty()) << caption.toStdString() << " is not text";
        }
    }
}

TEST_F(SummaryOrder, EachBanksPartEndsWithItsLowestLabelOrBank)
{
    Form->ExportSummary(Path("page.pdf"));
    const std::vector<TPdfWord> words = PdfWords(Path("page.pdf"));
    ASSERT_FALSE(words.empty()) << "pdftotext (poppler-utils) is needed for this test";
    // The same limit of 276 points, which keeps the titles on the photograph out of the headings.
    const double photoBottom = (PhotoOnPage.y() + 300) * PointsPerPixel;
    std::vector<double> headings;
    for (const QString& title : MenuOrder)
        for (const QRectF& box : Phrases(words, title))
            if (box.top() > photoBottom) {
                // Only the first match below the photograph counts. One entry per title keeps
                // headings[i] in step with MenuOrder[i], which the checks below depend on.
                headings.push_back(box.top());
                break;
            }
    ASSERT_EQ(headings.size(), 3u);
    // The USB & CPU Type bank's lowest labels ("TYPE1", "TYPE2") lie level with the bank's lowest
    // row; the next heading follows after no more than a small gap.
    const std::vector<QRectF> lowest = Phrases(words, "TYPE1");
    ASSERT_FALSE(lowest.empty());
    // The limit of 24 layout pixels is 18 points, measured from the bottom of the label to the top
    // of the next heading.
    EXPECT_LT(headings[1] - lowest.front().bottom(), 24 * PointsPerPixel)
        << "space below the first bank: " << (headings[1] - lowest.front().bottom()) / PointsPerPixel << " pixels";
    // The word occurs in many places, among them the title and the summary text. Only one that
    // lies below the second heading and ends less than 18 points above the third shows that the
    // gap is small.
    const std::vector<QRectF> modeLowest = Phrases(words, "mSATA");
    bool near = false;
    for (const QRectF& box : modeLowest)
        near = near || (box.top() > headings[1] && headings[2] - box.bottom() < 24 * PointsPerPixel && headings[2] > box.bottom());
    EXPECT_TRUE(near) << "space below the second bank";
}

TEST_F(SummaryExport, APngHoldsTheBanksExactlyAsThePopupsDrawThem)
{
    MakeChoices();
    Form->ExportSummary(Path("summary.png"));
    QImage page(QString::fromStdString(Path("summary.png")));
    ASSERT_FALSE(page.isNull());
    // Three device pixels per layout pixel give a page of 2382 by 3369.
    EXPECT_EQ(page.size(), QSize(794 * 3, 1123 * 3));
    // The pictures are taken after the export with no option changed in between, so page and
    // popups show the same choices.
    for (const QImage& bank : PopupBanksAtPrintSize())
        EXPECT_TRUE(Find(page, bank).has_value()) << "a bank is missing from the page or drawn differently";
}

TEST_F(SummaryExport, APdfHoldsTheBanksExactlyAsThePopupsDrawThemAtPrintResolution)
{
    MakeChoices();
    Form->ExportSummary(Path("summary.pdf"));
    const std::string pdf = ReadFileContent(Path("summary.pdf"), 64 << 20);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the file begins with the PDF mark.
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // The pictures the page carries, taken out losslessly; a viewer shows them 1:1 at 288 dpi.
    QProcess extract;
    // Writes each picture of the document as a PNG whose name starts with "part", which the
    // listing below collects. Compression with loss would change pixels, and the exact search
    // would then find no bank.
    extract.start("pdfimages", {"-png", QString::fromStdString(Path("summary.pdf")), QString::fromStdString(Path("part"))});
    ASSERT_TRUE(extract.waitForFinished(60000)) << "pdfimages (poppler-utils) is needed for this test";
    ASSERT_EQ(extract.exitCode(), 0);
    std::vector<QImage> parts;
    for (const QString& name : QDir(Folder.path()).entryList({"part-*.png"}))
        parts.emplace_back(Folder.path() + "/" + name);
    ASSERT_FALSE(parts.empty());
    for (const QImage& bank : PopupBanksAtPrintSize()) {
        // Which picture carries which bank is left open, so each bank is looked for in every
        // extracted part and one hit is enough.
        bool found = false;
        for (const QImage& part : parts)
            found = found || Find(part, bank).has_value();
        EXPECT_TRUE(found) << "a bank is missing from the PDF or drawn differently";
    }
}

TEST_F(SummaryExport, AnExportThatCannotBeWrittenSaysWhy)
{
    try {
        // Neither folder in the path exists, so the export has to throw, and the message must name
        // the path so that the user knows which file failed.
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
