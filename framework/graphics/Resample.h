#pragma once

class TBitmap;

// Sizes the target to width x height logical pixels at the given device pixels per pixel and fills
// it with the whole source picture resampled smoothly: for pictures drawn at one size or density
// and shown at another, where repeating or dropping device pixels would make edges uneven.
void ResampleSmoothly(const TBitmap& source, TBitmap& target, int width, int height, double scale);
