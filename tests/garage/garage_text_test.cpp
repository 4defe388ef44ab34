/*
 * Checks how floats become display text: rounded to three decimals (0.3019608 gives 0.302),
 * without trailing zeros, and with -0.0001 shown as 0.
 */
#include <gtest/gtest.h>

#include "garage/garage_text.h"

namespace {

TEST(GarageText, NumbersShowAtMostThreeDecimals) {
    struct Case { float value; const char* text; };
    const Case cases[] = {{220, "220"}, {7.5f, "7.5"}, {0.025000006f, "0.025"}, {0.5f + 0.025000006f, "0.525"},
                          {0.3019608f, "0.302"}, {-1.25f, "-1.25"}, {-0.0001f, "0"}, {0, "0"}};
    for (const auto& c : cases) EXPECT_EQ(garage::floatText(c.value), c.text) << c.value;
}

}  // namespace
