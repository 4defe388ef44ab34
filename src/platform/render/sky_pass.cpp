#include "platform/render/sky_pass.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>

#include "platform/render/scene_shaders.h"

namespace platform::render {
namespace {

// The small sky picture laid over the whole view on the far plane: the depth test keeps it
// to the pixels nothing covered.
const char* kStretchVertex = R"(#version 330 core
out vec2 uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
})";

const char* kStretchFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D sky;
out vec4 outColor;
void main() { outColor = vec4(texture(sky, uv).rgb, 1.0); })";

}  // namespace

SkyPass::SkyPass() : sky_(shaders::kSkyVertex, shaders::kSkyFragment), stretch_(kStretchVertex, kStretchFragment) {
    glGenVertexArrays(1, &vao_);
}

SkyPass::~SkyPass() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (picture_) glDeleteTextures(1, &picture_);
    glDeleteVertexArrays(1, &vao_);
}

bool SkyPass::prepare(Vec2 size) {
    if (fbo_ && size == size_) return true;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &picture_);
    }
    glBindTexture(GL_TEXTURE_2D, picture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(size.x), GLsizei(size.y), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLint drawing = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(drawing));
    size_ = size;
    return complete;
}

int SkyPass::draw(const Mat4& turnOnly, const SkyLook& look, Vec2 viewSize) {
    if (!valid()) return 0;
    const Vec2 small = glm::max(glm::ceil(viewSize / float(REDUCTION)), Vec2(1));
    GLint drawing = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    if (!prepare(small)) return 0;
    const Mat4 inverse = glm::inverse(turnOnly);

    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, GLsizei(small.x), GLsizei(small.y));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(sky_.id());
    glUniformMatrix4fv(sky_.uniform("inverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3f(sky_.uniform("horizon"), look.horizon.x, look.horizon.y, look.horizon.z);
    glUniform3f(sky_.uniform("zenith"), look.zenith.x, look.zenith.y, look.zenith.z);
    glUniform3f(sky_.uniform("sunDirection"), look.sunDirection.x, look.sunDirection.y, look.sunDirection.z);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, look.cloudTexture);
    glUniform1i(sky_.uniform("clouds"), 0);
    glUniform1i(sky_.uniform("cloudy"), look.clouds && look.cloudTexture ? 1 : 0);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(drawing));
    glViewport(0, 0, GLsizei(viewSize.x), GLsizei(viewSize.y));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(stretch_.id());
    glBindTexture(GL_TEXTURE_2D, picture_);
    glUniform1i(stretch_.uniform("sky"), 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    return 2;
}

}  // namespace platform::render
