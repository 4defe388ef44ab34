// The race's time text: whole seconds cut, never rounded, hundredths 00 to 99.
#include <gtest/gtest.h>

#include "race/time_text.h"

namespace {

// For example, 83.6 s is 1 minute, 23 seconds and 60 hundredths. Minutes never turn into hours, so
// 6000 s reads 100 minutes, and a negative time loses its sign: -12.5 reads like 12.5.
TEST(TimeText, CutsWholeSecondsAndShowsHundredths) {
    struct Case { float seconds; const char* text; };
    for (auto c : {Case{83.6f, "01:23:60"}, Case{83.47f, "01:23:47"}, Case{59.6f, "00:59:60"}, Case{0.5f, "00:00:50"},
                   Case{1.5f, "00:01:50"}, Case{0.0f, "00:00:00"}, Case{59.99f, "00:59:99"}, Case{60.0f, "01:00:00"},
                   Case{6000.0f, "100:00:00"}, Case{36125.25f, "602:05:25"}, Case{-12.5f, "00:12:50"}})
        EXPECT_EQ(GPF::getTimeRepresentationClassic(c.seconds), c.text) << c.seconds;
}

}  // namespace
