#pragma once

#include "framework/kernel/Control.h"

class QSize;
class QString;

// A caption drawn on its parent: one or more lines, aligned horizontally and vertically,
// optionally word-wrapped, sized to its text when AutoSize is on.
class TLabel : public TGraphicControl {
    LAYER_CLASS(TLabel, TGraphicControl)
public:
    explicit TLabel(TComponent* owner);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout layout);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool wordWrap);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool show);

    // With AutoSize on, the size follows the text: only the position is taken, and the width
    // when the text wraps.
    void SetBounds(int left, int top, int width, int height) override;
    void Loaded() override;
    TAccessibleRole AccessibleRole() const override { return arStaticText; }
    // The caption as a reader hears it: lines joined by a space, accelerator marks removed.
    std::string AccessibleName() const override;
    // A label only draws over what lies beneath it.
    bool ReadsBeneath() const override { return false; }

protected:
    void Paint() override;
    void TextChanged() override;
    void FontChanged() override;

private:
    // The caption with every line break as LF, as Qt's text drawing expects.
    QString DrawnText() const;
    int DrawFlags() const;
    // The text's extent when wrapped at the given width, or unwrapped without WordWrap.
    QSize TextExtent(int width) const;
    void AdjustBounds();

    bool FAutoSize = true;
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    bool FTransparent = false;
    bool FShowAccelChar = true;
};
