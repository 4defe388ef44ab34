#include "car/time_text.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <string>

namespace car {

namespace {
// `value` (not negative) with at least two digits, as printf's "%02lld" writes it; without
// printf, since the race clock is written every frame.
void appendTwoDigits(std::string& out, long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    if (end - digits < 2) out += '0';
    out.append(digits, end);
}
}  // namespace

std::string timeText(float seconds) {
    // Negative or not-a-number readings (a clock that never ran) show as nothing elapsed.
    const double t = std::isfinite(seconds) && seconds > 0 ? std::min(double(seconds), 1e12) : 0.0;
    const long long hundredthsTotal = std::llround(t * 100.0);
    const long long wholeSeconds = hundredthsTotal / 100;
    std::string text;
    text.reserve(16);
    appendTwoDigits(text, wholeSeconds / 60);
    text += ':';
    appendTwoDigits(text, wholeSeconds % 60);
    text += ':';
    appendTwoDigits(text, hundredthsTotal % 100);
    return text;
}

}  // namespace car
