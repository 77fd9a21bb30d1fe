/*
 * Turns the controls' colours and fonts into Qt's. System colours are looked up in the
 * application's palette at each conversion, while other colours keep their low 24 bits. Methods
 * that set several font fields call Changed once, last, so OnChange sees the finished font.
 */
#include "framework/graphics/Graphics.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>

TColor FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

TColor ColorToRGB(TColor color)
{
    if ((color & clSystemColor) != clSystemColor)
        return color & 0xFFFFFF;
    const QPalette palette = QGuiApplication::palette();
    switch (color) {
    case clWindow: return FromQColor(palette.color(QPalette::Base));
    case clWindowText: return FromQColor(palette.color(QPalette::Text));
    case clBtnText: return FromQColor(palette.color(QPalette::ButtonText));
    case clHighlight: return FromQColor(palette.color(QPalette::Highlight));
    case clBtnFace:
    default: return FromQColor(palette.color(QPalette::Window));
    }
}

QColor ToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

void TFont::SetHeight(int height)
{
    // Rounds to whole points: -11 gives (792 + 48) / 96 = 8, and Height() turns 8 back into -11.
    // Heights of zero or more are taken as points.
    FSize = height < 0 ? (-height * 72 + 48) / 96 : height;
    Changed();
}

void TFont::Assign(const TFont& other)
{
    FName = other.FName;
    FSize = other.FSize;
    FColor = other.FColor;
    FStyle = other.FStyle;
    // OnChange itself is not copied; this font's own listener is told.
    Changed();
}

void TFont::SetFace(const std::string& name, int points, TFontStyles style)
{
    FName = name;
    FSize = points;
    FStyle = style;
    Changed();
}

QFont TFont::ToQFont() const
{
    QFont font(QString::fromStdString(FName));
    // Qt accepts only point sizes above zero.
    font.setPointSize(FSize > 0 ? FSize : 8);
    font.setBold((FStyle & fsBold) != 0);
    font.setItalic((FStyle & fsItalic) != 0);
    font.setUnderline((FStyle & fsUnderline) != 0);
    font.setStrikeOut((FStyle & fsStrikeOut) != 0);
    return font;
}
