#pragma once
// A font baked into one texture, and the layout of text in it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace platform::render {

struct GlyphQuad {
    Vec2 min, max;      // screen pixels, origin bottom-left
    Vec2 uvMin, uvMax;
};

class FontAtlas {
public:
    // Bakes the font file at `bakePixels`; invalid (and logged) when the file cannot be read.
    FontAtlas(const std::string& ttfFile, float bakePixels);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool valid() const { return texture_ != 0; }
    unsigned texture() const { return texture_; }

    // Width of one line at a pixel size.
    float lineWidth(std::string_view line, float pixels) const;
    float lineHeight(float pixels) const { return pixels * 1.2f; }
    // Quads of one line whose baseline starts at `origin`.
    void layoutLine(std::string_view line, Vec2 origin, float pixels, std::vector<GlyphQuad>& out) const;

private:
    struct Glyph { float x0, y0, x1, y1, xoff, yoff, xadvance; };
    // Latin-1 from the space on, then the arrows (the garage's "12 → 11.25").
    static constexpr int kFirst = 32, kCount = 224;
    static constexpr int kArrowsFirst = 0x2190, kArrowsCount = 4;
    // The glyph drawn for a code point; '?' for one the atlas does not hold.
    const Glyph& glyphOf(uint32_t cp) const;
    std::vector<Glyph> glyphs_;
    int atlasSize_ = 2048;
    float bakePixels_;
    unsigned texture_ = 0;
};

// The next code point of UTF-8 text at `at`, which moves past it; a byte that is not
// UTF-8 is taken as Latin-1.
uint32_t nextCodePoint(std::string_view text, size_t& at);

}  // namespace platform::render
