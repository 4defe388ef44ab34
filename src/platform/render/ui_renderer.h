#pragma once
// Draws the interface: every shown image, raw image and text of the root canvases, in
// draw order, as textured quads in one batch per texture.
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ui/rect_layout.h"
#include "platform/render/font_atlas.h"
#include "platform/render/gl_program.h"
#include "platform/render/texture_cache.h"

namespace platform {
class Engine;
}

namespace platform::ui {
class InputField;
class Text;
}

namespace platform::render {

class UiRenderer {
public:
    explicit UiRenderer(Engine& engine);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void draw(Vec2 screenSize);
    // Texts are drawn up to this much larger than designed, as far as their boxes allow
    // (the "Text Size" option; ui/text_fit.h).
    void setTextScale(float scale) { textScale_ = scale; }

private:
    struct Vertex { float x, y, u, v, r, g, b, a; };
    void quad(unsigned texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);
    void flush();
    void drawText(const std::string& text, int fontSize, int alignment, Vec2 min, Vec2 max, float scale, Color color);
    void drawTextEdge(const ui::Text& text, Vec2 min, Vec2 max, float scale);
    // The caret, the selection and the composition's underline of the field being edited.
    void drawEditMarks(const ui::InputField& field, const ui::Text& text, Vec2 min, Vec2 max, float scale, bool behind);
    void drawOutline(const ui::ScreenRect& rect, float width, Color color);
    // The pixel size `text` is drawn at in the box `min`..`max`.
    float textPixels(std::string_view text, int fontSize, float scale, Vec2 min, Vec2 max) const;

    Engine& engine_;
    GlProgram program_;
    FontAtlas font_;
    TextureCache textures_;
    unsigned white_ = 0, vao_ = 0, vbo_ = 0;
    unsigned batchTexture_ = 0;
    std::vector<Vertex> batch_;
    std::vector<GlyphQuad> glyphs_;
    Vec2 screen_{1280, 720};
    float textScale_ = 1;
};

}  // namespace platform::render
