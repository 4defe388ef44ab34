/*
 * Formats numbers for display and adds to 32-bit amounts without wrapping.
 */
#include "garage/garage_text.h"

#include <cstdio>
#include <limits>

namespace garage {

std::string floatText(float value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.3f", double(value));
    std::string text(buffer);
    while (!text.empty() && text.back() == '0') text.pop_back();
    // 220 prints as 220.000, loses its zeros to become 220. and then the point; 7.5 stops at 7.5.
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A tiny negative such as -0.0001 rounds to -0.000.
    return text == "-0" ? "0" : text;
}

int32_t saturatedAdd(int32_t value, int64_t change) {
    int64_t sum = int64_t(value) + change;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(sum);
}

}  // namespace garage
