/*
 * Draws the whole user interface as textured, coloured quads in screen pixels with the origin at
 * the bottom left. draw() sets the OpenGL state and walks the widgets from back to front;
 * pictures, glyphs, carets and outlines all end in quad(), which gathers vertices until the
 * texture changes, and flush() sends them. With no depth test, the order of the quad() calls alone
 * decides what lies on top. Text and edit marks both take their size from textPixels(), which
 * keeps the caret in line with the letters.
 */
#include "platform/render/ui_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string_view>

#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_order.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/ui_system.h"

namespace platform::render {
namespace {

// Maps pixels to OpenGL's -1 to 1 range: on a screen 800 wide, x = 200 becomes 200 / 800 * 2 - 1 =
// -0.5.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screen;
out vec2 fragUv;
out vec4 fragColor;
void main() {
    gl_Position = vec4(position / screen * 2.0 - 1.0, 0.0, 1.0);
    fragUv = uv;
    fragColor = color;
})";

// The texture is multiplied by the vertex colour, so pictures, glyphs and plain rectangles can
// share one program.
const char* kFragment = R"(#version 330 core
in vec2 fragUv;
in vec4 fragColor;
uniform sampler2D picture;
out vec4 outColor;
void main() { outColor = texture(picture, fragUv) * fragColor; })";

// Baked large enough that titles stay sharp, small enough that small texts scaled down from
// it (without mipmaps, which would bleed between the tightly packed glyphs) stay smooth.
constexpr float kBakePixels = 64;

}  // namespace

// Needs a current OpenGL context, since the shaders, white texture and buffers are created here.
UiRenderer::UiRenderer(Engine& engine)
    : engine_(engine),
      program_(kVertex, kFragment),
      font_(engine.resources().assetsDir() + "/fonts/DejaVuSans.ttf", kBakePixels),
      textures_(engine.resources().assetsDir()) {
    // One white pixel leaves the vertex colour unchanged when multiplied, which is how plain
    // rectangles are drawn.
    unsigned char whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The buffer must be bound before the attribute calls, because each of them records the buffer
    // bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // Locations match the shader's inputs, and the offsets follow the order in which quad() fills
    // a Vertex: position, uv, colour. Change all three places together.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)(4 * sizeof(float)));
    // Room for 4096 quads of six vertices; a larger batch still works but has to grow.
    batch_.reserve(6 * 4096);
}

UiRenderer::~UiRenderer() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &white_);
}

void UiRenderer::quad(unsigned texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color c) {
    // A fully transparent picture changes no pixel: the faded-out overlays over the whole
    // screen would otherwise cost a blend of every pixel each frame.
    if (c.a <= 0.0f) return;
    if (!texture) texture = white_;
    // The waiting quads belong to the old texture, so they are sent before batchTexture_ changes.
    if (texture != batchTexture_) {
        flush();
        batchTexture_ = texture;
    }
    // Corners run from the bottom left, anticlockwise: a, b, d, e. The two triangles below share
    // the diagonal from a to d.
    Vertex a{min.x, min.y, uvMin.x, uvMin.y, c.r, c.g, c.b, c.a};
    Vertex b{max.x, min.y, uvMax.x, uvMin.y, c.r, c.g, c.b, c.a};
    Vertex d{max.x, max.y, uvMax.x, uvMax.y, c.r, c.g, c.b, c.a};
    Vertex e{min.x, max.y, uvMin.x, uvMax.y, c.r, c.g, c.b, c.a};
    batch_.insert(batch_.end(), {a, b, d, a, d, e});
}

// Relies on the program, vertex array and buffer that draw() bound. An empty batch is normal, as
// at the first texture change of a frame.
void UiRenderer::flush() {
    if (batch_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    // Giving the buffer new storage each time spares the driver from waiting for an earlier draw
    // that still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch_.size() * sizeof(Vertex)), batch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(batch_.size()));
    batch_.clear();
}

// Gives the text's height in screen pixels. With enlargement off (textScale_ of 1 or less) that is
// just font size times scale; otherwise the text is measured at its normal size and passed on with
// the size of its box.
float UiRenderer::textPixels(std::string_view text, int fontSize, float scale, Vec2 min, Vec2 max) const {
    const float pixels = float(fontSize) * scale;
    if (textScale_ <= 1.0f || text.empty()) return pixels;
    float widest = 0;
    size_t lines = 0, start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        widest = std::max(widest, font_.lineWidth(text.substr(start, end - start), pixels));
        ++lines;
        // Without a further newline, end is the text's size, so start passes it and the loop
        // stops.
        start = end + 1;
    }
    // A closing newline starts no visible line: "a\nb\n" is counted as three above and corrected
    // to two, as drawText() counts it.
    if (text.back() == '\n') --lines;
    return ui::enlargedTextPixels(pixels, textScale_, Vec2(widest, font_.lineHeight(pixels) * float(lines)), max - min);
}

// Lays out the lines one by one from the top of the block. Nothing is clipped here, so text larger
// than its box runs over the edges.
void UiRenderer::drawText(const std::string& text, int fontSize, int alignment, Vec2 min, Vec2 max, float scale,
                          Color color) {
    if (!font_.valid() || text.empty()) return;
    float pixels = textPixels(text, fontSize, scale, min, max);
    std::string_view all(text);
    size_t lineCount = size_t(std::count(all.begin(), all.end(), '\n')) + (all.back() == '\n' ? 0 : 1);
    float lineHeight = font_.lineHeight(pixels);
    float blockHeight = lineHeight * float(lineCount);
    // Alignment counts along the rows of a 3 x 3 grid: 5 gives column 2 and row 1, the middle
    // right.
    int column = alignment % 3, row = alignment / 3;  // upper, middle, lower rows
    // Upper text hangs from the box's top and lower text stands on its bottom. In a box from 0 to
    // 100, a centred block 40 high starts at 70, leaving 30 on both sides.
    float top = row == 0 ? max.y : row == 1 ? (min.y + max.y + blockHeight) * 0.5f : min.y + blockHeight;
    size_t start = 0;
    for (size_t i = 0; i < lineCount; ++i) {
        size_t end = all.find('\n', start);
        std::string_view line = all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? all.size() : end + 1;
        float width = font_.lineWidth(line, pixels);
        // Each line is aligned by its own width, so centred lines of different lengths are centred
        // separately.
        float x = column == 0 ? min.x : column == 1 ? (min.x + max.x - width) * 0.5f : max.x - width;
        // Y grows upwards, so later lines are subtracted; the baseline lies 0.95 of the text size
        // below the line's top.
        float baseline = top - lineHeight * float(i) - pixels * 0.95f;
        // The glyph list is a member reused for each line, which avoids a new allocation every
        // time.
        glyphs_.clear();
        font_.layoutLine(line, Vec2(x, baseline), pixels, glyphs_);
        for (auto& g : glyphs_) quad(font_.texture(), g.min, g.max, g.uvMin, g.uvMax, color);
    }
}

// The text drawn in its outline colour a little off its place all round, under the text.
void UiRenderer::drawTextEdge(const ui::Text& text, Vec2 min, Vec2 max, float scale) {
    Color edge = text.outlineColor();
    // The edge fades along with its text.
    edge.a *= text.displayColor().a;
    if (edge.a <= 0 || text.text().empty()) return;
    // At scale 1 the edge is 1.5 pixels; at 0.5 it would be 0.75 and is raised to 1 so it stays
    // visible.
    const float d = std::max(1.0f, 1.5f * scale);
    const Vec2 offsets[] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}, {-d, -d}, {d, -d}, {-d, d}, {d, d}};
    // Draws the whole text eight times, so outlined text costs nine times the glyph quads of plain
    // text.
    for (Vec2 o : offsets) drawText(text.text(), text.fontSize(), int(text.alignment()), min + o, max + o, scale, edge);
}

// Called twice for the edited text: with `behind` set it draws the selection, to lie under the
// letters, and without it the composition underline and the caret, to lie over them. It repeats
// drawText()'s placement for a single line, so a change to the alignment there must be made here
// too.
void UiRenderer::drawEditMarks(const ui::InputField& field, const ui::Text& text, Vec2 min, Vec2 max, float scale,
                               bool behind) {
    if (!font_.valid()) return;
    const std::string& shown = text.text();
    float pixels = textPixels(shown, text.fontSize(), scale, min, max);
    float lineHeight = font_.lineHeight(pixels);
    int column = int(text.alignment()) % 3, row = int(text.alignment()) / 3;
    float top = row == 0 ? max.y : row == 1 ? (min.y + max.y + lineHeight) * 0.5f : min.y + lineHeight;
    float width = font_.lineWidth(shown, pixels);
    float left = column == 0 ? min.x : column == 1 ? (min.x + max.x - width) * 0.5f : max.x - width;
    // Turns a byte offset in the shown text into a screen x by measuring the text before it;
    // offset 0 gives the line's left edge.
    auto xAt = [&](size_t byte) { return left + font_.lineWidth(std::string_view(shown).substr(0, byte), pixels); };
    auto view = field.editView();
    // The marks fill the middle 90 percent of the line's height.
    float low = top - lineHeight * 0.95f, high = top - lineHeight * 0.05f;
    Color ink = text.displayColor();
    if (behind) {
        if (view.selectionEnd > view.selectionStart)
            quad(0, Vec2(xAt(view.selectionStart), low), Vec2(xAt(view.selectionEnd), high), Vec2(0), Vec2(1),
                 Color{0.25f, 0.5f, 1.0f, 0.55f});
        return;
    }
    if (view.compositionEnd > view.compositionStart)
        quad(0, Vec2(xAt(view.compositionStart), low), Vec2(xAt(view.compositionEnd), low + std::max(1.0f, scale * 2)),
             Vec2(0), Vec2(1), ink);
    float caretX = xAt(view.caret);
    // At least 2 pixels wide, so the caret does not vanish on small screens; at scale 1 it is 2.5.
    quad(0, Vec2(caretX, low), Vec2(caretX + std::max(2.0f, scale * 2.5f), high), Vec2(0), Vec2(1), ink);
}

void UiRenderer::drawOutline(const ui::ScreenRect& rect, float width, Color color) {
    // The frame lies wholly outside the widget: a rectangle from 100 to 200 with width 4 is framed
    // from 96 to 204.
    Vec2 a = rect.min - Vec2(width), b = rect.max + Vec2(width);
    quad(0, a, Vec2(b.x, a.y + width), Vec2(0), Vec2(1), color);
    quad(0, Vec2(a.x, b.y - width), b, Vec2(0), Vec2(1), color);
    // The side strips stop short of the top and bottom ones, so a translucent colour is not
    // blended twice at the corners.
    quad(0, Vec2(a.x, a.y + width), Vec2(a.x + width, b.y - width), Vec2(0), Vec2(1), color);
    quad(0, Vec2(b.x - width, a.y + width), Vec2(b.x, b.y - width), Vec2(0), Vec2(1), color);
}

// Draws over what is already in the bound framebuffer, and leaves the depth test off and blending
// on for whatever draws next.
void UiRenderer::draw(Vec2 screenSize) {
    if (!program_.valid()) return;
    screen_ = screenSize;
    auto& ui = engine_.service<ui::UiSystem>();
    // The interface learns the new size before its canvases and highlight are asked for below.
    ui.setScreenSize(screenSize);
    glViewport(0, 0, GLsizei(screenSize.x), GLsizei(screenSize.y));
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glUniform2f(program_.uniform("screen"), screenSize.x, screenSize.y);
    glUniform1i(program_.uniform("picture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // The vertex array does not remember this binding, and flush() uploads to whichever buffer is
    // bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // No quad is batched under 0, as quad() swaps it for the white texture, so the frame's first
    // quad always sets its own.
    batchTexture_ = 0;
    const ui::InputField* editing = ui.editingField();
    // Null when nothing is being edited, which then matches none of the texts below.
    const ui::Text* editedText = editing ? editing->textComponent() : nullptr;

    ui::forEachInDrawOrder(ui.canvasesInDrawOrder(), screenSize, [&](GameObject& object, const ui::WidgetFrame& frame) {
        auto rect = frame.screenRect();
        // Only the vertical scale is used for text and its marks, so letters keep their
        // proportions.
        float scale = frame.scale.y;
        for (auto& component : object.components()) {
            if (!component->enabled()) continue;
            if (auto* image = dynamic_cast<ui::Image*>(component.get())) {
                Vec2 min = rect.min, max = rect.max, uvMin(0), uvMax(1);
                if (image->imageType() == ui::ImageType::Filled) {
                    float f = image->fillAmount();
                    // The uv range shrinks with the rectangle, so the picture is cut off rather
                    // than squeezed: a fill of 0.25 on a width of 200 shows the left 50 pixels.
                    // Vertical fills rise from the bottom.
                    if (image->fillMethod() == ui::FillMethod::Vertical) { max.y = min.y + (max.y - min.y) * f; uvMax.y = f; }
                    else { max.x = min.x + (max.x - min.x) * f; uvMax.x = f; }
                }
                // An image without a sprite skips the cache and becomes a plain rectangle in its
                // colour.
                unsigned tex = image->sprite().empty() ? 0 : textures_.texture(image->sprite());
                quad(tex, min, max, uvMin, uvMax, image->displayColor());
            } else if (auto* raw = dynamic_cast<ui::RawImage*>(component.get())) {
                unsigned tex = raw->texture().empty() ? 0 : textures_.texture(raw->texture());
                quad(tex, rect.min, rect.max, Vec2(0), Vec2(1), raw->displayColor());
            } else if (auto* text = dynamic_cast<ui::Text*>(component.get())) {
                // The order is selection, edge, letters, then underline and caret, each covering
                // the one before.
                if (text == editedText) drawEditMarks(*editing, *text, rect.min, rect.max, scale, true);
                drawTextEdge(*text, rect.min, rect.max, scale);
                drawText(text->text(), text->fontSize(), int(text->alignment()), rect.min, rect.max, scale,
                         text->displayColor());
                if (text == editedText) drawEditMarks(*editing, *text, rect.min, rect.max, scale, false);
            }
        }
    });
    // The widget the keyboard or gamepad has selected.
    if (auto highlight = ui.keyboardHighlight())
        drawOutline(*highlight, std::max(3.0f, screenSize.y / 240), Color{1.0f, 0.85f, 0.2f, 1.0f});
    // The last texture's quads are still waiting, as no further texture change will send them.
    flush();
}

}  // namespace platform::render
