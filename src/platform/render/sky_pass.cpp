/*
 * Draws the sky in two steps, each one triangle large enough to cover its whole target. The first
 * runs the costly sky shader into the small picture; the second samples that picture over the
 * caller's framebuffer at the far depth. The caller's surfaces must already be in the depth buffer
 * by then, since they decide which pixels the second step may fill.
 */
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

SkyPass::~SkyPass() { glDeleteVertexArrays(1, &vao_); }

// Returns 0 with nothing drawn when a shader failed or the picture could not be made, otherwise 2,
// one for each triangle.
int SkyPass::draw(const Mat4& turnOnly, const SkyLook& look, Vec2 viewSize) {
    if (!valid()) return 0;
    // Rounded up and kept at 1 or more, so a tiny view still has a picture: 1281 x 720 gives 321 x
    // 180.
    const Vec2 small = glm::max(glm::ceil(viewSize / float(REDUCTION)), Vec2(1));
    // The caller may be drawing into a framebuffer other than 0, so its binding is noted before
    // the picture's replaces it and put back for the second step.
    GLint drawing = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    if ((!picture_.made() || small != picture_.size()) && !picture_.resize(small)) return 0;
    // Takes screen corners back to directions in the world.
    const Mat4 inverse = glm::inverse(turnOnly);

    glBindFramebuffer(GL_FRAMEBUFFER, picture_.framebuffer());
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
    // The triangle lies at depth 1.0, the same as a cleared pixel, so the test must accept equal
    // depths; GL_LESS would reject the sky everywhere.
    glDepthFunc(GL_LEQUAL);
    glUseProgram(stretch_.id());
    glBindTexture(GL_TEXTURE_2D, picture_.texture());
    glUniform1i(stretch_.uniform("sky"), 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Depth writes were off for both triangles. They must come back on, because the mask also
    // stops glClear from clearing the depth buffer.
    glDepthMask(GL_TRUE);
    return 2;
}

}  // namespace platform::render
