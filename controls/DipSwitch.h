#pragma once

#include "framework/graphics/Bitmap.h"
#include "framework/kernel/Control.h"

#include <cstdint>
#include <string>
#include <string_view>

class TClassRegistry;

// The direction in which a switch bank is drawn: otUp and otDown lie on one axis (switches in a
// row), otLeft and otRight on the other (switches in a column).
enum TOrientationType : std::uint8_t { otUp, otDown, otLeft, otRight };

// A drawn bank of DIP switches showing how the board's switches must be set. It keeps one bit per
// switch both as a number and as a string of "0"/"1", switch 1 first; a press never changes it.
class TDipSwitch : public TGraphicControl {
    LAYER_CLASS(TDipSwitch, TGraphicControl)
public:
    explicit TDipSwitch(TComponent* owner);

    TColor SwitchColor() const { return FSwitchColor; }
    void SetSwitchColor(TColor color);
    TOrientationType Orientation() const { return FOrientation; }
    // A move to the other axis exchanges width and height at the next paint, once painted.
    void SetOrientation(TOrientationType orientation);
    std::uint8_t NumSwitches() const { return FNumSwitches; }
    // Cuts or pads the value string at its front, so the value follows the string.
    void SetNumSwitches(std::uint8_t count);
    const std::string& BinaryValueStr() const { return FBinaryValueStr; }
    // Keeps only "0" and "1", cuts or pads at the front; a text without either is ignored.
    void SetBinaryValueStr(std::string_view text);
    std::uint32_t Value() const { return FValue; }
    // Bits at or above the switch count are dropped.
    void SetValue(std::uint32_t value);

    TAccessibleRole AccessibleRole() const override { return arGraphic; }
    std::string AccessibleName() const override;
    std::string AccessibleDescription() const override;
    // The bank only shows the switch positions; the options set them.
    unsigned AccessibleState() const override { return TGraphicControl::AccessibleState() | asReadOnly; }
    // Tab reaches the bank after the options, so that a screen reader reads its positions; a
    // click leaves the keyboard on the option it was on.
    bool KeyboardReachable() const override { return true; }
    bool ClickTakesKeyboard() const override { return false; }
    // Space and Enter change nothing: they say the positions again.
    void AccessiblePress() override;

    static void RegisterClass(TClassRegistry& registry);

protected:
    void Paint() override;

private:
    void AssignBits(std::string bits);
    void SwitchesChanged();
    void AnnouncePositions() const;
    void DrawUpright(int width, int height);
    void PrepareLabel();
    void DrawLabel(int width, int height);
    void TurnIntoFace(int width, int height);

    TOrientationType FOrientation = otUp;
    std::uint8_t FNumSwitches = 3;
    std::uint32_t FValue = 0;
    std::string FBinaryValueStr = "000";
    TColor FSwitchColor = clWhite;
    TBitmap FFace;
    TBitmap FWork;
    TBitmap FLabel;
    // The face reduced to a fractional screen density.
    TBitmap FShown;
    bool FResizePending = false;
    bool FPainted = false;
};
