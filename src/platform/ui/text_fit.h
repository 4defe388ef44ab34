#pragma once
// Larger text for readability: every text is drawn `textScale` times its designed size,
// but never larger than its box holds, so a layout made for the designed size stays whole.
// A text that already overflows at its designed size keeps that size (it is not shrunk).
#include "platform/math.h"

namespace platform::ui {

// The pixel size to draw at. `extentAtDesigned` is the text's width and height (all lines)
// at `designedPixels`; width and height grow in proportion to the pixel size.
float enlargedTextPixels(float designedPixels, float textScale, Vec2 extentAtDesigned, Vec2 box);

}  // namespace platform::ui
