// The photograph against the board definition: each bank of the drawing lies as the definition
// draws it, read from the rendered photographs.
#include "app/MainForm.h"
#include "controls/SetupCtrls.h"
#include "framework/core/LayerCast.h"
#include "support/MainFormFixture.h"
#include "support/SourceResources.h"
#include "support/TestMain.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

QImage Photograph(const char* name)
{
    const std::vector<unsigned char> data = SourceResource(name);
    QImage image;
    image.loadFromData(data.data(), static_cast<int>(data.size()), "JPEG");
    return image.convertToFormat(QImage::Format_RGB32);
}

double Luminance(QRgb pixel)
{
    return 0.299 * qRed(pixel) + 0.587 * qGreen(pixel) + 0.114 * qBlue(pixel);
}

// How much brighter than the bank's dark body the pixels of the area are: printed marks.
double Ink(const QImage& image, const QRect& area)
{
    constexpr double Body = 170;
    double ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += std::max(0.0, Luminance(image.pixel(x, y)) - Body);
    return ink;
}

// A switch number as the drawing prints it (bold, 3 drawing units high), light on dark.
QImage Numeral(int digit, int scale)
{
    QImage glyph(4 * scale, 4 * scale, QImage::Format_RGB32);
    glyph.fill(Qt::black);
    QPainter painter(&glyph);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(3 * scale);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(glyph.rect(), Qt::AlignCenter, QString::number(digit));
    return glyph;
}

// The normalised correlation of the template with the image at the point.
double Correlation(const QImage& image, const QImage& pattern, QPoint at)
{
    const int count = pattern.width() * pattern.height();
    double meanA = 0, meanB = 0;
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x) {
            meanA += Luminance(image.pixel(at.x() + x, at.y() + y));
            meanB += Luminance(pattern.pixel(x, y));
        }
    meanA /= count;
    meanB /= count;
    double ab = 0, aa = 0, bb = 0;
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x) {
            const double a = Luminance(image.pixel(at.x() + x, at.y() + y)) - meanA;
            const double b = Luminance(pattern.pixel(x, y)) - meanB;
            ab += a * b;
            aa += a * a;
            bb += b * b;
        }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// How well the numeral's print matches somewhere in the area: the best correlation.
double BestMatch(const QImage& image, const QRect& area, int digit, int scale)
{
    const QImage pattern = Numeral(digit, scale);
    double best = -1;
    for (int y = area.top(); y + pattern.height() <= area.bottom() + 1; ++y)
        for (int x = area.left(); x + pattern.width() <= area.right() + 1; ++x)
            best = std::max(best, Correlation(image, pattern, {x, y}));
    return best;
}

class BoardPhoto : public MainFormFixture {
protected:
    // Each bank of the definition: its ring's rectangle on the photograph and its drawn bank.
    std::vector<std::pair<TRect, const TDipSwitch*>> Banks() const
    {
        std::vector<std::pair<TRect, const TDipSwitch*>> banks;
        for (const TBoardHighlight* highlight : {Form->USBStackTypeHighlight, Form->ModeHighlight, Form->WirelessHighlight}) {
            const TRadioPanel* panel = highlight->RadioPanel();
            for (int i = 0; i < panel->ControlCount(); ++i)
                if (const auto* bank = LayerCast<TDipSwitch>(panel->Controls(i)))
                    banks.emplace_back(highlight->BoundsRect(), bank);
        }
        return banks;
    }
};

TEST_F(BoardPhoto, EachBankLiesAsTheDefinitionDrawsItOnMarkingSideAndSwitchOnesEnd)
{
    constexpr int Scale = 2;
    const QImage photo = Photograph("board@2x.jpg");
    ASSERT_EQ(photo.size(), QSize(1200, 600));
    const auto banks = Banks();
    ASSERT_EQ(banks.size(), 3u);
    for (const auto& [ring, bank] : banks) {
        const TOrientationType orientation = bank->Orientation();
        ASSERT_TRUE(orientation == otLeft || orientation == otRight)
            << bank->Name() << ": the photograph's banks have their levers moving sideways";
        const QRect area(ring.Left * Scale, ring.Top * Scale, ring.Width() * Scale, ring.Height() * Scale);
        // The ON marking is printed across the bank's top, above the first lever, on the ON side;
        // the board's edge and the bank's outer pins stay out of the reading.
        const int strip = area.height() / 5;
        const int inset = area.width() / 10;
        const int half = area.width() / 2;
        const double left = Ink(photo, QRect(area.left() + inset, area.top(), half - inset, strip));
        const double right = Ink(photo, QRect(area.left() + half, area.top(), half - inset, strip));
        const bool onAtLeft = left > right;
        EXPECT_EQ(onAtLeft, orientation == otLeft)
            << bank->Name() << ": ON marking at the " << (onAtLeft ? "left" : "right") << " (ink " << left << " : " << right
            << ")";
        // Switch 1's number and the last switch's number are printed at opposite ends, on the
        // side away from the ON marking: the number 1 matches better at its end than at the
        // other, the last number the other way.
        const QRect numbers = onAtLeft ? QRect(area.left() + half, area.top() + strip, area.width() - half, area.height() - strip)
                                       : QRect(area.left(), area.top() + strip, half, area.height() - strip);
        const QRect upper(numbers.left(), numbers.top(), numbers.width(), numbers.height() / 2);
        const QRect lower(numbers.left(), upper.bottom() + 1, numbers.width(), numbers.bottom() - upper.bottom());
        const int last = bank->NumSwitches();
        const double oneHigher = BestMatch(photo, upper, 1, Scale) - BestMatch(photo, lower, 1, Scale);
        const double lastHigher = BestMatch(photo, upper, last, Scale) - BestMatch(photo, lower, last, Scale);
        const double oneAtTop = oneHigher - lastHigher;
        EXPECT_GT(std::abs(oneAtTop), 0.05) << bank->Name() << ": the numbers are read";
        EXPECT_EQ(oneAtTop < 0, orientation == otLeft)
            << bank->Name() << ": switch 1 printed at the " << (oneAtTop < 0 ? "bottom" : "top") << " (" << oneHigher
            << " and " << lastHigher << ")";
    }
}

TEST(BoardPhotoDensities, TheOrdinaryPhotographIsTheDoubleOneReduced)
{
    const QImage ordinary = Photograph("board.jpg");
    const QImage dense = Photograph("board@2x.jpg");
    ASSERT_EQ(ordinary.size(), QSize(600, 300));
    ASSERT_EQ(dense.size(), QSize(1200, 600));
    const QImage reduced = dense.scaled(ordinary.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double difference = 0;
    for (int y = 0; y < ordinary.height(); ++y)
        for (int x = 0; x < ordinary.width(); ++x)
            difference += std::abs(Luminance(ordinary.pixel(x, y)) - Luminance(reduced.pixel(x, y)));
    difference /= ordinary.width() * ordinary.height();
    EXPECT_LT(difference, 6.0) << "mean difference in brightness: both renderings come from the same drawing";
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
