#include "controls/DipSwitch.h"

#include "controls/PopupForm.h"
#include "framework/kernel/Accessibility.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Resample.h"
#include "framework/forms/ClassBuilder.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LayerCast.h"
#include "framework/forms/FormReader.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// The slots begin at a fixed row below the "ON" label, whatever the font measures.
constexpr int SlotTop = 13;
constexpr std::uint32_t BlackPixel = 0xFF000000u;
constexpr std::uint32_t GrayPixel = 0xFF808080u;

// Only the last 32 switches of a longer bank have a bit of the value.
constexpr std::size_t ValueBits = 32;

bool IsVertical(TOrientationType orientation)
{
    return orientation == otUp || orientation == otDown;
}

// A colour as a 32-bit bitmap row stores it.
std::uint32_t PixelOf(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return BlackPixel | (GetRValue(rgb) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb);
}

// Cuts or pads a switch string at its front, the most significant end, to count characters.
std::string FitToCount(std::string bits, std::size_t count)
{
    if (bits.size() > count)
        bits.erase(0, bits.size() - count);
    else
        bits.insert(0, count - bits.size(), '0');
    return bits;
}

std::uint32_t ValueOf(const std::string& bits)
{
    const std::size_t count = bits.size();
    std::uint32_t value = 0;
    for (std::size_t j = count > ValueBits ? count - ValueBits : 0; j < count; ++j)
        if (bits[j] == '1')
            value |= 1u << (count - 1 - j);
    return value;
}

std::string BitsOf(std::uint32_t value, std::size_t count)
{
    std::string bits(count, '0');
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t bit = count - 1 - i;
        if (bit < ValueBits && (value >> bit) & 1u)
            bits[i] = '1';
    }
    return bits;
}

// Device pixels per pixel of a bitmap of the bank.
int ScaleOf(const TBitmap& bitmap)
{
    return bitmap.Width() > 0 ? bitmap.PixelWidth() / bitmap.Width() : 1;
}

// The bank is drawn at the screen's density when that is a whole number; otherwise at the next
// whole one and reduced smoothly, so that the label keeps its place and its gap to the edges.
int DrawingScale(double scale)
{
    return scale > 1 ? static_cast<int>(std::ceil(scale)) : 1;
}

// Fills the part of the rectangle that lies inside the bitmap, row by row, in device pixels.
void FillRows(TBitmap& bitmap, const TRect& rect, std::uint32_t pixel)
{
    const int scale = ScaleOf(bitmap);
    const int left = std::max(rect.Left * scale, 0);
    const int right = std::min(rect.Right * scale, bitmap.PixelWidth());
    if (left >= right)
        return;
    for (int y = std::max(rect.Top * scale, 0); y < std::min(rect.Bottom * scale, bitmap.PixelHeight()); ++y) {
        std::uint32_t* row = bitmap.ScanLine(y);
        std::fill(row + left, row + right, pixel);
    }
}

// A rectangle as the bank draws it: a one-pixel black border, filled inside.
void DrawBox(TBitmap& bitmap, const TRect& rect, std::uint32_t fill)
{
    FillRows(bitmap, rect, BlackPixel);
    FillRows(bitmap, {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1}, fill);
}

// Where pixel (x, y) of the turned face comes from in the upright picture of width w and height h.
TPoint SourceOf(TOrientationType orientation, int x, int y, int w, int h)
{
    switch (orientation) {
    case otDown: return {w - 1 - x, h - 1 - y};
    case otLeft: return {w - 1 - y, x};
    case otRight: return {y, h - 1 - x};
    case otUp: break;
    }
    return {x, y};
}

template <class T>
T InRange(long long value, const char* what)
{
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        throw Exception(std::string(what) + " must lie between " + std::to_string(std::numeric_limits<T>::min()) +
                        " and " + std::to_string(std::numeric_limits<T>::max()) + ".");
    return static_cast<T>(value);
}

}

TDipSwitch::TDipSwitch(TComponent* owner) : TGraphicControl(owner)
{
    SetBounds(Left(), Top(), 53, 43);
}

void TDipSwitch::PrepareLabel()
{
    // The label never changes: draw it once, white over black, and copy its glyph pixels at
    // every paint, which is what drawing it over the black body gives, without text drawing.
    TCanvas& canvas = FLabel.Canvas();
    canvas.Font.SetName("MS Sans Serif");
    canvas.Font.SetSize(8);
    canvas.Font.SetColor(clWhite);
    canvas.Font.SetStyle(0);
    canvas.Brush.Style = bsClear;
    FLabel.SetSize(canvas.TextWidth("ON"), canvas.TextHeight("ON"), ScaleOf(FWork));
    for (int y = 0; y < FLabel.PixelHeight(); ++y)
        std::fill_n(FLabel.ScanLine(y), FLabel.PixelWidth(), BlackPixel);
    canvas.TextOut(0, 0, "ON");
    canvas.Release();
}

void TDipSwitch::DrawLabel(int width, int height)
{
    if (FLabel.Empty() || ScaleOf(FLabel) != ScaleOf(FWork))
        PrepareLabel();
    const int scale = ScaleOf(FWork);
    const int rows = std::min(height * scale, FLabel.PixelHeight());
    const int columns = std::min(width * scale, FLabel.PixelWidth());
    for (int y = 0; y < rows; ++y) {
        const std::uint32_t* glyphs = FLabel.ScanLine(y);
        std::uint32_t* row = FWork.ScanLine(y);
        for (int x = 0; x < columns; ++x)
            if ((glyphs[x] & 0xFFFFFFu) != (BlackPixel & 0xFFFFFFu))
                row[x] = glyphs[x];
    }
}

void TDipSwitch::SetSwitchColor(TColor color)
{
    if (color == FSwitchColor)
        return;
    FSwitchColor = color;
    Invalidate();
}

void TDipSwitch::SetOrientation(TOrientationType orientation)
{
    if (orientation == FOrientation)
        return;
    // A mark, not a toggle: turning to the other axis and back still exchanges the sides.
    if (IsVertical(orientation) != IsVertical(FOrientation))
        FResizePending = true;
    FOrientation = orientation;
    Invalidate();
}

void TDipSwitch::SetNumSwitches(std::uint8_t count)
{
    if (count == FNumSwitches)
        return;
    FNumSwitches = count;
    AssignBits(FitToCount(FBinaryValueStr, count));
    SwitchesChanged();
}

void TDipSwitch::SetBinaryValueStr(std::string_view text)
{
    std::string bits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(bits), [](char c) { return c == '0' || c == '1'; });
    if (bits.empty())
        return;
    bits = FitToCount(std::move(bits), FNumSwitches);
    // Comparing the strings as well lets the switches of a bank beyond 32 be set; up to 32
    // switches equal strings and equal values go together.
    if (ValueOf(bits) == FValue && bits == FBinaryValueStr)
        return;
    AssignBits(std::move(bits));
    SwitchesChanged();
}

void TDipSwitch::SetValue(std::uint32_t value)
{
    if (value == FValue)
        return;
    AssignBits(BitsOf(value, FNumSwitches));
    SwitchesChanged();
}

void TDipSwitch::AssignBits(std::string bits)
{
    FValue = ValueOf(bits);
    FBinaryValueStr = std::move(bits);
}

void TDipSwitch::SwitchesChanged()
{
    Invalidate();
    AccessibleChanged();
    // A screen reader tells the new positions without the user having to look for them.
    if (Showing())
        AnnouncePositions();
}

void TDipSwitch::AnnouncePositions() const
{
    AnnounceAccessible(this, AccessibleName() + " switches: " + AccessibleDescription());
}

void TDipSwitch::AccessiblePress()
{
    AnnouncePositions();
}

std::string TDipSwitch::AccessibleName() const
{
    if (!Hint().empty())
        return Hint();
    // In a popup the bank is the one that the popup's title names.
    if (const auto* popup = LayerCast<TPopupForm>(ParentForm()); popup && popup->Owner())
        return popup->AccessibleTitle();
    return "DIP switches";
}

std::string TDipSwitch::AccessibleDescription() const
{
    std::string text;
    for (std::size_t i = 0; i < FBinaryValueStr.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += "switch " + std::to_string(i + 1) + (FBinaryValueStr[i] == '1' ? " ON" : " OFF");
    }
    return text;
}

void TDipSwitch::Paint()
{
    const int width = Width();
    const int height = Height();
    const bool vertical = IsVertical(FOrientation);
    const int w = vertical ? width : height;
    const int h = vertical ? height : width;
    // Drawn at the screen's density (or above it), so that the levers and the label stay sharp there.
    const int scale = DrawingScale(Canvas().Scale());
    FWork.SetSize(w, h, scale);
    FFace.SetSize(width, height, scale);
    if (w > 0 && h > 0) {
        DrawUpright(w, h);
        TurnIntoFace(w, h);
    }
    if (FResizePending) {
        FResizePending = false;
        // The first paint keeps the size a definition gave; later the bank keeps its proportions.
        if (FPainted) {
            SetWidth(height);
            SetHeight(width);
        }
    }
    const double screen = Canvas().Scale();
    if (screen > 1 && screen != scale) {
        ResampleSmoothly(FFace, FShown, FFace.Width(), FFace.Height(), screen);
        BitBlt(Canvas(), 0, 0, Width(), Height(), FShown.Canvas(), 0, 0);
    } else {
        BitBlt(Canvas(), 0, 0, Width(), Height(), FFace.Canvas(), 0, 0);
    }
    // Only while the keyboard is on the bank: every other picture stays as it was.
    if (HasKeyboardFocus())
        Canvas().DrawFocusRect(ClientRect());
    FPainted = true;
}

void TDipSwitch::DrawUpright(int w, int h)
{
    DrawBox(FWork, {0, 0, w, h}, BlackPixel);
    DrawLabel(w, h);
    const int count = FNumSwitches;
    if (count == 0)
        return;
    const int slot = (w - 3) / (count + 1);
    const int gap = (w - 3 - count * slot) / count;
    const int bottom = h - 3;
    const int lever = 17 * ((h - 16) / 2) / 20;
    const std::uint32_t leverPixel = PixelOf(FSwitchColor);
    for (int i = 0; i < count; ++i) {
        const int left = gap + 1 + i * (slot + gap);
        DrawBox(FWork, {left, SlotTop, left + slot, bottom}, GrayPixel);
        const bool on = FBinaryValueStr[i] == '1';
        const TRect leverRect = on ? TRect{left, SlotTop, left + slot, SlotTop + lever}
                                   : TRect{left, bottom - lever, left + slot, bottom};
        DrawBox(FWork, leverRect, leverPixel);
    }
}

void TDipSwitch::TurnIntoFace(int w, int h)
{
    const TBitmap& work = FWork;
    const int scale = ScaleOf(FWork);
    for (int y = 0; y < FFace.PixelHeight(); ++y) {
        std::uint32_t* out = FFace.ScanLine(y);
        for (int x = 0; x < FFace.PixelWidth(); ++x) {
            const TPoint from = SourceOf(FOrientation, x, y, w * scale, h * scale);
            out[x] = work.ScanLine(from.Y)[from.X];
        }
    }
}

void TDipSwitch::RegisterClass(TClassRegistry& registry)
{
    static constexpr std::pair<const char*, TOrientationType> OrientationNames[] = {
        {"otUp", otUp}, {"otDown", otDown}, {"otLeft", otLeft}, {"otRight", otRight}};
    registry.Register<TDipSwitch>()
        .Color("SwitchColor", &TDipSwitch::SetSwitchColor)
        .Enum("Orientation", &TDipSwitch::SetOrientation, OrientationNames)
        .Property("NumSwitches", [](TDipSwitch& d, const FormValue& v, TReader& r) {
            d.SetNumSwitches(InRange<std::uint8_t>(r.Integer(v), "NumSwitches")); })
        .String("BinaryValueStr", &TDipSwitch::SetBinaryValueStr)
        .Property("Value", [](TDipSwitch& d, const FormValue& v, TReader& r) {
            d.SetValue(InRange<std::uint32_t>(r.Integer(v), "Value")); })
        .Rejected("OnClick", "A switch bank has no OnClick event: a press never changes it; use OnMouseDown.");
}
