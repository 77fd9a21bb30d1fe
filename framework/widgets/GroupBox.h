#pragma once

#include "framework/kernel/WinControl.h"

class QGroupBox;

// A frame with a caption in its top edge; it paints the frame itself so that graphic children
// (labels) show on top of it. Child controls sit at their Left and Top from the frame's top-left
// corner, caption row included.
class TCustomGroupBox : public TWinControl {
    LAYER_CLASS(TCustomGroupBox, TWinControl)
public:
    explicit TCustomGroupBox(TComponent* owner);

    TAccessibleRole AccessibleRole() const override { return arGrouping; }
    std::string AccessibleName() const override;

    // The area inside the frame and below the caption, where a native group box lays its items.
    TRect ContentsRect() const;

protected:
    QGroupBox* GroupBox() const;
    void PaintWindow(TCanvas& canvas) override;
    void TextChanged() override;
    // The frame and caption are drawn by Qt's style in the widget's font.
    bool WidgetShowsFont() const override { return true; }
};

// A group box as a form definition places it, holding other controls.
class TGroupBox : public TCustomGroupBox {
    LAYER_CLASS(TGroupBox, TCustomGroupBox)
public:
    using TCustomGroupBox::TCustomGroupBox;
};
