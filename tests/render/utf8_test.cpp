#include <gtest/gtest.h>

#include "platform/render/font_atlas.h"

namespace {

std::vector<uint32_t> codePoints(std::string_view text) {
    std::vector<uint32_t> out;
    for (size_t at = 0; at < text.size();) out.push_back(platform::render::nextCodePoint(text, at));
    return out;
}

TEST(Utf8, TextReadsAsCodePointsAndBrokenBytesAsLatin1) {
    struct Case { std::string text; std::vector<uint32_t> points; };
    const Case cases[] = {
        {"Race", {'R', 'a', 'c', 'e'}},
        {"Caf\xc3\xa9", {'C', 'a', 'f', 0xE9}},        // two-byte é
        {"\xe2\x82\xac" "5", {0x20AC, '5'}},            // three-byte euro sign
        {"\xc3", {0xC3}},                                // cut short at the end
        {"\xc3(", {0xC3, '('}},                          // a lead byte without its follower
        {"\xe9t\xe9", {0xE9, 't', 0xE9}},               // Latin-1 text
    };
    for (const auto& c : cases) EXPECT_EQ(codePoints(c.text), c.points) << c.text;
}

}  // namespace
