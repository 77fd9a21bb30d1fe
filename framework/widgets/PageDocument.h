#pragma once

#include "framework/core/Types.h"
#include "framework/graphics/Graphics.h"

#include <memory>
#include <string>
#include <vector>

class QImage;
class QPainter;
class TForm;
class TGraphic;
class TGraphicControl;
class TWinControl;

// A block of text on a page; a PDF file keeps it as text that can be selected and searched.
struct TPageText {
    std::string Text;
    TRect Box;
    // The font's height in layout pixels.
    int PixelSize = 11;
    bool Bold = false;
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    TColor Color = clBlack;
    // clNone, or the colour of a box just around the text that makes it readable over a picture.
    TColor Background = clNone;
};

// One page of pictures and text, laid out in screen pixels (96 per inch) and drawn at the
// resolution of a PDF file, a PNG picture or a printer. Pictures marked crisp are enlarged by
// repeating pixels, so drawn controls keep their sharp edges at any resolution.
class TPageDocument {
public:
    // An A4 page: 794 x 1123 pixels at 96 per inch (595.5 x 842.25 points).
    TPageDocument();
    ~TPageDocument();
    TPageDocument(const TPageDocument&) = delete;
    TPageDocument& operator=(const TPageDocument&) = delete;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void AddPicture(const TGraphic& graphic, const TRect& box, bool crisp);
    // A windowed control's face with its graphic children, as the screen shows them.
    void AddControlPicture(TWinControl& control, TPoint at);
    // A graphic control alone, as it draws itself, with its top-left corner at the point.
    void AddControlPicture(TGraphicControl& control, TPoint at);
    void AddText(const std::string& text, const TRect& box, int pointSize, bool bold = false);
    void AddText(const TPageText& text);
    // The outline of the ellipse that fills the box, drawn as lines (sharp at any resolution).
    void AddRing(const TRect& box, TColor color, int penWidth);
    void SetTitle(const std::string& title) { FTitle = title; }

    // Write the page atomically; throw Exception with the reason when that fails.
    void SavePdf(const std::string& path, int scale) const;
    void SavePng(const std::string& path, int scale) const;
    // Asks through the print dialog; false when the user cancels. Throws when printing fails.
    bool Print(TForm* parent) const;

private:
    struct TPicturePart;
    struct TRingPart {
        TRect Box;
        TColor Color;
        int PenWidth;
    };
    void Paint(QPainter& painter, double scale) const;
    // The page at the given number of device pixels per layout pixel, as a picture.
    QImage Render(int scale) const;

    int FWidth = 794;
    int FHeight = 1123;
    std::string FTitle;
    std::vector<std::unique_ptr<TPicturePart>> FPictures;
    std::vector<TRingPart> FRings;
    std::vector<TPageText> FTexts;
};
