/*
 * Draws a highlight's ring over a copy of its background, once for each look. BuildLooks copies
 * the background into each bitmap and passes it to BlendRing, which derives a weight for a pixel
 * from its distance to the centre and mixes in the kind's colour through BlendChannel. LookFor
 * chooses which picture applies.
 */
#include "controls/HighlightLooks.h"

#include <algorithm>
#include <cmath>

namespace {

// Indexed by THighlightType, so the rows follow its order. The numbers are the resting, glow and
// lit opacities as TKindLook declares them, which is not the order of THighlightLook.
constexpr TKindLook KindLooks[] = {
    {clBlue, 0.25f, 1.0f, 0.5f},
    {clYellow, 0.5f, 1.0f, 0.75f},
    {clRed, 0.5f, 1.0f, 0.75f},
};

// Inside 0.77 of the half size the ring is a faint disc; 0.5929 is 0.77 squared.
constexpr float DiscLimit = 0.5929f;
constexpr float DiscWeight = 0.16f;
constexpr float RingPeak = 0.875f;
constexpr std::uint32_t WhitePixel = 0x00FFFFFF;

std::uint32_t BlendChannel(std::uint32_t pixel, int shift, float kind, float a)
{
    const float old = static_cast<float>((pixel >> shift) & 0xFF);
    // An old value of 0, a kind value of 255 and a weight of 0.5 give 127.5, stored as 128.
    const float mixed = std::nearbyint(old * (1.0f - a) + kind * a);
    return static_cast<std::uint32_t>(std::clamp(mixed, 0.0f, 255.0f)) << shift;
}

}

const TKindLook& KindLookOf(THighlightType kind)
{
    return KindLooks[kind];
}

THighlightLook LookFor(bool lit, bool active)
{
    if (lit && active)
        return hlGlow;
    return lit || active ? hlLit : hlResting;
}

void BlendRing(TBitmap& bitmap, TColor color, float opacity, bool glow)
{
    // Device pixels: on a high-density screen the ring is as fine as the screen.
    const int width = bitmap.PixelWidth();
    const int height = bitmap.PixelHeight();
    // The ring is scaled by the size less one: a single row or column has no ring.
    if (width < 2 || height < 2)
        return;
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    const TColor rgb = ColorToRGB(color);
    const float red = GetRValue(rgb);
    const float green = GetGValue(rgb);
    const float blue = GetBValue(rgb);
    // Maps the first and last pixel to -1 and 1: at width 21 the step is 0.1 and x = 10 is the
    // centre.
    const float sx = 2.0f / static_cast<float>(width - 1);
    const float sy = 2.0f / static_cast<float>(height - 1);
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = bitmap.ScanLine(y);
        const float v = static_cast<float>(y) * sy - 1.0f;
        for (int x = 0; x < width; ++x) {
            const float u = static_cast<float>(x) * sx - 1.0f;
            const float d = u * u + v * v;
            if (d >= 1.0f)
                continue;
            std::uint32_t pixel = row[x];
            float weight = DiscWeight;
            if (d >= DiscLimit) {
                // Falls linearly from 1 at radius 0.875 to 0 at the rim, and to 0.16 at radius
                // 0.77, which equals the disc's weight, so without glow the two join smoothly.
                weight = 1.0f - 8.0f * std::fabs(std::sqrt(d) - RingPeak);
                if (glow) {
                    weight *= 2.0f;
                    // Past 1 the blend starts from white instead of the background: at full
                    // opacity a doubled weight of 1.5 gives half colour, half white, and 2 gives
                    // pure white.
                    if (weight > 1.0f) {
                        pixel = WhitePixel;
                        weight = 2.0f - weight;
                    }
                }
            }
            const float a = weight * opacity;
            row[x] = (pixel & 0xFF000000u) | BlendChannel(pixel, 16, red, a) | BlendChannel(pixel, 8, green, a)
                     | BlendChannel(pixel, 0, blue, a);
        }
    }
}

void BuildLooks(TBitmap (&looks)[3], TCanvas& source, int width, int height, const TKindLook& kind)
{
    const float opacities[] = {kind.Resting, kind.Lit, kind.Glow};
    for (THighlightLook look : {hlResting, hlGlow, hlLit}) {
        TBitmap& bitmap = looks[look];
        bitmap.SetSize(width, height, source.Scale());
        BitBlt(bitmap.Canvas(), 0, 0, width, height, source, 0, 0);
        BlendRing(bitmap, kind.Color, opacities[look], look == hlGlow);
    }
}
