#pragma once
// The sky behind a camera's view. Its shader (gradient, clouds, sun) is the dearest per pixel
// on a software renderer, and the sky changes slowly across the screen, so it is worked out
// at a quarter of the view's width and height into a picture of its own and then stretched
// over the pixels the surfaces left uncovered (on the far plane, after them).
#include "platform/math.h"
#include "platform/render/colour_target.h"
#include "platform/render/gl_program.h"

namespace platform::render {

struct SkyLook {
    Vec3 horizon, zenith, sunDirection;
    bool clouds = false;
    unsigned cloudTexture = 0;
};

class SkyPass {
public:
    // One sky pixel for this many view pixels each way.
    static constexpr int REDUCTION = 4;

    SkyPass();
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    bool valid() const { return sky_.valid() && stretch_.valid(); }
    // Draws the sky seen through `turnOnly` (the camera's view and projection without its
    // place) into the bound framebuffer, of `viewSize` pixels, where its depth is still clear.
    // Returns the draw calls made.
    int draw(const Mat4& turnOnly, const SkyLook& look, Vec2 viewSize);

private:
    GlProgram sky_, stretch_;
    ColourTarget picture_;  // the sky at the reduced size
    unsigned vao_ = 0;
};

}  // namespace platform::render
