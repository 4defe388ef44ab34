#pragma once
// The motion blur's post pass: the frames before are kept in a picture of the 3D view's size;
// each frame that picture is laid over the new one at the blend's share and then takes the
// result, so moving things leave a fading trail. Two full-screen passes, and only while blurring.
#include "platform/math.h"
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

private:
    GlProgram program_;
    unsigned history_ = 0, vao_ = 0;
    Vec2 size_{0, 0};
    bool kept_ = false;
};

}  // namespace platform::render
