/*
 * Exercises the highlight rings on a board picture: how they are blended and cached, how pointer,
 * menu, keyboard and screen reader open and close their popups, and what survives when a part is
 * destroyed. The plain tests use a highlight or bitmap alone, while the fixtures build a
 * THighlightBoard, add panels and highlights, and paint once before acting. The popup tests place
 * the pointer, send a message or event, let the queue run and then compare flags. Lit, active,
 * pinned and close-on-leave are read through ControlsTestSeam. Order matters, since a popup exists
 * only after an enter, click or menu entry has built it.
 */
#include "controls/BoardHighlight.h"

#include "controls/BoardImage.h"
#include "support/ControlsTestSeam.h"
#include "controls/PopupForm.h"
#include "controls/RadioPanel.h"
#include "framework/core/LayerCast.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/core/Exceptions.h"
#include "framework/forms/ClassBuilder.h"
#include "framework/widgets/FrameworkClasses.h"
#include "framework/kernel/Form.h"
#include "framework/forms/FormReader.h"
#include "framework/widgets/Memo.h"
#include "framework/kernel/Menus.h"
#include "support/TestSeam.h"
#include "support/HighlightBoard.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWindow>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Clicks one of the popup's buttons, as the user does.
void Press(TPopupForm* popup, const std::string& button)
{
    // The cast result is used unchecked, so the name must belong to a button of this popup.
    LayerCast<TButton>(popup->FindComponent(button))->Click();
}

// Opaque black doubles as the mark of an untouched pixel: a blended one differs in its colour or
// in its fourth byte.
constexpr std::uint32_t Black = 0xFF000000u;

// Drops the fourth byte, because the glow look leaves it at 0 while untouched pixels keep 0xFF;
// comparisons of colour alone go through here.
std::uint32_t Rgb(const TBitmap& bitmap, int x, int y)
{
    return bitmap.ScanLine(y)[x] & 0x00FFFFFFu;
}

// Goes row by row through ScanLine; the count given to fill_n is in pixels, not bytes.
void Fill(TBitmap& bitmap, std::uint32_t pixel)
{
    for (int y = 0; y < bitmap.Height(); ++y)
        std::fill_n(bitmap.ScanLine(y), bitmap.Width(), pixel);
}

// ---- Kinds, titles and looks -------------------------------------------------------------

TEST(BoardHighlightDefaults, NewHighlightIsAYellowSettingsRingThatOpensAPopup)
{
    TBoardHighlight highlight(nullptr);
    EXPECT_EQ(highlight.Width(), 65);
    EXPECT_EQ(highlight.Height(), 65);
    EXPECT_EQ(highlight.HighlightType(), htSettings);
    EXPECT_EQ(highlight.KindColor(), clYellow);
    EXPECT_FLOAT_EQ(ControlsTestSeam::Kind(highlight).Resting, 0.5f);
    EXPECT_FLOAT_EQ(ControlsTestSeam::Kind(highlight).Glow, 1.0f);
    EXPECT_FLOAT_EQ(ControlsTestSeam::Kind(highlight).Lit, 0.75f);
    EXPECT_TRUE(highlight.CreatePopup());
    EXPECT_FALSE(ControlsTestSeam::Lit(highlight));
    EXPECT_FALSE(ControlsTestSeam::Active(highlight));
    EXPECT_FALSE(ControlsTestSeam::Pinned(highlight));
    EXPECT_EQ(highlight.Popup(), nullptr);
    EXPECT_EQ(highlight.Menu(), nullptr);
    EXPECT_EQ(highlight.RadioPanel(), nullptr);
    EXPECT_TRUE(highlight.Title().empty());
    // With neither flag set the highlight rests, which ties the two flags checked above to the
    // look that gets painted.
    EXPECT_EQ(LookFor(ControlsTestSeam::Lit(highlight), ControlsTestSeam::Active(highlight)), hlResting);
}

// One opacity for each of the three looks, next to the ring colour that belongs to the kind.
struct KindCase {
    THighlightType kind;
    TColor color;
    float resting, glow, lit;
};

TEST(BoardHighlightKinds, WritingTheKindSetsColourAndOpacities)
{
    const KindCase cases[] = {
        {htOptions, clBlue, 0.25f, 1.0f, 0.5f},
        {htCalibration, clRed, 0.5f, 1.0f, 0.75f},
        {htSettings, clYellow, 0.5f, 1.0f, 0.75f},
    };
    TBoardHighlight highlight(nullptr);
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        highlight.SetHighlightType(c.kind);
        EXPECT_EQ(highlight.HighlightType(), c.kind);
        EXPECT_EQ(highlight.KindColor(), c.color);
        EXPECT_FLOAT_EQ(ControlsTestSeam::Kind(highlight).Resting, c.resting);
        EXPECT_FLOAT_EQ(ControlsTestSeam::Kind(highlight).Glow, c.glow);
        EXPECT_FLOAT_EQ(ControlsTestSeam::Kind(highlight).Lit, c.lit);
    }
}

TEST(BoardHighlightKinds, AnUnknownKindIsRefused)
{
    TBoardHighlight highlight(nullptr);
    // The value 3 is none of the kinds, and the cast is needed to get it past the type check.
    EXPECT_THROW(highlight.SetHighlightType(static_cast<THighlightType>(3)), Exception);
    // The refused write leaves the earlier kind in place, here the default.
    EXPECT_EQ(highlight.HighlightType(), htSettings);
}

// The three texts derived from one title. The display form drops every ampersand. The stem keeps
// letters, digits and underscores but no leading digits, so it can begin a component name: "12
// Volt-Rail" gives VoltRail and "123 / 45" gives nothing. The spoken form turns a double ampersand
// into one and drops a single one: "_x&&y2" is spoken "_x&y2".
struct TitleCase {
    std::string title, display, stem, spoken;
};

TEST(BoardHighlightTitle, DisplayTitleAndNameStemFollowTheTitle)
{
    const TitleCase cases[] = {
        {"USB && CPU Ty&pe", "USB  CPU Type", "USBCPUType", "USB & CPU Type"},
        {"&mPCIe / mSATA", "mPCIe / mSATA", "mPCIemSATA", "mPCIe / mSATA"},
        {"&Wireless Disable", "Wireless Disable", "WirelessDisable", "Wireless Disable"},
        {"12 Volt-Rail", "12 Volt-Rail", "VoltRail", "12 Volt-Rail"},
        {"Power", "Power", "Power", "Power"},
        {"_x&&y2", "_xy2", "_xy2", "_x&y2"},
        {"123 / 45", "123 / 45", "", "123 / 45"},
        {"", "", "", ""},
    };
    TBoardHighlight highlight(nullptr);
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.title);
        highlight.SetTitle(c.title);
        EXPECT_EQ(highlight.Title(), c.title);
        EXPECT_EQ(ControlsTestSeam::DisplayTitle(highlight), c.display);
        EXPECT_EQ(ControlsTestSeam::NameStem(highlight), c.stem);
        // A screen reader says the title as the menu entry shows it.
        EXPECT_EQ(highlight.AccessibleName(), c.spoken);
    }
}

// One flag alone, whichever it is, gives the lit look; both together give the glow.
TEST(BoardHighlightLooks, LookFollowsTheLitAndActiveFlags)
{
    struct Case {
        bool lit, active;
        THighlightLook look;
    };
    const Case cases[] = {
        {false, false, hlResting}, {true, false, hlLit}, {false, true, hlLit}, {true, true, hlGlow}};
    for (const Case& c : cases)
        EXPECT_EQ(LookFor(c.lit, c.active), c.look) << c.lit << c.active;
}

// ---- The ring ----------------------------------------------------------------------------

TEST(BoardHighlightRing, RoundsHalvesToTheEvenNeighbour)
{
    // At (30, 16) of a 33 x 33 ring the weight is exactly 1, so a = k = 0.5 in the resting look.
    struct Case {
        std::uint32_t pixel;
        std::uint32_t expected;
    };
    // Each channel is half the old value plus half the ring colour. For 0x02 that is 1 + 127.5 =
    // 128.5 in red and green and 1 + 0 = 1 in blue. Ties go to the even neighbour, so 127.5 and
    // 128.5 both become 128, where rounding halves up would give 129 for the second.
    const Case cases[] = {
        {0xFF000000u, 0x808000u}, // 127.5 -> 128, blue 0 -> 0
        {0xFF020202u, 0x808001u}, // 128.5 -> 128, 1.0 -> 1
        {0xFF050505u, 0x828202u}, // 130.0 -> 130, 2.5 -> 2
        {0xFF070707u, 0x838304u}, // 131.0 -> 131, 3.5 -> 4
    };
    for (const Case& c : cases) {
        TBitmap bitmap(33, 33);
        Fill(bitmap, c.pixel);
        BlendRing(bitmap, clYellow, 0.5f, false);
        EXPECT_EQ(Rgb(bitmap, 30, 16), c.expected) << std::hex << c.pixel;
    }
}

TEST(BoardHighlightRing, EllipseFillsAHighlightTwentyFiveWideAndThirtyThreeHigh)
{
    // The centre lies at (12, 16), half of 25 - 1 and of 33 - 1, so the two half axes differ and a
    // ring that used one radius for both directions would fail here.
    TBitmap bitmap(25, 33);
    Fill(bitmap, Black);
    BlendRing(bitmap, clYellow, 0.5f, false);
    // Compares the whole pixel, fourth byte included, so even a faint blend counts as touched.
    auto touched = [&](int x, int y) { return bitmap.ScanLine(y)[x] != Black; };
    // The ellipse reaches one pixel short of each edge, on the axes through the centre.
    for (int x = 1; x <= 23; ++x)
        EXPECT_TRUE(touched(x, 16)) << x;
    EXPECT_FALSE(touched(0, 16));
    EXPECT_FALSE(touched(24, 16));
    for (int y = 1; y <= 31; ++y)
        EXPECT_TRUE(touched(12, y)) << y;
    EXPECT_FALSE(touched(12, 0));
    EXPECT_FALSE(touched(12, 32));
    // Strongest at 0.875 of the half height: v = 30 / 16 - 1.
    EXPECT_EQ(Rgb(bitmap, 12, 30), 0x808000u);
    // The pixels must mirror about both axes: column x against 24 - x and row y against 32 - y.
    // Exact equality also catches a centre that is off by half a pixel.
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 25; ++x) {
            ASSERT_EQ(bitmap.ScanLine(y)[x], bitmap.ScanLine(y)[24 - x]) << x << "," << y;
            ASSERT_EQ(bitmap.ScanLine(y)[x], bitmap.ScanLine(32 - y)[x]) << x << "," << y;
        }
}

// The last argument of BlendRing picks the glow. At the peak, (30, 16), full opacity gives white
// instead of the ring's yellow, and the fourth byte becomes 0; the rim pixel at x = 32 is left as
// it was.
TEST(BoardHighlightRing, GlowTurnsThePeakWhiteWithAnEmptyFourthByte)
{
    TBitmap bitmap(33, 33);
    Fill(bitmap, Black);
    BlendRing(bitmap, clYellow, 1.0f, true);
    EXPECT_EQ(bitmap.ScanLine(16)[30], 0x00FFFFFFu);
    EXPECT_EQ(bitmap.ScanLine(16)[32], Black);
}

// With the centre at half of size - 1, a side of one pixel has a half axis of 0 and no position
// could be scaled by it. Such bitmaps must come back unchanged, even at full opacity with the glow
// on.
TEST(BoardHighlightRing, HighlightsNarrowerThanTwoPixelsGetNoRing)
{
    for (auto [width, height] : {std::pair{1, 5}, std::pair{5, 1}, std::pair{1, 1}}) {
        TBitmap bitmap(width, height);
        Fill(bitmap, 0xFF404040u);
        BlendRing(bitmap, clRed, 1.0f, true);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(bitmap.ScanLine(y)[x], 0xFF404040u) << width << "x" << height;
    }
}

// ---- On a board --------------------------------------------------------------------------

class BoardHighlightTest : public ::testing::Test {
protected:
    // A fresh board for each test, since GoogleTest constructs the fixture anew; highlights added
    // to it are reached through plain pointers that the tests do not delete.
    THighlightBoard Board;
};

// The looks are made late, at the first paint, because they blend the ring into the picture found
// under the highlight at that time.
TEST_F(BoardHighlightTest, FirstPaintBuildsTheLooksFromTheBlackPictureBeneath)
{
    TBoardHighlight* h = Board.AddHighlight("PowerHighlight", "Power", Bounds(300, 100, 33, 33));
    EXPECT_FALSE(ControlsTestSeam::LooksBuilt(*h));
    Board.Paint();
    ASSERT_TRUE(ControlsTestSeam::LooksBuilt(*h));
    struct Case {
        THighlightLook look;
        int x, y;
        std::uint32_t rgb;
    };
    // At the peak, resting gives 0.5 * 255 = 127.5, rounded to 128 or 0x80, and lit gives 0.75 *
    // 255 = 191.25, rounded to 191 or 0xBF. The centre is tinted too, but weakly: 0x14 is 20.
    const Case cases[] = {
        {hlResting, 16, 16, 0x141400u}, {hlResting, 30, 16, 0x808000u},
        {hlLit, 30, 16, 0xBFBF00u},     {hlGlow, 30, 16, 0xFFFFFFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rgb(ControlsTestSeam::Look(*h, c.look), c.x, c.y), c.rgb) << c.look << " at " << c.x << "," << c.y;
    // The corners and the middle of the right edge lie outside the ellipse, so they hold the
    // picture unchanged in all three looks, fourth byte included.
    for (THighlightLook look : {hlResting, hlLit, hlGlow})
        for (TPoint p : {TPoint{0, 0}, TPoint{32, 0}, TPoint{0, 32}, TPoint{32, 32}, TPoint{32, 16}})
            EXPECT_EQ(ControlsTestSeam::Look(*h, look).ScanLine(p.Y)[p.X], Black) << look << " at " << p.X << "," << p.Y;
}

TEST_F(BoardHighlightTest, PaintShowsTheLookThatTheFlagsPick)
{
    TBoardHighlight* h = Board.AddHighlight("PowerHighlight", "Power", Bounds(300, 100, 33, 33));
    h->SetCreatePopup(false);
    Board.Paint();
    struct Case {
        bool lit, active;
        std::uint32_t rgb;
    };
    // These are the peak colours of the looks, so the pixel on the screen tells which look was
    // painted; the two rows with a single flag must agree.
    const Case cases[] = {{false, false, 0x808000u}, {true, false, 0xBFBF00u}, {false, true, 0xBFBF00u},
                          {true, true, 0xFFFFFFu}};
    for (const Case& c : cases) {
        ControlsTestSeam::SetLit(*h, c.lit);
        ControlsTestSeam::SetActive(*h, c.active);
        const QImage image = Board.Grab();
        // Opaque on the screen, also where the look holds white with an empty fourth byte.
        EXPECT_EQ(image.pixel(h->Left() + 30, h->Top() + 16), 0xFF000000u | c.rgb) << c.lit << c.active;
        // The bottom edge below the centre is outside the ring and stays black whichever look is
        // shown.
        EXPECT_EQ(image.pixel(h->Left() + 16, h->Top() + 32) & 0xFFFFFFu, 0u);
    }
}

// The looks are cached after the first paint. Changing the board's picture later does not rebuild
// them, so a highlight goes on showing the old background inside its own rectangle.
TEST_F(BoardHighlightTest, LooksKeepThePictureOfTheFirstPaint)
{
    TBoardHighlight* h = Board.AddHighlight("PowerHighlight", "Power", Bounds(300, 100, 33, 33));
    Board.Paint();
    auto white = std::make_unique<TBitmap>(600, 300);
    white->Canvas().Brush.Color = clWhite;
    white->Canvas().FillRect({0, 0, 600, 300});
    white->Canvas().Release();
    TPicture picture;
    picture.SetGraphic(std::move(white));
    Board.Board->SetPicture(picture);
    // The lit look has not been shown yet, but it was built together with the others from the
    // black picture, so it too keeps black corners.
    ControlsTestSeam::SetLit(*h, true);
    const QImage image = Board.Grab();
    EXPECT_EQ(image.pixel(h->Left() - 1, h->Top()) & 0xFFFFFFu, 0xFFFFFFu) << "the board shows its new picture";
    EXPECT_EQ(image.pixel(h->Left(), h->Top()) & 0xFFFFFFu, 0u) << "the corner keeps the old picture";
    EXPECT_EQ(Rgb(ControlsTestSeam::Look(*h, hlLit), 30, 16), 0xBFBF00u);
}

// A host form's stand-in: publishes the handler that a definition's event names.
class THighlightHost : public TForm {
    LAYER_CLASS(THighlightHost, TForm)
public:
    THighlightHost() : TForm(nullptr)
    {
        // The published name must equal the one written after OnMouseMove in the definition text,
        // since the reader finds the handler by that name. The handler captures this form, so it
        // may not be called after the form is gone.
        FMethods.Publish("HighlightMouseMove", TMouseMoveEvent([this](TObject*, TShiftState, int, int) { ++Moves; }));
    }
    const TMethodTable* PublishedMethods() const override { return &FMethods; }
    int Moves = 0;

private:
    TMethodTable FMethods;
};

// The classes must be registered before the reader meets their names in the text. The form
// outlives the reader and holds the created components, which are then looked up by name.
TEST_F(BoardHighlightTest, RegisteredClassReadsItsProperties)
{
    TClassRegistry registry;
    RegisterFrameworkClasses(registry);
    TBoardImage::RegisterClass(registry);
    TRadioPanel::RegisterClass(registry);
    TBoardHighlight::RegisterClass(registry);
    THighlightHost form;
    TReader reader(registry, form);
    // RadioPanel names Panel1 before that object has been read, so the reference can be completed
    // only once the later object exists. Top is left out and keeps 0, which gives the bounds (10,
    // 0, 24, 33) below.
    reader.Load("object Form1: THighlightHost\n"
                "  object Board1: TBoardImage\n"
                "    object RedHighlight: TBoardHighlight\n"
                "      Left = 10\n"
                "      Width = 24\n"
                "      Height = 33\n"
                "      CreatePopup = False\n"
                "      HighlightType = htCalibration\n"
                "      RadioPanel = Panel1\n"
                "      Title = 'Ty&pe'\n"
                "      OnMouseMove = HighlightMouseMove\n"
                "    end\n"
                "  end\n"
                "  object Panel1: TRadioPanel\n"
                "  end\n"
                "end\n");
    auto* h = static_cast<TBoardHighlight*>(form.FindComponent("RedHighlight"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Parent(), form.FindComponent("Board1"));
    EXPECT_EQ(h->BoundsRect(), Bounds(10, 0, 24, 33));
    EXPECT_FALSE(h->CreatePopup());
    EXPECT_EQ(h->HighlightType(), htCalibration);
    EXPECT_EQ(h->KindColor(), clRed);
    EXPECT_EQ(h->RadioPanel(), form.FindComponent("Panel1"));
    EXPECT_EQ(ControlsTestSeam::DisplayTitle(*h), "Type");
    ASSERT_TRUE(h->OnMouseMove);
    h->MouseMove(0, 1, 1);
    EXPECT_EQ(form.Moves, 1);
    // A kind name that the property does not accept surfaces as a read error rather than leaving
    // the default in silence.
    EXPECT_THROW(TReader(registry, form).Load("object Form1: THighlightHost\n"
                                               "  object Other: TBoardHighlight\n"
                                               "    HighlightType = htNone\n"
                                               "  end\n"
                                               "end\n"),
                 EReadError);
}

// ---- The popup's states, walked through --------------------------------------------------

enum Action { Enter, LeaveSideways, LeaveIntoPopup, MoveInsidePopup, LeavePopup, ClickIt, Done, CloseBox,
              CloseByCall, EntryClick };

// What a step can change, as seen from outside: the popup's visibility, its two keeping flags, the
// ring's lit flag and the check mark of the menu entry. The defaulted comparison covers every
// field, so a new one is compared without further code.
struct PopupState {
    bool shown, pinned, closeOnLeave, lit, checked;
    friend bool operator==(const PopupState&, const PopupState&) = default;
};

// GoogleTest prints values through this operator, so a failed step shows named flags instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const PopupState& s)
{
    return out << "{shown " << s.shown << ", pinned " << s.pinned << ", close-on-leave " << s.closeOnLeave
               << ", lit " << s.lit << ", checked " << s.checked << "}";
}

// Open because the pointer is on the ring; leaving sideways closes it.
constexpr PopupState Hovered{true, false, false, true, false};
// Open after a click or from the menu; leaving neither the ring nor the popup closes it.
constexpr PopupState Pinned{true, true, false, true, true};
// Open because the pointer moved from the ring into the popup; it is pinned, yet leaving the popup
// closes it.
constexpr PopupState PinnedInside{true, true, true, true, true};
constexpr PopupState HiddenUnpinned{false, false, false, false, false};
// Hiding a pinned popup leaves its pinned flag set; the next enter clears it. The menu check mark
// does go, so the flag alone does not mean that a popup is open.
constexpr PopupState HiddenPinned{false, true, false, false, false};

struct Step {
    Action action;
    PopupState after;
};

struct Walk {
    const char* name;
    std::vector<Step> steps;
};

// Runs one highlight with one panel through a list of actions. Do performs an action and State
// reads the outcome, so the sequences can be plain data.
class PopupWalkTest : public ::testing::TestWithParam<Walk> {
protected:
    void SetUp() override
    {
        // Small enough for the popup to lie on the offscreen platform's 800 x 600 display.
        Panel = Board.AddPanel("SlotPanel", Bounds(384, 8, 250, 136), {"Slot 1 takes a card."});
        auto* check = new TButton(Board.Host);
        check->SetParent(Panel);
        check->SetBounds(10, 10, 80, 25);
        H = Board.AddHighlight("SlotHighlight", "&mPCIe / mSATA", Bounds(100, 100, 25, 33));
        H->SetRadioPanel(Panel);
        Board.Paint();
    }

    // The highlight's entry is the first one under the second top-level item; this fixed position
    // works because the fixture has a single highlight.
    TMenuItem* Entry() const { return Board.Menu->Items()->Items(1)->Items(0); }

    // Reads the popup's position, so a popup must have been built already.
    TPoint InsidePopup() const { return {H->Popup()->Left() + 20, H->Popup()->Top() + 20}; }

    // The pointer is placed before the message is sent, because the position decides the outcome:
    // LeaveSideways and LeaveIntoPopup send the same CM_MOUSELEAVE and differ in nothing but where
    // the pointer is.
    void Do(Action action)
    {
        // Null until a first Enter, ClickIt or EntryClick has built the popup. The actions on the
        // popup use it unchecked, so a walk must not begin with one of them.
        TPopupForm* popup = H->Popup();
        switch (action) {
        case Enter:
            THighlightBoard::PointAt(H->ClientToScreen({12, 16}));
            H->Perform(CM_MOUSEENTER);
            break;
        case LeaveSideways:
            THighlightBoard::PointAt(H->ClientToScreen({-20, 16}));
            H->Perform(CM_MOUSELEAVE);
            break;
        case LeaveIntoPopup:
            THighlightBoard::PointAt(InsidePopup());
            H->Perform(CM_MOUSELEAVE);
            break;
        case MoveInsidePopup:
            // The memo passes its exit up to the popup, as when the pointer moves to another control.
            THighlightBoard::PointAt(InsidePopup());
            static_cast<TControl*>(popup->FindComponent("StatusMemo"))->Perform(CM_MOUSELEAVE);
            break;
        case LeavePopup:
            THighlightBoard::PointAway();
            popup->Perform(CM_MOUSELEAVE);
            break;
        case ClickIt:
            H->Click();
            break;
        case Done:
            popup->DoneButton()->Click();
            break;
        case CloseBox: {
            // Sent to the popup's own widget, as Qt does when the user closes the window, whereas
            // CloseByCall goes through the form's Close.
            QCloseEvent event;
            QApplication::sendEvent(TestSeam::Widget(popup), &event);
            break;
        }
        case CloseByCall:
            popup->Close();
            break;
        case EntryClick:
            Entry()->Click();
            break;
        }
        // Lets queued work, such as activation, finish so that State sees the settled result.
        THighlightBoard::ProcessMessages();
    }

    // Works before there is a popup as well: a missing one counts as not shown and not closing on
    // leave.
    PopupState State() const
    {
        const TPopupForm* popup = H->Popup();
        return {popup && popup->Visible() && popup->Showing(), ControlsTestSeam::Pinned(*H), popup && ControlsTestSeam::CloseOnLeave(*popup),
                ControlsTestSeam::Lit(*H), Entry()->Checked()};
    }

    THighlightBoard Board;
    TRadioPanel* Panel = nullptr;
    TBoardHighlight* H = nullptr;
};

TEST_P(PopupWalkTest, EachStepLeadsToTheStateOfTheTable)
{
    TPopupForm* first = nullptr;
    for (size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& step = GetParam().steps[i];
        Do(step.action);
        // A wrong state ends the walk, because the later steps start from it and would only repeat
        // the failure.
        ASSERT_EQ(State(), step.after) << "after step " << i + 1;
        // Recorded after the first step, which builds the popup in each of the walks below; from
        // then on the pointer may not change.
        if (!first)
            first = H->Popup();
        EXPECT_EQ(H->Popup(), first) << "the popup is built once and shown again";
    }
}

// Each walk lists an action and the state expected after it. In ClickThenLeaveKeepsItUntilDone the
// click pins without close-on-leave, so leaving the ring and then the popup changes nothing until
// Done. InsideThenClickStaysCloseOnLeave shows the reverse: once the pointer went in, a later
// click does not cancel close-on-leave. RehoverShowsTheSameWindowUnpinned shows an enter resetting
// the pinned flag. The names become parts of test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PopupWalkTest,
    ::testing::Values(
        Walk{"HoverAndLeaveSideways", {{Enter, Hovered}, {LeaveSideways, HiddenUnpinned}}},
        Walk{"HoverIntoThePopupAndOut",
             {{Enter, Hovered}, {LeaveIntoPopup, PinnedInside}, {LeavePopup, HiddenPinned}}},
        Walk{"MovingInsideThePopupKeepsIt",
             {{Enter, Hovered}, {LeaveIntoPopup, PinnedInside}, {MoveInsidePopup, PinnedInside},
              {LeavePopup, HiddenPinned}}},
        Walk{"ClickThenLeaveKeepsItUntilDone",
             {{Enter, Hovered}, {ClickIt, Pinned}, {LeaveSideways, Pinned}, {LeavePopup, Pinned}, {Done, HiddenPinned}}},
        Walk{"CloseBoxHides", {{Enter, Hovered}, {ClickIt, Pinned}, {CloseBox, HiddenPinned}}},
        Walk{"CloseCallHidesAHoveredPopup", {{Enter, Hovered}, {CloseByCall, HiddenUnpinned}}},
        Walk{"RehoverShowsTheSameWindowUnpinned",
             {{Enter, Hovered}, {ClickIt, Pinned}, {Done, HiddenPinned}, {Enter, Hovered}, {LeaveSideways, HiddenUnpinned}}},
        Walk{"MenuEntryOpensPinnedAndClosesWhenChecked", {{EntryClick, Pinned}, {LeavePopup, Pinned}, {EntryClick, HiddenPinned}}},
        Walk{"CheckedEntryClosesAClickedPopup", {{Enter, Hovered}, {ClickIt, Pinned}, {EntryClick, HiddenPinned}}},
        Walk{"InsideThenClickStaysCloseOnLeave",
             {{Enter, Hovered}, {LeaveIntoPopup, PinnedInside}, {ClickIt, PinnedInside}, {LeavePopup, HiddenPinned}}}),
    [](const ::testing::TestParamInfo<Walk>& info) { return std::string(info.param.name); });

TEST_F(PopupWalkTest, PopupActivationLightsTheGlowAndDeactivationEndsIt)
{
    Do(Enter);
    ASSERT_TRUE(ControlsTestSeam::Active(*H)) << "a new popup takes the focus";
    EXPECT_EQ(LookFor(ControlsTestSeam::Lit(*H), ControlsTestSeam::Active(*H)), hlGlow);
    // The click pins the popup before Done closes it, so this covers the hiding of a pinned
    // window.
    Do(ClickIt);
    Do(Done);
    EXPECT_FALSE(ControlsTestSeam::Active(*H)) << "the hidden popup is no longer the active window";
    EXPECT_EQ(LookFor(ControlsTestSeam::Lit(*H), ControlsTestSeam::Active(*H)), hlResting);
}

// Sends no enter or leave messages itself. The idle step compares the pointer with the controls
// beneath it and must produce the same states as the messages in Do.
TEST_F(PopupWalkTest, PointerTrackingAtIdleTimeDrivesTheWalk)
{
    auto idleAt = [](TPoint p) {
        THighlightBoard::PointAt(p);
        Application->Idle();
        THighlightBoard::ProcessMessages();
    };
    idleAt(H->ClientToScreen({12, 16}));
    ASSERT_EQ(State(), Hovered);
    TPopupForm* popup = H->Popup();
    auto* memo = static_cast<TMemo*>(popup->FindComponent("StatusMemo"));
    idleAt(memo->ClientToScreen({20, 20}));
    EXPECT_EQ(TestSeam::MouseControl(), memo);
    EXPECT_EQ(State(), PinnedInside);
    idleAt(popup->DoneButton()->ClientToScreen({5, 5}));
    EXPECT_EQ(TestSeam::MouseControl(), popup->DoneButton());
    EXPECT_EQ(State(), PinnedInside) << "moving between the popup's controls keeps it";
    // The panel now lies inside the popup, so a point over it still counts as inside.
    idleAt(Panel->ClientToScreen({200, 100}));
    EXPECT_EQ(State(), PinnedInside);
    // Outside the popup and the board alike; close-on-leave was set on the way in, so this closes
    // the popup although it is pinned.
    idleAt({1590, 1190});
    EXPECT_EQ(State(), HiddenPinned);
}

// Where the window system tells no positions (Wayland), the walk follows the windows' own pointer
// events; the screen position, set far away here, is never read.
class PointerEventWalkTest : public PopupWalkTest {
protected:
    void SetUp() override
    {
        // Must come before the base set-up, so that the board is built and painted under the same
        // assumption.
        TestSeam::PretendWindowPositionsKnown(false);
        PopupWalkTest::SetUp();
        // Parks the screen position far off, so a walk that still consulted it would fail.
        THighlightBoard::PointAway();
    }

    // The switch is static and would otherwise carry over into later tests; nullopt ends the
    // pretence.
    void TearDown() override { TestSeam::PretendWindowPositionsKnown(std::nullopt); }

    // A pointer move that the window system delivers to the window of a control, at a point of the
    // control, then the idle step.
    static void MoveOver(const TWinControl* control, TPoint local)
    {
        // The event goes to the native window, not to the widget, so Qt does its own routing from
        // there. The point is therefore converted from the control to its top-level widget, and
        // that widget must already have a window handle.
        QWidget* widget = TestSeam::ClientWidget(control);
        QWidget* window = widget->window();
        const QPointF position = widget->mapTo(window, QPointF(local.X, local.Y));
        QMouseEvent move(QEvent::MouseMove, position, window->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(window->windowHandle(), &move);
        Idle();
    }

    // The pointer leaves the window of a control.
    static void LeaveWindow(const TWinControl* control)
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(TestSeam::Widget(control)->window()->windowHandle(), &leave);
        Idle();
    }

    static void Idle()
    {
        Application->Idle();
        THighlightBoard::ProcessMessages();
    }

    // Keeps the event loop turning while it waits, since timers do not fire during a plain sleep.
    // The extra 300 milliseconds leave room for a slow machine.
    static void WaitPastTheGraceTime()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < TPopupForm::PointerGraceMilliseconds + 300)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // The middle of the highlight in the board's coordinates, because moves are delivered to the
    // board's widget. For the highlight at (100, 100) this is (112, 116).
    TPoint OnRing() const { return {H->Left() + 12, H->Top() + 16}; }
};

TEST_F(PointerEventWalkTest, WalkingFromTheRingIntoThePopupPinsItAndLeavingItClosesIt)
{
    MoveOver(Board.Board, OnRing());
    ASSERT_EQ(State(), Hovered);
    TPopupForm* popup = H->Popup();
    // At y = 176 the pointer is below the highlight, which ends at 133, but still over the board.
    // No position tells whether it is heading for the popup, so the popup starts waiting.
    MoveOver(Board.Board, {OnRing().X, OnRing().Y + 60});
    EXPECT_EQ(State(), Hovered) << "off the ring the popup waits for the pointer";
    EXPECT_TRUE(ControlsTestSeam::AwaitingPointer(*popup));
    LeaveWindow(Board.Board);
    MoveOver(static_cast<TWinControl*>(popup->FindComponent("StatusMemo")), {20, 20});
    EXPECT_EQ(Application->PointerForm(), popup);
    EXPECT_EQ(State(), PinnedInside);
    EXPECT_FALSE(ControlsTestSeam::AwaitingPointer(*popup));
    MoveOver(popup->DoneButton(), {5, 5});
    EXPECT_EQ(State(), PinnedInside) << "moving between the popup's controls keeps it";
    // Once the pointer has arrived the wait is over, so the grace time may pass without closing
    // the popup.
    WaitPastTheGraceTime();
    EXPECT_EQ(State(), PinnedInside);
    LeaveWindow(popup->DoneButton());
    // The offscreen platform then enters the host window where its cursor lies, as a compositor would.
    EXPECT_NE(Application->PointerForm(), popup);
    EXPECT_EQ(State(), HiddenPinned);
}

// Leaving the window starts the grace time. When it runs out with no arrival, the popup closes as
// after a sideways leave, unpinned and unlit.
TEST_F(PointerEventWalkTest, APopupThePointerNeverReachesClosesAfterTheGraceTime)
{
    MoveOver(Board.Board, OnRing());
    ASSERT_EQ(State(), Hovered);
    LeaveWindow(Board.Board);
    EXPECT_EQ(State(), Hovered);
    WaitPastTheGraceTime();
    EXPECT_EQ(State(), HiddenUnpinned);
}

// Coming back must cancel the running wait, not merely delay it: the popup is still there after
// the full grace time. The second leave then shows that a new wait can start.
TEST_F(PointerEventWalkTest, BackOnTheRingWithinTheGraceTimeTheHoveredPopupStays)
{
    MoveOver(Board.Board, OnRing());
    MoveOver(Board.Board, {OnRing().X - 30, OnRing().Y});
    MoveOver(Board.Board, OnRing());
    WaitPastTheGraceTime();
    EXPECT_EQ(State(), Hovered);
    EXPECT_FALSE(ControlsTestSeam::AwaitingPointer(*H->Popup()));
    MoveOver(Board.Board, {OnRing().X - 30, OnRing().Y});
    WaitPastTheGraceTime();
    EXPECT_EQ(State(), HiddenUnpinned);
}

TEST_F(PopupWalkTest, CreatePopupOffLightsButBuildsNoPopup)
{
    H->SetCreatePopup(false);
    Do(Enter);
    EXPECT_TRUE(ControlsTestSeam::Lit(*H));
    EXPECT_EQ(H->Popup(), nullptr);
    // There is no popup whose closing could clear the flag, so the ring stays lit after the
    // pointer has gone.
    H->Perform(CM_MOUSELEAVE);
    EXPECT_TRUE(ControlsTestSeam::Lit(*H)) << "only a closing popup clears the lit flag";
}

TEST_F(PopupWalkTest, AccessibilityShowsAPushButtonCheckedWhilePinned)
{
    EXPECT_EQ(H->AccessibleRole(), arPushButton);
    EXPECT_EQ(H->AccessibleName(), "mPCIe / mSATA");
    EXPECT_EQ(H->AccessibleState() & (asCheckable | asChecked), unsigned(asCheckable));
    // Pressed with no popup built yet, so this builds, shows and pins it in one go, as the menu
    // entry does.
    H->AccessiblePress();
    THighlightBoard::ProcessMessages();
    EXPECT_EQ(State(), Pinned) << "pressing acts as a click on the circle";
    EXPECT_EQ(H->AccessibleState() & (asCheckable | asChecked), unsigned(asCheckable | asChecked));
    // The pinned flag survives the closing, as HiddenPinned shows, so the checked state cannot
    // come from that flag alone.
    Do(Done);
    EXPECT_EQ(H->AccessibleState() & asChecked, 0u);
}

TEST_F(PopupWalkTest, TheDescriptionSaysWhatTheCircleOpensAndWhetherItIsPinned)
{
    EXPECT_NE(H->AccessibleState() & asFocusable, 0u);
    EXPECT_EQ(H->AccessibleDescription(), "Opens the mPCIe / mSATA window; it is closed");
    Do(Enter);
    EXPECT_EQ(H->AccessibleDescription(), "Opens the mPCIe / mSATA window; it is open");
    Do(ClickIt);
    EXPECT_EQ(H->AccessibleDescription(), "Opens the mPCIe / mSATA window; it is open and pinned");
    Do(Done);
    EXPECT_EQ(H->AccessibleDescription(), "Opens the mPCIe / mSATA window; it is closed");
}

TEST_F(PopupWalkTest, ClickFiresOnClickOnceBeforePinning)
{
    int clicks = 0;
    // Starts as true so that a handler that was not called, or called after the pinning, fails the
    // check below.
    bool pinnedDuringClick = true;
    H->OnClick = [&](TObject* sender) {
        ++clicks;
        EXPECT_EQ(sender, H);
        pinnedDuringClick = ControlsTestSeam::Pinned(*H);
    };
    Do(Enter);
    Do(ClickIt);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(pinnedDuringClick);
    EXPECT_TRUE(ControlsTestSeam::Pinned(*H));
}

TEST_F(PopupWalkTest, FirstHighlightRequestOpensThePopupPinned)
{
    // The board has to know its first highlight before the request arrives, as the message itself
    // carries no highlight.
    Board.Board->SetFirst(H);
    Board.Board->Perform(WM_FIRSTHIGHLIGHT);
    THighlightBoard::ProcessMessages();
    EXPECT_EQ(State(), Pinned);
    EXPECT_TRUE(ControlsTestSeam::Active(*H));
}

// ---- Linked highlights -------------------------------------------------------------------

class LinkedHighlightTest : public ::testing::Test {
protected:
    // A, B and C share title and kind, so they form a group. Other differs in title and OtherKind
    // in kind alone, and Other stands between A and B so that the group is not contiguous. C has
    // no panel.
    void SetUp() override
    {
        Panel = Board.AddPanel("TypePanel", Bounds(384, 8, 300, 100));
        A = Board.AddHighlight("TypeHighlightA", "Ty&pe", Bounds(40, 40, 25, 33));
        Other = Board.AddHighlight("OtherHighlight", "Other", Bounds(100, 40, 25, 33));
        B = Board.AddHighlight("TypeHighlightB", "Ty&pe", Bounds(160, 40, 25, 33));
        C = Board.AddHighlight("TypeHighlightC", "Ty&pe", Bounds(220, 40, 25, 33));
        OtherKind = Board.AddHighlight("TypeCalibration", "Ty&pe", Bounds(280, 40, 25, 33), htCalibration);
        A->SetRadioPanel(Panel);
        B->SetRadioPanel(Panel);
        Board.Paint();
    }

    THighlightBoard Board;
    TRadioPanel* Panel = nullptr;
    TBoardHighlight *A = nullptr, *Other = nullptr, *B = nullptr, *C = nullptr, *OtherKind = nullptr;
};

// The group includes the highlight that is asked, in the order placed, and a highlight without
// partners is a group of one.
TEST_F(LinkedHighlightTest, LinkedHighlightsAreThoseOfEqualTitleAndKind)
{
    EXPECT_EQ(ControlsTestSeam::LinkedHighlights(*B), (std::vector<TBoardHighlight*>{A, B, C}));
    EXPECT_EQ(ControlsTestSeam::LinkedHighlights(*OtherKind), (std::vector<TBoardHighlight*>{OtherKind}));
}

TEST_F(LinkedHighlightTest, WhicheverIsEnteredFirstBuildsTheSharedPopup)
{
    THighlightBoard::PointAt(B->ClientToScreen({5, 5}));
    B->Perform(CM_MOUSEENTER);
    THighlightBoard::ProcessMessages();
    ASSERT_NE(B->Popup(), nullptr);
    EXPECT_EQ(A->Popup(), nullptr);
    EXPECT_EQ(C->Popup(), nullptr);
    EXPECT_TRUE(ControlsTestSeam::Lit(*A) && ControlsTestSeam::Lit(*B) && ControlsTestSeam::Lit(*C)) << "the group lights up together";
    EXPECT_FALSE(ControlsTestSeam::Lit(*Other) || ControlsTestSeam::Lit(*OtherKind));
    EXPECT_TRUE(ControlsTestSeam::Active(*A) && ControlsTestSeam::Active(*B) && ControlsTestSeam::Active(*C));

    // The message goes to A although B owns the popup and C has none; ten pixels left of A the
    // pointer is on no highlight.
    THighlightBoard::PointAt(A->ClientToScreen({-10, 5}));
    A->Perform(CM_MOUSELEAVE);
    THighlightBoard::ProcessMessages();
    EXPECT_FALSE(B->Popup()->Visible()) << "leaving any linked highlight reaches the popup's owner";
    EXPECT_FALSE(ControlsTestSeam::Lit(*A) || ControlsTestSeam::Lit(*B) || ControlsTestSeam::Lit(*C)) << "closing unlights the group";

    // The popup still exists, hidden. Entering C must find it through the group instead of
    // building another one.
    THighlightBoard::PointAt(C->ClientToScreen({5, 5}));
    C->Perform(CM_MOUSEENTER);
    EXPECT_EQ(C->Popup(), nullptr) << "the owner's window serves C too";
    EXPECT_TRUE(B->Popup()->Visible());
    EXPECT_TRUE(ControlsTestSeam::Lit(*A) && ControlsTestSeam::Lit(*B) && ControlsTestSeam::Lit(*C));
    // Counts over the whole screen, because a stray second popup would not show in the pointers
    // checked above. The cast gives null for forms that are not popups.
    int popups = 0;
    for (int i = 0; i < Screen->FormCount(); ++i)
        popups += LayerCast<TPopupForm>(Screen->Forms(i)) != nullptr;
    EXPECT_EQ(popups, 1);
}

// C is entered first and so becomes the owner, although it has no panel of its own. The click on A
// is passed on to C's popup, and the pinned flag is kept at the owner.
TEST_F(LinkedHighlightTest, ClickingAnyLinkedHighlightPinsTheOwnersPopup)
{
    C->Perform(CM_MOUSEENTER);
    ASSERT_NE(C->Popup(), nullptr);
    A->Click();
    EXPECT_TRUE(ControlsTestSeam::Pinned(*C));
    EXPECT_FALSE(ControlsTestSeam::Pinned(*A)) << "only a highlight with a popup of its own is pinned";
    // Away from ring and popup, an unpinned popup would close at the next leave; the click on A
    // prevents that.
    THighlightBoard::PointAway();
    A->Perform(CM_MOUSELEAVE);
    EXPECT_TRUE(C->Popup()->Visible());
}

TEST_F(LinkedHighlightTest, ActivationReachesTheGroupAndBringsItToTheFront)
{
    A->Perform(CM_MOUSEENTER);
    TPopupForm* popup = A->Popup();
    ASSERT_NE(popup, nullptr);
    // Sets a known order, A, Other, B, C, OtherKind, so that the later move to the front can be
    // told from the order of creation.
    for (TBoardHighlight* h : {A, Other, B, C, OtherKind})
        h->BringToFront();
    popup->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
    // Every linked highlight is updated once, even though each update reorders the list.
    const std::vector<TControl*> expected{Other, OtherKind, A, B, C};
    std::vector<TControl*> order;
    for (int i = 0; i < Board.Board->ControlCount(); ++i)
        order.push_back(Board.Board->Controls(i));
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(ControlsTestSeam::Active(*A) && ControlsTestSeam::Active(*B) && ControlsTestSeam::Active(*C));
    EXPECT_FALSE(ControlsTestSeam::Active(*Other) || ControlsTestSeam::Active(*OtherKind));
    popup->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(ControlsTestSeam::Active(*A) || ControlsTestSeam::Active(*B) || ControlsTestSeam::Active(*C));
}

// ---- Lifetimes ---------------------------------------------------------------------------

class HighlightLifetimeTest : public ::testing::Test {
protected:
    // Two highlights, one with a panel and one without, so a test can destroy one part and still
    // check the other.
    void SetUp() override
    {
        Panel = Board.AddPanel("SlotPanel", Bounds(384, 8, 250, 136), {"Slot 1 takes a card."});
        auto* option = new TButton(Board.Host);
        option->SetParent(Panel);
        H = Board.AddHighlight("SlotHighlight", "&mPCIe / mSATA", Bounds(100, 100, 25, 33));
        H->SetRadioPanel(Panel);
        Other = Board.AddHighlight("PowerHighlight", "Power", Bounds(200, 100, 25, 33));
        Board.Paint();
    }

    // Entries are found among the host's components by the title's name stem followed by a number:
    // "&mPCIe / mSATA" gives mPCIemSATA1. An unknown name yields null.
    TMenuItem* Entry(const std::string& name) const
    {
        return static_cast<TMenuItem*>(Board.Host->FindComponent(name));
    }

    THighlightBoard Board;
    TRadioPanel* Panel = nullptr;
    TBoardHighlight* H = nullptr;
    TBoardHighlight* Other = nullptr;
};

// The highlight must drop its pointer when the panel goes, or building the popup afterwards would
// use a destroyed object.
TEST_F(HighlightLifetimeTest, APanelDestroyedBeforeThePopupIsBuiltIsForgotten)
{
    delete Panel;
    EXPECT_EQ(H->RadioPanel(), nullptr);
    H->Perform(CM_MOUSEENTER);
    ASSERT_NE(H->Popup(), nullptr);
    // Five is the number of controls the popup has by itself; a hosted panel would add one.
    EXPECT_EQ(H->Popup()->ControlCount(), 5) << "a popup without panel";
    EXPECT_EQ(static_cast<TMemo*>(H->Popup()->FindComponent("StatusMemo"))->Lines().Count(), 0);
}

TEST_F(HighlightLifetimeTest, APanelDestroyedInsideItsPopupLeavesThePopupWorking)
{
    // Opening the popup moves the panel into it, so the panel is now destroyed as a child of the
    // popup.
    Entry("mPCIemSATA1")->Click();
    TPopupForm* popup = H->Popup();
    ASSERT_EQ(Panel->Parent(), popup);
    delete Panel;
    EXPECT_EQ(H->RadioPanel(), nullptr);
    EXPECT_EQ(popup->ControlCount(), 5);
    popup->DoneButton()->Click();
    // Showing the popup again must not try to bring back the panel that has gone.
    H->Perform(CM_MOUSEENTER);
    EXPECT_TRUE(popup->Visible());
}

// While the popup is open the panel is its child but still belongs to the host. Destroying the
// highlight must take the panel out first, or it would go down with the popup. It ends up without
// a parent, hidden and with its button still inside.
TEST_F(HighlightLifetimeTest, AHighlightDestroyedAloneLeavesItsPanelToTheHost)
{
    Entry("mPCIemSATA1")->Click();
    ASSERT_TRUE(ControlsTestSeam::InPopup(*Panel));
    TControl* option = Panel->Controls(0);
    delete H;
    EXPECT_EQ(Board.Host->FindComponent("SlotPanel"), Panel) << "the host still owns its panel";
    EXPECT_EQ(Panel->Parent(), nullptr);
    EXPECT_FALSE(Panel->Visible());
    EXPECT_FALSE(ControlsTestSeam::InPopup(*Panel));
    ASSERT_EQ(Panel->ControlCount(), 1);
    EXPECT_EQ(Panel->Controls(0), option);
}

TEST_F(HighlightLifetimeTest, AMenuDestroyedFirstIsForgotten)
{
    Entry("mPCIemSATA1")->Click();
    ASSERT_TRUE(ControlsTestSeam::Pinned(*H));
    delete Board.Menu;
    // Clears the board's own pointer, which would otherwise keep pointing at the destroyed menu.
    Board.Menu = nullptr;
    EXPECT_EQ(H->Menu(), nullptr);
    EXPECT_EQ(Other->Menu(), nullptr);
    Press(H->Popup(), "NextButton");
    EXPECT_TRUE(H->Popup()->Visible()) << "without a menu there is nothing to step to";
    // Closing normally unchecks a menu entry; with the menu gone it must still hide the popup and
    // unlight the ring.
    H->Popup()->DoneButton()->Click();
    EXPECT_FALSE(H->Popup()->Visible());
    EXPECT_FALSE(ControlsTestSeam::Lit(*H));
}

TEST_F(HighlightLifetimeTest, AnEntryThatOutlivesItsHighlightDoesNothing)
{
    TMenuItem* entry = Entry("Power1");
    ASSERT_NE(entry, nullptr);
    delete Other;
    // The entry belongs to the host and lives on, so the dying highlight has to take its handler
    // off it; a handler left behind would call into a destroyed object.
    EXPECT_FALSE(entry->OnClick);
    entry->Click();
    EXPECT_FALSE(entry->Checked());
}

// One popup is pinned from the menu and the other merely hovered, so both ways of being open are
// covered when the host goes.
TEST_F(HighlightLifetimeTest, TheHostDestroyedWithPopupsOpenTakesThemAlong)
{
    Entry("mPCIemSATA1")->Click();
    Other->Perform(CM_MOUSEENTER);
    ASSERT_TRUE(H->Popup()->Visible() && Other->Popup()->Visible());
    auto popups = [] {
        int count = 0;
        for (int i = 0; i < Screen->FormCount(); ++i)
            count += LayerCast<TPopupForm>(Screen->Forms(i)) != nullptr;
        return count;
    };
    ASSERT_EQ(popups(), 2);
    delete Board.Host;
    // Gives the board a live host in place of the destroyed one. The fixture's panel went with the
    // old host and may not be used from here on.
    Board.Host = new TForm(nullptr);
    THighlightBoard::ProcessMessages();
    EXPECT_EQ(popups(), 0);
}

// ---- The keyboard ----------------------------------------------------------------------------

void SendKey(Qt::Key key)
{
    QWidget* target = QApplication::focusWidget();
    if (!target) {
        ADD_FAILURE() << "no widget has the keyboard";
        return;
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    THighlightBoard::ProcessMessages();
}

TEST(HighlightKeyboard, TabReachesTheCirclesInTheirOrderWithAFocusMarkAndSpacePinsThePopup)
{
    // A blue picture makes the focus mark recognisable: blue has a grey value of 39, while the
    // mark must be 0 or 255.
    THighlightBoard board(clBlue);
    TBoardHighlight* first = board.AddHighlight("FirstHighlight", "&First", Bounds(100, 100, 25, 33));
    TBoardHighlight* second = board.AddHighlight("SecondHighlight", "&Second", Bounds(200, 100, 25, 33));
    second->SetRadioPanel(board.AddPanel("SecondPanel", Bounds(384, 8, 250, 136)));
    board.Board->SetCenterOnForm(false);
    board.Paint();
    // Puts the first circle last in the painting order, so that the order of painting and the
    // order of placing differ.
    first->BringToFront();
    board.Host->SetFocus();
    THighlightBoard::ProcessMessages();
    ASSERT_EQ(QApplication::focusWidget(), TestSeam::Widget(board.Board)) << "the board takes the keyboard for its circles";
    EXPECT_FALSE(first->HasKeyboardFocus()) << "no circle is marked before the keyboard moves";
    // The corner lies outside the ellipse, so it shows the bare picture until a focus mark is
    // drawn over it.
    const QRgb picture = board.Grab().pixel(first->Left(), first->Top());

    SendKey(Qt::Key_Tab);
    EXPECT_TRUE(first->HasKeyboardFocus()) << "the first Tab reaches the first circle placed";
    EXPECT_NE(first->AccessibleState() & asFocused, 0u);
    const QRgb marked = board.Grab().pixel(first->Left(), first->Top());
    EXPECT_NE(marked, picture) << "the focused circle shows a focus mark";
    EXPECT_TRUE(qGray(marked) == 0 || qGray(marked) == 255);

    SendKey(Qt::Key_Tab);
    EXPECT_FALSE(first->HasKeyboardFocus());
    EXPECT_TRUE(second->HasKeyboardFocus()) << "Tab follows the order placed, not the order of painting";
    EXPECT_EQ(board.Grab().pixel(first->Left(), first->Top()), picture) << "the mark moves on";

    SendKey(Qt::Key_Space);
    ASSERT_NE(second->Popup(), nullptr);
    EXPECT_TRUE(second->Popup()->Visible());
    EXPECT_TRUE(ControlsTestSeam::Pinned(*second)) << "Space does what a click does";
}

// Backtab with no circle marked goes to the second circle and a further one to the first. Then Tab
// goes to the second, and another Tab goes past the end and round to the first again.
TEST(HighlightKeyboard, BacktabStartsAtTheLastCircleAndTabPastTheLastGoesRoundWhereTheBoardIsTheOnlyStop)
{
    THighlightBoard board;
    TBoardHighlight* first = board.AddHighlight("FirstHighlight", "&First", Bounds(100, 100, 25, 33));
    TBoardHighlight* second = board.AddHighlight("SecondHighlight", "&Second", Bounds(200, 100, 25, 33));
    board.Paint();
    board.Host->SetFocus();
    THighlightBoard::ProcessMessages();
    SendKey(Qt::Key_Backtab);
    EXPECT_TRUE(second->HasKeyboardFocus());
    SendKey(Qt::Key_Backtab);
    EXPECT_TRUE(first->HasKeyboardFocus());
    SendKey(Qt::Key_Tab);
    SendKey(Qt::Key_Tab);
    EXPECT_TRUE(first->HasKeyboardFocus()) << "the board itself, with no circle marked, is no Tab stop of its own";
    EXPECT_FALSE(second->HasKeyboardFocus());
}

// A screen reader meets the circles beside the photograph, under the window, so that it names
// the window and the circle the keyboard is on, not the photograph as the circle's place.
TEST(HighlightKeyboard, TheCirclesStandBesideThePhotographForScreenReaders)
{
    THighlightBoard board;
    TBoardHighlight* first = board.AddHighlight("FirstHighlight", "&First", Bounds(100, 100, 25, 33));
    TBoardHighlight* second = board.AddHighlight("SecondHighlight", "&Second", Bounds(200, 100, 25, 33));
    board.Paint();
    // Qt keeps these interfaces in its own cache and owns them, so they are not deleted here.
    QAccessibleInterface* photograph = QAccessible::queryAccessibleInterface(TestSeam::ClientWidget(board.Board));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(TestSeam::ClientWidget(board.Host));
    ASSERT_TRUE(photograph && window);
    EXPECT_EQ(photograph->text(QAccessible::Name), "Board photograph");
    EXPECT_EQ(photograph->childCount(), 0);
    EXPECT_EQ(photograph->parent(), window);

    const int at = window->indexOfChild(photograph);
    ASSERT_GE(at, 0);
    std::vector<std::string> beside;
    // Collects the run of buttons straight after the photograph and stops at the first child of
    // another role. Parent and index are checked in both directions, because a screen reader may
    // walk the tree either way.
    for (int i = at + 1; i < window->childCount() && window->child(i)->role() == QAccessible::Button; ++i) {
        EXPECT_EQ(window->child(i)->parent(), window);
        EXPECT_EQ(window->indexOfChild(window->child(i)), i);
        beside.push_back(window->child(i)->text(QAccessible::Name).toStdString());
    }
    EXPECT_EQ(beside, (std::vector<std::string>{first->AccessibleName(), second->AccessibleName()}));
    // childAt takes screen coordinates. The point lies over the photograph too, so the circle has
    // to win; the second circle is child at + 2.
    const TPoint centre = second->ClientToScreen({12, 16});
    EXPECT_EQ(window->childAt(centre.X, centre.Y), window->child(at + 2)) << "the circle, not the photograph beneath";

    board.Host->SetFocus();
    THighlightBoard::ProcessMessages();
    SendKey(Qt::Key_Tab);
    ASSERT_TRUE(first->HasKeyboardFocus());
    // The focus is reported on the circle although the widget that really holds the keyboard is
    // the board.
    EXPECT_EQ(window->focusChild(), window->child(at + 1));
    EXPECT_TRUE(window->child(at + 1)->state().focused);
    EXPECT_FALSE(photograph->state().focused);
}

} // namespace

// Hands the arguments to the shared runner and returns its result as the exit status.
int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
