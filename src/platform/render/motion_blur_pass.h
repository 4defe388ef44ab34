#pragma once
// The motion blur's post pass: the frames before are kept in a picture of half the 3D view's
// width and height; each frame that picture is stretched over the new one at the blend's
// share and then takes the result (scaled down on the way), so moving things leave a fading,
// softened trail. One full-screen blend and one quarter-size copy, and only while blurring.
#include "platform/math.h"
#include "platform/render/colour_target.h"
#include "platform/render/gl_program.h"

namespace platform::render {

class MotionBlurPass {
public:
    MotionBlurPass();
    ~MotionBlurPass();
    MotionBlurPass(const MotionBlurPass&) = delete;
    MotionBlurPass& operator=(const MotionBlurPass&) = delete;

    // Blends the frames before into the bound framebuffer's picture (of `size` pixels) at
    // `blend` (0 to 1), then keeps the result. Returns the draw calls made.
    int apply(Vec2 size, float blend);
    // The next frame starts a fresh trail (a cut to another camera, a jump, a pause).
    void forget() { kept_ = false; }

    // The kept picture's width and height are the view's over this.
    static constexpr int REDUCTION = 2;

private:
    bool prepare(Vec2 size);
    GlProgram program_;
    ColourTarget history_;  // the frames before, at a reduced size
    unsigned vao_ = 0;
    Vec2 size_{0, 0};  // the view size the history was made for
    bool kept_ = false;
};

}  // namespace platform::render
