#include "car/time_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace car {

std::string timeText(float seconds) {
    // Negative or not-a-number readings (a clock that never ran) show as nothing elapsed.
    const double t = std::isfinite(seconds) && seconds > 0 ? std::min(double(seconds), 1e12) : 0.0;
    const long long hundredthsTotal = std::llround(t * 100.0);
    const long long wholeSeconds = hundredthsTotal / 100;
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", wholeSeconds / 60, wholeSeconds % 60, hundredthsTotal % 100);
    return text;
}

}  // namespace car
