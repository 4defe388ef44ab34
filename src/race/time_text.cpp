#include "race/time_text.h"

#include <cmath>
#include <cstdio>

std::string GPF::getTimeRepresentationClassic(float seconds) {
    double t = std::fabs(double(seconds));
    if (!std::isfinite(t)) t = 0;
    // Whole hundredths first: a float of 83.6 is 83.5999985, which is 83.60 on the clock.
    const long long hundredths = std::llround(t * 100.0);
    const long long whole = hundredths / 100;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", whole / 60, whole % 60, hundredths % 100);
    return text;
}
