/*
 * Writes a colour as four floats joined by slashes and reads it back. The decoder splits the text
 * first, then parses the first four pieces, and gives magenta instead of a partly read colour.
 */
#include "record/color_text.h"

#include <charconv>
#include <vector>

#include "platform/log.h"

namespace record {

namespace {

// The shortest text that reads back as the same float.
std::string floatText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The number must use up the whole piece, so "0.5x" fails instead of reading as 0.5.
bool parseFloat(std::string_view piece, float& out) {
    if (piece.empty()) return false;
    auto result = std::from_chars(piece.data(), piece.data() + piece.size(), out);
    return result.ec == std::errc() && result.ptr == piece.data() + piece.size();
}

}  // namespace

std::string colorEncoder(const platform::Color& c) {
    return floatText(c.r) + "/" + floatText(c.g) + "/" + floatText(c.b) + "/" + floatText(c.a);
}

platform::Color colorDecoder(std::string_view text) {
    // An absent colour is an ordinary case and returns before the warning below.
    if (text.empty()) return platform::Color::magenta();
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        size_t slash = text.find('/', start);
        // The text after the last slash is kept even when empty, so "1/0.5/0/" has four pieces and
        // fails on the fourth.
        pieces.push_back(text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    float parts[4];
    bool valid = pieces.size() >= 4;
    for (int i = 0; valid && i < 4; ++i) valid = parseFloat(pieces[i], parts[i]);
    if (!valid) {
        platform::log::warning("colour text \"" + std::string(text) + "\" is not r/g/b/a; the car keeps its own colour");
        return platform::Color::magenta();
    }
    // Pieces after the fourth are ignored.
    return {parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace record
