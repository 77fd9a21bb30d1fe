#include "controls/BoardImage.h"

#include "controls/BoardHighlight.h"
#include "framework/kernel/Application.h"
#include "framework/forms/ClassBuilder.h"
#include "framework/kernel/Form.h"
#include "framework/forms/FormReader.h"
#include "framework/kernel/Menus.h"


TBoardImage::TBoardImage(TComponent* owner) : TCustomPanel(owner)
{
    FPicture.OnChange = [this] { PictureChanged(); };
    SetBevelOuter(bvNone);
    SetBounds(Left(), Top(), 105, 105);
    FAutoSize = true;
}

TBoardImage::~TBoardImage()
{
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
    if (autoSize)
        SetBounds(Left(), Top(), Width(), Height());
}

void TBoardImage::SetBounds(int left, int top, int width, int height)
{
    // While a definition loads, sizes stand as written; the picture sizes the image once it loads.
    if (FAutoSize && !IsLoading())
        CanAutoSize(width, height);
    TCustomPanel::SetBounds(left, top, width, height);
}

void TBoardImage::CanAutoSize(int& width, int& height) const
{
    if (Align() == alNone || Align() == alLeft || Align() == alRight)
        width = FPicture.Width();
    if (Align() == alNone || Align() == alTop || Align() == alBottom)
        height = FPicture.Height();
}

void TBoardImage::PictureChanged()
{
    if (FAutoSize && FPicture.Width() > 0 && FPicture.Height() > 0)
        SetBounds(Left(), Top(), FPicture.Width(), FPicture.Height());
    if (TGraphic* graphic = FPicture.Graphic()) {
        if (!graphic->IsMetafileOrIcon())
            graphic->SetTransparent(FTransparent);
        FOpaque = !(graphic->Transparent() || (!FStretch && (graphic->Width() < Width() || graphic->Height() < Height())));
        if (DoPaletteRealize() && FDrawing)
            Repaint();
    } else {
        FOpaque = false;
    }
    if (!FDrawing)
        Invalidate();
}

bool TBoardImage::DoPaletteRealize()
{
    TGraphic* graphic = FPicture.Graphic();
    if (!Visible() || IsLoading() || !graphic || !graphic->PaletteModified())
        return false;
    if (graphic->Palette() == 0) {
        graphic->SetPaletteModified(false);
        return false;
    }
    TForm* form = ParentForm();
    if (!form || !form->Active())
        return false;
    if (FDrawing)
        form->Perform(WM_QUERYNEWPALETTE);
    else
        Application->PostMessage(form, WM_QUERYNEWPALETTE);
    graphic->SetPaletteModified(false);
    return true;
}

std::uintptr_t TBoardImage::GetPalette() const
{
    const TGraphic* graphic = FPicture.Graphic();
    return graphic ? graphic->Palette() : 0;
}

TRect TBoardImage::DestRect() const
{
    if (FStretch)
        return ClientRect();
    const int width = FPicture.Width();
    const int height = FPicture.Height();
    if (FCenter)
        return Bounds((Width() - width) / 2, (Height() - height) / 2, width, height);
    return {0, 0, width, height};
}

void TBoardImage::Paint()
{
    if (!FPositionRecorded) {
        FDesignLeft = Left();
        FDesignTop = Top();
        FPositionRecorded = true;
    }
    // Centred on the parent's outer size; C++ division truncates toward zero as wanted.
    if (FCenterOnForm && Parent())
        SetBounds((Parent()->Width() - Width()) / 2, (Parent()->Height() - Height()) / 2, Width(), Height());
    TCanvas& canvas = Canvas();
    const TRect destination = DestRect();
    const bool covered = destination.Left <= 0 && destination.Top <= 0 && destination.Right >= Width()
                         && destination.Bottom >= Height();
    if (!FOpaque || !covered) {
        canvas.Brush.Color = Color();
        canvas.Brush.Style = bsSolid;
        canvas.FillRect(ClientRect());
    }
    const bool wasDrawing = FDrawing;
    FDrawing = true;
    try {
        if (const TGraphic* graphic = FPicture.Graphic())
            graphic->Draw(canvas, destination);
    } catch (...) {
        FDrawing = wasDrawing;
        throw;
    }
    FDrawing = wasDrawing;
}

void TBoardImage::Shown()
{
    for (int i = 0; i < ControlCount(); ++i)
        if (Controls(i)->ClassName() == "TBoardHighlight" && Controls(i)->Visible())
            static_cast<TBoardHighlight*>(Controls(i))->ListInMenu();
}

void TBoardImage::WndProc(TMessage& message)
{
    if (message.Msg == WM_FIRSTHIGHLIGHT) {
        OpenFirstHighlight(message);
        return;
    }
    TCustomPanel::WndProc(message);
}

void TBoardImage::OpenFirstHighlight(TMessage& message)
{
    // Exactly as if the user had moved onto the circle, clicked it and moved away again.
    TBoardHighlight* first = FFirst.Get();
    if (!first)
        return;
    first->Perform(CM_MOUSEENTER, message.WParam, message.LParam);
    first->Click();
    first->Perform(CM_MOUSELEAVE, message.WParam, message.LParam);
    message.Result = 0;
}

void TBoardImage::RegisterClass(TClassRegistry& registry)
{
    registry.Register<TBoardImage>()
        .Reference("First", &TBoardImage::SetFirst)
        .Reference("Menu", &TBoardImage::SetMenu)
        .Bool("CenterOnForm", &TBoardImage::SetCenterOnForm)
        .Bool("Scale", &TBoardImage::SetScale)
        .Bool("AutoSize", &TBoardImage::SetAutoSize)
        .Bool("Center", &TBoardImage::SetCenter)
        .Bool("Stretch", &TBoardImage::SetStretch)
        .Bool("Transparent", &TBoardImage::SetTransparent)
        .String("Picture", [](TBoardImage& b, const std::string& name) { b.Picture().LoadFromResource(name); })
        .Property("Picture.Data", [](TBoardImage& b, const FormValue& v, TReader&) {
            if (v.kind != FormValue::Kind::Binary)
                throw EReadError(v.line, "Picture data in braces was expected.");
            b.Picture().LoadJpegData(v.bytes);
        });
}
