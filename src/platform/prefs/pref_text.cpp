/*
 * Converts preference kinds and numbers to and from text. Kind names are matched against
 * prefKindName, so their spelling lives in one place. The parsers rest on from_chars, which
 * ignores the locale and may stop early, so both also check that it reached the end.
 */
#include "platform/prefs/pref_text.h"

#include <charconv>
#include <cmath>

namespace platform {

std::optional<PrefKind> prefKindFromName(std::string_view name) {
    for (PrefKind kind : {PrefKind::Int, PrefKind::Float, PrefKind::Text})
        if (name == prefKindName(kind)) return kind;
    return std::nullopt;
}

std::string formatPrefFloat(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "nan";
    return std::string(buffer, end);
}

namespace {

// from_chars takes no leading '+'; people typing a value may.
std::string_view withoutPlus(std::string_view text) {
    // "+5" becomes "5", but "+-5" stays whole and is refused; stripped, it would read as -5.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

}  // namespace

std::optional<int32_t> parsePrefInt(std::string_view text) {
    text = withoutPlus(text);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12a" stops before the end, and 2147483648 gives a range error.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> parsePrefFloat(std::string_view text) {
    text = withoutPlus(text);
    if (text.empty()) return std::nullopt;
    // from_chars would itself accept "inf" and "nan", so their letters are refused first.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E' || c == '+'))
            return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace platform
