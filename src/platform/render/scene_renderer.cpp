#include "platform/render/scene_renderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_list.h"

namespace platform::render {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 viewProjection;
out vec3 worldPosition;
out vec3 worldNormal;
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    worldNormal = mat3(transpose(inverse(model))) * normal;
    gl_Position = viewProjection * world;
})";

const char* kFragment = R"(#version 330 core
in vec3 worldPosition;
in vec3 worldNormal;
uniform vec4 color;
uniform vec3 sunDirection;
uniform vec3 sunColor;
uniform vec3 eye;
out vec4 outColor;
void main() {
    vec3 n = normalize(worldNormal);
    // Faces are lit from the side the camera sees, whichever way their points run.
    if (dot(n, eye - worldPosition) < 0.0) n = -n;
    float sun = max(dot(n, -sunDirection), 0.0);
    vec3 lit = color.rgb * (0.38 + 0.62 * sun * sunColor);
    // A little sheen from the sky on faces turned up.
    lit += 0.06 * max(n.y, 0.0);
    outColor = vec4(lit, color.a);
})";

}  // namespace

SceneRenderer::SceneRenderer(Engine& engine)
    : engine_(engine), program_(kVertex, kFragment), meshes_(engine.resources().assetsDir()) {}

bool SceneRenderer::draw(Vec2 screenSize) {
    auto& list = engine_.service<RenderList>();
    cameras_.assign(list.cameras().begin(), list.cameras().end());
    if (cameras_.empty() || !program_.valid()) return false;
    std::stable_sort(cameras_.begin(), cameras_.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

    Vec3 sunDirection = glm::normalize(Vec3(0.35f, -1.0f, 0.55f));
    Color sunColor = Color::white();
    if (auto* sun = list.sun()) {
        sunDirection = glm::normalize(sun->direction());
        sunColor = {sun->color.r * sun->intensity, sun->color.g * sun->intensity, sun->color.b * sun->intensity, 1};
    }

    glViewport(0, 0, GLsizei(screenSize.x), GLsizei(screenSize.y));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(program_.id());
    glUniform3f(program_.uniform("sunDirection"), sunDirection.x, sunDirection.y, sunDirection.z);
    glUniform3f(program_.uniform("sunColor"), sunColor.r, sunColor.g, sunColor.b);
    float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    for (auto* camera : cameras_) {
        switch (camera->clearFlags) {
            case CameraClear::Skybox:
                glClearColor(0.52f, 0.68f, 0.86f, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::SolidColor:
                glClearColor(camera->backgroundColor.r, camera->backgroundColor.g, camera->backgroundColor.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClear::Nothing: break;
        }
        Mat4 viewProjection = camera->projection(aspect) * camera->view();
        Vec3 eye = camera->transform().position();
        glUniformMatrix4fv(program_.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3f(program_.uniform("eye"), eye.x, eye.y, eye.z);
        for (auto* renderer : list.renderers()) {
            if (!renderer->hasSomethingToDraw() || !camera->seesLayer(renderer->gameObject().layer()))
                continue;
            const GpuMesh& mesh = renderer->geometry() ? meshes_.geometry(renderer->geometry()) : meshes_.mesh(renderer->mesh());
            Mat4 model = renderer->transform().localToWorld();
            Color c = renderer->material().color;
            glUniformMatrix4fv(program_.uniform("model"), 1, GL_FALSE, glm::value_ptr(model));
            glUniform4f(program_.uniform("color"), c.r, c.g, c.b, c.a);
            glBindVertexArray(mesh.vao);
            glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
        }
    }
    glDisable(GL_DEPTH_TEST);
    return true;
}

}  // namespace platform::render
