#pragma once

#include <cstdint>

// The kinds of highlight: each fixes a colour, the ring's opacities and a main-menu group.
enum THighlightType : std::uint8_t { htOptions, htSettings, htCalibration };
