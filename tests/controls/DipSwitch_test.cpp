/*
 * Checks the switch bank from three sides: the pixels it paints, the rules its properties follow,
 * and how it loads from a form definition. The main pixel test describes a picture once in upright
 * coordinates and turns each point with FaceOf(), so one set of numbers serves all four
 * orientations. Banks lie on a blue panel whose grabbed picture is read through At() in the bank's
 * own coordinates. Painting also matters as an event: an orientation change across axes exchanges
 * width and height only after a first paint, so the order of bounds, orientation and Render()
 * decides the result.
 */
#include "controls/DipSwitch.h"

#include "framework/core/LayerCast.h"
#include "framework/forms/ClassBuilder.h"
#include "framework/widgets/FrameworkClasses.h"
#include "framework/core/Exceptions.h"
#include "framework/forms/FormReader.h"
#include "framework/kernel/Panel.h"
#include "framework/kernel/WinControl.h"
#include "support/TestSeam.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// First row of the slots. Rows 0 to 12 above them hold the label.
constexpr int SlotTop = 13;
// Room that the "ON" label may take in the upright picture: the rows above the slots.
constexpr int LabelWidth = 24;

// A colour as 0xRRGGBB, the way At() reads pixels.
QRgb Rgb(TColor color)
{
    // qRgb sets the alpha byte to 0xFF; the mask removes it so that the result compares equal to
    // values from At().
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color)) & 0xFFFFFFu;
}

const char* NameOf(TOrientationType orientation)
{
    // Indexed by the enum value, so the order here has to follow TOrientationType.
    static const char* const names[] = {"otUp", "otDown", "otLeft", "otRight"};
    return names[orientation];
}

// Where pixel (x, y) of the upright picture (w x h) lands on the turned bank.
TPoint FaceOf(TOrientationType orientation, int x, int y, int w, int h)
{
    // w and h are the upright sizes, so on a sideways bank the result lies in an area of h x w.
    // For 53 x 43 the upright corner (0, 0) lands at (52, 42) for otDown, at (0, 52) for otLeft
    // and at (42, 0) for otRight.
    switch (orientation) {
    case otDown: return {w - 1 - x, h - 1 - y};
    case otLeft: return {y, w - 1 - x};
    case otRight: return {h - 1 - y, x};
    case otUp: break;
    }
    return {x, y};
}

// The corner of the bank in which the "ON" label must land, in the bank's own coordinates.
TRect LabelCorner(TOrientationType orientation, int width, int height)
{
    // Unlike FaceOf(), this takes the sizes of the bank as it stands, already turned. A 43 x 53
    // bank with otLeft gives columns 0 to 12 and rows 29 to 52, the bottom left corner.
    switch (orientation) {
    case otDown: return {width - LabelWidth, height - SlotTop, width, height};
    case otLeft: return {0, height - LabelWidth, SlotTop, height};
    case otRight: return {width - SlotTop, 0, width, LabelWidth};
    case otUp: break;
    }
    return {0, 0, LabelWidth, SlotTop};
}

bool IsBright(QRgb pixel)
{
    // Accepts only clearly lit pixels; dimmer ones at smoothed letter edges are left out.
    return qRed(pixel) >= 0xC0 && qGreen(pixel) >= 0xC0 && qBlue(pixel) >= 0xC0;
}

// A bank drawn on a panel; Invalidations counts the repaints that the bank asks its parent for.
class TCountingDipSwitch : public TDipSwitch {
public:
    using TDipSwitch::TDipSwitch;
    void Invalidate() override
    {
        ++Invalidations;
        TDipSwitch::Invalidate();
    }
    int Invalidations = 0;
};

class DipSwitchTest : public ::testing::Test {
protected:
    // Blue is none of the bank's own colours, so a blue pixel next to the bank shows that it did
    // not paint outside its bounds.
    static constexpr TColor HostColor = clBlue;
    static constexpr int BankLeft = 7;
    static constexpr int BankTop = 5;

    DipSwitchTest()
    {
        Host.SetBevelOuter(bvNone);
        Host.SetColor(HostColor);
        Host.SetBounds(0, 0, 90, 90);
        Bank->SetParent(&Host);
        Bank->SetLeft(BankLeft);
        Bank->SetTop(BankTop);
    }

    // The panel's picture as its off-screen paint composes it, the bank painted onto it.
    QImage Render()
    {
        // Each call is a paint of the visible banks, with the side effects of one; the orientation
        // tests rely on that.
        return TestSeam::Widget(&Host)->grab().toImage();
    }

    // The bank's pixel at its own (x, y), as 0xRRGGBB.
    static QRgb At(const QImage& picture, int x, int y)
    {
        return picture.pixel(BankLeft + x, BankTop + y) & 0xFFFFFFu;
    }

    TPanel Host{nullptr};
    TCountingDipSwitch* Bank = new TCountingDipSwitch(&Host);
};

TEST_F(DipSwitchTest, NewBankHasTheDefaults)
{
    TDipSwitch bank(nullptr);
    EXPECT_EQ(bank.ClassName(), "TDipSwitch");
    EXPECT_NE(LayerCast<TGraphicControl>(&bank), nullptr);
    EXPECT_EQ(bank.Width(), 53);
    EXPECT_EQ(bank.Height(), 43);
    EXPECT_EQ(bank.Orientation(), otUp);
    EXPECT_EQ(bank.Value(), 0u);
    EXPECT_EQ(bank.BinaryValueStr(), "000");
    EXPECT_EQ(bank.NumSwitches(), 3);
    EXPECT_EQ(bank.SwitchColor(), clWhite);
}

// The upright picture of one of the worked sizes: slot edges, slot rows, lever rows, and which
// switches are ON, as plain numbers.
struct Geometry {
    int w;
    int h;
    std::string bits;
    std::vector<int> lefts;
    int slot;
    // This and the next field are exclusive ends, the first row past the slot and past the ON
    // lever. For 53 x 43 the ON lever takes rows 13 to 23 and the OFF lever rows 29 to 39, 11 rows
    // each.
    int bottom;
    int onEnd;
    int offStart;
};

const Geometry WorkedSizes[] = {
    {53, 43, "110", {5, 21, 37}, 12, 40, 24, 29},
    {32, 48, "10", {6, 20}, 9, 45, 26, 32},
    {64, 48, "1101", {4, 19, 34, 49}, 12, 45, 26, 32},
};

enum class Expect { Black, Gray, Lever, Label };

// What pixel (x, y) of the upright picture must be.
Expect ExpectedAt(const Geometry& g, int x, int y)
{
    for (std::size_t i = 0; i < g.lefts.size(); ++i) {
        const int left = g.lefts[i];
        const int right = left + g.slot;
        if (x < left || x >= right || y < SlotTop || y >= g.bottom)
            continue;
        const bool on = g.bits[i] == '1';
        // Traced for 53 x 43 with switch 1 ON: the lever runs from row 13 to 23, so (10, 13) is
        // its black border, (10, 18) its face and (10, 30) the gray slot below. For an OFF switch
        // the lever starts at row 29 and ends with the slot.
        const int top = on ? SlotTop : g.offStart;
        const int end = on ? g.onEnd : g.bottom;
        const bool inLever = y >= top && y < end;
        // The lever has its own black frame inside the slot, so the frame to test is the lever's
        // on its rows and the slot's elsewhere. At the sides the two coincide.
        const int boxTop = inLever ? top : SlotTop;
        const int boxEnd = inLever ? end : g.bottom;
        if (x == left || x == right - 1 || y == boxTop || y == boxEnd - 1)
            return Expect::Black;
        return inLever ? Expect::Lever : Expect::Gray;
    }
    return x < LabelWidth && y < SlotTop ? Expect::Label : Expect::Black;
}

TEST_F(DipSwitchTest, PaintsTheWorkedSizesInEveryOrientation)
{
    // The fixture's own bank would be painted at the same place as the ones tested here.
    Bank->SetVisible(false);
    for (const Geometry& g : WorkedSizes) {
        for (TOrientationType orientation : {otUp, otDown, otLeft, otRight}) {
            std::ostringstream trace;
            trace << g.w << " x " << g.h << " upright, " << g.bits << ", " << NameOf(orientation);
            SCOPED_TRACE(trace.str());
            const bool vertical = orientation == otUp || orientation == otDown;
            const int width = vertical ? g.w : g.h;
            const int height = vertical ? g.h : g.w;
            TDipSwitch bank(nullptr);
            bank.SetParent(&Host);
            // The bounds are already those of the turned bank. Setting the orientation before the
            // first paint leaves them alone; after a paint, a change of axis would exchange them.
            bank.SetBounds(BankLeft, BankTop, width, height);
            bank.SetOrientation(orientation);
            // The count has to come before the string: a new bank has 3 switches and would cut
            // "1101" to "101".
            bank.SetNumSwitches(static_cast<std::uint8_t>(g.bits.size()));
            bank.SetBinaryValueStr(g.bits);
            const QImage picture = Render();

            int wrong = 0;
            std::string first;
            int labelPixels = 0;
            const TRect corner = LabelCorner(orientation, width, height);
            for (int y = 0; y < g.h; ++y) {
                for (int x = 0; x < g.w; ++x) {
                    const TPoint face = FaceOf(orientation, x, y, g.w, g.h);
                    const QRgb pixel = At(picture, face.X, face.Y);
                    const Expect expect = ExpectedAt(g, x, y);
                    if (expect == Expect::Label) {
                        // The shape of the letters depends on the font, so lit label pixels are
                        // counted, not compared one by one, and dark ones in this area are
                        // ignored.
                        if (IsBright(pixel)) {
                            ++labelPixels;
                            EXPECT_TRUE(corner.Contains(face)) << "label pixel at " << face.X << "," << face.Y;
                        }
                        continue;
                    }
                    const QRgb wanted = expect == Expect::Black ? Rgb(clBlack)
                                        : expect == Expect::Gray ? Rgb(clGray) : Rgb(clWhite);
                    // The counter goes up at each mismatch, but only the first position is kept,
                    // so a shifted picture gives one message rather than thousands.
                    if (pixel != wanted && wrong++ == 0)
                        first = "upright " + std::to_string(x) + "," + std::to_string(y);
                }
            }
            EXPECT_EQ(wrong, 0) << "first wrong pixel at " << first;
            EXPECT_GT(labelPixels, 10) << "the white \"ON\" label is missing";
            // The bank covers exactly its bounds.
            EXPECT_EQ(picture.pixel(BankLeft - 1, BankTop) & 0xFFFFFFu, Rgb(HostColor));
            EXPECT_EQ(picture.pixel(BankLeft + width, BankTop + height - 1) & 0xFFFFFFu, Rgb(HostColor));
            EXPECT_EQ(picture.pixel(BankLeft, BankTop + height) & 0xFFFFFFu, Rgb(HostColor));
        }
    }
}

TEST_F(DipSwitchTest, SwitchOneAndTheOnSideFollowTheOrientation)
{
    // A new 53 x 43 bank with only switch 1 ON: its lever, 10 x 9 pixels inside the border,
    // sits at the leftmost top, rightmost bottom, bottom left or top right; the other two levers
    // lie elsewhere, at the OFF side.
    struct Case {
        TOrientationType orientation;
        TRect leverInside;
    };
    // Each inside area is the upright one turned as in FaceOf(): columns 6 to 15 and rows 14 to 22
    // become, for otDown, columns 52 - 15 = 37 to 46 and rows 42 - 22 = 20 to 28. The right and
    // bottom values are exclusive.
    const Case cases[] = {
        {otUp, {6, 14, 16, 23}},
        {otDown, {37, 20, 47, 29}},
        {otLeft, {14, 37, 23, 47}},
        {otRight, {20, 6, 29, 16}},
    };
    Bank->SetVisible(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.orientation));
        TDipSwitch bank(nullptr);
        const bool vertical = c.orientation == otUp || c.orientation == otDown;
        bank.SetBounds(BankLeft, BankTop, vertical ? 53 : 43, vertical ? 43 : 53);
        bank.SetParent(&Host);
        bank.SetOrientation(c.orientation);
        // Nothing else in the picture is lime, so a lime pixel belongs to the face of a lever.
        bank.SetSwitchColor(clLime);
        bank.SetBinaryValueStr("100");
        const QImage picture = Render();
        int inside = 0;
        int total = 0;
        for (int y = 0; y < bank.Height(); ++y)
            for (int x = 0; x < bank.Width(); ++x)
                if (At(picture, x, y) == Rgb(clLime)) {
                    ++total;
                    inside += c.leverInside.Contains({x, y});
                }
        // One face has 10 x 9 = 90 pixels. All 90 of switch 1 must lie in the expected place,
        // while the total of 270 shows that the other two levers are drawn whole but elsewhere.
        EXPECT_EQ(inside, 90);
        EXPECT_EQ(total, 3 * 90);
    }
}

TEST_F(DipSwitchTest, AllOnAndAllOffPutEveryLeverOnOneSide)
{
    Bank->SetSwitchColor(clRed);
    for (const char* bits : {"111", "000"}) {
        SCOPED_TRACE(bits);
        Bank->SetBinaryValueStr(bits);
        const QImage picture = Render();
        const bool on = bits[0] == '1';
        for (int left : {5, 21, 37}) {
            // Middle of the lever rows 13-24 (ON) and 29-40 (OFF) of a new bank.
            EXPECT_EQ(At(picture, left + 6, 18), on ? Rgb(clRed) : Rgb(clGray));
            EXPECT_EQ(At(picture, left + 6, 34), on ? Rgb(clGray) : Rgb(clRed));
        }
    }
}

TEST_F(DipSwitchTest, NoSwitchesDrawNoSlot)
{
    Bank->SetNumSwitches(0);
    const QImage picture = Render();
    int black = 0;
    // Starts below the label rows, whose white letters would spoil the count. What remains is 30
    // rows of 53 pixels, all black.
    for (int y = SlotTop; y < Bank->Height(); ++y)
        for (int x = 0; x < Bank->Width(); ++x)
            black += At(picture, x, y) == Rgb(clBlack);
    EXPECT_EQ(black, (Bank->Height() - SlotTop) * Bank->Width());
}

TEST_F(DipSwitchTest, SwitchesBeyondTheValueAreDrawnFromTheirCharacters)
{
    // 35 switches on 180 pixels: slots of 4 pixels a pixel apart, the first at x = 2; levers of 18 rows.
    Host.SetBounds(0, 0, 200, 90);
    Bank->SetBounds(BankLeft, BankTop, 180, 60);
    Bank->SetNumSwitches(35);
    // The last character is bit 0. Switch 1 would need bit 34, which a 32-bit value does not have,
    // so the value is 1 although two switches are ON; the drawing has to use the characters.
    Bank->SetBinaryValueStr("1" + std::string(33, '0') + "1");
    EXPECT_EQ(Bank->Value(), 1u);
    const QImage picture = Render();
    EXPECT_EQ(At(picture, 3, 20), Rgb(clWhite)) << "switch 1, ON";
    EXPECT_EQ(At(picture, 8, 20), Rgb(clGray)) << "switch 2, OFF";
    EXPECT_EQ(At(picture, 8, 50), Rgb(clWhite)) << "switch 2, its lever at the OFF side";
    // Switch 35 starts at x = 2 + 34 * 5 = 172, so 173 is the first column inside its frame.
    EXPECT_EQ(At(picture, 173, 20), Rgb(clWhite)) << "switch 35, ON";
}

// One property write and what it must leave behind.
struct EditCase {
    const char* name;
    int count;
    const char* start;
    std::function<void(TDipSwitch&)> write;
    const char* bits;
    std::uint32_t value;
    bool repaints;
};

TEST_F(DipSwitchTest, PropertyWritesNormaliseMaskAndCompareFirst)
{
    // A string passes three steps: other characters are dropped, the rest is cut or padded at its
    // front to the number of switches, and the result is compared with the present one. With 2
    // switches "101" becomes "01", which is value 1; "011" becomes "11" and leaves a bank at "11"
    // without a repaint. A string with no 0 or 1 in it is ignored.
    const EditCase cases[] = {
        {"odd characters are dropped", 3, "000", [](TDipSwitch& d) { d.SetBinaryValueStr("1x0y1"); }, "101", 5, true},
        {"an empty string is ignored", 3, "101", [](TDipSwitch& d) { d.SetBinaryValueStr(""); }, "101", 5, false},
        {"a string without switches is ignored", 3, "101", [](TDipSwitch& d) { d.SetBinaryValueStr("abc"); }, "101", 5, false},
        {"a blank is ignored", 3, "101", [](TDipSwitch& d) { d.SetBinaryValueStr(" "); }, "101", 5, false},
        {"a long string is cut at its front", 2, "00", [](TDipSwitch& d) { d.SetBinaryValueStr("101"); }, "01", 1, true},
        {"a short string is padded at its front", 4, "0000", [](TDipSwitch& d) { d.SetBinaryValueStr("1"); }, "0001", 1, true},
        {"the same value after cutting does not repaint", 2, "11", [](TDipSwitch& d) { d.SetBinaryValueStr("011"); }, "11", 3, false},
        {"a value is masked to the switches", 2, "00", [](TDipSwitch& d) { d.SetValue(255); }, "11", 3, true},
        {"the same value does nothing", 3, "101", [](TDipSwitch& d) { d.SetValue(5); }, "101", 5, false},
        {"a value fills the string", 4, "0000", [](TDipSwitch& d) { d.SetValue(6); }, "0110", 6, true},
        {"fewer switches drop the front", 4, "1011", [](TDipSwitch& d) { d.SetNumSwitches(2); }, "11", 3, true},
        {"more switches pad the front", 2, "11", [](TDipSwitch& d) { d.SetNumSwitches(4); }, "0011", 3, true},
        {"the same count does nothing", 3, "101", [](TDipSwitch& d) { d.SetNumSwitches(3); }, "101", 5, false},
        {"no switches leave no value", 3, "101", [](TDipSwitch& d) { d.SetNumSwitches(0); }, "", 0, true},
        {"32 switches use every bit", 32, "0", [](TDipSwitch& d) { d.SetValue(0x80000001u); },
         "10000000000000000000000000000001", 0x80000001u, true},
        {"switches beyond 32 keep their character but have no bit", 33, "0",
         [](TDipSwitch& d) { d.SetBinaryValueStr("1" + std::string(32, '0')); }, "1" "00000000000000000000000000000000", 0, true},
        {"a value on 33 switches leaves the first one OFF", 33, "1",
         [](TDipSwitch& d) { d.SetValue(0xFFFFFFFFu); }, "0" "11111111111111111111111111111111", 0xFFFFFFFFu, true},
        {"the same colour does nothing", 3, "000", [](TDipSwitch& d) { d.SetSwitchColor(clWhite); }, "000", 0, false},
        {"a new colour repaints", 3, "000", [](TDipSwitch& d) { d.SetSwitchColor(clRed); }, "000", 0, true},
        {"the same orientation does nothing", 3, "000", [](TDipSwitch& d) { d.SetOrientation(otUp); }, "000", 0, false},
        {"a new orientation repaints", 3, "000", [](TDipSwitch& d) { d.SetOrientation(otDown); }, "000", 0, true},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        TCountingDipSwitch bank(nullptr);
        // The count is set first, so the start string is fitted to it: "0" on 32 switches becomes
        // 32 zeros.
        bank.SetNumSwitches(static_cast<std::uint8_t>(c.count));
        bank.SetBinaryValueStr(c.start);
        // Repaints requested during the preparation must not count for the write under test.
        bank.Invalidations = 0;
        c.write(bank);
        EXPECT_EQ(bank.BinaryValueStr(), c.bits);
        EXPECT_EQ(bank.Value(), c.value);
        // Only whether a repaint was requested is fixed, not how often.
        EXPECT_EQ(bank.Invalidations > 0, c.repaints);
    }
}

// Orientation writes before and after the first paint, and the size after the next two paints.
struct TurnCase {
    const char* name;
    std::vector<TOrientationType> beforeFirstPaint;
    std::vector<TOrientationType> afterFirstPaint;
    int width;
    int height;
};

TEST_F(DipSwitchTest, OrientationAcrossAxesExchangesTheSidesOnlyOncePainted)
{
    // A painted bank that crosses axes exchanges its sides once at a following paint. In "the mark
    // is not a toggle" the bank goes to otLeft and back to otUp between two paints; the two
    // crossings do not cancel out, so 53 x 43 still becomes 43 x 53.
    const TurnCase cases[] = {
        {"across axes on a painted bank", {}, {otLeft}, 43, 53},
        {"across axes before the first paint", {otLeft}, {}, 53, 43},
        {"within the vertical axis", {}, {otDown}, 53, 43},
        {"within the horizontal axis", {otLeft}, {otRight}, 53, 43},
        {"back to the vertical axis", {otLeft}, {otUp}, 43, 53},
        {"the mark is not a toggle", {}, {otLeft, otUp}, 43, 53},
        {"the same orientation", {}, {otUp}, 53, 43},
    };
    Bank->SetVisible(false);
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDipSwitch bank(nullptr);
        bank.SetParent(&Host);
        for (TOrientationType o : c.beforeFirstPaint)
            bank.SetOrientation(o);
        Render();
        for (TOrientationType o : c.afterFirstPaint)
            bank.SetOrientation(o);
        Render();
        EXPECT_EQ(bank.Width(), c.width);
        EXPECT_EQ(bank.Height(), c.height);
        Render();
        EXPECT_EQ(bank.Width(), c.width) << "a second paint must not turn the bank again";
        EXPECT_EQ(bank.Height(), c.height);
    }
}

TEST_F(DipSwitchTest, ATurnedBankIsDrawnAtItsNewSize)
{
    Bank->SetBinaryValueStr("100");
    Render();
    Bank->SetOrientation(otLeft);
    // This paint comes after the turn and settles the exchange of the sides; the picture is then
    // taken from a further one, drawn at 43 x 53.
    Render();
    const QImage picture = Render();
    // 43 x 53 turned left: switch 1's ON lever lies at the bottom left, as on a new bank turned so.
    EXPECT_EQ(At(picture, 18, 42), Rgb(clWhite));
    // Same row of the bank, further right: column 30 lies between the ON lever's end at 24 and the
    // slot's end at 40, where the gray slot shows.
    EXPECT_EQ(At(picture, 30, 42), Rgb(clGray));
    EXPECT_EQ(picture.pixel(BankLeft + 43, BankTop) & 0xFFFFFFu, Rgb(HostColor));
}

TEST_F(DipSwitchTest, APressRaisesTheMouseEventsAndChangesNothing)
{
    Bank->SetBinaryValueStr("010");
    Render();
    std::vector<std::string> events;
    Bank->OnMouseDown = [&](TObject* sender, TMouseButton button, TShiftState, int x, int y) {
        EXPECT_EQ(sender, Bank);
        events.push_back("down " + std::to_string(button) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    Bank->OnMouseUp = [&](TObject*, TMouseButton button, TShiftState, int, int) {
        events.push_back("up " + std::to_string(button));
    };
    Bank->Invalidations = 0;
    // This is (17, 25) on the panel. The handler must receive (10, 20), the same point measured
    // from the bank's corner.
    const QPointF inside(BankLeft + 10, BankTop + 20);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        // Mouse events are sent to the panel's widget, and the panel has to pass them on to the
        // bank lying under the point. The release reports no button as still held.
        QMouseEvent press(QEvent::MouseButtonPress, inside, inside, button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(TestSeam::Widget(&Host), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, inside, inside, button, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(TestSeam::Widget(&Host), &release);
    }
    const std::vector<std::string> expected = {"down 0 10,20", "up 0", "down 1 10,20", "up 1"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(Bank->BinaryValueStr(), "010");
    EXPECT_EQ(Bank->Value(), 2u);
    EXPECT_EQ(Bank->Invalidations, 0);
}

TEST_F(DipSwitchTest, AccessibilityReadsTheSwitchesInOrder)
{
    EXPECT_EQ(Bank->AccessibleRole(), arGraphic);
    EXPECT_EQ(Bank->AccessibleName(), "DIP switches");
    Bank->SetHint("USB lane and stack type");
    EXPECT_EQ(Bank->AccessibleName(), "USB lane and stack type");

    Bank->SetNumSwitches(2);
    // Value 1 on two switches is "01": switch 1 is the highest bit and stays OFF, switch 2 is bit
    // 0.
    Bank->SetValue(1);
    EXPECT_EQ(Bank->AccessibleDescription(), "switch 1 OFF, switch 2 ON");
    Bank->SetBinaryValueStr("10");
    EXPECT_EQ(Bank->AccessibleDescription(), "switch 1 ON, switch 2 OFF");
    Bank->SetNumSwitches(0);
    EXPECT_EQ(Bank->AccessibleDescription(), "");
}

// A host form's stand-in: publishes the handlers that a definition's events name.
class TDipHost : public TPanel {
    LAYER_CLASS(TDipHost, TPanel)
public:
    explicit TDipHost(TComponent* owner) : TPanel(owner)
    {
        // Published under the names that the definition's events use. The handlers capture this
        // object, so it has to outlive the events of a loaded bank.
        FMethods.Publish("DipsMouseDown", TMouseEvent([this](TObject*, TMouseButton, TShiftState, int, int) { ++Downs; }));
        FMethods.Publish("DipsMouseMove", TMouseMoveEvent([this](TObject*, TShiftState, int, int) { ++Moves; }));
    }
    const TMethodTable* PublishedMethods() const override { return &FMethods; }
    int Downs = 0;
    int Moves = 0;

private:
    TMethodTable FMethods;
};

class DipSwitchDefinitionTest : public ::testing::Test {
protected:
    DipSwitchDefinitionTest()
    {
        RegisterFrameworkClasses(Registry);
        TDipSwitch::RegisterClass(Registry);
    }

    void Load(const std::string& bankProperties)
    {
        TReader(Registry, Root).Load("object Root: TDipHost\n  object Dips: TDipSwitch\n" + bankProperties + "  end\nend\n");
    }

    // The definition writes the name as "Dips", so this lookup relies on case being ignored. The
    // cast holds because the definition creates that component as a TDipSwitch.
    TDipSwitch* Dips() const { return static_cast<TDipSwitch*>(Root.FindComponent("dips")); }

    TClassRegistry Registry;
    TDipHost Root{nullptr};
};

TEST_F(DipSwitchDefinitionTest, AppliesThePropertiesInFileOrder)
{
    Load("    Left = 88\n    Top = 40\n    Width = 48\n    Height = 32\n    Orientation = otLeft\n"
         "    NumSwitches = 2\n    BinaryValueStr = '11'\n    Value = 1\n    SwitchColor = clRed\n"
         "    OnMouseDown = DipsMouseDown\n    OnMouseMove = DipsMouseMove\n");
    TDipSwitch* dips = Dips();
    ASSERT_NE(dips, nullptr);
    EXPECT_EQ(dips->Parent(), &Root);
    EXPECT_EQ(dips->BoundsRect(), Bounds(88, 40, 48, 32));
    EXPECT_EQ(dips->Orientation(), otLeft);
    EXPECT_EQ(dips->NumSwitches(), 2);
    // Value comes last and decides both forms.
    EXPECT_EQ(dips->BinaryValueStr(), "01");
    EXPECT_EQ(dips->Value(), 1u);
    EXPECT_EQ(dips->SwitchColor(), clRed);
    ASSERT_TRUE(dips->OnMouseDown);
    ASSERT_TRUE(dips->OnMouseMove);
    dips->MouseDown(mbLeft, 0, 1, 1);
    dips->MouseMove(0, 1, 1);
    EXPECT_EQ(Root.Downs, 1);
    EXPECT_EQ(Root.Moves, 1);

    // The horizontal orientation read from the definition keeps the written size at the first paint.
    Root.SetBounds(0, 0, 200, 100);
    TestSeam::Widget(&Root)->grab();
    EXPECT_EQ(dips->BoundsRect(), Bounds(88, 40, 48, 32));
}

TEST_F(DipSwitchDefinitionTest, RejectsWhatABankCannotTake)
{
    struct Case {
        const char* property;
        const char* message;
    };
    const Case cases[] = {
        {"    OnClick = DipsMouseDown\n", "line 3: OnClick"},
        {"    NumSwitches = 256\n", "line 3: NumSwitches: NumSwitches must lie between 0 and 255"},
        {"    Value = -1\n", "line 3: Value: Value must lie between 0 and 4294967295"},
        {"    Orientation = otSideways\n", "line 3: \"otSideways\" is not a valid value here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        try {
            Load(c.property);
            ADD_FAILURE() << "the definition was accepted";
        } catch (const EReadError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        // A load that failed can leave the bank in Root, and the next one uses the same name.
        // Deleting null does nothing if none was made.
        delete Dips();
    }
}

// The bank alone, drawn on a bitmap of the given device pixels per pixel.
void DrawAt(TDipSwitch& bank, double scale, TBitmap& bitmap)
{
    // The size is given in the bank's own pixels; the scale adds the device pixels, so a scale of
    // 2 turns 53 x 43 into 106 x 86.
    bitmap.SetSize(bank.Width(), bank.Height(), scale);
    bank.PaintOn(bitmap.Canvas());
    bitmap.Canvas().Release();
}

// Device pixels between the bank's edge on the label's side and the label's first lit pixel.
int LabelGap(const TBitmap& bitmap, TOrientationType orientation, int width, int height)
{
    const double scale = static_cast<double>(bitmap.PixelWidth()) / width;
    const TRect corner = LabelCorner(orientation, width, height);
    const int left = static_cast<int>(corner.Left * scale), right = static_cast<int>(corner.Right * scale);
    const int top = static_cast<int>(corner.Top * scale), bottom = static_cast<int>(corner.Bottom * scale);
    // Stays at this maximum if no lit pixel is found, which the caller detects with its limit of
    // 1000.
    int gap = std::numeric_limits<int>::max();
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const QRgb pixel = bitmap.ScanLine(y)[x];
            // Pixels dark in all three channels are the bank's black body, not the label.
            if (qRed(pixel) < 0x40 && qGreen(pixel) < 0x40 && qBlue(pixel) < 0x40)
                continue;
            // The edge the label lies along (the upright picture's top, turned with the bank),
            // in the order of the orientations: top, bottom, left, right.
            const int distance[] = {y, bitmap.PixelHeight() - 1 - y, x, bitmap.PixelWidth() - 1 - x};
            gap = std::min(gap, distance[orientation]);
        }
    return gap;
}

TEST(DipSwitchAtFractionalScale, IsTheNextWholeScalesDrawingReducedSmoothlySoTheLabelKeepsItsGapToTheEdge)
{
    for (TOrientationType orientation : {otUp, otDown, otLeft, otRight}) {
        TDipSwitch bank(nullptr);
        bank.SetNumSwitches(4);
        bank.SetBinaryValueStr("1010");
        // Set before a first paint, so the bank stays 53 x 43 in each orientation, and the label's
        // corner is computed for that size.
        bank.SetOrientation(orientation);
        const int width = bank.Width(), height = bank.Height();
        TBitmap whole, fractional;
        DrawAt(bank, 2, whole);
        DrawAt(bank, 1.5, fractional);
        const int wholeGap = LabelGap(whole, orientation, width, height);
        const int fractionalGap = LabelGap(fractional, orientation, width, height);
        ASSERT_LT(wholeGap, 1000) << NameOf(orientation) << ": the label is drawn";
        EXPECT_GE(fractionalGap, 1) << NameOf(orientation) << ": the label touches the bank's edge";
        // The gap should shrink by 1.5 / 2 = 0.75: 4 device pixels at scale 2 become 3 at 1.5. One
        // pixel either way is allowed for rounding.
        EXPECT_NEAR(fractionalGap, wholeGap * 0.75, 1.0)
            << NameOf(orientation) << ": gap " << fractionalGap << " at 1.5, " << wholeGap << " at 2";
        // What the screen shows is the drawing at 2 reduced smoothly, not the drawing at 1 with
        // rows and columns repeated unevenly.
        const QImage reduced = whole.Image().scaled(fractional.PixelWidth(), fractional.PixelHeight(),
                                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int different = 0;
        for (int y = 0; y < fractional.PixelHeight(); ++y)
            for (int x = 0; x < fractional.PixelWidth(); ++x) {
                const QRgb shown = fractional.ScanLine(y)[x], wanted = reduced.pixel(x, y);
                // A difference of up to 2 per colour channel is accepted as rounding; a pixel
                // counts once even if several channels differ.
                different += std::abs(qRed(shown) - qRed(wanted)) > 2 || std::abs(qGreen(shown) - qGreen(wanted)) > 2
                             || std::abs(qBlue(shown) - qBlue(wanted)) > 2;
            }
        EXPECT_EQ(different, 0) << NameOf(orientation);
    }
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
