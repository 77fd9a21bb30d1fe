#pragma once

#include "framework/core/Types.h"

#include <string>

class QColor;
class QFont;

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// A font as the controls describe it: face name, size in points, colour and style.
class TFont {
public:
    const std::string& Name() const { return FName; }
    void SetName(const std::string& name) { FName = name; Changed(); }
    int Size() const { return FSize; }
    void SetSize(int points) { FSize = points; Changed(); }
    // Negative heights are character heights in pixels at 96 pixels per inch.
    int Height() const { return -(FSize * 96 + 36) / 72; }
    void SetHeight(int height);
    TColor Color() const { return FColor; }
    void SetColor(TColor color) { FColor = color; Changed(); }
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style) { FStyle = style; Changed(); }
    // Name, size and style in one change: whoever follows the font (a label measuring its text)
    // then works once, with the font it shows, not once with each step on the way.
    void SetFace(const std::string& name, int points, TFontStyles style);
    void Assign(const TFont& other);

    QFont ToQFont() const;
    std::function<void()> OnChange;
    friend bool operator==(const TFont& a, const TFont& b)
    {
        return a.FName == b.FName && a.FSize == b.FSize && a.FColor == b.FColor && a.FStyle == b.FStyle;
    }

private:
    void Changed() const { if (OnChange) OnChange(); }

    std::string FName = "MS Sans Serif";
    int FSize = 8;
    TColor FColor = clWindowText;
    TFontStyles FStyle = 0;
};

enum TBrushStyle { bsSolid, bsClear };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);
