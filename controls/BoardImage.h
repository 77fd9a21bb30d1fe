#pragma once

#include "controls/HighlightHost.h"
#include "framework/core/FreeWatch.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Picture.h"

#include <cstdint>
#include <utility>
#include <vector>

class TBoardHighlight;
class TMainMenu;
class TClassRegistry;

// The first-highlight request: opens the popup of the board image's first highlight.
constexpr unsigned WM_FIRSTHIGHLIGHT = WM_USER + 162;

// Shows the board photograph, carries the highlights as children, keeps itself centred on
// its parent window and remembers where the form definition put it (its design position).
class TBoardImage : public THighlightHost {
    LAYER_CLASS(TBoardImage, THighlightHost)
public:
    explicit TBoardImage(TComponent* owner);
    ~TBoardImage() override;

    TBoardHighlight* First() const { return FFirst.Get(); }
    // Both references are dropped when the component they name is destroyed.
    void SetFirst(TBoardHighlight* first);
    TMainMenu* Menu() const override { return FMenu.Get(); }
    void SetMenu(TMainMenu* menu);
    // Whether the board is drawn smaller when its parent's client area cannot hold the picture.
    bool FitToWindow() const { return FFitToWindow; }
    void SetFitToWindow(bool fit);
    bool CenterOnForm() const { return FCenterOnForm; }
    void SetCenterOnForm(bool center) { FCenterOnForm = center; }
    bool Scale() const { return FScale; }
    void SetScale(bool scale);
    bool Center() const { return FCenter; }
    void SetCenter(bool center);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool stretch);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);
    TPicture& Picture() { return FPicture; }
    // Copies the given picture's content into the board image's own picture.
    void SetPicture(const TPicture& picture) { FPicture.Assign(picture); }

    // Left and Top as they were before the board image first centred itself: at its form's first
    // layout, or at its first paint where that came first.
    TPoint DesignPosition() const override { return FDesignPosition; }
    // How much the board is drawn smaller than designed so that it fits its window: 1 while the
    // window's client area holds the picture, else the factor by which the picture, the children's
    // places and sizes and the popups' offsets from the board are all reduced.
    double Fit() const override { return FFit; }

    void SetBounds(int left, int top, int width, int height) override;
    void WndProc(TMessage& message) override;

    TAccessibleRole AccessibleRole() const override { return arImage; }
    std::string AccessibleName() const override { return "Board photograph"; }
    std::string AccessibleDescription() const override
    {
        return "Tab moves between the rings over the switch banks; Space opens a ring's popup.";
    }

    static void RegisterClass(TClassRegistry& registry);

protected:
    void Paint() override;
    // Every visible highlight lists itself in the menu, also one that is never painted
    // because it lies outside the window.
    void Shown() override;

private:
    friend struct ControlsTestSeam;

    TRect DestRect() const;
    void PictureChanged();
    void CanAutoSize(int& width, int& height) const;
    void OpenFirstHighlight(TMessage& message);
    // Records the design position once, fits the board to its parent and centres it there.
    void FollowParent();
    // Reduces the board to the client area of the given size when the picture is larger.
    void FitInto(int clientWidth, int clientHeight);
    // The parent's client area less the controls aligned to its top and bottom.
    TRect FreeArea() const;
    void ScaleChildren();
    void DrawFitted(TCanvas& canvas, const TGraphic& graphic);

    TPicture FPicture;
    bool FStretch = false;
    bool FCenter = false;
    bool FTransparent = false;
    bool FDrawing = false;
    bool FScale = true;
    TWatched<TMainMenu> FMenu;
    bool FCenterOnForm = true;
    bool FPositionRecorded = false;
    TWatched<TBoardHighlight> FFirst;
    TPoint FDesignPosition;
    bool FAutoSize = false;
    bool FOpaque = false;
    bool FFitToWindow = false;
    double FFit = 1.0;
    // The children's bounds as designed, kept while the board is reduced.
    std::vector<std::pair<TControl*, TRect>> FDesignedChildren;
    // The picture reduced to the board's size, made again when that size changes.
    TBitmap FFitted;
};
