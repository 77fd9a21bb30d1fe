#pragma once

#include "controls/HighlightType.h"
#include "framework/graphics/Bitmap.h"

// The three prepared pictures of a highlight.
enum THighlightLook { hlResting, hlLit, hlGlow };

// The colour of a kind's ring and its opacity in each look.
struct TKindLook {
    TColor Color;
    float Resting;
    float Glow;
    float Lit;
};

const TKindLook& KindLookOf(THighlightType kind);
THighlightLook LookFor(bool lit, bool active);
// Blends the ring into the bitmap's device pixels: all arithmetic in single precision, halves rounded to even.
void BlendRing(TBitmap& bitmap, TColor color, float opacity, bool glow);
// Captures the three looks from what the canvas shows at its origin and blends in the kind's ring.
void BuildLooks(TBitmap (&looks)[3], TCanvas& source, int width, int height, const TKindLook& kind);
