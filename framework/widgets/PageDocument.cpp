#include "framework/widgets/PageDocument.h"

#include "framework/graphics/Bitmap.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Files.h"
#include "framework/kernel/Form.h"
#include "framework/qt/QtBridge.h"
#include "framework/widgets/PrintModule.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

namespace {

constexpr int LayoutDpi = 96;

QImage Enlarged(const QImage& image, QSize size, bool crisp)
{
    if (image.size() == size)
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, crisp ? Qt::FastTransformation : Qt::SmoothTransformation);
}

}

struct TPageDocument::TPicturePart {
    QImage Image;
    TRect Box;
    bool Crisp;
};

TPageDocument::TPageDocument() = default;

TPageDocument::~TPageDocument() = default;

void TPageDocument::AddPicture(const TGraphic& graphic, const TRect& box, bool crisp)
{
    TBitmap bitmap(graphic.Width(), graphic.Height());
    if (bitmap.Empty())
        return;
    graphic.Draw(bitmap.Canvas(), Bounds(0, 0, graphic.Width(), graphic.Height()));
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
    FPictures.push_back(std::make_unique<TPicturePart>(
        TPicturePart{bitmap.Image().copy(), Bounds(at.X, at.Y, bitmap.Width(), bitmap.Height()), true}));
}

void TPageDocument::AddText(const std::string& text, const TRect& box, int pointSize, bool bold)
{
    FTexts.push_back({text, box, pointSize, bold});
}

void TPageDocument::Paint(QPainter& painter, double scale) const
{
    // Pictures go in at device resolution so no viewer or printer smooths their edges later.
    for (const auto& picture : FPictures) {
        const TPicturePart& part = *picture;
        const QRect target(std::lround(part.Box.Left * scale), std::lround(part.Box.Top * scale),
                           std::lround(part.Box.Width() * scale), std::lround(part.Box.Height() * scale));
        // A PDF would otherwise store pictures as JPEG, blurring drawn edges.
        painter.setRenderHint(QPainter::LosslessImageRendering, part.Crisp);
        painter.drawImage(target.topLeft(), Enlarged(part.Image, target.size(), part.Crisp));
    }
    painter.save();
    painter.scale(scale, scale);
    painter.setPen(Qt::black);
    for (const TTextPart& part : FTexts) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(std::max(1, part.PointSize * LayoutDpi / 72));
        font.setBold(part.Bold);
        painter.setFont(font);
        painter.drawText(QRect(part.Box.Left, part.Box.Top, part.Box.Width(), part.Box.Height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(part.Text));
    }
    painter.restore();
}

QImage TPageDocument::Render(int scale) const
{
    QImage image(FWidth * scale, FHeight * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = static_cast<int>(std::lround(LayoutDpi * scale / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    Paint(painter, scale);
    return image;
}

void TPageDocument::SavePdf(const std::string& path, int scale) const
{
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
    const TPrintJob job{parent ? WidgetOf(*parent) : nullptr, FTitle, FWidth, FHeight,
                        [this](QPainter& painter, double scale) { Paint(painter, scale); }};
    const TPrintOutcome outcome = PrintThroughModule(job);
    if (outcome == TPrintOutcome::PrinterFailed)
        throw Exception("the printer could not be started");
    return outcome == TPrintOutcome::Printed;
}
