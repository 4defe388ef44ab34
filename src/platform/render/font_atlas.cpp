/*
 * Bakes two character ranges of a TrueType font into one texture and lays out lines of UTF-8 text
 * as textured quads. The constructor fills the glyph table and the texture; lineWidth and
 * layoutLine then decode text with nextCodePoint and look glyphs up with glyphOf. If loading or
 * packing fails the table stays empty, which both text methods take as nothing to measure or draw.
 * Construction and destruction of a loaded atlas need a current GL context.
 */
#include "platform/render/font_atlas.h"

#include <epoxy/gl.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "platform/log.h"

namespace platform::render {

// Decodes one UTF-8 character and moves `at` past it; `at` must be inside the text. The bytes E2
// 86 90 give 2, then 0x86, then 0x2190, and `at` advances by 3.
uint32_t nextCodePoint(std::string_view text, size_t& at) {
    unsigned char c = (unsigned char)text[at];
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = c & (0x3F >> extra);
    // The last continuation byte must lie inside the text, so a sequence cut off at the end is not
    // read past it.
    bool valid = extra > 0 && at + size_t(extra) < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
        unsigned char next = (unsigned char)text[at + size_t(k)];
        if ((next & 0xC0) != 0x80) valid = false;
        else cp = (cp << 6) | (next & 0x3F);
    }
    // Plain ASCII takes this path too. A malformed sequence yields its first byte as the code and
    // advances by one, so decoding always moves on and the callers' loops end.
    if (!valid) {
        ++at;
        return c;
    }
    at += size_t(extra) + 1;
    return cp;
}

FontAtlas::FontAtlas(const std::string& ttfFile, float bakePixels) : bakePixels_(bakePixels) {
    std::ifstream in(ttfFile, std::ios::binary);
    std::vector<unsigned char> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (font.empty()) {
        log::error("renderer: cannot read font " + ttfFile + "; texts are not drawn");
        return;
    }
    std::vector<unsigned char> bitmap(size_t(atlasSize_) * atlasSize_);
    std::vector<stbtt_packedchar> baked(size_t(kCount + kArrowsCount));
    stbtt_pack_range ranges[2] = {};
    ranges[0] = {bakePixels, kFirst, nullptr, kCount, baked.data(), 0, 0};
    // The arrows are stored right after the first range's kCount entries; glyphOf relies on that
    // layout.
    ranges[1] = {bakePixels, kArrowsFirst, nullptr, kArrowsCount, baked.data() + kCount, 0, 0};
    stbtt_pack_context pack;
    bool packed = stbtt_PackBegin(&pack, bitmap.data(), atlasSize_, atlasSize_, 0, 1, nullptr) &&
                  stbtt_PackFontRanges(&pack, font.data(), 0, ranges, 2);
    stbtt_PackEnd(&pack);
    if (!packed) {
        log::error("renderer: font " + ttfFile + " could not be baked (unreadable, or its glyphs do not fit the atlas)");
        return;
    }
    for (auto& b : baked)
        glyphs_.push_back({float(b.x0), float(b.y0), float(b.x1), float(b.y1), b.xoff, b.yoff, b.xadvance});
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are single bytes packed tightly, while GL assumes rows aligned to 4 by default. The
    // setting stays in force for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The atlas holds coverage in red; the shader reads it as alpha.
    GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
}

FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

// The table must not be empty, which the callers check first. Characters outside both ranges show
// as a question mark.
const FontAtlas::Glyph& FontAtlas::glyphOf(uint32_t cp) const {
    if (cp >= uint32_t(kFirst) && cp < uint32_t(kFirst + kCount)) return glyphs_[cp - kFirst];
    if (cp >= uint32_t(kArrowsFirst) && cp < uint32_t(kArrowsFirst + kArrowsCount))
        return glyphs_[size_t(kCount) + (cp - kArrowsFirst)];
    return glyphs_['?' - kFirst];
}

float FontAtlas::lineWidth(std::string_view line, float pixels) const {
    if (glyphs_.empty()) return 0;
    // Sums the same advances that move the pen in layoutLine, so both agree: baked at 32 and drawn
    // at 16, an advance of 20 counts as 10.
    float scale = pixels / bakePixels_, width = 0;
    for (size_t at = 0; at < line.size();) {
        width += glyphOf(nextCodePoint(line, at)).xadvance * scale;
    }
    return width;
}

// Appends to `out` without clearing it; `origin` is the left end of the baseline.
void FontAtlas::layoutLine(std::string_view line, Vec2 origin, float pixels, std::vector<GlyphQuad>& out) const {
    if (glyphs_.empty()) return;
    float scale = pixels / bakePixels_, x = origin.x;
    for (size_t at = 0; at < line.size();) {
        const Glyph& g = glyphOf(nextCodePoint(line, at));
        float w = (g.x1 - g.x0) * scale, h = (g.y1 - g.y0) * scale;
        // The baked offsets grow downward from the baseline; the screen grows upward.
        Vec2 topLeft(x + g.xoff * scale, origin.y - g.yoff * scale);
        // A glyph without area adds no quad but still moves the pen.
        if (w > 0 && h > 0) {
            // Atlas rows run downward, so the quad's lower corner takes y1 and its upper corner
            // y0; swapping them would turn the letters upside down.
            out.push_back({Vec2(topLeft.x, topLeft.y - h), Vec2(topLeft.x + w, topLeft.y),
                           Vec2(g.x0 / atlasSize_, g.y1 / atlasSize_), Vec2(g.x1 / atlasSize_, g.y0 / atlasSize_)});
        }
        x += g.xadvance * scale;
    }
}

}  // namespace platform::render
