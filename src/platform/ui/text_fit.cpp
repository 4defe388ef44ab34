/*
 * Picks one pixel size for a text by capping the scaled size at what the box holds in each
 * direction.
 */
#include "platform/ui/text_fit.h"

#include <algorithm>

namespace platform::ui {

float enlargedTextPixels(float designedPixels, float textScale, Vec2 extentAtDesigned, Vec2 box) {
    const float wanted = designedPixels * std::max(textScale, 1.0f);
    if (wanted <= designedPixels) return designedPixels;
    float fits = wanted;
    // Designed size 20, scale 2, width 100 in a 150 box: 40 is wanted, 30 fits.
    if (extentAtDesigned.x > 0) fits = std::min(fits, designedPixels * box.x / extentAtDesigned.x);
    if (extentAtDesigned.y > 0) fits = std::min(fits, designedPixels * box.y / extentAtDesigned.y);
    return std::max(designedPixels, fits);
}

}  // namespace platform::ui
