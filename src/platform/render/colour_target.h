#pragma once
// A picture the renderer draws into and reads back as a texture: an RGBA texture, linearly
// filtered and clamped at its edges, behind a framebuffer of its own.
#include "platform/math.h"

namespace platform::render {

class ColourTarget {
public:
    ColourTarget() = default;
    ~ColourTarget();
    ColourTarget(const ColourTarget&) = delete;
    ColourTarget& operator=(const ColourTarget&) = delete;

    // Makes the picture `size` pixels (made on first use); true when the framebuffer can be
    // drawn into. The framebuffer bound before stays bound.
    bool resize(Vec2 size);
    bool made() const { return framebuffer_ != 0; }
    unsigned texture() const { return texture_; }
    unsigned framebuffer() const { return framebuffer_; }
    Vec2 size() const { return size_; }

private:
    unsigned texture_ = 0, framebuffer_ = 0;
    Vec2 size_{0, 0};
};

}  // namespace platform::render
