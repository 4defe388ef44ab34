// Larger text for readability: as large as asked where the box has room, never past the
// box, and never smaller than designed.
#include <gtest/gtest.h>

#include "platform/ui/text_fit.h"

namespace {

TEST(TextFit, GrowsAsAskedUntilTheBoxIsFull) {
    struct Case {
        const char* what;
        float scale;
        platform::Vec2 extent, box;  // the text at 20 px, its box
        float pixels;
    };
    const Case cases[] = {
        {"normal size", 1.0f, {100, 24}, {300, 50}, 20},
        {"room to grow", 1.4f, {100, 24}, {300, 50}, 28},
        {"the width stops it", 1.4f, {100, 24}, {120, 50}, 24},
        {"the height stops it", 1.4f, {100, 24}, {300, 26.4f}, 22},
        {"already too wide: kept, not shrunk", 1.4f, {400, 24}, {300, 50}, 20},
        {"a scale below 1 is taken as 1", 0.5f, {100, 24}, {300, 50}, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(platform::ui::enlargedTextPixels(20, c.scale, c.extent, c.box), c.pixels, 1e-3);
    }
}

}  // namespace
