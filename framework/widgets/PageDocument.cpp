/*
 * Collects pictures, rings and text blocks in layout pixels and replays them on a PNG image, a PDF
 * writer or a printer. The Add methods copy their input into three lists, and Paint draws the
 * pictures first, then the rings, then the text, so text lies on top whatever the order of the
 * calls. The outputs differ only in the device and in the scale, the number of device pixels per
 * layout pixel. Both file formats are encoded in memory before the file is written, so a failed
 * encoding leaves an existing file as it was.
 */
#include "framework/widgets/PageDocument.h"

#include "framework/graphics/Bitmap.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Files.h"
#include "framework/kernel/Control.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/QtBridge.h"
#include "framework/widgets/PrintModule.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

constexpr int LayoutDpi = 96;

int HorizontalFlag(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    case taLeftJustify: break;
    }
    return Qt::AlignLeft;
}

int VerticalFlag(TTextLayout layout)
{
    switch (layout) {
    case tlCenter: return Qt::AlignVCenter;
    case tlBottom: return Qt::AlignBottom;
    case tlTop: break;
    }
    return Qt::AlignTop;
}

// On a painter in layout pixels.
void PaintText(QPainter& painter, const TPageText& part)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // Qt refuses a pixel size of zero or less, so the smallest font is one pixel.
    font.setPixelSize(std::max(1, part.PixelSize));
    font.setBold(part.Bold);
    painter.setFont(font);
    const QRect box(part.Box.Left, part.Box.Top, part.Box.Width(), part.Box.Height());
    const int flags = HorizontalFlag(part.Alignment) | VerticalFlag(part.Layout) | Qt::TextWordWrap;
    const QString text = QString::fromStdString(part.Text);
    if (part.Background != clNone) {
        // Measured with the same box, flags and font as the drawing below, so the backing follows
        // the alignment and the wrapped lines. It is filled first, or it would cover the text.
        const QRect used = painter.fontMetrics().boundingRect(box, flags, text);
        painter.fillRect(used.adjusted(-3, -1, 3, 1), ToQColor(part.Background));
    }
    painter.setPen(ToQColor(part.Color));
    painter.drawText(box, flags, text);
}

QImage Enlarged(const QImage& image, QSize size, bool crisp)
{
    if (image.size() == size)
        return image;
    // The picture is stretched to the exact size even when its proportions differ. A crisp picture
    // takes the nearest source pixel: at twice the size each pixel becomes a 2 x 2 block with no
    // blended colours.
    return image.scaled(size, Qt::IgnoreAspectRatio, crisp ? Qt::FastTransformation : Qt::SmoothTransformation);
}

}

struct TPageDocument::TPicturePart {
    QImage Image;
    TRect Box;
    bool Crisp;
};

TPageDocument::TPageDocument() = default;

// Defined here, where TPicturePart is complete: the header only declares it, and unique_ptr needs
// the whole type to delete a picture.
TPageDocument::~TPageDocument() = default;

void TPageDocument::AddPicture(const TGraphic& graphic, const TRect& box, bool crisp)
{
    TBitmap bitmap(graphic.Width(), graphic.Height());
    if (bitmap.Empty())
        return;
    graphic.Draw(bitmap.Canvas(), Bounds(0, 0, graphic.Width(), graphic.Height()));
    // copy() gives the page pixels of its own, since the local bitmap is gone by the time the page
    // is painted. Later changes to the graphic do not reach the page either.
    bitmap.Canvas().Release();
    FPictures.push_back(std::make_unique<TPicturePart>(TPicturePart{bitmap.Image().copy(), box, crisp}));
}

void TPageDocument::AddControlPicture(TWinControl& control, TPoint at)
{
    TBitmap bitmap;
    control.PaintTo(bitmap);
    if (bitmap.Empty())
        return;
    bitmap.Canvas().Release();
    // The box takes its size from the painted bitmap, so one bitmap pixel covers one layout pixel
    // and only the scale of the output enlarges it.
    FPictures.push_back(std::make_unique<TPicturePart>(
        TPicturePart{bitmap.Image().copy(), Bounds(at.X, at.Y, bitmap.Width(), bitmap.Height()), true}));
}

void TPageDocument::AddControlPicture(TGraphicControl& control, TPoint at)
{
    TBitmap bitmap(control.Width(), control.Height());
    if (bitmap.Empty())
        return;
    // The control paints at its place on its parent: that place is the bitmap's corner.
    bitmap.Canvas().SetOrigin({-control.Left(), -control.Top()});
    control.PaintOn(bitmap.Canvas());
    bitmap.Canvas().Release();
    FPictures.push_back(std::make_unique<TPicturePart>(
        TPicturePart{bitmap.Image().copy(), Bounds(at.X, at.Y, bitmap.Width(), bitmap.Height()), true}));
}

void TPageDocument::AddText(const std::string& text, const TRect& box, int pointSize, bool bold)
{
    TPageText part;
    part.Text = text;
    part.Box = box;
    // There are 72 points to an inch. Multiplying before dividing keeps the precision of whole
    // numbers: 10 points give 960 / 72 = 13 pixels, while 96 / 72 taken first would be 1 and give
    // 10.
    part.PixelSize = std::max(1, pointSize * LayoutDpi / 72);
    part.Bold = bold;
    AddText(part);
}

void TPageDocument::AddText(const TPageText& text)
{
    FTexts.push_back(text);
}

void TPageDocument::AddRing(const TRect& box, TColor color, int penWidth)
{
    FRings.push_back({box, color, penWidth});
}

void TPageDocument::Paint(QPainter& painter, double scale) const
{
    // Pictures go in at device resolution so no viewer or printer smooths their edges later.
    for (const auto& picture : FPictures) {
        const TPicturePart& part = *picture;
        // The painter is not scaled yet, so the box is converted to device pixels by hand: at
        // scale 2.5 a left edge of 10 becomes 25 and a width of 101 becomes 253.
        const QRect target(std::lround(part.Box.Left * scale), std::lround(part.Box.Top * scale),
                           std::lround(part.Box.Width() * scale), std::lround(part.Box.Height() * scale));
        // A PDF would otherwise store pictures as JPEG, blurring drawn edges.
        painter.setRenderHint(QPainter::LosslessImageRendering, part.Crisp);
        painter.drawImage(target.topLeft(), Enlarged(part.Image, target.size(), part.Crisp));
    }
    // Scaling starts only after the pictures, which are already in device pixels and would
    // otherwise be enlarged twice. The matching restore gives the painter back without the scale,
    // pen and brush set from here on.
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const TRingPart& ring : FRings) {
        painter.setPen(QPen(ToQColor(ring.Color), ring.PenWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen draws centred on its path, so half its width is taken off every side to keep the
        // ring inside its box. A box 20 wide with a pen of 4 gets an ellipse 16 wide, whose stroke
        // reaches out to 20 again.
        const double inset = ring.PenWidth / 2.0;
        painter.drawEllipse(QRectF(ring.Box.Left + inset, ring.Box.Top + inset, ring.Box.Width() - 2 * inset,
                                   ring.Box.Height() - 2 * inset));
    }
    for (const TPageText& part : FTexts)
        PaintText(painter, part);
    painter.restore();
}

QImage TPageDocument::Render(int scale) const
{
    QImage image(FWidth * scale, FHeight * scale, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the paper has to be filled before anything is drawn.
    image.fill(Qt::white);
    // Stores the resolution so that the picture keeps the page's physical size at any scale: 96 *
    // 2 / 0.0254 gives 7559 dots per metre.
    const int dotsPerMeter = static_cast<int>(std::lround(LayoutDpi * scale / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    Paint(painter, scale);
    return image;
}

void TPageDocument::SavePdf(const std::string& path, int scale) const
{
    // Declared outside the inner block so that the painter, the writer and the buffer are finished
    // and gone before the bytes are read.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromStdString(FTitle));
        // The layout's own size in points (an A4 page within a point), so that every layout
        // pixel lands on whole device pixels when the page is rendered at the same resolution.
        writer.setPageSize(QPageSize(QSizeF(FWidth * 72.0 / LayoutDpi, FHeight * 72.0 / LayoutDpi), QPageSize::Point,
                                     QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Makes one layout pixel exactly scale device pixels, the same factor that Paint gets
        // below; changing one without the other would draw the page too large or too small.
        writer.setResolution(LayoutDpi * scale);
        QPainter painter;
        if (!painter.begin(&writer))
            throw Exception("the PDF page could not be started");
        Paint(painter, scale);
        painter.end();
    }
    WriteFileAtomically(path, bytes.toStdString());
}

void TPageDocument::SavePng(const std::string& path, int scale) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!Render(scale).save(&buffer, "PNG"))
        throw Exception("the picture could not be encoded as PNG");
    WriteFileAtomically(path, bytes.toStdString());
}

bool TPageDocument::Print(TForm* parent) const
{
    // The print dialog lies above the program window the user was in, as the file dialogs do.
    QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : parent ? WidgetOf(*parent) : nullptr;
    // The page travels as a callback, so the printing side supplies the painter and the scale,
    // which need not be a whole number as it is for the files. The callback refers to this page,
    // which must outlive the job.
    const TPrintJob job{owner, FTitle, FWidth, FHeight,
                        [this](QPainter& painter, double scale) { Paint(painter, scale); }};
    const TPrintOutcome outcome = PrintThroughModule(job);
    if (outcome == TPrintOutcome::PrinterFailed)
        throw Exception("the printer could not be started");
    return outcome == TPrintOutcome::Printed;
}
