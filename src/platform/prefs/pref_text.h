#pragma once
// Text forms of preference values and kinds: how the store names kinds on disk,
// how listings show values, and how the command line parses them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/prefs.h"

namespace platform {

// The inverse of prefKindName ("int", "float", "text").
std::optional<PrefKind> prefKindFromName(std::string_view name);

// The shortest text that reads back as exactly this float ("0.1", "-0", "1e+30", "inf", "nan").
std::string formatPrefFloat(float value);

// The whole text must be a decimal 32-bit integer (optional sign, no spaces).
std::optional<int32_t> parsePrefInt(std::string_view text);
// The whole text must be a finite decimal number that fits a float ("1.5", "-2", "3e-4");
// "inf", "nan" and hex forms are not numbers here, so such words stay texts.
std::optional<float> parsePrefFloat(std::string_view text);

}  // namespace platform
