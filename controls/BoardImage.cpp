/*
 * Draws a picture as a panel that sizes itself to it, shrinks when its parent is too small and
 * takes its child highlights along. The form's layout message and each paint run FollowParent,
 * which finds the free area, lets FitInto choose the factor FFit, then centres the board. FFit is
 * the shared state: sizes, children and drawing are all derived from it, so it changes only in
 * FitInto. Changes to the picture or to how it is drawn meet in PictureChanged, which drops the
 * reduced copy and works out anew whether the picture hides the background.
 */
#include "controls/BoardImage.h"

#include "controls/BoardHighlight.h"
#include "framework/forms/ClassBuilder.h"
#include "framework/forms/FormReader.h"
#include "framework/kernel/Menus.h"
#include "framework/core/LayerCast.h"
#include "framework/graphics/Resample.h"

#include <algorithm>
#include <cmath>

namespace {

// A length of the design reduced by the fit, to whole pixels.
int FittedLength(int length, double fit)
{
    // Halves round away from zero: 105 at a fit of 0.5 gives 52.5, so 53. A fit of exactly 1.0
    // returns the length untouched.
    return fit == 1.0 ? length : static_cast<int>(std::lround(length * fit));
}

}

TBoardImage::TBoardImage(TComponent* owner) : THighlightHost(owner)
{
    FPicture.OnChange = [this] { PictureChanged(); };
    SetBevelOuter(bvNone);
    SetBounds(Left(), Top(), 105, 105);
    // Turned on last: with it already on, SetBounds could replace the 105 by 105 above with the
    // size of the still empty picture.
    FAutoSize = true;
}

TBoardImage::~TBoardImage()
{
    // FPicture is declared before FFitted and so destroyed after it; a late change notice would
    // make PictureChanged resize a bitmap that is gone.
    FPicture.OnChange = nullptr;
}

void TBoardImage::SetFirst(TBoardHighlight* first)
{
    FFirst.Set(first);
}

void TBoardImage::SetMenu(TMainMenu* menu)
{
    FMenu.Set(menu);
}

void TBoardImage::SetFitToWindow(bool fit)
{
    if (fit == FFitToWindow)
        return;
    FFitToWindow = fit;
    // A repaint is enough, since Paint calls FollowParent, which fits the board anew.
    Invalidate();
}

void TBoardImage::SetScale(bool scale)
{
    if (scale == FScale)
        return;
    FScale = scale;
    PictureChanged();
}

void TBoardImage::SetCenter(bool center)
{
    if (center == FCenter)
        return;
    FCenter = center;
    PictureChanged();
}

void TBoardImage::SetStretch(bool stretch)
{
    if (stretch == FStretch)
        return;
    FStretch = stretch;
    PictureChanged();
}

void TBoardImage::SetTransparent(bool transparent)
{
    if (transparent == FTransparent)
        return;
    FTransparent = transparent;
    PictureChanged();
}

void TBoardImage::SetAutoSize(bool autoSize)
{
    if (autoSize == FAutoSize)
        return;
    FAutoSize = autoSize;
    // Passing the present bounds again lets CanAutoSize put the picture's size in their place.
    // Turning the property off keeps the size reached.
    if (autoSize)
        SetBounds(Left(), Top(), Width(), Height());
}

void TBoardImage::SetBounds(int left, int top, int width, int height)
{
    // While a definition loads, sizes stand as written; the picture sizes the image once it loads.
    if (FAutoSize && !IsLoading())
        CanAutoSize(width, height);
    THighlightHost::SetBounds(left, top, width, height);
}

// Replaces only the sides that the alignment leaves open: an alTop board keeps the width it is
// given and takes its height from the picture, while alClient keeps both.
void TBoardImage::CanAutoSize(int& width, int& height) const
{
    if (Align() == alNone || Align() == alLeft || Align() == alRight)
        width = FittedLength(FPicture.Width(), FFit);
    if (Align() == alNone || Align() == alTop || Align() == alBottom)
        height = FittedLength(FPicture.Height(), FFit);
}

void TBoardImage::PictureChanged()
{
    // Emptied even if the board's size stays the same, because DrawFitted compares sizes only and
    // would go on showing the old picture.
    FFitted.SetSize(0, 0);
    if (FAutoSize && FPicture.Width() > 0 && FPicture.Height() > 0)
        SetBounds(Left(), Top(), FittedLength(FPicture.Width(), FFit), FittedLength(FPicture.Height(), FFit));
    if (TGraphic* graphic = FPicture.Graphic()) {
        graphic->SetTransparent(FTransparent);
        // Compared after SetBounds above, so with the new size. A picture smaller than the board
        // and not stretched leaves background to be filled.
        FOpaque = !(graphic->Transparent() || (!FStretch && (graphic->Width() < Width() || graphic->Height() < Height())));
    } else {
        FOpaque = false;
    }
    // A change raised by drawing itself must not ask for another paint, or painting could repeat
    // without end.
    if (!FDrawing)
        Invalidate();
}

TRect TBoardImage::DestRect() const
{
    // A reduced board already has the reduced size, so the picture fills it whole and centring has
    // nothing left to do.
    if (FStretch || FFit != 1.0)
        return ClientRect();
    const int width = FPicture.Width();
    const int height = FPicture.Height();
    if (FCenter)
        return Bounds((Width() - width) / 2, (Height() - height) / 2, width, height);
    return {0, 0, width, height};
}

void TBoardImage::FollowParent()
{
    // Must come before any move below, and only once, or a centred place would be recorded as the
    // design position.
    if (!FPositionRecorded) {
        FDesignPosition = {Left(), Top()};
        FPositionRecorded = true;
    }
    const TRect free = Parent() ? FreeArea() : TRect{};
    // Zero sizes make FitInto choose 1.0, which also brings a reduced board back to full size once
    // FitToWindow is off. Fitting comes before centring, which needs the final width and height.
    if (Parent())
        FitInto(FFitToWindow ? free.Width() : 0, FFitToWindow ? free.Height() : 0);
    // Centred on the parent's outer size; C++ division truncates toward zero as wanted. A reduced
    // board is centred in the client area left free by the controls aligned above and below it
    // (the heading), which it then fits.
    if (FCenterOnForm && Parent() && FFit != 1.0)
        SetBounds(free.Left + (free.Width() - Width()) / 2, free.Top + (free.Height() - Height()) / 2, Width(), Height());
    else if (FCenterOnForm && Parent())
        SetBounds((Parent()->Width() - Width()) / 2, (Parent()->Height() - Height()) / 2, Width(), Height());
}

void TBoardImage::Paint()
{
    // Placed first, because this can change the board's size, on which everything below depends.
    FollowParent();
    TCanvas& canvas = Canvas();
    const TRect destination = DestRect();
    const bool covered = destination.Left <= 0 && destination.Top <= 0 && destination.Right >= Width()
                         && destination.Bottom >= Height();
    if (!FOpaque || !covered) {
        canvas.Brush.Color = Color();
        canvas.Brush.Style = bsSolid;
        canvas.FillRect(ClientRect());
    }
    // The former value is put back rather than false, so a paint nested in another does not end
    // the outer one's guard; the handler below does the same when drawing throws.
    const bool wasDrawing = FDrawing;
    FDrawing = true;
    try {
        if (const TGraphic* graphic = FPicture.Graphic(); graphic && FFit != 1.0 && !FStretch)
            DrawFitted(canvas, *graphic);
        else if (graphic)
            graphic->Draw(canvas, destination);
    } catch (...) {
        FDrawing = wasDrawing;
        throw;
    }
    FDrawing = wasDrawing;
}

// Needs a parent. With a client height of 600, a heading ending at 40 and a bottom control
// starting at 560, rows 40 to 560 stay free.
TRect TBoardImage::FreeArea() const
{
    TRect free = Bounds(0, 0, Parent()->ClientWidth(), Parent()->ClientHeight());
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        const TControl* sibling = Parent()->Controls(i);
        if (sibling == this || !sibling->Visible())
            continue;
        if (sibling->Align() == alTop)
            free.Top = std::max(free.Top, sibling->Top() + sibling->Height());
        else if (sibling->Align() == alBottom)
            free.Bottom = std::min(free.Bottom, sibling->Top());
    }
    // Overlapping top and bottom controls give a height of 0, not a negative one; FitInto then
    // leaves the board unreduced.
    free.Bottom = std::max(free.Top, free.Bottom);
    return free;
}

void TBoardImage::FitInto(int clientWidth, int clientHeight)
{
    const int width = FPicture.Width();
    const int height = FPicture.Height();
    double fit = 1.0;
    // The smaller ratio wins so that both sides fit: a 1000 by 800 picture in 800 by 700 gives 0.8
    // and 0.875, so 0.8 and a board of 800 by 640. The fit never exceeds 1.
    if (FAutoSize && !FStretch && width > 0 && height > 0 && clientWidth > 0 && clientHeight > 0
        && (clientWidth < width || clientHeight < height))
        fit = std::min(static_cast<double>(clientWidth) / width, static_cast<double>(clientHeight) / height);
    // Each paint comes through here; without this return, the Invalidate below would call for the
    // next paint every time.
    if (fit == FFit)
        return;
    // Recorded only on leaving full size, while the children still stand as designed. Going from
    // 0.8 to 0.6 scales from these bounds again, so rounding errors do not add up.
    if (FFit == 1.0) {
        FDesignedChildren.clear();
        for (int i = 0; i < ControlCount(); ++i)
            FDesignedChildren.emplace_back(Controls(i), Controls(i)->BoundsRect());
    }
    // Set before SetBounds, since CanAutoSize computes the size from FFit.
    FFit = fit;
    SetBounds(Left(), Top(), FittedLength(width, fit), FittedLength(height, fit));
    ScaleChildren();
    Invalidate();
}

void TBoardImage::ScaleChildren()
{
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        const auto designed = std::find_if(FDesignedChildren.begin(), FDesignedChildren.end(),
                                           [child](const auto& entry) { return entry.first == child; });
        // A child added while the board was reduced has no recorded bounds and stays as it is.
        if (designed == FDesignedChildren.end())
            continue;
        const TRect& r = designed->second;
        // At 0.5, edges 11 and 20 become 6 and 10. Rounding the width of 9 to 5 instead would end
        // at 11, over a neighbour that starts at 20 and moves to 10.
        const int left = FittedLength(r.Left, FFit);
        const int top = FittedLength(r.Top, FFit);
        // Edges are reduced, not sizes, so that neighbours keep their gaps; a ring keeps 2 pixels.
        child->SetBounds(left, top, std::max(2, FittedLength(r.Right, FFit) - left),
                         std::max(2, FittedLength(r.Bottom, FFit) - top));
        if (auto* highlight = LayerCast<TBoardHighlight>(child))
            highlight->ForgetLooks();
    }
}

void TBoardImage::DrawFitted(TCanvas& canvas, const TGraphic& graphic)
{
    const double scale = canvas.Scale();
    // The pixel width is compared too, so a screen of another density gets a new copy: a board 800
    // wide needs 800 pixels at scale 1 but 1200 at 1.5.
    if (FFitted.Width() != Width() || FFitted.Height() != Height()
        || FFitted.PixelWidth() != static_cast<int>(std::ceil(Width() * scale))) {
        TBitmap whole;
        // Drawn at the next whole scale, 2 for a screen at 1.5, so that the resampling starts from
        // at least the screen's density.
        whole.SetSize(graphic.Width(), graphic.Height(), std::max(1.0, std::ceil(scale)));
        graphic.Draw(whole.Canvas(), Bounds(0, 0, graphic.Width(), graphic.Height()));
        whole.Canvas().Release();
        ResampleSmoothly(whole, FFitted, Width(), Height(), scale);
    }
    BitBlt(canvas, 0, 0, Width(), Height(), FFitted.Canvas(), 0, 0);
}

// Repeated calls add nothing, as ListInMenu returns once it has run. It takes the menu at that
// first call, so Menu must be set before.
void TBoardImage::Shown()
{
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* highlight = LayerCast<TBoardHighlight>(Controls(i)); highlight && highlight->Visible())
            highlight->ListInMenu();
}

void TBoardImage::WndProc(TMessage& message)
{
    if (message.Msg == WM_FIRSTHIGHLIGHT) {
        OpenFirstHighlight(message);
        return;
    }
    // The form's layout places the board before the form paints, so that its first paint
    // already draws it where it stays; each paint still places it again.
    if (message.Msg == CM_FORMLAIDOUT)
        FollowParent();
    THighlightHost::WndProc(message);
}

void TBoardImage::OpenFirstHighlight(TMessage& message)
{
    // Exactly as if the user had moved onto the circle, clicked it and moved away again.
    TBoardHighlight* first = FFirst.Get();
    // Without a first highlight, the message's Result stays as the sender set it.
    if (!first)
        return;
    first->OpenPinned();
    message.Result = 0;
}

void TBoardImage::RegisterClass(TClassRegistry& registry)
{
    registry.RegisterAbstract<THighlightHost>();
    registry.Register<TBoardImage>()
        .Reference("First", &TBoardImage::SetFirst)
        .Reference("Menu", &TBoardImage::SetMenu)
        .Bool("CenterOnForm", &TBoardImage::SetCenterOnForm)
        .Bool("FitToWindow", &TBoardImage::SetFitToWindow)
        .Bool("Scale", &TBoardImage::SetScale)
        .Bool("AutoSize", &TBoardImage::SetAutoSize)
        .Bool("Center", &TBoardImage::SetCenter)
        .Bool("Stretch", &TBoardImage::SetStretch)
        .Bool("Transparent", &TBoardImage::SetTransparent)
        .String("Picture", [](TBoardImage& b, const std::string& name) { b.Picture().LoadFromResource(name); })
        .Property("Picture.Data", [](TBoardImage& b, const FormValue& v, TReader&) {
            // Only binary data is taken as JPEG bytes; another kind of value stops the reading
            // with an error that carries its line in the definition.
            if (v.kind != FormValue::Kind::Binary)
                throw EReadError(v.line, "Picture data in braces was expected.");
            b.Picture().LoadJpegData(v.bytes);
        });
}
