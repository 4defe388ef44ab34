/*
 * Mixes a kept, reduced picture of earlier frames into the framebuffer bound by the caller, then
 * copies the mixed result back into that picture, so older frames fade a little more with each
 * round. The copy is made even when nothing was blended, because it gives the next call something
 * to blend.
 */
#include "platform/render/motion_blur_pass.h"

#include <epoxy/gl.h>

namespace platform::render {
namespace {

// Vertex ids 0, 1 and 2 give corners (0,0), (2,0) and (0,2), which land at (-1,-1), (3,-1) and
// (-1,3): one triangle that covers the screen without a vertex buffer.
const char* kVertex = R"(#version 330 core
out vec2 uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
})";

const char* kFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D before;
uniform float blend;
out vec4 outColor;
void main() { outColor = vec4(texture(before, uv).rgb, blend); })";

}  // namespace

MotionBlurPass::MotionBlurPass() : program_(kVertex, kFragment) { glGenVertexArrays(1, &vao_); }

MotionBlurPass::~MotionBlurPass() { glDeleteVertexArrays(1, &vao_); }

bool MotionBlurPass::prepare(Vec2 size) {
    if (history_.made() && size == size_) return true;
    const bool complete = history_.resize(glm::max(glm::floor(size / float(REDUCTION)), Vec2(1)));
    size_ = size;
    // Resized storage holds no earlier frame yet, so the next blend must wait for a copy.
    kept_ = false;
    return complete;
}

int MotionBlurPass::apply(Vec2 size, float blend) {
    if (!program_.valid()) return 0;
    GLint drawing = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    if (!prepare(size)) return 0;
    int calls = 0;
    if (kept_ && blend > 0.0f) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, history_.texture());
        glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // A blend of 0.3 shows 0.3 of the kept picture and 0.7 of the new frame.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program_.id());
        glUniform1i(program_.uniform("before"), 0);
        glUniform1f(program_.uniform("blend"), blend);
        glBindVertexArray(vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++calls;
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    // The picture as it now stands, at half its size, is the "before" of the next frame.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(drawing));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, history_.framebuffer());
    glBlitFramebuffer(0, 0, GLint(size.x), GLint(size.y), 0, 0, GLint(history_.size().x), GLint(history_.size().y), GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(drawing));
    kept_ = true;
    return calls;
}

}  // namespace platform::render
